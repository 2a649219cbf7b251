// The scene: the orchestra, the microphone pair and the recording angles, composed in pic.
#include "desktop/fenster1.h"

#include "desktop/scene/bundlepictures.h"
#include "desktop/uilanguage.h"
#include "model/recordingangle.h"
#include "planning/compare.h"
#include "planning/wording.h"

#include <QLabel>
#include <QPainter>
#include <QSlider>

#include <array>
#include <cmath>

namespace {

const QColor kLeftMicColour(218, 218, 48);
const QColor kRightMicColour(255, 48, 48);
const QColor kCoincidentColour(52, 52, 52);
const QColor kFullAngleColour(52, 52, 52);
const QColor kAngle75Colour(255, 52, 52);
// The kept pair's edges: dashes of 6 pixels, 6 left out.
constexpr int kKeptDash = 6;
// Shown where the orchestra picture is missing or leaves the scene uncovered, so nothing of an
// earlier redraw stays behind.
const QColor kPlainStage(226, 220, 204);

// Diaphragm line of a microphone: offsets from its column, absolute rows.
struct DiaphragmOffsets {
    int dx1, y1, dx2, y2;
};

DiaphragmOffsets diaphragmOffsets(int micalpha, int ypos)
{
    // The lines tilt outwards step by step as the pair opens.
    if (micalpha <= 10) {
        return {-9, ypos, 7, ypos};
    }
    if (micalpha <= 85) {
        return {-11, ypos + 6, 2, ypos - 3};
    }
    if (micalpha <= 95) {
        return {-11, ypos + 9, -1, ypos - 3};
    }
    if (micalpha <= 170) {
        return {-10, ypos + 12, -5, ypos - 2};
    }
    return {-8, ypos + 14, -8, ypos};
}

// The two edges of a recording angle, from the apex just above the pair out across the scene.
struct Edges {
    int apexX, apexY, leftX, rightX, endY;
};

Edges edgesOf(const QImage& pic, int ypos, float halfAngle)
{
    const double w = pic.deviceIndependentSize().width();
    const double h = pic.deviceIndependentSize().height();
    const double theta = 1.5708 - static_cast<double>(halfAngle); // angle of an edge above the horizontal
    const double dx = h * std::cos(theta);
    return {model::whole(w / 2.0), ypos - 2, model::whole(w / 2.0 - dx), model::whole(w / 2.0 + dx),
            model::whole(ypos - 2 - h * std::sin(theta))};
}

} // namespace

float Fenster1::Berechnedt(float angle) const
{
    return model::timeDifferenceMs(micab, angle);
}

float Fenster1::BerechnedL(float angle) const
{
    return model::levelDifference(micalpha, micA, angle);
}

float Fenster1::RichtungBerechnen(float dt, float dL) const
{
    return model::phantomShiftPercent(dt, dL);
}

void Fenster1::Berechne()
{
    ++searchRuns;
    // Each step: the level difference, the time difference, then the phantom source they give.
    const model::SearchResult result = model::searchWith([this](int step) {
        const auto angle = static_cast<float>(step);
        const float dL = BerechnedL(angle);
        const float dt = Berechnedt(angle);
        return RichtungBerechnen(dt, dL);
    });
    for (int i = 0; i < result.count; ++i) {
        const model::AngleCall call = result.calls[static_cast<size_t>(i)];
        WinkelZeichnen(call.halfAngle, call.kind);
    }
    lastSearch_ = result;
    rememberAngles(result);
    canvas1_->update();
}

void Fenster1::Canvas1_Open()
{
    // Backed by as many pixels as the screen has, so that a high-resolution screen shows the pair,
    // the edges and the labels sharp; all drawing stays in the canvas's own coordinates.
    scenePicture.create(canvas1_->size(), canvas1_->devicePixelRatioF(), kPlainStage);
    Updatepic(true);
}

void Fenster1::Canvas1_Paint(QPainter& g, const QRect& exposed)
{
    scenePicture.paint(g, exposed);
}

void Fenster1::Position()
{
    const double half = canvas1_->width() / 2.0;
    micposli = model::whole(half - micab / 3.0);
    micposre = model::whole(half + micab / 3.0);
}

void Fenster1::Updatepic(bool recalc)
{
    const DiaphragmOffsets d = diaphragmOffsets(micalpha, ypos);
    Graphics& g = scenePicture.graphics();

    // The microphones, edges and labels of earlier redraws stay wherever the orchestra leaves the
    // scene uncovered: a smaller picture, transparent pixels, or none at all.
    // On a scene with more pixels, the orchestra drawn with as many, where it ships so.
    // The English program shows the sections named in English, or the German picture where that is missing.
    const QImage* ownPicture = ui::language() == planning::Language::English ? pictures::OrchesterEnglish() : nullptr;
    const QImage* orchestra =
        pictures::forPixelRatio(ownPicture != nullptr ? ownPicture : pictures::Orchester(), scenePicture.pixelRatio());
    if (orchestra == nullptr || !scenePicture.coveredBy(*orchestra)) {
        g.fill(kPlainStage);
    }
    if (orchestra != nullptr) {
        // The orchestra keeps its logical size on a high-resolution scene.
        g.drawPicture(scenePicture.atScale(*orchestra), 0, 0);
    }
    if (kept) {
        drawKeptPair();
    }
    g.penWidth = 2;
    g.penHeight = 2;

    if (micab > 0) {
        g.foreColor = kLeftMicColour;
        g.drawOval(micposli - 8, ypos, 16, 16);
        g.drawLine(micposli + d.dx1, d.y1, micposli + d.dx2, d.y2);
    }
    if (micab != 0) {
        g.foreColor = kRightMicColour;
    } else {
        // Coincident pair: one symbol; the left diaphragm line only where it does not lie on the right one.
        g.foreColor = kCoincidentColour;
        if (micalpha > 10) {
            g.drawLine(micposli + d.dx1, d.y1, micposli + d.dx2, d.y2);
        }
    }
    g.drawOval(micposre - 8, ypos, 16, 16);
    g.drawLine(micposre - d.dx1 - 2, d.y1, micposre - d.dx2 - 2, d.y2);

    if (preset) {
        staticText2_->setText(QString());
    }
    if (recalc) {
        Berechne();
        canvas1_->update();
    } else {
        canvas1_->update(0, ypos, canvas1_->width(), 16);
    }
}

void Fenster1::WinkelZeichnen(float halfangle, int kind)
{
    Graphics& g = scenePicture.graphics();
    const bool full = kind == 0;
    g.foreColor = full ? kFullAngleColour : kAngle75Colour;

    const Edges e = edgesOf(pic, ypos, halfangle);
    g.drawLine(e.apexX, e.apexY, e.leftX, e.endY);
    g.drawLine(e.apexX, e.apexY, e.rightX, e.endY);

    const QString label =
        QString::fromStdString(planning::sceneLabel(full ? 100 : 75, model::labelValue(halfangle), ui::language()));
    g.drawString(label, 20, ypos + 35 + 20 * kind);
}

void Fenster1::drawKeptPair()
{
    // A's edges behind everything of B: thin and dashed, in the colours of their angles, each named
    // "A" a little way out from the pair, and A's angles in a line under B's.
    Graphics& g = scenePicture.graphics();
    g.penWidth = 1;
    g.penHeight = 1;
    g.dash = kKeptDash;
    for (int i = 0; i < keptAngles_.count; ++i) {
        const model::AngleCall call = keptAngles_.calls[static_cast<size_t>(i)];
        g.foreColor = call.kind == 0 ? kFullAngleColour : kAngle75Colour;
        const Edges e = edgesOf(pic, ypos, call.halfAngle);
        g.drawLine(e.apexX, e.apexY, e.leftX, e.endY);
        g.drawLine(e.apexX, e.apexY, e.rightX, e.endY);
        // The label sits beside the edge, where the full angle's and the 75 % angle's stay apart.
        const double along = (call.kind == 0 ? 150.0 : 110.0) / pic.deviceIndependentSize().height();
        const int labelY = model::whole(e.apexY + along * (e.endY - e.apexY)) - 3;
        g.drawString(QStringLiteral("A"), model::whole(e.apexX + along * (e.leftX - e.apexX)) - 12, labelY);
        g.drawString(QStringLiteral("A"), model::whole(e.apexX + along * (e.rightX - e.apexX)) + 5, labelY);
    }
    g.dash = 0;
    g.foreColor = kFullAngleColour;
    g.drawString(QString::fromStdString(planning::comparedAngles("A", *kept, ui::language())), 20, ypos + 75);
}

void Fenster1::Canvas2_Paint(QPainter& g)
{
    // One symbol for each position of the pattern slider, omnidirectional to figure-of-eight.
    const auto& symbols = pictures::kPatternSymbols;
    const int position = slider3_->value();
    if (position < 0 || position >= static_cast<int>(symbols.size())) {
        return;
    }
    const QImage* symbol =
        pictures::forPixelRatio(symbols[static_cast<size_t>(position)](), g.device()->devicePixelRatio());
    if (symbol != nullptr) {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(QPoint(0, 0), symbol->deviceIndependentSize().toSize()), *symbol);
    }
}

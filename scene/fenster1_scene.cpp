// The scene: the orchestra, the microphone pair and the recording angles, composed in pic.
#include "controls/fenster1.h"

#include "model/recordingangle.h"
#include "scene/bundlepictures.h"

#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QtMath>

#include <array>
#include <cmath>

namespace {

const QColor kLeftMicColour(218, 218, 48);
const QColor kRightMicColour(255, 48, 48);
const QColor kCoincidentColour(52, 52, 52);
const QColor kFullAngleColour(52, 52, 52);
const QColor kAngle75Colour(255, 52, 52);
// Shown where the orchestra picture is missing, so nothing of an earlier redraw stays behind.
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
    QStringList spoken;
    for (int i = 0; i < result.count; ++i) {
        const model::AngleCall call = result.calls[static_cast<size_t>(i)];
        WinkelZeichnen(call.halfAngle, call.kind);
        const int n = model::labelValue(call.halfAngle);
        spoken.prepend(QStringLiteral("Aufnahmewinkel %1 %: %2%3 Grad")
                           .arg(call.kind == 0 ? 100 : 75)
                           .arg(n == 180 ? QStringLiteral("mindestens ") : QString())
                           .arg(n));
    }
    if (result.count == 1) {
        spoken << QStringLiteral("75 % wird nicht erreicht");
    }
    canvas1_->setAccessibleDescription(spoken.join(QStringLiteral(", ")) +
                                       QStringLiteral(". Abstand %1 cm, Winkel %2 Grad.").arg(micab).arg(micalpha));
    canvas1_->update();
}

const QImage& Fenster1::orchestraAtScale(const QImage& orchestra)
{
    // The orchestra keeps its logical size on a high-resolution scene; scaled smoothly once, not on
    // every redraw.
    const qreal dpr = pic.devicePixelRatio();
    if (dpr == orchestra.devicePixelRatio()) {
        return orchestra;
    }
    if (orchestraScaled.isNull() || orchestraScaledFrom != orchestra.cacheKey() ||
        orchestraScaled.devicePixelRatio() != dpr) {
        orchestraScaled = atPixelRatio(orchestra, dpr);
        orchestraScaledFrom = orchestra.cacheKey();
    }
    return orchestraScaled;
}

void Fenster1::Canvas1_Open()
{
    // Backed by as many pixels as the screen has, so that a high-resolution screen shows the pair,
    // the edges and the labels sharp; all drawing stays in the canvas's own coordinates.
    const qreal dpr = qMax<qreal>(1.0, qRound(canvas1_->devicePixelRatioF()));
    pic = QImage(qRound(canvas1_->width() * dpr), qRound(canvas1_->height() * dpr), QImage::Format_RGB16);
    pic.setDevicePixelRatio(dpr);
    pic.fill(kPlainStage);
    picGraphics = Graphics(&pic);
    Updatepic(true);
}

void Fenster1::Canvas1_Paint(QPainter& g, const QRect& exposed)
{
    // 16-bit pixels widened by repeating their high bits, as Qt's own conversion does; done here
    // because Qt hands a whole-canvas conversion to its thread pool, which costs more than the work.
    const qreal dpr = pic.devicePixelRatio();
    const QRect source = QRect(QPoint(qFloor(exposed.left() * dpr), qFloor(exposed.top() * dpr)),
                               QPoint(qCeil((exposed.right() + 1) * dpr) - 1, qCeil((exposed.bottom() + 1) * dpr) - 1))
                             .intersected(pic.rect());
    if (source.isEmpty()) {
        return;
    }
    if (picOnScreen.width() < source.width() || picOnScreen.height() < source.height()) {
        picOnScreen = QImage(pic.size(), QImage::Format_RGB32);
    }
    for (int row = 0; row < source.height(); ++row) {
        const auto* from = reinterpret_cast<const quint16*>(pic.constScanLine(source.top() + row)) + source.left();
        auto* to = reinterpret_cast<QRgb*>(picOnScreen.scanLine(row));
        for (int col = 0; col < source.width(); ++col) {
            const quint32 c = from[col];
            to[col] = 0xff000000u | ((c << 8) & 0xf80000u) | ((c << 3) & 0x70000u) | ((c << 5) & 0xfc00u) |
                      ((c >> 1) & 0x300u) | ((c << 3) & 0xf8u) | ((c >> 2) & 0x7u);
        }
    }
    g.drawImage(QRectF(source.left() / dpr, source.top() / dpr, source.width() / dpr, source.height() / dpr),
                picOnScreen, QRect(QPoint(0, 0), source.size()));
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
    Graphics& g = picGraphics;

    if (const QImage* orchestra = pictures::Orchester()) {
        g.drawPicture(orchestraAtScale(*orchestra), 0, 0);
    } else {
        g.fill(kPlainStage);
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
    Graphics& g = picGraphics;
    const bool full = kind == 0;
    g.foreColor = full ? kFullAngleColour : kAngle75Colour;
    const QString prefix = full ? QStringLiteral("SRA 100% ") : QStringLiteral("SRA   75% ");

    const double w = pic.deviceIndependentSize().width();
    const double h = pic.deviceIndependentSize().height();
    const int apexX = model::whole(w / 2.0);
    const int apexY = ypos - 2;
    const double theta = 1.5708 - static_cast<double>(halfangle); // angle of an edge above the horizontal
    const double dx = h * std::cos(theta);
    const int endY = model::whole(apexY - h * std::sin(theta));
    g.drawLine(apexX, apexY, model::whole(w / 2.0 - dx), endY);
    g.drawLine(apexX, apexY, model::whole(w / 2.0 + dx), endY);

    const int n = model::labelValue(halfangle);
    const QString label =
        prefix +
        QString::fromUtf8(model::relationSign(n).data(), static_cast<qsizetype>(model::relationSign(n).size())) +
        QString::number(n) + QStringLiteral(" °");
    g.drawString(label, 20, ypos + 35 + 20 * kind);
}

void Fenster1::Canvas2_Paint(QPainter& g)
{
    // One symbol for each position of the pattern slider, omnidirectional to figure-of-eight.
    static constexpr std::array symbols = {pictures::SymboleKugel, pictures::SymboleBreiteNiere, pictures::SymboleNiere,
                                           pictures::SymboleHyperniere, pictures::SymboleAcht};
    const int position = slider3_->value();
    if (position < 0 || position >= static_cast<int>(symbols.size())) {
        return;
    }
    if (const QImage* symbol = symbols[static_cast<size_t>(position)]()) {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(QPoint(0, 0), symbol->deviceIndependentSize().toSize()), *symbol);
    }
}

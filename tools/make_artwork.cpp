// make-artwork: draws the program's pictures from code and writes them, named as the program loads
// them (no extension), into the folder given as the only argument: the orchestra as a binary PPM,
// which the program reads at start-up without a decoder, the small pictures as PNG files. Each
// picture is drawn a second time with twice the pixels each way, for screens with a pixel ratio of 2,
// under its name with "@2x" added: the same drawing, not the small picture scaled up.
//
//   make-artwork resources/ [packaging/icons/]
//
// With a second folder it also writes the application icon there, as SIZE.png in several sizes.
//
// The orchestra is seen from above with the conductor near the bottom centre, where the microphone
// pair stands; its colours are muted so that the red and dark grey recording-angle edges and their
// labels stay readable over it.

#include "model/recordingangle.h"
#include "desktop/scene/bundlepictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kDeg = 3.14159265358979 / 180.0;

// A section's name in the program's two languages.
struct SectionName {
    const char* german;
    const char* english;
};

struct Section {
    SectionName name;
    QColor chair;
    std::initializer_list<double> radii;
    double fromDeg;
    double toDeg;
};

QPointF polar(QPointF centre, double r, double deg)
{
    // 0 degrees points to the back of the stage, positive to the right as seen from the conductor.
    return {centre.x() + r * std::sin(deg * kDeg), centre.y() - r * std::cos(deg * kDeg)};
}

// A picture of the logical size with `scale` pixels for each of its own, drawn in logical coordinates.
QImage canvasOf(int width, int height, int scale, QImage::Format format)
{
    QImage image(width * scale, height * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

QImage orchestra(int scale, bool english)
{
    QImage image = canvasOf(546, 442, scale, QImage::Format_RGB32);
    image.fill(QColor(232, 228, 220));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF conductor(273, 318);

    // Stage: a wide fan opening away from the audience, its straight front edge square to the axis
    // of the pair (x = 273), so that the hall looks the same to both microphones.
    QPainterPath stage;
    stage.arcMoveTo(QRectF(conductor.x() - 268, conductor.y() - 268, 536, 536), 185);
    stage.arcTo(QRectF(conductor.x() - 268, conductor.y() - 268, 536, 536), 185, -190);
    stage.closeSubpath();
    p.setPen(QPen(QColor(176, 160, 132), 2));
    p.setBrush(QColor(222, 210, 186));
    p.drawPath(stage);

    // Risers for winds and percussion.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 200, 174));
    p.drawPie(QRectF(conductor.x() - 240, conductor.y() - 240, 480, 480), 50 * 16, 80 * 16);
    p.setBrush(QColor(222, 210, 186));
    p.drawPie(QRectF(conductor.x() - 138, conductor.y() - 138, 276, 276), 50 * 16, 80 * 16);

    const Section sections[] = {
        {{"1. Violinen", "1st violins"}, QColor(150, 172, 150), {62, 84, 106, 128}, -86, -48},
        {{"2. Violinen", "2nd violins"}, QColor(140, 164, 178), {62, 84, 106, 128}, -42, -8},
        {{"Bratschen", "Violas"}, QColor(176, 160, 186), {62, 84, 106, 128}, 8, 42},
        {{"Violoncelli", "Cellos"}, QColor(188, 168, 140), {62, 84, 106}, 48, 86},
        {{"Kontrabässe", "Double basses"}, QColor(170, 150, 126), {146, 166}, 58, 82},
        {{"Holzbläser", "Woodwinds"}, QColor(158, 178, 160), {154, 176}, -26, 26},
        {{"Hörner", "Horns"}, QColor(196, 178, 132), {160, 180}, -54, -32},
        {{"Blechbläser", "Brass"}, QColor(200, 184, 128), {204, 224}, -26, 30},
        {{"Schlagwerk", "Percussion"}, QColor(172, 164, 160), {246}, -14, 14},
        {{"Harfe", "Harp"}, QColor(184, 170, 190), {176}, -74, -64},
    };

    QFont labelFont;
    labelFont.setPixelSize(11);
    p.setFont(labelFont);
    for (const Section& s : sections) {
        for (double r : s.radii) {
            // Chairs about 22 px apart along each row.
            const int count = std::max(1, static_cast<int>(std::lround(r * (s.toDeg - s.fromDeg) * kDeg / 22.0)) + 1);
            for (int i = 0; i < count; ++i) {
                const double deg =
                    count == 1 ? (s.fromDeg + s.toDeg) / 2 : s.fromDeg + (s.toDeg - s.fromDeg) * i / (count - 1);
                const QPointF at = polar(conductor, r, deg);
                p.setPen(QPen(s.chair.darker(125), 1));
                p.setBrush(s.chair);
                p.drawEllipse(at, 7, 7);
                p.setPen(Qt::NoPen);
                p.setBrush(s.chair.darker(140));
                p.drawEllipse(at, 3, 3);
            }
        }
    }
    // Names over their sections, on a light ground so that they stay readable.
    for (const Section& s : sections) {
        double inner = 1e9;
        double outer = 0;
        for (double r : s.radii) {
            inner = std::min(inner, r);
            outer = std::max(outer, r);
        }
        const QPointF at = polar(conductor, (inner + outer) / 2, (s.fromDeg + s.toDeg) / 2);
        const QString name = QString::fromUtf8(english ? s.name.english : s.name.german);
        QRectF box = p.fontMetrics().boundingRect(name).toRectF().adjusted(-3, -1, 3, 1);
        box.moveCenter(at);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 228, 210, 215));
        p.drawRoundedRect(box, 3, 3);
        p.setPen(QColor(96, 84, 68));
        p.drawText(box, Qt::AlignCenter, name);
    }

    // Timpani at the back, conductor's podium at the front.
    p.setPen(QPen(QColor(150, 130, 110), 1));
    p.setBrush(QColor(200, 182, 150));
    for (int i = -1; i <= 1; ++i) {
        p.drawEllipse(polar(conductor, 226, -40 + i * 6.0), 8, 8);
    }
    p.setBrush(QColor(196, 186, 170));
    p.drawEllipse(conductor, 13, 13);
    p.setBrush(QColor(120, 110, 100));
    p.drawEllipse(conductor, 5, 5);
    p.setPen(QColor(104, 92, 76));
    p.drawText(QPointF(conductor.x() + 16, conductor.y() + 4), english ? QStringLiteral("Conductor") : QStringLiteral("Dirigent"));

    // The edge of the hall floor where the pair stands: between the stage and the microphones, well
    // above the angle labels (baselines 397 and 417), whose tops rise with a larger desktop font.
    p.setPen(QPen(QColor(200, 194, 184), 1, Qt::DotLine));
    p.drawLine(QPointF(0, 351.5), QPointF(546, 351.5));
    return image;
}

// Polar plot of A + (1 - A) cos(phi); the rear lobe of opposite polarity in a second colour.
QImage patternSymbol(float a, int scale)
{
    QImage image = canvasOf(32, 32, scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16, 16);
    const double radius = 14.0;

    p.setPen(QPen(QColor(170, 170, 170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    p.drawEllipse(centre, radius / 2, radius / 2);
    p.drawLine(QPointF(16, 2), QPointF(16, 30));
    p.drawLine(QPointF(2, 16), QPointF(30, 16));

    QPainterPath positive;
    QPainterPath negative;
    const double aa = static_cast<double>(a);
    for (int i = 0; i <= 360; ++i) {
        const double phi = i * kDeg;
        const double r = aa + (1.0 - aa) * std::cos(phi);
        // 0 degrees, the microphone's axis, points up towards the orchestra.
        const QPointF point(centre.x() + radius * std::fabs(r) * std::sin(phi),
                            centre.y() - radius * std::fabs(r) * std::cos(phi));
        QPainterPath& lobe = r >= 0 ? positive : negative;
        if (lobe.elementCount() == 0 || (i > 0 && ((aa + (1.0 - aa) * std::cos((i - 1) * kDeg)) >= 0) != (r >= 0))) {
            lobe.moveTo(point);
        } else {
            lobe.lineTo(point);
        }
    }
    p.setPen(QPen(QColor(40, 70, 120), 1.6));
    p.setBrush(QColor(40, 70, 120, 60));
    p.drawPath(positive);
    p.setPen(QPen(QColor(190, 60, 60), 1.6));
    p.setBrush(QColor(190, 60, 60, 50));
    p.drawPath(negative);
    return image;
}

QImage logo(int scale)
{
    // The info window's notice covers the lower part of the logo: the mark sits in the upper half.
    QImage image = canvasOf(210, 99, scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 66, 84), 3));
    p.drawLine(QPointF(26, 40), QPointF(10, 6));
    p.drawLine(QPointF(26, 40), QPointF(42, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 70, 60));
    p.drawEllipse(QPointF(20, 46), 5, 5);
    p.setBrush(QColor(210, 180, 60));
    p.drawEllipse(QPointF(32, 46), 5, 5);
    QFont name;
    name.setPixelSize(30);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(60, 66, 84));
    p.drawText(QRectF(54, 0, 152, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velmor"));
    QFont tag;
    tag.setPixelSize(12);
    p.setFont(tag);
    p.setPen(QColor(110, 116, 130));
    p.drawText(QRectF(56, 36, 150, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("audio tools"));
    return image;
}

// The application icon: the pair with its recording angle opening towards the orchestra.
QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 210, 186));
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    // A few rows of the orchestra.
    p.setBrush(QColor(150, 172, 150));
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(polar(QPointF(128, 200), 120, -60 + i * 30.0), 13, 13);
    }
    const QPointF apex(128, 196);
    p.setPen(QPen(QColor(52, 52, 52), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(apex, polar(apex, 128, -53));
    p.drawLine(apex, polar(apex, 128, 53));
    p.setPen(QPen(QColor(220, 52, 52), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(apex, polar(apex, 150, -26));
    p.drawLine(apex, polar(apex, 150, 26));
    p.setPen(QPen(QColor(200, 190, 40), 12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(100, 214), 17, 17);
    p.setPen(QPen(QColor(220, 48, 48), 12));
    p.drawEllipse(QPointF(156, 214), 17, 17);
    return image;
}

bool save(const QImage& image, const QDir& folder, const QString& name, const char* format = "PNG")
{
    const QString path = folder.filePath(name);
    if (!image.save(path, format)) {
        std::fprintf(stderr, "make-artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-artwork FOLDER [ICON-FOLDER]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make-artwork: cannot create %s\n", argv[1]);
        return 1;
    }
    const auto& a = model::kPatternCoefficients;
    bool ok = true;
    for (const int scale : {1, 2}) {
        const auto name = [scale](const char* file) {
            return scale == 1 ? QString::fromUtf8(file) : pictures::twiceName(file);
        };
        ok = save(orchestra(scale, false), folder, name(pictures::kOrchestraFile), "PPM") && ok;
        ok = save(orchestra(scale, true), folder, name(pictures::kOrchestraFileEnglish), "PPM") && ok;
        ok = save(logo(scale), folder, name(pictures::kLogoFile)) && ok;
        for (size_t i = 0; i < pictures::kSymbolFiles.size(); ++i) {
            ok = save(patternSymbol(a[i], scale), folder, name(pictures::kSymbolFiles[i])) && ok;
        }
    }
    bool iconsOk = true;
    if (argc == 3) {
        const QDir icons(QString::fromLocal8Bit(argv[2]));
        QDir().mkpath(icons.path());
        for (int size : {16, 32, 48, 64, 128, 256}) {
            iconsOk = save(icon(size), icons, QStringLiteral("%1.png").arg(size)) && iconsOk;
        }
    }
    return ok && iconsOk ? 0 : 1;
}

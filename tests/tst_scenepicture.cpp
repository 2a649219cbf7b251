// The scene picture on its way to the screen: the 16-bit pixels widened exactly as Qt converts them,
// and only the exposed part of the canvas painted, at the place it belongs, at pixel ratio 1 and 2,
// straight into the screen's pixels or through the painter, and at fractional ratios.
#include "desktop/scene/scenepicture.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const QSize kScene(546, 442);
const QRgb kUntouched = 0xff0a0b0c; // what the screen showed before the paint

// Every pixel of the picture different from its neighbours, so a shifted copy shows.
void fillWithNoise(QImage& picture, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            row[x] = static_cast<quint16>(random.bounded(0x10000));
        }
    }
}

// The oval as a painter draws it with the scene's square pen, which stays inside the rectangle.
void paintersOval(QImage& picture, const QColor& colour, int pen, const QRect& box)
{
    QPainter painter(&picture);
    QPen outline(colour);
    outline.setWidth(pen);
    outline.setCapStyle(Qt::SquareCap);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.drawEllipse(box.adjusted(pen / 2, pen / 2, pen / 2 - pen, pen / 2 - pen));
}

QString firstDifference(const QImage& got, const QImage& expected)
{
    if (got == expected) {
        return {};
    }
    if (got.size() != expected.size()) {
        return QString("size %1x%2, expected %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            if (got.pixel(x, y) != expected.pixel(x, y)) {
                return QString("device pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

// The scene canvas as the window holds it: a widget that paints the exposed part of the scene, and
// notes the device pixels the platform let it paint (its system clip) on each paint.
class SceneCanvas : public QWidget
{
public:
    explicit SceneCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    ScenePicture* scene = nullptr;
    QRegion lastClip;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform); // as the canvas paints
        lastClip = painter.paintEngine()->systemClip();
        scene->paint(painter, event->rect());
    }
};

// Exposed parts of the canvas, in its own coordinates, for a table of paints.
QList<QPair<QByteArray, QRect>> exposedParts(quint32 seed)
{
    QList<QPair<QByteArray, QRect>> parts = {
        {"whole canvas", QRect(QPoint(0, 0), kScene)},
        {"top left pixel", QRect(0, 0, 1, 1)},
        {"bottom right pixel", QRect(545, 441, 1, 1)},
        {"right column", QRect(545, 0, 1, 442)},
        {"bottom row", QRect(0, 441, 546, 1)},
        {"microphone strip", QRect(0, 362, 546, 16)},
        {"over the bottom right edge", QRect(530, 430, 40, 40)},
        {"over the top left edge", QRect(-5, -7, 20, 30)},
        {"outside", QRect(546, 0, 10, 10)},
    };
    QRandomGenerator random(seed);
    for (int i = 0; i < 12; ++i) {
        const int x = random.bounded(546);
        const int y = random.bounded(442);
        const QRect exposed(x, y, 1 + random.bounded(546 - x), 1 + random.bounded(442 - y));
        parts.append({QByteArray("random ") + QByteArray::number(x) + ',' + QByteArray::number(y) + ' ' +
                          QByteArray::number(exposed.width()) + 'x' + QByteArray::number(exposed.height()),
                      exposed});
    }
    return parts;
}

} // namespace

class TestScenePicture : public QObject
{
    Q_OBJECT

private slots:
    void widensEveryColourAsQtDoes()
    {
        QImage all(256, 256, QImage::Format_RGB16);
        for (int y = 0; y < 256; ++y) {
            auto* row = reinterpret_cast<quint16*>(all.scanLine(y));
            for (int x = 0; x < 256; ++x) {
                row[x] = static_cast<quint16>(y * 256 + x);
            }
        }
        const QImage reference = all.convertToFormat(QImage::Format_RGB32);
        QImage widened(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y) {
            widenRgb16(reinterpret_cast<const quint16*>(all.constScanLine(y)),
                       reinterpret_cast<QRgb*>(widened.scanLine(y)), 256);
        }
        const QString difference = firstDifference(widened, reference);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void createsAtTheScreensRatio_data()
    {
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<int>("ratio");
        QTest::newRow("1") << 1.0 << 1;
        QTest::newRow("2") << 2.0 << 2;
        QTest::newRow("1.25 rounds down") << 1.25 << 1;
        QTest::newRow("1.5 rounds up") << 1.5 << 2;
        QTest::newRow("below 1") << 0.5 << 1;
    }
    void createsAtTheScreensRatio()
    {
        QFETCH(qreal, screenRatio);
        QFETCH(int, ratio);
        ScenePicture scene;
        scene.create(kScene, screenRatio, QColor(10, 20, 30));
        QCOMPARE(scene.picture().format(), QImage::Format_RGB16);
        QCOMPARE(scene.picture().size(), kScene * ratio);
        QCOMPARE(scene.picture().deviceIndependentSize(), QSizeF(kScene));
        QCOMPARE(scene.pixelRatio(), ratio);
        QCOMPARE(scene.picture().pixelColor(kScene.width() * ratio - 1, kScene.height() * ratio - 1),
                 QColor(8, 20, 24)); // filled, after the 16-bit quantisation
    }

    void orchestraScaledOnceAndKept()
    {
        QImage orchestra(kScene, QImage::Format_RGB16);
        fillWithNoise(orchestra, 7);
        ScenePicture scene;
        scene.create(kScene, 1.0, Qt::white);
        QCOMPARE(&scene.atScale(orchestra), &orchestra); // already at the ratio: drawn as it is

        scene.create(kScene, 2.0, Qt::white);
        const QImage& scaled = scene.atScale(orchestra);
        QCOMPARE(scaled.size(), kScene * 2);
        QCOMPARE(scaled.devicePixelRatio(), 2.0);
        QCOMPARE(scaled.format(), QImage::Format_RGB16);
        const qint64 key = scaled.cacheKey();
        QCOMPARE(scene.atScale(orchestra).cacheKey(), key); // not scaled again

        QImage other = orchestra.copy();
        other.fill(Qt::red);
        QVERIFY(scene.atScale(other).cacheKey() != key);
        QCOMPARE(scene.atScale(other).pixelColor(100, 100), QColor(255, 0, 0));
    }

    // Straight into a 32-bit screen at the scene's own ratio, and by the painter wherever that does
    // not hold: under a clip of the painter's own, on a 16-bit screen, recorded by another paint
    // engine and played back. Each way must give the pixels of the straight copy.
    void paintsExactlyTheExposedPart_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QRect>("exposed");
        for (const char* way :
             {"direct", "under a clip", "under a clip that cuts", "16-bit screen", "picture engine"}) {
            for (int ratio : {1, 2}) {
                for (const auto& [name, exposed] : exposedParts(20261213u + static_cast<quint32>(ratio))) {
                    QTest::addRow("%s, ratio %d, %s", way, ratio, name.constData()) << ratio << QString(way) << exposed;
                }
            }
        }
    }
    void paintsExactlyTheExposedPart()
    {
        QFETCH(int, ratio);
        QFETCH(QString, way);
        QFETCH(QRect, exposed);
        ScenePicture scene;
        scene.create(kScene, ratio, Qt::black);
        fillWithNoise(scene.picture(), static_cast<quint32>(exposed.x() * 1000 + exposed.y()));
        const QImage reference = scene.picture().convertToFormat(QImage::Format_RGB32);

        // The screen: the canvas at the same pixel ratio, showing something else before the paint.
        QImage screen(kScene * ratio, QImage::Format_RGB32);
        screen.setDevicePixelRatio(ratio);
        screen.fill(kUntouched);
        QImage expected = screen.copy();
        // A clip of the painter's own: one that cuts nothing, or the left half and a square.
        const QRegion clip = way == "under a clip that cuts" ? QRegion(0, 0, 273, 442) + QRegion(400, 100, 60, 200)
                                                             : QRegion(-50, -50, 700, 600);
        const QRect device(exposed.topLeft() * ratio, exposed.size() * ratio);
        const QRect painted = device.intersected(screen.rect());
        QCOMPARE(scene.sourceOf(exposed), painted);
        for (const QRect& part : QRegion(painted).intersected(QTransform::fromScale(ratio, ratio).map(clip))) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                std::copy_n(reinterpret_cast<const QRgb*>(reference.constScanLine(y)) + part.left(), part.width(),
                            reinterpret_cast<QRgb*>(expected.scanLine(y)) + part.left());
            }
        }
        if (way == "16-bit screen") {
            screen = screen.convertToFormat(QImage::Format_RGB16);
            expected = expected.convertToFormat(QImage::Format_RGB16);
        }

        QPainter painter(&screen);
        painter.setRenderHint(QPainter::SmoothPixmapTransform); // as the canvas paints
        if (way.startsWith("under a clip")) {
            painter.setClipRegion(clip);
        }
        if (way == "picture engine") {
            QPicture recorded;
            QPainter recorder(&recorded);
            recorder.setRenderHint(QPainter::SmoothPixmapTransform);
            scene.paint(recorder, exposed);
            recorder.end();
            recorded.play(&painter);
        } else {
            scene.paint(painter, exposed);
        }
        painter.end();
        const QString difference = firstDifference(screen, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // At a fractional pixel ratio (a screen scaled by 1.25 or 1.5) the scene, backed at the nearest
    // whole ratio, goes through the painter, and the canvas may start in the middle of a screen
    // pixel. The exposed part must show exactly what a paint of the whole canvas shows there, and
    // leave the rest of the screen as it was.
    void fractionalRatioPaintsWhatTheWholeCanvasShows_data()
    {
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<QRect>("exposed");
        for (const qreal screenRatio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
            for (const auto& [name, exposed] : exposedParts(7u)) {
                QTest::addRow("ratio %g, %s", screenRatio, name.constData()) << screenRatio << exposed;
            }
        }
    }
    void fractionalRatioPaintsWhatTheWholeCanvasShows()
    {
        QFETCH(qreal, screenRatio);
        QFETCH(QRect, exposed);
        QWidget window;
        window.resize(kScene + QSize(20, 20));
        SceneCanvas canvas(&window);
        canvas.setGeometry(QRect(QPoint(10, 10), kScene)); // where the main window holds it
        // The window paints the parts of its canvas, each where it lies.
        const auto paint = [&](ScenePicture& scene, QImage& target, const QRect& part) {
            canvas.scene = &scene;
            canvas.lastClip = QRegion();
            const QRect there = part.translated(canvas.pos()).intersected(canvas.geometry());
            if (!there.isEmpty()) {
                window.render(&target, there.topLeft(), QRegion(there));
            }
            return canvas.lastClip;
        };
        QImage screen(window.size() * screenRatio, QImage::Format_RGB32);
        screen.setDevicePixelRatio(screenRatio);
        screen.fill(kUntouched);

        // A full redraw shown, then the scene changed and only the part repainted, as a quick redraw does.
        ScenePicture scene;
        scene.create(kScene, screenRatio, Qt::black);
        fillWithNoise(scene.picture(), 98);
        QImage earlier = screen.copy();
        QVERIFY(!paint(scene, earlier, QRect(QPoint(0, 0), kScene)).isEmpty());
        fillWithNoise(scene.picture(), 99);
        const QRegion clip = paint(scene, screen, exposed);
        // The same scene painted whole, by a canvas that never showed anything else.
        ScenePicture fresh;
        fresh.create(kScene, screenRatio, Qt::black);
        fresh.picture() = scene.picture().copy();
        QImage whole = screen.copy();
        QVERIFY(!paint(fresh, whole, QRect(QPoint(0, 0), kScene)).isEmpty());

        // Qt's smooth scaling steps through a row in fixed point from the first pixel it paints: a part
        // that starts elsewhere in the row may round a weight the other way, by up to 2 levels of a
        // channel (seen: 2 at 1.25, 1 at 1.5 and 1.75). Whole ratios copy pixels and must be exact.
        const int tolerance = screenRatio == std::round(screenRatio) ? 0 : 2;
        for (int y = 0; y < screen.height(); ++y) {
            const auto* shown = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            const auto* wholeRow = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x) {
                const bool inside = clip.contains(QPoint(x, y));
                const QRgb got = shown[x];
                const QRgb want = inside ? wholeRow[x] : kUntouched;
                const int off = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                          std::abs(qBlue(got) - qBlue(want))});
                if (off > (inside ? tolerance : 0)) {
                    QFAIL(qPrintable(QString("screen pixel (%1, %2) is %3, expected %4 (%5 the painted part)")
                                         .arg(x)
                                         .arg(y)
                                         .arg(got, 8, 16)
                                         .arg(want, 8, 16)
                                         .arg(inside ? "inside" : "outside")));
                }
            }
        }
    }

    void paintsTheSameAfterALargerPaint()
    {
        // The 32-bit copy is reused between paints; a small paint after a large one must not show any of it.
        ScenePicture scene;
        scene.create(kScene, 1.0, Qt::black);
        fillWithNoise(scene.picture(), 3);
        QImage screen(kScene, QImage::Format_RGB32);
        QPainter painter(&screen);
        scene.paint(painter, QRect(QPoint(0, 0), kScene));
        fillWithNoise(scene.picture(), 4);
        scene.paint(painter, QRect(100, 200, 30, 5));
        painter.end();
        const QImage reference = scene.picture().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.copy(100, 200, 30, 5), reference.copy(100, 200, 30, 5));
    }

    // The microphone symbols: the pixels the painter's outline of the oval covers, wherever it
    // stands, partly outside the scene too, in each colour and at both pixel ratios.
    void ovalCoversThePaintersPixels_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pen");
        QTest::newRow("symbol") << 1.0 << 16 << 2;
        QTest::newRow("symbol, ratio 2") << 2.0 << 16 << 2;
        QTest::newRow("odd size, thin pen") << 1.0 << 11 << 1;
        QTest::newRow("odd size, wide pen, ratio 2") << 2.0 << 9 << 3;
    }
    void ovalCoversThePaintersPixels()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, size);
        QFETCH(int, pen);
        ScenePicture scene;
        scene.create(kScene, ratio, Qt::black);
        Graphics& g = scene.graphics();
        g.penWidth = pen;
        g.penHeight = pen;
        const QColor colours[] = {QColor(200, 30, 30), QColor(30, 30, 200), QColor(13, 250, 129)};
        fillWithNoise(scene.picture(), 11);
        const QImage ground = scene.picture().copy();
        int drawn = 0;
        for (int y : {-size - 3, -size / 2, 0, 1, 200, 361, kScene.height() - size, kScene.height() - 3}) {
            for (int x = -size - 3; x < kScene.width() + 3; x += 7) {
                scene.picture() = ground.copy();
                QImage expected = ground.copy();
                g.foreColor = colours[drawn++ % 3];
                g.drawOval(x, y, size, size);
                paintersOval(expected, g.foreColor, pen, QRect(x, y, size, size));
                const QString difference = firstDifference(scene.picture(), expected);
                QVERIFY2(difference.isEmpty(), qPrintable(QString("oval at %1, %2: %3").arg(x).arg(y).arg(difference)));
            }
        }
    }

    // A picture drawn into the scene lands where the painter puts it, whether it is copied row by
    // row (16 bits at the scene's ratio) or scaled: at the corner, moved, partly outside.
    void pictureLandsAsThePainterDrawsIt_data()
    {
        QTest::addColumn<qreal>("sceneRatio");
        QTest::addColumn<qreal>("pictureRatio");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("orchestra") << 1.0 << 1.0 << kScene << QImage::Format_RGB16;
        QTest::newRow("orchestra, ratio 2") << 2.0 << 2.0 << kScene * 2 << QImage::Format_RGB16;
        QTest::newRow("small, odd size") << 1.0 << 1.0 << QSize(37, 23) << QImage::Format_RGB16;
        QTest::newRow("small, ratio 2") << 2.0 << 2.0 << QSize(38, 24) << QImage::Format_RGB16;
        QTest::newRow("odd size at ratio 2: scaled") << 2.0 << 2.0 << QSize(37, 23) << QImage::Format_RGB16;
        QTest::newRow("other ratio: scaled") << 2.0 << 1.0 << QSize(40, 30) << QImage::Format_RGB16;
        QTest::newRow("32 bits") << 1.0 << 1.0 << QSize(40, 30) << QImage::Format_RGB32;
    }
    void pictureLandsAsThePainterDrawsIt()
    {
        QFETCH(qreal, sceneRatio);
        QFETCH(qreal, pictureRatio);
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        ScenePicture scene;
        scene.create(kScene, sceneRatio, Qt::black);
        fillWithNoise(scene.picture(), 5);
        const QImage ground = scene.picture().copy();
        QImage noise(size, QImage::Format_RGB16);
        fillWithNoise(noise, 7);
        QImage picture = noise.convertToFormat(format);
        picture.setDevicePixelRatio(pictureRatio);
        const QSize logical = picture.deviceIndependentSize().toSize();
        for (const QPoint at : {QPoint(0, 0), QPoint(3, 5), QPoint(-7, -2),
                                QPoint(kScene.width() - logical.width() / 2, kScene.height() - 4)}) {
            scene.picture() = ground.copy();
            QImage expected = ground.copy();
            scene.graphics().drawPicture(picture, at.x(), at.y());
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(at, logical), picture);
            }
            const QString difference = firstDifference(scene.picture(), expected);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QString("picture at %1, %2: %3").arg(at.x()).arg(at.y()).arg(difference)));
        }
    }

    // The window moved to a screen of another pixel ratio: the symbol follows.
    void ovalFollowsANewPixelRatio()
    {
        ScenePicture scene;
        Graphics& g = scene.graphics();
        g.penWidth = 2;
        g.penHeight = 2;
        g.foreColor = QColor(200, 30, 30);
        for (const qreal ratio : {1.0, 2.0, 1.0}) {
            scene.create(kScene, ratio, Qt::black);
            QImage expected = scene.picture().copy();
            g.drawOval(100, 300, 16, 16);
            paintersOval(expected, g.foreColor, 2, QRect(100, 300, 16, 16));
            const QString difference = firstDifference(scene.picture(), expected);
            QVERIFY2(difference.isEmpty(), qPrintable(QString("ratio %1: %2").arg(ratio).arg(difference)));
        }
    }

    // The scene and the orchestra are made while the window opens: their memory comes mapped whole,
    // every page present before anything is drawn, and behaves as any picture's.
    void prefaultedPictureIsMappedWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("scene") << kScene << QImage::Format_RGB16;
        QTest::newRow("scene, ratio 2") << kScene * 2 << QImage::Format_RGB16;
        QTest::newRow("odd width") << QSize(547, 3) << QImage::Format_RGB16;
        QTest::newRow("32 bits") << QSize(31, 40) << QImage::Format_RGB32;
    }
    void prefaultedPictureIsMappedWhole()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QImage picture = prefaultedPicture(size.width(), size.height(), format);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), format);
        QCOMPARE(picture.bytesPerLine(), QImage(size, format).bytesPerLine());

        const long page = sysconf(_SC_PAGESIZE);
        const auto start = reinterpret_cast<quintptr>(picture.constBits()) & ~quintptr(page - 1);
        const auto end = reinterpret_cast<quintptr>(picture.constBits()) + quintptr(picture.sizeInBytes());
        std::vector<unsigned char> present(static_cast<size_t>((end - start + page - 1) / page));
        QCOMPARE(mincore(reinterpret_cast<void*>(start), end - start, present.data()), 0);
        QVERIFY(std::all_of(present.begin(), present.end(), [](unsigned char p) { return (p & 1) != 0; }));

        QImage plain(size, format);
        plain.fill(QColor(200, 100, 50));
        picture.fill(QColor(200, 100, 50));
        QImage copy = picture;
        copy.setPixelColor(0, 0, Qt::black); // a copy changes alone
        QCOMPARE(picture, plain);
        QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::black));
    }

    void prefaultedPictureOfNoSizeIsNull()
    {
        QVERIFY(prefaultedPicture(0, 10, QImage::Format_RGB16).isNull());
        QVERIFY(prefaultedPicture(10, -1, QImage::Format_RGB16).isNull());
    }
};

QTEST_MAIN(TestScenePicture)
#include "tst_scenepicture.moc"

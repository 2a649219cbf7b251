// The scene as it reaches the screen: what Canvas1 paints after a full redraw, a quick redraw, during
// a drag with "live drag" off and when the window is uncovered in the middle of such a drag. Run at
// pixel ratios 1 and 2, where the scene is copied straight into the window's pixels, and at 1.5,
// where it goes through the painter.
#include "canvasscreen.h"
#include "scenecheck.h"
#include "windowtest.h"

#include "desktop/infofenster.h"
#include "desktop/windowregistry.h"

#include <QCheckBox>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QtMath>

#include <memory>

namespace {

const QColor kMark(0, 255, 255); // drawn by the tests only, never by the scene

// Rows of a picture in the canvas's own coordinates: every row of pixels they touch.
QImage rowsOf(const QImage& image, int top, int count)
{
    const qreal r = image.devicePixelRatio();
    const int first = qFloor(top * r);
    return image.copy(0, first, image.width(), qCeil((top + count) * r) - first);
}

} // namespace

class TestCanvas : public WindowTest
{
    Q_OBJECT

    std::unique_ptr<CanvasScreen> screen;

    // pic as a paint of the whole canvas shows it, in the screen's 32-bit format at the screen's
    // pixel ratio: at the scene's own ratio its pixels as they are, at another one as Qt's painter
    // scales them.
    QImage picShown() const
    {
        const qreal ratio = window->Canvas1()->devicePixelRatioF();
        if (ratio == window->pic.devicePixelRatio()) {
            return window->pic.convertToFormat(QImage::Format_RGB32);
        }
        QImage shown(window->Canvas1()->size() * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(window->Canvas1()->rect(), window->pic);
        return shown;
    }

    // Lets the pending paint events reach the canvas and the screen.
    void settle() { QVERIFY2(screen->catchUp(), "the canvas was not repainted"); }

    void press(int x) { QTest::mousePress(window->Canvas1(), Qt::LeftButton, {}, QPoint(x, 200)); }
    void move(int x) { QTest::mouseMove(window->Canvas1(), QPoint(x, 200)); }
    void release(int x) { QTest::mouseRelease(window->Canvas1(), Qt::LeftButton, {}, QPoint(x, 200)); }

    static void liveDrag(bool on) { windows::instance<InfoFenster>()->CheckBox1()->setChecked(on); }

    // A drag of the right microphone outwards with "live drag" off, its steps painted.
    void dragOutwards()
    {
        liveDrag(false);
        press(300);
        move(340);
        move(380);
        settle();
        QVERIFY(window->micab > 65);
        QVERIFY(window->inDrag);
    }

    QString microphonesShown(const QImage& shown) const
    {
        if (!scene::hasColourNear(shown, {window->micposli - 8, window->ypos + 8}, scene::kYellowMic)) {
            return QString("left microphone not shown at %1").arg(window->micposli);
        }
        if (!scene::hasColourNear(shown, {window->micposre + 8, window->ypos + 8}, scene::kRedMic)) {
            return QString("right microphone not shown at %1").arg(window->micposre);
        }
        return {};
    }

private slots:
    void init()
    {
        WindowTest::init();
        if (QTest::currentTestFailed()) {
            return;
        }
        screen = std::make_unique<CanvasScreen>(window->Canvas1());
        QCOMPARE(screen->shown().devicePixelRatio(), window->Canvas1()->devicePixelRatioF());
    }

    void cleanup()
    {
        screen.reset();
        WindowTest::cleanup();
    }

    void followsTheWindowsBackingStore()
    {
        // The offscreen platform keeps what the window painted; its copy is exact at ratio 1 (at ratio
        // 2 it cuts the picture to the window's logical size, so the rows it gives are compared).
        const qreal ratio = window->Canvas1()->devicePixelRatioF();
        const QPoint at = window->Canvas1()->mapTo(window.get(), QPoint(0, 0));
        const QPointF origin = QPointF(at) * ratio;
        const bool wholeOrigin = origin == QPointF(origin.toPoint());
        window->micab = 17;
        window->micalpha = 110;
        window->Position();
        window->Updatepic(true);
        settle();
        // The window painted whole in its own layout, the canvas from the scene as it is now (only
        // where the screen's copy cannot be compared with the canvas's own picture: a paint of its
        // own would reach that picture too).
        QImage painted(window->size() * ratio, QImage::Format_RGB32);
        painted.setDevicePixelRatio(ratio);
        if (!wholeOrigin) {
            window->render(&painted, at, QRegion(QRect(at, window->Canvas1()->size())));
        }
        const QImage afterFullRedraw = window->screen()->grabWindow(window->winId()).toImage();
        window->micab = 120;
        window->Position();
        window->Updatepic(false);
        settle();
        if (wholeOrigin) {
            const QImage stored = window->screen()
                                      ->grabWindow(window->winId(), at.x(), at.y(), 546, 442)
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            QVERIFY(stored.height() > 0);
            QCOMPARE(stored, screen->shown().copy(QRect(QPoint(0, 0), stored.size())));
            if (ratio == 1) {
                QCOMPARE(stored.size(), QSize(546, 442));
            }
            return;
        }
        // At a fractional ratio the canvas starts inside a screen pixel (10, 29 is 15, 43.5 at 1.5),
        // so its pixels are sampled otherwise than in a picture of the canvas alone: the canvas's
        // inner pixels the copy gives are compared with the window painted in its own layout, after
        // the full redraw and, above the strip, after the quick one.
        const QImage stored = window->screen()->grabWindow(window->winId()).toImage();
        const QRect inner = QRect(QPoint(qCeil(origin.x()), qCeil(origin.y())),
                                  QPoint(qFloor(origin.x() + 546 * ratio) - 1, qFloor(origin.y() + 442 * ratio) - 1))
                                .intersected(stored.rect());
        QVERIFY(inner.width() > 300 && inner.height() > 300);
        QCOMPARE(afterFullRedraw.convertToFormat(QImage::Format_RGB32).copy(inner), painted.copy(inner));
        const QRect above = inner.intersected(QRect(0, 0, stored.width(), qFloor((at.y() + window->ypos) * ratio)));
        QCOMPARE(stored.convertToFormat(QImage::Format_RGB32).copy(above), painted.copy(above));
    }

    void fullRedrawShowsThePicture()
    {
        window->micab = 17;
        window->micalpha = 110;
        window->Position();
        window->Updatepic(true);
        settle();
        QCOMPARE(screen->takePainted(), QRegion(0, 0, 546, 442));
        QCOMPARE(screen->shown(), picShown());
        QCOMPARE(window->Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32), picShown());
        QVERIFY(microphonesShown(screen->shown()).isEmpty());
        QCOMPARE(scene::edgeHits(screen->shown(), model::halfAngleOfStep(47), 362, scene::kGrey), 6);
    }

    void quickRedrawRepaintsTheMicrophoneStrip()
    {
        const int ypos = window->ypos;
        // Marks on the rows just outside the strip, shown on screen.
        QPainter painter(&window->pic);
        painter.fillRect(QRect(0, ypos - 1, 546, 1), kMark);
        painter.fillRect(QRect(0, ypos + 16, 546, 1), kMark);
        painter.end();
        window->Canvas1()->update();
        settle();
        screen->takePainted();
        const QImage before = screen->shown();
        QVERIFY(scene::hasColourNear(before, {100, ypos - 1}, kMark, 0));
        QVERIFY(scene::hasColourNear(before, {100, ypos + 16}, kMark, 0));

        window->micab = 150;
        window->Position();
        window->Updatepic(false);
        settle();
        QCOMPARE(screen->takePainted(), QRegion(0, ypos, 546, 16));
        const QImage& shown = screen->shown();
        // The stale rows stay: above the strip, the mark and the overlay of the last full redraw; below it, the mark.
        QCOMPARE(rowsOf(shown, 0, ypos), rowsOf(before, 0, ypos));
        QCOMPARE(rowsOf(shown, ypos - 1, 1), rowsOf(before, ypos - 1, 1));
        QCOMPARE(rowsOf(shown, ypos + 16, 1), rowsOf(before, ypos + 16, 1));
        QCOMPARE(rowsOf(shown, ypos + 16, 442 - ypos - 16), rowsOf(before, ypos + 16, 442 - ypos - 16));
        // The strip shows the moved microphones, its first and last rows included.
        QCOMPARE(rowsOf(shown, ypos, 1), rowsOf(picShown(), ypos, 1));
        QCOMPARE(rowsOf(shown, ypos + 15, 1), rowsOf(picShown(), ypos + 15, 1));
        QCOMPARE(rowsOf(shown, ypos, 16), rowsOf(picShown(), ypos, 16));
        QVERIFY2(microphonesShown(shown).isEmpty(), qPrintable(microphonesShown(shown)));
        // The circles' bottom row differs between the old and the new positions.
        QVERIFY(rowsOf(before, ypos + 15, 1) != rowsOf(picShown(), ypos + 15, 1));
    }

    void dragWithLiveDragOffKeepsTheOverlay()
    {
        const int ypos = window->ypos;
        const QImage before = screen->shown();
        QCOMPARE(before, picShown());
        dragOutwards();
        const QImage& shown = screen->shown();
        QCOMPARE(screen->takePainted(), QRegion(0, ypos, 546, 16));
        // Outside the strip the screen still shows the angles of the last full redraw, 106 and 52 degrees.
        QCOMPARE(rowsOf(shown, 0, ypos), rowsOf(before, 0, ypos));
        QCOMPARE(rowsOf(shown, ypos + 16, 442 - ypos - 16), rowsOf(before, ypos + 16, 442 - ypos - 16));
        QCOMPARE(scene::edgeHits(shown, model::halfAngleOfStep(53), ypos, scene::kGrey), 6);
        QCOMPARE(scene::edgeHits(shown, model::halfAngleOfStep(26), ypos, scene::kRed), 6);
        QCOMPARE(scene::edgeHits(window->pic, model::halfAngleOfStep(53), ypos, scene::kGrey), 0);
        // In the strip, the microphones where the drag put them.
        QCOMPARE(rowsOf(shown, ypos, 16), rowsOf(picShown(), ypos, 16));
        QVERIFY2(microphonesShown(shown).isEmpty(), qPrintable(microphonesShown(shown)));
        QVERIFY(!scene::hasColourNear(shown, {295 + 8, ypos + 8}, scene::kRedMic, 0)); // not where it was

        release(380);
        settle();
        QCOMPARE(shown, picShown());
        QString why;
        QVERIFY2(scene::showsAngles(window->pic, ypos,
                                    model::searchRecordingAngles(window->micab, window->micalpha, window->micA), &why),
                 qPrintable(why));
    }

    void uncoveredMidDragShowsTheSceneWithoutOverlay()
    {
        dragOutwards();
        screen->takePainted();
        // The window disappears and comes back, and the platform asks for all of it again, as when a
        // window that covered it goes away.
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
        QVERIFY(screen->takePainted().contains(QRect(0, 0, 546, 442)));
        const QImage& shown = screen->shown();
        QCOMPARE(shown, picShown());
        QCOMPARE(scene::edgeHits(shown, model::halfAngleOfStep(53), window->ypos, scene::kGrey), 0);
        QCOMPARE(scene::edgeHits(shown, model::halfAngleOfStep(26), window->ypos, scene::kRed), 0);
        QVERIFY2(microphonesShown(shown).isEmpty(), qPrintable(microphonesShown(shown)));
        release(380);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"

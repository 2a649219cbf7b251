// What the screen shows of a canvas. The window's backing store keeps what was painted before and
// a paint event repaints only its region. This notes the region of each paint event of the canvas
// and, once the events are done, paints those regions into a picture of its own, at the canvas's
// pixel ratio, from the same scene: the scene must not change between the paint events and
// catchUp().
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <utility>

class CanvasScreen : public QObject
{
public:
    explicit CanvasScreen(QWidget* canvas) : canvas_(canvas)
    {
        const qreal ratio = canvas->devicePixelRatioF();
        shown_ = QImage(canvas->size() * ratio, QImage::Format_RGB32);
        shown_.setDevicePixelRatio(ratio);
        canvas->repaint(); // nothing of the opening left to paint later
        // The whole canvas, as the window's first exposure showed it.
        canvas_->render(&shown_, QPoint(), QRegion(canvas_->rect()), QWidget::DrawWindowBackground);
        canvas->installEventFilter(this);
    }
    ~CanvasScreen() override { canvas_->removeEventFilter(this); }

    // Waits for the canvas's next paint (the platform paints shortly after a repaint request) and
    // shows what it painted.
    bool catchUp()
    {
        if (!QTest::qWaitFor([this] { return !pending_.isEmpty(); }, 2000)) {
            return false;
        }
        QCoreApplication::processEvents();
        rendering_ = true; // rendering sends paint events of its own
        for (const QRegion& region : std::exchange(pending_, {})) {
            // The canvas alone: the preset label over it is a widget of its own.
            canvas_->render(&shown_, region.boundingRect().topLeft(), region, QWidget::DrawWindowBackground);
            painted_ += region;
        }
        rendering_ = false;
        return true;
    }

    // What the screen shows of the canvas now, in its own pixels.
    const QImage& shown() const { return shown_; }
    // The parts of the canvas repainted since the last call.
    QRegion takePainted() { return std::exchange(painted_, QRegion()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == canvas_ && event->type() == QEvent::Paint && !rendering_) {
            pending_ << static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget* canvas_;
    QImage shown_;
    QList<QRegion> pending_;
    QRegion painted_;
    bool rendering_ = false;
};

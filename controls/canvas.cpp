/*
 * A widget that paints an optional backdrop image, then hands the rest of the drawing to onPaint,
 * and passes left-button press, drag and release to callbacks. A drag exists only after
 * onMouseDown returns true; until the release, moves and the release reach onMouseDrag and
 * onMouseUp.
 */
#include "canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true); // each paint starts from the window background
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // pictures keep their logical size on any screen
    if (backdrop_ != nullptr) {
        // The image is scaled to its device-independent size, so a high-resolution backdrop covers
        // the same logical area.
        painter.drawImage(QRect(QPoint(0, 0), backdrop_->deviceIndependentSize().toSize()), *backdrop_);
    }
    if (onPaint) {
        onPaint(painter, event->rect());
    }
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !onMouseDown) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    // A false answer leaves the press unaccepted and ignores later moves and the release.
    tracking_ = onMouseDown(p.x(), p.y());
    event->setAccepted(tracking_);
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!tracking_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    if (onMouseDrag) {
        const QPoint p = event->position().toPoint();
        onMouseDrag(p.x(), p.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tracking_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracking_ = false;
    if (onMouseUp) {
        const QPoint p = event->position().toPoint();
        onMouseUp(p.x(), p.y());
    }
}

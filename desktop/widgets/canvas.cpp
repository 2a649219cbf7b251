#include "canvas.h"

#include "desktop/scene/bundlepictures.h"

#include <QApplication>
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
    // On a screen with more pixels, the backdrop drawn with as many, where it ships so.
    if (const QImage* backdrop = pictures::forPixelRatio(backdrop_, devicePixelRatioF())) {
        painter.drawImage(QRect(QPoint(0, 0), backdrop->deviceIndependentSize().toSize()), *backdrop);
    }
    if (onPaint) {
        onPaint(painter, event->rect());
    }
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    if (tracking_) {
        endTracking(); // the release of the previous press was lost
    }
    if (event->button() != Qt::LeftButton || !onMouseDown) {
        event->ignore();
        return;
    }
    last_ = event->position().toPoint();
    const bool taken = onMouseDown(last_.x(), last_.y());
    event->setAccepted(taken);
    if (taken) {
        startTracking();
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!tracking_) {
        event->ignore();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        endTracking(); // the button went up where this canvas could not see it
        return;
    }
    last_ = event->position().toPoint();
    if (onMouseDrag) {
        onMouseDrag(last_.x(), last_.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tracking_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    last_ = event->position().toPoint();
    endTracking();
}

void Canvas::startTracking()
{
    tracking_ = true;
    // Watched only while the button is down: any popup that opens now takes the release.
    qApp->installEventFilter(this);
}

void Canvas::endTracking()
{
    tracking_ = false;
    qApp->removeEventFilter(this);
    if (onMouseUp) {
        onMouseUp(last_.x(), last_.y());
    }
}

bool Canvas::eventFilter(QObject* watched, QEvent* event)
{
    if (tracking_ && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        const bool popupOpens = event->type() == QEvent::Show && widget->windowType() == Qt::Popup;
        const bool windowLeft = event->type() == QEvent::WindowDeactivate && widget == window();
        const bool grabTaken = event->type() == QEvent::UngrabMouse && widget == this;
        if (popupOpens || windowLeft || grabTaken) {
            endTracking();
        }
    }
    return false;
}

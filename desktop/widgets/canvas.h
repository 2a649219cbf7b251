// A drawing canvas: an optional backdrop picture, a paint handler, and press, drag and release
// handlers. A press that the handler accepts sends the drag and release of that press here too. When
// the release of such a press never comes (a menu opened while the button was down, the window lost
// the activation, the pointer was taken by another grab), the press ends as a release would end it.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    void setBackdrop(const QImage* picture) { backdrop_ = picture; }

    // The painter and the part of the canvas to paint.
    std::function<void(QPainter&, const QRect&)> onPaint;
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QImage* backdrop_ = nullptr;
    void startTracking();
    void endTracking(); // calls onMouseUp at the last known position

    bool tracking_ = false;
    QPoint last_;
};

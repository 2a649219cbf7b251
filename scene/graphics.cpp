#include "graphics.h"

#include <QPainter>

namespace {
QPen penOf(const Graphics& g)
{
    QPen pen(g.foreColor);
    pen.setWidth(qMax(g.penWidth, g.penHeight));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
} // namespace

void Graphics::fill(const QColor& colour)
{
    if (picture_ != nullptr) {
        picture_->fill(colour);
    }
}

void Graphics::drawPicture(const QImage& picture, int x, int y)
{
    if (picture_ == nullptr) {
        return;
    }
    QPainter painter(picture_);
    painter.drawImage(QRect(QPoint(x, y), picture.deviceIndependentSize().toSize()), picture);
}

void Graphics::drawLine(int x1, int y1, int x2, int y2)
{
    if (picture_ == nullptr) {
        return;
    }
    QPainter painter(picture_);
    painter.setPen(penOf(*this));
    painter.drawLine(x1, y1, x2, y2);
}

void Graphics::drawOval(int x, int y, int width, int height)
{
    if (picture_ == nullptr) {
        return;
    }
    QPainter painter(picture_);
    painter.setPen(penOf(*this));
    const int pen = qMax(penWidth, penHeight);
    painter.drawEllipse(QRect(x + pen / 2, y + pen / 2, width - pen, height - pen));
}

void Graphics::drawString(const QString& text, int x, int y)
{
    if (picture_ == nullptr) {
        return;
    }
    QPainter painter(picture_);
    painter.setPen(foreColor);
    painter.drawText(x, y, text);
}

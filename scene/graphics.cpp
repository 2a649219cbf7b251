/*
 * Draws into a 16-bit picture in its logical coordinates, with the colour and pen size taken from
 * the foreColor, penWidth and penHeight fields as they stand at each call. Lines are stamped pixel
 * by pixel, scaled to the picture's pixel ratio; ovals, text and pictures each open their own
 * QPainter for the one call. atPixelRatio makes a smoothly scaled copy in the same 16-bit format,
 * which is what drawLine asserts.
 */
#include "graphics.h"

#include <QPainter>

#include <cstdlib>

namespace {
QPen penOf(const Graphics& g)
{
    QPen pen(g.foreColor);
    // The wider of the two pen sizes, since a QPen has only one width.
    pen.setWidth(qMax(g.penWidth, g.penHeight));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
} // namespace

QImage atPixelRatio(const QImage& picture, qreal dpr)
{
    QImage scaled =
        picture
            .scaled((picture.deviceIndependentSize() * dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB16);
    scaled.setDevicePixelRatio(dpr);
    return scaled;
}

void Graphics::fill(const QColor& colour)
{
    picture_->fill(colour);
}

void Graphics::drawPicture(const QImage& picture, int x, int y)
{
    QPainter painter(picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(x, y), picture.deviceIndependentSize().toSize()), picture);
}

void Graphics::drawLine(int x1, int y1, int x2, int y2)
{
    Q_ASSERT(picture_->format() == QImage::Format_RGB16);
    // The pen is a rectangle of penWidth x penHeight stamped at every point of the line, with its
    // top-left corner on the point. Drawn directly: Qt's painter takes a slow, thread-pooled path for
    // wide lines into 16-bit pictures, and the recording-angle edges run across the whole scene.
    const int scale = qMax(1, qRound(picture_->devicePixelRatio()));
    const int stampW = qMax(1, penWidth) * scale;
    const int stampH = qMax(1, penHeight) * scale;
    const QColor c = foreColor.toRgb();
    // Packs the colour as 5-6-5 bits: (255, 48, 48) gives 0xf800 | 0x180 | 0x6 = 0xf986.
    const auto rgb16 = static_cast<quint16>(((c.red() & 0xf8) << 8) | ((c.green() & 0xfc) << 3) | (c.blue() >> 3));
    const int width = picture_->width();
    const int height = picture_->height();
    const auto stamp = [&](int x, int y) {
        const int left = qMax(x, 0);
        // Clips each stamp to the picture; a stamp wholly outside writes nothing.
        const int right = qMin(x + stampW, width);
        for (int row = qMax(y, 0); row < qMin(y + stampH, height); ++row) {
            auto* line = reinterpret_cast<quint16*>(picture_->scanLine(row));
            for (int col = left; col < right; ++col) {
                line[col] = rgb16;
            }
        }
    };
    // Endpoints go to device pixels, so at ratio 2 a 2 x 2 pen stamps 4 x 4 pixels.
    int x = x1 * scale;
    int y = y1 * scale;
    const int xEnd = x2 * scale;
    const int yEnd = y2 * scale;
    const int dx = std::abs(xEnd - x);
    const int dy = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1;
    const int sy = y < yEnd ? 1 : -1;
    // Integer error term: each step moves x, y or both; (0,0) to (2,1) stamps (0,0), (1,1), (2,1).
    int error = dx + dy;
    while (true) {
        stamp(x, y);
        if (x == xEnd && y == yEnd) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Graphics::drawOval(int x, int y, int width, int height)
{
    QPainter painter(picture_);
    painter.setPen(penOf(*this));
    const int pen = qMax(penWidth, penHeight);
    // Insets by half the pen so the stroke stays inside the box: pen 2 on 16 x 16 draws a 14 x 14
    // ellipse at x+1, y+1.
    painter.drawEllipse(QRect(x + pen / 2, y + pen / 2, width - pen, height - pen));
}

void Graphics::drawString(const QString& text, int x, int y)
{
    QPainter painter(picture_);
    painter.setPen(foreColor);
    painter.drawText(x, y, text);
}

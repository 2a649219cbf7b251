#include "graphics.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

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

QImage atPixelRatio(const QImage& picture, qreal dpr)
{
    QImage scaled =
        picture
            .scaled((picture.deviceIndependentSize() * dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB16);
    scaled.setDevicePixelRatio(dpr);
    return scaled;
}

QImage prefaultedPicture(int width, int height, QImage::Format format)
{
#if defined(MAP_POPULATE)
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width > 0 && height > 0 && depth > 0 && width <= 32767 && height <= 32767) {
        // Rows aligned to 4 bytes, as QImage lays them out itself.
        const qsizetype stride = ((qsizetype(width) * depth + 31) / 32) * 4;
        const auto size = static_cast<size_t>(stride * height);
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory != MAP_FAILED) {
            struct Mapping {
                void* memory;
                size_t size;
            };
            auto* mapping = new Mapping{memory, size};
            return QImage(
                static_cast<uchar*>(memory), width, height, stride, format,
                [](void* info) {
                    auto* m = static_cast<Mapping*>(info);
                    munmap(m->memory, m->size);
                    delete m;
                },
                mapping);
        }
    }
#endif
    return QImage(width, height, format);
}

void Graphics::fill(const QColor& colour)
{
    picture_->fill(colour);
}

void Graphics::drawPicture(const QImage& picture, int x, int y)
{
    // A 16-bit picture at the scene's own pixel ratio lands pixel for pixel: its rows are copied as
    // they are, which is what the painter does too, without setting up a painter on every redraw.
    const qreal ratio = picture_->devicePixelRatio();
    const int scale = qRound(ratio);
    if (picture.format() == QImage::Format_RGB16 && picture_->format() == QImage::Format_RGB16 &&
        picture.devicePixelRatio() == ratio && ratio == scale &&
        picture.deviceIndependentSize().toSize() * scale == picture.size()) {
        const QRect to = QRect(QPoint(x * scale, y * scale), picture.size()).intersected(picture_->rect());
        const qsizetype rowBytes = qsizetype(to.width()) * 2;
        for (int row = to.top(); row <= to.bottom(); ++row) {
            std::memcpy(picture_->scanLine(row) + qsizetype(to.left()) * 2,
                        picture.constScanLine(row - y * scale) + qsizetype(to.left() - x * scale) * 2,
                        static_cast<size_t>(rowBytes));
        }
        return;
    }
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
    const auto rgb16 = static_cast<quint16>(((c.red() & 0xf8) << 8) | ((c.green() & 0xfc) << 3) | (c.blue() >> 3));
    const int width = picture_->width();
    const int height = picture_->height();
    // The rows are found from the first one: scanLine() checks for a shared picture on every call.
    uchar* const first = picture_->bits();
    const qsizetype stride = picture_->bytesPerLine();
    const auto stamp = [&](int x, int y) {
        const int left = qMax(x, 0);
        const int right = qMin(x + stampW, width);
        for (int row = qMax(y, 0); row < qMin(y + stampH, height); ++row) {
            auto* line = reinterpret_cast<quint16*>(first + row * stride);
            for (int col = left; col < right; ++col) {
                line[col] = rgb16;
            }
        }
    };
    int x = x1 * scale;
    int y = y1 * scale;
    const int xEnd = x2 * scale;
    const int yEnd = y2 * scale;
    const int dx = std::abs(xEnd - x);
    const int dy = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1;
    const int sy = y < yEnd ? 1 : -1;
    int error = dx + dy;
    const int dashSteps = qMax(0, dash) * scale;
    for (int step = 0;; ++step) {
        if (dashSteps == 0 || (step / dashSteps) % 2 == 0) {
            stamp(x, y);
        }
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
    const int scale = qMax(1, qRound(picture_->devicePixelRatio()));
    const QColor c = foreColor.toRgb();
    if (c.alpha() != 255) {
        QPainter painter(picture_);
        paintOval(painter, x, y, width, height);
        return;
    }
    // The same outline in the same pixels at every whole-pixel position, so it is painted once and
    // then only its pixels are set: the pair's symbols are drawn on every redraw.
    const OvalPixels& oval = ovalPixels(width, height, scale);
    const auto rgb16 = static_cast<quint16>(((c.red() & 0xf8) << 8) | ((c.green() & 0xfc) << 3) | (c.blue() >> 3));
    for (const OvalPixels::Run& run : oval.runs) {
        const int row = y * scale + run.row;
        if (row < 0 || row >= picture_->height()) {
            continue;
        }
        auto* line = reinterpret_cast<quint16*>(picture_->scanLine(row));
        for (int col = qMax(0, x * scale + run.left), end = qMin(picture_->width(), x * scale + run.right); col < end;
             ++col) {
            line[col] = rgb16;
        }
    }
}

void Graphics::paintOval(QPainter& painter, int x, int y, int width, int height) const
{
    painter.setPen(penOf(*this));
    const int pen = qMax(penWidth, penHeight);
    painter.drawEllipse(QRect(x + pen / 2, y + pen / 2, width - pen, height - pen));
}

const Graphics::OvalPixels& Graphics::ovalPixels(int width, int height, int scale)
{
    const int pen = qMax(penWidth, penHeight);
    for (const OvalPixels& known : ovals_) {
        if (known.width == width && known.height == height && known.pen == pen && known.scale == scale) {
            return known;
        }
    }
    // Painted at a margin from the corner of a blank picture, wide enough for the square pen ends.
    const int margin = pen + 2;
    QImage blank((qAbs(width) + 2 * margin) * scale, (qAbs(height) + 2 * margin) * scale, QImage::Format_RGB16);
    blank.setDevicePixelRatio(scale);
    blank.fill(Qt::black);
    {
        QPainter painter(&blank);
        Graphics white(&blank);
        white.penWidth = penWidth;
        white.penHeight = penHeight;
        white.foreColor = Qt::white;
        white.paintOval(painter, margin, margin, width, height);
    }
    OvalPixels oval{width, height, pen, scale, {}};
    for (int row = 0; row < blank.height(); ++row) {
        const auto* line = reinterpret_cast<const quint16*>(blank.constScanLine(row));
        for (int col = 0; col < blank.width();) {
            if (line[col] == 0) {
                ++col;
                continue;
            }
            const int left = col;
            while (col < blank.width() && line[col] != 0) {
                ++col;
            }
            oval.runs.push_back({row - margin * scale, left - margin * scale, col - margin * scale});
        }
    }
    ovals_.push_back(std::move(oval));
    return ovals_.back();
}

void Graphics::drawString(const QString& text, int x, int y)
{
    // Laid out once and kept while it is drawn again and again: shaping the text costs more than
    // drawing its glyphs. The painter lays it out anew if its font or scale has changed.
    // The one used last comes first, so a label that stays while the other changes is kept.
    const auto known =
        std::find_if(texts_.begin(), texts_.end(), [&](const QStaticText& t) { return t.text() == text; });
    if (known != texts_.end()) {
        std::rotate(texts_.begin(), known, known + 1);
    } else {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        texts_.push_front(std::move(laidOut));
        if (texts_.size() > 8) {
            texts_.pop_back();
        }
    }
    QPainter painter(picture_);
    painter.setPen(foreColor);
    // The same glyphs in the same pixels as drawText with its baseline at y.
    const qreal ascent = QFontMetricsF(painter.font(), picture_).ascent();
    painter.drawStaticText(QPointF(x, y - ascent), texts_.front());
}

#include "scenepicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

namespace {

// Whether a picture drawn at (0, 0) hides every pixel of a scene of the given size.
bool coversOpaquely(const QImage& picture, const QSizeF& scene)
{
    const QSizeF size = picture.deviceIndependentSize();
    if (size.width() < scene.width() || size.height() < scene.height()) {
        return false;
    }
    if (!picture.hasAlphaChannel()) {
        return true;
    }
    const qreal dpr = picture.devicePixelRatio();
    const QRect drawn(0, 0, qCeil(scene.width() * dpr), qCeil(scene.height() * dpr));
    const QImage argb = picture.copy(drawn).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

// The 32-bit pixels the painter draws on, if it draws on them unscaled at the picture's pixel ratio
// and nothing (a clip of its own, opacity, a blend mode) stands between the picture and them; null
// otherwise. `offset` is where the picture's (0, 0) lies in them.
QImage* directTarget(QPainter& painter, qreal ratio, QPoint& offset)
{
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return nullptr;
    }
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return nullptr;
    }
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != ratio || t.m22() != ratio || t.dx() != qRound(t.dx()) ||
        t.dy() != qRound(t.dy())) {
        return nullptr;
    }
    offset = QPoint(qRound(t.dx()), qRound(t.dy()));
    return image;
}

} // namespace

void ScenePicture::create(QSize logicalSize, qreal screenRatio, const QColor& fill)
{
    const qreal ratio = qMax<qreal>(1.0, qRound(screenRatio));
    picture_ = prefaultedPicture(qRound(logicalSize.width() * ratio), qRound(logicalSize.height() * ratio),
                                 QImage::Format_RGB16);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(fill);
    orchestraScaled_ = QImage();
    coverFoundFor_ = 0;
}

int ScenePicture::pixelRatio() const
{
    return qMax(1, qRound(picture_.devicePixelRatio()));
}

const QImage& ScenePicture::atScale(const QImage& orchestra)
{
    const qreal ratio = picture_.devicePixelRatio();
    if (ratio == orchestra.devicePixelRatio()) {
        return orchestra;
    }
    if (orchestraScaled_.isNull() || orchestraScaledFrom_ != orchestra.cacheKey() ||
        orchestraScaled_.devicePixelRatio() != ratio) {
        orchestraScaled_ = atPixelRatio(orchestra, ratio);
        orchestraScaledFrom_ = orchestra.cacheKey();
    }
    return orchestraScaled_;
}

bool ScenePicture::coveredBy(const QImage& orchestra)
{
    if (coverFoundFor_ != orchestra.cacheKey()) {
        covered_ = coversOpaquely(orchestra, picture_.deviceIndependentSize());
        coverFoundFor_ = orchestra.cacheKey();
    }
    return covered_;
}

QRect ScenePicture::sourceOf(const QRect& exposed) const
{
    const qreal ratio = picture_.devicePixelRatio();
    return QRect(QPoint(qFloor(exposed.left() * ratio), qFloor(exposed.top() * ratio)),
                 QPoint(qCeil((exposed.right() + 1) * ratio) - 1, qCeil((exposed.bottom() + 1) * ratio) - 1))
        .intersected(picture_.rect());
}

void ScenePicture::paint(QPainter& painter, const QRect& exposed)
{
    // Widened here rather than by drawing the 16-bit picture: Qt hands a whole-canvas conversion to
    // its thread pool, which costs more than the work.
    const QRect source = sourceOf(exposed);
    if (source.isEmpty()) {
        return;
    }
    QPoint offset;
    if (QImage* target = directTarget(painter, picture_.devicePixelRatio(), offset)) {
        // Straight into the window's pixels, and only inside the painter's clip: what lies outside
        // keeps what the screen shows. This saves a copy of the whole scene on every full redraw.
        const QRect there = source.translated(offset).intersected(target->rect());
        const QRegion clip = painter.paintEngine()->systemClip();
        for (const QRect& part : clip.isEmpty() ? QRegion(there) : clip.intersected(there)) {
            for (int row = part.top(); row <= part.bottom(); ++row) {
                widenRgb16(reinterpret_cast<const quint16*>(picture_.constScanLine(row - offset.y())) + part.left() -
                               offset.x(),
                           reinterpret_cast<QRgb*>(target->scanLine(row)) + part.left(), part.width());
            }
        }
        return;
    }
    // Through the painter: at a fractional ratio, under a clip of the painter's own, on another paint
    // engine. The 32-bit copy keeps the picture's layout, and the whole of it is drawn under a clip to
    // the exposed part: a screen pixel is sampled from the same picture pixels, with the same weights,
    // as when the whole canvas is painted, so a part painted by itself leaves no seam at its border.
    // Only the rows and columns that the exposed pixels sample are widened, with a margin for the
    // smoothing filter's reach.
    if (onScreen_.size() != picture_.size()) {
        onScreen_ = QImage(picture_.size(), QImage::Format_RGB32);
    }
    const int margin = 2 * pixelRatio();
    const QRect sampled = source.adjusted(-margin, -margin, margin, margin).intersected(picture_.rect());
    for (int row = sampled.top(); row <= sampled.bottom(); ++row) {
        widenRgb16(reinterpret_cast<const quint16*>(picture_.constScanLine(row)) + sampled.left(),
                   reinterpret_cast<QRgb*>(onScreen_.scanLine(row)) + sampled.left(), sampled.width());
    }
    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    painter.drawImage(QRectF(QPointF(0, 0), picture_.deviceIndependentSize()), onScreen_);
    painter.restore();
}

// A whole-scene repaint widens about 240,000 pixels. The plain loop, vectorised for the processor's
// widest integer registers, does that in a fraction of the time of the baseline (SSE2) build, so it
// is built for both and the processor picks at load time.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void widenRgb16(const quint16* __restrict from, QRgb* __restrict to, int count)
{
    for (int i = 0; i < count; ++i) {
        const quint32 c = from[i];
        to[i] = 0xff000000u | ((c << 8) & 0xf80000u) | ((c << 3) & 0x70000u) | ((c << 5) & 0xfc00u) |
                ((c >> 1) & 0x300u) | ((c << 3) & 0xf8u) | ((c >> 2) & 0x7u);
    }
}

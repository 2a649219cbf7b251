// The offscreen scene as the window keeps it: a 16-bit picture backed by as many pixels as the
// screen has, its one drawing context, the orchestra scaled once to that pixel ratio, and the copy
// of an exposed part of the canvas to the screen. All coordinates given here are the canvas's own
// (logical) pixels; the picture underneath has pixelRatio() times as many in each direction.
#pragma once

#include "desktop/scene/graphics.h"

#include <QImage>
#include <QRect>

class QPainter;

class ScenePicture
{
public:
    ScenePicture() = default;
    // The drawing context points into this object.
    ScenePicture(const ScenePicture&) = delete;
    ScenePicture& operator=(const ScenePicture&) = delete;

    // Replaces the picture by a fresh one of the logical size, at the screen's pixel ratio rounded to
    // a whole number (at least 1), filled with the colour.
    void create(QSize logicalSize, qreal screenRatio, const QColor& fill);

    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    Graphics& graphics() { return graphics_; }
    int pixelRatio() const;

    // The orchestra at this picture's pixel ratio. Scaled smoothly on first use and kept, so a redraw
    // only blits it; scaled again when the picture or its ratio changes.
    const QImage& atScale(const QImage& orchestra);

    // Whether the orchestra drawn at (0, 0) hides every pixel of the picture: not when it is smaller
    // or has transparent pixels. Found once for each orchestra picture and kept, not on every redraw.
    bool coveredBy(const QImage& orchestra);

    // The picture's own pixels under an exposed part of the canvas: every pixel the part touches,
    // cut to the picture.
    QRect sourceOf(const QRect& exposed) const;

    // Paints the exposed part of the canvas from the picture, in the screen's 32-bit format. Nothing
    // else of the canvas is touched, so what lies outside keeps what the screen showed before.
    void paint(QPainter& painter, const QRect& exposed);

private:
    QImage picture_;
    Graphics graphics_{&picture_};
    QImage onScreen_; // the exposed part in 32 bits, reused between paints
    QImage orchestraScaled_;
    qint64 orchestraScaledFrom_ = 0;
    qint64 coverFoundFor_ = 0; // the orchestra picture covered_ was found for
    bool covered_ = false;
};

// Widens a row of 16-bit pixels to opaque 32-bit ones by repeating their high bits, which gives
// the same colours as Qt's own conversion. Kept by itself so that a faster loop can replace it.
void widenRgb16(const quint16* from, QRgb* to, int count);

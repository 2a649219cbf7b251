// The drawing context of an offscreen picture. It keeps its pen size and foreground colour from
// one use to the next, so the overlay draws with the pen the scene set and changes only the colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QStaticText>
#include <QString>

#include <deque>
#include <vector>

// A picture smoothly scaled to keep its logical size at the given pixel ratio, as a 16-bit picture.
QImage atPixelRatio(const QImage& picture, qreal dpr);

// A new picture whose memory the system maps whole, in one call, rather than page by page on first
// touch: for the large pictures made while the window opens, that halves the cost of their fresh
// memory. Its contents are undefined; a null picture when the size is not possible.
QImage prefaultedPicture(int width, int height, QImage::Format format);

class QPainter;
class ScenePicture;

// Made only by ScenePicture, so the picture it draws into is always the 16-bit scene.
class Graphics
{
public:
    int penWidth = 1;
    int penHeight = 1;
    QColor foreColor = Qt::black;
    // Lines drawn in dashes of this many pixels along the line with as many left out between them;
    // 0 draws them whole.
    int dash = 0;

    void fill(const QColor& colour);
    void drawPicture(const QImage& picture, int x, int y);
    void drawLine(int x1, int y1, int x2, int y2);
    // Outline of the oval inscribed in the rectangle; the pen stays inside it.
    void drawOval(int x, int y, int width, int height);
    // Left end at x, baseline at y, in the picture's default font.
    void drawString(const QString& text, int x, int y);

private:
    friend class ScenePicture;
    explicit Graphics(QImage* picture) : picture_(picture) {}

    // The pixels an oval's outline covers, as runs of rows relative to its top-left corner (in the
    // picture's own pixels), for one size, pen and pixel ratio.
    struct OvalPixels {
        struct Run {
            int row, left, right; // right is one past the last pixel
        };
        int width, height, pen, scale;
        std::vector<Run> runs;
    };
    void paintOval(QPainter& painter, int x, int y, int width, int height) const;
    const OvalPixels& ovalPixels(int width, int height, int scale);

    QImage* picture_;
    std::deque<OvalPixels> ovals_; // stays small: the scene draws its symbols in one size
    // The labels drawn last, laid out: a label mostly stays the same from one redraw to the next.
    std::deque<QStaticText> texts_;
};

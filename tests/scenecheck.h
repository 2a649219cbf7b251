// Reading the scene picture back: colours after the 16-bit quantisation, edges and labels.
#pragma once

#include "desktop/scene/bundlepictures.h"
#include "desktop/scene/scenepicture.h"
#include "model/recordingangle.h"
#include "planning/wording.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <cmath>

namespace scene {

// The colours as a 16-bit picture holds them.
inline QColor quantised(QColor c)
{
    QImage one(1, 1, QImage::Format_RGB16);
    one.fill(c);
    return one.pixelColor(0, 0);
}
inline const QColor kGrey = quantised(QColor(52, 52, 52)); // full angle, coincident pair
inline const QColor kRed = quantised(QColor(255, 52, 52)); // 75 % angle
inline const QColor kYellowMic = quantised(QColor(218, 218, 48));
inline const QColor kRedMic = quantised(QColor(255, 48, 48));

inline int ratio(const QImage& image)
{
    return qMax(1, qRound(image.devicePixelRatio()));
}

// The colour at a point in the scene's own (logical) coordinates.
inline QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x * ratio(image), y * ratio(image));
}

// A part of the scene given in logical coordinates, with all of its pixels.
inline QImage region(const QImage& image, const QRect& logical)
{
    const int r = ratio(image);
    return image.copy(QRect(logical.topLeft() * r, logical.size() * r));
}

// Some pixel within radius (logical pixels) of a logical point has the colour.
inline bool hasColourNear(const QImage& image, QPoint at, const QColor& colour, int radius = 1)
{
    // Every device pixel the logical pixels within the radius touch, at any pixel ratio.
    const qreal r = image.devicePixelRatio();
    for (int y = qFloor((at.y() - radius) * r); y < qCeil((at.y() + radius + 1) * r); ++y) {
        for (int x = qFloor((at.x() - radius) * r); x < qCeil((at.x() + radius + 1) * r); ++x) {
            if (image.rect().contains(x, y) && image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// Points along both edges of a recording angle, t pixels from the apex.
inline QList<QPoint> edgePoints(float halfAngle, int ypos)
{
    const double theta = 1.5708 - static_cast<double>(halfAngle);
    QList<QPoint> points;
    for (double t : {70.0, 140.0, 210.0}) {
        const double y = (ypos - 2) - t * std::sin(theta);
        if (y < 2) {
            continue;
        }
        points << QPoint(qRound(273 - t * std::cos(theta)), qRound(y))
               << QPoint(qRound(273 + t * std::cos(theta)), qRound(y));
    }
    return points;
}

inline int edgeHits(const QImage& pic, float halfAngle, int ypos, const QColor& colour)
{
    int hits = 0;
    for (const QPoint& p : edgePoints(halfAngle, ypos)) {
        hits += hasColourNear(pic, p, colour) ? 1 : 0;
    }
    return hits;
}

// The label strip of one kind as it must look: the orchestra with exactly this text over it.
inline QRect labelStrip(int kind, int ypos)
{
    return QRect(0, ypos + 35 + 20 * kind - 15, 250, 20);
}

inline QImage expectedLabelStrip(const QString& text, int kind, int ypos, int dpr = 1)
{
    // Drawn by the platform's painter, not by the scene's own drawing code.
    QImage reference(QSize(546, 442) * dpr, QImage::Format_RGB16);
    reference.setDevicePixelRatio(dpr);
    reference.fill(Qt::white);
    QPainter painter(&reference);
    if (const QImage* orchestra = pictures::forPixelRatio(pictures::Orchester(), dpr)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 546, 442), *orchestra);
    }
    if (!text.isEmpty()) {
        painter.setPen(kind == 0 ? QColor(52, 52, 52) : QColor(255, 52, 52));
        painter.drawText(20, ypos + 35 + 20 * kind, text);
    }
    painter.end();
    return region(reference, labelStrip(kind, ypos));
}

inline QString labelText(int kind, int degrees)
{
    return QString::fromStdString(planning::sceneLabel(kind == 0 ? 100 : 75, degrees));
}

// Checks that pic shows exactly the recording angles the model gives for its configuration.
inline bool showsAngles(const QImage& pic, int ypos, const model::SearchResult& r, QString* why)
{
    const int dpr = ratio(pic);
    const model::AngleCall full = r.calls[static_cast<size_t>(r.count - 1)];
    const int n100 = model::labelValue(full.halfAngle);
    if (edgeHits(pic, full.halfAngle, ypos, kGrey) < 4) {
        *why = QString("grey edges of %1 degrees missing").arg(n100);
        return false;
    }
    if (region(pic, labelStrip(0, ypos)) != expectedLabelStrip(labelText(0, n100), 0, ypos, dpr)) {
        *why = QString("label '%1' not drawn as expected").arg(labelText(0, n100));
        return false;
    }
    if (r.count == 2) {
        const int n75 = model::labelValue(r.calls[0].halfAngle);
        // Where both angles coincide to a pixel, the grey edges cover the red ones.
        if (std::fabs(r.calls[0].halfAngle - full.halfAngle) > 0.01f &&
            edgeHits(pic, r.calls[0].halfAngle, ypos, kRed) < 4) {
            *why = QString("red edges of %1 degrees missing").arg(n75);
            return false;
        }
        if (region(pic, labelStrip(1, ypos)) != expectedLabelStrip(labelText(1, n75), 1, ypos, dpr)) {
            *why = QString("label '%1' not drawn as expected").arg(labelText(1, n75));
            return false;
        }
    } else if (region(pic, labelStrip(1, ypos)) != expectedLabelStrip(QString(), 1, ypos, dpr)) {
        *why = "a 75 % label is drawn although 75 % is never reached";
        return false;
    }
    return true;
}

} // namespace scene

// What the pattern chart's painter and its label placer share: the sheet's fonts and words, the lines
// of equal angle in picture coordinates, the mark of a configuration and the places of the labels.
#pragma once

#include "cli/chart.h"
#include "cli/clipping.h"
#include "planning/planning.h"

#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

namespace chart::layout {

QFont textFont(int pixels, bool bold = false);
QFont levelFont(); // a line's label
QFont markFont();  // the marked configuration's text

// A whole number of degrees as the axes and the lines' labels write it: "110 °".
QString degrees(int value);

// A recording angle and a pattern as every front end words them (planning/wording.h).
QString angleText(int degrees, planning::Language language);
QString patternText(int pattern, planning::Language language);

clipping::Box boxOf(const QRectF& rect);
QPolygonF polygonOf(const clipping::Line& line);

// The angles of every configuration of one pattern, computed once per run.
const planning::AngleField& fieldOf(int pattern);

// The field a panel shows: 0 the full angle, 1 the 75 % angle.
const std::vector<int>& panelField(const planning::AngleField& field, int panel);

// The lines of equal angle of one field, in the field's units (cm, degrees), every 10 degrees from 40
// to 180; levels without a line are left out.
using Levels = std::vector<std::pair<int, std::vector<planning::Polyline>>>;
Levels levelsOf(const std::vector<int>& field);

// The lines of one level as drawn: in picture coordinates, cut to the plot.
struct DrawnLevel {
    int level = 0;
    std::vector<clipping::Line> pieces;
    QRectF bounds;
};

std::vector<DrawnLevel> drawnLevels(const PatternChart& chart, int panel, const Levels& levels);

// The two angles of the marked configuration; angle75 is planning::kNeverReached where 75 % is never
// reached.
planning::Angles markedAngles(const PatternChart& chart);

// Where the mark of a configuration and its text go in one panel, and the room both take, which no
// label may enter.
struct Mark {
    QPointF dot;
    QString text;
    QRectF box;
    std::vector<QRectF> taken() const;
};

Mark markOf(const PatternChart& chart, int panel, int angle);

// A label sits on its line, in a gap cut into it: within the plot, clear of the other labels and of
// `taken`, and where possible crossed by no other line.
std::vector<LabelPlace> placeLabels(int panel, const std::vector<DrawnLevel>& levels, std::vector<QRectF> taken);

} // namespace chart::layout

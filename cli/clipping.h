// The geometry of the charts' lines, in plain numbers: which part of a segment lies within a
// rectangle, the pieces of a line within a rectangle (cut at the plot's frame), and the pieces outside
// one (the gap a label cuts into its line). Picture coordinates, y downwards; no Qt.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace chart::clipping {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A closed rectangle, left <= right and top <= bottom.
struct Box {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

using Line = std::vector<Point>;

// The part of the segment a-b within the box, as parameters 0 <= t0 <= t1 <= 1 along it; nothing when
// the segment misses the box. A segment that only touches the box gives t0 == t1.
std::optional<std::pair<double, double>> insideOf(Point a, Point b, const Box& box);

// The point at t along a-b.
Point along(Point a, Point b, double t);

// The pieces of a line that lie within the box, each of two points or more, in the line's order.
std::vector<Line> clippedTo(const Line& line, const Box& box);

// The pieces of a line outside the box's inside: what is left when the box cuts a gap into it.
std::vector<Line> cutOut(const Line& line, const Box& box);

} // namespace chart::clipping

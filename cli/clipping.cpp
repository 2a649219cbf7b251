/*
 * Clips polylines against an axis-aligned rectangle with a parametric segment test. insideOf
 * gives, for one segment, the parameter interval that lies within the box, and along turns a
 * parameter back into a point. clippedTo and cutOut both walk a line segment by segment and feed
 * points into a Pieces accumulator. clippedTo closes a piece where the line leaves the box; cutOut
 * closes a piece where the line enters it. Pieces of fewer than two points are discarded.
 */
#include "cli/clipping.h"

#include <algorithm>

namespace chart::clipping {

namespace {

// A line being split: points go into the current piece, and a piece that ends with fewer than two
// points is dropped.
struct Pieces {
    std::vector<Line> done;
    Line current;
    void end()
    {
        // A single point draws nothing, so such a piece is dropped instead of kept.
        if (current.size() >= 2) {
            done.push_back(current);
        }
        current.clear();
    }
};

} // namespace

std::optional<std::pair<double, double>> insideOf(Point a, Point b, const Box& box)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // For each box edge, along[i] is how fast the segment moves out across that edge, and room[i]
    // is how far a lies inside it. Edges with along[i] < 0 are entered and raise t0; the others
    // are left and lower t1.
    const double along[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // Here the segment runs parallel to this edge. It is either wholly outside the edge, or
        // the edge places no limit on t.
        if (along[i] == 0) {
            if (room[i] < 0) {
                return std::nullopt;
            }
            continue;
        }
        // Example: a = (-10, 0), b = (10, 0), box from x 0 to 5. The left edge gives t = -10 / -20
        // = 0.5 as t0, and the right edge gives t = 15 / 20 = 0.75 as t1. These are the points x =
        // 0 and x = 5.
        const double t = room[i] / along[i];
        if (along[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    // An empty interval means the segment passes beside the box.
    if (t0 > t1) {
        return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

Point along(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

std::vector<Line> clippedTo(const Line& line, const Box& box)
{
    Pieces pieces;
    Line& current = pieces.current;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const auto inside = insideOf(line[i], line[i + 1], box);
        if (!inside) {
            pieces.end();
            continue;
        }
        // The segment enters the box partway, so the earlier piece ended outside it; a new piece
        // starts at the entry point.
        if (inside->first > 0) {
            pieces.end();
        }
        // Only a fresh piece needs its start point; a running piece already ends at this segment's
        // start.
        if (current.empty()) {
            current.push_back(along(line[i], line[i + 1], inside->first));
        }
        current.push_back(along(line[i], line[i + 1], inside->second));
        // The segment leaves the box before b, which closes the piece.
        if (inside->second < 1) {
            pieces.end();
        }
    }
    pieces.end();
    return pieces.done;
}

std::vector<Line> cutOut(const Line& line, const Box& box)
{
    Pieces pieces;
    Line& current = pieces.current;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Point a = line[i];
        const Point b = line[i + 1];
        const auto inside = insideOf(a, b, box);
        // A segment that misses the box, or only touches it (t0 == t1), is kept whole.
        if (!inside || inside->first >= inside->second) {
            if (current.empty()) {
                current.push_back(a);
            }
            current.push_back(b);
            continue;
        }
        // The part before the box is kept up to the entry point.
        if (inside->first > 0) {
            if (current.empty()) {
                current.push_back(a);
            }
            current.push_back(along(a, b, inside->first));
        }
        // The part inside the box is dropped, so the piece ends here.
        pieces.end();
        // If the segment leaves the box before b, a new piece starts at the exit point and runs on
        // to b.
        if (inside->second < 1) {
            current.push_back(along(a, b, inside->second));
            current.push_back(b);
        }
    }
    pieces.end();
    return pieces.done;
}

} // namespace chart::clipping

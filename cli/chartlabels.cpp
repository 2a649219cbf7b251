/*
 * Decides where the pattern chart's lines of equal angle and their labels go, in picture
 * coordinates, and feeds the painter as well as patternChartLabels. fieldOf computes a pattern's
 * angle field once; levelsOf traces its lines every 10 degrees; drawnLevels maps them onto a panel
 * and cuts them to the plot; markOf reserves room for the marked configuration; placeLabels picks
 * one box per level from that room and the lines. A caller must follow that order, because each
 * step takes the previous one's result, and font metrics need the GUI application to be running
 * first.
 */
#include "cli/chartlayout.h"

#include "cli/offscreen.h"
#include "planning/wording.h"

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <optional>
#include <tuple>

namespace chart::layout {

QFont textFont(int pixels, bool bold)
{
    // Every size on the sheet is set in pixels, so text measured here measures the same when
    // painted into the SVG or the scaled PNG.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont levelFont()
{
    return textFont(12, true);
}

QFont markFont()
{
    return textFont(13, true);
}

QString degrees(int value)
{
    return QString::number(value) + QStringLiteral("°");
}

QString angleText(int degrees, planning::Language language)
{
    return QString::fromStdString(planning::chartAngle(degrees, language));
}

QString patternText(int pattern, planning::Language language)
{
    const std::string_view name = planning::patternName(pattern, language);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

clipping::Box boxOf(const QRectF& rect)
{
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

QPolygonF polygonOf(const clipping::Line& line)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(line.size()));
    for (const clipping::Point& point : line) {
        polygon << QPointF(point.x, point.y);
    }
    return polygon;
}

const planning::AngleField& fieldOf(int pattern)
{
    // One slot per pattern, filled on the first request and kept for the rest of the run;
    // `pattern` must lie in 0..kPatternCount-1, and the reference returned stays valid because the
    // array is static.
    static std::optional<planning::AngleField> fields[model::kPatternCount];
    auto& field = fields[pattern];
    if (!field) {
        field = planning::angleFieldOf(pattern);
    }
    return *field;
}

const std::vector<int>& panelField(const planning::AngleField& field, int panel)
{
    return panel == 0 ? field.angle100 : field.angle75;
}

Levels levelsOf(const std::vector<int>& field)
{
    Levels levels;
    // Fifteen levels: 40, 50, …, 180.
    for (int level = 40; level <= 180; level += 10) {
        auto lines =
            planning::isolines(field, planning::AngleField::kSpacings, planning::AngleField::kAxisAngles, level);
        if (!lines.empty()) {
            levels.emplace_back(level, std::move(lines));
        }
    }
    return levels;
}

std::vector<DrawnLevel> drawnLevels(const PatternChart& chart, int panel, const Levels& levels)
{
    const clipping::Box plot = boxOf(plotOf(panel));
    std::vector<DrawnLevel> drawn;
    for (const auto& [level, lines] : levels) {
        // `bounds` starts as a null rectangle; the first piece's bounds replace it and later
        // pieces are united into it.
        DrawnLevel d{level, {}, {}};
        for (const auto& line : lines) {
            clipping::Line picture;
            picture.reserve(line.size());
            for (const auto& point : line) {
                const QPointF at = pointOf(chart, panel, point.x, point.y);
                picture.push_back({at.x(), at.y()});
            }
            // A line can leave the plot and come back, so clipping can give several pieces; all of
            // them belong to the same level.
            for (clipping::Line& piece : clipping::clippedTo(picture, plot)) {
                const QRectF bounds = polygonOf(piece).boundingRect();
                d.bounds = d.bounds.isNull() ? bounds : d.bounds.united(bounds);
                d.pieces.push_back(std::move(piece));
            }
        }
        // A level whose lines all lie outside the panel's view is dropped, so it gets neither path
        // nor label.
        if (!d.pieces.empty()) {
            drawn.push_back(std::move(d));
        }
    }
    return drawn;
}

planning::Angles markedAngles(const PatternChart& chart)
{
    const planning::AngleField& field = fieldOf(chart.pattern);
    // The field is stored one cell per centimetre and per degree, spacing by spacing: spacing 30
    // cm and axis angle 45° on a field of kAxisAngles columns gives cell 30 × kAxisAngles + 45.
    const size_t at = static_cast<size_t>(chart.spacingCm * planning::AngleField::kAxisAngles + chart.axisAngleDeg);
    planning::Angles angles;
    angles.angle100 = field.angle100[at];
    // The field marks a 75 % angle that is never reached with kBeyond; the wording functions
    // expect kNeverReached instead.
    angles.angle75 = field.angle75[at] == planning::AngleField::kBeyond ? planning::kNeverReached : field.angle75[at];
    return angles;
}

std::vector<QRectF> Mark::taken() const
{
    // The text box and a 16 × 16 square around the dot, which is drawn with radius 6, so labels
    // stay a little away from the dot's edge too.
    return {box, QRectF(dot - QPointF(8, 8), QSizeF(16, 16))};
}

Mark markOf(const PatternChart& chart, int panel, int angle)
{
    Mark mark;
    mark.dot = pointOf(chart, panel, chart.spacingCm, chart.axisAngleDeg);
    mark.text = QString::number(chart.spacingCm) + QStringLiteral(" cm, ") + degrees(chart.axisAngleDeg) +
                QStringLiteral(": ") + angleText(angle, chart.language);
    // The text's box, padded by 4 across and 2 up and down; only its size is used below.
    const QRectF size = QFontMetricsF(markFont()).boundingRect(mark.text).adjusted(-4, -2, 4, 2);
    const QRectF plot = plotOf(panel);
    // In the left 60 % of the plot the text goes right of the dot, otherwise left of it. For panel
    // 0 (left 80, width 600) the switch lies at x = 440.
    const bool right = mark.dot.x() < plot.left() + plot.width() * 0.6;
    const double x = mark.dot.x() + (right ? 12 + size.width() / 2 : -12 - size.width() / 2);
    // The text sits 16 above the dot, its centre kept at least 12 inside the plot's top and
    // bottom.
    const double y = std::clamp(mark.dot.y() - 16, plot.top() + 12, plot.bottom() - 12);
    mark.box = QRectF(QPointF(x, y) - QPointF(size.width() / 2, size.height() / 2), size.size());
    return mark;
}

namespace {

// How many pieces of a level's lines run through a box.
int crossings(const DrawnLevel& level, const QRectF& box)
{
    // A quick test: boxes far from all of the level's pieces skip the loop over segments.
    if (!level.bounds.adjusted(-1, -1, 1, 1).intersects(box)) {
        return 0;
    }
    const clipping::Box room = boxOf(box);
    int count = 0;
    for (const clipping::Line& piece : level.pieces) {
        for (size_t i = 0; i + 1 < piece.size(); ++i) {
            const auto inside = clipping::insideOf(piece[i], piece[i + 1], room);
            // Only an inside part whose start lies below its end counts. Each piece counts once,
            // however many of its segments enter the box.
            if (inside && inside->first < inside->second) {
                ++count;
                break;
            }
        }
    }
    return count;
}

double lengthOf(clipping::Point a, clipping::Point b)
{
    return QLineF(a.x, a.y, b.x, b.y).length();
}

} // namespace

// Of the places a label may take, the one farthest from the labels already placed, so that labels of
// crowded lines spread along them. The lines with the fewest places choose first.
std::vector<LabelPlace> placeLabels(int panel, const std::vector<DrawnLevel>& levels, std::vector<QRectF> taken)
{
    const QFontMetricsF metrics(levelFont());
    const QRectF room = plotOf(panel);
    // `taken` is captured by reference, so this test also sees every label added to it further
    // down.
    const auto clear = [&](const QRectF& box) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF& t) { return t.intersects(box.adjusted(-2, -2, 2, 2)); });
    };
    // The places along each line, every few pixels: centred on the line, and near the frame moved in
    // as long as the line still runs through the label.
    struct Candidate {
        QRectF box;
        int crossed;
    };
    std::vector<std::vector<Candidate>> candidates(levels.size());
    for (size_t l = 0; l < levels.size(); ++l) {
        const QSizeF size = metrics.boundingRect(degrees(levels[l].level)).adjusted(-3, -1, 3, 1).size();
        const auto consider = [&](QPointF onLine) {
            QRectF box(onLine - QPointF(size.width() / 2, size.height() / 2), size);
            // The box is pushed back inside the plot; where that moves it off the point, the test
            // below rejects it, so no label ever floats beside its line.
            box.moveLeft(std::clamp(box.left(), room.left(), room.right() - box.width()));
            box.moveTop(std::clamp(box.top(), room.top(), room.bottom() - box.height()));
            if (!box.contains(onLine) || !clear(box)) {
                return;
            }
            // Enough of the line stays in sight beside its label to be read as the label's line.
            double shown = 0;
            for (const clipping::Line& piece : levels[l].pieces) {
                for (const clipping::Line& rest : clipping::cutOut(piece, boxOf(box))) {
                    for (size_t i = 0; i + 1 < rest.size(); ++i) {
                        shown += lengthOf(rest[i], rest[i + 1]);
                    }
                }
            }
            // The visible rest of this level's lines must be at least as long as the label is
            // wide; a short stub almost hidden by its label is not labelled there.
            if (shown < box.width()) {
                return;
            }
            int crossed = 0;
            for (size_t other = 0; other < levels.size(); ++other) {
                // Counts for every other level once each, through crossings, the pieces of that
                // level passing under this box.
                crossed += other == l ? 0 : crossings(levels[other], box);
            }
            candidates[l].push_back({box, crossed});
        };
        constexpr double kStride = 3;
        for (const clipping::Line& piece : levels[l].pieces) {
            double carried = 0;
            for (size_t i = 0; i + 1 < piece.size(); ++i) {
                const double length = lengthOf(piece[i], piece[i + 1]);
                // `carried` is the distance walked since the last sample, so samples stay 3 pixels
                // apart across a segment's end. A segment 7 long takes samples at 3 and 6 and
                // carries 1; the next one starts at 2. A segment too short for any sample adds its
                // whole length to the carry.
                double at = kStride - carried;
                for (; at <= length; at += kStride) {
                    const clipping::Point onLine = clipping::along(piece[i], piece[i + 1], at / length);
                    consider(QPointF(onLine.x, onLine.y));
                }
                carried = length - (at - kStride);
            }
        }
    }
    std::vector<size_t> order(levels.size());
    for (size_t l = 0; l < order.size(); ++l) {
        order[l] = l;
    }
    // Levels with the fewest places choose first; the sort is stable, so levels with equally many
    // keep their order of angles.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return candidates[a].size() < candidates[b].size(); });
    // A place is better the fewer lines cross it, the more places it leaves to each line still without
    // a label (a few are enough), and the farther it is from the labels already placed.
    std::vector<std::optional<QRectF>> chosen(levels.size());
    constexpr int kEnoughPlaces = 8;
    // Candidates were checked only against the mark's room; each step checks them again against
    // the labels placed by then.
    for (size_t step = 0; step < order.size(); ++step) {
        const size_t l = order[step];
        // The places still free for each line that comes later.
        std::vector<std::vector<QRectF>> laterFree;
        for (size_t later = step + 1; later < order.size(); ++later) {
            laterFree.emplace_back();
            for (const Candidate& candidate : candidates[order[later]]) {
                if (clear(candidate.box)) {
                    // Grown by the same 2 pixel margin that clear uses, so an intersection test
                    // here means the same as failing clear after the candidate is placed.
                    laterFree.back().push_back(candidate.box.adjusted(-2, -2, 2, 2));
                }
            }
        }
        const Candidate* best = nullptr;
        int bestLeft = 0;
        double bestSpace = 0;
        for (const Candidate& candidate : candidates[l]) {
            if (!clear(candidate.box)) {
                continue;
            }
            int left = kEnoughPlaces;
            for (const std::vector<QRectF>& places : laterFree) {
                int count = 0;
                // Counting stops at `left`, so `left` ends as the smallest number of free places
                // any later level keeps, at most kEnoughPlaces: any candidate leaving eight or
                // more to each ties on this count, and distance decides.
                for (size_t i = 0; i < places.size() && count < left; ++i) {
                    count += places[i].intersects(candidate.box) ? 0 : 1;
                }
                left = std::min(left, count);
            }
            // With nothing taken yet every candidate has the same space, and the first of the
            // equal ones wins.
            double space = 1e9;
            for (const QRectF& t : taken) {
                space = std::min(space, QLineF(candidate.box.center(), t.center()).length());
            }
            // The tuples compare in order: fewer crossing lines first, then more places left to
            // later levels, then greater distance to the nearest taken box.
            const auto key = std::make_tuple(-candidate.crossed, left, space);
            if (best == nullptr || key > std::make_tuple(-best->crossed, bestLeft, bestSpace)) {
                best = &candidate;
                bestLeft = left;
                bestSpace = space;
            }
        }
        // A level with no candidate still clear gets no label; its line is drawn without a gap.
        if (best != nullptr) {
            chosen[l] = best->box;
            taken.push_back(best->box);
        }
    }
    std::vector<LabelPlace> places;
    // The places are returned in the levels' order of angle, not in the order they were chosen.
    for (size_t l = 0; l < levels.size(); ++l) {
        if (chosen[l]) {
            places.push_back({panel, levels[l].level, *chosen[l]});
        }
    }
    return places;
}

} // namespace chart::layout

namespace chart {

std::vector<LabelPlace> patternChartLabels(const PatternChart& chart)
{
    // Font metrics in markOf and placeLabels need the GUI application, which ensureGuiApplication
    // starts.
    ensureGuiApplication();
    const planning::AngleField& field = layout::fieldOf(chart.pattern);
    // Repeats paintPatternChart's steps with the same inputs, so the boxes returned are those the
    // painter draws.
    const planning::Angles angles = chart.marked ? layout::markedAngles(chart) : planning::Angles{};
    std::vector<LabelPlace> places;
    for (int panel = 0; panel < 2; ++panel) {
        // Each panel starts with only its own mark's room; labels of one panel never block the
        // other.
        std::vector<QRectF> taken;
        if (chart.marked) {
            taken = layout::markOf(chart, panel, panel == 0 ? angles.angle100 : angles.angle75).taken();
        }
        const auto levels = layout::drawnLevels(chart, panel, layout::levelsOf(layout::panelField(field, panel)));
        for (const LabelPlace& place : layout::placeLabels(panel, levels, taken)) {
            places.push_back(place);
        }
    }
    return places;
}

} // namespace chart

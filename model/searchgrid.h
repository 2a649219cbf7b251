// The search over many configurations at once. The time part of the shift depends only on the
// spacing and the source angle, the level part only on the axis angle, the pattern and the source
// angle; both are computed once per combination and shared, with the same roundings as a single
// search, so every angle equals the one searchRecordingAngles gives.
#pragma once

#include "recordingangle.h"

#include <vector>

namespace model {

struct Range {
    int first = 0;
    int last = 0;
    int size() const { return last - first + 1; }
};

class SearchGrid
{
public:
    // spacing in cm (0..300), axis angle in degrees (0..180), pattern slider positions (0..4).
    SearchGrid(Range spacingCm, Range axisAngleDeg, Range pattern);

    SearchResult search(int spacingCm, int axisAngleDeg, int pattern) const;

    // Visits every configuration ordered by spacing, then axis angle, then pattern.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (int ab = spacing_.first; ab <= spacing_.last; ++ab) {
            for (int alpha = axis_.first; alpha <= axis_.last; ++alpha) {
                for (int p = pattern_.first; p <= pattern_.last; ++p) {
                    visit(ab, alpha, p, search(ab, alpha, p));
                }
            }
        }
    }

private:
    Range spacing_;
    Range axis_;
    Range pattern_;
    std::vector<double> timeParts_; // [spacing][step - 1]
    std::vector<float> levelParts_; // [axis][pattern][step - 1]
};

} // namespace model

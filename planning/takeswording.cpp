// The words of a take's refusal, apart from the reading (takes.cpp): the page's module says them too,
// for the takes the browser decoded, and has no libsndfile.
#include "planning/takes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace planning::takes {

// Rounds to tenths first, then prints with std::to_chars in fixed notation, which never consults
// the C locale; a whole result gets no decimals. For example, 12.04 gives "12", and 12.06 gives
// "12.1" ("12,1" in German). If to_chars reports an error, the text is empty rather than a partial
// number.
std::string numberText(double value, Language language)
{
    char text[32];
    const double rounded = std::round(value * 10.0) / 10.0;
    const auto [end, ec] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed,
                                         rounded == std::floor(rounded) ? 0 : 1);
    std::string s(text, ec == std::errc() ? end : text);
    if (language == Language::German) {
        std::replace(s.begin(), s.end(), '.', ',');
    }
    return s;
}

// The quoted file name and the direction are taken only when the failure's index lies inside the
// list. Otherwise the name is empty and the line starts with its colon or space. NoTakes, TooMany
// and Cancelled never use the name.
std::string wordingOf(const Failure& failure, const std::vector<Take>& takes, Language language)
{
    const bool de = language == Language::German;
    const bool named = failure.take >= 0 && static_cast<size_t>(failure.take) < takes.size();
    const std::string file = named ? "'" + takes[static_cast<size_t>(failure.take)].file + "'" : std::string();
    const double deg = named ? takes[static_cast<size_t>(failure.take)].directionDeg : 0.0;
    switch (failure.problem) {
    case Problem::None:
        return {};
    case Problem::NoTakes:
        return de ? "keine Aufnahme zum Platzieren" : "no take to place";
    case Problem::TooMany:
        // The count is the size of the list handed in, while the limit of 16 is written out in the
        // text.
        return std::to_string(takes.size()) +
               (de ? " Aufnahmen: höchstens 16 klingen zugleich" : " takes: at most 16 sound at once");
    case Problem::Direction:
        return file + (de ? ": die Richtung " + numberText(deg, language) + " liegt außerhalb von -90 bis 90 Grad"
                          : ": the direction " + numberText(deg, language) + " lies outside -90 to 90 degrees");
    case Problem::Unreadable:
        return file + (de ? " lässt sich nicht lesen: " : " cannot be read: ") + failure.detail;
    case Problem::NotSound:
        return file + (de ? " ist keine lesbare Audiodatei (WAV, FLAC, Ogg Vorbis, AIFF …)"
                          : " is not a sound file that can be read (WAV, FLAC, Ogg Vorbis, AIFF, ...)");
    case Problem::Empty:
        return file + (de ? " ist leer: sie enthält keinen Klang" : " is empty: it holds no sound");
    // The detail already holds the seconds as text, so only the decimal point is swapped for
    // German.
    case Problem::TooLong: {
        // The seconds come as English writes them, the decimal comma put in for German.
        std::string seconds = failure.detail;
        if (de) {
            std::replace(seconds.begin(), seconds.end(), '.', ',');
        }
        return file + (de ? " dauert " + seconds + " s: eine Aufnahme darf höchstens 10 Minuten dauern"
                          : " lasts " + seconds + " s: a take may last at most 10 minutes");
    }
    case Problem::Failed:
        return file + (de ? " ließ sich nicht bis zum Ende lesen: " : " could not be read to its end: ") +
               failure.detail;
    case Problem::Cancelled:
        return de ? "abgebrochen" : "cancelled";
    }
    return {};
}

// Take i sits in the middle of its 180/count share. For three takes, -90 + 180·0.5/3 = -60, then 0
// and 60. lround rounds halves away from zero, so four takes give -67.5 → -68, -22.5 → -23, 23 and
// 68. A count of 0 or less leaves the list empty.
std::vector<int> spreadDirections(int count)
{
    std::vector<int> directions;
    for (int i = 0; i < count; ++i) {
        directions.push_back(static_cast<int>(std::lround(-90.0 + 180.0 * (i + 0.5) / count)));
    }
    return directions;
}

} // namespace planning::takes

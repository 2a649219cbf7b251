#include "planning/wording.h"

#include "model/fieldtext.h"
#include "planning/presets.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace planning {

namespace {

constexpr std::array<std::string_view, model::kPatternCount> kPatternNames = {"Kugel", "breite Niere", "Niere",
                                                                              "Hyperniere", "Acht"};

std::string spokenAngle(int percent, int degrees)
{
    return std::to_string(percent) + " %: " +
           (atLeast(degrees) ? std::string("mindestens ") + std::to_string(kWidestAngleDeg) : std::to_string(degrees)) +
           " Grad";
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

const FieldWords kSpacingField = {"Abstand: ", " cm", model::kMaxSpacingCm, "Abstand in cm",
                                  "Abstand der beiden Mikrofone in Zentimetern, 0 bis 300"};
const FieldWords kAngleField = {"Winkel: ", " °", model::kMaxAxisAngleDeg, "Winkel in Grad",
                                "Winkel zwischen den Achsen der Mikrofone in Grad, 0 bis 180"};

bool atLeast(int degrees)
{
    return degrees >= kWidestAngleDeg;
}

std::string_view patternName(int pattern)
{
    return pattern >= 0 && pattern < model::kPatternCount ? kPatternNames[static_cast<size_t>(pattern)]
                                                          : std::string_view();
}

std::string patternChoices()
{
    std::string text;
    for (size_t i = 0; i < kPatternNames.size(); ++i) {
        text += i == 0 ? "" : i + 1 == kPatternNames.size() ? " oder " : ", ";
        text += kPatternNames[i];
    }
    return text;
}

std::string sceneLabel(int percent, int degrees)
{
    return std::string(percent == 100 ? "SRA 100% " : "SRA   75% ") + (atLeast(degrees) ? "≥ " : "= ") +
           std::to_string(degrees) + " °";
}

std::string shownAngle(int degrees)
{
    if (degrees == kNeverReached) {
        return "nicht erreicht";
    }
    return atLeast(degrees) ? "≥ " + std::to_string(kWidestAngleDeg) + "°" : std::to_string(degrees) + "°";
}

std::string chartAngle(int degrees)
{
    if (degrees == kNeverReached) {
        return "nie";
    }
    return (atLeast(degrees) ? "≥ " : "") + std::to_string(degrees) + " °";
}

std::string chartAngles(const Angles& angles)
{
    return "Aufnahmewinkel " + chartAngle(angles.angle100) + ", 75 %: " + chartAngle(angles.angle75);
}

std::string spokenAngles(const Angles& angles)
{
    // The full angle first: it is the one the ensemble has to fill.
    return spokenAngle(100, angles.angle100) + ", " +
           (angles.angle75 == kNeverReached ? std::string("75 % wird nicht erreicht")
                                            : spokenAngle(75, angles.angle75));
}

std::string spokenAngles(std::string_view name, const Angles& angles)
{
    return name.empty() ? spokenAngles(angles) : std::string(name) + ". " + spokenAngles(angles);
}

int readField(const FieldWords& field, std::string_view text)
{
    return model::readFieldValue(text, field.prefix, field.maximum);
}

std::string fieldText(const FieldWords& field, int value)
{
    return model::canonicalFieldText(field.prefix, value, field.suffix);
}

Length readLength(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // A comma is the German decimal point; digits and at most one of the two, nothing else.
    std::string digits(text);
    size_t marks = 0;
    size_t figures = 0;
    for (char& c : digits) {
        if (c == ',' || c == '.') {
            c = '.';
            ++marks;
        } else if (c >= '0' && c <= '9') {
            ++figures;
        } else {
            return {};
        }
    }
    if (figures == 0 || marks > 1) {
        return {};
    }
    Length length;
    length.metres = model::decimalValue(digits);
    length.error = !std::isfinite(length.metres) ? LengthError::OutOfRange
                   : length.metres > 0.0         ? LengthError::None
                                                 : LengthError::NotAbove0;
    return length;
}

StageOffer stageOffer(double widthM, double distanceM, int pattern)
{
    StageOffer offer;
    offer.wantedDeg = stageAngleDeg(widthM, distanceM);
    const std::vector<Nearest> rows = nearestConfigurations(offer.wantedDeg, pattern, pattern);
    offer.distanceDeg = -1;
    for (const Nearest& row : rows) {
        const int distance = std::abs(row.angles.angle100 - offer.wantedDeg);
        if (offer.distanceDeg < 0 || distance < offer.distanceDeg) {
            offer.distanceDeg = distance;
        }
    }
    for (const Nearest& row : rows) {
        if (std::abs(row.angles.angle100 - offer.wantedDeg) == offer.distanceDeg) {
            offer.pairs.push_back(row);
        }
    }
    return offer;
}

int presetOf(int spacingCm, int axisAngleDeg, int pattern)
{
    for (size_t i = 0; i < kPresets.size(); ++i) {
        const Preset& p = kPresets[i];
        if (p.spacingCm == spacingCm && p.axisAngleDeg == axisAngleDeg && p.pattern == pattern) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace planning

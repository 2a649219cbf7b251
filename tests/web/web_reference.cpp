// The answers of the native planning library that the web page's module must give too, as CSV:
//
//   web_reference nearest    wanted,spacing,axis,pattern,angle75,angle100,preset for every wanted full
//                            angle 0..182 and all five patterns
//   web_reference stage      width,distance,angle for a table of stages (widths and distances in m)
//   web_reference field      for each line of standard input, the value it gives in the spacing
//                            field and in the angle field: "spacing,angle"
//   web_reference words      for each line "spacing,axis,pattern" of standard input, what the page
//                            says around that pair's numbers, tab-separated: the scene's two labels
//                            (the 75 % one empty when never reached), the two large numbers, the
//                            spoken angles with the pattern named, the preset (-1 for none) and
//                            both half angles the scene draws (%.9g), the spoken angles alone
//   web_reference length     for each line of standard input, the length it reads as: "metres,error"
//                            (metres %.17g, error as planning::LengthError numbers it)
//   web_reference listen SPACING AXIS PATTERN loudspeakers|headphones [RATE]
//                            the default row as raw interleaved floats, at 44100 or RATE Hz
//   web_reference takes SPACING AXIS PATTERN loudspeakers|headphones RATE FILE=DEG [FILE=DEG ...]
//                            the takes through the pair as planning renders them for sra-table, as raw
//                            interleaved floats at RATE Hz; a failure's words on standard error, exit 1
//   web_reference offer      for each line "width,distance,pattern": "wanted,distance,count" and the
//                            offered pairs "spacing,axis,pattern,angle75,angle100,preset" after it
//   web_reference rows       for each line "width,distance,pattern": "wanted,count" and the stage's rows,
//                            one per distinct answer, "spacing,axis,pattern,angle75,angle100,preset,
//                            first axis,last axis,any" (the pair each row takes first)
//   web_reference isoline    for each line "pattern,level": "count" lines, then each line's points
//                            "x,y" (%.17g) after a line "line" (the stage chart's lines)
//   web_reference terms      the names the page shows, tab-separated "kind, key, German, English": each
//                            glossary term ("term", its key), pattern ("pattern", 0..4) and preset
//                            caption ("preset", its index)
#include "model/recordingangle.h"
#include "planning/glossary.h"
#include "planning/listening.h"
#include "planning/planning.h"
#include "planning/presets.h"
#include "planning/takes.h"
#include "planning/wording.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The stage question's offer for each line "width,distance,pattern" of standard input.
template <typename Print>
void forEachStage(Print print)
{
    std::string line;
    double width = 0.0;
    double distance = 0.0;
    int pattern = 0;
    while (std::getline(std::cin, line) && std::sscanf(line.c_str(), "%lf,%lf,%d", &width, &distance, &pattern) == 3) {
        print(planning::stageOffer(width, distance, pattern));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc >= 2 ? argv[1] : "";
    if (mode == "nearest") {
        for (int wanted = 0; wanted <= 182; ++wanted) {
            for (const planning::Nearest& n : planning::nearestConfigurations(wanted, 0, 4)) {
                std::printf("%d,%d,%d,%d,%d,%d,%d\n", wanted, n.spacingCm, n.axisAngleDeg, n.pattern, n.angles.angle75,
                            n.angles.angle100, n.preset);
            }
        }
        return 0;
    }
    if (mode == "stage") {
        for (const double width : {0.3, 1.0, 2.0, 4.5, 8.0, 10.0, 12.5, 15.0, 20.0, 33.3, 60.0, 400.0}) {
            for (const double distance : {0.1, 0.5, 1.0, 2.5, 3.0, 4.0, 7.5, 10.0, 12.0, 25.0, 100.0}) {
                std::printf("%.17g,%.17g,%d\n", width, distance, planning::stageAngleDeg(width, distance));
            }
        }
        return 0;
    }
    if (mode == "field") {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::printf("%d,%d\n", planning::readField(planning::kSpacingField, line),
                        planning::readField(planning::kAngleField, line));
        }
        return 0;
    }
    if (mode == "words") {
        std::string line;
        int spacing = 0;
        int axis = 0;
        int pattern = 0;
        while (std::getline(std::cin, line) && std::sscanf(line.c_str(), "%d,%d,%d", &spacing, &axis, &pattern) == 3) {
            const model::SearchResult result =
                model::searchRecordingAngles(spacing, axis, model::kPatternCoefficients[static_cast<size_t>(pattern)]);
            const planning::Angles angles = planning::anglesOf(result);
            const std::string label75 =
                angles.angle75 == planning::kNeverReached ? std::string() : planning::sceneLabel(75, angles.angle75);
            std::printf("%s\t%s\t%s\t%s\t%s\t%d\t%.9g\t%.9g\t%s\n", planning::sceneLabel(100, angles.angle100).c_str(),
                        label75.c_str(), planning::shownAngle(angles.angle100).c_str(),
                        planning::shownAngle(angles.angle75).c_str(),
                        planning::spokenAngles(planning::patternName(pattern), angles).c_str(),
                        planning::presetOf(spacing, axis, pattern),
                        static_cast<double>(result.reaches75() ? result.at75().halfAngle : 0.0f),
                        static_cast<double>(result.full().halfAngle), planning::spokenAngles(angles).c_str());
        }
        return 0;
    }
    if (mode == "length") {
        std::string line;
        while (std::getline(std::cin, line)) {
            const planning::Length length = planning::readLength(line);
            std::printf("%.17g,%d\n", length.metres, static_cast<int>(length.error));
        }
        return 0;
    }
    if (mode == "listen" && (argc == 6 || argc == 7)) {
        // The row of one pair as raw float samples, interleaved, on standard output.
        const auto render = planning::listening::render(
            std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), planning::listening::defaultSources(),
            std::string_view(argv[5]) == "headphones" ? planning::listening::Mode::Headphones
                                                      : planning::listening::Mode::Loudspeakers,
            argc == 7 ? std::atoi(argv[6]) : planning::listening::kSampleRate);
        std::fwrite(render.samples.data(), sizeof(float), render.samples.size(), stdout);
        return 0;
    }
    if (mode == "takes" && argc >= 8) {
        std::vector<planning::takes::Take> takes;
        for (int i = 7; i < argc; ++i) {
            const std::string_view place = argv[i];
            const size_t at = place.rfind('=');
            takes.push_back({std::string(place.substr(0, at)), std::atof(argv[i] + at + 1)});
        }
        planning::takes::Failure failure;
        const auto render =
            planning::takes::render(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), takes,
                                    std::string_view(argv[5]) == "headphones" ? planning::listening::Mode::Headphones
                                                                              : planning::listening::Mode::Loudspeakers,
                                    std::atoi(argv[6]), failure);
        if (failure.problem != planning::takes::Problem::None) {
            std::fprintf(stderr, "%s\n",
                         planning::takes::wordingOf(failure, takes, planning::Language::English).c_str());
            return 1;
        }
        std::fwrite(render.samples.data(), sizeof(float), render.samples.size(), stdout);
        return 0;
    }
    if (mode == "offer") {
        forEachStage([](const planning::StageOffer& offer) {
            std::printf("%d,%d,%zu\n", offer.wantedDeg, offer.distanceDeg, offer.pairs.size());
            for (const planning::Nearest& n : offer.pairs) {
                std::printf("%d,%d,%d,%d,%d,%d\n", n.spacingCm, n.axisAngleDeg, n.pattern, n.angles.angle75,
                            n.angles.angle100, n.preset);
            }
        });
        return 0;
    }
    if (mode == "rows") {
        forEachStage([](const planning::StageOffer& offer) {
            std::printf("%d,%zu\n", offer.wantedDeg, offer.rows.size());
            for (const planning::NearestRun& r : offer.rows) {
                const planning::Nearest& n = r.pair;
                std::printf("%d,%d,%d,%d,%d,%d,%d,%d,%d\n", n.spacingCm, n.axisAngleDeg, n.pattern, n.angles.angle75,
                            n.angles.angle100, n.preset, r.firstAxisAngleDeg, r.lastAxisAngleDeg,
                            r.anyAxisAngle ? 1 : 0);
            }
        });
        return 0;
    }
    if (mode == "isoline") {
        std::string line;
        int pattern = 0;
        int level = 0;
        while (std::getline(std::cin, line) && std::sscanf(line.c_str(), "%d,%d", &pattern, &level) == 2) {
            const std::vector<int> field = planning::angleFieldOf(pattern).angle100;
            const auto lines =
                planning::isolines(field, planning::AngleField::kSpacings, planning::AngleField::kAxisAngles, level);
            std::printf("%zu\n", lines.size());
            for (const planning::Polyline& points : lines) {
                std::printf("line\n");
                for (const planning::Point& p : points) {
                    std::printf("%.17g,%.17g\n", p.x, p.y);
                }
            }
        }
        return 0;
    }
    if (mode == "terms") {
        // What the page must call things, German then English: the glossary's terms by the key the page's
        // script knows them by, the pattern names and the presets' captions.
        using planning::Language;
        for (int i = 0; i < static_cast<int>(planning::Term::Count); ++i) {
            const auto what = static_cast<planning::Term>(i);
            std::printf("term\t%s\t%s\t%s\n", std::string(planning::termKey(what)).c_str(),
                        std::string(planning::term(what, Language::German)).c_str(),
                        std::string(planning::term(what, Language::English)).c_str());
        }
        for (int p = 0; p < model::kPatternCount; ++p) {
            std::printf("pattern\t%d\t%s\t%s\n", p, std::string(planning::patternName(p, Language::German)).c_str(),
                        std::string(planning::patternName(p, Language::English)).c_str());
        }
        for (int i = 0; i < static_cast<int>(planning::kPresets.size()); ++i) {
            std::printf("preset\t%d\t%s\t%s\n", i, std::string(planning::presetCaption(i, Language::German)).c_str(),
                        std::string(planning::presetCaption(i, Language::English)).c_str());
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: web_reference nearest|stage|field|words|length|offer|rows|isoline|listen|takes|terms\n");
    return 2;
}

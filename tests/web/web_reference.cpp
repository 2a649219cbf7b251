// The answers of the native planning library that the web page's module must give too, as CSV:
//
//   web_reference nearest    wanted,spacing,axis,pattern,angle75,angle100,preset for every wanted full
//                            angle 0..182 and all five patterns
//   web_reference stage      width,distance,angle for a table of stages (widths and distances in m)
//   web_reference field      for each line of standard input, the value it gives in the spacing
//                            field and in the angle field: "spacing,angle"
#include "planning/planning.h"
#include "planning/wording.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view mode = argc == 2 ? argv[1] : "";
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
    std::fprintf(stderr, "usage: web_reference nearest|stage|field\n");
    return 2;
}

// Takes the four head-related impulse responses the listening render needs out of the dummy-head
// measurements that Debian ships with libmysofa (MIT Media Lab's KEMAR, Bill Gardner and Keith Martin,
// 1994): from a loudspeaker at +30 and at -30 degrees azimuth, level with the ears, to each ear, as
// measured. Writes them as C++ arrays, so that the program and the page need neither the library nor
// the 1.2 MB file.
//
//   make-head-responses SOFA_FILE OUT.inc
#include <mysofa.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "make-head-responses: %s\n", message.c_str());
    return 1;
}

// The measurement from the given azimuth (degrees, counter-clockwise from the front, so +30 is to
// the left) at elevation 0, or -1.
int measurementAt(const MYSOFA_HRTF& hrtf, double azimuthDeg)
{
    for (unsigned m = 0; m < hrtf.M; ++m) {
        const float* p = &hrtf.SourcePosition.values[m * hrtf.C];
        const double azimuth = std::fmod(p[0] + 360.0, 360.0);
        if (std::fabs(azimuth - std::fmod(azimuthDeg + 360.0, 360.0)) < 1e-3 && std::fabs(p[1]) < 1e-3) {
            return static_cast<int>(m);
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return fail("usage: make-head-responses SOFA_FILE OUT.inc");
    }
    int error = 0;
    MYSOFA_HRTF* hrtf = mysofa_load(argv[1], &error);
    if (hrtf == nullptr || error != MYSOFA_OK) {
        return fail(std::string("cannot read ") + argv[1] + " (libmysofa error " + std::to_string(error) + ")");
    }
    // The receiver on the left of the head lies at positive y.
    mysofa_tocartesian(hrtf);
    const bool firstIsLeft = hrtf->ReceiverPosition.elements >= 2 && hrtf->ReceiverPosition.values[1] > 0.0f;
    // Source positions in degrees and metres.
    mysofa_tospherical(hrtf);
    const int left = measurementAt(*hrtf, 30.0);
    const int right = measurementAt(*hrtf, -30.0);
    if (hrtf->R != 2 || left < 0 || right < 0 || hrtf->DataSamplingRate.elements < 1) {
        mysofa_free(hrtf);
        return fail("no measurement at +-30 degrees level with two ears");
    }
    for (unsigned i = 0; i < hrtf->DataDelay.elements; ++i) {
        if (hrtf->DataDelay.values[i] != 0.0f) {
            mysofa_free(hrtf);
            return fail("the responses carry separate delays, which the render does not apply");
        }
    }
    const unsigned leftEar = firstIsLeft ? 0 : 1;
    const unsigned rightEar = 1 - leftEar;
    const unsigned taps = hrtf->N;
    const auto response = [&](int measurement, unsigned ear) {
        std::string out;
        const float* ir = &hrtf->DataIR.values[(static_cast<unsigned>(measurement) * hrtf->R + ear) * taps];
        for (unsigned n = 0; n < taps; ++n) {
            // Nine significant digits read back as the same float.
            char number[32];
            std::snprintf(number, sizeof number, "%.9e", static_cast<double>(ir[n]));
            out += (n % 6 == 0 ? "\n    " : " ") + std::string(number) + "f,";
        }
        return out;
    };
    std::ostringstream text;
    text << "// Made by make-head-responses from " << argv[1] << ". MIT Media Lab KEMAR measurements,\n"
         << "// Bill Gardner and Keith Martin, 1994: free for any use provided the authors are cited.\n"
         << "constexpr int kHeadResponseTaps = " << taps << ";\n"
         << "constexpr int kHeadResponseRate = " << std::lround(hrtf->DataSamplingRate.values[0]) << ";\n"
         << "constexpr float kLeftToLeftEar[] = {" << response(left, leftEar) << "\n};\n"
         << "constexpr float kLeftToRightEar[] = {" << response(left, rightEar) << "\n};\n"
         << "constexpr float kRightToLeftEar[] = {" << response(right, leftEar) << "\n};\n"
         << "constexpr float kRightToRightEar[] = {" << response(right, rightEar) << "\n};\n";
    mysofa_free(hrtf);

    // Written whole or not at all.
    const std::string out = argv[2];
    const std::string temporary = out + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << text.str();
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return fail("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("cannot write " + out);
    }
    return 0;
}

// sra-table: prints the recording angles of the model as CSV, one row per configuration.
//
//   sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B]
//
// angle75 is empty when the 75 % angle is never reached; angle100 is 180 for the fallback.

#include "model/recordingangle.h"
#include "model/searchgrid.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Option {
    std::string_view name;
    int max;
    model::Range range;
};

std::optional<int> parseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "N" or "A-B", each within 0..max; returns an error text or nothing.
std::optional<std::string> parseRange(std::string_view text, Option& option)
{
    const auto dash = text.find('-', 1);
    const auto first = parseNumber(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : parseNumber(text.substr(dash + 1));
    const std::string name(option.name);
    if (!first || !last) {
        return "--" + name + ": '" + std::string(text) + "' is not a number or a range A-B";
    }
    if (*first < 0 || *last > option.max || *first > option.max || *last < 0) {
        return "--" + name + ": '" + std::string(text) + "' is outside 0-" + std::to_string(option.max);
    }
    if (*first > *last) {
        return "--" + name + ": range '" + std::string(text) + "' runs backwards";
    }
    option.range = {*first, *last};
    return std::nullopt;
}

void append(std::string& out, int value)
{
    char digits[12];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    out.append(digits, end);
}

} // namespace

int main(int argc, char** argv)
{
    Option options[] = {
        {"micab", model::kMaxSpacingCm, {0, model::kMaxSpacingCm}},
        {"micalpha", model::kMaxAxisAngleDeg, {0, model::kMaxAxisAngleDeg}},
        {"pattern", model::kPatternCount - 1, {0, model::kPatternCount - 1}},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts("usage: sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B]");
            return 0;
        }
        Option* option = nullptr;
        for (auto& candidate : options) {
            if (arg.size() > 2 && arg.substr(0, 2) == "--" && arg.substr(2) == candidate.name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            std::fprintf(stderr, "sra-table: unknown option '%s'\n", argv[i]);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "sra-table: %s needs a value\n", argv[i]);
            return 2;
        }
        if (const auto error = parseRange(argv[++i], *option)) {
            std::fprintf(stderr, "sra-table: %s\n", error->c_str());
            return 2;
        }
    }

    const model::SearchGrid grid(options[0].range, options[1].range, options[2].range);
    std::string out = "micab,micalpha,pattern,angle75,angle100\n";
    out.reserve(1 << 20);
    grid.forEach([&](int ab, int alpha, int pattern, const model::SearchResult& result) {
        append(out, ab);
        out += ',';
        append(out, alpha);
        out += ',';
        append(out, pattern);
        out += ',';
        if (result.count == 2) {
            append(out, model::labelValue(result.calls[0].halfAngle));
        }
        out += ',';
        append(out, model::labelValue(result.calls[static_cast<size_t>(result.count - 1)].halfAngle));
        out += '\n';
        if (out.size() > (1 << 20) - 64) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    });
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// libFuzzer target for reading a typed value: any bytes, taken as the UTF-8 text of either field,
// give the value a second, independent reading gives, within the field's slider range, and the
// text shown afterwards reads back the same.
#include "model/fieldtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

struct Field {
    std::string_view prefix;
    std::string_view suffix;
    int maximum;
};

// The same rule read another way: the number matched by a pattern (blanks and tabs before it, an
// optional sign, digits with an optional point and fraction, or a point and a fraction), converted
// by the C library, rounded half away from zero and clamped.
int expectedValue(std::string_view text, const Field& field)
{
    if (text.starts_with(field.prefix)) {
        text.remove_prefix(field.prefix.size());
    }
    static const std::regex leadingNumber(R"(^[ \t]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)))");
    const std::string subject(text);
    std::smatch match;
    if (!std::regex_search(subject, match, leadingNumber)) {
        return 0;
    }
    const double rounded = std::round(std::strtod(match[1].str().c_str(), nullptr));
    if (!(rounded > 0.0)) {
        return 0;
    }
    return rounded >= field.maximum ? field.maximum : static_cast<int>(rounded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Field& field : {Field{"Abstand: ", " cm", 300}, Field{"Winkel: ", " °", 180}}) {
        const int value = model::readFieldValue(text, field.prefix, field.maximum);
        if (value != expectedValue(text, field)) {
            std::abort();
        }
        if (value < 0 || value > field.maximum) {
            std::abort();
        }
        const std::string shown = model::canonicalFieldText(field.prefix, value, field.suffix);
        if (model::readFieldValue(shown, field.prefix, field.maximum) != value) {
            std::abort();
        }
    }
    return 0;
}

// libFuzzer target for reading a typed value: any bytes, taken as the UTF-8 text of either field,
// give the value a second, independent reading gives, within the field's slider range, and the
// text shown afterwards reads back the same.
#include "planning/wording.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

// The same rule read another way: the number matched by a pattern (blanks and tabs before it, an
// optional sign, digits with an optional point and fraction, or a point and a fraction), converted
// by the C library, rounded half away from zero and clamped.
int expectedValue(std::string_view text, const planning::FieldWords& field)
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
    for (const planning::FieldWords* words : {&planning::kSpacingField, &planning::kAngleField}) {
        const planning::FieldWords& field = *words;
        const int value = planning::readField(field, text);
        if (value != expectedValue(text, field)) {
            std::abort();
        }
        if (value < 0 || value > field.maximum) {
            std::abort();
        }
        const std::string shown = planning::fieldText(field, value);
        if (planning::readField(field, shown) != value) {
            std::abort();
        }
    }
    return 0;
}

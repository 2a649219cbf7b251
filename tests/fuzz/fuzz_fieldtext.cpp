// libFuzzer target for reading a typed value: any bytes, taken as the UTF-8 text of either field,
// give a value within the field's slider range, and the text shown afterwards reads back the same.
#include "model/fieldtext.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
struct Field {
    std::string_view prefix;
    std::string_view suffix;
    int maximum;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Field& field : {Field{"Abstand: ", " cm", 300}, Field{"Winkel: ", " °", 180}}) {
        const int value = model::readFieldValue(text, field.prefix, field.maximum);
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

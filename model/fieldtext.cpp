#include "fieldtext.h"

#include "recordingangle.h"

#include <charconv>
#include <locale.h>
#include <stdlib.h>

namespace model {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading number of text, or 0 when it does not begin with one.
double leadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    const size_t intDigits = i - start;
    size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
        }
        fracDigits = j - i - 1;
        if (fracDigits > 0 || intDigits > 0) {
            i = j;
        }
    }
    if (intDigits == 0 && fracDigits == 0) {
        return 0.0;
    }
    // The C library reads the digits correctly rounded; past the range of a double it gives infinity
    // or 0, which is all that counts for a slider's range.
    const double magnitude = decimalValue(text.substr(start, i - start));
    return negative ? -magnitude : magnitude;
}

} // namespace

double decimalValue(std::string_view digits)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text(digits);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

int readFieldValue(std::string_view text, std::string_view prefix, int maximum)
{
    if (text.substr(0, prefix.size()) == prefix) {
        text.remove_prefix(prefix.size());
    }
    const int value = whole(leadingNumber(text));
    if (value < 0) {
        return 0;
    }
    return value > maximum ? maximum : value;
}

std::string canonicalFieldText(std::string_view prefix, int value, std::string_view suffix)
{
    std::string text(prefix);
    text += std::to_string(value);
    text += suffix;
    return text;
}

std::string shortestDecimal(float value)
{
    char digits[64];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(digits, end) : std::string();
}

} // namespace model

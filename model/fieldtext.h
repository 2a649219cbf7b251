// Reading a typed spacing or angle: the rule both text fields share.
#pragma once

#include <string>
#include <string_view>

namespace model {

// Digits with an optional point and fraction, read in the "C" locale whatever locale the application
// runs in: the point is always the decimal point. Correctly rounded; infinity past a double's range.
double decimalValue(std::string_view digits);

// The value a field's text stands for: the prefix removed when the text begins with it, the
// leading number (optional sign, digits, optional point and fraction) made whole, text without a
// number read as 0, clamped to 0..maximum. text is UTF-8.
int readFieldValue(std::string_view text, std::string_view prefix, int maximum);

// The text a field shows for a value: prefix, decimal digits, suffix ("Abstand: 65 cm").
std::string canonicalFieldText(std::string_view prefix, int value, std::string_view suffix);

// A pattern coefficient as the shortest decimal that reads back as the same float ("0.667", "1").
std::string shortestDecimal(float value);

} // namespace model

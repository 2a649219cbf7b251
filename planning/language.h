// The two languages the product speaks, and which of them a user gets: German, the language the
// program was written in, unless the user's own list of languages puts English before German.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace planning {

enum class Language { German, English };

// The language for a list of preferred languages, most wanted first, as the desktop ("en_GB.UTF-8",
// "de-AT", "C") or a browser ("en-US", "fr") gives it: English where an English entry comes before
// every German one, German otherwise (for "C", an empty list or one with neither).
Language languageOf(const std::vector<std::string>& preferred);

// The language of one entry ("en", "de_DE", "EN-gb"), or none of the two.
enum class Spoken { German, English, Other };
Spoken spokenIn(std::string_view entry);

// The short code of a language, as links and <html lang> carry it: "de" or "en".
std::string_view languageCode(Language language);

} // namespace planning

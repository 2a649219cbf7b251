/*
 * Maps a list of desktop or browser language entries to German or English and gives each
 * language's short code. spokenIn keeps an entry's leading language part and compares it without
 * case, and languageOf takes the first entry that is German or English.
 */
#include "planning/language.h"

namespace planning {

namespace {

// Lowers only capitals in a, so b must already be lowercase: "EN" matches "en".
bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

Spoken spokenIn(std::string_view entry)
{
    // The language is the part before a region, script, encoding or modifier: "en" of "en_GB.UTF-8".
    const size_t end = entry.find_first_of("-_.@");
    // With no separator, npos keeps the whole entry, so "C" stays "C" and is Other.
    const std::string_view code = entry.substr(0, end);
    if (sameLetters(code, "de")) {
        return Spoken::German;
    }
    if (sameLetters(code, "en")) {
        return Spoken::English;
    }
    return Spoken::Other;
}

Language languageOf(const std::vector<std::string>& preferred)
{
    for (const std::string& entry : preferred) {
        switch (spokenIn(entry)) {
        case Spoken::German:
            return Language::German;
        case Spoken::English:
            return Language::English;
        case Spoken::Other:
            break;
        }
    }
    // An empty list, or one with neither language, falls back to German.
    return Language::German;
}

std::string_view languageCode(Language language)
{
    return language == Language::English ? "en" : "de";
}

} // namespace planning

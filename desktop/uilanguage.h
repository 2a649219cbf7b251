// The program's language, chosen once at the start from the desktop's list of languages
// (shared::systemLanguage): German, the program's own texts, unless the list puts English before
// German. Every window asks here, and
// the words around the numbers come from planning in this language.
#pragma once

#include "planning/language.h"

#include <QLibraryInfo>
#include <QString>

#include <string_view>

namespace ui {

// The program's language: German until setLanguage.
planning::Language language();

// Makes `language` the program's and installs the texts for it, before any window is built: for
// English the program's English texts (Qt's own stay its English ones), for German Qt's own German
// texts from `qtFolder`. Returns whether the translation was loaded; without it the program runs
// with the German texts, and for German with Qt's English ones.
bool setLanguage(planning::Language language,
                 const QString& qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// A planning text as Qt's.
inline QString text(std::string_view words)
{
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

} // namespace ui

// The language the user's environment asks for, for the front ends built on Qt (sra-table's charts,
// the window): Qt's list of the user's languages (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) read by
// the product's one rule, planning::languageOf. Header only, so that neither front end links the
// other's library for it.
#pragma once

#include "planning/language.h"

#include <QLocale>
#include <QString>

#include <string>
#include <vector>

namespace shared {

// English where English comes before German in the list, German otherwise: for the C locale, whose
// list is just "C", for a list with neither language, and for one that names German first.
inline planning::Language systemLanguage()
{
    std::vector<std::string> preferred;
    for (const QString& entry : QLocale::system().uiLanguages()) {
        preferred.push_back(entry.toStdString());
    }
    return planning::languageOf(preferred);
}

} // namespace shared

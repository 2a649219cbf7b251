// Qt's own texts in German: the line edits' context menu, "Strg" in the shortcut texts of the menus.
#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

// Loads Qt's German translation (qtbase_de.qm) from `folder` into the application, whatever the
// user's locale, as the program's own texts are German whatever the locale. Without the file Qt's
// texts stay English; returns whether it was loaded.
bool loadQtGerman(QCoreApplication& app, const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

/*
 * Keeps the program's language in one value for this file and installs the translation for it:
 * German hands the work to loadQtGerman, and English loads the texts compiled into the
 * executable's resources.
 */
#include "desktop/uilanguage.h"

#include "desktop/qttranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace ui {

namespace {

planning::Language chosen = planning::Language::German;

} // namespace

planning::Language language()
{
    return chosen;
}

bool setLanguage(planning::Language language, const QString& qtFolder)
{
    // Stored before the application check, so language() reports the choice even when no
    // translation could be installed.
    chosen = language;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    if (language == planning::Language::German) {
        return loadQtGerman(*app, qtFolder);
    }
    // The English texts travel inside the executable, beside its icon.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral(":/i18n/stereo-aufnahmewinkel_en.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace ui

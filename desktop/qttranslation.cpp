/*
 * Installs a translator owned by the application, deleting it again when loading or installing
 * fails.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QTranslator>

bool loadQtGerman(QCoreApplication& app, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

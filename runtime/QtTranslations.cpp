/*
 * Installs Qt's catalogue for a language, or nothing when none loads.
 */
#include "runtime/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TQtTranslations::TQtTranslations(const QLocale& language)
{
    // For pt_BR, qtbase_pt_BR is tried before qtbase_pt.
    if (FTranslator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&FTranslator);
}

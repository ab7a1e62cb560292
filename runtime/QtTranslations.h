#pragma once

#include <QTranslator>

class QLocale;

// Qt's own texts in a language while the object lives: the file dialog's labels and
// buttons, its "file not found" box. Installed into the running application, which must
// exist first. Qt ships its translations apart (on Debian in qt6-translations-l10n);
// without them the texts stay in English.
class TQtTranslations {
public:
    explicit TQtTranslations(const QLocale& language);
    TQtTranslations(const TQtTranslations&) = delete;
    TQtTranslations& operator=(const TQtTranslations&) = delete;

private:
    // Its destructor takes it out of the application.
    QTranslator FTranslator;
};

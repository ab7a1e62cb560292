#include "app/Programa.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QProcessEnvironment>

#include "app/DisplayConnection.h"
#include "app/QtAdapters.h"
#include "app/Resources.h"
#include "app/TelaPrincipal.h"
#include "journal/ConfiguracaoDiario.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "runtime/QtTranslations.h"
#include "runtime/Termination.h"
#include "runtime/TerminationCapture.h"

int ExecutaPrograma(QApplication& app, IFileDialog& fileDialog, const std::function<void(TFPrincipal&)>& shown)
{
    FormatSettings() = StartupFormatSettings(FormatSettingsFromLocale());
    const TQtTranslations qtTranslations(StartupLanguage(QLocale::system()));
    // Every top-level Qt window has its own task-bar button; nothing to ask for here.
    app.setStyleSheet(TurquoiseGrayStyleSheet());
    // A logout, a closing terminal or a lost display end the program, a run rolled back.
    const TTerminationCapture termination(DisplayConnectionFd(app));

    try {
        const TSettingsLoad settings =
            LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment());
        TFPrincipal window(settings.Settings, fileDialog);
        QStringList warnings = settings.Warnings;
        window.SetDiario(FLeConfiguracaoDiario(SettingsFilePath(), warnings));
        window.SetArquivoConfiguracoes(SettingsFilePath());
        TQtMessageBoxes boxes(&window);
        TQtMessagePump pump;
        const TUiInstallation ui(boxes, pump);
        window.show();
        if (shown)
            shown(window);
        for (const QString& warning : warnings)
            ShowMessage(TMsgKind::Warning, warning);
        // A request handled while a warning was up ended that box's loop only.
        if (TerminationRequested())
            return 1;
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), ErrorText(e));
    }
    return 1;
}

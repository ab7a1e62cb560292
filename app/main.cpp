#include <QApplication>
#include <QMessageBox>
#include <QProcessEnvironment>

#include "app/FileDialog.h"
#include "app/QtAdapters.h"
#include "app/Resources.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Startup.h"
#include "app/TelaPrincipal.h"
#include "journal/ConfiguracaoDiario.h"
#include "runtime/Errors.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corrige-detalhes"));
    FormatSettings() = StartupFormatSettings(FormatSettingsFromLocale());
    // Every top-level Qt window has its own task-bar button; nothing to ask for here.
    app.setStyleSheet(TurquoiseGrayStyleSheet());

    try {
        const TSettingsLoad settings =
            LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment());
        TQtFileDialog fileDialog;
        TFPrincipal window(settings.Settings, fileDialog);
        QStringList warnings = settings.Warnings;
        window.SetDiario(FLeConfiguracaoDiario(SettingsFilePath(), warnings));
        TQtMessageBoxes boxes(&window);
        TQtMessagePump pump;
        const TUiInstallation ui(boxes, pump);
        window.show();
        for (const QString& warning : warnings)
            ShowMessage(TMsgKind::Warning, warning);
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), ErrorText(e));
    }
    return 1;
}

#include "app/Programa.h"

#include <QApplication>
#include <QMessageBox>

#include "app/DisplayConnection.h"
#include "app/QtAdapters.h"
#include "app/Resources.h"
#include "app/TelaPrincipal.h"
#include "runtime/CoreDumps.h"
#include "runtime/Errors.h"
#include "runtime/Termination.h"
#include "runtime/TerminationCapture.h"
#include "startup/Arranque.h"

int ExecutaPrograma(QApplication& app, IFileDialog& fileDialog, const std::function<void(TFPrincipal&)>& shown)
{
    DisableCoreDumps();
    const TArranque arranque;
    // Every top-level Qt window has its own task-bar button; nothing to ask for here.
    app.setStyleSheet(TurquoiseGrayStyleSheet());
    // A logout, a closing terminal or a lost display end the program, a run rolled back.
    const TTerminationCapture termination(DisplayConnectionFd(app));

    try {
        const TConfiguracoes settings = LeConfiguracoes();
        TFPrincipal window(settings.Conexao, fileDialog);
        window.SetDiario(settings.Diario);
        window.SetArquivoConfiguracoes(SettingsFilePath());
        window.LeConfiguracoesDe(SettingsFilePath(), settings.Avisos);
        TQtMessageBoxes boxes(&window);
        TQtMessagePump pump;
        const TUiInstallation ui(boxes, pump);
        window.show();
        if (shown)
            shown(window);
        for (const QString& warning : settings.Avisos)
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

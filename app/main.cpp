#include <QApplication>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstring>

#include "app/FileDialog.h"
#include "app/QtAdapters.h"
#include "app/Resources.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/QtTranslations.h"
#include "runtime/Startup.h"
#include "app/TelaPrincipal.h"
#include "runtime/Errors.h"
#include "runtime/Version.h"

namespace {

// Looked at before QApplication exists: it needs a display, and the version must be
// told without one (over SSH, by package scripts).
bool AsksForVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (AsksForVersion(argc, argv)) {
        std::fputs(VersionText(QStringLiteral("corrige-detalhes")).toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corrige-detalhes"));
    // Lets a Wayland desktop match the window with its menu entry and that entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("corrige-detalhes"));
    QApplication::setWindowIcon(ProgramIcon());
    FormatSettings() = StartupFormatSettings(FormatSettingsFromLocale());
    const TQtTranslations qtTranslations(StartupLanguage(QLocale::system()));
    // Every top-level Qt window has its own task-bar button; nothing to ask for here.
    app.setStyleSheet(TurquoiseGrayStyleSheet());

    try {
        const TSettingsLoad settings =
            LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment());
        TQtFileDialog fileDialog;
        TFPrincipal window(settings.Settings, fileDialog);
        TQtMessageBoxes boxes(&window);
        TQtMessagePump pump;
        const TUiInstallation ui(boxes, pump);
        window.show();
        for (const QString& warning : settings.Warnings)
            ShowMessage(TMsgKind::Warning, warning);
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), ErrorText(e));
    }
    return 1;
}

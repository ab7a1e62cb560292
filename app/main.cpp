#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/FileDialog.h"
#include "app/Programa.h"
#include "app/Resources.h"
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
    TQtFileDialog fileDialog;
    return ExecutaPrograma(app, fileDialog);
}

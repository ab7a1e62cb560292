#include <QApplication>

#include "app/FileDialog.h"
#include "app/Programa.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corrige-detalhes"));
    TQtFileDialog fileDialog;
    return ExecutaPrograma(app, fileDialog);
}

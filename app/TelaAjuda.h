#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// The technician's guide (docs/guia.md), with its pictures, in a window of its own beside
// the main one.
class TFAjuda : public QDialog {
    Q_OBJECT

public:
    TFAjuda(const QString& Guia, QWidget* parent);

private:
    QTextBrowser* txtGuia = nullptr;
};

// The guide's file: where the package installs it, from the program's folder; else, the
// program run from a build, the source tree's. Empty when neither is there.
QString ArquivoDoGuia(const QString& PastaDoPrograma);

// Shows the guide over Dono (the one window again when it is open already), or says where
// it was looked for.
void MostraGuia(QWidget* Dono);

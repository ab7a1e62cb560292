#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The settings window (Configurações): the database user, its password, the connection's
// character set and wait, the journal's folder and whether it is kept, and the kind of
// backup. Salvar writes them into the settings file line by line, keeping its other lines
// and comments; the password goes to the system's keyring and out of the file, or, where
// no keyring answers and the user agrees, into the file. Its message boxes go through the
// process's box interface.
class TFConfiguracoes : public QDialog {
    Q_OBJECT

public:
    TFConfiguracoes(const QString& Arquivo, QWidget* parent = nullptr);

private:
    void btnSalvarClick(QObject* Sender);
    void Carrega();

    QString FArquivo;
    QLineEdit* edtUsuario = nullptr;
    QLineEdit* edtSenha = nullptr;
    QComboBox* cmbConjunto = nullptr;
    QSpinBox* edtEspera = nullptr;
    QLineEdit* edtPastaDiario = nullptr;
    QCheckBox* chkDiario = nullptr;
    QRadioButton* rbtCopiaRapida = nullptr;
    QRadioButton* rbtCopiaPortatil = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
};

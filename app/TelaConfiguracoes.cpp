/*
 * Builds the settings window in code, fills it from one settings file and turns what its fields
 * hold into changes to that file. The constructor makes the widgets and ends with Carrega, which
 * reads the file; btnSalvarClick gathers the changes in a list, settles where a new password goes,
 * and only then writes them in one call. A refusal at the password question therefore leaves the
 * file as it was.
 */
#include "app/TelaConfiguracoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>
#include <optional>
#include <vector>

#include "app/TrataErros.h"
#include "journal/ConfiguracaoDiario.h"
#include "keyring/Keyring.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/IniFile.h"
#include "runtime/Ui.h"

namespace {

// The settings file's sections and keys that the window edits.
const QString kConexao = QStringLiteral("Conexao");
const QString kDiario = QStringLiteral("Diario");
const QString kCopia = QStringLiteral("Copia");
// The two values of TipoCopia. Carrega compares only with gbak, so other text counts as nbackup.
const QString kNbackup = QStringLiteral("nbackup");
const QString kGbak = QStringLiteral("gbak");
// Any wait a file may hold, so that saving never changes one; 0 means none.
const int kEsperaMaxima = 86400;

// The label has no parent yet: it gets one when the form layout holding it is installed on the
// window. The buddy makes Alt with the caption's underlined letter move to the field.
QLabel* Rotulo(const QString& texto, QWidget* campo)
{
    auto* rotulo = new QLabel(texto);
    rotulo->setBuddy(campo);
    return rotulo;
}

}  // namespace

TFConfiguracoes::TFConfiguracoes(const QString& Arquivo, QWidget* parent) : QDialog(parent), FArquivo(Arquivo)
{
    setObjectName(QStringLiteral("FConfiguracoes"));
    setWindowTitle(QStringLiteral("Configurações"));
    setAttribute(Qt::WA_StyledBackground);

    edtUsuario = new QLineEdit(this);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    // Carrega never fills this field, so leaving it empty means "no change", and btnSalvarClick
    // then skips the password steps.
    edtSenha->setPlaceholderText(QStringLiteral("em branco: fica a senha já guardada"));
    cmbConjunto = new QComboBox(this);
    cmbConjunto->setObjectName(QStringLiteral("cmbConjunto"));
    // The first entry matters: Carrega falls back to it for a character set not listed here.
    cmbConjunto->addItems({QStringLiteral("WIN1252"), QStringLiteral("UTF8"), QStringLiteral("NONE")});
    edtEspera = new QSpinBox(this);
    edtEspera->setObjectName(QStringLiteral("edtEspera"));
    edtEspera->setRange(0, kEsperaMaxima);
    // Qt shows this text only at the range's minimum, so the minimum must stay 0.
    edtEspera->setSpecialValueText(QStringLiteral("0 (sem limite)"));
    edtPastaDiario = new QLineEdit(this);
    edtPastaDiario->setObjectName(QStringLiteral("edtPastaDiario"));
    edtPastaDiario->setPlaceholderText(PastaPadraoDiario());
    chkDiario = new QCheckBox(QStringLiteral("&Manter o diário das correções (permite desfazê-las)"), this);
    chkDiario->setObjectName(QStringLiteral("chkDiario"));

    auto* campos = new QFormLayout;
    campos->addRow(Rotulo(QStringLiteral("&Usuário"), edtUsuario), edtUsuario);
    campos->addRow(Rotulo(QStringLiteral("Se&nha"), edtSenha), edtSenha);
    campos->addRow(Rotulo(QStringLiteral("C&onjunto de caracteres"), cmbConjunto), cmbConjunto);
    campos->addRow(Rotulo(QStringLiteral("&Espera por produto em uso (segundos)"), edtEspera), edtEspera);
    campos->addRow(Rotulo(QStringLiteral("&Pasta do diário"), edtPastaDiario), edtPastaDiario);
    campos->addRow(QString(), chkDiario);

    auto* copia = new QGroupBox(QStringLiteral("Cópia de segurança"), this);
    // Both buttons are children of the same group box, which is what makes them exclude each
    // other.
    rbtCopiaRapida = new QRadioButton(QStringLiteral("Cópia &rápida (nbackup)"), copia);
    rbtCopiaRapida->setObjectName(QStringLiteral("rbtCopiaRapida"));
    rbtCopiaPortatil = new QRadioButton(QStringLiteral("Cópia por&tátil (gbak)"), copia);
    rbtCopiaPortatil->setObjectName(QStringLiteral("rbtCopiaPortatil"));
    auto* tipos = new QVBoxLayout(copia);
    tipos->addWidget(rbtCopiaRapida);
    tipos->addWidget(rbtCopiaPortatil);

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Otherwise Cancelar would become the default button on getting the focus, and Enter would no
    // longer mean Salvar.
    btnCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addWidget(copia);
    tudo->addLayout(botoes);
    edtPastaDiario->setMinimumWidth(320);

    // Runs inside TrataErros, as Qt does not support exceptions that leave a slot through its
    // signal dispatch.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { TrataErros([this] { btnSalvarClick(btnSalvar); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    Carrega();
    edtUsuario->setFocus();
}

// Salvar writes back the fields shown here, so a value that came only from an environment variable
// must not appear: it would end up in the file. Hence the empty QProcessEnvironment.
void TFConfiguracoes::Carrega()
{
    // What the file says, the defaults where it says nothing; the environment is not shown.
    const TConnectionSettings conexao = LoadConnectionSettings(FArquivo, QProcessEnvironment()).Settings;
    // Looked up as section/key in lower case, while btnSalvarClick writes the names in mixed case;
    // a renamed key must change in both places.
    const QHash<QString, QString> ini = ReadIniFile(FArquivo);
    edtUsuario->setText(conexao.UserName);
    // A Charset of "utf8" becomes "UTF8" and is found at index 1; an unlisted one gives -1, and
    // index 0, WIN1252, is shown.
    const int conjunto = cmbConjunto->findText(conexao.Charset.toUpper());
    cmbConjunto->setCurrentIndex(conjunto >= 0 ? conjunto : 0);
    edtEspera->setValue(qMin(conexao.LockTimeout, kEsperaMaxima));
    edtPastaDiario->setText(ini.value(QStringLiteral("diario/journaldir")));
    // Only "0" clears the box: a missing key reads as an empty string and leaves it ticked.
    chkDiario->setChecked(ini.value(QStringLiteral("diario/diario")) != QLatin1String("0"));
    const bool portatil = ini.value(QStringLiteral("copia/tipocopia")).compare(kGbak, Qt::CaseInsensitive) == 0;
    (portatil ? rbtCopiaPortatil : rbtCopiaRapida)->setChecked(true);
}

void TFConfiguracoes::btnSalvarClick(QObject*)
{
    const QString usuario = edtUsuario->text().trimmed();
    std::vector<TIniChange> mudancas = {
        {kConexao, QStringLiteral("Usuario"), usuario},
        {kConexao, QStringLiteral("CharSet"), cmbConjunto->currentText()},
        {kConexao, QStringLiteral("EsperaBloqueio"), QString::number(edtEspera->value())},
        {kDiario, QStringLiteral("Diario"), chkDiario->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {kDiario, QStringLiteral("JournalDir"), edtPastaDiario->text().trimmed()},
        {kCopia, QStringLiteral("TipoCopia"), rbtCopiaPortatil->isChecked() ? kGbak : kNbackup},
    };
    // Not trimmed, unlike the user name: spaces may belong to the password.
    QString senha = edtSenha->text();
    if (!senha.isEmpty()) {
        // The keyring entry is kept under a user name, so a blank field takes the name a default
        // TConnectionSettings has.
        const QString nome = usuario.isEmpty() ? TConnectionSettings().UserName : usuario;
        const TKeyringAnswer guardada = StoreKeyringPassword(nome, senha);
        if (guardada.Outcome == TKeyringOutcome::Done) {
            // The keyring's password comes before the file's: a copy left there would
            // only lie about it.
            mudancas.push_back({kConexao, QStringLiteral("Senha"), std::nullopt});
        } else {
            const QString motivo = guardada.Outcome == TKeyringOutcome::Unavailable
                                       ? QStringLiteral("Não há chaveiro do sistema nesta sessão (%1).")
                                       : QStringLiteral("O chaveiro do sistema não guardou a senha (%1).");
            // Cancelar returns before WriteIniValues: no setting is saved, and the window stays
            // open with its fields as typed.
            if (!AskMessage(TMsgKind::Warning,
                            motivo.arg(guardada.Error)
                                + QStringLiteral(" A senha pode ser guardada no arquivo de configurações %1, como "
                                                 "texto, legível só por você. Guardar a senha no arquivo?")
                                      .arg(FArquivo),
                            QStringLiteral("Guardar no arquivo"), QStringLiteral("Cancelar")))
                return;
            mudancas.push_back({kConexao, QStringLiteral("Senha"), senha});
        }
    }
    WriteIniValues(FArquivo, mudancas);
    // The field's own characters, which senha and the change share, overwritten before the
    // field lets them go: a memory image of the program would show them.
    mudancas.clear();
    // The size is in bytes: 8 characters of two bytes each make 16. A non-const data() would
    // detach a shared string and clear only the new copy, hence constData with the cast; a plain
    // memset could be optimised away.
    if (!senha.isEmpty())
        explicit_bzero(const_cast<QChar*>(senha.constData()), size_t(senha.size()) * sizeof(QChar));
    senha.clear();
    edtSenha->clear();
    accept();
}

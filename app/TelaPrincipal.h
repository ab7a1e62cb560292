#pragma once

#include <QHash>
#include <QWidget>
#include <memory>

#include "app/QtAdapters.h"
#include "journal/ConfiguracaoDiario.h"
#include "runtime/ConnectionSettings.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

class IFileDialog;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TStringList;

// The tool's one window (form FPrincipal): the correction parameters, the database file
// and the three buttons. It owns the connection and its default transaction.
class TFPrincipal : public QWidget {
    Q_OBJECT

public:
    // The file dialog is borrowed; it must outlive the window.
    TFPrincipal(const TConnectionSettings& settings, IFileDialog& fileDialog, QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // Where the runs are journalled; until this is called, as when the journal is turned
    // off, they are not.
    void SetDiario(const TConfiguracaoDiario& Diario) { FDiario = Diario; }

    void btnAbrirOrvantaClick(QObject* Sender);
    void btnConverterClick(QObject* Sender);
    void btnSairClick(QObject* Sender);

    // True, after a warning, when no file path is shown.
    bool VerificaCaminhoBDVazio();
    // True, after a warning, when the connection does not answer.
    bool VerificaConexaoBD();
    void DesabilitaBotoes();
    void HabilitaBotoes();
    void HabDesabCampos(bool Value);
    void pCarregaParametros(TStringList& MParams);

    // Key filters: called with each typed character before the field takes it; a Key
    // set to 0 discards the character.
    void edtAliqICMSKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtBaseICMSKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtAliqECFKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtLucroSTKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtAliqISSKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtAliqPISEntKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtAliqPISSaidaKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtAliqCOFINSEntKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtAliqCOFINSSaidaKeyPress(QLineEdit* Sender, char16_t& Key);
    void edtSubstTribKeyPress(QLineEdit* Sender, char16_t& Key);

    TIBDatabase ibdOrvanta;
    TIBTransaction& ibtTransacaoOrvanta;

    QFrame* pnlCabecalho = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* imgComp = nullptr;

    QLineEdit* edtCST = nullptr;
    QLineEdit* edtCSOSN = nullptr;
    QLineEdit* edtAliqICMS = nullptr;
    QLineEdit* edtBaseICMS = nullptr;
    QLineEdit* edtAliqECF = nullptr;
    QLineEdit* edtSubstTrib = nullptr;
    QLineEdit* edtLucroST = nullptr;
    QLineEdit* edtAliqISS = nullptr;
    QLineEdit* edtAliqPISEnt = nullptr;
    QLineEdit* edtAliqPISSaida = nullptr;
    QLineEdit* edtAliqCOFINSEnt = nullptr;
    QLineEdit* edtAliqCOFINSSaida = nullptr;
    QLineEdit* edtCSTCOFINSEnt = nullptr;
    QLineEdit* edtSTCOFINSEnt = nullptr;
    QLineEdit* edtCSTCOFINSSaida = nullptr;
    QLineEdit* edtSTCOFINSSaida = nullptr;
    QLineEdit* edtCSTPISEnt = nullptr;
    QLineEdit* edtSTPISEnt = nullptr;
    QLineEdit* edtCSTPISSaida = nullptr;
    QLineEdit* edtSTPISSaida = nullptr;

    QCheckBox* chkAtualizaProdutos = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtCaminhoBDDestino = nullptr;
    QPushButton* btnAbrirOrvanta = nullptr;
    QLabel* lblInfo = nullptr;
    QProgressBar* Barra = nullptr;
    QPushButton* btnConverter = nullptr;
    QPushButton* btnSair = nullptr;

    // One of the twenty parameter fields: key, place and typing rules.
    struct TCampo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CriaCabecalho();
    void CriaCampos();
    void CriaRodape();
    void DefineOrdemDeFoco();
    QPushButton* CriaBotao(const char* name, const QString& caption, const QString& glyph, int x, int y);
    // What every key filter does: Backspace, Enter and Esc pass, other control characters
    // are discarded, and a printable one passes when the field's parameter rule takes it.
    void FiltraTecla(QLineEdit* Sender, char16_t& Key);
    // Whether the field takes the character, typed or composed by an input method.
    bool AceitaCaractere(const TCampo& campo, char16_t Key);

    IFileDialog& FFileDialog;
    TConfiguracaoDiario FDiario{false, QString()};
    QHash<const QObject*, const TCampo*> FCampoDoEditor;
    std::unique_ptr<TQtGauge> FBarra;
    std::unique_ptr<TQtLabel> FLblInfo;
    bool FEmExecucao = false;
    // The close box was used during a run: the window closes once the run has returned.
    bool FFechaAoTerminar = false;
};

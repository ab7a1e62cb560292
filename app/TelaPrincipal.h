#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/MemoriaJanela.h"
#include "app/QtAdapters.h"
#include "controllers/CopiaSeguranca.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "journal/ConfiguracaoDiario.h"
#include "runtime/ConnectionSettings.h"

class IFileDialog;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TAndamentoParalelo;
class TCancelamento;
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
    // The settings file, which remembers the twenty values, the two boxes and the
    // databases opened last (see app/MemoriaJanela.h); until this is called the fields
    // start empty, the backup box ticked, and nothing is remembered.
    void SetArquivoConfiguracoes(const QString& Arquivo);
    // The settings file whose connection and journal settings each "Abrir" reads anew, so
    // that a change takes effect without a restart, and that "Configurações" edits; until
    // this is called the settings given at construction hold and "Configurações" is off.
    // Avisos: the warnings already shown of it, not to be shown again.
    void LeConfiguracoesDe(const QString& Arquivo, const QStringList& Avisos);

    void btnAbrirOrvantaClick(QObject* Sender);
    void btnConverterClick(QObject* Sender);

    void DesabilitaBotoes();
    void HabilitaBotoes();
    void HabDesabCampos(bool Value);
    void pCarregaParametros(TStringList& MParams);

    // One of the twenty parameter fields: key, place and typing rules.
    struct TCampo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Tests reach the widgets by their object names, and the database and its transaction
    // through this one friend of theirs.
    friend struct TTelaPrivada;

    TIBDatabase ibdOrvanta;
    TIBTransaction& ibtTransacaoOrvanta;

    QScrollArea* scrConteudo = nullptr;
    QWidget* pnlConteudo = nullptr;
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
    QCheckBox* chkCopiaSeguranca = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtCaminhoBDDestino = nullptr;
    QPushButton* btnAbrirOrvanta = nullptr;
    QLabel* lblInfo = nullptr;
    QProgressBar* Barra = nullptr;
    QPushButton* btnConverter = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnHistorico = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnConfiguracoes = nullptr;
    QPushButton* btnSalvarValores = nullptr;
    QPushButton* btnCarregarValores = nullptr;
    QPushButton* btnAjuda = nullptr;

    void btnSairClick(QObject* Sender);
    // Stops the work running (a run, a backup, the counts): nothing of it is kept.
    void btnCancelarClick(QObject* Sender);
    // The journalled runs, in a window of their own: those of the open database, or all.
    void btnHistoricoClick(QObject* Sender);
    // The settings window, on the file LeConfiguracoesDe named.
    void btnConfiguracoesClick(QObject* Sender);
    // The twenty values written to, or read from, a file of the command line's --params
    // form: one file per tax regime serves the window and the command line alike.
    void btnSalvarValoresClick(QObject* Sender);
    void btnCarregarValoresClick(QObject* Sender);
    // The technician's guide in a window of its own (also F1).
    void btnAjudaClick(QObject* Sender);
    // True, after a warning, when no file path is shown.
    bool VerificaCaminhoBDVazio();
    // True, after a warning, when the connection does not answer.
    bool VerificaConexaoBD();
    // True, after one box listing them all, when a value the run will read cannot be
    // written; the first field named then has the focus.
    bool VerificaValores();
    // True, after a warning, when the engine reports the database read-only.
    bool VerificaSomenteLeitura();
    // Asks "Confirmar correção" with what the run will do, counted again now; true for
    // "Gravar". Copia: where the backup goes, empty when none is to be taken. A cancel
    // leaves the window as it was.
    bool ConfirmaCorrecao(QString& Copia);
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

    // The twenty fields, in the order of the parameter list's table.
    static const std::vector<TCampo>& Campos();
    // The window's size and place on its screen: the documented size where it fits, else
    // the screen's room, the page scrolling.
    void CabeNaTela();
    void CriaCabecalho();
    void CriaCampos();
    void CriaRodape();
    void DefineOrdemDeFoco();
    // The settings file's settings as they are now, its new warnings shown.
    void LeConfiguracoes();
    // The status line after "Abrir": how many products a run would give their detail row.
    // Antes: what the line says first.
    void MostraPrevia(const QString& Antes = QString());
    // Runs database work off the window's thread, the controls locked but Cancelar, its
    // progress on the window's gauge and label; returns once it has ended.
    void Trabalha(const std::function<void(TAndamentoParalelo& Andamento, TCancelamento& Cancelamento)>& Trabalho);
    // The backup into Copia, on the work's thread; false when it failed (and the run must
    // not start).
    bool FazCopiaSeguranca(const QString& Copia, TAndamentoParalelo& Andamento, TCancelamento& Cancelamento);
    QPushButton* CriaBotao(const char* name, const QString& caption, const QString& glyph, int x, int y);
    // What every key filter does: Backspace, Enter and Esc pass, other control characters
    // are discarded, a full stop becomes the decimal comma where the field takes one, and
    // a printable character passes when the field's parameter rule takes it.
    void FiltraTecla(QLineEdit* Sender, char16_t& Key);
    // Whether the field takes the character, typed or composed by an input method; Key
    // becomes the character the field enters (the filters may change it).
    bool AceitaCaractere(const TCampo& campo, char16_t& Key);
    // Keeps one thing the window remembers; a settings file that cannot be written is
    // said once, not at every key.
    void Lembra(const std::function<void(const TMemoriaJanela&)>& Guarda);
    // The twenty fields set to the values; a key without a value empties its field.
    void MostraValores(const TStringList& Valores);

    IFileDialog& FFileDialog;
    TConnectionSettings FConfiguracao;
    QString FArquivoConfiguracoes;
    // The kind of copy the box takes ([Copia] TipoCopia in the settings file).
    TTipoCopia FTipoCopia = TTipoCopia::Rapida;
    QString FConfiguracoesLidas;
    QStringList FAvisosMostrados;
    bool FLembrancaFalhou = false;
    TConfiguracaoDiario FDiario{false, QString()};
    QHash<const QObject*, const TCampo*> FCampoDoEditor;
    std::unique_ptr<TQtGauge> FBarra;
    std::unique_ptr<TQtLabel> FLblInfo;
    bool FEmExecucao = false;
    bool FMostrada = false;
    // The work running, while Cancelar may stop it.
    TCancelamento* FCancelamento = nullptr;
    // The close box was used during a run: the window closes once the run has returned.
    bool FFechaAoTerminar = false;
};

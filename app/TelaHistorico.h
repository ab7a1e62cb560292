#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "controllers/CopiaSeguranca.h"
#include "journal/BancoDaExecucao.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"

class IFileDialog;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TAndamentoParalelo;
class TCancelamento;
class TQtGauge;
class TQtLabel;

// The window of the journalled runs (history): newest first, the newest selected, with the
// columns the command line's history prints, and the selected run's details below. From it a correction is taken back
// (undo, with the same checks) and a run's report saved (history --report). Its message boxes go through the process's
// box interface.
class TFHistorico : public QDialog {
    Q_OBJECT

public:
    // Banco: only the runs of this database (as the journal keeps it, ConexaoDoBanco);
    // empty, every run. The file dialog is borrowed.
    TFHistorico(const TConfiguracaoDiario& Diario, const TAcessoBancos& Acesso, const QString& Banco,
                IFileDialog& FileDialog, QWidget* parent = nullptr);
    ~TFHistorico() override;

    // Whether an undo committed since the window opened: the database has changed.
    bool Reverteu() const { return FReverteu; }
    // The safety copy an undo takes first, beside the run's database (the main window's
    // backup box); nothing: none.
    void SetCopiaAntes(std::optional<TTipoCopia> Tipo) { FCopiaAntes = Tipo; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void btnDesfazerClick(QObject* Sender);
    void btnSalvarRelatorioClick(QObject* Sender);
    // Settles the runs a program left unfinished, then lists the runs again.
    void Atualiza();
    // The run of the selected line; none when the list is empty.
    const TExecucao* Selecionada() const;
    // One undo of the run on its open database: the outcome, and the products changed
    // since the run as "code: what changed".
    struct TTentativa;
    // Runs off the window's thread, which goes on answering; Cancelar stops it.
    TTentativa Reverte(const TExecucao& Execucao, TIBDatabase& Db, bool IgnoraAlterados, const QString& Copia);
    void Habilita(bool Value);
    // The selected run's details in the pane below the list.
    void MostraDetalhes();

    TConfiguracaoDiario FDiario;
    TAcessoBancos FAcesso;
    std::optional<TTipoCopia> FCopiaAntes;
    QString FBanco;
    IFileDialog& FFileDialog;
    std::vector<TExecucao> FExecucoes;
    bool FEmExecucao = false;
    bool FReverteu = false;
    // The undo running, while Cancelar (or Escape) may stop it.
    TCancelamento* FCancelamento = nullptr;

    QTableWidget* grdExecucoes = nullptr;
    QPlainTextEdit* txtDetalhes = nullptr;
    QLabel* lblInfo = nullptr;
    QProgressBar* Barra = nullptr;
    QPushButton* btnDesfazer = nullptr;
    QPushButton* btnSalvarRelatorio = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnCancelar = nullptr;
    std::unique_ptr<TQtGauge> FBarra;
    std::unique_ptr<TQtLabel> FLblInfo;
};

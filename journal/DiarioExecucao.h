#pragma once

#include <memory>

#include "controllers/DiarioCorrecao.h"
#include "journal/ConfiguracaoDiario.h"

class TDiario;
class TRegistroExecucao;
struct TOpcoesCorrecao;

// The journal of one correction run, the window's or the command line's: what the run's
// bracket tells it goes to the journal in the configured folder, opened when the run
// starts. An error opening or writing the journal before the commit stops the run, which
// is then rolled back: a run that commits is always journalled.
class TDiarioExecucao final : public IDiarioCorrecao {
public:
    // CopiaSeguranca: the backup taken just before the run, if any.
    explicit TDiarioExecucao(const QString& Pasta, const QString& CopiaSeguranca = QString());
    ~TDiarioExecucao() override;

    void Comeca(const TIBDatabase& Db, const TStringList& MParams, bool pAtualizaProdutos, bool pSimulacao) override;
    void ProdutoCorrigido(const TProdutoCorrigido& Produto) override;
    void Recomeca() override;
    // Nothing held: the products' last block is written by VaiConfirmar.
    void Concluidos() override {}
    void VaiConfirmar(const TContagemExecucao& Contagem) override;
    void Terminou(TFimCorrecao Fim, const QString& Mensagem, const TContagemExecucao& Contagem) noexcept override;

    // The run's number in the journal; 0 before it starts.
    int64_t Id() const;
    // False when the journal could not record how the run ended (a full disk after the
    // commit): the run stays "pendente" until a reader settles it by its database.
    bool FimRegistrado() const;

private:
    QString FPasta;
    QString FCopia;
    std::unique_ptr<TDiario> FDiario;
    std::unique_ptr<TRegistroExecucao> FRegistro;
};

// Journals the run of these options as the settings say: the options point at the journal
// returned, which must outlive the run; nothing when the settings turn the journal off.
// CopiaSeguranca as above.
std::unique_ptr<TDiarioExecucao> LigaDiario(TOpcoesCorrecao& Opcoes, const TConfiguracaoDiario& Configuracao,
                                            const QString& CopiaSeguranca = QString());

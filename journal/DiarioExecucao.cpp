/*
 * Opens the journal when a run starts, gathers what identifies the run from its database and
 * options, and passes each later event on to the run's record. Comeca must succeed before
 * ProdutoCorrigido, Recomeca or VaiConfirmar, which use FRegistro unchecked; Terminou,
 * FimRegistrado and Id also work without it. LigaDiario ties such a journal to a run's options.
 */
#include "journal/DiarioExecucao.h"

#include "controllers/ProdutosController.h"
#include "db/ConnectionString.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "journal/Diario.h"
#include "journal/RegistroExecucao.h"

TDiarioExecucao::TDiarioExecucao(const QString& Pasta, const QString& CopiaSeguranca)
    : FPasta(Pasta), FCopia(CopiaSeguranca)
{
}

// Defaulted here, where both held types are complete. FRegistro is destroyed first, while the
// TDiario it refers to still exists.
TDiarioExecucao::~TDiarioExecucao() = default;

void TDiarioExecucao::Comeca(const TIBDatabase& Db, const TStringList& MParams, bool pAtualizaProdutos, bool pSimulacao)
{
    FDiario = std::make_unique<TDiario>(FPasta);
    TExecucao execucao;
    execucao.Tipo = TTipoExecucao::Correcao;
    execucao.Simulacao = pSimulacao;
    execucao.Inicio = QDateTime::currentDateTimeUtc();
    execucao.Banco = Db.DatabaseName();
    execucao.Conexao = ConexaoDoBanco(Db.DatabaseName());
    execucao.Servidor = ParseConnectionString(Db.DatabaseName()).Server;
    execucao.Usuario = Db.Param(QStringLiteral("user_name"));
    execucao.Conjunto = CharsetName(Db.Charset());
    execucao.AtualizaProdutos = pAtualizaProdutos;
    execucao.Transacao = Db.DefaultTransaction().Id();
    execucao.Copia = FCopia;
    FRegistro = std::make_unique<TRegistroExecucao>(*FDiario, execucao, MParams);
}

void TDiarioExecucao::ProdutoCorrigido(const TProdutoCorrigido& Produto)
{
    // 0 and false: these two fields carry meaning only for an undo.
    FRegistro->Grava(TProdutoDiario{Produto, 0, false});
}

void TDiarioExecucao::Recomeca()
{
    FRegistro->Recomeca();
}

void TDiarioExecucao::VaiConfirmar(const TContagemExecucao& Contagem)
{
    FRegistro->VaiConfirmar(Contagem);
}

void TDiarioExecucao::Terminou(TFimCorrecao Fim, const QString& Mensagem, const TContagemExecucao& Contagem) noexcept
{
    // Comeca may have thrown before FRegistro was set; there is then no record to end, and
    // FimRegistrado reads true.
    if (FRegistro)
        FRegistro->Terminou(Fim, Mensagem, Contagem);
}

bool TDiarioExecucao::FimRegistrado() const
{
    return !FRegistro || FRegistro->FimRegistrado();
}

int64_t TDiarioExecucao::Id() const
{
    return FRegistro ? FRegistro->Id() : 0;
}

std::unique_ptr<TDiarioExecucao> LigaDiario(TOpcoesCorrecao& Opcoes, const TConfiguracaoDiario& Configuracao,
                                            const QString& CopiaSeguranca)
{
    std::unique_ptr<TDiarioExecucao> diario;
    if (Configuracao.Ativo)
        diario = std::make_unique<TDiarioExecucao>(Configuracao.Pasta, CopiaSeguranca);
    // Set even when the journal is off, so that a pointer left by an earlier run is cleared.
    Opcoes.Diario = diario.get();
    return diario;
}

#include "journal/RegistroExecucao.h"

#include "journal/Sqlite.h"

namespace {

// The synced commit: in write-ahead mode, syncing the log also makes every commit
// before it in the log durable.
class TSincronizado {
public:
    explicit TSincronizado(TBancoSqlite& banco) : FBanco(banco) { FBanco.Executa("PRAGMA synchronous = FULL"); }
    ~TSincronizado()
    {
        try {
            FBanco.Executa("PRAGMA synchronous = NORMAL");
        } catch (const std::exception&) {
            // Only later commits are synced more than they need.
        }
    }
    TSincronizado(const TSincronizado&) = delete;
    TSincronizado& operator=(const TSincronizado&) = delete;

private:
    TBancoSqlite& FBanco;
};

} // namespace

TRegistroExecucao::TRegistroExecucao(TDiario& Diario, const TExecucao& Execucao, const TStringList& Parametros)
    : FDiario(Diario), FExecucao(Execucao)
{
    FExecucao.Estado = TEstadoExecucao::Andamento;
    FExecucao.Id = FDiario.FInsere(FExecucao, Parametros);
    FGravador.emplace(FDiario.Banco(), FExecucao.Id);
}

void TRegistroExecucao::Grava(const TProdutoDiario& Produto)
{
    FGravador->Grava(Produto);
}

void TRegistroExecucao::Contagens(const TContagemExecucao& Contagem)
{
    FExecucao.Detalhes = Contagem.Detalhes;
    FExecucao.Produtos = Contagem.Produtos;
    FExecucao.Ignorados = Contagem.Ignorados;
}

void TRegistroExecucao::VaiConfirmar(const TContagemExecucao& Contagem)
{
    Contagens(Contagem);
    const TSincronizado sincronizado(FDiario.Banco());
    TTransacaoSqlite transacao(FDiario.Banco());
    FGravador->Descarrega();
    FExecucao.Estado = TEstadoExecucao::Pendente;
    FDiario.PTermina(FExecucao);
    transacao.Confirma();
}

void TRegistroExecucao::Terminou(TFimCorrecao Fim, const QString& Mensagem, const TContagemExecucao& Contagem) noexcept
{
    try {
        const bool nadaGravado = Fim == TFimCorrecao::Desfeita;
        FExecucao.Estado = Fim == TFimCorrecao::Confirmada ? TEstadoExecucao::Confirmada
                           : Fim == TFimCorrecao::Simulada ? TEstadoExecucao::Simulada
                                                           : TEstadoExecucao::Desfeita;
        FExecucao.Mensagem = Mensagem;
        FExecucao.Fim = QDateTime::currentDateTimeUtc();
        Contagens(nadaGravado ? TContagemExecucao() : Contagem);
        TTransacaoSqlite transacao(FDiario.Banco());
        if (nadaGravado)
            FDiario.PApagaProdutos(FExecucao.Id);
        else
            FGravador->Descarrega();
        FDiario.PTermina(FExecucao);
        transacao.Confirma();
    } catch (const std::exception&) {
        // The run stays "andamento" or "pendente"; whoever reads the journal next settles it.
        FFimRegistrado = false;
    }
}

QString FFimNaoRegistrado(int64_t Id)
{
    return QStringLiteral("A execução %1 foi gravada no banco, mas o diário de correções não pôde registrar o seu "
                          "fim: ela fica pendente no diário até que o histórico (history) a confira com o banco.")
        .arg(Id);
}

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

void TRegistroExecucao::Contagens(int Detalhes, int Produtos, int Ignorados)
{
    FExecucao.Detalhes = Detalhes;
    FExecucao.Produtos = Produtos;
    FExecucao.Ignorados = Ignorados;
}

void TRegistroExecucao::Pendente()
{
    const TSincronizado sincronizado(FDiario.Banco());
    TTransacaoSqlite transacao(FDiario.Banco());
    FGravador->Descarrega();
    FExecucao.Estado = TEstadoExecucao::Pendente;
    FDiario.PTermina(FExecucao);
    transacao.Confirma();
}

bool TRegistroExecucao::Termina(TEstadoExecucao Estado, const QString& Mensagem) noexcept
{
    try {
        const bool nadaGravado = Estado == TEstadoExecucao::Desfeita;
        FExecucao.Estado = Estado;
        FExecucao.Mensagem = Mensagem;
        FExecucao.Fim = QDateTime::currentDateTimeUtc();
        if (nadaGravado)
            Contagens(0, 0, 0);
        TTransacaoSqlite transacao(FDiario.Banco());
        if (nadaGravado)
            FDiario.PApagaProdutos(FExecucao.Id);
        else
            FGravador->Descarrega();
        FDiario.PTermina(FExecucao);
        transacao.Confirma();
        return true;
    } catch (const std::exception&) {
        // The run stays "andamento" or "pendente"; whoever reads the journal next settles it.
        return false;
    }
}

QString FFimNaoRegistrado(int64_t Id)
{
    return QStringLiteral("A execução %1 foi gravada no banco, mas o diário de correções não pôde registrar o seu "
                          "fim: ela fica pendente no diário até que o histórico (history) a confira com o banco.")
        .arg(Id);
}

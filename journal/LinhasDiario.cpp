#include "journal/LinhasDiario.h"

#include <algorithm>

#include "journal/PacoteProdutos.h"

namespace {

// Products per block, and the block's size past which it is written anyway.
const int kProdutosPorBloco = 512;
const int kBytesPorBloco = 256 * 1024;

// A block's id is its run's number in the high 32 bits and its place in the run below: the
// table's one B-tree keeps each run's blocks together and in order, without an index.
int64_t PrimeiroId(int64_t execucao)
{
    return execucao << 32;
}

int64_t UltimoId(int64_t execucao)
{
    return PrimeiroId(execucao) | 0xFFFFFFFFLL;
}

} // namespace

QString EsquemaProdutos()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS produtos ("
                          " id INTEGER PRIMARY KEY,"
                          " primeiro INTEGER NOT NULL,"   // the walk number of the block's first product
                          " quantidade INTEGER NOT NULL,"
                          " dados BLOB NOT NULL)");
}

QString FFaixaProdutos()
{
    return QStringLiteral("id BETWEEN ?1 AND ?2");
}

void LigaFaixaProdutos(TComandoSqlite& Comando, int64_t Execucao)
{
    Comando.LigaInteiro(1, PrimeiroId(Execucao));
    Comando.LigaInteiro(2, UltimoId(Execucao));
}

TGravadorProdutos::TGravadorProdutos(TBancoSqlite& Banco, int64_t Execucao)
    : FInsere(Banco, QStringLiteral("INSERT INTO produtos (id, primeiro, quantidade, dados) VALUES (?, ?, ?, ?)")),
      FProximoId(PrimeiroId(Execucao))
{
}

void TGravadorProdutos::Grava(const TProdutoDiario& Produto)
{
    if (FNoBloco == 0) {
        FBloco.clear();
        FPrimeiro = Produto.Produto.Numero;
        FEmpacotador.emplace(FBloco);
    }
    FEmpacotador->Empacota(Produto);
    if (++FNoBloco >= kProdutosPorBloco || FBloco.size() >= kBytesPorBloco)
        Descarrega();
}

void TGravadorProdutos::Descarrega()
{
    if (FNoBloco == 0)
        return;
    if (FProximoId > UltimoId(FProximoId >> 32))
        throw EDiario(QStringLiteral("Uma execução não cabe no diário de correções."));
    FInsere.LigaInteiro(1, FProximoId);
    FInsere.LigaInteiro(2, FPrimeiro);
    FInsere.LigaInteiro(3, FNoBloco);
    FInsere.LigaBytes(4, FBloco);
    FInsere.Executa();
    ++FProximoId;
    FNoBloco = 0;
}

TLeitorProdutos::TLeitorProdutos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo)
    : FLe(Banco, QStringLiteral("SELECT quantidade, dados FROM produtos WHERE %1 ORDER BY id %2")
                     .arg(FFaixaProdutos(), DoUltimo ? QStringLiteral("DESC") : QStringLiteral("ASC"))),
      FDoUltimo(DoUltimo)
{
    LigaFaixaProdutos(FLe, Execucao);
}

bool TLeitorProdutos::Proximo(TProdutoDiario& Produto)
{
    if (FPosicao >= FBloco.size()) {
        FBloco.clear();
        FPosicao = 0;
        if (!FLe.Proxima())
            return false;
        FBloco = FDesempacota(FLe.Bytes(1));
        if (FBloco.size() != std::size_t(FLe.Inteiro(0)))
            throw EDiario(QStringLiteral("Um bloco do diário de correções está danificado."));
        if (FDoUltimo)
            std::reverse(FBloco.begin(), FBloco.end());
    }
    Produto = std::move(FBloco[FPosicao++]);
    return true;
}

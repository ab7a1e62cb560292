#include "journal/LinhasDiario.h"

#include <QCryptographicHash>
#include <QtEndian>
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

[[noreturn]] void BlocoDanificado()
{
    throw EDiario(QStringLiteral("Um bloco do diário de correções está danificado."));
}

// The block's checksum covers its place and count too, so that a block moved to another
// run or place, or given another count, fails it like a changed byte.
QByteArray Soma(int64_t id, int primeiro, int quantidade, const QByteArray& dados)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const qint64 campo : {qint64(id), qint64(primeiro), qint64(quantidade)}) {
        const qint64 le = qToLittleEndian(campo);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&le), sizeof le));
    }
    hash.addData(dados);
    return hash.result();
}

} // namespace

QString EsquemaProdutos()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS produtos ("
                          " id INTEGER PRIMARY KEY,"
                          " primeiro INTEGER NOT NULL,"   // the walk number of the block's first product
                          " quantidade INTEGER NOT NULL,"
                          " dados BLOB NOT NULL,"
                          " soma BLOB)");
}

QString MigracaoProdutosSemSoma()
{
    return QStringLiteral("ALTER TABLE produtos ADD COLUMN soma BLOB");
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
    : FInsere(Banco,
              QStringLiteral("INSERT INTO produtos (id, primeiro, quantidade, dados, soma) VALUES (?, ?, ?, ?, ?)")),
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
    FInsere.LigaBytes(5, Soma(FProximoId, FPrimeiro, FNoBloco, FBloco));
    FInsere.Executa();
    ++FProximoId;
    FNoBloco = 0;
}

TLeitorBlocos::TLeitorBlocos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo)
    : FLe(Banco, QStringLiteral("SELECT id, primeiro, quantidade, dados, soma FROM produtos WHERE %1 ORDER BY id %2")
                     .arg(FFaixaProdutos(), DoUltimo ? QStringLiteral("DESC") : QStringLiteral("ASC"))),
      FPrimeiroId(PrimeiroId(Execucao))
{
    LigaFaixaProdutos(FLe, Execucao);
}

bool TLeitorBlocos::Proximo(TBlocoArmazenado& Bloco)
{
    if (!FLe.Proxima())
        return false;
    const int64_t id = FLe.Inteiro(0);
    Bloco.Posicao = id - FPrimeiroId;
    Bloco.Quantidade = int(FLe.Inteiro(2));
    Bloco.Dados = FLe.Bytes(3);
    const QByteArray soma = FLe.Bytes(4);
    Bloco.TemSoma = !soma.isEmpty();
    Bloco.SomaConfere = Bloco.TemSoma && soma == Soma(id, int(FLe.Inteiro(1)), Bloco.Quantidade, Bloco.Dados);
    return true;
}

TLeitorProdutos::TLeitorProdutos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo)
    : FLe(Banco, Execucao, DoUltimo), FDoUltimo(DoUltimo)
{
}

bool TLeitorProdutos::Proximo(TProdutoDiario& Produto)
{
    if (FPosicao >= FBloco.size()) {
        FBloco.clear();
        FPosicao = 0;
        TBlocoArmazenado bloco;
        if (!FLe.Proximo(bloco))
            return false;
        if (bloco.TemSoma && !bloco.SomaConfere)
            BlocoDanificado();
        FBloco = FDesempacota(bloco.Dados);
        if (FBloco.size() != std::size_t(bloco.Quantidade))
            BlocoDanificado();
        if (FDoUltimo)
            std::reverse(FBloco.begin(), FBloco.end());
    }
    Produto = std::move(FBloco[FPosicao++]);
    return true;
}

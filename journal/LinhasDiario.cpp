/*
 * Stores a run's products as rows of packed blocks and reads them back. Grava packs products into
 * FBloco until a limit is reached, Fecha gives the block its id, and Escreve inserts it with its
 * checksum, on the caller's thread or the writer's. Descarrega must be called at the end, since
 * destroying the writer does not save the block begun. Reading goes the other way: TLeitorBlocos
 * fetches and checks rows, and TLeitorProdutos unpacks them one block at a time.
 */
#include "journal/LinhasDiario.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>
#include <utility>

#include "journal/PacoteProdutos.h"

namespace {

// Products per block, and the block's size past which it is written anyway.
const int kProdutosPorBloco = 512;
const int kBytesPorBloco = 256 * 1024;

// A block's id is its run's number in the high 32 bits and its place in the run below: the
// table's one B-tree keeps each run's blocks together and in order, without an index.
int64_t PrimeiroId(int64_t execucao)
{
    // Run 3 owns ids 12884901888 to 17179869183, and run 4 starts at the next one.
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
    // Each field is hashed as eight little-endian bytes, so the sum does not depend on the
    // machine's byte order.
    for (const qint64 campo : {qint64(id), qint64(primeiro), qint64(quantidade)}) {
        const qint64 le = qToLittleEndian(campo);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&le), sizeof le));
    }
    hash.addData(dados);
    return hash.result();
}

}  // namespace

QString EsquemaProdutos()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS produtos ("
                          " id INTEGER PRIMARY KEY,"
                          " primeiro INTEGER NOT NULL,"  // the walk number of the block's first product
                          " quantidade INTEGER NOT NULL,"
                          " dados BLOB NOT NULL,"
                          " soma BLOB)");
}

QString MigracaoProdutosSemSoma()
{
    // Rows already there get NULL in the new column, which is why soma, unlike the others, is not
    // declared NOT NULL.
    return QStringLiteral("ALTER TABLE produtos ADD COLUMN soma BLOB");
}

QString FaixaProdutos()
{
    // The parameters are numbered: a statement that adds its own must leave 1 and 2 to the range.
    return QStringLiteral("id BETWEEN ?1 AND ?2");
}

void LigaFaixaProdutos(TComandoSqlite& Comando, int64_t Execucao)
{
    Comando.LigaInteiro(1, PrimeiroId(Execucao));
    Comando.LigaInteiro(2, UltimoId(Execucao));
}

void ApagaBlocos(TBancoSqlite& Banco, int64_t Execucao)
{
    TComandoSqlite c(Banco, QStringLiteral("DELETE FROM produtos WHERE ") + FaixaProdutos());
    LigaFaixaProdutos(c, Execucao);
    c.Executa();
}

TGravadorProdutos::TGravadorProdutos(TBancoSqlite& Banco, int64_t Execucao, bool EmSegundoPlano)
    : FBanco(Banco), FExecucao(Execucao),
      FInsere(Banco,
              QStringLiteral("INSERT INTO produtos (id, primeiro, quantidade, dados, soma) VALUES (?, ?, ?, ?, ?)")),
      FProximoId(PrimeiroId(Execucao))
{
    // Without FEscrita, blocks are written inline. The lambda keeps this, so the object must stay
    // where it was built.
    if (EmSegundoPlano)
        FEscrita = std::make_unique<TEscritaEmSegundoPlano>([this](const TBlocoPronto& bloco) { Escreve(bloco); });
}

TGravadorProdutos::~TGravadorProdutos() = default;

void TGravadorProdutos::Grava(const TProdutoDiario& Produto)
{
    // Each block gets a new packer that remembers no earlier row, so that it can be unpacked on
    // its own.
    if (FNoBloco == 0) {
        FBloco.clear();
        FPrimeiro = Produto.Produto.Numero;
        FEmpacotador.emplace(FBloco);
    }
    FEmpacotador->Empacota(Produto);
    // The limits are tested after packing, so a product is never split: a block may pass 262144
    // bytes by part of its last product.
    if (++FNoBloco < kProdutosPorBloco && FBloco.size() < kBytesPorBloco)
        return;
    if (FEscrita)
        FEscrita->Entrega(Fecha());
    else
        Escreve(Fecha());
}

void TGravadorProdutos::Aguarda()
{
    // The failure returned is dropped here but stays in FEscrita, so Descarrega or Recomeca still
    // raises it.
    if (FEscrita)
        FEscrita->Aguarda();
}

void TGravadorProdutos::Descarrega()
{
    // The thread must be idle first: the last block is written from this thread through the same
    // FInsere, and has to follow the ones handed over.
    if (FEscrita) {
        if (const std::exception_ptr falha = FEscrita->Aguarda())
            std::rethrow_exception(falha);
    }
    if (FNoBloco > 0)
        Escreve(Fecha());
}

void TGravadorProdutos::Recomeca()
{
    if (FEscrita) {
        // A failure is permanent in FEscrita: if the walk went on, every new block would be
        // discarded.
        if (const std::exception_ptr falha = FEscrita->Aguarda())
            std::rethrow_exception(falha);
    }
    ApagaBlocos(FBanco, FExecucao);
    // Ids can start over only because the old rows are gone; id is the primary key, and a repeated
    // one would be refused.
    FProximoId = PrimeiroId(FExecucao);
    FNoBloco = 0;
    FBloco.clear();
    FEmpacotador.reset();
}

TBlocoPronto TGravadorProdutos::Fecha()
{
    if (FProximoId > UltimoId(FExecucao))
        throw EDiario(QStringLiteral("Uma execução não cabe no diário de correções."));
    // Braced values are evaluated left to right. Setting FNoBloco to 0 is what makes the next
    // Grava begin a block.
    return {FProximoId++, FPrimeiro, std::exchange(FNoBloco, 0), std::exchange(FBloco, QByteArray())};
}

void TGravadorProdutos::Escreve(const TBlocoPronto& Bloco)
{
    FInsere.LigaInteiro(1, Bloco.Id);
    FInsere.LigaInteiro(2, Bloco.Primeiro);
    FInsere.LigaInteiro(3, Bloco.Quantidade);
    FInsere.LigaBytes(4, Bloco.Dados);
    FInsere.LigaBytes(5, Soma(Bloco.Id, Bloco.Primeiro, Bloco.Quantidade, Bloco.Dados));
    FInsere.Executa();
}

TLeitorBlocos::TLeitorBlocos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo)
    : FLe(Banco, QStringLiteral("SELECT id, primeiro, quantidade, dados, soma FROM produtos WHERE %1 ORDER BY id %2")
                     .arg(FaixaProdutos(), DoUltimo ? QStringLiteral("DESC") : QStringLiteral("ASC"))),
      FPrimeiroId(PrimeiroId(Execucao))
{
    LigaFaixaProdutos(FLe, Execucao);
}

bool TLeitorBlocos::Proximo(TBlocoArmazenado& Bloco)
{
    if (!FLe.Proxima())
        return false;
    const int64_t id = FLe.Inteiro(0);
    // For run 3, id 12884901890 gives place 2. The place comes from the id, not from counting
    // rows, so a missing block leaves a gap.
    Bloco.Posicao = id - FPrimeiroId;
    Bloco.Quantidade = int(FLe.Inteiro(2));
    Bloco.Dados = FLe.Bytes(3);
    const QByteArray soma = FLe.Bytes(4);
    Bloco.TemSoma = !soma.isEmpty();
    // SomaConfere is also false for a block without a checksum; test TemSoma first to tell that
    // from damage.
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
        FBloco = Desempacota(bloco.Dados);
        // For blocks without a checksum, this count is the check that notices whole products lost
        // from the end.
        if (FBloco.size() != std::size_t(bloco.Quantidade))
            BlocoDanificado();
        // A block unpacks only forwards, since its values refer to earlier rows. Blocks 2, 1, 0
        // arrive in that order, and reversing each one gives the full backward walk.
        if (FDoUltimo)
            std::reverse(FBloco.begin(), FBloco.end());
    }
    Produto = std::move(FBloco[FPosicao++]);
    return true;
}

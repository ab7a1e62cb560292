#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "journal/EscritaEmSegundoPlano.h"
#include "journal/PacoteProdutos.h"
#include "journal/Sqlite.h"

// The table of the journal's products. A row holds a block of a run's products, in walk
// order, packed with their values' exact kinds: a run of a million products is a few
// thousand rows, written in a fraction of the time one row per product would take. Each
// block carries a checksum of its place, its count and its bytes; blocks written before
// checksums were kept have none.
QString EsquemaProdutos();
// Brings a journal's table of products written without checksums to this layout.
QString MigracaoProdutosSemSoma();
// The condition that picks a run's blocks, and its two parameters bound for a run.
QString FaixaProdutos();
void LigaFaixaProdutos(TComandoSqlite& Comando, int64_t Execucao);
// Removes a run's blocks.
void ApagaBlocos(TBancoSqlite& Banco, int64_t Execucao);

// A run's blocks as stored, in order, each with its place in the run (from 0) and whether
// its checksum holds. Raises EDiario only when the journal cannot be read.
struct TBlocoArmazenado {
    int64_t Posicao = 0;
    int Quantidade = 0;
    QByteArray Dados;
    bool TemSoma = false;
    bool SomaConfere = false;
};
class TLeitorBlocos {
public:
    TLeitorBlocos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo);
    bool Proximo(TBlocoArmazenado& Bloco);

private:
    TComandoSqlite FLe;
    int64_t FPrimeiroId;
};

// Appends a run's products as they come: each full block is one insert, committed on its
// own, so the journal is held only while a block is written. EmSegundoPlano, full blocks
// are written on a thread of their own while the run goes on, and a block that could not
// be written raises at a later Grava or at Descarrega; the connection is not the caller's
// until Aguarda. Descarrega writes the block begun, in the transaction the caller may
// have open. Recomeca forgets every product written, for a walk that starts again.
class TGravadorProdutos {
public:
    TGravadorProdutos(TBancoSqlite& Banco, int64_t Execucao, bool EmSegundoPlano);
    ~TGravadorProdutos();
    void Grava(const TProdutoDiario& Produto);
    // Waits for the blocks handed to the thread, whatever became of them.
    void Aguarda();
    void Descarrega();
    void Recomeca();

private:
    // The block begun, given the next place; the next product begins another.
    TBlocoPronto Fecha();
    void Escreve(const TBlocoPronto& Bloco);

    TBancoSqlite& FBanco;
    int64_t FExecucao;
    TComandoSqlite FInsere;
    int64_t FProximoId;
    QByteArray FBloco;
    std::optional<TEmpacotador> FEmpacotador;
    int FNoBloco = 0;
    int FPrimeiro = 0;
    // After FInsere, which it uses: it ends first.
    std::unique_ptr<TEscritaEmSegundoPlano> FEscrita;
};

// Reads a run's products back one by one, in walk order or from the last one; no more
// than one block is held at a time. A block whose checksum fails raises EDiario.
class TLeitorProdutos {
public:
    TLeitorProdutos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo);
    bool Proximo(TProdutoDiario& Produto);

private:
    TLeitorBlocos FLe;
    bool FDoUltimo;
    std::vector<TProdutoDiario> FBloco;
    std::size_t FPosicao = 0;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "journal/PacoteProdutos.h"
#include "journal/Sqlite.h"

// The table of the journal's products. A row holds a block of a run's products, in walk
// order, packed with their values' exact kinds: a run of a million products is a few
// thousand rows, written in a fraction of the time one row per product would take.
QString EsquemaProdutos();
// The condition that picks a run's blocks, and its two parameters bound for a run.
QString FFaixaProdutos();
void LigaFaixaProdutos(TComandoSqlite& Comando, int64_t Execucao);

// Appends a run's products as they come: each full block is one insert, committed on its
// own, so the journal is held only while a block is written. Descarrega writes the block
// begun, in the transaction the caller may have open.
class TGravadorProdutos {
public:
    TGravadorProdutos(TBancoSqlite& Banco, int64_t Execucao);
    void Grava(const TProdutoDiario& Produto);
    void Descarrega();

private:
    TComandoSqlite FInsere;
    int64_t FProximoId;
    QByteArray FBloco;
    std::optional<TEmpacotador> FEmpacotador;
    int FNoBloco = 0;
    int FPrimeiro = 0;
};

// Reads a run's products back one by one, in walk order or from the last one; no more
// than one block is held at a time.
class TLeitorProdutos {
public:
    TLeitorProdutos(TBancoSqlite& Banco, int64_t Execucao, bool DoUltimo);
    bool Proximo(TProdutoDiario& Produto);

private:
    TComandoSqlite FLe;
    bool FDoUltimo;
    std::vector<TProdutoDiario> FBloco;
    std::size_t FPosicao = 0;
};

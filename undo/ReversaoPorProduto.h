#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "controllers/ProdutoCorrigido.h"
#include "db/IBQuery.h"

class TIBDatabase;
struct TValoresCorrecao;

// The PRODUTO rows of a product the run's update changed, which the undo must check and
// write back; a row that appeared or vanished during the run's writes was not changed by
// the run's update.
std::vector<const TLinhaCorrigida*> LinhasAlteradas(const TProdutoCorrigido& Produto);

// The undo of a run one product at a time, its statements prepared once: the reference
// every faster way of undoing must agree with, and what names each change found.
class TReversaoPorProduto {
public:
    TReversaoPorProduto(TIBDatabase& Db, const TValoresCorrecao& Valores);

    // What changed in the product since the run, in words; the detail row's record version.
    QStringList Verifica(const TProdutoCorrigido& Produto, int64_t& Versao);

    // Deletes the detail row and writes the PRODUTO rows back; the rows written back.
    int Reverte(const TProdutoCorrigido& Produto);

private:
    static void ComparaLinha(const TIBQuery& q, int Primeira, const TLinhaCorrigida& Linha,
                             const TProdutoCorrigido& Produto, QStringList& Alteracoes);

    TIBQuery FVerifica;
    TIBQuery FLinha;
    TIBQuery FRemove;
    TIBQuery FRestaura;
    const TValoresCorrecao& FValores;
    TParam* FChaveDetalhe = nullptr;
    TParam* FChavePrimeiraLinha = nullptr;
    int FColunaLinha = 0;
    TParam* FChaveLinha = nullptr;
    TParam* FChaveRemove = nullptr;
    std::vector<TParam*> FValoresRestaura;
    TParam* FChaveRestaura = nullptr;
};

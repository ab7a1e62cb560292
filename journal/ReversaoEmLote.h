#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "db/IBQuery.h"
#include "journal/ProdutoDiario.h"

class TIBDatabase;
struct TValoresCorrecao;

// The undo of a run a batch of products at a time, in one statement each: the database
// takes them in order and, for each, checks that it is as the run left it and writes it
// back, stopping before the first one that may have changed. Its check is stricter than
// the one-product undo's (texts compared byte for byte as well), so a product it passes
// is one that undo would pass too; the one it stops at is left to that undo, which
// names what changed or finds nothing did.
class TReversaoEmLote {
public:
    static constexpr int Tamanho = 32;   // products a statement takes

    // The statement reads the detail rows' record versions, which Firebird 3 brought.
    static bool Suportado(const TIBDatabase& Db);
    // A product the batch can take: at most one PRODUTO row the run changed.
    static bool Cabe(const TProdutoCorrigido& Produto);

    TReversaoEmLote(TIBDatabase& Db, const TValoresCorrecao& Valores);
    ~TReversaoEmLote();

    // Takes the first products of Produtos, up to Tamanho, and writes back (when Escreve;
    // otherwise only checks) as many as it can in order; the detail rows' record versions
    // of those, in order. Nothing of the product it stopped at is written.
    std::vector<int64_t> Reverte(const std::deque<TProdutoDiario>& Produtos, bool Escreve);

private:
    // One product's parameters; the seven values after and before are the statement's own
    // when its products share them.
    struct TLugar {
        TParam* ChaveDetalhe;
        TParam* CodigoDetalhe;
        TParam* ChaveLinha;
        TParam* CodigoLinha;
        std::vector<TParam*> Depois;
        std::vector<TParam*> Antes;
    };
    struct TComandoLote {
        explicit TComandoLote(TIBDatabase* Db) : Bloco(Db) {}
        TIBQuery Bloco;
        TParam* Escreve = nullptr;
        TLugar Comuns{};
        std::vector<TLugar> Lugares;
    };
    // Prepared the first time a batch needs it.
    TComandoLote& Comando(bool Comuns);

    TIBDatabase& FDb;
    const TValoresCorrecao& FValores;
    std::unique_ptr<TComandoLote> FProprios;
    std::unique_ptr<TComandoLote> FComuns;
};

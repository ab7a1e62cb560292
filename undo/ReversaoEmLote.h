#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "db/IBQuery.h"
#include "journal/ProdutoDiario.h"

class TIBDatabase;
struct TValoresCorrecao;

// The undo of a run a batch of products at a time, in few statements: the database takes
// them in order and, for each, checks that it is as the run left it and writes it back,
// stopping before the first one that may have changed. Its check is stricter than the
// one-product undo's (texts compared byte for byte as well), so a product it passes is one
// that undo would pass too; the one it stops at is left to that undo, which names what
// changed or finds nothing did.
// Products whose changed PRODUTO rows share their seven values after and before (most runs
// find and leave every product alike) go to a statement that loops over their keys and
// codes, packed in two parameters: hundreds of products a round trip. Others go, Lugares
// at a time, to a statement whose steps are written out per product on its own
// parameters: each product takes four of the 256 contexts Firebird 3 allows a statement.
class TReversaoEmLote {
public:
    static constexpr int Tamanho = 1000;  // products Reverte takes
    static constexpr int Lugares = 32;    // products of their own values a statement takes

    // The statement reads the detail rows' record versions, which Firebird 3 brought.
    static bool Suportado(const TIBDatabase& Db);
    // A product the batch can take: at most one PRODUTO row the run changed.
    static bool Cabe(const TProdutoCorrigido& Produto);

    // A batch's statement: its steps written out per product, for Produtos of them, or the
    // loop over up to Produtos products that share their values.
    struct TFormaLote {
        bool EmLaco = false;
        int Produtos = Lugares;
    };
    // The statement's text, for the database's columns and the run's detail values.
    static QString TextoDoLote(TIBDatabase& Db, const TValoresCorrecao& Valores, const TFormaLote& Forma);
    // The products the loop takes, its packed parameters each within a VARCHAR.
    static int CapacidadeDoLaco(TIBDatabase& Db);

    TReversaoEmLote(TIBDatabase& Db, const TValoresCorrecao& Valores);
    ~TReversaoEmLote();

    // Takes the first products of Produtos, up to Tamanho, and writes back (when Escreve;
    // otherwise only checks) as many as it can in order; the detail rows' record versions
    // of those, in order. Nothing of the product it stopped at is written.
    std::vector<int64_t> Reverte(const std::deque<TProdutoDiario>& Produtos, bool Escreve);

private:
    // One product's parameters; the seven values after and before.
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
        std::vector<TLugar> Lugares;
    };
    // The loop over products that share their values: those values once, then how many,
    // their keys (detail row's, PRODUTO row's or zeros, 8 bytes each) and their codes
    // (each after its length in three digits).
    struct TComandoLaco {
        explicit TComandoLaco(TIBDatabase* Db) : Bloco(Db) {}
        TIBQuery Bloco;
        TParam* Escreve = nullptr;
        TLugar Valores{};
        TParam* Quantos = nullptr;
        TParam* Chaves = nullptr;
        TParam* Codigos = nullptr;
        int Capacidade = 0;  // products the parameters hold
    };
    // Prepared the first time a batch needs it.
    TComandoLote& Comando();
    TComandoLaco& Laco();
    // The products from Inicio on, up to Quantos, of their own values, or sharing the
    // seven values of the first one's changed row (Linhas[k]: the changed row of product
    // k, if any); the versions of those written back. Fewer than Quantos: it stopped
    // before a product that may have changed.
    std::vector<int64_t> PorLugar(const std::deque<TProdutoDiario>& Produtos, std::size_t Inicio, std::size_t Quantos,
                                  const std::vector<const TLinhaCorrigida*>& Linhas, bool Escreve);
    std::vector<int64_t> EmLaco(const std::deque<TProdutoDiario>& Produtos, std::size_t Inicio, std::size_t Quantos,
                                const std::vector<const TLinhaCorrigida*>& Linhas, bool Escreve);

    TIBDatabase& FDb;
    const TValoresCorrecao& FValores;
    std::unique_ptr<TComandoLote> FPorLugar;
    std::unique_ptr<TComandoLaco> FLaco;
};

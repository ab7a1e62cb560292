#pragma once

#include <QString>
#include <exception>
#include <memory>

class IProdutosCorrigidos;
class TIBDatabase;
class TStringList;
struct TValoresCorrecao;

// Where the walk has got to: products 1 to Numero have been looked at, and written when
// they lacked their detail row.
class IAndamentoCorrecao {
public:
    virtual ~IAndamentoCorrecao() = default;
    virtual void Visto(int Numero) = 0;
    // The walk starts again from its first product: none has been looked at. It does so
    // for codes that repeat, or to find the product a failure belongs to.
    virtual void Recomeca(bool CodigosRepetidos) = 0;
    // Product Numero lacks its detail row and is being written now: a wait that follows
    // is for its rows.
    virtual void Escrevendo(int Numero, const QString& CodProd) = 0;
};

// A way of walking every product in the server's order, letting the database decide for
// each whether its detail row exists and, if not, writing it (and the product's tax
// columns when asked), exactly as asking product by product would.
class IPercursoCorrecao {
public:
    virtual ~IPercursoCorrecao() = default;
    virtual void Percorre(IAndamentoCorrecao& Andamento) = 0;
    // After an error of Percorre: the number of the product whose question or writes
    // failed, 0 when the error cannot be placed.
    virtual int ProdutoDaFalha() const = 0;
};

// What the walk needs. Without values (they did not convert), nothing is written: the
// first incomplete product raises ErroValores instead, as converting for it would have.
struct TParametrosPercurso {
    TIBDatabase& Db;
    const TStringList& MParams;
    bool AtualizaProdutos;
    const TValoresCorrecao* Valores;
    std::exception_ptr ErroValores;
    IProdutosCorrigidos* Corrigidos;
};

// The whole walk in one EXECUTE BLOCK where the server runs it; one statement per product
// otherwise, or when asked.
std::unique_ptr<IPercursoCorrecao> NovoPercurso(const TParametrosPercurso& Parametros, bool PorProduto);

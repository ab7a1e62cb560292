#pragma once

#include <exception>
#include <memory>

class IProdutosCorrigidos;
class TField;
class TIBDatabase;
class TStringList;
struct TValoresCorrecao;

// Where the walk's products go: in walk order, the database asks for each whether its
// detail row exists and, if not, writes it (and the product's tax columns when asked).
class IEscritaCorrecao {
public:
    virtual ~IEscritaCorrecao() = default;
    // The walk's next product; its code is the field's value as read. May write the
    // products gathered so far.
    virtual void Adiciona(int Numero, const TField& CodProd) = 0;
    // Writes what is gathered.
    virtual void Envia() = 0;
    // After an error of Adiciona or Envia: the number of the product whose question or
    // writes failed, 0 when the error cannot be placed.
    virtual int ProdutoDaFalha() const = 0;
};

// What the writes need. Without values (they did not convert), nothing is written: the
// first incomplete product raises ErroValores instead, as converting for it would have.
struct TParametrosEscrita {
    TIBDatabase& Db;
    const TStringList& MParams;
    bool AtualizaProdutos;
    const TValoresCorrecao* Valores;
    std::exception_ptr ErroValores;
    IProdutosCorrigidos* Corrigidos;
};

// One EXECUTE BLOCK for many products where the server runs them, one statement per
// product otherwise (or when asked).
std::unique_ptr<IEscritaCorrecao> FNovaEscrita(const TParametrosEscrita& Parametros, bool PorProduto);

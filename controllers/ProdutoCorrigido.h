#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "db/FieldValue.h"

// One PRODUTO row of a product the run corrected: its seven tax columns (ColunasImposto
// order) just before the product's update and as the update left them.
struct TLinhaCorrigida {
    QByteArray Chave;        // the row's RDB$DB_KEY
    bool TemAntes = false;   // false: the row appeared during the product's writes
    bool TemDepois = false;  // false: the row was gone after them
    std::array<TFieldValue, 7> Antes;
    std::array<TFieldValue, 7> Depois;
};

// A product the run gave its detail row to, as the database answered.
struct TProdutoCorrigido {
    int Numero = 0;                       // its place in the walk, from 1
    QString CodProd;                      // the code as read from PRODUTO
    QByteArray ChaveDetalhe;              // RDB$DB_KEY of the PRODUTODETALHE row it inserted
    std::vector<TLinhaCorrigida> Linhas;  // its PRODUTO rows; none when a trigger removed them
};

// The PRODUTO rows of the product the run's update wrote: those it found, when it was
// asked to update them.
int LinhasAtualizadas(const TProdutoCorrigido& Produto, bool pAtualizaProdutos);

// Told of every product the run corrects, in walk order, as the database reports it.
class IProdutosCorrigidos {
public:
    virtual ~IProdutosCorrigidos() = default;
    virtual void ProdutoCorrigido(const TProdutoCorrigido& Produto) = 0;
    // The walk starts again from its first product, none of its writes kept: the products
    // told so far are told again, or others instead.
    virtual void Recomeca() = 0;
    // The walk has told its last product and the run's transaction is still open: what
    // was held back to be asked of the database in one go is finished now.
    virtual void Concluidos() = 0;
};

// Told of every product of a run as its undo reaches it, from the last one the run wrote:
// with what was changed since the run (the product is then left as it is), or with
// nothing when the undo takes it back.
class IProdutosRevertidos {
public:
    virtual ~IProdutosRevertidos() = default;
    virtual void ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes) = 0;
    // The last product was told and the undo's transaction is still open: what was held
    // back to be asked of the database in one go is finished now.
    virtual void Concluidos() = 0;
};

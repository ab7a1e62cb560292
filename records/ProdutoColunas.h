#pragma once

#include <QString>
#include <array>
#include <variant>

#include "records/Produto.h"

// The columns of PRODUTO that the product record writes. The insert and the update are
// both built from this one table, so that neither can gain or lose a column alone.

// How a column's value is written into statement text.
enum class TFormaColuna {
    Texto,         // text literal
    Numero,        // number literal
    Inteiro,       // integer literal
    Data,          // 'dd.mm.yyyy'; the insert leaves the column out while it holds the empty date
    DataCadastro,  // text literal; empty: the insert leaves the column out, the update writes NULL
};

using TLeTexto = const QString& (TConverteProduto::*)() const;
using TLeNumero = double (TConverteProduto::*)() const;
using TLeInteiro = int (TConverteProduto::*)() const;

struct TColunaProduto {
    const char* Token;             // as the insert names it
    const char* TokenAtualizacao;  // as the update names it
    TFormaColuna Forma;
    std::variant<TLeTexto, TLeNumero, TLeInteiro> Le;
    int OrdemAtualizacao;  // 1-based place among the update's assignments; 0: never assigned

    constexpr bool Opcional() const { return Forma == TFormaColuna::Data || Forma == TFormaColuna::DataCadastro; }
};

constexpr int TotalColunasInsercao = 107;
constexpr int TotalColunasAtualizacao = 104;

// In the insert's order.
const std::array<TColunaProduto, TotalColunasInsercao>& ColunasDaInsercao();
// In the update's order.
const std::array<const TColunaProduto*, TotalColunasAtualizacao>& ColunasDaAtualizacao();

// The column's value as statement text; an empty registration date is the keyword NULL.
QString ValorSql(const TColunaProduto& Coluna, const TConverteProduto& Produto);

#pragma once

#include <QString>
#include <array>

#include "records/ValorColuna.h"

class TConverteProduto;

// The seven PRODUTO tax columns the run writes when asked, in the order of its update
// statement, which AtualizaColunasImposto builds from this table: the parameter that
// sets each and the product record's value for it.
struct TColunaImposto {
    const char* Coluna;
    const char* Parametro;
    TValorColuna (*Valor)(const char* parametro, const TConverteProduto& produto);
};

const std::array<TColunaImposto, 7>& ColunasImposto();

// The seven columns in the table's order, each after Prefixo, joined by ", ".
QString ListaColunasImposto(const QString& Prefixo);

// "UPDATE PRODUTO SET PRODUTO.CODTRIBUT00 = :PCODTRIBUT00, ..." (each column from its
// parameter, in the table's order), then " WHERE " and Onde: with "PRODUTO.CODPROD =
// :PCODPROD", the statement of FRetornaQueryAtualizaProdutos.
QString AtualizaColunasImposto(const QString& Onde);

#pragma once

#include <QString>
#include <vector>

#include "records/ValorColuna.h"

class TConverteProduto;
class TConverteProdutoDetalhe;
class TParam;
class TStringList;

// A parameter's text as the run reads a number or an integer: empty (or blank) is 0;
// anything else must convert as typed, else the conversion error is raised.
double NumeroDoParametro(const QString& Valor);
int InteiroDoParametro(const QString& Valor);

// Fill a record for one product from the parameter list, through the setters of the
// parameter table in the order of its filling, so that of several invalid values the
// first one is reported.
void PreencheDetalhe(TConverteProdutoDetalhe& Detalhe, const TStringList& MParams, const QString& CodProd);
void PreencheProduto(TConverteProduto& Produto, const TStringList& MParams, const QString& CodProd);

// What every incomplete product receives: the parameter list converted once, since it
// cannot change during a run.
struct TValoresCorrecao {
    std::vector<TValorColuna> Detalhe;  // the detail insert's columns after CODPROD
    std::vector<TValorColuna> Produto;  // the update's parameters, ColunasImposto order; empty unless asked
};

// Binds a value as the record's statement gives it to the database: a number the detail
// insert writes as a literal is rounded as the literal is; the update binds it as it is.
void LigaValor(TParam& Param, const TValorColuna& Valor, bool ComoLiteral);

// Raises the conversion error of the first invalid value.
TValoresCorrecao ValoresCorrecao(const TStringList& MParams, bool pAtualizaProdutos, TConverteProdutoDetalhe& Detalhe,
                                 TConverteProduto& Produto);

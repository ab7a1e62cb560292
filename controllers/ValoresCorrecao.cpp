/*
 * Converts the text parameter list into typed values and binds them to statements. Filling a
 * record walks the parameter table and visits each entry's setter, whose signature decides whether
 * the text is passed on or read as a number or an integer. ValoresCorrecao fills the caller's
 * records, takes their columns and clears them again, so those records serve as working space.
 * LigaValor hands such a value to a query parameter by its type.
 */
#include "controllers/ValoresCorrecao.h"

#include <variant>

#include "controllers/CamposParametros.h"
#include "controllers/ColunasImposto.h"
#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/NumberText.h"
#include "runtime/StringList.h"
#include "runtime/TextUtils.h"

namespace {

using D = TConverteProdutoDetalhe;
using P = TConverteProduto;

// Gives one parameter's value to the record its setter belongs to, when that record is
// being filled.
struct TAplicaValor {
    // A null record has its setters skipped before any conversion, so an invalid number meant for
    // the product raises nothing while only the detail is being filled.
    D* Detalhe;
    P* Produto;
    const QString& Valor;

    void operator()(void (D::*set)(const QString&)) const
    {
        if (Detalhe)
            (Detalhe->*set)(Valor);
    }
    void operator()(void (D::*set)(double)) const
    {
        if (Detalhe)
            (Detalhe->*set)(NumeroDoParametro(Valor));
    }
    void operator()(void (D::*set)(int)) const
    {
        if (Detalhe)
            (Detalhe->*set)(InteiroDoParametro(Valor));
    }
    void operator()(void (P::*set)(const QString&)) const
    {
        if (Produto)
            (Produto->*set)(Valor);
    }
    void operator()(void (P::*set)(double)) const
    {
        if (Produto)
            (Produto->*set)(NumeroDoParametro(Valor));
    }
};

void Preenche(D* detalhe, P* produto, const TStringList& params)
{
    for (const TCampoParametro* campo : CamposNaOrdemDoPreenchimento())
        std::visit(TAplicaValor{detalhe, produto, params.Values(QLatin1String(campo->Chave))}, campo->Setter);
}

}  // namespace

double NumeroDoParametro(const QString& Valor)
{
    return Trim(Valor).isEmpty() ? 0.0 : StrToFloat(Valor);
}

int InteiroDoParametro(const QString& Valor)
{
    return Trim(Valor).isEmpty() ? 0 : StrToInt(Valor);
}

void PreencheDetalhe(TConverteProdutoDetalhe& Detalhe, const TStringList& MParams, const QString& CodProd)
{
    Detalhe.SetCODPROD(CodProd);
    Preenche(&Detalhe, nullptr, MParams);
}

void PreencheProduto(TConverteProduto& Produto, const TStringList& MParams, const QString& CodProd)
{
    Produto.SetCodProd(CodProd);
    Preenche(nullptr, &Produto, MParams);
}

void LigaValor(TParam& Param, const TValorColuna& Valor, bool ComoLiteral)
{
    switch (Valor.Tipo) {
    case TValorColuna::TTipo::Texto:
        Param.SetAsString(Valor.Texto);
        break;
    case TValorColuna::TTipo::Inteiro:
        Param.SetAsInteger(Valor.Inteiro);
        break;
    case TValorColuna::TTipo::Numero:
        Param.SetAsFloat(ComoLiteral ? Valor.NumeroDoLiteral() : Valor.Numero);
        break;
    }
}

TValoresCorrecao ValoresCorrecao(const TStringList& MParams, bool pAtualizaProdutos, TConverteProdutoDetalhe& Detalhe,
                                 TConverteProduto& Produto)
{
    TValoresCorrecao valores;
    // The empty code only fills the CODPROD place, which is dropped from the result below.
    PreencheDetalhe(Detalhe, MParams, QString());
    const std::vector<TValorColuna> colunas = Detalhe.Colunas();
    Detalhe.LimpaVariavel();
    // CODPROD comes first and is left out: CODPROD, A, B gives A, B. Colunas must return at least
    // one column for begin() + 1 to be valid.
    valores.Detalhe.assign(colunas.begin() + 1, colunas.end());
    if (pAtualizaProdutos) {
        PreencheProduto(Produto, MParams, QString());
        // Each column is read from the filled record, so this loop has to run before
        // LimpaVariavel.
        for (const TColunaImposto& coluna : ColunasImposto())
            valores.Produto.push_back(coluna.Valor(coluna.Parametro, Produto));
        Produto.LimpaVariavel();
    }
    return valores;
}

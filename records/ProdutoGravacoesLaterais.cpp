/*
 * Writes product data that goes beside the full record: a short price update, the serial-control
 * setting, the supplier link and an inventory row. The price update runs on QDestino, while the
 * others share QAuxiliar and replace its statement text on each use. GravaInventa reads FCodProd,
 * so it must run while the record still holds the product's code, and AtualizaProdutoPreco ends by
 * calling LimpaVariavel.
 */
#include <QStringList>

#include "db/IBQuery.h"
#include "records/Produto.h"
#include "runtime/DateTime.h"
#include "runtime/SqlLiterals.h"
#include "runtime/TextUtils.h"

// Writes all eight listed columns from the record whether or not they were set, so the four text
// fields must be filled along with the prices.
bool TConverteProduto::AtualizaProdutoPreco()
{
    const auto Numero = [](const QString& Coluna, double Valor) {
        return Coluna + QStringLiteral(" = ") + SqlNumber(Valor, Coluna);
    };
    const QStringList Atribuicoes = {
        QStringLiteral("Produto.REFERENCIA = ") + QuotedStr(FReferencia),
        QStringLiteral("Produto.REFFABRICANTE = ") + QuotedStr(FRefFabricante),
        QStringLiteral("Produto.CODGRUPO = ") + QuotedStr(FCodGrupo),
        QStringLiteral("Produto.PRINCIPALFORNEC = ") + QuotedStr(FPrincipalFornecedor),
        Numero(QStringLiteral("Produto.PRECO"), FPreco),
        Numero(QStringLiteral("Produto.PRECO2"), FPreco2),
        Numero(QStringLiteral("Produto.PRECO3"), FPreco3),
        Numero(QStringLiteral("Produto.PRECO4"), FPreco4),
    };
    QDestino->SQL().SetText(QStringLiteral("Update Produto SET ") + Atribuicoes.join(QStringLiteral(", "))
                            + QStringLiteral(" Where Produto.CODPROD = ") + QuotedStr(FCodProd));
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}

// Only the first character of Status is stored, so "Sim" is written as S. The update has no
// condition and applies to each row of PARAFAT.
void TConverteProduto::AtivaControleSerie(const QString& Status)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral(" Update PARAFAT set  PARAFAT.CONTROLESERIE = ")
                             + QuotedStr(LeftStr(Status, 1)));
    QAuxiliar->ExecSQL();
    // This replaces the update's text in the same query, so the update must have been executed
    // before it.
    QAuxiliar->SQL().SetText(QStringLiteral("Commit;"));
    QAuxiliar->ExecSQL();
}

void TConverteProduto::GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec,
                                    const QString& scodprodfornec)
{
    // A product without a main supplier gets no link row, and QAuxiliar is left untouched.
    if (sPrincipalFornec.isEmpty())
        return;
    QAuxiliar->Close();
    // The double-quoted constant is a text constant in the stores' dialect-1 databases.
    QAuxiliar->SQL().SetText(QStringLiteral(
        "Insert Into relprfo (relprfo.codprod, relprfo.codfornec, relprfo.principal, relprfo.codprodfornec) "
        "Values (:Produto, :Fornecedor, \"S\", :codprodfornec)"));
    // The values are bound as parameters, so a quote inside a code needs no doubling.
    QAuxiliar->ParamByName(QStringLiteral("Produto")).SetAsString(sCodProduto);
    QAuxiliar->ParamByName(QStringLiteral("Fornecedor")).SetAsString(sPrincipalFornec);
    QAuxiliar->ParamByName(QStringLiteral("codprodfornec")).SetAsString(scodprodfornec);
    QAuxiliar->ExecSQL();
}

// The row carries the record's own CodProd and sCodProduto is not read, as in the
// system this tool stands in for; a caller passing the record's code gets the same row.
void TConverteProduto::GravaInventa([[maybe_unused]] const QString& sCodProduto, double sPrecoCusto)
{
    // Written so that a value that is not a number is refused too.
    if (!(sPrecoCusto > 0))
        return;
    // A cost of 0 or -1.5 has already returned above; 0.01 gets this far.
    QAuxiliar->Close();
    // The fixed codes in double quotes need dialect 1, like the constant in GravaRelPrFo; dialect
    // 3 would read them as identifiers.
    QAuxiliar->SQL().SetText(QStringLiteral(
        "Insert Into inventa (inventa.codempresa, inventa.datainv, inventa.documento, inventa.processado, "
        "inventa.codgrade, inventa.codcausa, inventa.codprod, inventa.precocusto ) "
        "values (\"00\", :Data, \"1\", \"N\", \"0000\", \"001\", :pCodProd, :pPrecoCusto)"));
    QAuxiliar->ParamByName(QStringLiteral("Data")).SetAsDate(Date());
    QAuxiliar->ParamByName(QStringLiteral("pCodProd")).SetAsString(FCodProd);
    QAuxiliar->ParamByName(QStringLiteral("pPrecoCusto")).SetAsFloat(sPrecoCusto);
    QAuxiliar->ExecSQL();
}

void TConverteProduto::LimpaTabela()
{
    ApagaTabela(QStringLiteral("PRODUTO"));
}

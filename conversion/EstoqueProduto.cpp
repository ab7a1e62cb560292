#include "conversion/classConversao.h"

#include "db/IBQuery.h"
#include "runtime/Conversions.h"
#include "runtime/DateTime.h"
#include "runtime/TextUtils.h"

void TConversao::PGravaEstoqueProduto(TIBDatabase& Banco, const QString& CodEmpresa, const QString& CodProduto,
                                      double Estoque, double PrecoCusto, double PrecoMedio)
{
    TIBQuery temp;
    const QString empresa = Trim(CodEmpresa).isEmpty() ? QStringLiteral("00") : CodEmpresa;
    const QString documento = FRemoveCaracter(FormatDateTime(QStringLiteral("DD/MM/YYYY"), Date()));
    // Only "/" becomes "."; the date is formatted again from the clock.
    const QString movimento =
        FormatDateTime(QStringLiteral("DD/MM/YYYY"), Date()).replace(QLatin1Char('/'), QLatin1Char('.'));
    temp.SetDatabase(&Banco);
    const QStringList valores{QuotedStr(empresa),
                              QuotedStr(QStringLiteral("F")),
                              QuotedStr(QStringLiteral("000000")),
                              QuotedStr(documento),
                              QuotedStr(CodProduto),
                              QuotedStr(QStringLiteral("0000")),
                              QuotedStr(movimento),
                              QuotedStr(QStringLiteral("04")),
                              SqlNumber(Estoque, QStringLiteral("QUANTIDADE")),
                              SqlNumber(PrecoCusto, QStringLiteral("PRECOCUSTO")),
                              SqlNumber(PrecoMedio, QStringLiteral("PRECOMEDIO"))};
    temp.SQL().SetText(QStringLiteral("INSERT INTO MVGERAL ( CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, DOCUMENTO, CODPROD, "
                                      "CODGRADE, DT_MOVIMENTO, TIPOMOV, QUANTIDADE, PRECOCUSTO, PRECOMEDIO) VALUES ( ") +
                       valores.join(QStringLiteral(", ")) + QStringLiteral(") "));
    temp.ExecSQL();
}

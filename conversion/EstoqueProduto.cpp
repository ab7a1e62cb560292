#include "conversion/classConversao.h"

#include "db/IBQuery.h"
#include "runtime/DateTime.h"
#include "runtime/SqlLiterals.h"
#include "runtime/TextUtils.h"

void TConversao::PGravaEstoqueProduto(TIBDatabase& Banco, const QString& CodEmpresa, const QString& CodProduto,
                                      double Estoque, double PrecoCusto, double PrecoMedio)
{
    TIBQuery temp;
    const QString empresa = Trim(CodEmpresa).isEmpty() ? QStringLiteral("00") : CodEmpresa;
    // One reading of the clock, so that both columns name the same day also at midnight;
    // fixed forms, since the database reads no date in the locale's separators.
    const TDateTime hoje = Date();
    const QString documento = FormatDateTime(QStringLiteral("ddmmyyyy"), hoje);
    temp.SetDatabase(&Banco);
    const QStringList valores{QuotedStr(empresa),
                              QuotedStr(QStringLiteral("F")),
                              QuotedStr(QStringLiteral("000000")),
                              QuotedStr(documento),
                              QuotedStr(CodProduto),
                              QuotedStr(QStringLiteral("0000")),
                              SqlDate(hoje),
                              QuotedStr(QStringLiteral("04")),
                              SqlNumber(Estoque, QStringLiteral("QUANTIDADE")),
                              SqlNumber(PrecoCusto, QStringLiteral("PRECOCUSTO")),
                              SqlNumber(PrecoMedio, QStringLiteral("PRECOMEDIO"))};
    temp.SQL().SetText(QStringLiteral("INSERT INTO MVGERAL ( CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, DOCUMENTO, CODPROD, "
                                      "CODGRADE, DT_MOVIMENTO, TIPOMOV, QUANTIDADE, PRECOCUSTO, PRECOMEDIO) VALUES ( ")
                       + valores.join(QStringLiteral(", ")) + QStringLiteral(") "));
    temp.ExecSQL();
}

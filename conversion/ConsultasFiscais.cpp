/*
 * Finds or creates the codes of fiscal classifications and applications, and reads a machine by
 * its serial number. The first two describe their lookup in a constant and leave the work to
 * ConsultaCodigo, adding the values that are stored but not searched. An application also gets a
 * row linking it to the product. The machine lookup only reads and stores nothing.
 */
#include "conversion/ConsultaCodigo.h"
#include "conversion/classConversao.h"

#include "db/IBQuery.h"
#include "runtime/TextUtils.h"

namespace {

// The NCM is searched as passed but stored trimmed, so the classifications bind their text
// columns themselves. An application is found by its row, also one whose code is null.
constexpr TConsultaCodigo kClassificacaoFiscal =
    ConsultaPorLiteral("CLASFISC", "CODCLASFIS", 4, {"SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM ="},
                       "INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM, CODNBM, CODNATRECEITA ) VALUES (:CODCLASFIS, "
                       ":CODIGONCM, :CODNBM, :CODNATRECEITA )",
                       {});

// The code column's name is also the insert's code parameter, so "CodClasFis" here has to match
// :CodClasFis in the statement.
constexpr TConsultaCodigo kRetornaCodClasFis =
    ConsultaPorLiteral("CLASFISC", "CodClasFis", 4, {"SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM ="},
                       "Insert Into CLASFISC (CodClasFis, CodigoNCM, CodNBM, CODNATRECEITA ) VALUES (:CodClasFis, "
                       ":CodigoNCM, :CodNBM, :CODNATRECEITA )",
                       {});

// Search and insert both use the first 15 characters, so two applications that differ only after
// them share one code.
constexpr TConsultaCodigo kAplicacao =
    ConsultaPorParametro("APLICACOES", "CODAPLIC", 4, "SELECT CODAPLIC FROM APLICACOES WHERE APLICACAO = :PAPLICACAO",
                         "INSERT INTO APLICACOES ( CODAPLIC, APLICACAO) VALUES( :PCODAPLIC, :PAPLICACAO)", "PCODAPLIC",
                         "PAPLICACAO", "Erro ao converter Aplicações. Motivo: ")
        .Cortada(15);

QString Ncm(const QString& s)
{
    // Trimming comes first, so leading blanks do not use up any of the eight places.
    return LeftStr(Trim(s), 8);
}

}  // namespace

QString TConversao::FClassificacaoFiscal(const QString& NCM, const QString& NBM)
{
    // A blank NCM gives an empty code without a query or a new row.
    if (Trim(NCM).isEmpty())
        return QString();
    return ConsultaCodigo(kClassificacaoFiscal, {NCM},
                          {{QStringLiteral("CODIGONCM"), Ncm(NCM)},
                           {QStringLiteral("CODNBM"), Ncm(NBM)},
                           {QStringLiteral("CODNATRECEITA"), QStringLiteral("999")}});
}

QString TConversao::FRetornaCodClasFis(const QString& ClasFis)
{
    if (Trim(ClasFis).isEmpty())
        return QString();
    return ConsultaCodigo(kRetornaCodClasFis, {ClasFis},
                          {{QStringLiteral("CodigoNCM"), Ncm(ClasFis)},
                           {QStringLiteral("CodNBM"), Ncm(ClasFis)},
                           {QStringLiteral("CODNATRECEITA"), QStringLiteral("999")}});
}

// The application is committed before its link row is written.
QString TConversao::FAplicacao(const QString& Aplicacao, const QString& CodProd)
{
    // The lambda runs only once a new application is stored; a found one, or an empty text,
    // returns before it and no link row is written. An error inside it is shown as this lookup's
    // warning, and the new code is still returned.
    return ConsultaCodigo(kAplicacao, {Aplicacao}, {}, [&](const QString& Codigo) {
        QAuxiliar->SQL().SetText(
            QStringLiteral("INSERT INTO PRODAPLIC ( CODAPLIC, CODPROD) VALUES( :PCODAPLIC, :PCODPROD)"));
        AtribuiParametros({{QStringLiteral("PCODAPLIC"), Codigo}, {QStringLiteral("PCODPROD"), CodProd}});
        QAuxiliar->ExecSQL();
        // This second commit is for the link row; the application was committed before it and
        // stays even if the link fails.
        QAuxiliar->SQL().SetText(QStringLiteral("COMMIT"));
        QAuxiliar->ExecSQL();
    });
}

QString TConversao::FRetornaMaquina(const QString& pNumSerie)
{
    // A query of its own leaves the statement held by QAuxiliar alone.
    TIBQuery consulta(&cnBanco);
    for (const char* linha : {"SELECT", "MAQUINA", "FROM", "PDVFISC", "WHERE", "NUMSERIE = :PNUMSERIE"})
        consulta.SQL().Add(QLatin1String(linha));
    consulta.ParamByName(QStringLiteral("PNUMSERIE")).SetAsString(pNumSerie);
    consulta.Open();
    return TrimPadding(consulta.FieldByName(QStringLiteral("MAQUINA")).AsString());
}

#include "conversion/ConsultaCodigo.h"
#include "conversion/classConversao.h"

#include "db/IBQuery.h"
#include "runtime/TextUtils.h"

namespace {

// Same columns as the reference lookups (ConsultasReferencia.cpp): cut, upper-case, match,
// width, commit, failure message; search, table and insert; code column, code parameter,
// text parameters. The NCM is searched as passed but stored trimmed, so the
// classifications bind their text columns themselves. An application is found by its
// row, also one whose code is null.
const TConsultaCodigo kClassificacaoFiscal{
    0, false, TComparacao::Literal, 4, false, nullptr,
    {"SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM ="},
    "CLASFISC",
    "INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM, CODNBM, CODNATRECEITA ) VALUES (:CODCLASFIS, :CODIGONCM, :CODNBM, :CODNATRECEITA )",
    "CODCLASFIS", "CODCLASFIS", {}};

const TConsultaCodigo kRetornaCodClasFis{
    0, false, TComparacao::Literal, 4, false, nullptr,
    {"SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM ="},
    "CLASFISC",
    "Insert Into CLASFISC (CodClasFis, CodigoNCM, CodNBM, CODNATRECEITA ) VALUES (:CodClasFis, :CodigoNCM, :CodNBM, :CODNATRECEITA )",
    "CodClasFis", "CodClasFis", {}};

const TConsultaCodigo kAplicacao{
    15, false, TComparacao::Parametro, 4, true, "Erro ao converter Aplicações. Motivo: ",
    {"SELECT CODAPLIC FROM APLICACOES WHERE APLICACAO = :PAPLICACAO"},
    "APLICACOES",
    "INSERT INTO APLICACOES ( CODAPLIC, APLICACAO) VALUES( :PCODAPLIC, :PAPLICACAO)",
    "CODAPLIC", "PCODAPLIC", {"PAPLICACAO"}};

QString Ncm(const QString& s)
{
    return LeftStr(Trim(s), 8);
}

} // namespace

QString TConversao::FClassificacaoFiscal(const QString& NCM, const QString& NBM)
{
    if (Trim(NCM).isEmpty())
        return QString();
    return FConsultaCodigo(kClassificacaoFiscal, {NCM},
                           {{QStringLiteral("CODIGONCM"), Ncm(NCM)},
                            {QStringLiteral("CODNBM"), Ncm(NBM)},
                            {QStringLiteral("CODNATRECEITA"), QStringLiteral("999")}});
}

QString TConversao::FRetornaCodClasFis(const QString& ClasFis)
{
    if (Trim(ClasFis).isEmpty())
        return QString();
    return FConsultaCodigo(kRetornaCodClasFis, {ClasFis},
                           {{QStringLiteral("CodigoNCM"), Ncm(ClasFis)},
                            {QStringLiteral("CodNBM"), Ncm(ClasFis)},
                            {QStringLiteral("CODNATRECEITA"), QStringLiteral("999")}});
}

// The application is committed before its link row is written.
QString TConversao::FAplicacao(const QString& Aplicacao, const QString& CodProd)
{
    return FConsultaCodigo(kAplicacao, {Aplicacao}, {}, [&](const QString& Codigo) {
        QAuxiliar->SQL().SetText(QStringLiteral("INSERT INTO PRODAPLIC ( CODAPLIC, CODPROD) VALUES( :PCODAPLIC, :PCODPROD)"));
        PAtribuiParametros({{QStringLiteral("PCODAPLIC"), Codigo}, {QStringLiteral("PCODPROD"), CodProd}});
        QAuxiliar->ExecSQL();
        QAuxiliar->SQL().SetText(QStringLiteral("COMMIT"));
        QAuxiliar->ExecSQL();
    });
}

QString TConversao::FRetornaMaquina(const QString& pNumSerie)
{
    TIBQuery consulta(&cnBanco);
    for (const char* linha : {"SELECT", "MAQUINA", "FROM", "PDVFISC", "WHERE", "NUMSERIE = :PNUMSERIE"})
        consulta.SQL().Add(QLatin1String(linha));
    consulta.ParamByName(QStringLiteral("PNUMSERIE")).SetAsString(pNumSerie);
    consulta.Open();
    return TrimPadding(consulta.FieldByName(QStringLiteral("MAQUINA")).AsString());
}

#include "records/ProdutoDetalhe.h"

#include "db/IBQuery.h"
#include "runtime/Conversions.h"
#include "runtime/FormatSettings.h"

TConverteProdutoDetalhe::TConverteProdutoDetalhe(TIBDatabase& cBanco) : TConversao(cBanco)
{
    FormatSettings().ShortDatePattern = QStringLiteral("dd/mm/yyyy");
    LimpaVariavel();
}

TConverteProdutoDetalhe::~TConverteProdutoDetalhe() = default;

void TConverteProdutoDetalhe::LimpaVariavel()
{
    FCODPROD.clear();
    FCONTROLERECEITUARIO.clear();
    FCODIGOATIVIDADE.clear();
    FCODIGOLISTASERVICO.clear();
    FESPELHOMERCSERV.clear();
    FIMPORTADOPORTOSEGURO.clear();
    FCODPROMOCAO = 0;
    FALIQPIS = 0;
    FPIS_CST.clear();
    FPISENT_CST.clear();
    FPIS_ST = 0;
    FPISENT_ST = 0;
    FALIQCOFINS = 0;
    FCOFINS_CST.clear();
    FCOFINSENT_CST.clear();
    FCOFINS_ST = 0;
    FCOFINSENT_ST = 0;
    FCODCSOSN.clear();
    FPRECOMAXVENDA = 0;
    FPONTOBONUS = 0;
    FALIQPISENT = 0;
    FALIQCOFINSENT = 0;
}

std::vector<std::pair<const char*, QString>> TConverteProdutoDetalhe::Values() const
{
    return {
        {"CONTROLERECEITUARIO", QuotedStr(FCONTROLERECEITUARIO)},
        {"CODIGOATIVIDADE", QuotedStr(FCODIGOATIVIDADE)},
        {"CODIGOLISTASERVICO", QuotedStr(FCODIGOLISTASERVICO)},
        {"ESPELHOMERCSERV", QuotedStr(FESPELHOMERCSERV)},
        {"IMPORTADOPORTOSEGURO", QuotedStr(FIMPORTADOPORTOSEGURO)},
        {"CODPROMOCAO", SqlInteger(FCODPROMOCAO)},
        {"ALIQPIS", SqlNumber(FALIQPIS)},
        {"PIS_CST", QuotedStr(FPIS_CST)},
        {"PISENT_CST", QuotedStr(FPISENT_CST)},
        {"PIS_ST", SqlInteger(FPIS_ST)},
        {"PISENT_ST", SqlInteger(FPISENT_ST)},
        {"ALIQCOFINS", SqlNumber(FALIQCOFINS)},
        {"ALIQPISENT", SqlNumber(FALIQPISENT)},
        {"ALIQCOFINSENT", SqlNumber(FALIQCOFINSENT)},
        {"COFINS_CST", QuotedStr(FCOFINS_CST)},
        {"COFINSENT_CST", QuotedStr(FCOFINSENT_CST)},
        {"COFINS_ST", SqlInteger(FCOFINS_ST)},
        {"COFINSENT_ST", SqlInteger(FCOFINSENT_ST)},
        {"CODCSOSN", QuotedStr(FCODCSOSN)},
        {"PRECOMAXVENDA", SqlNumber(FPRECOMAXVENDA)},
        {"PONTOBONUS", SqlInteger(FPONTOBONUS)},
    };
}

bool TConverteProdutoDetalhe::ExecutaSql()
{
    QString columns = QStringLiteral(" Insert Into ProdutoDetalhe ( CODPROD");
    QString values = QStringLiteral(" Values (") + QuotedStr(FCODPROD);
    for (const auto& [column, literal] : Values()) {
        columns += QStringLiteral(" , ") + QLatin1String(column);
        values += QStringLiteral(", ") + literal;
    }
    QDestino->SQL().SetText(columns + QStringLiteral(" )") + values + QStringLiteral(") "));
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}

bool TConverteProdutoDetalhe::AtualizaProdutoDetalhe()
{
    QStringList assignments;
    for (const auto& [column, literal] : Values())
        assignments << QStringLiteral("ProdutoDetalhe.") + QLatin1String(column) + QStringLiteral(" = ") + literal;
    QDestino->SQL().SetText(QStringLiteral(" Update ProdutoDetalhe SET ") + assignments.join(QStringLiteral(", ")) +
                            QStringLiteral(" Where ProdutoDetalhe.CODPROD = ") + QuotedStr(FCODPROD));
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}

void TConverteProdutoDetalhe::LimpaTabela()
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("Delete from PRODUTODETALHE"));
    QAuxiliar->ExecSQL();
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("Commit;"));
    QAuxiliar->ExecSQL();
}

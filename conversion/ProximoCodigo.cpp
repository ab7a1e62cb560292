#include "conversion/ConsultaCodigo.h"
#include "conversion/classConversao.h"

#include "db/IBQuery.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "runtime/TextUtils.h"

#include <algorithm>

namespace {

// One row whatever the table holds: the greatest code as text, as MAX() reads it; the
// greatest of the codes that are numbers, by their digits without leading zeros, the
// longer first; and the code column's declared width in characters (null when the column
// is not text). TRIM takes the blanks of CHAR columns away; nothing here depends on the
// dialect or on CHAR against VARCHAR.
QString MaiorCodigoELargura(const QString& Tabela, const QString& Coluna)
{
    const QString codigo = QStringLiteral("TRIM(%1)").arg(Coluna);
    const QString digitos = QStringLiteral("TRIM(LEADING '0' FROM %1)").arg(codigo);
    return QStringLiteral("SELECT (SELECT TRIM(MAX(%2)) FROM %3) AS MAIOR, "
                          "(SELECT FIRST 1 %1 FROM %3 WHERE %1 SIMILAR TO '[0-9]+' "
                          "ORDER BY CHAR_LENGTH(%4) DESC, %4 DESC) AS MAIOR_NUMERO, "
                          "(SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                          "WHERE R.RDB$RELATION_NAME = :TABELA AND R.RDB$FIELD_NAME = :COLUNA) AS LARGURA "
                          "FROM RDB$DATABASE")
        .arg(codigo, Coluna, Tabela, digitos);
}

bool SoDigitos(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString TConversao::ProximoCodigo(const TConsultaCodigo& Consulta)
{
    const QString tabela = QString::fromUtf8(Consulta.Tabela);
    const QString coluna = UpperCase(QString::fromUtf8(Consulta.ColunaCodigo));
    TIBQuery& q = *QAuxiliar;
    q.SQL().SetText(MaiorCodigoELargura(tabela, coluna));
    q.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
    q.ParamByName(QStringLiteral("COLUNA")).SetAsString(coluna);
    q.Open();

    QString novo = StrZero(QStringLiteral("1"), Consulta.Largura);
    const TField maior = q.FieldByName(QStringLiteral("MAIOR"));
    // The greatest code as text still decides whether there is a count to go on with: a
    // code that is not a number there stops it, and an empty code is a code, not none.
    // Past that, numbers decide: 1000 comes after 999.
    if (!maior.IsNull()) {
        const QString texto = maior.AsString();
        if (!SoDigitos(texto))
            throw EConvertError(QStringLiteral("O código '%1' da tabela %2 não é um número: o próximo código não pode "
                                               "ser calculado.")
                                    .arg(texto, tabela));
        novo = StrZero(IntToStr(int64_t{StrToInt(q.FieldByName(QStringLiteral("MAIOR_NUMERO")).AsString())} + 1),
                       Consulta.Largura);
    }

    // The database would refuse a longer code; a code cut to fit would repeat another.
    const TField largura = q.FieldByName(QStringLiteral("LARGURA"));
    if (!largura.IsNull() && novo.size() > largura.AsInteger())
        throw Exception(QStringLiteral("O novo código %1 da tabela %2 não cabe na coluna %3, de %4 caracteres: "
                                       "a linha não foi gravada.")
                            .arg(novo, tabela, coluna)
                            .arg(largura.AsInteger()));
    return novo;
}

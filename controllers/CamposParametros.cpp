/*
 * Keeps the fixed table of correction parameters and checks text against it. A caller looks a key
 * up with FCampoParametro, then gives the field and the raw text to FValorCampo, which tests the
 * length, then each character through FAceitaCaractere, and returns the text as the field holds
 * it. An unknown key or a refused value ends in EParametroInvalido.
 */
#include "controllers/CamposParametros.h"

#include <QStringList>

namespace {

using C = TCaracteresCampo;

// The size is part of the type here and in the header: removing a row without lowering both still
// compiles and leaves a last entry with a null key and length 0.
const std::array<TCampoParametro, 20> kCampos = {{
    {"CST", 3, C::Digitos},
    {"CODCSOSN", 4, C::Digitos},
    {"ALIQICMS", 4, C::DigitosVirgula},
    {"BASEICMS", 4, C::DigitosVirgula},
    // A rate, but digits only: the retail system's field refuses the comma the other rates take.
    {"ALIQECF", 4, C::Digitos},
    {"SUBSTRIB", 1, C::SimNao},
    {"LUCROST", 5, C::DigitosVirgula},
    {"ALIQISS", 4, C::DigitosVirgula},
    {"ALIQPISENT", 4, C::DigitosVirgula},
    {"ALIQPIS", 4, C::DigitosVirgula},
    {"ALIQCOFINSENT", 4, C::DigitosVirgula},
    {"ALIQCOFINS", 4, C::DigitosVirgula},
    {"CSTCOFINSENT", 2, C::Digitos},
    {"STCOFINSENT", 2, C::Digitos},
    {"CSTCOFINS", 2, C::Digitos},
    {"STCOFINS", 2, C::Digitos},
    {"CSTPISENT", 2, C::Digitos},
    {"STPISENT", 2, C::Digitos},
    {"CSTPIS", 2, C::Digitos},
    {"STPIS", 2, C::Digitos},
}};

}  // namespace

bool FAceitaCaractere(const TCampoParametro& Campo, QChar c)
{
    // Compared by range because QChar::isDigit would also take the digits of other scripts.
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (Campo.Caracteres) {
    case C::Digitos:
        return digito;
    case C::DigitosVirgula:
        return digito || c == QLatin1Char(',');
    case C::SimNao:
        return c == QLatin1Char('S') || c == QLatin1Char('N') || c == QLatin1Char('s') || c == QLatin1Char('n');
    }
    return false;
}

namespace {

QString Regra(TCaracteresCampo caracteres)
{
    switch (caracteres) {
    case C::Digitos:
        return QStringLiteral("só dígitos (0 a 9)");
    case C::DigitosVirgula:
        return QStringLiteral("só dígitos (0 a 9) e vírgula");
    case C::SimNao:
        return QStringLiteral("só S ou N");
    }
    return QString();
}

}  // namespace

const std::array<TCampoParametro, 20>& CamposParametros()
{
    return kCampos;
}

const TCampoParametro& FCampoParametro(const QString& Chave)
{
    for (const TCampoParametro& campo : kCampos)
        if (Chave.compare(QLatin1String(campo.Chave), Qt::CaseInsensitive) == 0)
            return campo;
    // Reached only when no key matched; the message lists the valid ones in table order.
    QStringList chaves;
    for (const TCampoParametro& campo : kCampos)
        chaves << QLatin1String(campo.Chave);
    throw EParametroInvalido(QStringLiteral("Chave desconhecida: \"%1\". As chaves são: %2.")
                                 .arg(Chave, chaves.join(QStringLiteral(", "))));
}

QString FValorCampo(const TCampoParametro& Campo, const QString& Valor)
{
    const QString chave = QLatin1String(Campo.Chave);
    // Length goes first, so "123x" for CST, which holds 3, is refused for its 4 characters and not
    // for the x. Empty text passes both checks and comes back empty.
    if (Valor.size() > Campo.TamanhoMaximo)
        throw EParametroInvalido(QStringLiteral("Valor inválido para %1: \"%2\" tem %3 caracteres, "
                                                "e o campo aceita no máximo %4.")
                                     .arg(chave, Valor)
                                     .arg(Valor.size())
                                     .arg(Campo.TamanhoMaximo));
    for (const QChar c : Valor)
        if (!FAceitaCaractere(Campo, c))
            throw EParametroInvalido(QStringLiteral("Valor inválido para %1: \"%2\" tem o caractere \"%3\", "
                                                    "e o campo aceita %4.")
                                         .arg(chave, Valor, QString(c), Regra(Campo.Caracteres)));
    // Lower case passed the check above, so "s" is returned as "S".
    return Campo.Caracteres == C::SimNao ? Valor.toUpper() : Valor;
}

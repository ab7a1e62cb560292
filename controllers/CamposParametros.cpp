/*
 * Holds the fixed table of the twenty correction parameters and answers questions about it. The
 * table is in window order; CamposNaOrdemDoPreenchimento gives pointers to the same entries sorted
 * by Ordem. Text input goes through CampoParametro, which finds the entry of a key, and then
 * ValorCampo, which checks length and characters with AceitaCaractere and returns the stored form.
 * Where and as what a value is written is not stored in the entry but derived from the type of its
 * setter.
 */
#include "controllers/CamposParametros.h"

#include <QStringList>
#include <algorithm>

#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"

namespace {

using C = TCaracteresCampo;
using F = TFaixaValor;
using D = TConverteProdutoDetalhe;
using P = TConverteProduto;

const int kLarguraCampo = 121;

// Key, caption, length, width, characters, meaning, place in the run's filling, setter,
// column, and for a number the values it may hold.
const std::array<TCampoParametro, 20> kCampos = {{
    {"CST", "CST:", 3, kLarguraCampo, C::Digitos, "CST do ICMS, a origem (0 a 8) seguida da tributação", 14,
     &P::SetCodTribut00, "PRODUTO.CODTRIBUT00"},
    {"CODCSOSN", "Cód. CSOSN:", 4, kLarguraCampo, C::Digitos, "CSOSN, a situação da operação no Simples Nacional", 1,
     &D::SetCODCSOSN, "PRODUTODETALHE.CODCSOSN"},
    {"ALIQICMS", "Alíq. ICMS:", 4, kLarguraCampo, C::DigitosVirgula, "Alíquota do ICMS, em %", 15, &P::SetAliqIcmsReg00,
     "PRODUTO.ALIQICMSREG00", F::Percentual},
    {"BASEICMS", "Base ICMS:", 4, kLarguraCampo, C::DigitosVirgula,
     "Base de cálculo do ICMS, em % do valor (100 para a base inteira)", 16, &P::SetBaseicmsReg00,
     "PRODUTO.BASEICMSREG00", F::Percentual},
    // A rate, but digits only: the retail system's field refuses the comma the other rates take.
    {"ALIQECF", "Alíq. ECF:", 4, kLarguraCampo, C::Digitos, "Alíquota do ICMS no caixa (ECF), em % inteiro", 17,
     &P::SetAliqIcmsPdv, "PRODUTO.ALIQICMSPDV", F::Percentual},
    {"SUBSTRIB", "Subst. Trib.:", 1, 25, C::SimNao, "Substituição tributária: S (sim) ou N (não)", 18, &P::SetSubsTrib,
     "PRODUTO.SUBSTRIB"},
    {"LUCROST", "Lucro ST:", 5, kLarguraCampo, C::DigitosVirgula,
     "Margem de lucro da substituição tributária (MVA), em %", 19, &P::SetLucroSubStrib, "PRODUTO.LUCROSUBSTRIB",
     F::NaoNegativo},
    {"ALIQISS", "Alíq. ISS:", 4, kLarguraCampo, C::DigitosVirgula, "Alíquota do ISS, para serviços, em %", 20,
     &P::SetAliqIss, "PRODUTO.ALIQISS", F::Percentual},
    {"ALIQPISENT", "Alíq. PIS Ent.:", 4, kLarguraCampo, C::DigitosVirgula,
     "Alíquota do PIS nas entradas (compras), em %", 6, &D::SetALIQPISENT, "PRODUTODETALHE.ALIQPISENT", F::Percentual},
    {"ALIQPIS", "Alíq. PIS Saída:", 4, kLarguraCampo, C::DigitosVirgula, "Alíquota do PIS nas saídas (vendas), em %", 7,
     &D::SetALIQPIS, "PRODUTODETALHE.ALIQPIS", F::Percentual},
    {"ALIQCOFINSENT", "Alíq. COFINS Ent.:", 4, kLarguraCampo, C::DigitosVirgula,
     "Alíquota da COFINS nas entradas (compras), em %", 8, &D::SetALIQCOFINSENT, "PRODUTODETALHE.ALIQCOFINSENT",
     F::Percentual},
    {"ALIQCOFINS", "Alíq. COFINS Saída:", 4, kLarguraCampo, C::DigitosVirgula,
     "Alíquota da COFINS nas saídas (vendas), em %", 9, &D::SetALIQCOFINS, "PRODUTODETALHE.ALIQCOFINS", F::Percentual},
    {"CSTCOFINSENT", "CST COFINS Ent.:", 2, kLarguraCampo, C::Digitos, "CST da COFINS nas entradas", 2,
     &D::SetCOFINSENT_CST, "PRODUTODETALHE.COFINSENT_CST"},
    {"STCOFINSENT", "ST COFINS Ent.:", 2, kLarguraCampo, C::Digitos,
     "Código de situação da COFINS nas entradas do sistema Orvanta (um número)", 10, &D::SetCOFINSENT_ST,
     "PRODUTODETALHE.COFINSENT_ST"},
    {"CSTCOFINS", "CST COFINS Saída:", 2, kLarguraCampo, C::Digitos, "CST da COFINS nas saídas", 3, &D::SetCOFINS_CST,
     "PRODUTODETALHE.COFINS_CST"},
    {"STCOFINS", "ST COFINS Saída:", 2, kLarguraCampo, C::Digitos,
     "Código de situação da COFINS nas saídas do sistema Orvanta (um número)", 11, &D::SetCOFINS_ST,
     "PRODUTODETALHE.COFINS_ST"},
    {"CSTPISENT", "CST PIS Ent.:", 2, kLarguraCampo, C::Digitos, "CST do PIS nas entradas", 4, &D::SetPISENT_CST,
     "PRODUTODETALHE.PISENT_CST"},
    {"STPISENT", "ST PIS Ent.:", 2, kLarguraCampo, C::Digitos,
     "Código de situação do PIS nas entradas do sistema Orvanta (um número)", 12, &D::SetPISENT_ST,
     "PRODUTODETALHE.PISENT_ST"},
    // The retail system's caption, without the colon of the others.
    {"CSTPIS", "CST PIS Saída", 2, kLarguraCampo, C::Digitos, "CST do PIS nas saídas", 5, &D::SetPIS_CST,
     "PRODUTODETALHE.PIS_CST"},
    {"STPIS", "ST PIS Saída:", 2, kLarguraCampo, C::Digitos,
     "Código de situação do PIS nas saídas do sistema Orvanta (um número)", 13, &D::SetPIS_ST, "PRODUTODETALHE.PIS_ST"},
}};

// Which alternative of the setter a field has tells where and as what the run writes it.
constexpr bool kSoDoProdutoDoSetter[] = {false, false, false, true, true};
// Both arrays are indexed by the position of an alternative in TSetterParametro: 0 to 2 are the
// detail record's text, double and int setters, 3 and 4 the product record's text and double. An
// entry with a product setter taking a double has index 4, so it is Numero and belongs to the
// product only.
constexpr TTipoParametro kTipoDoSetter[] = {TTipoParametro::Texto, TTipoParametro::Numero, TTipoParametro::Inteiro,
                                            TTipoParametro::Texto, TTipoParametro::Numero};
// These catch an alternative added or removed without its array entry, but not a reordering: the
// arrays must be rearranged by hand along with the variant.
static_assert(std::size(kSoDoProdutoDoSetter) == std::variant_size_v<TSetterParametro>);
static_assert(std::size(kTipoDoSetter) == std::variant_size_v<TSetterParametro>);

}  // namespace

const std::array<const TCampoParametro*, 20>& CamposNaOrdemDoPreenchimento()
{
    // Built on the first call and kept for the program's life. The pointers lead into kCampos,
    // which also lives that long, so callers may keep them.
    static const std::array<const TCampoParametro*, 20> ordem = [] {
        std::array<const TCampoParametro*, 20> campos{};
        for (std::size_t i = 0; i < kCampos.size(); ++i)
            campos[i] = &kCampos[i];
        // std::sort does not keep equal elements in place, so each Ordem must be unique. The table
        // uses 1 to 20, the detail record's fields taking 1 to 13: CODCSOSN, second in the window,
        // comes first here, and CST, first in the window, comes fourteenth.
        std::sort(campos.begin(), campos.end(),
                  [](const TCampoParametro* a, const TCampoParametro* b) { return a->Ordem < b->Ordem; });
        return campos;
    }();
    return ordem;
}

bool SoDoProduto(const TCampoParametro& Campo)
{
    // The index follows from the setter's parameter type and class, so changing a setter's
    // signature moves its field to another row of both arrays.
    return kSoDoProdutoDoSetter[Campo.Setter.index()];
}

TTipoParametro TipoParametro(const TCampoParametro& Campo)
{
    return kTipoDoSetter[Campo.Setter.index()];
}

QString RotuloComDoisPontos(const TCampoParametro& Campo)
{
    // Captions hold accented letters in UTF-8, which QLatin1String would garble. "CST PIS Saída"
    // comes back with the colon added, the others unchanged.
    const QString rotulo = QString::fromUtf8(Campo.Rotulo);
    return rotulo.endsWith(QLatin1Char(':')) ? rotulo : rotulo + QLatin1Char(':');
}

QChar CaractereDigitado(const TCampoParametro& Campo, QChar c)
{
    // This has to run before AceitaCaractere, which refuses the full stop. ValorCampo does not
    // call it, so "1.65" in a file is refused while the same keys typed through this function give
    // "1,65".
    return Campo.Caracteres == C::DigitosVirgula && c == QLatin1Char('.') ? QChar(QLatin1Char(',')) : c;
}

bool AceitaCaractere(const TCampoParametro& Campo, QChar c)
{
    // The range is spelled out because QChar::isDigit also takes the decimal digits of other
    // scripts.
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (Campo.Caracteres) {
    case C::Digitos:
        return digito;
    case C::DigitosVirgula:
        return digito || c == QLatin1Char(',');
    case C::SimNao:
        // Small letters pass here and are raised to capitals by ValorCampo.
        return c == QLatin1Char('S') || c == QLatin1Char('N') || c == QLatin1Char('s') || c == QLatin1Char('n');
    }
    // Each enumerator returns above; without a default label, a compiler can warn when a new one
    // is left out of the switch.
    return false;
}

namespace {

// The wording used in ValorCampo's refusal. It has to change together with the switch in
// AceitaCaractere, or the message would state another rule than the one applied.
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

const TCampoParametro& CampoParametro(const QString& Chave)
{
    // The whole key is compared, without trimming: "cst" finds CST, while " CST" and an empty key
    // match nothing and end in the exception below.
    for (const TCampoParametro& campo : kCampos)
        if (Chave.compare(QLatin1String(campo.Chave), Qt::CaseInsensitive) == 0)
            return campo;
    QStringList chaves;
    for (const TCampoParametro& campo : kCampos)
        chaves << QLatin1String(campo.Chave);
    throw EParametroInvalido(
        QStringLiteral("Chave desconhecida: \"%1\". As chaves são: %2.").arg(Chave, chaves.join(QStringLiteral(", "))));
}

QString ValorCampo(const TCampoParametro& Campo, const QString& Valor)
{
    const QString chave = QLatin1String(Campo.Chave);
    // Length is tested before characters, so a value wrong in both ways is reported as too long:
    // "12.345" for ALIQPIS has 6 characters against 4. An empty value passes both tests and stays
    // empty.
    if (Valor.size() > Campo.TamanhoMaximo)
        throw EParametroInvalido(QStringLiteral("Valor inválido para %1: \"%2\" tem %3 caracteres, "
                                                "e o campo aceita no máximo %4.")
                                     .arg(chave, Valor)
                                     .arg(Valor.size())
                                     .arg(Campo.TamanhoMaximo));
    // Each character is judged alone, not the number as a whole: "1,,5" passes for ALIQPIS. Faixa
    // and the conversion to a number play no part here.
    for (const QChar c : Valor)
        if (!AceitaCaractere(Campo, c))
            throw EParametroInvalido(QStringLiteral("Valor inválido para %1: \"%2\" tem o caractere \"%3\", "
                                                    "e o campo aceita %4.")
                                         .arg(chave, Valor, QString(c), Regra(Campo.Caracteres)));
    // One form for S and s lets GuardaParametro treat them as the same value when a key is
    // repeated.
    return Campo.Caracteres == C::SimNao ? Valor.toUpper() : Valor;
}

/*
 * Checks a parameter list before a run and gathers what it finds instead of stopping at the first
 * problem. Numbers go through the conversion functions the run uses, so both accept the same text,
 * and the range tests come on top. Problems and code warnings are collected in separate walks of
 * the parameter table, both limited by Lido to the fields the run reads.
 */
#include "controllers/VerificacaoValores.h"

#include <cmath>
#include <optional>

#include "controllers/CamposParametros.h"
#include "controllers/TabelasFiscais.h"
#include "controllers/ValoresCorrecao.h"
#include "runtime/Errors.h"
#include "runtime/StringList.h"
#include "runtime/TextUtils.h"

namespace {

// A field that serves only the product row is passed over when products are not updated, so a bad
// value there gives neither a problem nor a warning.
bool Lido(const TCampoParametro& campo, bool atualizaProdutos)
{
    return atualizaProdutos || !SoDoProduto(campo);
}

// What is wrong with the value, when something is.
std::optional<QString> Problema(const TCampoParametro& campo, const QString& valor)
{
    const QString citado = QStringLiteral("\"%1\"").arg(valor);
    switch (TipoParametro(campo)) {
    case TTipoParametro::Texto:
        return std::nullopt;
    case TTipoParametro::Inteiro:
        try {
            // Only the conversion error matters here; the integer itself is dropped.
            InteiroDoParametro(valor);
            return std::nullopt;
        } catch (const EConvertError&) {
            return citado + QStringLiteral(" não é um número inteiro.");
        }
    case TTipoParametro::Numero:
        break;
    }
    double numero = 0;
    try {
        numero = NumeroDoParametro(valor);
    } catch (const EConvertError&) {
        return citado + QStringLiteral(" não é um número (use a vírgula para os decimais).");
    }
    // A NaN would pass both range tests below, since its comparisons are false.
    if (!std::isfinite(numero))
        return citado + QStringLiteral(" não é um número (use a vírgula para os decimais).");
    const QString lido = Trim(valor);
    if (campo.Faixa != TFaixaValor::Livre && numero < 0)
        return lido + QStringLiteral(" é menor que 0.");
    // The limit itself is accepted: 100 passes, 100,5 does not.
    if (campo.Faixa == TFaixaValor::Percentual && numero > 100)
        return lido + QStringLiteral(" passa de 100 %.");
    return std::nullopt;
}

}  // namespace

std::vector<TProblemaValor> ProblemasValores(const TStringList& MParams, bool pAtualizaProdutos)
{
    std::vector<TProblemaValor> problemas;
    for (const TCampoParametro& campo : CamposParametros()) {
        if (!Lido(campo, pAtualizaProdutos))
            continue;
        // The entry's address is kept, so the parameter table must outlive the list.
        if (const std::optional<QString> p = Problema(campo, MParams.Values(QLatin1String(campo.Chave))))
            problemas.push_back({&campo, *p});
    }
    return problemas;
}

QString TextoProblema(const TProblemaValor& Problema)
{
    return RotuloComDoisPontos(*Problema.Campo) + QLatin1Char(' ') + Problema.Descricao;
}

QString TextoProblemaChave(const TProblemaValor& Problema)
{
    QString rotulo = QString::fromUtf8(Problema.Campo->Rotulo);
    if (rotulo.endsWith(QLatin1Char(':')))
        rotulo.chop(1);
    // The three markers are replaced in one pass, so a typed value holding "%1" is shown as typed.
    return QStringLiteral("%1 (%2): %3").arg(QLatin1String(Problema.Campo->Chave), rotulo, Problema.Descricao);
}

QStringList AvisosCodigos(const TStringList& MParams, bool pAtualizaProdutos)
{
    QStringList avisos;
    for (const TCampoParametro& campo : CamposParametros())
        if (Lido(campo, pAtualizaProdutos))
            if (const std::optional<QString> aviso = AvisoCodigoFiscal(campo,
                                                                       MParams.Values(QLatin1String(campo.Chave))))
                avisos << *aviso;
    return avisos;
}

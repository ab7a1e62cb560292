/*
 * Builds the tooltip by appending to the field's meaning only the parts that apply: a percentage
 * typed with a comma gets both ", de 0 a 100" and the decimals note.
 */
#include "controllers/DicaCampo.h"

#include "controllers/CamposParametros.h"
#include "controllers/TabelasFiscais.h"

QString DicaCampo(const TCampoParametro& Campo)
{
    QString dica = QString::fromUtf8(Campo.Significado);
    const QString tabela = ListagemTabelaFiscal(Campo);
    if (!tabela.isEmpty())
        dica += QStringLiteral(": ") + tabela;
    if (Campo.Faixa == TFaixaValor::Percentual)
        dica += QStringLiteral(", de 0 a 100");
    if (Campo.Caracteres == TCaracteresCampo::DigitosVirgula)
        dica += QStringLiteral(" (vírgula para os decimais)");
    // The full stop that ends the first line is part of these texts, so anything added to that
    // line must come before.
    dica +=
        SoDoProduto(Campo)
            ? QStringLiteral(".\nGravado em %1 só com a caixa de PRODUTOS marcada.").arg(QLatin1String(Campo.Coluna))
            : QStringLiteral(".\nGravado em %1.").arg(QLatin1String(Campo.Coluna));
    return dica;
}

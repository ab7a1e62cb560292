/*
 * Gathers and words the summary shown before a run writes. PlanoCorrecao asks the database for the
 * counts and, when products are to be updated, converts the parameters into column values;
 * ResumoCorrecao then needs no database and builds the text from that plan and the parameter list.
 * Both must get the same MParams, or the listed values and the empty fields would disagree.
 */
#include "controllers/ResumoCorrecao.h"

#include "controllers/CamposParametros.h"
#include "controllers/ColunasImposto.h"
#include "controllers/ContagemProdutos.h"
#include "controllers/ValoresCorrecao.h"
#include "controllers/VerificacaoValores.h"
#include "db/IBDatabase.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/NumberText.h"
#include "runtime/Quantidades.h"
#include "runtime/StringList.h"

namespace {

// Texts are quoted so that an empty code shows as "" rather than as nothing; numbers stay bare.
QString Valor(const TValorColuna& v)
{
    switch (v.Tipo) {
    case TValorColuna::TTipo::Texto:
        return QStringLiteral("\"%1\"").arg(v.Texto);
    case TValorColuna::TTipo::Inteiro:
        return QString::number(v.Inteiro);
    case TValorColuna::TTipo::Numero:
        break;
    }
    return FloatToStr(v.Numero);
}

QString SemDoisPontos(const TCampoParametro& campo)
{
    QString rotulo = QString::fromUtf8(campo.Rotulo);
    if (rotulo.endsWith(QLatin1Char(':')))
        rotulo.chop(1);
    return rotulo;
}

}  // namespace

QString TextoNenhumValor()
{
    return QStringLiteral("Nenhum valor foi informado: as linhas serão gravadas vazias.");
}

TPlanoCorrecao PlanoCorrecao(TIBDatabase& Banco, const TStringList& MParams, bool pAtualizaProdutos)
{
    TPlanoCorrecao plano;
    plano.Banco = Banco.DatabaseName();
    const TContagemProdutos contagem = ContaEmLeituraCurta(Banco);
    plano.SemDetalhe = contagem.SemDetalhe;
    plano.Produtos = contagem.Produtos;
    plano.AtualizaProdutos = pAtualizaProdutos;
    if (pAtualizaProdutos) {
        TConverteProdutoDetalhe detalhe(Banco);
        TConverteProduto produto(Banco);
        // Of the converted values only the product's are kept. The renaming below pairs them by
        // index, so they must come in ColunasImposto order and be no more than it holds.
        plano.ColunasProduto = ValoresCorrecao(MParams, true, detalhe, produto).Produto;
        // Named by their columns, not by the update's parameters.
        for (std::size_t i = 0; i < plano.ColunasProduto.size(); ++i)
            plano.ColunasProduto[i].Coluna = ColunasImposto()[i].Coluna;
    }
    return plano;
}

TResumoCorrecao ResumoCorrecao(const TStringList& MParams, const TPlanoCorrecao& Plano)
{
    TResumoCorrecao resumo;
    QStringList vazios;
    bool algum = false;
    for (const TCampoParametro& campo : CamposParametros()) {
        // A field only the product uses is skipped when PRODUTO is not written, so it neither
        // counts as given nor appears among the empty ones.
        if (SoDoProduto(campo) && !Plano.AtualizaProdutos)
            continue;
        if (MParams.Values(QLatin1String(campo.Chave)).isEmpty())
            vazios << SemDoisPontos(campo);
        else
            algum = true;
    }
    resumo.Vazio = !algum;
    resumo.Avisos = AvisosCodigos(MParams, Plano.AtualizaProdutos);

    QStringList linhas;
    // With nothing to write, the empty values write nothing either.
    if (resumo.Vazio && Plano.SemDetalhe > 0)
        linhas << TextoNenhumValor();
    linhas << QStringLiteral("Banco: %1").arg(Plano.Banco);
    // The noun agrees with the total and the verb with the products lacking the row: 1 of 5 gives
    // "1 de 5 produtos receberá".
    const QString produtos = Plano.Produtos == 1 ? QStringLiteral("produto") : QStringLiteral("produtos");
    const QString receberao = Plano.SemDetalhe == 1 ? QStringLiteral("receberá") : QStringLiteral("receberão");
    const QString contagem = QStringLiteral("%1 de %2 %3 %4 a linha de PRODUTODETALHE")
                                 .arg(NumeroComMilhar(Plano.SemDetalhe), NumeroComMilhar(Plano.Produtos), produtos,
                                      receberao);
    // The text ends here without columns, backup or warnings; Vazio and Avisos are already set, so
    // GravarPorPadrao still answers from them.
    if (Plano.SemDetalhe == 0) {
        linhas << contagem + QStringLiteral(": nada será gravado, e nenhuma cópia de segurança será feita.");
        resumo.Texto = linhas.join(QLatin1Char('\n'));
        return resumo;
    }
    linhas << contagem + QLatin1Char('.');
    if (Plano.AtualizaProdutos) {
        QStringList colunas;
        // Name and value go into one arg call, so a %1 inside a value is not taken for a place
        // marker.
        for (const TValorColuna& coluna : Plano.ColunasProduto)
            colunas << QStringLiteral("%1 = %2").arg(QLatin1String(coluna.Coluna), Valor(coluna));
        linhas << QStringLiteral("PRODUTO: as sete colunas fiscais desses produtos serão gravadas: %1.")
                      .arg(colunas.join(QStringLiteral(", ")));
    } else {
        linhas << QStringLiteral("PRODUTO: nada será alterado.");
    }
    linhas << (Plano.Copia.isEmpty() ? QStringLiteral("Cópia de segurança: não será feita.")
                                     : QStringLiteral("Cópia de segurança: antes de gravar, em %1.").arg(Plano.Copia));
    if (!vazios.isEmpty())
        linhas << QStringLiteral("Campos vazios (um código vazio é gravado como texto vazio; um número, como 0): %1.")
                      .arg(vazios.join(QStringLiteral(", ")));
    if (!resumo.Avisos.isEmpty()) {
        // The empty string becomes a blank line before the heading once the lines are joined.
        linhas << QString() << QStringLiteral("Atenção:");
        linhas << resumo.Avisos;
    }
    resumo.Texto = linhas.join(QLatin1Char('\n'));
    return resumo;
}

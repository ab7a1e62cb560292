/*
 * Undoes a recorded run for one product at a time, using statements prepared once in the
 * constructor and rebound for each product. The check reads the detail row and the first changed
 * PRODUTO row in one round trip, then reads further changed rows one by one, and returns a
 * sentence for each difference. The write-back deletes the detail row and restores the earlier
 * column values without checking anything itself, so the check has to come first. Both halves pick
 * their rows through the same filter, so what is checked is what is written. Rows are addressed by
 * RDB$DB_KEY throughout.
 */
#include "undo/ReversaoPorProduto.h"

#include "controllers/ColunasImposto.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "journal/BancoDaExecucao.h"

namespace {

QString Mostra(const TFieldValue& v)
{
    // The quotes keep a text holding the word NULL distinct from a real null, which is shown bare.
    return v.Kind == TFieldValue::TKind::Null ? QStringLiteral("NULL")
                                              : QLatin1Char('"') + v.DisplayText() + QLatin1Char('"');
}

}  // namespace

// The pointers lead into Produto.Linhas, so the product must outlive the result and its rows must
// not move meanwhile. Recorded order is kept, which makes front() the row that Verifica joins into
// its first query.
std::vector<const TLinhaCorrigida*> LinhasAlteradas(const TProdutoCorrigido& Produto)
{
    std::vector<const TLinhaCorrigida*> linhas;
    for (const TLinhaCorrigida& linha : Produto.Linhas)
        if (linha.TemAntes && linha.TemDepois && linha.Antes != linha.Depois)
            linhas.push_back(&linha);
    return linhas;
}

// Valores is kept by reference and read again on every Verifica, so it must outlive this object.
TReversaoPorProduto::TReversaoPorProduto(TIBDatabase& db, const TValoresCorrecao& valores)
    : FVerifica(&db), FLinha(&db), FRemove(&db), FRestaura(&db), FValores(valores)
{
    // One question per product: the detail row by its key (its code, who wrote it, and
    // for each column the run inserted whether it still holds the run's value, compared
    // by the database) and, beside it, the first PRODUTO row the run changed, by its key.
    QStringList colunas{QStringLiteral("D.RDB$DB_KEY"), QStringLiteral("D.CODPROD"),
                        db.ServerVersion().AtLeast(3, 0) ? QStringLiteral("D.RDB$RECORD_VERSION")
                                                         : QStringLiteral("CAST(0 AS INTEGER)")};
    // IS NOT DISTINCT FROM treats two nulls as equal, where a plain = would give null and fall to
    // ELSE 1, reporting a change.
    for (const TValorColuna& v : FValores.Detalhe)
        colunas
            << QStringLiteral("CASE WHEN D.%1 IS NOT DISTINCT FROM ? THEN 0 ELSE 1 END").arg(QLatin1String(v.Coluna));
    const QStringList linha{QStringLiteral("P.RDB$DB_KEY"), QStringLiteral("P.CODPROD"),
                            ListaColunasImposto(QStringLiteral("P."))};
    FVerifica.SetParamCheck(false);
    // RDB$DATABASE holds a single row, so the left joins give one result row even when both keys
    // find nothing; a missing row then shows as a null key.
    FVerifica.SQL().SetText(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(", ")
                            + linha.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM RDB$DATABASE LEFT JOIN PRODUTODETALHE D ON D.RDB$DB_KEY = ?"
                                             " LEFT JOIN PRODUTO P ON P.RDB$DB_KEY = ?"));
    // The run's values are the same for every product: bound once.
    int posicao = 1;
    // Binding follows the order of the ? marks in the text: column values first, then the two
    // keys. With 5 detail columns, the values take 1 to 5, the detail key 6 and the PRODUTO key 7.
    for (const TValorColuna& v : FValores.Detalhe)
        LigaValor(FVerifica.ParamByName(QString::number(posicao++)), v, true);
    FChaveDetalhe = &FVerifica.ParamByName(QString::number(posicao++));
    FChavePrimeiraLinha = &FVerifica.ParamByName(QString::number(posicao));
    // Where the PRODUTO columns start in the result: with 5 detail columns, 3 + 5 = 8.
    FColunaLinha = int(colunas.size());

    // A product's other PRODUTO rows (a code with several), one question each.
    FLinha.SQL().SetText(QStringLiteral("SELECT ") + linha.join(QStringLiteral(", "))
                         + QStringLiteral(" FROM PRODUTO P WHERE P.RDB$DB_KEY = :K"));
    FChaveLinha = &FLinha.ParamByName(QStringLiteral("K"));
    FRemove.SQL().SetText(QStringLiteral("DELETE FROM PRODUTODETALHE WHERE RDB$DB_KEY = :K"));
    FChaveRemove = &FRemove.ParamByName(QStringLiteral("K"));
    FRestaura.SQL().SetText(AtualizaColunasImposto(QStringLiteral("RDB$DB_KEY = :K")));
    // Collected in ColunasImposto order, so that index i here matches Antes[i] in Reverte.
    for (const TColunaImposto& c : ColunasImposto())
        FValoresRestaura.push_back(&FRestaura.ParamByName(QLatin1String(c.Parametro)));
    FChaveRestaura = &FRestaura.ParamByName(QStringLiteral("K"));
}

// An empty list means no difference was found. Versao is set only when the detail row exists under
// the same code; otherwise the caller's value stays.
QStringList TReversaoPorProduto::Verifica(const TProdutoCorrigido& produto, int64_t& versao)
{
    QStringList alteracoes;
    const std::vector<const TLinhaCorrigida*> linhas = LinhasAlteradas(produto);

    FChaveDetalhe->SetAsBytes(produto.ChaveDetalhe);
    // A null key matches no row, and it also replaces the key left by the previous product.
    if (linhas.empty())
        FChavePrimeiraLinha->Clear();
    else
        FChavePrimeiraLinha->SetAsBytes(linhas.front()->Chave);
    FVerifica.Open();
    if (FVerifica.Fields(0).IsNull()) {
        alteracoes << QStringLiteral("a linha de PRODUTODETALHE que a correção inseriu foi excluída");
    } else if (!MesmoCodigo(FVerifica.Fields(1).AsString(), produto.CodProd)) {
        alteracoes << QStringLiteral("a linha de PRODUTODETALHE que a correção inseriu agora é do produto \"%1\"")
                          .arg(FVerifica.Fields(1).AsString());
    } else {
        versao = FVerifica.Fields(2).AsInteger();
        for (std::size_t i = 0; i < FValores.Detalhe.size(); ++i)
            if (FVerifica.Fields(3 + int(i)).AsInteger() != 0)
                alteracoes << QStringLiteral("PRODUTODETALHE.%1 mudou depois da correção")
                                  .arg(QLatin1String(FValores.Detalhe[i].Coluna));
    }
    // Compared even if the detail row already differed, so one call reports everything; it must
    // run before Close, as it reads the open result.
    if (!linhas.empty())
        ComparaLinha(FVerifica, FColunaLinha, *linhas.front(), produto, alteracoes);
    FVerifica.Close();

    // Starts at 1 because row 0 came with the joined query.
    for (std::size_t l = 1; l < linhas.size(); ++l) {
        FChaveLinha->SetAsBytes(linhas[l]->Chave);
        FLinha.Open();
        ComparaLinha(FLinha, 0, *linhas[l], produto, alteracoes);
        FLinha.Close();
    }
    return alteracoes;
}

int TReversaoPorProduto::Reverte(const TProdutoCorrigido& produto)
{
    FChaveRemove->SetAsBytes(produto.ChaveDetalhe);
    FRemove.ExecSQL();
    const std::vector<const TLinhaCorrigida*> linhas = LinhasAlteradas(produto);
    for (const TLinhaCorrigida* linha : linhas) {
        for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
            FValoresRestaura[i]->SetAsValue(linha->Antes[i]);
        FChaveRestaura->SetAsBytes(linha->Chave);
        FRestaura.ExecSQL();
    }
    return int(linhas.size());
}

void TReversaoPorProduto::ComparaLinha(const TIBQuery& q, int primeira, const TLinhaCorrigida& linha,
                                       const TProdutoCorrigido& produto, QStringList& alteracoes)
{
    const QString chave = QString::fromLatin1(linha.Chave.toHex());
    // FLinha returns no row for a vanished key, while the joined query returns one with a null
    // key; both mean deleted.
    if (q.Eof() || q.Fields(primeira).IsNull()) {
        alteracoes << QStringLiteral("a linha de PRODUTO %1 foi excluída").arg(chave);
    } else if (!MesmoCodigo(q.Fields(primeira + 1).AsString(), produto.CodProd)) {
        alteracoes << QStringLiteral("a linha de PRODUTO %1 agora é do produto \"%2\"")
                          .arg(chave, q.Fields(primeira + 1).AsString());
    } else {
        for (std::size_t i = 0; i < ColunasImposto().size(); ++i) {
            const TFieldValue atual = q.Fields(primeira + 2 + int(i)).AsValue();
            if (atual != linha.Depois[i])
                alteracoes << QStringLiteral("PRODUTO.%1 é %2, a correção gravou %3")
                                  .arg(QLatin1String(ColunasImposto()[i].Coluna), Mostra(atual),
                                       Mostra(linha.Depois[i]));
        }
    }
}

/*
 * Walks the PRODUTO codes one at a time and gives each code without a detail row its writes.
 * Percorre drives the cursor and hands each code to Corrige, which returns early when TemDetalhe
 * finds a row. Otherwise it reads the code's rows, updates them if asked, reads them again,
 * inserts the detail row and passes the before and after pairs to Corrigidos. An exception ends
 * the walk, with the product's number left in FProdutoDaFalha.
 */
#include "controllers/CorrecaoPorProduto.h"

#include <algorithm>

#include "controllers/ColunasImposto.h"
#include "controllers/FalhaNoProduto.h"
#include "controllers/ValoresCorrecao.h"

TCorrecaoPorProduto::TCorrecaoPorProduto(const TParametrosPercurso& Parametros)
    : FParametros(Parametros), FDetalhe(Parametros.Db), FTemDetalhe(&Parametros.Db), FLinhas(&Parametros.Db),
      FAtualiza(&Parametros.Db), FChaveDetalhe(&Parametros.Db)
{
    FTemDetalhe.SQL().SetText(
        QStringLiteral("SELECT PRODUTODETALHE.CODPROD FROM PRODUTODETALHE WHERE PRODUTODETALHE.CODPROD = :PCODPROD"));
    // The key comes first and the tax columns follow in ColunasImposto's order; LeLinhas reads
    // them by position and depends on both.
    FLinhas.SQL().SetText(QStringLiteral("SELECT PRODUTO.RDB$DB_KEY, ")
                          + ListaColunasImposto(QStringLiteral("PRODUTO."))
                          + QStringLiteral(" FROM PRODUTO WHERE PRODUTO.CODPROD = :PCODPROD"));
    FAtualiza.SQL().SetText(AtualizaColunasImposto(QStringLiteral("PRODUTO.CODPROD = :PCODPROD")));
    FChaveDetalhe.SQL().SetText(
        QStringLiteral("SELECT RDB$DB_KEY FROM PRODUTODETALHE WHERE PRODUTODETALHE.CODPROD = :PCODPROD"));
}

void TCorrecaoPorProduto::Percorre(IAndamentoCorrecao& Andamento)
{
    // FBuscaProdutos' query. No ordering clause: the products come in the server's order,
    // as in the block.
    TIBQuery qryBusca(&FParametros.Db);
    qryBusca.SetUnidirectional(true);
    qryBusca.SQL().SetText(QStringLiteral("SELECT PRODUTO.CODPROD FROM PRODUTO"));
    qryBusca.Open();
    const TField campo = qryBusca.FieldByName(QStringLiteral("CODPROD"));
    for (int numero = 1; !qryBusca.Eof(); ++numero) {
        // Set before any work on the product, so an exception leaves it pointing there; only a
        // finished walk puts it back to 0.
        FProdutoDaFalha = numero;
        // Copied out of the field because the catch below still needs this product's code when it
        // is Next that fails.
        const QString codigo = campo.AsString();
        try {
            Corrige(Andamento, numero, codigo);
            qryBusca.Next();
        } catch (const std::exception&) {
            RelancaFalha(codigo, FParametros.Db);
        }
        Andamento.Visto(numero);
    }
    FProdutoDaFalha = 0;
}

// PGravaDadosProdutos of one product, kept for the servers the block cannot serve.
void TCorrecaoPorProduto::Corrige(IAndamentoCorrecao& Andamento, int Numero, const QString& CodProd)
{
    // A code that stands in two PRODUTO rows is corrected at the first: LeLinhas and the update
    // take all its rows by code, and the second finds the detail row just inserted.
    if (TemDetalhe(CodProd))
        return;
    // Values that did not convert matter only here, so a run in which every product has its detail
    // row ends without this error.
    if (!FParametros.Valores)
        std::rethrow_exception(FParametros.ErroValores);
    Andamento.Escrevendo(Numero, CodProd);

    TProdutoCorrigido produto;
    produto.Numero = Numero;
    produto.CodProd = CodProd;
    produto.Linhas = LeLinhas(CodProd);
    if (FParametros.AtualizaProdutos) {
        const std::vector<TValorColuna>& valores = FParametros.Valores->Produto;
        // Values and columns are paired by index, so Valores->Produto must keep ColunasImposto's
        // order and be no longer than it.
        for (std::size_t i = 0; i < valores.size(); ++i)
            LigaValor(FAtualiza.ParamByName(QLatin1String(ColunasImposto()[i].Parametro)), valores[i], false);
        // The product that was read, by its code as stored.
        FAtualiza.ParamByName(QStringLiteral("PCODPROD")).SetAsString(CodProd);
        FAtualiza.ExecSQL();
    }
    // The rows as the update left them, as the block reads them.
    for (TLinhaCorrigida& depois : LeLinhas(CodProd)) {
        // Rows are paired by database key, since they share the code. A row seen only in the
        // second reading is added with no "before", and one seen only in the first keeps TemDepois
        // false.
        const auto antes = std::find_if(produto.Linhas.begin(), produto.Linhas.end(), [&](const TLinhaCorrigida& l) {
            return !l.TemDepois && l.Chave == depois.Chave;
        });
        if (antes == produto.Linhas.end()) {
            TLinhaCorrigida nova;
            nova.Chave = depois.Chave;
            nova.TemDepois = true;
            nova.Depois = depois.Antes;
            produto.Linhas.push_back(std::move(nova));
            continue;
        }
        antes->TemDepois = true;
        antes->Depois = depois.Antes;
    }
    PreencheDetalhe(FDetalhe, FParametros.MParams, CodProd);
    FDetalhe.ExecutaSql();

    FChaveDetalhe.Close();
    FChaveDetalhe.ParamByName(QStringLiteral("PCODPROD")).SetAsString(CodProd);
    FChaveDetalhe.Open();
    produto.ChaveDetalhe = FChaveDetalhe.Fields(0).AsBytes();
    FChaveDetalhe.Close();

    if (FParametros.Corrigidos)
        FParametros.Corrigidos->ProdutoCorrigido(produto);
}

// FBuscaDadosProdutoDetalhe: whether PRODUTODETALHE has a row for the code, in the
// database's own comparison.
bool TCorrecaoPorProduto::TemDetalhe(const QString& CodProd)
{
    FTemDetalhe.Close();
    FTemDetalhe.ParamByName(QStringLiteral("PCODPROD")).SetAsString(CodProd);
    FTemDetalhe.Open();
    const bool tem = !FTemDetalhe.Eof();
    FTemDetalhe.Close();
    return tem;
}

// The product's PRODUTO rows as they stand, each read as "before" and as nothing after.
std::vector<TLinhaCorrigida> TCorrecaoPorProduto::LeLinhas(const QString& CodProd)
{
    std::vector<TLinhaCorrigida> linhas;
    FLinhas.Close();
    FLinhas.ParamByName(QStringLiteral("PCODPROD")).SetAsString(CodProd);
    for (FLinhas.Open(); !FLinhas.Eof(); FLinhas.Next()) {
        TLinhaCorrigida linha;
        linha.Chave = FLinhas.Fields(0).AsBytes();
        linha.TemAntes = true;
        // Field 0 is the key, so column i is field i + 1: the first tax column, i = 0, comes from
        // field 1.
        for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
            linha.Antes[i] = FLinhas.Fields(int(i) + 1).AsValue();
        linhas.push_back(std::move(linha));
    }
    FLinhas.Close();
    return linhas;
}

/*
 * Ties each product column's SQL name to the getter it is read from, the literal form of its value
 * and its place in the update. The rows stand in the insert's order; a second array, built at
 * compile time, points at the same rows in the update's order, and a static_assert stops the build
 * when a place is missing or shared. A caller walks one of the arrays and passes each row with a
 * product to ValorSql, which returns the value as statement text.
 */
#include "records/ProdutoColunas.h"

#include "runtime/DateTime.h"
#include "runtime/SqlLiterals.h"

namespace {

using P = TConverteProduto;

// Accepts any getter type with any form, so rows go through the makers below. Their parameter
// types make a getter of the wrong return type fail to compile instead of throwing in ValorSql.
constexpr TColunaProduto Coluna(const char* Token, TFormaColuna Forma, std::variant<TLeTexto, TLeNumero, TLeInteiro> Le,
                                int Ordem, const char* TokenAtualizacao)
{
    // A null TokenAtualizacao means that both statements spell the column alike. ControleLote has
    // two spellings: Produto.ControleLote in the insert, Produto.CONTROLELOTE in the update.
    return {Token, TokenAtualizacao ? TokenAtualizacao : Token, Forma, Le, Ordem};
}

// One maker per form, so that a column's form and the type of its property always agree.
constexpr TColunaProduto Texto(const char* Token, TLeTexto Le, int Ordem, const char* TokenAtualizacao = nullptr)
{
    return Coluna(Token, TFormaColuna::Texto, Le, Ordem, TokenAtualizacao);
}
constexpr TColunaProduto Numero(const char* Token, TLeNumero Le, int Ordem, const char* TokenAtualizacao = nullptr)
{
    return Coluna(Token, TFormaColuna::Numero, Le, Ordem, TokenAtualizacao);
}
constexpr TColunaProduto Inteiro(const char* Token, TLeInteiro Le, int Ordem)
{
    return Coluna(Token, TFormaColuna::Inteiro, Le, Ordem, nullptr);
}
// Shares its getter type with Numero, so the compiler cannot tell the two apart: a date property
// given to Numero would be written as a plain number.
constexpr TColunaProduto Data(const char* Token, TLeNumero Le, int Ordem)
{
    return Coluna(Token, TFormaColuna::Data, Le, Ordem, nullptr);
}
// Shares its getter type with Texto. The form makes the column optional and turns empty text into
// NULL.
constexpr TColunaProduto Cadastro(const char* Token, TLeTexto Le, int Ordem)
{
    return Coluna(Token, TFormaColuna::DataCadastro, Le, Ordem, nullptr);
}

// Token as the insert names it, the property, the place in the update (0: not assigned)
// and the update's spelling where it differs in letter case.
constexpr std::array<TColunaProduto, TotalColunasInsercao> Colunas = {{
    Texto("Produto.CODPROD", &P::CodProd, 0),
    Texto("Produto.TIPOPROD", &P::TipoProd, 1),
    Texto("Produto.ATIVO", &P::Ativado, 2),
    Texto("Produto.PRODBLOQUEADO", &P::ProdBloqueado, 3),
    Texto("Produto.CONTROLESERIE", &P::ControleSerie, 4),
    Texto("Produto.REFERENCIA", &P::Referencia, 6),
    Texto("Produto.REFFABRICANTE", &P::RefFabricante, 7),
    Texto("Produto.DESCRICAO", &P::Descricao, 8),
    Texto("Produto.DESCRICAO2", &P::Descricao2, 9),
    Texto("Produto.DESCRICAO3", &P::Descricao3, 10),
    Texto("Produto.FORNEC_ULT_ENT1", &P::Fornec_Ult_Ent1, 11),
    Texto("Produto.CODGRUPO", &P::CodGrupo, 12),
    Texto("Produto.CODSUBGRUPO", &P::CodSubGrupo, 13),
    Texto("Produto.PRINCIPALFORNEC", &P::PrincipalFornecedor, 14),
    Texto("Produto.EMBALAGEM", &P::Embalagem, 15),
    Texto("Produto.CODFABRIC", &P::CodFabric, 16),
    Texto("Produto.OBSERVACAO", &P::Observacao, 17),
    Texto("Produto.CODLOCAL", &P::CodLocal, 18),
    Texto("Produto.CODCLASFIS", &P::CodClasFis, 19),
    Numero("Produto.ALIQICMSREG00", &P::AliqIcmsReg00, 20),
    Numero("Produto.BASEICMSREG00", &P::BaseIcmsReg00, 21),
    Numero("Produto.BASEICMSREG02", &P::BaseIcmsReg02, 22),
    Texto("Produto.CODTRIBUT00", &P::CodTribut00, 23),
    Texto("Produto.CODTRIBUT01", &P::CodTribut01, 24),
    Numero("Produto.ALIQICMSPDV", &P::AliqIcmsPdv, 25),
    Texto("Produto.SUBSTRIB", &P::SubsTrib, 26),
    Numero("Produto.AliqIpi", &P::AliqIpi, 27),
    Numero("Produto.AliqISS", &P::AliqIss, 0),
    Numero("Produto.PESO", &P::Peso, 28),
    Texto("Produto.UNIDADEENT", &P::UnidEntrada, 29),
    Texto("Produto.UNIDADESAIDA", &P::UnidSaida, 30),
    Texto("Produto.CodFamilia", &P::CodFamilia, 31),
    Texto("Produto.CodTipoProduto", &P::CodTipoProduto, 32),
    Texto("Produto.CodVolume", &P::CodVolume, 33),
    Texto("Produto.TipoEntrega", &P::TipoEntrega, 34),
    Texto("Produto.CodGeneroItem", &P::CodGeneroItem, 82),
    Numero("Produto.SUGESTAO", &P::Sugestao, 36),
    Numero("Produto.PRECO", &P::Preco, 35),
    Texto("Produto.DESCRICAOPRECO", &P::DescricaoPreco, 37),
    Numero("Produto.PRECO2", &P::Preco2, 38),
    Texto("Produto.DESCRICAOPRECO2", &P::DescricaoPreco2, 39),
    Numero("Produto.PRECO3", &P::Preco3, 40),
    Texto("Produto.DESCRICAOPRECO3", &P::DescricaoPreco3, 41),
    Numero("Produto.PRECO4", &P::Preco4, 42),
    Texto("Produto.DESCRICAOPRECO4", &P::DescricaoPreco4, 43),
    Numero("Produto.PRECO_ANTERIOR", &P::Preco_Anterior, 44),
    Numero("Produto.Pr_Ult_Ent1", &P::Pr_Ult_Ent1, 45),
    Numero("Produto.Lucro", &P::Lucro, 46),
    Numero("Produto.Lucro2", &P::Lucro2, 47),
    Numero("Produto.Lucro3", &P::Lucro3, 48),
    Numero("Produto.Lucro4", &P::Lucro4, 49),
    Numero("Produto.EstMinimo", &P::EstMinimo, 50),
    Numero("Produto.EstMaximo", &P::EstMaximo, 51),
    Numero("Produto.Comissao", &P::Comissao, 52),
    Numero("Produto.Perc_Iva", &P::PercIva, 53),
    Numero("Produto.FatorConversao", &P::FatorConversao, 54),
    Texto("Produto.MultDivide", &P::MultiplicaDivide, 55),
    Numero("Produto.ValorIpi", &P::ValorIpi, 56),
    Numero("Produto.PrecoPromo", &P::PrecoPromo, 57),
    Cadastro("Produto.DT_CADASTRO", &P::Dt_Cadastro, 58),
    Data("Produto.Data_Ult_Ent1", &P::Data_Ult_Ent, 59),
    Data("Produto.Data_Ult_Reajuste", &P::Data_Ult_Rea, 60),
    Data("Produto.Data_Ult_Alteracao", &P::Data_Ult_Alteracao, 61),
    Texto("Produto.Fracionado", &P::Fracionado, 62),
    Texto("Produto.CAMPOLIVRE1", &P::CampoLivre1, 63),
    Texto("Produto.CAMPOLIVRE2", &P::CampoLivre2, 64),
    Texto("Produto.CAMPOLIVRE3", &P::CampoLivre3, 65),
    Texto("Produto.CAMPOLIVRE4", &P::CampoLivre4, 66),
    Texto("produto.mensagem00", &P::Mensagem00, 67),
    Numero("produto.aliqicmsreg01", &P::AliqIcmsReg01, 68),
    Numero("produto.BaseIcmsReg01", &P::BaseIcmsReg01, 69),
    Texto("produto.mensagem01", &P::Mensagem01, 70),
    Numero("produto.aliqicmsreg02", &P::AliqIcmsReg02, 71),
    Texto("Produto.CODTRIBUT02", &P::CodTribut02, 72),
    Texto("produto.mensagem02", &P::Mensagem02, 73),
    Numero("produto.aliqicmsreg03", &P::AliqIcmsReg03, 74),
    Numero("produto.BaseIcmsReg03", &P::BaseIcmsReg03, 75),
    Texto("Produto.CODTRIBUT03", &P::CodTribut03, 76),
    Texto("produto.mensagem03", &P::Mensagem03, 77),
    Numero("produto.AliqIcmsDiversos", &P::AliqIcmsDiversos, 78),
    Numero("produto.BaseIcmsdiversos", &P::BaseIcmsdiversos, 79),
    Texto("Produto.CodTributDiversos", &P::CodTributDiversos, 80),
    Texto("produto.MensagemDiversos", &P::MensagemDiversos, 81),
    Numero("produto.lucrosubstrib", &P::LucroSubStrib, 83),
    Texto("produto.substribsaida", &P::SubsTribSaida, 84),
    Numero("Produto.PERCPERDA", &P::PercPerda, 86),
    Numero("produto.percbasesubstribsaida", &P::PercBaseSubsTribSaida, 85),
    Numero("produto.PercIcmsSubsTribSaida", &P::PercIcmsSubsTribSaida, 87),
    Texto("produto.substribsaidaR1", &P::SubsTribSaidaR1, 88),
    Numero("produto.percbasesubstribsaidaR1", &P::PercBaseSubsTribSaidaR1, 89),
    Numero("produto.PercIcmsSubsTribSaidaR1", &P::PercIcmsSubsTribSaidaR1, 90),
    Texto("produto.substribsaidaR2", &P::SubsTribSaidaR2, 91),
    Numero("produto.percbasesubstribsaidaR2", &P::PercBaseSubsTribSaidaR2, 92),
    Numero("produto.PercIcmsSubsTribSaidaR2", &P::PercIcmsSubsTribSaidaR2, 93),
    Texto("produto.substribsaidaR3", &P::SubsTribSaidaR3, 94),
    Numero("produto.percbasesubstribsaidaR3", &P::PercBaseSubsTribSaidaR3, 95),
    Numero("produto.PercIcmsSubsTribSaidaR3", &P::PercIcmsSubsTribSaidaR3, 96),
    Texto("produto.substribsaidaR4", &P::SubsTribSaidaR4, 97),
    Numero("produto.percbasesubstribsaidaR4", &P::PercBaseSubsTribSaidaR4, 98),
    Texto("Produto.ControleLote", &P::ControleLote, 5, "Produto.CONTROLELOTE"),
    Numero("Produto.PercIcmsSubsTribSaidaR4", &P::PercIcmsSubsTribSaidaR4, 99, "produto.PercIcmsSubsTribSaidaR4"),
    Numero("Produto.Quant_Ult_Ent1", &P::Quant_Ult_Ent1, 100, "produto.Quant_Ult_Ent1"),
    Texto("Produto.CFOPFORAUF", &P::CFOPForaUF, 101),
    Texto("Produto.CFOPDENTROUF", &P::CFOPDentroUF, 102),
    Inteiro("Produto.DIASESTMINIMO", &P::DiasEstMinimo, 103),
    Inteiro("Produto.DIASESTMAXIMO", &P::DiasEstMaximo, 104),
    Inteiro("produto.grade", &P::Grade, 0),
}};

// Puts a pointer to each assigned column at its place less one: ControleLote has place 5 and lands
// at index 4, though it stands near the end of the insert's rows. Columns with place 0, such as
// CODPROD, are passed over.
constexpr std::array<const TColunaProduto*, TotalColunasAtualizacao> OrdemAtualizacao = [] {
    // The empty braces set the slots to null, which lets the check below recognise a place that no
    // column took.
    std::array<const TColunaProduto*, TotalColunasAtualizacao> Ordem{};
    // Iterates by reference because the addresses of the table's own rows are stored. A place
    // above TotalColunasAtualizacao would index past the end, which a constant expression may not
    // do, so the build fails.
    for (const TColunaProduto& C : Colunas)
        if (C.OrdemAtualizacao > 0)
            Ordem[C.OrdemAtualizacao - 1] = &C;
    return Ordem;
}();

// Both tests are needed. Two columns at place 5 and none at place 6 still count 104, but leave a
// null slot; two at place 5 with all places filled leave no null, but count 105.
constexpr bool CadaPosicaoDaAtualizacaoUmaVez()
{
    int Atribuidas = 0;
    for (const TColunaProduto& C : Colunas)
        Atribuidas += C.OrdemAtualizacao > 0 ? 1 : 0;
    for (const TColunaProduto* C : OrdemAtualizacao)
        if (C == nullptr)
            return false;
    return Atribuidas == TotalColunasAtualizacao;
}
// A new column in the update takes the next free place, now 105, and raises both totals in the
// header; one for the insert alone takes place 0 and raises only TotalColunasInsercao.
static_assert(CadaPosicaoDaAtualizacaoUmaVez(), "each update position must be taken by exactly one column");

}  // namespace

// Moving a row in this table reorders the insert but leaves the update's order alone.
const std::array<TColunaProduto, TotalColunasInsercao>& ColunasDaInsercao()
{
    return Colunas;
}

// The pointers lead into the array that ColunasDaInsercao returns. The first is TIPOPROD and the
// last DIASESTMAXIMO; CODPROD, AliqISS and grade are not among them.
const std::array<const TColunaProduto*, TotalColunasAtualizacao>& ColunasDaAtualizacao()
{
    return OrdemAtualizacao;
}

// Calls the row's getter on Produto through the member pointer and hands the result to the literal
// writer for the form. Opcional() is not consulted, so leaving a column out is up to the caller.
QString ValorSql(const TColunaProduto& Coluna, const TConverteProduto& Produto)
{
    switch (Coluna.Forma) {
    case TFormaColuna::Texto:
        return QuotedStr((Produto.*std::get<TLeTexto>(Coluna.Le))());
    case TFormaColuna::Numero:
        // SqlNumber gets the insert's spelling of the name, even when the value is meant for the
        // update.
        return SqlNumber((Produto.*std::get<TLeNumero>(Coluna.Le))(), QLatin1String(Coluna.Token));
    case TFormaColuna::Inteiro:
        return SqlInteger((Produto.*std::get<TLeInteiro>(Coluna.Le))());
    case TFormaColuna::Data:
        return SqlDate((Produto.*std::get<TLeNumero>(Coluna.Le))());
    case TFormaColuna::DataCadastro: {
        // NULL must stay outside quotes, or it would be a four-letter text.
        const QString& Texto = (Produto.*std::get<TLeTexto>(Coluna.Le))();
        return Texto.isEmpty() ? QStringLiteral("NULL") : QuotedStr(Texto);
    }
    }
    // A new TFormaColuna value needs its own case above, because reaching this line is undefined
    // behaviour.
    Q_UNREACHABLE();
}

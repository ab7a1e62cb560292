/*
 * Checks how the text setters of TConverteProduto normalise what they are given, which values its
 * properties start at, and that LimpaVariavel brings those values back. Tables of member-function
 * pointers drive the tests, so one loop or one parameterised body covers many properties and a new
 * case is a new row. The write-rule cases are built once as a list, handed to the parameterised
 * suite and run each on a fresh record. The default tables serve both the writing loops and the
 * shared check of a clean record, and their row order matters because the written numbers are
 * counted up along it. The last test covers a side effect of construction on the process-wide date
 * format.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "db/IBDatabase.h"
#include "records/Produto.h"
#include "runtime/DateTime.h"
#include "runtime/FormatSettings.h"

namespace {

using P = TConverteProduto;
using TEscritor = void (P::*)(const QString&);
using TLeitor = const QString& (P::*)() const;

// n letters of the alphabet in turn, so a cut at the wrong place shows.
QString Letras(int n)
{
    QString s;
    // The letters wrap after z, so Letras(28) ends in "zab"; n of zero gives an empty string.
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

// Builds the leading or whole-blank input for the cases, which keeps the number of spaces readable
// in a row and lets it be joined to Letras.
QString Branco(int n)
{
    return QString(n, u' ');
}

// One write and the value it must read back as. The setter and getter are held as pointers to
// members, so a single test body can exercise any text property with a matching signature.
struct TCasoEscrita {
    // Becomes part of the test's name, so it has to be unique in the whole list and use only
    // letters, digits and underscores.
    const char* Nome;
    // Called on a record as (produto.*caso.Escreve)(value); the setter and getter of one row must
    // belong to the same property.
    TEscritor Escreve;
    TLeitor Le;
    QString Entrada;
    // The text after trimming, cutting and padding, compared exactly, blanks included.
    QString Esperado;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// TCasoEscrita. Without it a failing case would be printed as raw bytes instead of by name.
void PrintTo(const TCasoEscrita& c, std::ostream* os)
{
    *os << c.Nome;
}

// Joins two lists: the first pins the special handling of each code, such as padding, blank input
// and which end is cut, and the second pins the exact length limits. Rows don't depend on each
// other, because each one runs on its own record.
std::vector<TCasoEscrita> CasosDeEscrita()
{
    // The rules differ between properties, so they can't be merged into one helper without
    // breaking rows. CodProd trims, then keeps the first six characters or pads with zeros: " 123
    // " gives "000123" and "1234567" gives "123456". CodGrupo keeps the last three, so "12345"
    // gives "345". A blank CodGrupo becomes empty, while a blank CodSubGrupo is padded to "00 ".
    // Descricao cuts before it trims: 5 blanks and 55 letters are cut to 50 characters, and
    // trimming leaves 45 letters, where trimming first would have left 50.
    std::vector<TCasoEscrita> casos = {
        {"CodProdTrimmedAndPadded", &P::SetCodProd, &P::CodProd, " 123 ", "000123"},
        {"CodProdCutToSix", &P::SetCodProd, &P::CodProd, "1234567", "123456"},
        {"CodProdWithLetters", &P::SetCodProd, &P::CodProd, "AB", "0000AB"},
        {"CodProdEmpty", &P::SetCodProd, &P::CodProd, "", "000000"},
        {"CodProdBlank", &P::SetCodProd, &P::CodProd, Branco(3), "000000"},
        {"CodTribut00Padded", &P::SetCodTribut00, &P::CodTribut00, "60", "060"},
        {"CodTribut00NeverCut", &P::SetCodTribut00, &P::CodTribut00, "1000", "1000"},
        {"CodTribut00Blank", &P::SetCodTribut00, &P::CodTribut00, Branco(3), ""},
        {"CodTribut01Padded", &P::SetCodTribut01, &P::CodTribut01, " 1 ", "001"},
        {"CodTribut02Padded", &P::SetCodTribut02, &P::CodTribut02, "2", "002"},
        {"CodTribut03Padded", &P::SetCodTribut03, &P::CodTribut03, "3", "003"},
        {"CodTributDiversosPadded", &P::SetCodTributDiversos, &P::CodTributDiversos, "41", "041"},
        {"PrincipalFornecedorNeverCut", &P::SetPrincipalFornecedor, &P::PrincipalFornecedor, "1234567", "1234567"},
        {"PrincipalFornecedorPadded", &P::SetPrincipalFornecedor, &P::PrincipalFornecedor, " 12 ", "000012"},
        {"PrincipalFornecedorBlank", &P::SetPrincipalFornecedor, &P::PrincipalFornecedor, Branco(2), ""},
        {"CodGrupoPadded", &P::SetCodGrupo, &P::CodGrupo, "7", "007"},
        {"CodGrupoLastThree", &P::SetCodGrupo, &P::CodGrupo, "12345", "345"},
        {"CodGrupoKeepsATrailingBlank", &P::SetCodGrupo, &P::CodGrupo, "12 ", "12 "},
        {"CodGrupoBlank", &P::SetCodGrupo, &P::CodGrupo, Branco(2), ""},
        {"CodSubGrupoBlankIsNotEmpty", &P::SetCodSubGrupo, &P::CodSubGrupo, Branco(1), "00 "},
        {"CodSubGrupoLastThree", &P::SetCodSubGrupo, &P::CodSubGrupo, "9876", "876"},
        {"CodSubGrupoEmpty", &P::SetCodSubGrupo, &P::CodSubGrupo, "", ""},
        {"CodClasFisPadded", &P::SetCodClasFis, &P::CodClasFis, "85", "0085"},
        {"CodClasFisKeepsABlank", &P::SetCodClasFis, &P::CodClasFis, " 12", "0 12"},
        {"CodClasFisBlank", &P::SetCodClasFis, &P::CodClasFis, Branco(2), ""},
        {"CodFabricTrimmedAndCut", &P::SetFCodFabric, &P::CodFabric, " 1234567", "12345"},
        {"CodFabricPadded", &P::SetFCodFabric, &P::CodFabric, "42", "00042"},
        {"CodFabricBlank", &P::SetFCodFabric, &P::CodFabric, Branco(2), ""},
        {"DescricaoCutBeforeTrimming", &P::SetDescricao, &P::Descricao, Branco(5) + Letras(55), Letras(45)},
        {"AtivadoFirstLetter", &P::SetAtivado, &P::Ativado, "Sim", "S"},
        {"TipoEntregaFirstLetter", &P::setTipoEntrega, &P::TipoEntrega, "XYZ", "X"},
        {"ObservacaoKeptAsGiven", &P::SetObservacao, &P::Observacao, Branco(1) + Letras(300), Branco(1) + Letras(300)},
    };
    // Every cut property at its length: the ones that trim lose leading blanks first,
    // the others keep them and lose a letter at the end.
    const std::vector<TCasoEscrita> cortes = {
        {"Descricao2CutTo50", &P::SetDescricao2, &P::Descricao2, Branco(1) + Letras(50), Branco(1) + Letras(49)},
        {"Descricao3CutTo50", &P::SetDescricao3, &P::Descricao3, Branco(1) + Letras(50), Branco(1) + Letras(49)},
        {"ReferenciaCutTo20", &P::SetReferencia, &P::Referencia, Branco(1) + Letras(20), Branco(1) + Letras(19)},
        {"RefFabricanteCutTo20", &P::SetRefFabricante, &P::RefFabricante, Branco(2) + Letras(21), Letras(20)},
        {"UnidEntradaCutTo6", &P::SetUnidEntrada, &P::UnidEntrada, Branco(1) + Letras(6), Branco(1) + Letras(5)},
        {"UnidSaidaCutTo6", &P::SetUnidSaida, &P::UnidSaida, Branco(1) + Letras(6), Branco(1) + Letras(5)},
        {"CodFamiliaCutTo2", &P::SetCodFamilia, &P::CodFamilia, Branco(1) + Letras(2), Branco(1) + Letras(1)},
        {"CodTipoProdutoCutTo2", &P::SetCodTipoProduto, &P::CodTipoProduto, Branco(1) + Letras(2),
         Branco(1) + Letras(1)},
        {"DescricaoPrecoCutTo10", &P::SetDescricaoPreco, &P::DescricaoPreco, Branco(1) + Letras(10),
         Branco(1) + Letras(9)},
        {"DescricaoPreco2CutTo10", &P::SetDescricaoPreco2, &P::DescricaoPreco2, Branco(1) + Letras(10),
         Branco(1) + Letras(9)},
        {"DescricaoPreco3CutTo10", &P::SetDescricaoPreco3, &P::DescricaoPreco3, Branco(1) + Letras(10),
         Branco(1) + Letras(9)},
        {"DescricaoPreco4CutTo10", &P::SetDescricaoPreco4, &P::DescricaoPreco4, Branco(1) + Letras(10),
         Branco(1) + Letras(9)},
        {"CodLocalCutTo8", &P::SetCodLocal, &P::CodLocal, Branco(1) + Letras(8), Branco(1) + Letras(7)},
        {"CampoLivre1CutTo20", &P::SetCampoLivre1, &P::CampoLivre1, Branco(2) + Letras(21), Letras(20)},
        {"CampoLivre2CutTo20", &P::SetCampoLivre2, &P::CampoLivre2, Branco(2) + Letras(21), Letras(20)},
        {"CampoLivre3CutTo50", &P::SetCampoLivre3, &P::CampoLivre3, Branco(2) + Letras(51), Letras(50)},
        {"CampoLivre4CutTo50", &P::SetCampoLivre4, &P::CampoLivre4, Branco(2) + Letras(51), Letras(50)},
        {"AtivadoCutTo1", &P::SetAtivado, &P::Ativado, Branco(1) + Letras(1), Branco(1)},
        {"EmbalagemCutTo15", &P::SetEmbalagem, &P::Embalagem, Branco(2) + Letras(16), Letras(15)},
        {"CodVolumeCutTo3", &P::setCodVolume, &P::CodVolume, Branco(1) + Letras(3), Branco(1) + Letras(2)},
        {"TipoEntregaCutTo1", &P::setTipoEntrega, &P::TipoEntrega, Branco(1) + Letras(1), Branco(1)},
        {"CFOPForaUFCutTo4", &P::SetCFOPForaUF, &P::CFOPForaUF, Branco(1) + Letras(4), Branco(1) + Letras(3)},
        {"CFOPDentroUFCutTo4", &P::SetCFOPDentroUF, &P::CFOPDentroUF, Branco(1) + Letras(4), Branco(1) + Letras(3)},
    };
    // Both lists end up in one suite, so a name used in the first may not appear again in the
    // second.
    casos.insert(casos.end(), cortes.begin(), cortes.end());
    return casos;
}

// Needs no shared set-up; the fixture exists only to carry the case as its parameter.
class RegraDeEscrita : public ::testing::TestWithParam<TCasoEscrita> {};

// Runs once per row: writes the input through the row's setter and reads it back through its
// getter. A fresh record each time means no earlier write can influence the result.
TEST_P(RegraDeEscrita, KeepsTheValueNormalised)
{
    // Declared before the record built on it, so it is destroyed after it. The test does not open
    // a connection.
    TIBDatabase banco;
    P produto(banco);
    const TCasoEscrita& caso = GetParam();
    (produto.*caso.Escreve)(caso.Entrada);
    EXPECT_EQ((produto.*caso.Le)(), caso.Esperado);
}

// The lambda replaces the default numeric suffix with the case name, giving for example
// Produto/RegraDeEscrita.KeepsTheValueNormalised/CodProdEmpty, which can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(Produto, RegraDeEscrita, ::testing::ValuesIn(CasosDeEscrita()),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The default every property starts at, by type.
struct TPadraoTexto {
    TEscritor Escreve;
    TLeitor Le;
    // Read as UTF-8 when compared with the property.
    const char* Padrao;
};
// Only six rows have a default other than the empty string: CodProd, the two units, Ativado,
// TipoProd and ProdBloqueado. A default must differ from what the setter makes of "Z9", or the
// check that the write took effect would fail.
const TPadraoTexto PadroesTexto[] = {
    {&P::SetCodProd, &P::CodProd, "000000"},
    {&P::SetDescricao, &P::Descricao, ""},
    {&P::SetDescricao2, &P::Descricao2, ""},
    {&P::SetDescricao3, &P::Descricao3, ""},
    {&P::SetReferencia, &P::Referencia, ""},
    {&P::SetRefFabricante, &P::RefFabricante, ""},
    {&P::SetPrincipalFornecedor, &P::PrincipalFornecedor, ""},
    {&P::SetCodGrupo, &P::CodGrupo, ""},
    {&P::SetCodSubGrupo, &P::CodSubGrupo, ""},
    {&P::SetUnidEntrada, &P::UnidEntrada, "UN"},
    {&P::SetUnidSaida, &P::UnidSaida, "UN"},
    {&P::SetCodFamilia, &P::CodFamilia, ""},
    {&P::SetCodTipoProduto, &P::CodTipoProduto, ""},
    {&P::SetDescricaoPreco, &P::DescricaoPreco, ""},
    {&P::SetDescricaoPreco2, &P::DescricaoPreco2, ""},
    {&P::SetDescricaoPreco3, &P::DescricaoPreco3, ""},
    {&P::SetDescricaoPreco4, &P::DescricaoPreco4, ""},
    {&P::SetCodLocal, &P::CodLocal, ""},
    {&P::SetCampoLivre1, &P::CampoLivre1, ""},
    {&P::SetCampoLivre2, &P::CampoLivre2, ""},
    {&P::SetCampoLivre3, &P::CampoLivre3, ""},
    {&P::SetCampoLivre4, &P::CampoLivre4, ""},
    {&P::SetObservacao, &P::Observacao, ""},
    {&P::SetControleSerie, &P::ControleSerie, ""},
    {&P::SetAtivado, &P::Ativado, "S"},
    {&P::SetTipoProd, &P::TipoProd, "R"},
    {&P::SetProdBloqueado, &P::ProdBloqueado, "N"},
    {&P::SetCodClasFis, &P::CodClasFis, ""},
    {&P::SetCodTribut00, &P::CodTribut00, ""},
    {&P::SetDt_Cadastro, &P::Dt_Cadastro, ""},
    {&P::SetEmbalagem, &P::Embalagem, ""},
    {&P::setFFornec_Ult_Ent1, &P::Fornec_Ult_Ent1, ""},
    {&P::SetFCodFabric, &P::CodFabric, ""},
    {&P::setCodVolume, &P::CodVolume, ""},
    {&P::setTipoEntrega, &P::TipoEntrega, ""},
    {&P::SetMensagem00, &P::Mensagem00, ""},
    {&P::SetMensagem01, &P::Mensagem01, ""},
    {&P::SetCodTribut02, &P::CodTribut02, ""},
    {&P::SetCodTribut03, &P::CodTribut03, ""},
    {&P::SetMensagem02, &P::Mensagem02, ""},
    {&P::SetMensagem03, &P::Mensagem03, ""},
    {&P::SetControleLote, &P::ControleLote, ""},
    {&P::SetCodTributDiversos, &P::CodTributDiversos, ""},
    {&P::SetMensagemDiversos, &P::MensagemDiversos, ""},
    {&P::SetSubsTribSaidaR1, &P::SubsTribSaidaR1, ""},
    {&P::SetSubsTribSaidaR2, &P::SubsTribSaidaR2, ""},
    {&P::SetSubsTribSaidaR3, &P::SubsTribSaidaR3, ""},
    {&P::SetSubsTribSaidaR4, &P::SubsTribSaidaR4, ""},
    {&P::SetSubsTrib, &P::SubsTrib, ""},
    {&P::SetSubsTribSaida, &P::SubsTribSaida, ""},
    {&P::SetFracionado, &P::Fracionado, ""},
    {&P::SetCodTribut01, &P::CodTribut01, ""},
    {&P::SetCFOPForaUF, &P::CFOPForaUF, ""},
    {&P::SetCFOPDentroUF, &P::CFOPDentroUF, ""},
    {&P::setMultiplicaDivide, &P::MultiplicaDivide, ""},
    {&P::SetCodGeneroItem, &P::CodGeneroItem, ""},
};

// Holds no default, since one value applies to a whole table: 0.0 for the numbers and the empty
// date for the dates.
struct TPadraoNumero {
    void (P::*Escreve)(double);
    double (P::*Le)() const;
};
// Row order decides the value written in the round-trip test: the first row gets 1.5, the second
// 2.5 and the last 46.5. Failure messages give the row's position counted from zero.
const TPadraoNumero PadroesNumero[] = {
    {&P::SetSugestao, &P::Sugestao},
    {&P::SetPreco, &P::Preco},
    {&P::SetPreco2, &P::Preco2},
    {&P::SetPreco3, &P::Preco3},
    {&P::SetPreco4, &P::Preco4},
    {&P::SetPrecoAnterior, &P::Preco_Anterior},
    {&P::SetPeso, &P::Peso},
    {&P::SetAliqIcmsReg00, &P::AliqIcmsReg00},
    {&P::SetBaseicmsReg00, &P::BaseIcmsReg00},
    {&P::SetAliqIcmsPdv, &P::AliqIcmsPdv},
    {&P::SetValorIpi, &P::ValorIpi},
    {&P::SetAliqIcmsReg02, &P::AliqIcmsReg02},
    {&P::SetAliqIcmsDiversos, &P::AliqIcmsDiversos},
    {&P::SetBaseIcmsdiversos, &P::BaseIcmsdiversos},
    {&P::SetPercPerda, &P::PercPerda},
    {&P::SetPercBaseSubsTribSaidaR1, &P::PercBaseSubsTribSaidaR1},
    {&P::SetPercIcmsSubsTribSaidaR1, &P::PercIcmsSubsTribSaidaR1},
    {&P::SetPercBaseSubsTribSaidaR2, &P::PercBaseSubsTribSaidaR2},
    {&P::SetPercIcmsSubsTribSaidaR2, &P::PercIcmsSubsTribSaidaR2},
    {&P::SetPercBaseSubsTribSaidaR3, &P::PercBaseSubsTribSaidaR3},
    {&P::SetPercIcmsSubsTribSaidaR3, &P::PercIcmsSubsTribSaidaR3},
    {&P::SetPercBaseSubsTribSaidaR4, &P::PercBaseSubsTribSaidaR4},
    {&P::SetPercIcmsSubsTribSaidaR4, &P::PercIcmsSubsTribSaidaR4},
    {&P::SetQuant_Ult_Ent1, &P::Quant_Ult_Ent1},
    {&P::SetPrecoPromo, &P::PrecoPromo},
    {&P::SetAliqIpi, &P::AliqIpi},
    {&P::SetAliqIss, &P::AliqIss},
    {&P::SetLucro, &P::Lucro},
    {&P::setLucro2, &P::Lucro2},
    {&P::setLucro3, &P::Lucro3},
    {&P::SetEstMinimo, &P::EstMinimo},
    {&P::SetEstMaximo, &P::EstMaximo},
    {&P::SetAliqIcmsReg01, &P::AliqIcmsReg01},
    {&P::SetBaseIcmsReg01, &P::BaseIcmsReg01},
    {&P::SetAliqIcmsReg03, &P::AliqIcmsReg03},
    {&P::SetLucroSubStrib, &P::LucroSubStrib},
    {&P::SetPercBaseSubsTribSaida, &P::PercBaseSubsTribSaida},
    {&P::SetPercIcmsSubsTribSaida, &P::PercIcmsSubsTribSaida},
    {&P::SetComissao, &P::Comissao},
    {&P::SetDescontoMaximo, &P::DescontoMaximo},
    {&P::setLucro4, &P::Lucro4},
    {&P::SetPr_Ult_Ent1, &P::Pr_Ult_Ent1},
    {&P::SetBaseIcmsReg02, &P::BaseIcmsReg02},
    {&P::SetBaseIcmsReg03, &P::BaseIcmsReg03},
    {&P::setPercIva, &P::PercIva},
    {&P::SetFatorConversao, &P::FatorConversao},
};

struct TPadraoInteiro {
    void (P::*Escreve)(int);
    int (P::*Le)() const;
};
// These rows receive 1, 2 and 3 in the round-trip test, all different from the default of 0.
const TPadraoInteiro PadroesInteiro[] = {
    {&P::SetGrade, &P::Grade},
    {&P::SetDiasEstMinimo, &P::DiasEstMinimo},
    {&P::SetDiasEstMaximo, &P::DiasEstMaximo},
};

// The date accessors fit the double signatures, so they reuse TPadraoNumero. They have a table of
// their own because an unset date is not 0.0.
const TPadraoNumero PadroesData[] = {
    {&P::SetData_Ult_Ent, &P::Data_Ult_Ent},
    {&P::SetData_Ult_Rea, &P::Data_Ult_Rea},
    {&P::SetData_Ult_Alteracao, &P::Data_Ult_Alteracao},
};

// Reads each property in the four tables and compares it with its default. Both the fresh-record
// test and the LimpaVariavel test call it, so the two states are held to the same values. The
// expectations are non-fatal, so one run reports every property that is off.
void EsperaValoresLimpos(const P& produto)
{
    // Dates count days from 30 December 1899, which makes 0.0 a real date too; a cleared date has
    // to be exactly 2.0.
    const TDateTime dataVazia = 2.0;  // 1 January 1900 at midnight
    for (const auto& p : PadroesTexto)
        EXPECT_EQ((produto.*p.Le)(), QString::fromUtf8(p.Padrao)) << "padrão " << p.Padrao;
    // Restarted for each table, so the number in a message is the row within that table.
    int i = 0;
    for (const auto& p : PadroesNumero)
        EXPECT_EQ((produto.*p.Le)(), 0.0) << "number " << i++;
    i = 0;
    for (const auto& p : PadroesInteiro)
        EXPECT_EQ((produto.*p.Le)(), 0) << "integer " << i++;
    i = 0;
    for (const auto& p : PadroesData)
        EXPECT_EQ((produto.*p.Le)(), dataVazia) << "date " << i++;
}

// Checks the constructor alone, with nothing written and LimpaVariavel not called from the test.
TEST(ProdutoLimpo, EveryPropertyStartsAtItsDefault)
{
    TIBDatabase banco;
    P produto(banco);
    // Pins the number of rows, so a row can't drop out of a table unnoticed. Adding a property
    // means adding its row and raising this total.
    EXPECT_EQ(std::size(PadroesTexto) + std::size(PadroesNumero) + std::size(PadroesInteiro) + std::size(PadroesData),
              108u);
    EsperaValoresLimpos(produto);
}

// Works in three passes: write all properties, confirm that the writes are visible, then clear and
// compare with the defaults. The middle pass matters, since a record that ignored its setters
// would still look clean at the end.
TEST(ProdutoLimpo, LimpaVariavelUndoesEveryWrite)
{
    TIBDatabase banco;
    P produto(banco);
    // Distinct values, so that a writer storing into another property's field shows.
    double valor = 1.5;
    int inteiro = 1;
    // The same text suits all rows, although the setters reshape it: CodProd turns it into
    // "0000Z9" and Ativado keeps only "Z".
    for (const auto& p : PadroesTexto)
        (produto.*p.Escreve)(QStringLiteral("Z9"));
    for (const auto& p : PadroesNumero)
        (produto.*p.Escreve)(valor++);
    for (const auto& p : PadroesInteiro)
        (produto.*p.Escreve)(inteiro++);
    // The counter carries on from the numbers, so the dates get 47.5, 48.5 and 49.5, which neither
    // repeat a number nor equal the empty date of 2.0.
    for (const auto& p : PadroesData)
        (produto.*p.Escreve)(valor++);

    // Restarts the counters so that the reads below replay the sequence written above; the loops
    // must visit the tables in the same order. Reading begins only after the last write, so a
    // setter that overwrote an earlier property is caught.
    valor = 1.5;
    inteiro = 1;
    // Checks only that the default is gone, because the stored form of "Z9" depends on each
    // property's own rule.
    for (const auto& p : PadroesTexto)
        EXPECT_NE((produto.*p.Le)(), QString::fromUtf8(p.Padrao));
    // Exact comparison is sound here: values ending in .5 of this size have an exact double
    // representation.
    for (const auto& p : PadroesNumero)
        EXPECT_EQ((produto.*p.Le)(), valor++);
    for (const auto& p : PadroesInteiro)
        EXPECT_EQ((produto.*p.Le)(), inteiro++);
    for (const auto& p : PadroesData)
        EXPECT_EQ((produto.*p.Le)(), valor++);

    // Called on a record where each listed property now differs from its default, so any field it
    // skipped would show in the check that follows.
    produto.LimpaVariavel();
    EsperaValoresLimpos(produto);
}

// Shows that building a record changes global formatting: the short date pattern is replaced, but
// the separator is left alone.
TEST(ProdutoLimpo, CreatingARecordSetsTheProcessShortDatePattern)
{
    // Declared first, so it is destroyed last, after the record and after the settings have been
    // changed.
    TFormatSettingsGuard guarda;
    // Starts from a pattern with month and day swapped, so the expected one can only come from the
    // constructor.
    FormatSettings().ShortDatePattern = QStringLiteral("mm/dd/yyyy");
    // A slash in the pattern stands for this separator, so the result is written with dashes. With
    // day first, 7 March 2011 reads 07-03-2011; the pattern set above would have given 03-07-2011.
    FormatSettings().DateSeparator = u'-';
    TIBDatabase banco;
    P produto(banco);
    EXPECT_EQ(FormatSettings().ShortDatePattern, QStringLiteral("dd/mm/yyyy"));
    // The separator stays the locale's.
    EXPECT_EQ(DateToStr(EncodeDate(2011, 3, 7)), QStringLiteral("07-03-2011"));
}

}  // namespace

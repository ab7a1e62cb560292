/*
 * Checks what TConverteProduto writes to the database. A test sets properties, calls a write such
 * as ExecutaSql, AtualizaProduto or AtualizaProdutoPreco, then examines both the statement left in
 * the record's query and the row it produced. RegistroCompleto is the common table of columns,
 * setters and expected values, used to fill the record and to check the row. A successful write
 * clears the record, so the code and the values must be set again before the next one. Rows are
 * mostly read inside the record's own uncommitted transaction; Banco.Scalar looks from another
 * connection and shows what was committed.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "records/Produto.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "support/TestSupport.h"

namespace {

using P = TConverteProduto;

// Lets the tests see the statements the record left in its queries.
class TProdutoEmTeste : public TConverteProduto {
public:
    using TConverteProduto::TConverteProduto;
    // Holds the Insert or Update of the last write; its text is still there after the write has
    // cleared the properties.
    TIBQuery& Destino() { return *QDestino; }
    // Holds the statements of the side work, such as the "Commit;" that AtivaControleSerie ends
    // with.
    TIBQuery& Auxiliar() { return *QAuxiliar; }
};

// Splits a list at commas that stand outside quotes.
QStringList Separa(const QString& lista)
{
    QStringList partes;
    QString atual;
    bool dentroDeAspas = false;
    for (const QChar c : lista) {
        // A doubled apostrophe flips the flag twice and so leaves it as it was: 'D''AGUA' stays
        // one part. The quotes themselves are kept in the part.
        if (c == u'\'')
            dentroDeAspas = !dentroDeAspas;
        if (c == u',' && !dentroDeAspas) {
            partes << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last part has no comma after it. An empty list therefore still gives one part, an empty
    // one.
    partes << atual.trimmed();
    return partes;
}

QString Entre(const QString& texto, const QString& inicio, const QString& fim)
{
    // Both markers must occur in the text, since indexOf answers -1 for a missing one and the cut
    // would then start at a wrong place.
    const int a = texto.indexOf(inicio) + inicio.size();
    return texto.mid(a, texto.indexOf(fim, a) - a);
}

QStringList ColunasDoInsert(const QString& sql)
{
    // The names keep the spelling and the table prefix of the statement, as in
    // "Produto.PrecoPromo".
    return Separa(Entre(sql, "Insert Into Produto (", ") Values ("));
}
QStringList ValoresDoInsert(const QString& sql)
{
    // Ten is the length of ") Values (". The end is sought from the back, because a text value may
    // itself hold a closing parenthesis.
    const int a = sql.indexOf(") Values (") + 10;
    return Separa(sql.mid(a, sql.lastIndexOf(')') - a));
}

// One PRODUTO column, the property that feeds it and the value it must read back as.
struct TColunaEsperada {
    const char* Coluna;
    // Sets the property on whichever record is passed in, so one entry serves both to fill and to
    // check.
    std::function<void(P&)> Escreve;
    // Chooses which of the two fields below is compared; dates count as numbers, in days.
    bool ComoTexto;
    QString Texto;
    double Numero;
};

TColunaEsperada Texto(const char* coluna, void (P::*escreve)(const QString&), const char* valor)
{
    // Converted from UTF-8 once, for texts such as "Observação", and captured by value because the
    // lambda outlives this call.
    const QString v = QString::fromUtf8(valor);
    return {coluna, [=](P& p) { (p.*escreve)(v); }, true, v, 0};
}
TColunaEsperada Numero(const char* coluna, void (P::*escreve)(double), double valor)
{
    return {coluna, [=](P& p) { (p.*escreve)(valor); }, false, {}, valor};
}
TColunaEsperada Inteiro(const char* coluna, void (P::*escreve)(int), int valor)
{
    // Compared as a double like the other numbers, since the row is read with AsFloat.
    return {coluna, [=](P& p) { (p.*escreve)(valor); }, false, {}, double(valor)};
}
// Takes the written and the expected value apart because the column keeps the day only: 7 March
// 2011 at 15:30 reads back as 7 March 2011 at midnight.
TColunaEsperada Data(const char* coluna, void (P::*escreve)(TDateTime), TDateTime valor, TDateTime lido)
{
    return {coluna, [=](P& p) { (p.*escreve)(valor); }, false, {}, lido};
}
// For a date property that is set as text; the row must still read back as the date it names.
TColunaEsperada DataEmTexto(const char* coluna, void (P::*escreve)(const QString&), const char* valor, TDateTime lido)
{
    const QString v = QString::fromUtf8(valor);
    return {coluna, [=](P& p) { (p.*escreve)(v); }, false, {}, lido};
}

// Every column the record writes, each with its own value, so that two columns fed from
// swapped properties show. Values already satisfy the writers' rules.
std::vector<TColunaEsperada> RegistroCompleto()
{
    // The fractional numbers all end in .25, which a double holds exactly, so they can be compared
    // without a tolerance. Codes are given at full width: "123" would read back as "000123" and
    // fail the comparison.
    return {
        Texto("CODPROD", &P::SetCodProd, "000123"),
        Texto("TIPOPROD", &P::SetTipoProd, "A"),
        Texto("ATIVO", &P::SetAtivado, "B"),
        Texto("PRODBLOQUEADO", &P::SetProdBloqueado, "C"),
        Texto("CONTROLESERIE", &P::SetControleSerie, "D"),
        Texto("REFERENCIA", &P::SetReferencia, "Ref-20"),
        Texto("REFFABRICANTE", &P::SetRefFabricante, "RefFab-7"),
        Texto("DESCRICAO", &P::SetDescricao, "Caneta azul"),
        Texto("DESCRICAO2", &P::SetDescricao2, "Caneta azul fina"),
        Texto("DESCRICAO3", &P::SetDescricao3, "Tinta à base de óleo"),
        Texto("FORNEC_ULT_ENT1", &P::setFFornec_Ult_Ent1, "000077"),
        Texto("CODGRUPO", &P::SetCodGrupo, "012"),
        Texto("CODSUBGRUPO", &P::SetCodSubGrupo, "034"),
        Texto("PRINCIPALFORNEC", &P::SetPrincipalFornecedor, "000045"),
        Texto("EMBALAGEM", &P::SetEmbalagem, "Caixa 12"),
        Texto("CODFABRIC", &P::SetFCodFabric, "00042"),
        Texto("OBSERVACAO", &P::SetObservacao, "Observação"),
        Texto("CODLOCAL", &P::SetCodLocal, "LOC-8"),
        Texto("CODCLASFIS", &P::SetCodClasFis, "0085"),
        Numero("ALIQICMSREG00", &P::SetAliqIcmsReg00, 1.25),
        Numero("BASEICMSREG00", &P::SetBaseicmsReg00, 2.25),
        Numero("BASEICMSREG02", &P::SetBaseIcmsReg02, 3.25),
        Texto("CODTRIBUT00", &P::SetCodTribut00, "060"),
        Texto("CODTRIBUT01", &P::SetCodTribut01, "010"),
        Numero("ALIQICMSPDV", &P::SetAliqIcmsPdv, 4.25),
        Texto("SUBSTRIB", &P::SetSubsTrib, "E"),
        Numero("ALIQIPI", &P::SetAliqIpi, 5.25),
        Numero("ALIQISS", &P::SetAliqIss, 6.25),
        Numero("PESO", &P::SetPeso, 7.25),
        Texto("UNIDADEENT", &P::SetUnidEntrada, "CX"),
        Texto("UNIDADESAIDA", &P::SetUnidSaida, "PC"),
        Texto("CODFAMILIA", &P::SetCodFamilia, "F2"),
        Texto("CODTIPOPRODUTO", &P::SetCodTipoProduto, "G2"),
        Texto("CODVOLUME", &P::setCodVolume, "VOL"),
        Texto("TIPOENTREGA", &P::setTipoEntrega, "H"),
        Texto("CODGENEROITEM", &P::SetCodGeneroItem, "I2"),
        Numero("SUGESTAO", &P::SetSugestao, 8.25),
        Numero("PRECO", &P::SetPreco, 9.25),
        Texto("DESCRICAOPRECO", &P::SetDescricaoPreco, "Rotulo1"),
        Numero("PRECO2", &P::SetPreco2, 10.25),
        Texto("DESCRICAOPRECO2", &P::SetDescricaoPreco2, "Rotulo2"),
        Numero("PRECO3", &P::SetPreco3, 11.25),
        Texto("DESCRICAOPRECO3", &P::SetDescricaoPreco3, "Rotulo3"),
        Numero("PRECO4", &P::SetPreco4, 12.25),
        Texto("DESCRICAOPRECO4", &P::SetDescricaoPreco4, "Rotulo4"),
        Numero("PRECO_ANTERIOR", &P::SetPrecoAnterior, 13.25),
        Numero("PR_ULT_ENT1", &P::SetPr_Ult_Ent1, 14.25),
        Numero("LUCRO", &P::SetLucro, 15.25),
        Numero("LUCRO2", &P::setLucro2, 16.25),
        Numero("LUCRO3", &P::setLucro3, 17.25),
        Numero("LUCRO4", &P::setLucro4, 18.25),
        Numero("ESTMINIMO", &P::SetEstMinimo, 19.25),
        Numero("ESTMAXIMO", &P::SetEstMaximo, 20.25),
        Numero("COMISSAO", &P::SetComissao, 21.25),
        Numero("PERC_IVA", &P::setPercIva, 22.25),
        Numero("FATORCONVERSAO", &P::SetFatorConversao, 23.25),
        Texto("MULTDIVIDE", &P::setMultiplicaDivide, "J"),
        Numero("VALORIPI", &P::SetValorIpi, 24.25),
        Numero("PRECOPROMO", &P::SetPrecoPromo, 25.25),
        DataEmTexto("DT_CADASTRO", &P::SetDt_Cadastro, "2010-02-01", EncodeDate(2010, 2, 1)),
        Data("DATA_ULT_ENT1", &P::SetData_Ult_Ent, EncodeDateTime(2011, 3, 7, 15, 30), EncodeDate(2011, 3, 7)),
        Data("DATA_ULT_REAJUSTE", &P::SetData_Ult_Rea, EncodeDateTime(2012, 4, 8, 10, 0), EncodeDate(2012, 4, 8)),
        Data("DATA_ULT_ALTERACAO", &P::SetData_Ult_Alteracao, EncodeDate(2013, 5, 9), EncodeDate(2013, 5, 9)),
        Texto("FRACIONADO", &P::SetFracionado, "K"),
        Texto("CAMPOLIVRE1", &P::SetCampoLivre1, "Livre um"),
        Texto("CAMPOLIVRE2", &P::SetCampoLivre2, "Livre dois"),
        Texto("CAMPOLIVRE3", &P::SetCampoLivre3, "Livre três"),
        Texto("CAMPOLIVRE4", &P::SetCampoLivre4, "Livre quatro"),
        Texto("MENSAGEM00", &P::SetMensagem00, "Mensagem 00"),
        Numero("ALIQICMSREG01", &P::SetAliqIcmsReg01, 26.25),
        Numero("BASEICMSREG01", &P::SetBaseIcmsReg01, 27.25),
        Texto("MENSAGEM01", &P::SetMensagem01, "Mensagem 01"),
        Numero("ALIQICMSREG02", &P::SetAliqIcmsReg02, 28.25),
        Texto("CODTRIBUT02", &P::SetCodTribut02, "020"),
        Texto("MENSAGEM02", &P::SetMensagem02, "Mensagem 02"),
        Numero("ALIQICMSREG03", &P::SetAliqIcmsReg03, 29.25),
        Numero("BASEICMSREG03", &P::SetBaseIcmsReg03, 30.25),
        Texto("CODTRIBUT03", &P::SetCodTribut03, "030"),
        Texto("MENSAGEM03", &P::SetMensagem03, "Mensagem 03"),
        Numero("ALIQICMSDIVERSOS", &P::SetAliqIcmsDiversos, 31.25),
        Numero("BASEICMSDIVERSOS", &P::SetBaseIcmsdiversos, 32.25),
        Texto("CODTRIBUTDIVERSOS", &P::SetCodTributDiversos, "090"),
        Texto("MENSAGEMDIVERSOS", &P::SetMensagemDiversos, "Mensagem diversos"),
        Numero("LUCROSUBSTRIB", &P::SetLucroSubStrib, 33.25),
        Texto("SUBSTRIBSAIDA", &P::SetSubsTribSaida, "L"),
        Numero("PERCPERDA", &P::SetPercPerda, 34.25),
        Numero("PERCBASESUBSTRIBSAIDA", &P::SetPercBaseSubsTribSaida, 35.25),
        Numero("PERCICMSSUBSTRIBSAIDA", &P::SetPercIcmsSubsTribSaida, 36.25),
        Texto("SUBSTRIBSAIDAR1", &P::SetSubsTribSaidaR1, "M"),
        Numero("PERCBASESUBSTRIBSAIDAR1", &P::SetPercBaseSubsTribSaidaR1, 37.25),
        Numero("PERCICMSSUBSTRIBSAIDAR1", &P::SetPercIcmsSubsTribSaidaR1, 38.25),
        Texto("SUBSTRIBSAIDAR2", &P::SetSubsTribSaidaR2, "N"),
        Numero("PERCBASESUBSTRIBSAIDAR2", &P::SetPercBaseSubsTribSaidaR2, 39.25),
        Numero("PERCICMSSUBSTRIBSAIDAR2", &P::SetPercIcmsSubsTribSaidaR2, 40.25),
        Texto("SUBSTRIBSAIDAR3", &P::SetSubsTribSaidaR3, "O"),
        Numero("PERCBASESUBSTRIBSAIDAR3", &P::SetPercBaseSubsTribSaidaR3, 41.25),
        Numero("PERCICMSSUBSTRIBSAIDAR3", &P::SetPercIcmsSubsTribSaidaR3, 42.25),
        Texto("SUBSTRIBSAIDAR4", &P::SetSubsTribSaidaR4, "P"),
        Numero("PERCBASESUBSTRIBSAIDAR4", &P::SetPercBaseSubsTribSaidaR4, 43.25),
        Texto("CONTROLELOTE", &P::SetControleLote, "Q"),
        Numero("PERCICMSSUBSTRIBSAIDAR4", &P::SetPercIcmsSubsTribSaidaR4, 44.25),
        Numero("QUANT_ULT_ENT1", &P::SetQuant_Ult_Ent1, 45.25),
        Texto("CFOPFORAUF", &P::SetCFOPForaUF, "6102"),
        Texto("CFOPDENTROUF", &P::SetCFOPDentroUF, "5102"),
        Inteiro("DIASESTMINIMO", &P::SetDiasEstMinimo, 46),
        Inteiro("DIASESTMAXIMO", &P::SetDiasEstMaximo, 47),
        Inteiro("GRADE", &P::SetGrade, 48),
    };
}

// Must be called before each full write, since a successful write empties the record.
void PreencheCompleto(P& produto)
{
    for (const TColunaEsperada& c : RegistroCompleto())
        c.Escreve(produto);
}

class ProdutoEscrita : public ::testing::Test {
protected:
    // The row of one product, read through the record's own connection and transaction.
    std::unique_ptr<TIBQuery> Linha(const QString& codProd)
    {
        // The caller owns the open query and has to let go of it before ending the transaction it
        // reads in.
        auto q = std::make_unique<TIBQuery>(&Banco.Db());
        q->SQL().SetText("SELECT * FROM PRODUTO WHERE CODPROD = :C");
        // Expects the code as stored, so "000001" for a record whose code was set to "1".
        q->ParamByName("C").SetAsString(codProd);
        q->Open();
        EXPECT_FALSE(q->Eof()) << "no row for " << codProd.toStdString();
        return q;
    }

    int Contagem(const QString& tabela)
    {
        // Runs on the record's connection and so counts rows that are not committed yet, unlike
        // Banco.Scalar.
        TIBQuery q(&Banco.Db());
        q.SQL().SetText("SELECT COUNT(*) FROM " + tabela);
        q.Open();
        return int(q.Fields(0).AsInteger());
    }

    // The columns of PRODUTO as the database declares them: true for text columns,
    // false for numbers; dates go to a list of their own.
    void ColunasDoEsquema(std::map<QString, bool>& ehTexto, QStringList& datas)
    {
        TIBQuery q(&Banco.Db());
        // The type of a column is kept with its domain, hence the join through RDB$FIELD_SOURCE.
        // System names are padded with blanks, hence the TRIM, and a table name written without
        // quotes is stored in capitals.
        q.SQL().SetText("SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO "
                        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                        "WHERE RF.RDB$RELATION_NAME = 'PRODUTO'");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString nome = q.FieldByName("NOME").AsString();
            const int tipo = int(q.FieldByName("TIPO").AsInteger());
            // Firebird's type codes: 12 and 35 go to the dates, 14 and 37 count as text, and
            // whatever is left is taken for a number.
            if (tipo == 12 || tipo == 35)
                datas << nome;
            else
                ehTexto[nome] = tipo == 14 || tipo == 37;
        }
    }

    // The row holds what a cleared record writes: the defaults below, empty texts
    // (never NULL) and zeros. Dates as the caller expects them; columns in `guardadas` skipped.
    void EsperaLinhaLimpa(const QString& codProd, const std::function<void(TIBQuery&, const QString&)>& confereData,
                          const QStringList& guardadas = {})
    {
        // The columns a cleared record fills with something other than empty text. The code is
        // passed in because a cleared insert writes "000000", while an update keeps the code of
        // its row.
        const std::map<QString, QString> padroes = {
            {"CODPROD", codProd}, {"UNIDADEENT", "UN"}, {"UNIDADESAIDA", "UN"},
            {"ATIVO", "S"},       {"TIPOPROD", "R"},    {"PRODBLOQUEADO", "N"},
        };
        std::map<QString, bool> ehTexto;
        QStringList datas;
        ColunasDoEsquema(ehTexto, datas);
        // Ties the check to the table's real size, so a column added to PRODUTO fails here until
        // these tests cover it. The ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(ehTexto.size() + datas.size(), 107u);
        auto linha = Linha(codProd);
        for (const auto& [coluna, texto] : ehTexto) {
            if (guardadas.contains(coluna))
                continue;
            SCOPED_TRACE(coluna.toStdString());
            EXPECT_FALSE(linha->FieldByName(coluna).IsNull());
            if (texto) {
                const auto p = padroes.find(coluna);
                EXPECT_EQ(linha->FieldByName(coluna).AsString(), p == padroes.end() ? QString() : p->second);
            } else {
                EXPECT_EQ(linha->FieldByName(coluna).AsFloat(), 0.0);
            }
        }
        // The caller decides what a date must be, because a cleared insert leaves all four NULL
        // while a cleared update writes 1 January 1900 into three of them.
        for (const QString& coluna : datas) {
            SCOPED_TRACE(coluna.toStdString());
            confereData(*linha, coluna);
        }
    }

    // Every column of the row reads as RegistroCompleto wrote it; columns in `guardadas`
    // hold `anterior` instead.
    void EsperaLinhaCompleta(const QStringList& guardadas = {}, double anterior = 0)
    {
        // The code that RegistroCompleto sets.
        auto linha = Linha("000123");
        for (const TColunaEsperada& c : RegistroCompleto()) {
            SCOPED_TRACE(c.Coluna);
            const TField campo = linha->FieldByName(c.Coluna);
            // These are read as numbers against one common value, so only numeric columns can be
            // listed.
            if (guardadas.contains(c.Coluna))
                EXPECT_EQ(campo.AsFloat(), anterior);
            else if (c.ComoTexto)
                EXPECT_EQ(campo.AsString(), c.Texto);
            else
                EXPECT_EQ(campo.AsFloat(), c.Numero);
        }
    }

    // Must stay declared before Produto, which is built on its connection and has to be destroyed
    // first.
    TTestDatabase Banco;
    TProdutoEmTeste Produto{Banco.Db()};
};

// The date check for an insert in which no date was set.
const auto DataNula = [](TIBQuery& linha, const QString& coluna) { EXPECT_TRUE(linha.FieldByName(coluna).IsNull()); };

TEST_F(ProdutoEscrita, InsertOfAClearedRecordHas103ColumnsAndWritesTheDefaults)
{
    EXPECT_TRUE(Produto.ExecutaSql());

    const QString sql = Produto.Destino().SQL().Text();
    // The table has 107 columns; the four dates are left out of the statement while they are
    // unset.
    EXPECT_EQ(ColunasDoInsert(sql).size(), 103);
    EXPECT_EQ(ValoresDoInsert(sql).size(), 103);
    EsperaLinhaLimpa("000000", DataNula);
}

TEST_F(ProdutoEscrita, AFullInsertHas107ColumnsAndItsValuesComeBackFromTheDatabase)
{
    PreencheCompleto(Produto);
    EXPECT_TRUE(Produto.ExecutaSql());

    const QString sql = Produto.Destino().SQL().Text();
    // The 103 fixed columns and the four dates. The three dates set as TDateTime are written as
    // day.month.year, the one set as text exactly as given.
    EXPECT_EQ(ColunasDoInsert(sql).size(), 107);
    // The optional values stand each directly followed by a comma, before Fracionado's.
    EXPECT_TRUE(sql.contains("25.25, '2010-02-01','07.03.2011','08.04.2012','09.05.2013','K'"));
    EsperaLinhaCompleta();
    // Consumed: the record reads as cleared again.
    EXPECT_EQ(Produto.CodProd(), "000000");
    EXPECT_EQ(Produto.Descricao(), "");
}

struct TCasoData {
    const char* Nome;
    void (P::*Escreve)(TDateTime);
    const char* Coluna;
    // The column as the Insert spells it. It differs in case and prefix from Coluna, and the
    // search in the list is case-sensitive.
    const char* Token;
    TDateTime Valor;
    bool Presente;
    // Looked at only when Presente is true; the other cases carry a plain 0.
    TDateTime Lido;
};

void PrintTo(const TCasoData& c, std::ostream* os)
{
    *os << c.Nome;
}

// Adds the parameter through WithParamInterface because the fixture already derives from Test, and
// TestWithParam would bring in a second Test base.
class DataOpcional : public ProdutoEscrita, public ::testing::WithParamInterface<TCasoData> {};

// A cleared record holds day 2, 1 January 1900, as its mark for a date never set. Only that exact
// value is left out: ten o'clock on the same day is 2.4166... and is written, and so is day 0, 30
// December 1899.
TEST_P(DataOpcional, IsLeftOutOnlyWhenItIsTheFirstOfJanuary1900AtMidnight)
{
    const TCasoData& caso = GetParam();
    (Produto.*caso.Escreve)(caso.Valor);
    Produto.ExecutaSql();

    const QString sql = Produto.Destino().SQL().Text();
    const QStringList colunas = ColunasDoInsert(sql);
    EXPECT_EQ(colunas.contains(caso.Token), caso.Presente);
    // One date set adds one column to the 103.
    EXPECT_EQ(colunas.size(), caso.Presente ? 104 : 103);
    auto linha = Linha("000000");
    EXPECT_EQ(linha->FieldByName(caso.Coluna).IsNull(), !caso.Presente);
    if (caso.Presente) {
        // The time is dropped on the way, so 2.0 + 10.0 / 24 reads back as 2.0.
        EXPECT_EQ(linha->FieldByName(caso.Coluna).AsFloat(), caso.Lido);
    }
}

// Three dates, each at the mark itself, ten hours after it and at day 0. The last argument builds
// the test names from Nome, so each has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Produto, DataOpcional,
                         ::testing::Values(TCasoData{"EntryAtMidnight", &P::SetData_Ult_Ent, "DATA_ULT_ENT1",
                                                     "Produto.Data_Ult_Ent1", 2.0, false, 0},
                                           TCasoData{"EntryAtTenOClock", &P::SetData_Ult_Ent, "DATA_ULT_ENT1",
                                                     "Produto.Data_Ult_Ent1", 2.0 + 10.0 / 24, true, 2.0},
                                           TCasoData{"EntryAtZero", &P::SetData_Ult_Ent, "DATA_ULT_ENT1",
                                                     "Produto.Data_Ult_Ent1", 0.0, true, 0.0},
                                           TCasoData{"AdjustmentAtMidnight", &P::SetData_Ult_Rea, "DATA_ULT_REAJUSTE",
                                                     "Produto.Data_Ult_Reajuste", 2.0, false, 0},
                                           TCasoData{"AdjustmentAtTenOClock", &P::SetData_Ult_Rea, "DATA_ULT_REAJUSTE",
                                                     "Produto.Data_Ult_Reajuste", 2.0 + 10.0 / 24, true, 2.0},
                                           TCasoData{"AdjustmentAtZero", &P::SetData_Ult_Rea, "DATA_ULT_REAJUSTE",
                                                     "Produto.Data_Ult_Reajuste", 0.0, true, 0.0},
                                           TCasoData{"ChangeAtMidnight", &P::SetData_Ult_Alteracao,
                                                     "DATA_ULT_ALTERACAO", "Produto.Data_Ult_Alteracao", 2.0, false, 0},
                                           TCasoData{"ChangeAtTenOClock", &P::SetData_Ult_Alteracao,
                                                     "DATA_ULT_ALTERACAO", "Produto.Data_Ult_Alteracao",
                                                     2.0 + 10.0 / 24, true, 2.0},
                                           TCasoData{"ChangeAtZero", &P::SetData_Ult_Alteracao, "DATA_ULT_ALTERACAO",
                                                     "Produto.Data_Ult_Alteracao", 0.0, true, 0.0}),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST_F(ProdutoEscrita, DatesWithATimeAreWrittenAsTheDayAlone)
{
    Produto.SetData_Ult_Ent(2.0 + 10.0 / 24);
    Produto.SetData_Ult_Alteracao(0.0);
    Produto.ExecutaSql();
    const QString sql = Produto.Destino().SQL().Text();
    // The comma belongs to the check: the text must end right after the year, with no time behind
    // it.
    EXPECT_TRUE(sql.contains("'01.01.1900',"));
    EXPECT_TRUE(sql.contains("'30.12.1899',"));
}

TEST_F(ProdutoEscrita, OnlyTheAdjustmentDateSitsBetweenPrecoPromoAndFracionado)
{
    Produto.SetData_Ult_Rea(EncodeDate(2011, 3, 7));
    Produto.ExecutaSql();

    const QString sql = Produto.Destino().SQL().Text();
    const QStringList colunas = ColunasDoInsert(sql);
    const QStringList valores = ValoresDoInsert(sql);
    const int i = colunas.indexOf("Produto.Data_Ult_Reajuste");
    // Guards the neighbours read below: indexOf gives -1 when the column is missing, and colunas[i
    // - 1] would then lie outside the list.
    ASSERT_GT(i, 0);
    EXPECT_EQ(colunas[i - 1], "Produto.PrecoPromo");
    EXPECT_EQ(colunas[i + 1], "Produto.Fracionado");
    // Names and values are split in the same order, so one index serves both lists. Separa keeps
    // the quotes.
    EXPECT_EQ(valores[i], "'07.03.2011'");
    EXPECT_EQ(Linha("000000")->FieldByName("DATA_ULT_REAJUSTE").AsFloat(), EncodeDate(2011, 3, 7));
}

TEST_F(ProdutoEscrita, AnApostropheIsDoubledInTheText)
{
    Produto.SetDescricao("D'AGUA");
    Produto.ExecutaSql();
    // An undoubled apostrophe would end the literal after the D. The row must nevertheless hold
    // just one.
    EXPECT_TRUE(Produto.Destino().SQL().Text().contains("'D''AGUA'"));
    EXPECT_EQ(Linha("000000")->FieldByName("DESCRICAO").AsString(), "D'AGUA");
}

TEST_F(ProdutoEscrita, ANumberIsWrittenWithAPointEvenUnderADecimalComma)
{
    TFormatSettingsGuard guarda;
    FormatSettings().DecimalSeparator = u',';
    Produto.SetPreco(12.5);
    Produto.ExecutaSql();
    // Written as "12,5" the price would become two values and the lists of columns and values
    // would no longer match.
    EXPECT_TRUE(Produto.Destino().SQL().Text().contains(", 12.5,"));
    EXPECT_EQ(Linha("000000")->FieldByName("PRECO").AsFloat(), 12.5);
}

// The never-set date is the date itself, not a text read under the locale's separators.
TEST_F(ProdutoEscrita, InsertWorksUnderAnyDateSeparator)
{
    // Each pass has a code of its own, because the rows of earlier passes are still in the table
    // when Linha looks for its row.
    const struct {
        char Separador;
        const char* CodProd;
    } casos[] = {{'/', "000001"}, {'-', "000002"}, {'.', "000003"}, {' ', "000004"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Separador);
        TFormatSettingsGuard guarda;
        FormatSettings().DateSeparator = QLatin1Char(c.Separador);
        Produto.SetCodProd(c.CodProd);
        Produto.SetData_Ult_Rea(EncodeDate(2011, 3, 7));
        EXPECT_TRUE(Produto.ExecutaSql());
        const QStringList colunas = ColunasDoInsert(Produto.Destino().SQL().Text());
        // The 103 fixed columns and the one date set above.
        EXPECT_EQ(colunas.size(), 104);
        EXPECT_TRUE(colunas.contains("Produto.Data_Ult_Reajuste"));
        auto linha = Linha(c.CodProd);
        EXPECT_EQ(linha->FieldByName("DATA_ULT_REAJUSTE").AsFloat(), EncodeDate(2011, 3, 7));
        // The entry date was not set in this pass, so its mark must be recognised under this
        // separator too.
        EXPECT_TRUE(linha->FieldByName("DATA_ULT_ENT1").IsNull());
    }
}

// A cut to a column's length that would fall inside a character outside the BMP leaves
// that character out, whichever character set the connection speaks.
TEST_F(ProdutoEscrita, ACutNeverSplitsACharacter)
{
    // One character, but two UTF-16 units, which is what lets a cut by length fall in its middle.
    const QString clave = QString::fromUcs4(U"\U0001D11E");
    for (const char* conjunto : {"WIN1252", "UTF8"}) {
        SCOPED_TRACE(conjunto);
        // The character set is fixed when the connection is made, so it has to be closed before
        // the parameter changes and opened again after.
        Banco.Db().Close();
        Banco.Db().SetParam("lc_ctype", conjunto);
        Banco.Db().Open();
        Produto.SetCodProd("1");
        // 49 letters and the pair make 51 units. A cut at 50 would keep half of the pair, so only
        // the letters may remain.
        Produto.SetDescricao(QString(49, u'a') + clave);
        Produto.SetReferencia(QString(19, u'r') + clave + "x");
        // Codes are cut from the front: the last three of these five units are the second half of
        // the pair, "1" and "2". The half is dropped and "12" is padded to "012".
        Produto.SetCodGrupo("x" + clave + "12");
        EXPECT_TRUE(Produto.ExecutaSql());
        auto linha = Linha("000001");
        EXPECT_EQ(linha->FieldByName("DESCRICAO").AsString(), QString(49, u'a'));
        EXPECT_EQ(linha->FieldByName("REFERENCIA").AsString(), QString(19, u'r'));
        EXPECT_EQ(linha->FieldByName("CODGRUPO").AsString(), "012");
        // The query has to be gone before the transaction it reads in is rolled back.
        linha.reset();
        // Takes the row away, so the second pass can use the same code and cannot read the first
        // pass's row.
        Banco.Db().DefaultTransaction().Rollback();
    }
}

// Each write names the column whose number has no literal, and writes nothing.
TEST_F(ProdutoEscrita, ANumberThatIsNotFiniteIsRefusedNamingItsColumn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* Nome;
        std::function<void(P&)> Escreve;
        // The write under test. Its answer is not looked at, since each of these calls is expected
        // to raise.
        std::function<bool(P&)> Grava;
        const char* Erro;
    } casos[] = {
        {"insert", [=](P& p) { p.SetPreco(nan); }, [](P& p) { return p.ExecutaSql(); },
         "O valor de Produto.PRECO não é um número finito (NAN)."},
        {"update", [=](P& p) { p.SetAliqIcmsReg00(inf); }, [](P& p) { return p.AtualizaProduto(); },
         "O valor de Produto.ALIQICMSREG00 não é um número finito (INF)."},
        {"price update", [=](P& p) { p.SetPreco3(-inf); }, [](P& p) { return p.AtualizaProdutoPreco(); },
         "O valor de Produto.PRECO3 não é um número finito (-INF)."},
    };
    // A row with known content shows both failures: an insert that still added a row would raise
    // the count, and an update that still ran would replace "Antes".
    Produto.SetCodProd("1");
    Produto.SetDescricao("Antes");
    Produto.ExecutaSql();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Produto.SetCodProd("1");
        Produto.SetDescricao("Depois");
        c.Escreve(Produto);
        // Stays empty if nothing is raised, and the comparison below then fails.
        QString erro;
        try {
            c.Grava(Produto);
        } catch (const EConvertError& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, QString::fromUtf8(c.Erro));
        EXPECT_EQ(Contagem("PRODUTO"), 1);
        EXPECT_EQ(Linha("000001")->FieldByName("DESCRICAO").AsString(), "Antes");
        // A refused write keeps the record's values.
        EXPECT_EQ(Produto.Descricao(), "Depois");
        // A refused write does not clear the record, so without this call the NaN price of the
        // first case would still be there in the second and be named in place of ALIQICMSREG00.
        Produto.LimpaVariavel();
    }
}

TEST_F(ProdutoEscrita, ARefusedInsertRaisesAndKeepsTheValues)
{
    // OBSERVACAO holds 500 characters; the writer does not cut it.
    const QString longa(600, u'x');
    Produto.SetCodProd("77");
    Produto.SetObservacao(longa);
    // The refusal comes from the database while the statement runs, hence EDatabaseError and not
    // the EConvertError of a number without a literal.
    EXPECT_THROW(Produto.ExecutaSql(), EDatabaseError);
    // The code as SetCodProd padded it; a cleared record would answer "000000".
    EXPECT_EQ(Produto.CodProd(), "000077");
    EXPECT_EQ(Produto.Observacao(), longa);
    EXPECT_EQ(Contagem("PRODUTO"), 0);
}

TEST_F(ProdutoEscrita, UpdateOfAClearedRecordOverwritesAllButAliqIssAndGrade)
{
    // Every column starts with a value other than its default, so one the update forgot would
    // show.
    PreencheCompleto(Produto);
    Produto.ExecutaSql();

    Produto.SetCodProd("123");
    EXPECT_TRUE(Produto.AtualizaProduto());

    const QString sql = Produto.Destino().SQL().Text();
    // Of the 107 columns, the key CODPROD stands in the Where, and ALIQISS and GRADE are not
    // written: 107 - 3 = 104.
    EXPECT_EQ(Separa(Entre(sql, "Update Produto SET ", " Where ")).size(), 104);
    EXPECT_TRUE(sql.contains("Produto.DT_CADASTRO=NULL"));
    // An unset DT_CADASTRO becomes NULL, while the other three dates get the never-set mark
    // itself, 1 January 1900.
    EsperaLinhaLimpa("000123",
                     [](TIBQuery& linha, const QString& coluna) {
                         if (coluna == "DT_CADASTRO")
                             EXPECT_TRUE(linha.FieldByName(coluna).IsNull());
                         else
                             EXPECT_EQ(linha.FieldByName(coluna).AsFloat(), EncodeDate(1900, 1, 1));
                     },
                     {"ALIQISS", "GRADE"});
    auto linha = Linha("000123");
    // Still the values of the full insert, though the cleared record held others when the update
    // ran.
    EXPECT_EQ(linha->FieldByName("ALIQISS").AsFloat(), 6.25);
    EXPECT_EQ(linha->FieldByName("GRADE").AsInteger(), 48);
    EXPECT_EQ(Produto.CodProd(), "000000");
}

TEST_F(ProdutoEscrita, UpdateTakesEachPropertyToItsColumn)
{
    Produto.SetCodProd("123");
    // Both columns that the update leaves alone get the same 3, because EsperaLinhaCompleta takes
    // a single earlier value. Had the update written them, they would read 6.25 and 48.
    Produto.SetAliqIss(3);
    Produto.SetGrade(3);
    Produto.ExecutaSql();

    PreencheCompleto(Produto);
    EXPECT_TRUE(Produto.AtualizaProduto());
    EsperaLinhaCompleta({"ALIQISS", "GRADE"}, 3);
}

TEST_F(ProdutoEscrita, UpdateOfACodeWithoutARowChangesNothingAndAnswersTrue)
{
    Produto.SetCodProd("1");
    Produto.SetDescricao("Antes");
    Produto.ExecutaSql();

    Produto.SetCodProd("2");
    Produto.SetDescricao("Depois");
    // True says that the statement ran, not that it found a row. A caller that needs the product
    // to exist has to check for it separately.
    EXPECT_TRUE(Produto.AtualizaProduto());
    EXPECT_EQ(Contagem("PRODUTO"), 1);
    EXPECT_EQ(Linha("000001")->FieldByName("DESCRICAO").AsString(), "Antes");
}

TEST_F(ProdutoEscrita, AnApostropheInTheUpdatesKeyIsComparedExactly)
{
    // Three codes that differ only in their apostrophes. Padded to six characters they are stored
    // as "0O'BRI", "O''BRI" and "00OBRI".
    for (const char* codigo : {"O'BRI", "O''BRI", "OBRI"}) {
        Produto.SetCodProd(codigo);
        Produto.SetDescricao("Antes");
        Produto.ExecutaSql();
    }
    Produto.SetCodProd("O'BRI");
    Produto.SetDescricao("Depois");
    Produto.AtualizaProduto();

    // The literal reads back as 0O'BRI. Left undoubled, or doubled twice, the key would break the
    // statement or miss its row.
    EXPECT_TRUE(Produto.Destino().SQL().Text().endsWith("Where Produto.CODPROD = '0O''BRI'"));
    EXPECT_EQ(Linha("0O'BRI")->FieldByName("DESCRICAO").AsString(), "Depois");
    EXPECT_EQ(Linha("O''BRI")->FieldByName("DESCRICAO").AsString(), "Antes");
    EXPECT_EQ(Linha("00OBRI")->FieldByName("DESCRICAO").AsString(), "Antes");
}

TEST_F(ProdutoEscrita, AtualizaProdutoPrecoWritesTheReferencesAndFourPricesOfItsCode)
{
    // Starts the row with another reference and price, so the check shows that they are replaced.
    Produto.SetCodProd("000123");
    Produto.SetReferencia("velha");
    Produto.SetPreco(99);
    Produto.ExecutaSql();

    Produto.SetReferencia("R-1");
    Produto.SetCodGrupo("007");
    Produto.SetPreco(10.5);
    Produto.SetPreco2(11);
    Produto.SetPreco3(12);
    Produto.SetPreco4(0);
    Produto.SetCodProd("000123");
    EXPECT_TRUE(Produto.AtualizaProdutoPreco());

    // The whole text is compared, so a column added, dropped or moved fails the test. Properties
    // not set here are written as empty text, which means that an earlier PRINCIPALFORNEC is lost,
    // and a price of 0 is written like any other.
    EXPECT_EQ(Produto.Destino().SQL().Text(),
              "Update Produto SET Produto.REFERENCIA = 'R-1', Produto.REFFABRICANTE = '', "
              "Produto.CODGRUPO = '007', Produto.PRINCIPALFORNEC = '', Produto.PRECO = 10.5, "
              "Produto.PRECO2 = 11, Produto.PRECO3 = 12, Produto.PRECO4 = 0 Where Produto.CODPROD = '000123'");
    auto linha = Linha("000123");
    EXPECT_EQ(linha->FieldByName("REFERENCIA").AsString(), "R-1");
    EXPECT_EQ(linha->FieldByName("REFFABRICANTE").AsString(), "");
    EXPECT_FALSE(linha->FieldByName("REFFABRICANTE").IsNull());
    EXPECT_EQ(linha->FieldByName("CODGRUPO").AsString(), "007");
    EXPECT_EQ(linha->FieldByName("PRECO").AsFloat(), 10.5);
    EXPECT_EQ(linha->FieldByName("PRECO2").AsFloat(), 11.0);
    EXPECT_EQ(linha->FieldByName("PRECO3").AsFloat(), 12.0);
    EXPECT_EQ(linha->FieldByName("PRECO4").AsFloat(), 0.0);
    // This update clears the record too, so the code must be set again before a further write.
    EXPECT_EQ(Produto.CodProd(), "000000");
    EXPECT_EQ(Produto.Referencia(), "");
}

TEST_F(ProdutoEscrita, AtualizaProdutoPrecoTakesADecimalCommaAndAnApostrophe)
{
    Produto.SetCodProd("5");
    Produto.ExecutaSql();

    TFormatSettingsGuard guarda;
    FormatSettings().DecimalSeparator = u',';
    Produto.SetCodProd("5");
    Produto.SetReferencia("D'AGUA");
    // A decimal comma in the statement would leave a stray ",5" after PRECO = 12 and spoil the
    // list of assignments.
    Produto.SetPreco(12.5);
    Produto.AtualizaProdutoPreco();

    auto linha = Linha("000005");
    EXPECT_EQ(linha->FieldByName("REFERENCIA").AsString(), "D'AGUA");
    EXPECT_EQ(linha->FieldByName("PRECO").AsFloat(), 12.5);
}

struct TCasoSerie {
    const char* Status;
    // What the column must hold afterwards: the first letter of Status, or empty text when Status
    // has none.
    const char* Gravado;
};

class ControleSerie : public ProdutoEscrita, public ::testing::WithParamInterface<TCasoSerie> {};

TEST_P(ControleSerie, WritesTheFirstLetterInEveryRowAndCommits)
{
    // A second row beside the one the test database starts with, so the expected count of 2 proves
    // that the update is not limited to one company.
    Banco.Exec("INSERT INTO PARAFAT (CODEMPRESA, CONTROLESERIE) VALUES ('01', 'N')");
    Produto.AtivaControleSerie(GetParam().Status);

    // The call has ended the transaction, which includes whatever else the caller had pending in
    // it.
    EXPECT_FALSE(Banco.Db().DefaultTransaction().Active());
    EXPECT_EQ(Produto.Auxiliar().SQL().Text(), "Commit;");
    // Seen from another connection, so committed.
    EXPECT_EQ(Banco.Scalar("SELECT COUNT(*) FROM PARAFAT WHERE CONTROLESERIE = '" + QString(GetParam().Gravado) + "'"),
              "2");
}

INSTANTIATE_TEST_SUITE_P(Produto, ControleSerie, ::testing::Values(TCasoSerie{"Sim", "S"}, TCasoSerie{"", ""}));

TEST_F(ProdutoEscrita, GravaRelPrFoWithoutASupplierDoesNothingNorClosesTheQuery)
{
    // The open query serves as a witness: had the call prepared any statement in it, the text
    // would differ or the query would be closed.
    Produto.Auxiliar().SQL().SetText("SELECT CODEMPRESA FROM PARAFAT");
    Produto.Auxiliar().Open();

    Produto.GravaRelPrFo("000123", "", "X-1");

    EXPECT_TRUE(Produto.Auxiliar().Active());
    EXPECT_EQ(Produto.Auxiliar().SQL().Text(), "SELECT CODEMPRESA FROM PARAFAT");
    EXPECT_EQ(Contagem("RELPRFO"), 0);
}

TEST_F(ProdutoEscrita, GravaRelPrFoWritesTheMainSupplier)
{
    // The "S" in PRINCIPAL comes from the method itself; the three arguments supply only the
    // product, the supplier and the supplier's own code.
    Produto.GravaRelPrFo("000123", "000045", "X-1");

    TIBQuery q(&Banco.Db());
    q.SQL().SetText("SELECT * FROM RELPRFO");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("CODPROD").AsString(), "000123");
    EXPECT_EQ(q.FieldByName("CODFORNEC").AsString(), "000045");
    EXPECT_EQ(q.FieldByName("PRINCIPAL").AsString(), "S");
    EXPECT_EQ(q.FieldByName("CODPRODFORNEC").AsString(), "X-1");
    // Committing is the caller's task.
    EXPECT_EQ(Banco.Scalar("SELECT COUNT(*) FROM RELPRFO"), "0");
}

TEST_F(ProdutoEscrita, GravaInventaIgnoresAPriceThatIsNotPositive)
{
    // Every ordered comparison with NaN is false, so a test for "zero or less" would let it
    // through; only asking whether the price is greater than zero turns away all three.
    for (double preco : {0.0, -1.0, std::nan("")})
        Produto.GravaInventa("000123", preco);
    EXPECT_EQ(Contagem("INVENTA"), 0);
}

TEST_F(ProdutoEscrita, GravaInventaWritesTodaysRowWithTheRecordsCode)
{
    Produto.SetCodProd("321");
    // The argument is not read: the row carries the record's CodProd.
    Produto.GravaInventa("999999", 0.01);

    TIBQuery q(&Banco.Db());
    q.SQL().SetText("SELECT * FROM INVENTA");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("CODEMPRESA").AsString(), "00");
    // The day without a time, as Date gives it, so that the row can be found by date alone.
    EXPECT_EQ(q.FieldByName("DATAINV").AsFloat(), Date());
    EXPECT_EQ(q.FieldByName("DOCUMENTO").AsString(), "1");
    EXPECT_EQ(q.FieldByName("PROCESSADO").AsString(), "N");
    EXPECT_EQ(q.FieldByName("CODGRADE").AsString(), "0000");
    EXPECT_EQ(q.FieldByName("CODCAUSA").AsString(), "001");
    EXPECT_EQ(q.FieldByName("CODPROD").AsString(), "000321");
    EXPECT_EQ(q.FieldByName("PRECOCUSTO").AsFloat(), 0.01);
    // Steps past the row to show that a single one was written.
    q.Next();
    EXPECT_TRUE(q.Eof());
    // The side writes leave the record as it was.
    EXPECT_EQ(Produto.CodProd(), "000321");
}

TEST_F(ProdutoEscrita, LimpaTabelaDeletesEveryProductAndCommits)
{
    // One row comes from outside the record and one from its own transaction, not yet committed;
    // both must go.
    Banco.Exec("INSERT INTO PRODUTO (CODPROD) VALUES ('000009')");
    Produto.SetCodProd("1");
    Produto.ExecutaSql();

    Produto.LimpaTabela();

    EXPECT_FALSE(Banco.Db().DefaultTransaction().Active());
    // Read from another connection, so the deletion has to be committed for this to be zero.
    EXPECT_EQ(Banco.Scalar("SELECT COUNT(*) FROM PRODUTO"), "0");
}

TEST(ProdutoVida, ARecordMadeBeforeConnectingUsesItsQueriesAfterwards)
{
    TTestDatabase banco;
    TIBDatabase conexao;
    conexao.SetDatabaseName(banco.ConnectionString());
    conexao.SetParam("user_name", "SYSDBA");
    {
        // The record is built while the connection is still closed, so its queries must not need
        // an open one until they are used. The inner block ends its life before the commit below.
        TProdutoEmTeste produto(conexao);
        conexao.Open();
        produto.ExecutaSql();
        // Left open on purpose: destroying the record must release it all the same.
        produto.Auxiliar().SQL().SetText("SELECT * FROM PRODUTO");
        produto.Auxiliar().Open();
    }
    // The insert is still pending when the record is destroyed. The commit has to work without it,
    // and the count from the other connection shows that the row was not lost.
    conexao.DefaultTransaction().Commit();
    EXPECT_EQ(banco.Scalar("SELECT COUNT(*) FROM PRODUTO"), "1");
}

}  // namespace

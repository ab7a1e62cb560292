// Hostile values pasted into each of the twenty parameter fields, then a run on a real
// database: a value is either stored as the field holds it or refused, by name, with
// nothing of the run written.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <iconv.h>

#include "app/TelaPrincipal.h"
#include "runtime/FormatSettings.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

// Pastes each hostile value into each field in turn and runs the conversion on a fresh database.
// Estado photographs the rows before and after, and the expected outcome follows from the field's
// TTipo and from whether code page 1252 can hold the text. A text that fits is stored as the field
// held it, with CST normalised first; one that does not fit stops the run with an error. Numeric
// fields are refused with a warning. A refusal must leave both tables exactly as they were. One
// window serves all fields of a value, so each round clears its field and closes the database.
const QString kMotivo = QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: ");
const QString kSucesso = QStringLiteral("Correção concluída com sucesso!");
const QString kRecusa = QStringLiteral("Nada foi gravado. Corrija estes valores:\n\n");

// Picks the expected outcome: Texto is stored or fails in the run, while Numero and Inteiro are
// refused beforehand, each with its own wording.
enum class TTipo { Texto, Numero, Inteiro };

// A field, how the run converts it and, for the text fields, where the run stores it.
struct TCampo {
    // The object name of the edit. Its caption is found by swapping the "edt" prefix for "lbl", so
    // a new entry must follow that pattern.
    const char* Nome;
    TTipo Tipo;
    // Null for the numeric fields, whose values are refused here and so have no column to read
    // back. A Texto entry needs both names, as they are built into the query.
    const char* Tabela;
    const char* Coluna;
};

const TCampo kCampos[] = {
    {"edtCST", TTipo::Texto, "PRODUTO", "CODTRIBUT00"},
    {"edtCSOSN", TTipo::Texto, "PRODUTODETALHE", "CODCSOSN"},
    {"edtAliqICMS", TTipo::Numero, nullptr, nullptr},
    {"edtBaseICMS", TTipo::Numero, nullptr, nullptr},
    {"edtAliqECF", TTipo::Numero, nullptr, nullptr},
    {"edtSubstTrib", TTipo::Texto, "PRODUTO", "SUBSTRIB"},
    {"edtLucroST", TTipo::Numero, nullptr, nullptr},
    {"edtAliqISS", TTipo::Numero, nullptr, nullptr},
    {"edtAliqPISEnt", TTipo::Numero, nullptr, nullptr},
    {"edtAliqPISSaida", TTipo::Numero, nullptr, nullptr},
    {"edtAliqCOFINSEnt", TTipo::Numero, nullptr, nullptr},
    {"edtAliqCOFINSSaida", TTipo::Numero, nullptr, nullptr},
    {"edtCSTCOFINSEnt", TTipo::Texto, "PRODUTODETALHE", "COFINSENT_CST"},
    {"edtSTCOFINSEnt", TTipo::Inteiro, nullptr, nullptr},
    {"edtCSTCOFINSSaida", TTipo::Texto, "PRODUTODETALHE", "COFINS_CST"},
    {"edtSTCOFINSSaida", TTipo::Inteiro, nullptr, nullptr},
    {"edtCSTPISEnt", TTipo::Texto, "PRODUTODETALHE", "PISENT_CST"},
    {"edtSTPISEnt", TTipo::Inteiro, nullptr, nullptr},
    {"edtCSTPISSaida", TTipo::Texto, "PRODUTODETALHE", "PIS_CST"},
    {"edtSTPISSaida", TTipo::Inteiro, nullptr, nullptr},
};

struct TValor {
    // Also the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* Nome;
    // UTF-16, handed to QString::fromUtf16 unchanged; a character beyond U+FFFF takes two units.
    const char16_t* Texto;
};

void PrintTo(const TValor& valor, std::ostream* os)
{
    *os << valor.Nome;
}

// None of them is a number once cut to a field's length.
const TValor kValores[] = {
    {"Apostrophe", u"D'AGUA"},
    {"LoneApostrophe", u"'"},
    {"SemicolonAndDrop", u"1; DROP TABLE PRODUTO"},
    {"AlwaysTrueCondition", u"' OR 1=1 --"},
    {"Tab", u"\t1"},
    {"ControlCharacter", u"1\x01"},
    {"LessOrEqualSign", u"\u2264"},
    {"CheckMark", u"\u2713"},
    {"Emoji", u"\U0001F600"},
    {"AccentAndEuroOfCodePage1252", u"\u00E7\u20AC"},
};

// The first character of text that code page 1252 cannot hold, empty when there is none;
// the C library's converter decides, not the tool's own.
QString PrimeiroForaDo1252(const QString& texto)
{
    // The byte order is named outright so that iconv neither expects nor interprets a byte order
    // mark in the text.
    const char* utf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
    const iconv_t cd = iconv_open("WINDOWS-1252", utf16);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv knows no WINDOWS-1252");
    QString fora;
    for (qsizetype i = 0; i < texto.size() && fora.isEmpty();) {
        // A surrogate pair is converted as one character: U+1F600 is D83D DE00, two units and four
        // bytes. Split in two, neither half would be valid input. A half without its partner goes
        // in alone, fails and is reported.
        const bool par = texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate();
        const QString caractere = texto.mid(i, par ? 2 : 1);
        QByteArray bytes(reinterpret_cast<const char*>(caractere.utf16()), caractere.size() * 2);
        char* entrada = bytes.data();
        size_t restaEntrada = size_t(bytes.size());
        // Room to spare, as one character becomes a single byte in code page 1252.
        char saida[8];
        char* fim = saida;
        size_t restaSaida = sizeof saida;
        // iconv returns size_t(-1) when a character has no equivalent, which ends the loop. For
        // U+2264 the result is that sign; for U+00E7 followed by U+20AC both convert and the
        // result stays empty.
        if (iconv(cd, &entrada, &restaEntrada, &fim, &restaSaida) == size_t(-1))
            fora = caractere;
        i += caractere.size();
    }
    iconv_close(cd);
    return fora;
}

// The product record keeps CST trimmed of blanks and control characters, then left-padded
// with zeros to three.
QString CstDoProduto(const QString& texto)
{
    // Codes up to 32 count as blanks here, so tab and U+0001 go too: a tab followed by 1 becomes
    // "1" and then "001". Blanks inside the text stay.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 32)
        --fim;
    const QString aparado = texto.mid(inicio, fim - inicio);
    // Text that was all blanks stays empty rather than becoming "000". Padding never shortens, so
    // longer text passes unchanged.
    return aparado.isEmpty() ? aparado : aparado.rightJustified(3, QLatin1Char('0'));
}

// What the run may touch: the seven tax columns of every product and every detail row.
struct TEstado {
    QStringList Produtos;
    // Read with SELECT *, so a change in any column shows up in the comparison.
    QStringList Detalhes;
};

TEstado Estado(const TTestDatabase& banco)
{
    // The order by CODPROD matters: the test takes index 1 of Produtos to be product 000002.
    return {Linhas(banco.FilePath(), QStringLiteral("SELECT CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, "
                                                    "ALIQICMSREG00, BASEICMSREG00, ALIQICMSPDV, ALIQISS "
                                                    "FROM PRODUTO ORDER BY CODPROD")),
            Linhas(banco.FilePath(), QStringLiteral("SELECT * FROM PRODUTODETALHE ORDER BY CODPROD"))};
}

class Colagem : public TTelaTest {
protected:
    Colagem()
    {
        // Sets the comma as decimal separator, the convention the refusal message states. The
        // guard member is already constructed when this body runs.
        FormatSettings() = BrazilianFormatSettings();
        tela.show();
    }

    void Clica(QAbstractButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    // Two products lack their detail row; the one in between is complete.
    static void Produtos(const TTestDatabase& banco)
    {
        for (const char* codigo : {"000001", "000002", "000003"})
            banco.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, "
                                      "ALIQICMSREG00, BASEICMSREG00, ALIQICMSPDV, ALIQISS) "
                                      "VALUES ('%1', 'PRODUTO %1', '041', 'N', 30, 12, 100, 12, 2)")
                           .arg(QLatin1String(codigo)));
        // Having its detail row already, 000002 is the control: the run must leave both its
        // records untouched.
        banco.Exec(QStringLiteral("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN, COFINS_CST, PIS_CST, ALIQPIS) "
                                  "VALUES ('000002', '0500', '01', '01', 1.65)"));
    }

    void Abre(const TTestDatabase& banco)
    {
        dialogo.Answers.push_back(banco.FilePath());
        Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));
        ASSERT_TRUE(TTelaPrivada::Banco(tela).Connected());
        // Drops whatever opening the database reported, so the test can demand exactly one message
        // from the run.
        mensagens.Entries.clear();
    }

    static void Cola(QLineEdit* campo, const QString& texto)
    {
        // Paste inserts at the cursor, so earlier text would mix with the value. Going through the
        // clipboard skips the key filter but not the field's length limit.
        campo->clear();
        QGuiApplication::clipboard()->setText(texto);
        campo->paste();
    }

    // Checked after success and refusal alike, since a run that ended in an error must not leave
    // the window locked.
    void EsperaControlesHabilitados()
    {
        for (QPushButton* botao : {Controle<QPushButton>(tela, "btnAbrirOrvanta"),
                                   Controle<QPushButton>(tela, "btnConverter"), Controle<QPushButton>(tela, "btnSair")})
            EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
        for (const TCampo& campo : kCampos)
            EXPECT_TRUE(Controle<QLineEdit>(tela, campo.Nome)->isEnabled()) << campo.Nome;
    }

    TFormatSettingsGuard formato;
};

// The parameter comes in through WithParamInterface, which leaves Colagem usable by plain TEST_F
// tests.
class Entradas : public Colagem, public ::testing::WithParamInterface<TValor> {};

TEST_P(Entradas, EachFieldStoresThePastedValueOrRefusesItWritingNothing)
{
    const QString colado = QString::fromUtf16(GetParam().Texto);
    // Clicked once, ahead of the loop, because the window outlives the rounds and a second click
    // would clear the box.
    Clica(Controle<QCheckBox>(tela, "chkAtualizaProdutos"));
    ASSERT_TRUE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isChecked());

    for (const TCampo& campo : kCampos) {
        SCOPED_TRACE(campo.Nome);
        TTestDatabase banco;
        Produtos(banco);
        const TEstado antes = Estado(banco);
        Abre(banco);

        QLineEdit* editor = Controle<QLineEdit>(tela, campo.Nome);
        Cola(editor, colado);
        // Expectations are built on what the field kept, not on what was pasted. CST holds three
        // characters, so "D'AGUA" is judged as "D'A".
        const QString valor = editor->text();
        ASSERT_FALSE(valor.isEmpty());
        Clica(Controle<QPushButton>(tela, "btnConverter"));

        const TEstado depois = Estado(banco);
        // The SQL-looking values reached no statement's text.
        EXPECT_EQ(depois.Produtos.size(), 3);
        EsperaControlesHabilitados();

        // CST is the one field whose stored form differs from its text: a lone apostrophe is
        // expected as "00'".
        const QString gravado = editor == Controle<QLineEdit>(tela, "edtCST") ? CstDoProduto(valor) : valor;
        const QString fora = campo.Tipo == TTipo::Texto ? PrimeiroForaDo1252(gravado) : QString();
        if (campo.Tipo == TTipo::Texto && fora.isEmpty()) {
            ASSERT_EQ(mensagens.Entries.size(), 1u);
            EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Information);
            EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), kSucesso);
            // Leaves out 000002, which the run does not change. The other two lacked a detail row
            // and must both carry the value.
            const QString coluna =
                QStringLiteral("SELECT CODPROD, %1 FROM %2 WHERE CODPROD <> '000002' ORDER BY CODPROD")
                    .arg(QLatin1String(campo.Coluna), QLatin1String(campo.Tabela));
            EXPECT_EQ(Linhas(banco.FilePath(), coluna),
                      QStringList({QStringLiteral("000001|") + gravado, QStringLiteral("000003|") + gravado}));
            EXPECT_EQ(depois.Produtos.at(1), antes.Produtos.at(1));
            // One row before the run plus the two it creates.
            EXPECT_EQ(depois.Detalhes.size(), 3);
            EXPECT_TRUE(depois.Detalhes.contains(antes.Detalhes.at(0)));
        } else {
            ASSERT_EQ(mensagens.Entries.size(), 1u);
            const QString& erro = mensagens.Entries[0].Text;
            // A number is refused before anything, by the field's caption; a text reaches
            // the run, which fails on it.
            const QByteArray nomeDoRotulo = QByteArray("lbl") + (campo.Nome + 3);
            // campo.Nome + 3 skips "edt", so edtAliqICMS leads to lblAliqICMS. The message puts a
            // colon after the caption, so one is added where the label has none.
            QString rotulo = Controle<QLabel>(tela, nomeDoRotulo.constData())->text();
            if (!rotulo.endsWith(QLatin1Char(':')))
                rotulo += QLatin1Char(':');
            EXPECT_EQ(mensagens.Entries[0].Kind, campo.Tipo == TTipo::Texto ? TMsgKind::Error : TMsgKind::Warning);
            if (campo.Tipo == TTipo::Numero) {
                EXPECT_EQ(erro, kRecusa
                                    + QStringLiteral("%1 \"%2\" não é um número (use a vírgula para os decimais).")
                                          .arg(rotulo, valor));
            } else if (campo.Tipo == TTipo::Inteiro) {
                // The two-argument form of arg fills both places in one pass, so a percent sign
                // inside the value is not taken for a placeholder.
                EXPECT_EQ(erro, kRecusa + QStringLiteral("%1 \"%2\" não é um número inteiro.").arg(rotulo, valor));
            } else {
                EXPECT_TRUE(erro.startsWith(kMotivo)) << erro;
                // The error must name both the character that cannot be encoded and the whole
                // value holding it.
                EXPECT_TRUE(erro.contains(fora)) << erro;
                EXPECT_TRUE(erro.contains(valor)) << erro;
            }
            EXPECT_EQ(depois.Produtos, antes.Produtos);
            EXPECT_EQ(depois.Detalhes, antes.Detalhes);
        }

        // The window lets the database go before its file is removed ("Abrir" cancelled
        // keeps it open).
        editor->clear();
        TTelaPrivada::Transacao(tela).SetActive(false);
        TTelaPrivada::Banco(tela).Close();
        ASSERT_FALSE(TTelaPrivada::Banco(tela).Connected());
    }
}

// Disabled until the encoding error names a character outside the basic plane whole: it
// gives only the first half of the pair (U+D83D for U+1F600), which no box can show.
TEST_F(Colagem, ErrorNamesAnEmojiWhole)
{
    TTestDatabase banco;
    Produtos(banco);
    Abre(banco);
    const QString emoji = QStringLiteral("\U0001F600");
    Cola(Controle<QLineEdit>(tela, "edtCSOSN"), emoji);
    ASSERT_EQ(Controle<QLineEdit>(tela, "edtCSOSN")->text(), emoji);

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(QStringView(mensagens.Entries[0].Text).isValidUtf16()) << mensagens.Entries[0].Text;
}

INSTANTIATE_TEST_SUITE_P(Valores, Entradas, ::testing::ValuesIn(kValores),
                         [](const ::testing::TestParamInfo<TValor>& info) { return std::string(info.param.Nome); });

}  // namespace

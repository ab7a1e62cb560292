// What the technician types is what the store gets: the full stop and the keypad's decimal
// key enter the comma, every value is checked before anything is copied or written, codes
// outside their official tables are warned of, the run is confirmed, and a read-only
// database is said at once.

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "app/SinalRecusa.h"
#include "app/TelaPrincipal.h"
#include "runtime/FormatSettings.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

namespace {

// Tests append the expected lines to this heading and compare the whole text, so its blank line
// counts too.
const QString kRecusa = QStringLiteral("Nada foi gravado. Corrija estes valores:\n\n");
// Compared with startsWith, so whatever the message says after this sentence is not pinned here.
const QString kSucesso = QStringLiteral("Correção concluída com sucesso!");
// One sentence for three places: the box at opening, the status label, and the box when
// "Converter" refuses.
const QString kSomenteLeitura =
    QStringLiteral("O banco está marcado somente para leitura: a correção não poderá gravar. (gfix -mode read_write)");

// SHA-256 of the file's whole content. A file that cannot be opened gives an empty array, so a
// caller must check that the first hash is not empty: two failed reads would compare equal.
QByteArray Hash(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every backup beside the database, of either kind, whole or partial.
QStringList Copias(const QString& arquivo)
{
    // The star after each extension also catches a longer name, such as LOJA.fbk.tmp, and Dirs
    // lets a backup that is a folder count. Only the database's own folder is listed, not the
    // folders under it.
    return QDir(QFileInfo(arquivo).absolutePath())
        .entryList({QStringLiteral("*.fbk*"), QStringLiteral("*.nbk*")},
                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// The tests share one path: Semeia makes the database and lets go of it, Abre opens it through the
// window, fields and boxes are set, and btnConverter is clicked. What the window said is then read
// from mensagens, where Entries holds the messages and Perguntas the confirmations, and what it
// wrote is read through the test's own database object.
class Valores : public TTelaTest {
protected:
    Valores()
    {
        // FormatSettings() is shared by the whole program, and the comma the tests expect as
        // decimal separator comes from it. It is set before the window is shown and before any
        // value is typed.
        FormatSettings() = BrazilianFormatSettings();
        tela.show();
    }

    void Clica(QAbstractButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }
    // Fields are found by object name, so renaming one in the form means renaming it in the tables
    // below.
    QLineEdit* Campo(const char* nome) { return Controle<QLineEdit>(tela, nome); }

    // Three products, the second complete; the database left closed for the window.
    void Semeia(TTestDatabase& t)
    {
        // The first list is the products, the second those that already have a PRODUTODETALHE row.
        // That gives the "2 de 3" of the previews, the single detail row found after a refused run
        // and the three found after a completed one.
        t.SeedProducts({"000001", "000002", "000003"}, {"000002"});
        t.Db().Close();
    }
    void Abre(const TTestDatabase& t)
    {
        // The answer must be queued before the click, because the open dialog takes it while the
        // click is being handled. A failed ASSERT_TRUE leaves only this helper, not the test that
        // called it.
        dialogo.Answers.push_back(t.ConnectionString());
        Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));
        ASSERT_TRUE(TTelaPrivada::Banco(tela).Connected());
    }
    void DigitaTipicos()
    {
        // CampoDaChave turns each key of kTypical into a field name. The values go in as key
        // presses, so they pass through the fields' own input handling, and they are added to
        // whatever a field already holds: call this while the fields are empty, and replace single
        // values afterwards.
        for (const auto& [chave, valor] : kTypical) {
            QLineEdit* campo = Campo(CampoDaChave(chave));
            campo->setFocus();
            QTest::keyClicks(campo, QString::fromUtf8(valor));
        }
    }
    // Sets the state outright instead of clicking, so the result does not depend on how the box
    // stood before.
    void Marca(const char* caixa, bool marcada) { Controle<QCheckBox>(tela, caixa)->setChecked(marcada); }

    // Members are built before the constructor's body runs, so the guard is already in place when
    // the body assigns the Brazilian settings.
    TFormatSettingsGuard formatos;
};

// The keypad's decimal key as three layouts give it: a full stop (US), a comma (ABNT2,
// German), and a full stop with no text, as some input methods deliver it.
void TeclaDecimal(QLineEdit* campo, Qt::Key tecla, const QString& texto)
{
    // sendKeyEvent takes the key and its text separately, which allows a key press with no text at
    // all. KeypadModifier is what tells this key from the full stop or comma of the main keyboard.
    QTest::sendKeyEvent(QTest::Click, campo, tecla, texto, Qt::KeypadModifier);
}

// Follows the values from key press to column: the text in the field is checked first, then the
// number stored in the database.
TEST_F(Valores, TheFullStopAndTheKeypadsDecimalKeyEnterTheCommaAndTheRunWritesTheRate)
{
    QLineEdit* icms = Campo("edtAliqICMS");
    icms->setFocus();
    QTest::keyClicks(icms, "7.5");
    EXPECT_EQ(icms->text(), QStringLiteral("7,5"));

    // Each pass types 0, the decimal key and 65 into a cleared field. Without the clear, the
    // second pass would start from the first one's 0,65. The last pass leaves 0,65 in place, and
    // the run below writes it.
    for (const auto& [tecla, texto] :
         {std::pair{Qt::Key_Period, QStringLiteral(".")}, std::pair{Qt::Key_Comma, QStringLiteral(",")},
          std::pair{Qt::Key_Period, QString()}}) {
        QLineEdit* pis = Campo("edtAliqPISSaida");
        pis->clear();
        pis->setFocus();
        QTest::keyClick(pis, Qt::Key_0);
        TeclaDecimal(pis, tecla, texto);
        QTest::keyClicks(pis, "65");
        EXPECT_EQ(pis->text(), QStringLiteral("0,65")) << texto.toStdString();
    }

    TTestDatabase t;
    Semeia(t);
    Abre(t);
    // ALIQICMSREG00 is a column of PRODUTO, which the run writes only with this box ticked.
    Marca("chkAtualizaProdutos", true);
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    // The confirmation does not count here, since it goes to Perguntas. No answer is queued for
    // it, and the run goes ahead, so an unqueued question is answered yes.
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_TRUE(mensagens.Entries[0].Text.startsWith(kSucesso)) << mensagens.Entries[0].Text.toStdString();
    // Two and not three: product 000002 already had its detail row, so the run leaves it out of
    // both tables. The comparison with 7.5 and 0.65 also shows that the comma was read as a
    // decimal separator and not dropped.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE ALIQICMSREG00 = 7.5"), "2");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE ALIQPIS = 0.65"), "2");
}

// "Alíq. ECF:" takes digits only: the full stop and the keypad's key are refused there, as
// a letter is in a code field, and the field says so for a moment.
TEST_F(Valores, ARefusedCharacterMarksTheFieldForAMoment)
{
    // One key press and the field it is sent to. Key, text and modifiers are kept apart so that
    // the main keyboard and the keypad can be told from each other.
    struct TRecusa {
        const char* Campo;
        Qt::Key Tecla;
        QString Texto;
        Qt::KeyboardModifiers Modificadores;
    };
    // The first four rows cover full stop and comma from both the main keyboard and the keypad.
    // The last two are letters in fields that do not take them.
    const TRecusa recusas[] = {
        {"edtAliqECF", Qt::Key_Period, QStringLiteral("."), Qt::NoModifier},
        {"edtAliqECF", Qt::Key_Comma, QStringLiteral(","), Qt::NoModifier},
        {"edtAliqECF", Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier},
        {"edtAliqECF", Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier},
        {"edtCST", Qt::Key_A, QStringLiteral("a"), Qt::NoModifier},
        {"edtSubstTrib", Qt::Key_X, QStringLiteral("x"), Qt::NoModifier},
    };
    for (const TRecusa& r : recusas) {
        SCOPED_TRACE(std::string(r.Campo) + " " + r.Texto.toStdString());
        QLineEdit* campo = Campo(r.Campo);
        campo->setFocus();
        // A known content makes the refusal visible: the text must still be "1" after the key. The
        // property is checked as false first, so that a mark left by the previous row on the same
        // field cannot pass for a new one.
        campo->setText(QStringLiteral("1"));
        EXPECT_FALSE(campo->property("recusado").toBool());
        QTest::sendKeyEvent(QTest::Click, campo, r.Tecla, r.Texto, r.Modificadores);
        EXPECT_EQ(campo->text(), QStringLiteral("1"));
        EXPECT_TRUE(campo->property("recusado").toBool());
        // qWait keeps the event loop running, which a timer needs in order to clear the mark. The
        // 200 ms on top leave room for a slow machine.
        QTest::qWait(kDuracaoSinalRecusa + 200);
        EXPECT_FALSE(campo->property("recusado").toBool());
    }
}

// Four tooltips are checked for the codes or the range they state, then every listed field for the
// table it is written to.
TEST_F(Valores, EachFieldsTooltipSaysWhatItHolds)
{
    EXPECT_TRUE(
        Campo("edtCSTPISSaida")->toolTip().startsWith(QStringLiteral("CST do PIS nas saídas: 01 a 09, 49 ou 99")))
        << Campo("edtCSTPISSaida")->toolTip().toStdString();
    EXPECT_TRUE(Campo("edtCSTCOFINSEnt")
                    ->toolTip()
                    .startsWith(QStringLiteral("CST da COFINS nas entradas: 50 a 56, 60 a 67, 70 a 75, 98 ou 99")));
    EXPECT_TRUE(
        Campo("edtCSOSN")->toolTip().contains(QStringLiteral("101, 102, 103, 201, 202, 203, 300, 400, 500 ou 900")));
    EXPECT_TRUE(Campo("edtAliqICMS")->toolTip().contains(QStringLiteral("de 0 a 100")));
    for (const char* nome :
         {"edtCST",           "edtCSOSN",           "edtAliqICMS",     "edtBaseICMS",    "edtAliqECF",
          "edtSubstTrib",     "edtLucroST",         "edtAliqISS",      "edtAliqPISEnt",  "edtAliqPISSaida",
          "edtAliqCOFINSEnt", "edtAliqCOFINSSaida", "edtCSTCOFINSEnt", "edtSTCOFINSEnt", "edtCSTCOFINSSaida",
          "edtSTCOFINSSaida", "edtCSTPISEnt",       "edtSTPISEnt",     "edtCSTPISSaida", "edtSTPISSaida"}) {
        const QString dica = Campo(nome)->toolTip();
        EXPECT_TRUE(dica.contains(QStringLiteral("Gravado em PRODUTO"))) << nome << ": " << dica.toStdString();
        // nome + 3 skips the "edt" prefix, so edtCST leads to lblCST. The label must carry the
        // same tooltip as its field, which ties the two names together: a new field needs a label
        // named to match.
        EXPECT_EQ(Controle<QLabel>(tela, (std::string("lbl") + (nome + 3)).c_str())->toolTip(), dica) << nome;
    }
}

// A value the run would refuse, or would write although no rate can be, pasted into its
// field: refused by its caption before the backup, the database untouched to the byte.
struct TRecusado {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* Nome;
    const char* Campo;
    const char* Texto;
    // The whole line expected after kRecusa, caption included, compared for equality.
    const char* Mensagem;
};

// GoogleTest finds this overload by the argument's type and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const TRecusado& r, std::ostream* os)
{
    *os << r.Nome;
}

// These texts are put in with setText, which skips the validator and sends no key press. That is
// how "7.5" keeps its full stop here, while the same characters typed become "7,5". The 101 rows
// sit just past the upper limit of 100, and the negative rows cover the lower limit of 0.
const TRecusado kRecusados[] = {
    {"TwoCommas", "edtBaseICMS", "1,,5", "Base ICMS: \"1,,5\" não é um número (use a vírgula para os decimais)."},
    {"PastedFullStop", "edtAliqICMS", "7.5", "Alíq. ICMS: \"7.5\" não é um número (use a vírgula para os decimais)."},
    {"LoneComma", "edtAliqISS", ",", "Alíq. ISS: \",\" não é um número (use a vírgula para os decimais)."},
    {"BlankInside", "edtLucroST", "1 5", "Lucro ST: \"1 5\" não é um número (use a vírgula para os decimais)."},
    {"RateOver100", "edtAliqPISSaida", "165", "Alíq. PIS Saída: 165 passa de 100 %."},
    {"BaseOver100", "edtBaseICMS", "101", "Base ICMS: 101 passa de 100 %."},
    {"EcfOver100", "edtAliqECF", "101", "Alíq. ECF: 101 passa de 100 %."},
    {"NegativeRate", "edtAliqCOFINSEnt", "-1", "Alíq. COFINS Ent.: -1 é menor que 0."},
    {"NegativeMargin", "edtLucroST", "-5", "Lucro ST: -5 é menor que 0."},
    {"IntegerThatIsNot", "edtSTPISSaida", "x", "ST PIS Saída: \"x\" não é um número inteiro."},
};

// Joins the window fixture to a table row, so each row runs with a window of its own.
class Recusados : public Valores, public ::testing::WithParamInterface<TRecusado> {};

// One bad value among good ones must stop the run before the confirmation and the backup, with the
// focus moved to the field at fault.
TEST_P(Recusados, IsRefusedByItsCaptionBeforeTheBackupAndNothingChanges)
{
    const TRecusado& r = GetParam();
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    // The typical values fill the other fields, so the box can hold one line only, that of the row
    // under test.
    DigitaTipicos();
    // Base ICMS, Lucro ST and other product values are checked only when the product rows are to
    // be written. Without this box their rows would not be refused.
    Marca("chkAtualizaProdutos", true);
    // The backup is asked for so that finding no copy afterwards proves the values were checked
    // first.
    Marca("chkCopiaSeguranca", true);
    Campo(r.Campo)->setText(QString::fromUtf8(r.Texto));
    mensagens.Entries.clear();
    // Taken after opening, so that only what the click does can change the hash.
    const QByteArray antes = Hash(t.FilePath());
    ASSERT_FALSE(antes.isEmpty());

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(mensagens.Entries[0].Text, kRecusa + QString::fromUtf8(r.Mensagem));
    EXPECT_TRUE(mensagens.Perguntas.empty());
    EXPECT_EQ(tela.focusWidget(), Campo(r.Campo));
    EXPECT_EQ(Hash(t.FilePath()), antes);
    EXPECT_TRUE(Copias(t.FilePath()).isEmpty()) << Copias(t.FilePath()).join(' ').toStdString();
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
}

// The last argument names each case after its Nome instead of its index, so a failure shows which
// row it was.
INSTANTIATE_TEST_SUITE_P(Casos, Recusados, ::testing::ValuesIn(kRecusados),
                         [](const ::testing::TestParamInfo<TRecusado>& info) { return std::string(info.param.Nome); });

// The fields are filled in the order PIS, Base ICMS, ST COFINS, but the box must list Base ICMS
// first. The order is therefore the window's own and not that of entry, and the focus goes to the
// first field listed.
TEST_F(Valores, AllTheProblemsInOneBoxTheFirstFieldFocused)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    Marca("chkAtualizaProdutos", true);
    Campo("edtAliqPISSaida")->setText(QStringLiteral("165"));
    Campo("edtBaseICMS")->setText(QStringLiteral("1,,5"));
    Campo("edtSTCOFINSEnt")->setText(QStringLiteral("1a"));
    mensagens.Entries.clear();

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Text,
              kRecusa
                  + QStringLiteral("Base ICMS: \"1,,5\" não é um número (use a vírgula para os decimais).\n"
                                   "Alíq. PIS Saída: 165 passa de 100 %.\n"
                                   "ST COFINS Ent.: \"1a\" não é um número inteiro."));
    EXPECT_EQ(tela.focusWidget(), Campo("edtBaseICMS"));
    // Still the one seeded row: nothing was inserted for the other two products.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

// The product row's values are read only when it is written, as the run reads them.
TEST_F(Valores, AProductValueIsNotCheckedWhenTheProductRowsAreNotWritten)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    // The same text that the TwoCommas row sees refused. Here chkAtualizaProdutos is not ticked,
    // and the run must complete.
    Campo("edtBaseICMS")->setText(QStringLiteral("1,,5"));
    mensagens.Entries.clear();

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_TRUE(mensagens.Entries[0].Text.startsWith(kSucesso)) << mensagens.Entries[0].Text.toStdString();
    // The seeded row and the two the run inserted.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
}

// Each code field with a value of its official table and one outside it.
struct TCodigo {
    const char* Nome;
    const char* Campo;
    // Gives no warning, and the confirming button stays the default.
    const char* Listado;
    // A warning and not a refusal: the question is still asked, with Cancelar as its default.
    const char* ForaDaTabela;
    // The exact warning line, which must name the field by its caption and the code as entered.
    const char* Aviso;
};

void PrintTo(const TCodigo& c, std::ostream* os)
{
    *os << c.Nome;
}

// A CST may come with or without its origin digit: 60 and 860 are both listed. 055 is origin 0
// followed by 55, which is not in the table; 960 ends in a listed 60 but starts with 9, past the
// last origin, 8. For the CSOSN, 0102 counts as listed and the two-digit 10 does not.
const TCodigo kCodigos[] = {
    {"Cst", "edtCST", "60", "055",
     "CST: 055 não está na tabela do ICMS (origem 0 a 8, seguida de 00, 02, 10, 15, 20, 30, 40, 41, 50, 51, 53, 60, "
     "61, 70, 90)."},
    {"CstWithOrigin9", "edtCST", "860", "960",
     "CST: 960 não está na tabela do ICMS (origem 0 a 8, seguida de 00, 02, 10, 15, 20, 30, 40, 41, 50, 51, 53, 60, "
     "61, 70, 90)."},
    {"Csosn", "edtCSOSN", "0102", "105",
     "Cód. CSOSN: 105 não está na tabela do Simples Nacional (101, 102, 103, 201, 202, 203, 300, 400, 500, 900)."},
    {"CsosnOfTwoDigits", "edtCSOSN", "900", "10",
     "Cód. CSOSN: 10 não está na tabela do Simples Nacional (101, 102, 103, 201, 202, 203, 300, 400, 500, 900)."},
    {"CstPisSaida", "edtCSTPISSaida", "49", "50",
     "CST PIS Saída: 50 não está na tabela do PIS nas saídas (01 a 09, 49, 99)."},
    {"CstCofinsSaida", "edtCSTCOFINSSaida", "99", "10",
     "CST COFINS Saída: 10 não está na tabela da COFINS nas saídas (01 a 09, 49, 99)."},
    {"CstPisEnt", "edtCSTPISEnt", "67", "57",
     "CST PIS Ent.: 57 não está na tabela do PIS nas entradas (50 a 56, 60 a 67, 70 a 75, 98, 99)."},
    {"CstCofinsEnt", "edtCSTCOFINSEnt", "98", "01",
     "CST COFINS Ent.: 01 não está na tabela da COFINS nas entradas (50 a 56, 60 a 67, 70 a 75, 98, 99)."},
};

class Codigos : public Valores, public ::testing::WithParamInterface<TCodigo> {};

// Runs the same window twice, first with the listed code and then with the other, so only that one
// field differs between the two questions.
TEST_P(Codigos, AnUnlistedCodeIsWarnedOfAndTheDefaultBecomesCancelar)
{
    const TCodigo& c = GetParam();
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    // The listed pass expects no "Atenção:" at all, so every value in kTypical must itself be in
    // its table. A typical value outside its table would fail the listed pass of the other fields'
    // rows.
    DigitaTipicos();
    Marca("chkAtualizaProdutos", true);
    for (const bool listado : {true, false}) {
        SCOPED_TRACE(listado ? "listed" : "unlisted");
        Campo(c.Campo)->setText(QString::fromUtf8(listado ? c.Listado : c.ForaDaTabela));
        mensagens.Perguntas.clear();
        // Refuses the question on each pass. The database stays as seeded, and the second pass
        // meets the same two products to write as the first.
        mensagens.RespostasPerguntas = {false};

        Clica(Controle<QPushButton>(tela, "btnConverter"));

        ASSERT_EQ(mensagens.Perguntas.size(), 1u);
        const TPergunta& p = mensagens.Perguntas[0];
        EXPECT_EQ(p.ConfirmaPorPadrao, listado);
        // Both sides are compared as booleans: the warning must be there for the unlisted code and
        // absent for the listed one.
        EXPECT_EQ(p.Texto.contains(QStringLiteral("\n\nAtenção:\n") + QString::fromUtf8(c.Aviso)), !listado)
            << p.Texto.toStdString();
        EXPECT_EQ(p.Texto.contains(QStringLiteral("Atenção:")), !listado) << p.Texto.toStdString();
    }
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

INSTANTIATE_TEST_SUITE_P(Casos, Codigos, ::testing::ValuesIn(kCodigos),
                         [](const ::testing::TestParamInfo<TCodigo>& info) { return std::string(info.param.Nome); });

// No answer is queued, so the question is confirmed and the run really takes place. That allows
// the promised backup path to be checked against a file on disk.
TEST_F(Valores, TheConfirmationSaysWhatWillBeWrittenAndWhereTheBackupGoes)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    DigitaTipicos();
    Marca("chkAtualizaProdutos", true);
    Marca("chkCopiaSeguranca", true);

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Perguntas.size(), 1u);
    const TPergunta& p = mensagens.Perguntas[0];
    EXPECT_EQ(p.Titulo, QStringLiteral("Confirmar correção"));
    EXPECT_EQ(p.Confirma, QStringLiteral("Gravar"));
    EXPECT_EQ(p.Cancela, QStringLiteral("Cancelar"));
    EXPECT_TRUE(p.ConfirmaPorPadrao);
    // The backup the run took is the one the box named.
    const QString copia = QRegularExpression(QStringLiteral("Cópia de segurança: antes de gravar, em (.*)\\.$"))
                              .match(p.Texto)
                              .captured(1);
    // If the expression does not match, captured(1) is empty and isFile() is false, so this also
    // catches a changed wording.
    ASSERT_TRUE(QFileInfo(copia).isFile()) << p.Texto.toStdString();
    EXPECT_EQ(QFileInfo(copia).absolutePath(), QFileInfo(t.FilePath()).absolutePath());
    // The whole text is compared, so the order of its lines and columns counts, as do the values
    // from kTypical. The two-argument arg() fills both places in one pass, so a percent sign in
    // the connection string cannot be taken for a place.
    EXPECT_EQ(p.Texto, QStringLiteral("Banco: %1\n"
                                      "2 de 3 produtos receberão a linha de PRODUTODETALHE.\n"
                                      "PRODUTO: as sete colunas fiscais desses produtos serão gravadas: "
                                      "CODTRIBUT00 = \"060\", SUBSTRIB = \"S\", LUCROSUBSTRIB = 35,25, "
                                      "ALIQICMSREG00 = 7,5, BASEICMSREG00 = 100, ALIQICMSPDV = 18, ALIQISS = 2.\n"
                                      "Cópia de segurança: antes de gravar, em %2.")
                           .arg(t.ConnectionString(), copia));
    ASSERT_FALSE(mensagens.Entries.empty());
    EXPECT_TRUE(mensagens.Entries.back().Text.startsWith(kSucesso)) << mensagens.Entries.back().Text.toStdString();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
}

// Only two fields are filled and the product rows are not to be written. Base ICMS is empty as
// well but is not in the list, because this run does not read it.
TEST_F(Valores, TheConfirmationNamesTheEmptyFieldsTheRunReads)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    QTest::keyClicks(Campo("edtCSOSN"), "102");
    QTest::keyClicks(Campo("edtAliqICMS"), "18");
    mensagens.RespostasPerguntas = {false};

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Perguntas.size(), 1u);
    EXPECT_EQ(mensagens.Perguntas[0].Texto,
              QStringLiteral("Banco: %1\n"
                             "2 de 3 produtos receberão a linha de PRODUTODETALHE.\n"
                             "PRODUTO: nada será alterado.\n"
                             "Cópia de segurança: não será feita.\n"
                             "Campos vazios (um código vazio é gravado como texto vazio; um número, como 0): "
                             "Alíq. PIS Ent., Alíq. PIS Saída, Alíq. COFINS Ent., Alíq. COFINS Saída, "
                             "CST COFINS Ent., ST COFINS Ent., CST COFINS Saída, ST COFINS Saída, CST PIS Ent., "
                             "ST PIS Ent., CST PIS Saída, ST PIS Saída.")
                  .arg(t.ConnectionString()));
    // Empty fields alone do not move the default to Cancelar while at least one value was given.
    EXPECT_TRUE(mensagens.Perguntas[0].ConfirmaPorPadrao);
}

// Cancelar writes nothing, takes no backup, and leaves the window and its transaction as
// they were, after "Abrir" and after a run.
TEST_F(Valores, CancelarWritesNothingTakesNoBackupAndLeavesTheWindowAsItWas)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    DigitaTipicos();
    Marca("chkCopiaSeguranca", true);
    // The label and the transaction's state are recorded after opening, since the comparison is
    // with the window as it stood just before the click.
    const QString previa = Controle<QLabel>(tela, "lblInfo")->text();
    mensagens.Entries.clear();
    mensagens.RespostasPerguntas = {false};
    const bool ativa = TTelaPrivada::Transacao(tela).Active();

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    EXPECT_EQ(mensagens.Perguntas.size(), 1u);
    EXPECT_TRUE(mensagens.Entries.empty());
    EXPECT_TRUE(Copias(t.FilePath()).isEmpty());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
    EXPECT_EQ(TTelaPrivada::Transacao(tela).Active(), ativa);
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), previa);
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());

    // After a run, the same.
    Marca("chkCopiaSeguranca", false);
    // The single queued refusal was used by the first click, so this run is confirmed and writes
    // the missing rows.
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    const bool depois = TTelaPrivada::Transacao(tela).Active();
    const QString linha = Controle<QLabel>(tela, "lblInfo")->text();
    mensagens.RespostasPerguntas = {false};
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    // Refused, confirmed, refused. By the third click no product lacks its detail row, yet the
    // question is still asked.
    EXPECT_EQ(mensagens.Perguntas.size(), 3u);
    EXPECT_EQ(TTelaPrivada::Transacao(tela).Active(), depois);
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), linha);
}

// An empty form is not refused, only made harder to confirm by accident: the notice comes before
// the database line and Cancelar becomes the default.
TEST_F(Valores, WithEveryFieldEmptyTheBoxSaysSoFirstAndItsDefaultIsCancelar)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    mensagens.RespostasPerguntas = {false};

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Perguntas.size(), 1u);
    const TPergunta& p = mensagens.Perguntas[0];
    EXPECT_TRUE(
        p.Texto.startsWith(QStringLiteral("Nenhum valor foi informado: as linhas serão gravadas vazias.\nBanco: ")))
        << p.Texto.toStdString();
    EXPECT_FALSE(p.ConfirmaPorPadrao);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

// Both products already have their detail rows. The question is confirmed and the run ends with
// the success message, but the ticked backup box has no effect.
TEST_F(Valores, WithNothingToWriteTheBoxSaysSoAndNoBackupIsTaken)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"}, {"000001", "000002"});
    t.Db().Close();
    Abre(t);
    DigitaTipicos();
    Marca("chkCopiaSeguranca", true);
    mensagens.Entries.clear();

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Perguntas.size(), 1u);
    EXPECT_EQ(mensagens.Perguntas[0].Texto,
              QStringLiteral("Banco: %1\n0 de 2 produtos receberão a linha de PRODUTODETALHE: nada será gravado, e "
                             "nenhuma cópia de segurança será feita.")
                  .arg(t.ConnectionString()));
    EXPECT_TRUE(Copias(t.FilePath()).isEmpty());
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_TRUE(mensagens.Entries[0].Text.startsWith(kSucesso)) << mensagens.Entries[0].Text.toStdString();
}

// The counts are asked again at "Converter", not taken from the preview.
TEST_F(Valores, TheConfirmationCountsAgain)
{
    TTestDatabase t;
    Semeia(t);
    Abre(t);
    DigitaTipicos();
    ASSERT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QStringLiteral("Produtos sem detalhe: 2 de 3"));
    // Added through the test's object and not the window, after the preview was shown. The new
    // product has no detail row, so 2 of 3 becomes 3 of 4.
    t.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000004', 'NOVO')"));
    mensagens.RespostasPerguntas = {false};

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Perguntas.size(), 1u);
    EXPECT_TRUE(mensagens.Perguntas[0].Texto.contains(QStringLiteral("\n3 de 4 produtos receberão")))
        << mensagens.Perguntas[0].Texto.toStdString();
}

TEST_F(Valores, AReadOnlyDatabaseIsSaidAtAbrirAndConverterRefusesBeforeTheBackup)
{
    TTestDatabase t;
    Semeia(t);
    // gfix must be on the path: execute() returns a negative number when the program cannot be
    // started. Firebird wants the database to itself for this change, so it comes after Semeia has
    // closed it and before the window opens it.
    ASSERT_EQ(QProcess::execute("gfix", {"-user", "SYSDBA", "-mode", "read_only", t.FilePath()}), 0);
    Abre(t);

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(mensagens.Entries[0].Text, kSomenteLeitura);
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), kSomenteLeitura);

    DigitaTipicos();
    Marca("chkCopiaSeguranca", true);
    // Drops the warning given at opening, so the one counted below can only come from the click.
    mensagens.Entries.clear();
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(mensagens.Entries[0].Text, kSomenteLeitura);
    // The refusal comes before the confirmation as well as before the backup.
    EXPECT_TRUE(mensagens.Perguntas.empty());
    EXPECT_TRUE(Copias(t.FilePath()).isEmpty());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
}

}  // namespace

// Typing rules of the twenty parameter fields, typed key by key as a person types.

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "app/TelaPrincipal.h"
#include "controllers/CamposParametros.h"
#include "support/TelaSupport.h"

namespace {

enum class Entrada {
    Digita,   // key by key with QTest
    Compoe,   // committed whole by an input method (dead keys, IBus), not as key presses
    Cola,     // inserted as a paste inserts, unfiltered
    SetText,  // the field's text replaced whole
};

struct TCaso {
    const char* Nome;
    const char* Campo;
    Entrada Como;
    const char* Texto;
    const char* Esperado;
};

void PrintTo(const TCaso& caso, std::ostream* os)
{
    *os << caso.Nome;
}

const TCaso kCasos[] = {
    {"AliqICMS_Comma", "edtAliqICMS", Entrada::Digita, "7,5", "7,5"},
    {"AliqICMS_FullStopIsTheComma", "edtAliqICMS", Entrada::Digita, "7.5", "7,5"},
    {"AliqPISSaida_FullStopIsTheComma", "edtAliqPISSaida", Entrada::Digita, "0.65", "0,65"},
    {"AliqECF_FullStopRefused", "edtAliqECF", Entrada::Digita, "1.7", "17"},
    {"CST_FullStopRefused", "edtCST", Entrada::Digita, "0.6", "06"},
    {"AliqICMS_LettersAndBlanksDiscarded", "edtAliqICMS", Entrada::Digita, "a1 b-2", "12"},
    {"BaseICMS_TwoCommas", "edtBaseICMS", Entrada::Digita, "1,,5", "1,,5"},
    {"AliqCOFINSSaida_LeadingComma", "edtAliqCOFINSSaida", Entrada::Digita, ",65", ",65"},
    {"AliqECF_CommaRefusedByDigitOnly", "edtAliqECF", Entrada::Digita, "1,7", "17"},
    {"SubstTrib_LowerSShownUpper", "edtSubstTrib", Entrada::Digita, "s", "S"},
    {"SubstTrib_LowerN", "edtSubstTrib", Entrada::Digita, "n", "N"},
    {"SubstTrib_OtherLettersDiscarded", "edtSubstTrib", Entrada::Digita, "xaZ1", ""},
    {"SubstTrib_OneCharacterAtMost", "edtSubstTrib", Entrada::Digita, "sn", "S"},
    {"SubstTrib_BackspaceThenAnother", "edtSubstTrib", Entrada::Digita, "s\bN", "N"},
    {"LucroST_SixthRefused", "edtLucroST", Entrada::Digita, "123456", "12345"},
    {"AliqISS_FifthRefused", "edtAliqISS", Entrada::Digita, "12345", "1234"},
    {"AliqPISEnt_Backspace", "edtAliqPISEnt", Entrada::Digita, "1,65\b\b", "1,"},
    {"CST_LettersRefused", "edtCST", Entrada::Digita, "a0b6c0", "060"},
    {"CST_FourthRefused", "edtCST", Entrada::Digita, "0601", "060"},
    {"CSOSN_Digits", "edtCSOSN", Entrada::Digita, "0102", "0102"},
    {"CSTCOFINSEnt_CommaAndBlankRefused", "edtCSTCOFINSEnt", Entrada::Digita, "0, 1", "01"},
    {"STPISSaida_ThirdRefused", "edtSTPISSaida", Entrada::Digita, "x123", "12"},
    {"AliqICMS_ComposedFullStopIsTheComma", "edtAliqICMS", Entrada::Compoe, "7.5", "7,5"},
    {"AliqICMS_ComposedAccentDiscarded", "edtAliqICMS", Entrada::Compoe, "1á2", "12"},
    {"AliqECF_ComposedCommaRefusedByDigitOnly", "edtAliqECF", Entrada::Compoe, "1,7", "17"},
    {"AliqISS_ComposedFifthRefused", "edtAliqISS", Entrada::Compoe, "12345", "1234"},
    {"CST_ComposedLettersDiscarded", "edtCST", Entrada::Compoe, "ç0é6", "06"},
    {"CST_DigitOutsideTheBasicPlaneDiscarded", "edtCST", Entrada::Compoe, "\U0001D7D91", "1"},
    {"CSOSN_OtherScriptsDigitsDiscarded", "edtCSOSN", Entrada::Compoe, "١２3", "3"},
    {"SubstTrib_ComposedLowerSShownUpper", "edtSubstTrib", Entrada::Compoe, "s", "S"},
    {"SubstTrib_ComposedAccentedSDiscarded", "edtSubstTrib", Entrada::Compoe, "ś", ""},
    {"STPISSaida_ComposedThirdRefused", "edtSTPISSaida", Entrada::Compoe, "x123", "12"},
    {"AliqICMS_PasteKeepsBlanks", "edtAliqICMS", Entrada::Cola, " 7 ", " 7 "},
    {"AliqICMS_PasteNotFiltered", "edtAliqICMS", Entrada::Cola, "7.5", "7.5"},
    {"CST_PasteCutToLength", "edtCST", Entrada::Cola, "a 0601", "a 0"},
    {"SubstTrib_PasteUpperCased", "edtSubstTrib", Entrada::Cola, "x", "X"},
    {"LucroST_SetTextKeepsBlanks", "edtLucroST", Entrada::SetText, " 3,5 ", " 3,5 "},
    {"LucroST_SetTextCutToLength", "edtLucroST", Entrada::SetText, "1234567", "12345"},
};

// What an input method sends when the user finishes composing: the text to insert.
void Compoe(QLineEdit* campo, const QString& texto)
{
    QInputMethodEvent composicao;
    composicao.setCommitString(texto);
    QApplication::sendEvent(campo, &composicao);
}

// A fresh window per case, the case's field focused.
class Digitacao : public ::testing::TestWithParam<TCaso> {
protected:
    Digitacao() { tela.show(); }
    QLineEdit* Campo()
    {
        auto* campo = tela.findChild<QLineEdit*>(QLatin1String(GetParam().Campo));
        if (campo)
            campo->setFocus();
        return campo;
    }

    TTestApplication application;
    TFileDialogRecorder dialogo;
    TFPrincipal tela{TConnectionSettings{}, dialogo};
};

TEST_P(Digitacao, FieldHoldsWhatTheRulesLetThrough)
{
    const TCaso& caso = GetParam();
    QLineEdit* campo = Campo();
    ASSERT_NE(campo, nullptr);

    const QString texto = QString::fromUtf8(caso.Texto);
    switch (caso.Como) {
    case Entrada::Digita:
        for (const QChar c : texto)
            QTest::keyClick(campo, c.toLatin1());
        break;
    case Entrada::Compoe:
        Compoe(campo, texto);
        break;
    case Entrada::Cola:
        campo->insert(texto);
        break;
    case Entrada::SetText:
        campo->setText(texto);
        break;
    }
    EXPECT_EQ(campo->text(), QString::fromUtf8(caso.Esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, Digitacao, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& info) { return std::string(info.param.Nome); });

// The typed cases of the table but for editing keys, each character composed by an input
// method instead of typed: the field must end the same.
std::vector<TCaso> CasosDigitados()
{
    std::vector<TCaso> casos;
    for (const TCaso& caso : kCasos)
        if (caso.Como == Entrada::Digita && !QString::fromUtf8(caso.Texto).contains(QLatin1Char('\b')))
            casos.push_back(caso);
    return casos;
}

using ComposicaoComoDigitacao = Digitacao;

TEST_P(ComposicaoComoDigitacao, EachCharacterComposedEndsAsTyped)
{
    const TCaso& caso = GetParam();
    QLineEdit* campo = Campo();
    ASSERT_NE(campo, nullptr);

    for (const QChar c : QString::fromUtf8(caso.Texto))
        Compoe(campo, QString(c));
    EXPECT_EQ(campo->text(), QString::fromUtf8(caso.Esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, ComposicaoComoDigitacao, ::testing::ValuesIn(CasosDigitados()),
                         [](const ::testing::TestParamInfo<TCaso>& info) { return std::string(info.param.Nome); });

// Keys that type nothing still work in a filtered field: the cursor moves, Delete deletes,
// and Tab moves the focus on instead of being swallowed by the filter.
using DigitacaoTeclas = TTelaTest;

TEST_F(DigitacaoTeclas, EditingKeysAreNotFiltered)
{
    tela.show();
    QApplication::setActiveWindow(&tela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));

    Controle<QLineEdit>(tela, "edtAliqICMS")->setFocus();
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqICMS"), "12,5");
    QTest::keyClick(Controle<QLineEdit>(tela, "edtAliqICMS"), Qt::Key_Home);
    QTest::keyClick(Controle<QLineEdit>(tela, "edtAliqICMS"), Qt::Key_Delete);
    EXPECT_EQ(Controle<QLineEdit>(tela, "edtAliqICMS")->text(), QStringLiteral("2,5"));

    QTest::keyClick(Controle<QLineEdit>(tela, "edtAliqICMS"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Controle<QLineEdit>(tela, "edtBaseICMS"));
}

// Each key of the parameter table against its field: typed key by key, a fixed alphabet
// leaves exactly what the command line accepts for the key.

// Digits, letters (S and N of both cases among them), the comma, the full stop, signs, a
// blank and accented letters, each typed as one key.
const char kAlfabeto[] = "0123456789aAbBnNsSxXzZ,.;-+/ \xC1\xE1\xC7\xE7\xC9\xE9\xD1\xF1";

// The value the command line takes for the key from the text as the field enters it
// typed (a full stop is the decimal comma where there is one), or none when it refuses it.
std::optional<QString> AceitoPelaLinhaDeComando(const TCampoParametro& campo, const QString& texto)
{
    QString digitado;
    for (const QChar c : texto)
        digitado += CaractereDigitado(campo, c);
    try {
        return ValorCampo(campo, digitado);
    } catch (const EParametroInvalido&) {
        return std::nullopt;
    }
}

// One key press typing the character, with the key Qt gives it (its upper case), also for
// the accented letters QTest cannot name from a char.
void Tecla(QLineEdit* campo, QChar c)
{
    QTest::sendKeyEvent(QTest::Click, campo, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

class DigitacaoComoLinhaDeComando : public ::testing::TestWithParam<TCampoParametro> {
protected:
    DigitacaoComoLinhaDeComando() { tela.show(); }

    TTestApplication application;
    TFileDialogRecorder dialogo;
    TFPrincipal tela{TConnectionSettings{}, dialogo};
};

TEST_P(DigitacaoComoLinhaDeComando, EachTypedCharacterIsKeptExactlyWhenTheCommandLineAcceptsIt)
{
    const TCampoParametro& parametro = GetParam();
    auto* campo = tela.findChild<QLineEdit*>(QLatin1String(CampoDaChave(parametro.Chave)));
    ASSERT_NE(campo, nullptr);
    campo->setFocus();

    QString aceitos;
    for (const char tecla : std::string(kAlfabeto)) {
        const QChar c = QChar::fromLatin1(tecla);
        SCOPED_TRACE(QString(c).toStdString());
        campo->clear();
        Tecla(campo, c);
        const std::optional<QString> aceito = AceitoPelaLinhaDeComando(parametro, QString(c));
        EXPECT_EQ(campo->text(), aceito.value_or(QString()));
        aceitos += aceito.value_or(QString());
    }

    // The whole alphabet in a row: the accepted characters up to the field's length, a
    // value the command line takes as it is.
    campo->clear();
    for (const char tecla : std::string(kAlfabeto))
        Tecla(campo, QChar::fromLatin1(tecla));
    EXPECT_EQ(campo->text(), aceitos.left(parametro.TamanhoMaximo));
    EXPECT_EQ(AceitoPelaLinhaDeComando(parametro, campo->text()), std::optional<QString>(campo->text()));
}

INSTANTIATE_TEST_SUITE_P(Campos, DigitacaoComoLinhaDeComando, ::testing::ValuesIn(CamposParametros()),
                         [](const ::testing::TestParamInfo<TCampoParametro>& info) {
                             return std::string(info.param.Chave);
                         });

}  // namespace

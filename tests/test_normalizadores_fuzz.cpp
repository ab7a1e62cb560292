/*
 * Throws random texts at the TConversao routines and checks properties that must hold for every
 * input, where the table tests check exact results. One test covers the normalisers, comparing
 * RemoveDuploEspaco with a simple recursive definition as well; the other covers the string
 * distance and similarity. Both draw from the fixture's seeded generator, so the order of draws
 * decides which texts appear.
 */
#include "conversion/classConversao.h"
#include "runtime/TextUtils.h"
#include "support/TextChecks.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <random>

namespace {

// Seeded, so that a failure repeats; the counts keep the whole file well under five
// seconds in a debug build.
class NormalizadoresFuzz : public ::testing::Test {
protected:
    // The length may be zero. About seven units in ten come from the list of characters the
    // routines react to; the rest are Latin-1 letters and signs, surrogates that are mostly
    // unpaired, and arbitrary UTF-16 units, so the text is often not well formed.
    QString RandomText(int maxLength)
    {
        const int length = std::uniform_int_distribution<int>(0, maxLength)(Random);
        QString s;
        s.reserve(length);
        static const QString interesting = QStringLiteral(" \t\n\u0001 -./',:;0123456789aAeEiIsSnNoOtT");
        for (int i = 0; i < length; ++i) {
            switch (std::uniform_int_distribution<int>(0, 9)(Random)) {
            case 0:
                s += QChar(char16_t(std::uniform_int_distribution<int>(0xC0, 0xFF)(Random)));
                break;
            case 1:
                s += QChar(char16_t(std::uniform_int_distribution<int>(0xD800, 0xDFFF)(Random)));
                break;
            case 2:
                s += QChar(char16_t(std::uniform_int_distribution<int>(0, 0xFFFF)(Random)));
                break;
            default:
                s += interesting.at(std::uniform_int_distribution<int>(0, int(interesting.size()) - 1)(Random));
            }
        }
        return s;
    }

    // Mostly short texts, now and then a very long one.
    QString AnyText()
    {
        // The limits are 24 characters in 80% of the draws, 300 in 18% and 60000 in 2%.
        const int kind = std::uniform_int_distribution<int>(0, 99)(Random);
        return RandomText(kind < 80 ? 24 : kind < 98 ? 300 : 60000);
    }

    // GoogleTest builds a new fixture for each test, so both tests start from this same seed. An
    // extra draw anywhere shifts every text after it.
    std::mt19937 Random{20240305u};
};

// RemoveDuploEspaco as first defined, recursively, one call per run of blanks.
QString RemoveDuploEspacoByDefinition(const QString& s)
{
    const QString t = Trim(s);
    const qsizetype at = t.indexOf(QLatin1String("  "));
    if (at < 0)
        return t;
    // The left part keeps one blank of the pair and the rest starts at both, which the Trim in the
    // next call removes. For "a  b" that is "a " followed by "b".
    return t.left(at + 1) + RemoveDuploEspacoByDefinition(t.mid(at));
}

TEST_F(NormalizadoresFuzz, NormalisersKeepTheirPromises)
{
    for (int round = 0; round < 3000; ++round) {
        const QString s = AnyText();
        SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(s.size()));

        const QString mascara = TConversao::TiraMascara(s);
        EXPECT_TRUE(AllDigits(mascara) || (Trim(mascara) == QLatin1String("ISENTO") && mascara == UpperCase(s)));

        QString data = s;
        const QString validada = TConversao::FValidaData(data);
        EXPECT_EQ(validada, data);
        // This case has to come first, because the mask also contains dashes and would otherwise
        // match the next branch.
        if (s.isEmpty() || s == QLatin1String("  -   -")) {
            EXPECT_FALSE(validada.isEmpty());
        } else if (HasAnyOf(s, "/-.")) {
            EXPECT_EQ(validada.size(), s.size());
            EXPECT_FALSE(validada.contains(QLatin1Char('/')));
        } else {
            // Ten is the length of a date such as 01/01/2000. The fixture sets no pattern, so this
            // relies on the one in force.
            EXPECT_TRUE(validada.isEmpty() || validada.size() == 10);
        }

        const QString telefone = TConversao::FValidaTelefone(s);
        EXPECT_FALSE(HasAnyOf(telefone, " -./'"));

        const QString semCaracter = TConversao::FRemoveCaracter(s);
        EXPECT_FALSE(HasAnyOf(semCaracter, "-./'"));
        if (!HasAnyOf(s, "-./'")) {
            EXPECT_EQ(semCaracter, s);
        }

        EXPECT_FALSE(TConversao::FBarraPonto(s).contains(QLatin1Char('/')));
        const QString virgulaPonto = TConversao::FVirgulaPonto(s);
        EXPECT_FALSE(virgulaPonto.isEmpty());
        EXPECT_FALSE(virgulaPonto.contains(QLatin1Char(',')));
        const QString pontoVirgula = TConversao::FPontoVirgula(s);
        EXPECT_FALSE(pontoVirgula.isEmpty());
        EXPECT_FALSE(pontoVirgula.contains(QLatin1Char('.')));

        const QString semAcento = TConversao::FRetiraAcento(s);
        EXPECT_EQ(semAcento.size(), s.size());
        EXPECT_EQ(semAcento, UpperCase(semAcento));
        EXPECT_FALSE(HasAnyOf(semAcento, ":;"));

        const QString semTraco = TConversao::FRetiraTraco(s);
        EXPECT_EQ(semTraco.size(), s.size() - s.count(QLatin1Char('-')));

        const QString numeros = TConversao::FSoNumero(s);
        EXPECT_TRUE(AllDigits(numeros));

        EXPECT_EQ(TConversao::FRetornaFJ(s), s.size() > 11 ? QLatin1String("J") : QLatin1String("F"));

        const QString espacos = TConversao::RemoveDuploEspaco(s);
        EXPECT_FALSE(espacos.contains(QLatin1String("  ")));
        EXPECT_EQ(espacos, Trim(espacos));
        // The definition recurses once per run, so only texts short enough for a shallow call
        // stack are compared.
        if (s.size() <= 300) {
            EXPECT_EQ(espacos, RemoveDuploEspacoByDefinition(s));
        }

        const QString ordem = TConversao::TrataOrdemData(s);
        EXPECT_LE(ordem.size(), 10);
        // The first four characters must end the result: "20150708" gives "08/07/2015", whose last
        // four are "2015". For "20" the result is "//20" and only two are compared.
        EXPECT_EQ(ordem.mid(ordem.size() - std::min<qsizetype>(4, s.size())), s.left(4));
    }
}

TEST_F(NormalizadoresFuzz, SimilarityIsBoundedAndSymmetric)
{
    for (int round = 0; round < 3000; ++round) {
        QString s1 = RandomText(round % 50 == 0 ? 300 : 16);
        QString s2 = RandomText(round % 50 == 0 ? 300 : 16);
        // Each pair shares a head and a tail of up to 20000 characters, so the distance can come
        // only from the short middle parts.
        if (round % 30 == 0) {
            // Related long texts that differ only in a short middle part.
            const QString head = RandomText(20000);
            const QString tail = RandomText(20000);
            s1 = head + s1 + tail;
            s2 = head + s2 + tail;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const int distance = TConversao::CalculaDiferencaStrings(s1, s2);
        EXPECT_EQ(distance, TConversao::CalculaDiferencaStrings(s2, s1));
        EXPECT_GE(distance, 0);
        EXPECT_LE(distance, std::max(s1.size(), s2.size()));
        EXPECT_EQ(TConversao::CalculaDiferencaStrings(s1, s1), 0);
        // Both texts can be empty, and even then a text compared with itself must score exactly
        // 1.0.
        for (const bool ignoreCase : {false, true}) {
            const double similarity = TConversao::RetornaSimilaridadeStrings(s1, s2, ignoreCase);
            EXPECT_GE(similarity, 0.0);
            EXPECT_LE(similarity, 1.0);
            EXPECT_EQ(TConversao::RetornaSimilaridadeStrings(s1, s1, ignoreCase), 1.0);
        }
    }
}

}  // namespace

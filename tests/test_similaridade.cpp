/*
 * Checks the edit distance between two texts and the similarity derived from it. A table fixes
 * exact values, a second test settles which letters case folding reaches, an exhaustive run over
 * short texts checks the general rules, and two very long texts check the cost. Both functions are
 * called with the arguments in either order, since neither result may depend on it.
 */
#include "conversion/classConversao.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

TEST(Similaridade, DistanceAndSimilarityTable)
{
    const struct {
        QString str1, str2;
        bool ignoreCase;
        // A swap of two neighbouring letters costs 1, as an insertion, a deletion or a replacement
        // does. Similarity is 1 - distance / longer length: "banana" to "ananas" drops the b and
        // adds an s, so 1 - 2/6 = 2/3. Two empty texts count as equal, 1.0.
        int distance;
        double similarity;
    } cases[] = {
        {"", "", false, 0, 1.0},
        {"", "", true, 0, 1.0},
        {"", "abc", false, 3, 0.0},
        {"abc", "", false, 3, 0.0},
        {"abc", "abc", false, 0, 1.0},
        {"ab", "ba", false, 1, 0.5},
        {"xab", "xba", false, 1, 2.0 / 3.0},
        {"aba", "bab", false, 1, 2.0 / 3.0},
        {"abcd", "badc", false, 2, 0.5},
        {"banana", "ananas", false, 2, 2.0 / 3.0},
        {"cadeira", "caderia", false, 1, 6.0 / 7.0},
        {"casa", "Casa", false, 1, 0.75},
        {"casa", "Casa", true, 0, 1.0},
        {QStringLiteral("Ação"), "ACAO", true, 2, 0.5},
        {"abc", "xyz", false, 3, 0.0},
        {"kitten", "sitting", false, 3, 1.0 - 3.0 / 7.0},
        {"abc", "abcabc", false, 3, 0.5},
    };
    for (const auto& c : cases) {
        const std::string label = c.str1.toStdString() + " / " + c.str2.toStdString();
        // The distance function takes no case flag, so the folding is done here. toLower also
        // folds accented capitals, which the similarity function does not, so an ignoreCase row
        // with a capital such as Ç could make the two expectations disagree.
        const QString s1 = c.ignoreCase ? c.str1.toLower() : c.str1;
        const QString s2 = c.ignoreCase ? c.str2.toLower() : c.str2;
        EXPECT_EQ(TConversao::CalculaDiferencaStrings(s1, s2), c.distance) << label;
        EXPECT_EQ(TConversao::CalculaDiferencaStrings(s2, s1), c.distance) << label;
        EXPECT_DOUBLE_EQ(TConversao::RetornaSimilaridadeStrings(c.str1, c.str2, c.ignoreCase), c.similarity) << label;
        EXPECT_DOUBLE_EQ(TConversao::RetornaSimilaridadeStrings(c.str2, c.str1, c.ignoreCase), c.similarity) << label;
    }
}

TEST(Similaridade, IgnoreCaseFoldsOnlyAsciiLetters)
{
    // A folds to a but Ç stays apart from ç: one letter of two differs, 1 - 1/2.
    EXPECT_EQ(TConversao::RetornaSimilaridadeStrings(QStringLiteral("ÇA"), QStringLiteral("ça"), true), 0.5);
    EXPECT_EQ(TConversao::RetornaSimilaridadeStrings(QStringLiteral("ÇA"), QStringLiteral("Ça"), true), 1.0);
}

// Every pair of texts up to four letters over a three-letter alphabet.
TEST(Similaridade, SymmetricBoundedAndZeroOnlyForEqualTexts)
{
    QStringList texts{QString()};
    for (int length = 1; length <= 4; ++length) {
        // Only the texts of the previous length are extended; extending them all would add the
        // shorter ones again.
        const QStringList shorter = texts.filter(QRegularExpression(QStringLiteral("^.{%1}$").arg(length - 1)));
        for (const QString& s : shorter)
            for (const char c : {'a', 'b', 'c'})
                texts << s + QLatin1Char(c);
    }
    ASSERT_EQ(texts.size(), 1 + 3 + 9 + 27 + 81);

    for (const QString& s1 : texts) {
        for (const QString& s2 : texts) {
            const int distance = TConversao::CalculaDiferencaStrings(s1, s2);
            const double similarity = TConversao::RetornaSimilaridadeStrings(s1, s2, false);
            SCOPED_TRACE(s1.toStdString() + " / " + s2.toStdString());
            EXPECT_EQ(distance, TConversao::CalculaDiferencaStrings(s2, s1));
            EXPECT_LE(distance, std::max(s1.size(), s2.size()));
            EXPECT_EQ(distance == 0, s1 == s2);
            EXPECT_GE(similarity, 0.0);
            EXPECT_LE(similarity, 1.0);
        }
    }
}

TEST(Similaridade, LongTextsDifferingInAShortMiddleAreCheap)
{
    // A full table for these lengths would have about 10^12 cells, so the test ends in reasonable
    // time only if the shared beginning and end are skipped.
    const QString head(1000000, QLatin1Char('a'));
    const QString tail(1000000, QLatin1Char('b'));
    EXPECT_EQ(TConversao::CalculaDiferencaStrings(head + "xy" + tail, head + "yx" + tail), 1);
    EXPECT_EQ(TConversao::CalculaDiferencaStrings(head + tail, head + "z" + tail), 1);
}

}  // namespace

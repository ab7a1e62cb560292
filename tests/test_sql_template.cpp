/*
 * Checks how a SQL template's named holes are filled from a table of values. Each case gives a
 * text and its values, and either the exact filled text or the names the refusal must mention.
 * Holes and values must match both ways: a hole without a value and a value without a hole are
 * both refused.
 */
#include <gtest/gtest.h>

#include "runtime/SqlTemplate.h"
#include "support/TestSupport.h"

namespace {

struct TCaso {
    const char* Name;
    const char* Text;
    QHash<QString, QString> Values;
    const char* Filled;           // nullptr: refused
    const char* Names = nullptr;  // what the refusal must name
};

// Unused values are expected in name order, "Y, Z", though QHash keeps no order of its own.
const TCaso kCasos[] = {
    {"EachHoleTakesItsValue", "SELECT {A} FROM {B}", {{"A", "1"}, {"B", "T"}}, "SELECT 1 FROM T"},
    {"AHoleStandsTwice", "{X} + {X}", {{"X", "N"}}, "N + N"},
    {"AnEmptyValueLeavesNothing", "A{X}B", {{"X", ""}}, "AB"},
    // One pass: what a value brings is the statement's own, holes or not.
    {"AValueIsNotReadForHoles", "{A}", {{"A", "{B}"}}, "{B}"},
    {"BracesAroundAnythingElseStay", "{a} {} { X} {X-1} {", {}, "{a} {} { X} {X-1} {"},
    {"NamesTakeDigitsAndUnderscores", "{V_1}", {{"V_1", "v"}}, "v"},
    {"AHoleWithoutAValueIsRefused", "SELECT {A}, {B}", {{"A", "1"}}, nullptr, "{B}"},
    {"AValueWithoutAHoleIsRefused", "SELECT {A}", {{"A", "1"}, {"Z", "2"}, {"Y", "3"}}, nullptr, "Y, Z"},
    {"AHoleOnlyAValueBroughtIsNoHole", "{A}", {{"A", "{B}"}, {"B", "x"}}, nullptr, "B"},
};

class SqlTemplate : public ::testing::TestWithParam<TCaso> {};

}  // namespace

TEST_P(SqlTemplate, FillsEveryHoleInOnePassOrNamesWhatIsAmiss)
{
    const TCaso& c = GetParam();
    const TSqlTemplate modelo{QString::fromUtf8(c.Text)};
    if (c.Filled) {
        EXPECT_EQ(modelo.Fill(c.Values), QString::fromUtf8(c.Filled));
        return;
    }
    try {
        modelo.Fill(c.Values);
        // Reached only when nothing was thrown; without it a wrongly accepted template would pass.
        ADD_FAILURE() << "filled";
    } catch (const ESqlTemplate& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Names))) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlTemplate, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.Name); });

#pragma once

// The values a technician typically types for a store, shared by the tests and the
// benchmarks: one table, and the window's parameter list made from it.

#include <QString>

#include "runtime/StringList.h"

inline const char* const kTypical[][2] = {
    {"CST", "60"},          {"CODCSOSN", "102"},  {"ALIQICMS", "7,5"},      {"BASEICMS", "100"},
    {"ALIQECF", "18"},      {"SUBSTRIB", "S"},    {"LUCROST", "35,25"},     {"ALIQISS", "2"},
    {"ALIQPISENT", "1,65"}, {"ALIQPIS", "0,65"},  {"ALIQCOFINSENT", "7,6"}, {"ALIQCOFINS", "3"},
    {"CSTCOFINSENT", "50"}, {"STCOFINSENT", "1"}, {"CSTCOFINS", "01"},      {"STCOFINS", "2"},
    {"CSTPISENT", "51"},    {"STPISENT", "3"},    {"CSTPIS", "02"},         {"STPIS", "4"},
};

// The typical values as the window's fields hold them.
inline TStringList TypicalList()
{
    TStringList list;
    for (const auto& kv : kTypical)
        list.SetValues(QLatin1String(kv[0]), QString::fromUtf8(kv[1]));
    return list;
}

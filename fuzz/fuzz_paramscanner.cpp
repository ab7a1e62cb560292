// The named-parameter scanner on any statement text.
#include "db/ParamScanner.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = TextFromBytes(data, size);

    const TScannedSql positional = ScanPositionalParams(sql);
    Require(positional.Sql == sql, "positional scanning leaves the text as it is");
    for (qsizetype i = 0; i < positional.Markers.size(); ++i)
        Require(positional.Markers.at(i) == QString::number(i + 1), "positional markers are named 1, 2, ...");

    const TScannedSql named = ScanParams(sql);
    if (!sql.contains(QLatin1Char(':'))) {
        Require(named.Sql == sql && named.Markers.isEmpty(), "a text without ':' has no named parameter");
        return 0;
    }
    for (const QString& marker : named.Markers)
        Require(!marker.isEmpty(), "a parameter has a name");
    Require(named.Markers.isEmpty() ? named.Sql == sql : named.Sql.size() < sql.size(),
            "each :NAME shrinks to one '?' and nothing else changes length");

    // Each named parameter becomes exactly one '?' outside quotes and comments, and
    // the '?' already there stay: the positional count of the result says both.
    Require(ScanPositionalParams(named.Sql).Markers.size() == positional.Markers.size() + named.Markers.size(),
            "'?' outside quotes and comments: those of the text plus one per named parameter");
    return 0;
}

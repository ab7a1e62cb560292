/*
 * Takes the first 1024 bytes of a file and accepts them as a header page only when the page type,
 * the page size and a nonzero version word all pass. The version word then decides whether the
 * file bears Firebird's mark and at which offset the minor version is read. The resulting pair is
 * what the message builder looks up among the known series, falling back to the bare structure
 * number when it finds no match.
 */
#include "db/OnDiskStructure.h"

#include <QFile>
#include <array>
#include <cstdint>

namespace {

// The header page: its type first, the page size at 16 and the major version at 18 (with
// Firebird's flag); where the minor version lies changed with the structure.
constexpr int kPageType = 0;
constexpr uint8_t kHeaderPage = 1;
constexpr int kPageSize = 16;
constexpr int kMajor = 18;
constexpr uint16_t kFirebirdFlag = 0x8000;

// Rows are tried from the top and the first whose FromMajor does not exceed the file's major wins,
// so they must stay in descending order: major 13 takes offset 64, major 11 falls to offset 62.
struct TLayout {
    int FromMajor;
    int MinorAt;
};
// Before 12 the implementation number (a word) stands at 60, then the minor version.
constexpr std::array<TLayout, 3> kMinorAt = {{{14, 20}, {12, 64}, {0, 62}}};

struct TSeries {
    int Major;
    int Minor;
    const char* Firebird;
};
constexpr std::array<TSeries, 9> kSeries = {{
    {10, 0, "1.0"},
    {10, 1, "1.5"},
    {11, 0, "2.0"},
    {11, 1, "2.1"},
    {11, 2, "2.5"},
    {12, 0, "3.0"},
    {13, 0, "4.0"},
    {13, 1, "5.0"},
    {14, 0, "6.0"},
}};

// Low byte first, whatever the host's order: bytes 0D 80 give 0x800D. The inner casts keep a byte
// of 0x80 or more from being sign-extended. The caller makes sure that at + 1 lies within the
// page.
uint16_t Word(const QByteArray& page, int at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(page[at]) | static_cast<uint8_t>(page[at + 1]) << 8);
}

}  // namespace

std::optional<TOnDiskStructure> ReadOnDiskStructure(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray page = file.read(1024);
    // A shorter read is refused here, which keeps every offset used below inside the page.
    if (page.size() < 1024 || static_cast<uint8_t>(page[kPageType]) != kHeaderPage)
        return std::nullopt;
    const uint16_t size = Word(page, kPageSize);
    const uint16_t version = Word(page, kMajor);
    // A power of two shares no bit with the number below it: 8192 passes, 8200 does not.
    if (size < 1024 || (size & (size - 1)) != 0 || version == 0)
        return std::nullopt;
    if ((version & kFirebirdFlag) == 0)
        return TOnDiskStructure{version, 0, true};
    // 0x800D becomes 13 once the flag is cleared.
    const int major = version & ~kFirebirdFlag;
    for (const TLayout& layout : kMinorAt)
        if (major >= layout.FromMajor)
            return TOnDiskStructure{major, Word(page, layout.MinorAt)};
    // Not reached while the table ends with a row from major 0, which matches whatever is left.
    return std::nullopt;
}

QString UnsupportedStructureText(TOnDiskStructure ods)
{
    if (ods.InterBase)
        return QStringLiteral("o arquivo parece ser um banco de dados do InterBase (estrutura em disco %1, sem a marca "
                              "do Firebird), que nenhum motor Firebird abre. Faça uma cópia dele com o gbak do "
                              "InterBase e restaure-a com o gbak do Firebird.")
            .arg(ods.Major);
    const QString structure = QStringLiteral("%1.%2").arg(ods.Major).arg(ods.Minor);
    // Both numbers must match: 13.1 names series 5.0, while a minor absent from the table gets the
    // general text below.
    for (const TSeries& s : kSeries)
        if (s.Major == ods.Major && s.Minor == ods.Minor)
            return QStringLiteral("o arquivo é um banco de dados do Firebird %1 (estrutura em disco %2), que nenhum "
                                  "motor Firebird deste computador abre. Abra-o por um servidor Firebird %1, na forma "
                                  "servidor:caminho.")
                .arg(QLatin1String(s.Firebird), structure);
    return QStringLiteral("o arquivo tem a estrutura em disco %1, de uma versão do Firebird que nenhum motor deste "
                          "computador abre. Abra-o por um servidor Firebird dessa versão, na forma servidor:caminho.")
        .arg(structure);
}

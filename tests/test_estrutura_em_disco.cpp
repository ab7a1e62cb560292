// The on-disk structure read from a file's header page, and what a file of a structure no
// engine of this machine opens is said to be: on header pages laid out as each series
// writes them, and on a file another server made (scripts/test-other-servers.sh).

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/IBDatabase.h"
#include "db/OnDiskStructure.h"
#include "runtime/Errors.h"
#include "support/TestSupport.h"

namespace {

struct TCabecalho {
    const char* Nome;
    int Major;
    int MinorAt;  // where the series keeps the minor version
    int Minor;
    int Implementation;  // the word before the minor on structures before 12
    const char* Series;
};

const TCabecalho kCabecalhos[] = {
    {"Firebird25", 11, 62, 2, 24, "Firebird 2.5 (estrutura em disco 11.2)"},
    {"Firebird30", 12, 64, 0, 0, "Firebird 3.0 (estrutura em disco 12.0)"},
    {"Firebird40", 13, 64, 0, 0, "Firebird 4.0 (estrutura em disco 13.0)"},
    {"Firebird50", 13, 64, 1, 0, "Firebird 5.0 (estrutura em disco 13.1)"},
    {"Firebird60", 14, 20, 0, 0, "Firebird 6.0 (estrutura em disco 14.0)"},
};

void PrintTo(const TCabecalho& c, std::ostream* os)
{
    *os << c.Nome;
}

void Word(QByteArray& page, int at, int value)
{
    page[at] = static_cast<char>(value & 0xFF);
    page[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

class Cabecalho : public ::testing::TestWithParam<TCabecalho> {};

}  // namespace

TEST_P(Cabecalho, GivesTheStructureAndTheSeriesThatWritesIt)
{
    const TCabecalho& c = GetParam();
    QByteArray page(8192, '\0');
    page[0] = 1;
    Word(page, 16, 8192);
    Word(page, 18, 0x8000 | c.Major);
    if (c.Major < 12)
        Word(page, 60, c.Implementation);
    Word(page, c.MinorAt, c.Minor);
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("LOJA.FB")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(page);
    arquivo.close();

    const std::optional<TOnDiskStructure> ods = ReadOnDiskStructure(arquivo.fileName());
    ASSERT_TRUE(ods.has_value());
    EXPECT_EQ(ods->Major, c.Major);
    EXPECT_EQ(ods->Minor, c.Minor);
    EXPECT_TRUE(UnsupportedStructureText(*ods).contains(QString::fromUtf8(c.Series))) << UnsupportedStructureText(*ods);
}

INSTANTIATE_TEST_SUITE_P(Series, Cabecalho, ::testing::ValuesIn(kCabecalhos),
                         [](const ::testing::TestParamInfo<TCabecalho>& info) { return info.param.Nome; });

// A file another server made, opened by its path: the engine of this machine's library
// does not read its structure, and the error says which series' server does.
TEST(EstruturaDeOutroServidor, AFileItMadeOpenedByPathNamesItsSeriesAndStructure)
{
    if (!OtherServer())
        GTEST_SKIP() << "only against a server of another series (scripts/test-other-servers.sh)";
    if (!TTestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local server in this run";
    TTestDatabase banco(TTestDatabase::Access::Server);
    const int major = banco.Db().ServerVersion().Major;
    banco.Db().Close();
    const std::optional<TOnDiskStructure> ods = ReadOnDiskStructure(banco.FilePath());
    ASSERT_TRUE(ods.has_value());
    if (major == 3 || major == 4)
        GTEST_SKIP() << "a Firebird " << major << " file opens with an engine of this machine";
    TIBDatabase db;
    db.SetDatabaseName(banco.FilePath());
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    try {
        db.Open();
        FAIL() << "a file of the structure " << ods->Major << "." << ods->Minor << " opened";
    } catch (const EDatabaseError& e) {
        const QString esperado = QStringLiteral("Firebird %1 (estrutura em disco %2.%3)")
                                     .arg(ServerSeries())
                                     .arg(ods->Major)
                                     .arg(ods->Minor);
        EXPECT_TRUE(ErrorText(e).contains(esperado)) << ErrorText(e);
    }
}

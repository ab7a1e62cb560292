// What a file another server made (scripts/test-other-servers.sh) is said to be when it is
// opened by its path: its structure read from its own header page, and the series that
// opens it. The same on written header pages: test_motores_antigos.cpp.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/IBDatabase.h"
#include "db/OnDiskStructure.h"
#include "runtime/Errors.h"
#include "support/TestSupport.h"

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

// Once an attachment or a backup is made, the process keeps no copy of the password, as
// the settings file, the settings, the connection and the attach blocks held it (UTF-8 or
// the text's UTF-16): it is read again when a connection needs it, so that a memory image
// of the running program does not give it away.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "db/ApplySettings.h"
#include "db/BackupService.h"
#include "db/IBDatabase.h"
#include "startup/Arranque.h"
#include "support/MemoriaDoProcesso.h"
#include "support/TestSupport.h"

namespace {

// The password kept masked, so that the test's own copy is only the one it searches with.
// It is shorter than the 32 bytes the engine's strings hold inside themselves: a longer one
// the embedded engine copies into a block of its own memory pool, which it frees without
// overwriting, beyond this program's reach.
const QByteArray kMasked = [] {
    QByteArray masked("Zq7\xC3\xBF"
                      "cinza#9410-senha");
    for (char& c : masked)
        c = char(c ^ 0x5A);
    return masked;
}();

QByteArray Unmasked()
{
    QByteArray clear = kMasked;
    for (char& c : clear)
        c = char(c ^ 0x5A);
    return clear;
}

// Copies in memory besides the one searched with, as UTF-8 and as a QString holds it.
int PasswordCopies()
{
    QByteArray clear = Unmasked();
    QString text = QString::fromUtf8(clear);
    QByteArray utf16 = QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                      text.size() * qsizetype(sizeof(QChar)))
                           .toByteArray();
    explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    // Each search finds its own needle once.
    const int found = OccurrencesInMemory(clear) - 1 + OccurrencesInMemory(utf16) - 1;
    explicit_bzero(clear.data(), size_t(clear.size()));
    explicit_bzero(utf16.data(), size_t(utf16.size()));
    return found;
}

// The settings file, with the password in it, written without a copy left in memory.
class SegredosMemoria : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FPasta.isValid());
        // The environment's password would come first, and no keyring is asked.
        qunsetenv("ISC_PASSWORD");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        FArquivo = FPasta.filePath(QStringLiteral("corrige-detalhes.ini"));
        const int fd = ::open(QFile::encodeName(FArquivo).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        QByteArray content("[Conexao]\nUsuario=SYSDBA\nSenha=");
        content.reserve(256);
        QByteArray password = Unmasked();
        content.append(password).append('\n');
        explicit_bzero(password.data(), size_t(password.size()));
        const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
        explicit_bzero(content.data(), size_t(content.size()));
        ::close(fd);
        ASSERT_TRUE(written);
        ASSERT_EQ(PasswordCopies(), 0) << "the test's own copies";
    }

    QTemporaryDir FPasta;
    QString FArquivo;
};

TEST_F(SegredosMemoria, NoCopyOutlivesTheAttachmentAndTheNextOneReadsItAgain)
{
    TTestDatabase t;
    t.Db().Close();
    TIBDatabase db;
    db.SetDatabaseName(t.FilePath());
    {
        const TConfiguracoes lidas = LeConfiguracoes(FArquivo);
        ApplyConnectionSettings(db, lidas.Conexao);
    }
    EXPECT_EQ(PasswordCopies(), 0) << "read";

    db.Open();
    EXPECT_EQ(PasswordCopies(), 0) << "attached";
    db.Close();
    EXPECT_EQ(PasswordCopies(), 0) << "detached";
    // A reconnection reads it again from the file.
    db.Open();
    EXPECT_TRUE(db.Connected());
    db.Close();
    EXPECT_EQ(PasswordCopies(), 0) << "attached again";
}

TEST_F(SegredosMemoria, NoCopyOutlivesTheBackupsAndTheRestore)
{
    TTestDatabase t;
    t.Db().Close();
    const TConfiguracoes lidas = LeConfiguracoes(FArquivo);
    const TLeSenha& senha = lidas.Conexao.Password;
    QTemporaryDir copias;
    ASSERT_TRUE(copias.isValid());

    int duranteACopia = -1;
    BackupDatabase({t.FilePath(), copias.filePath(QStringLiteral("COPIA.FBK")), QStringLiteral("SYSDBA"), senha},
                   [&](const QString&) {
                       if (duranteACopia < 0)
                           duranteACopia = PasswordCopies();
                   });
    EXPECT_EQ(duranteACopia, 0) << "while the backup runs";
    EXPECT_EQ(PasswordCopies(), 0) << "portable backup";
    const QString fisica = copias.filePath(QStringLiteral("COPIA.NBK"));
    CopyDatabasePages({t.FilePath(), fisica, QStringLiteral("SYSDBA"), senha}, {});
    EXPECT_EQ(PasswordCopies(), 0) << "physical copy";
    const QString restaurado = copias.filePath(QStringLiteral("RESTAURADO.FDB"));
    RestoreDatabasePages(QString(), {fisica}, restaurado, QStringLiteral("SYSDBA"), senha);
    EXPECT_EQ(PasswordCopies(), 0) << "restore";
    EXPECT_TRUE(QFileInfo(copias.filePath(QStringLiteral("COPIA.FBK"))).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(restaurado));
}

}  // namespace

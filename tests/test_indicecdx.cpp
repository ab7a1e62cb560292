/*
 * Checks that TConversao::PRemoveByteCDX sets the byte at offset 28 of a file to zero only when it
 * is exactly 0x01, and otherwise leaves the file as it was. The fixture makes the content with
 * Header, puts it in a temporary folder with Write and reads it back with Read, so whole files are
 * compared. Files too short, already cleared, held open elsewhere or impossible to open are
 * covered as well.
 */
#include "conversion/classConversao.h"
#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The routine uses no connection: the database object is never opened.
class IndiceCdx : public ::testing::Test {
protected:
    // The file is closed on return, so its bytes are written out before the routine under test
    // opens the path.
    QString Write(const QByteArray& bytes)
    {
        const QString path = Dir.filePath(QStringLiteral("TABELA%1.DBF").arg(++Files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static QByteArray Header(int size, char flag)
    {
        // The bytes run from 0x30 to 0x6F and repeat, none of them zero, so a zero written at a
        // wrong offset shows up.
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(0x30 + i % 64);
        // Offset 28 exists only from 29 bytes on; a shorter file keeps the plain pattern and the
        // flag is ignored.
        if (size > 28)
            bytes[28] = flag;
        return bytes;
    }

    QTemporaryDir Dir;
    int Files = 0;
};

TEST_F(IndiceCdx, ClearsOnlyALoneStructuralIndexFlag)
{
    // 29 bytes is the shortest file that has the flag. 0x03 and 0x81 contain the bit 0x01 along
    // with another and must stay whole, so testing that bit alone would be wrong.
    const struct {
        int size;
        char flag;
        char expected;
    } cases[] = {
        {32, 0x01, 0x00}, {29, 0x01, 0x00}, {4096, 0x01, 0x00},
        {32, 0x03, 0x03}, {32, 0x00, 0x00}, {32, char(0x81), char(0x81)},
    };
    for (const auto& c : cases) {
        const QByteArray before = Header(c.size, c.flag);
        const QString path = Write(before);
        TConversao::PRemoveByteCDX(path);

        QByteArray expected = before;
        expected[28] = c.expected;
        EXPECT_EQ(Read(path), expected) << "size " << c.size << ", flag " << int(c.flag);
    }
}

TEST_F(IndiceCdx, ShortFilesAreLeftAlone)
{
    // A file of 28 bytes ends at offset 27, one short of the flag.
    for (const int size : {0, 20, 28}) {
        const QByteArray before = Header(size, 0x01);
        const QString path = Write(before);
        TConversao::PRemoveByteCDX(path);
        EXPECT_EQ(Read(path), before) << size;
    }
}

TEST_F(IndiceCdx, SecondRunChangesNothing)
{
    const QString path = Write(Header(64, 0x01));
    TConversao::PRemoveByteCDX(path);
    const QByteArray afterFirst = Read(path);
    EXPECT_EQ(afterFirst.at(28), 0x00);
    TConversao::PRemoveByteCDX(path);
    EXPECT_EQ(Read(path), afterFirst);
}

TEST_F(IndiceCdx, WorksWhileAnotherHolderHasTheFileOpen)
{
    const QString path = Write(Header(64, 0x01));
    QFile holder(path);
    // Without buffering, the read below takes the byte from the file and not from a block fetched
    // earlier.
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    TConversao::PRemoveByteCDX(path);
    ASSERT_TRUE(holder.seek(28));
    // Neither the old flag nor the cleared one, so a read that stored nothing cannot pass.
    char flag = 0x7F;
    ASSERT_TRUE(holder.getChar(&flag));
    EXPECT_EQ(flag, 0x00);
}

TEST_F(IndiceCdx, UnopenableFilesRaiseAnErrorNamingThem)
{
    for (const QString& path : {Dir.filePath(QStringLiteral("FALTA.DBF")), Dir.path(), QString()}) {
        try {
            TConversao::PRemoveByteCDX(path);
            ADD_FAILURE() << "no error for '" << path.toStdString() << "'";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
    }
    // Opening a missing file for writing can create it; the failed call must not leave one behind.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("FALTA.DBF"))));
}

}  // namespace

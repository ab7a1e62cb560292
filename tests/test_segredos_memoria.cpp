// Once the attachment is made, the process keeps no copy of the password as the
// connection block carried it (UTF-8): the block and the bytes it was built from are
// wiped, so that a memory image of the running program does not give it away there.

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>

#include "db/IBDatabase.h"
#include "support/TestSupport.h"

namespace {

// How many times the bytes occur in the process's writable memory, read in pieces into a
// mapping of the search's own (left out of the search, and wiped after each piece, so
// that a search neither finds nor leaves copies of its own). Regions larger than the
// bound (a sanitizer's shadow memory) are left out.
int Occurrences(const QByteArray& needle)
{
    constexpr qulonglong kBound = 256ull << 20;
    constexpr size_t kPiece = 1 << 20;
    const size_t overlap = size_t(needle.size());
    auto* buffer = static_cast<char*>(::mmap(nullptr, kPiece + overlap, PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (buffer == MAP_FAILED)
        return -1;
    const auto own = reinterpret_cast<qulonglong>(buffer);
    QFile maps(QStringLiteral("/proc/self/maps"));
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    int count = 0;
    if (maps.open(QIODevice::ReadOnly) && mem >= 0) {
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2 || !fields[1].startsWith("rw"))
                continue;
            const QList<QByteArray> range = fields[0].split('-');
            const qulonglong from = range[0].toULongLong(nullptr, 16);
            const qulonglong to = range[1].toULongLong(nullptr, 16);
            if (to - from > kBound || from == own)
                continue;
            // Each piece starts where the last ended less the needle's length, so that a copy
            // across two pieces is seen once, in the second.
            for (qulonglong at = from; at < to; at += kPiece) {
                const size_t length = size_t(std::min<qulonglong>(to - at, kPiece + overlap));
                if (::pread(mem, buffer, length, off_t(at)) != ssize_t(length))
                    break;
                const QByteArrayView piece(buffer, qsizetype(length));
                const qsizetype last = qsizetype(std::min<size_t>(length, kPiece));
                for (qsizetype i = piece.indexOf(needle); i >= 0 && i < last; i = piece.indexOf(needle, i + 1))
                    ++count;
                explicit_bzero(buffer, length);
            }
        }
    }
    if (mem >= 0)
        ::close(mem);
    ::munmap(buffer, kPiece + overlap);
    return count;
}

// The password kept masked, so that the test's own copy is only the one it searches with.
const QByteArray kMasked = [] {
    QByteArray masked("Zq7\xC3\xBF" "cinza#9410-senha");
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

// Copies in memory besides the one searched with.
int PasswordCopies()
{
    QByteArray needle = Unmasked();
    const int found = Occurrences(needle) - 1;
    explicit_bzero(needle.data(), size_t(needle.size()));
    return found;
}

TEST(SegredosMemoria, NoCopyOfThePasswordsConnectionBytesOutlivesTheAttachment)
{
    TTestDatabase t;
    t.Db().Close();
    TIBDatabase db;
    db.SetDatabaseName(t.FilePath());
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    {
        QByteArray password = Unmasked();
        db.SetParam(QStringLiteral("password"), QString::fromUtf8(password));
        explicit_bzero(password.data(), size_t(password.size()));
    }
    ASSERT_EQ(PasswordCopies(), 0) << "the test's own copies";

    db.Open();

    EXPECT_EQ(PasswordCopies(), 0);
    db.Close();
    EXPECT_EQ(PasswordCopies(), 0);
}

} // namespace

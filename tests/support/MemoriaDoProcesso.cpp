/*
 * Counts the copies of a byte sequence in this process's own readable and writable memory, walking
 * the regions in /proc/self/maps and reading them through /proc/self/mem. The caller's needle
 * counts too when it lies in a scanned region.
 */
#include "support/MemoriaDoProcesso.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

int OccurrencesInMemory(const QByteArray& needle)
{
    constexpr qulonglong kBound = 256ull << 20;
    constexpr size_t kPiece = 1 << 20;
    const size_t overlap = size_t(needle.size());
    auto* buffer = static_cast<char*>(
        ::mmap(nullptr, kPiece + overlap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    // -1 means that no buffer could be mapped, which keeps it apart from a count of zero.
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
            // Regions above 256 MiB are passed over, as is the one starting at the read buffer,
            // whose contents would be counted again.
            if (to - from > kBound || from == own)
                continue;
            // Each piece starts where the last ended less the needle's length, so that a copy
            // across two pieces is seen once, in the second.
            for (qulonglong at = from; at < to; at += kPiece) {
                const size_t length = size_t(std::min<qulonglong>(to - at, kPiece + overlap));
                // A failed or short read gives up the rest of this region; the count so far
                // stands.
                if (::pread(mem, buffer, length, off_t(at)) != ssize_t(length))
                    break;
                const QByteArrayView piece(buffer, qsizetype(length));
                // Only matches starting in the first kPiece bytes count here. With a 16-byte
                // needle, one at offset 1048570 is read whole thanks to the overlap and counted
                // now; one at 1048580 is left to the next piece, at offset 4.
                const qsizetype last = qsizetype(std::min<size_t>(length, kPiece));
                for (qsizetype i = piece.indexOf(needle); i >= 0 && i < last; i = piece.indexOf(needle, i + 1))
                    ++count;
                // Wipes the piece so the buffer does not keep copies of the needle; explicit_bzero
                // is not optimised away.
                explicit_bzero(buffer, length);
            }
        }
    }
    if (mem >= 0)
        ::close(mem);
    ::munmap(buffer, kPiece + overlap);
    return count;
}

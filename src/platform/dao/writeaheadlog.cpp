#include "platform/dao/writeaheadlog.h"

#include <QFile>

namespace dao {

namespace {

quint32 bigEndian32(const uchar *bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

// The engine's running checksum over 32-bit words of the log, in the byte
// order the log's header names.
void walChecksum(bool bigEndian, const uchar *bytes, qsizetype size, quint32 sum[2])
{
    for (qsizetype at = 0; at + 8 <= size; at += 8) {
        quint32 word[2];
        for (int w = 0; w < 2; ++w) {
            const uchar *b = bytes + at + 4 * w;
            word[w] = bigEndian ? bigEndian32(b)
                                : quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | quint32(b[0]);
        }
        sum[0] += word[0] + sum[1];
        sum[1] += word[1] + sum[0];
    }
}

} // namespace

QSet<qint64> pagesInLog(const QString &path)
{
    QSet<qint64> committed;
    QFile log(path + QLatin1String("-wal"));
    if (!log.open(QIODevice::ReadOnly))
        return committed;
    constexpr qsizetype kHeader = 32, kFrameHeader = 24;
    uchar h[kHeader];
    if (log.read(reinterpret_cast<char *>(h), kHeader) < kHeader)
        return committed;
    const quint32 magic = bigEndian32(h);
    const qint64 pageSize = bigEndian32(h + 8);
    // The engine takes only the page sizes it can write.
    if ((magic & ~1u) != 0x377f0682u || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return committed;
    const bool bigEndian = magic & 1u;
    quint32 sum[2] = {0, 0};
    walChecksum(bigEndian, h, 24, sum);
    if (sum[0] != bigEndian32(h + 24) || sum[1] != bigEndian32(h + 28))
        return committed;
    QSet<qint64> pending;
    QByteArray buffer(kFrameHeader + pageSize, '\0');
    char *frame = buffer.data();
    const auto *f = reinterpret_cast<const uchar *>(frame);
    for (;;) {
        // A frame the disk holds only in part is no frame.
        if (log.read(frame, buffer.size()) < buffer.size())
            break;
        if (bigEndian32(f + 8) != bigEndian32(h + 16) || bigEndian32(f + 12) != bigEndian32(h + 20))
            break;
        walChecksum(bigEndian, f, 8, sum);
        walChecksum(bigEndian, f + kFrameHeader, pageSize, sum);
        if (sum[0] != bigEndian32(f + 16) || sum[1] != bigEndian32(f + 20) || bigEndian32(f) == 0)
            break;
        pending.insert(bigEndian32(f));
        // A commit frame names the size of the database after it.
        if (bigEndian32(f + 4) != 0)
            committed.unite(pending);
    }
    return committed;
}

} // namespace dao

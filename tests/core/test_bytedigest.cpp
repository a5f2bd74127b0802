#include "core/bytedigest.h"

#include <QByteArray>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QByteArray someLog()
{
    QByteArray log;
    for (int i = 0; i < 40; ++i)
        log += "7;" + QByteArray::number(183500 + i) + ";182500;" + QByteArray::number(i + 1) + ";T\r\n";
    return log;
}

ByteDigest digestOf(const QByteArray &bytes)
{
    ByteDigest digest;
    digest.add(bytes);
    return digest;
}

} // namespace

// A log read a block at a time, a line at a time or at once: one digest
// whatever the parts, also parts that end inside a word of eight bytes.
TEST(ByteDigest, TheSameBytesInAnyPartsGiveOneDigest)
{
    const QByteArray log = someLog();
    const ByteDigest whole = digestOf(log);
    for (const qsizetype part : {1, 3, 7, 8, 9, 61}) {
        SCOPED_TRACE(part);
        ByteDigest parts;
        for (qsizetype at = 0; at < log.size(); at += part)
            parts.add(QByteArrayView(log).sliced(at, std::min(part, log.size() - at)));
        EXPECT_EQ(parts.value(), whole.value());
        EXPECT_EQ(parts.size(), log.size());
    }
}

// Bytes of one length that differ in one byte, wherever it stands (the last
// bytes of a word not yet whole among them), and bytes with a zero byte
// more, give another digest.
TEST(ByteDigest, OneByteOtherwiseOrMoreGivesAnotherDigest)
{
    const QByteArray log = someLog().first(someLog().size() - 3);
    const quint64 digest = digestOf(log).value();
    for (qsizetype at = 0; at < log.size(); ++at) {
        QByteArray corrected = log;
        corrected[at] = char(corrected[at] ^ 0x01);
        EXPECT_NE(digestOf(corrected).value(), digest) << "byte " << at;
    }
    EXPECT_NE(digestOf(log + QByteArray(1, '\0')).value(), digest);
    EXPECT_NE(digestOf(QByteArray()).value(), digestOf(QByteArray(8, '\0')).value());
}

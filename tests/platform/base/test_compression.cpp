/*
 * Packs data and unpacks it again, through files and in memory, and checks both the bytes and the
 * result code. The file tests work in a TempFolder of their own, write their input with writePlain
 * and compare what readAll finds afterwards. Where unpacking must fail, the target is filled with
 * "vorher" first, so a refusal that still touched it would show.
 */
#include "platform/base/compression.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "support/testzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Every byte value, in an order that is not trivially compressible, several times.
QByteArray everyByte()
{
    // 167 is odd, so b * 167 modulo 256 takes each of the 256 values once a round, and round * 31
    // only shifts where the round starts. Eight rounds give 2048 bytes.
    QByteArray bytes;
    for (int round = 0; round < 8; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.append(char((b * 167 + round * 31) & 0xFF));
    }
    return bytes;
}

TEST(Compression, FileRoundTripGivesBackTheExactBytes)
{
    TempFolder tmp;
    struct Case {
        const char *name;
        QByteArray data;
    };
    // The explicit length 4 keeps the NUL at the front of "\0end"; without it the array would end
    // before its first byte.
    const Case cases[] = {
        {"every byte value", everyByte()},
        {"empty file", QByteArray()},
        {"text with CR LF", QByteArray("Name;Vorname\r\nM\xFCller;J\xF6rg\r\n")},
        {"long repetitive", QByteArray(200000, 'x') + QByteArray("\0end", 4)},
    };
    // The three names stay the same for all cases, so from the second case on both calls must
    // replace an existing target. The empty file follows 2048 bytes, which would show any left
    // behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = tmp.file(QStringLiteral("quelle.tmp"));
        const QString packed = tmp.file(QStringLiteral("Teilnehmer.exp"));
        const QString restored = tmp.file(QStringLiteral("zurueck.tmp"));
        writePlain(source, c.data);
        ASSERT_EQ(files::compressFile(source, packed), files::CompressionOk);
        ASSERT_EQ(files::decompressFile(packed, restored), files::CompressionOk);
        EXPECT_EQ(readAll(restored), c.data);
        // Packing must leave its source as it was.
        EXPECT_EQ(readAll(source), c.data);
    }
}

TEST(Compression, CompressedFormIsSmallerForRepetitiveData)
{
    QByteArray packed;
    ASSERT_EQ(files::compressBytes(QByteArray(100000, 'a'), packed), files::CompressionOk);
    EXPECT_LT(packed.size(), 2000);
    EXPECT_FALSE(packed.contains(QByteArray(100, 'a')));
}

TEST(Compression, ForeignOrDamagedFileIsRefusedAndTargetKept)
{
    TempFolder tmp;
    QByteArray good;
    ASSERT_EQ(files::compressBytes(everyByte(), good), files::CompressionOk);
    QByteArray flipped = good;
    // XOR with a non-zero value changes the byte whatever it was. The directory at the end stays
    // whole, so the file is still recognised and the result is CompressedDamaged, not
    // NotCompressedFile.
    flipped[good.size() / 3] = char(flipped.at(good.size() / 3) ^ 0x55);
    QByteArray foreignZip; // the same container under another mark is not ours
    {
        QByteArray one;
        ASSERT_EQ(files::compressBytes("x", one), files::CompressionOk);
        foreignZip = one;
        // Both texts are 31 characters long, so the comment length stored in the end record stays
        // right and only the mark differs.
        foreignZip.replace("Quarvel Merix compressed file 1", "Somebody else's archive comment");
    }
    struct Case {
        const char *name;
        QByteArray content;
        int expected;
    };
    const Case cases[] = {
        {"plain text", QByteArray("Name;Vorname\r\n"), files::NotCompressedFile},
        {"empty file", QByteArray(), files::NotCompressedFile},
        {"damaged data", flipped, files::CompressedDamaged},
        // Without its directory at the end the file is no longer recognisable.
        {"cut short", good.left(good.size() / 2), files::NotCompressedFile},
        {"zip without our mark", foreignZip, files::NotCompressedFile},
    };
    const QString target = tmp.file(QStringLiteral("ziel.tmp"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that one case that spoils the target does not fail the
        // next.
        writePlain(target, "vorher");
        const QString source = tmp.file(QStringLiteral("quelle.exp"));
        writePlain(source, c.content);
        const int result = files::decompressFile(source, target);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(readAll(target), QByteArray("vorher"));
    }
}

// An entry may hold up to 256 MiB: exactly that comes back whole, one byte
// more is refused as damaged, and so is an entry whose headers claim fewer or
// more bytes than it holds, never given back cut short.
TEST(Compression, TheEntrySizeBoundHoldsAtItsEdges)
{
    constexpr qsizetype kBound = qsizetype(256) * 1024 * 1024;
    auto packedOf = [](qsizetype size) {
        QByteArray packed;
        // EXPECT, because ASSERT returns without a value and cannot stand in a lambda that returns
        // one.
        EXPECT_EQ(files::compressBytes(QByteArray(size, 'z'), packed), files::CompressionOk);
        return packed;
    };
    // Our files carry their mark as the archive comment, after the 22 bytes of the end record.
    const QByteArray ours = packedOf(1);
    const QByteArray mark = ours.mid(ours.lastIndexOf("PK\x05\x06") + 22);
    const QByteArray held = everyByte();
    // The entry always holds the 2048 bytes of everyByte; only the size in its headers varies. The
    // true claim shows that a zip built this way is accepted, so 2047 and 2049 are refused for the
    // claim alone.
    auto claiming = [&](qsizetype claim) {
        return zipClaimingSize(QStringLiteral("content"), held, quint64(claim), mark);
    };

    struct Case {
        const char *name;
        QByteArray packed;
        int expected;
        qsizetype size;
    };
    const Case cases[] = {
        {"exactly the bound", packedOf(kBound), files::CompressionOk, kBound},
        {"one byte more", packedOf(kBound + 1), files::CompressedDamaged, 0},
        {"a claim of what it holds", claiming(held.size()), files::CompressionOk, held.size()},
        {"a claim of one byte less than it holds", claiming(held.size() - 1), files::CompressedDamaged, 0},
        {"a claim of one byte more than it holds", claiming(held.size() + 1), files::CompressedDamaged, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out("vorher");
        EXPECT_EQ(files::decompressBytes(c.packed, out), c.expected);
        if (c.expected == files::CompressionOk) {
            EXPECT_EQ(out.size(), c.size);
            // The size tells the cases apart: 2048 means everyByte came back. For the bound, as
            // many 'z' as bytes means every byte is right, without a second array of 256 MiB to
            // compare with.
            EXPECT_TRUE(c.size == held.size() ? out == held : out.count('z') == c.size);
        } else {
            EXPECT_EQ(out, QByteArray("vorher"));
        }
    }
}

TEST(Compression, MissingSourceAndUnwritableTarget)
{
    TempFolder tmp;
    const QString source = tmp.file(QStringLiteral("quelle.tmp"));
    writePlain(source, "daten");
    EXPECT_EQ(files::compressFile(tmp.file(QStringLiteral("fehlt.tmp")), tmp.file(QStringLiteral("z.exp"))),
              files::SourceMissing);
    EXPECT_EQ(files::decompressFile(tmp.file(QStringLiteral("fehlt.exp")), tmp.file(QStringLiteral("z.tmp"))),
              files::SourceMissing);
    // A folder given as the source counts as missing.
    EXPECT_EQ(files::compressFile(tmp.path(), tmp.file(QStringLiteral("z.exp"))), files::SourceMissing);
    // The source exists here, but the folder "fehlt" does not, so the target cannot be created.
    EXPECT_EQ(files::compressFile(source, tmp.file(QStringLiteral("fehlt/z.exp"))), files::TargetUnwritable);
    // A failed call must not leave an empty or partial target behind.
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("z.exp"))));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("z.tmp"))));
    for (int r : {1, 2, 3, 4, 5, 6})
        EXPECT_NE(files::compressionResultText(r), files::compressionResultText(files::CompressionOk));
}

} // namespace

/*
 * Builds small zip archives on disk, unpacks them with files::unzipFlat and compares the target
 * folder with what the entries held. The folder part of an entry's name is dropped, so entries
 * from different folders meet in one place and can replace each other. Failures come back as
 * result codes, and the tests check besides that a refused archive leaves the target as it was.
 */
#include "platform/base/compression.h"

#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "support/testzip.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QByteArray programBytes()
{
    // 70000 bytes are more than a 16-bit length can hold. As 7 and 256 share no factor, the
    // pattern runs through all byte values, zero included: i = 37 gives 259 % 256 = 3.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += char(i * 7 % 256);
    return bytes;
}

// The names in a folder, sorted.
QStringList namesIn(const QString &folder)
{
    // Hidden entries are listed too, so a leftover file with a leading dot would show up in the
    // comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(Unzip, EveryFileLandsFlatInTheTargetFolder)
{
    TempFolder tmp;
    const QString archive = tmp.file(QStringLiteral("merix.zip"));
    writePlain(archive, zipArchive({{QStringLiteral("merix-5.1/bin/"), QByteArray()},
                                    {QStringLiteral("merix-5.1/bin/merix"), programBytes()},
                                    {QStringLiteral("merix-5.1/Hilfe.txt"), "Hilfe\r\n"},
                                    {QStringLiteral("leer.txt"), QByteArray()},
                                    {QStringLiteral("a\\windows\\Liesmich.txt"), "Windows"},
                                    {QStringLiteral("../../ausserhalb.txt"), "drinnen"}}));
    const QString target = tmp.file(QStringLiteral("ziel"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The old text has 10 bytes and the new one 7, so a file overwritten without being cut would
    // keep 3 old bytes at its end.
    writePlain(target + QStringLiteral("/Hilfe.txt"), "alte Hilfe");

    ASSERT_EQ(files::unzipFlat(archive, target), files::CompressionOk);
    // Six entries give five files: the folder entry leaves nothing behind, and backslashes divide
    // a name as slashes do.
    EXPECT_EQ(namesIn(target),
              (QStringList{QStringLiteral("Hilfe.txt"), QStringLiteral("Liesmich.txt"),
                           QStringLiteral("ausserhalb.txt"), QStringLiteral("leer.txt"), QStringLiteral("merix")}));
    EXPECT_EQ(readAll(target + QStringLiteral("/merix")), programBytes());
    EXPECT_EQ(readAll(target + QStringLiteral("/Hilfe.txt")), QByteArray("Hilfe\r\n"));
    EXPECT_EQ(readAll(target + QStringLiteral("/leer.txt")), QByteArray());
    EXPECT_EQ(readAll(target + QStringLiteral("/ausserhalb.txt")), QByteArray("drinnen"));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("ausserhalb.txt"))));
}

TEST(Unzip, TheLaterOfTwoEqualNamesWins)
{
    TempFolder tmp;
    const QString archive = tmp.file(QStringLiteral("p.zip"));
    // Both names come down to merix, and the entry further back in the archive is the one that
    // stays.
    writePlain(archive, zipArchive({{QStringLiteral("alt/merix"), "eins"}, {QStringLiteral("neu/merix"), "zwei"}}));
    ASSERT_EQ(files::unzipFlat(archive, tmp.path()), files::CompressionOk);
    EXPECT_EQ(readAll(tmp.file(QStringLiteral("merix"))), QByteArray("zwei"));
}

TEST(Unzip, ADamagedEntryIsNotWritten)
{
    TempFolder tmp;
    QByteArray zip = zipArchive({{QStringLiteral("merix"), "NEUES PROGRAMM"}});
    // The search finds the content only because the archive holds it uncompressed. The assertion
    // must come before the write: a result of -1 would change byte 2 instead.
    const qsizetype at = zip.indexOf("NEUES PROGRAMM");
    ASSERT_GE(at, 0);
    zip[at + 3] = 'X'; // the checksum no longer fits
    const QString archive = tmp.file(QStringLiteral("merix.zip"));
    writePlain(archive, zip);
    const QString target = tmp.file(QStringLiteral("ziel"));
    ASSERT_TRUE(QDir().mkpath(target));
    writePlain(target + QStringLiteral("/merix"), "altes Programm");

    EXPECT_EQ(files::unzipFlat(archive, target), files::CompressedDamaged);
    // The old program is still whole and stands alone, so the damage is noticed without giving up
    // the old file or leaving a partial one.
    EXPECT_EQ(readAll(target + QStringLiteral("/merix")), QByteArray("altes Programm"));
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("merix")});
}

TEST(Unzip, RefusalsNameTheirCause)
{
    TempFolder tmp;
    const QByteArray zip = zipArchive({{QStringLiteral("merix"), "NEU"}});
    writePlain(tmp.file(QStringLiteral("ok.zip")), zip);
    // The second half holds the archive's directory, which a zip file keeps at its end.
    writePlain(tmp.file(QStringLiteral("halb.zip")), zip.left(zip.size() / 2));
    writePlain(tmp.file(QStringLiteral("text.zip")), "<html>404 Not Found</html>");
    writePlain(tmp.file(QStringLiteral("leer.zip")), QByteArray());
    const struct {
        const char *name;
        QString archive;
        QString target;
        int result;
    } cases[] = {
        {"archive missing", tmp.file(QStringLiteral("fehlt.zip")), tmp.path(), files::SourceMissing},
        {"archive cut short", tmp.file(QStringLiteral("halb.zip")), tmp.path(), files::NotZipArchive},
        {"a page instead of an archive", tmp.file(QStringLiteral("text.zip")), tmp.path(), files::NotZipArchive},
        {"empty file", tmp.file(QStringLiteral("leer.zip")), tmp.path(), files::NotZipArchive},
        {"target folder missing", tmp.file(QStringLiteral("ok.zip")), tmp.file(QStringLiteral("fehlt")),
         files::TargetUnwritable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::unzipFlat(c.archive, c.target), c.result);
        EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("merix"))));
        EXPECT_FALSE(files::compressionResultText(c.result).isEmpty());
    }
}

/*
 * Drives the atomic writing of files through real folders and checks both the target's bytes and
 * the names left beside it. A writer goes through write and then commit or discard; a failed step
 * returns false and keeps its error, which raise() throws as an AppError, while the one-call
 * functions throw at once. Disk and permission faults are set up by helpers that run a lambda and
 * pass back its number: 0 for success, small positive values for the check that failed. Leftovers
 * come from a forked child that ends in the middle of its work.
 */
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Only the names given; no temporary file left behind.
void expectFolderHolds(const QString &folder, QStringList names)
{
    // Hidden entries are listed as well, so a temporary file with a leading dot would still show
    // up. "settings" is dropped whether present or not, and sorting both lists frees callers from
    // giving names in order.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.removeAll(QStringLiteral("settings"));
    entries.sort();
    names.sort();
    EXPECT_EQ(entries, names);
}

TEST(AtomicFile, WritesNewFileAndReplacesOldOneWhole)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("liste.txt"));
    files::writeFileAtomically(path, QByteArray("eine lange erste Fassung\r\n"));
    EXPECT_EQ(readAll(path), QByteArray("eine lange erste Fassung\r\n"));

    // The second text has 4 bytes against 26 before, so overwriting in place without cutting the
    // file would leave the old tail behind.
    files::writeFileAtomically(path, QByteArray("kurz"));
    EXPECT_EQ(readAll(path), QByteArray("kurz"));
    expectFolderHolds(tmp.path(), {QStringLiteral("liste.txt")});
}

// A text file with CR LF: Windows-1252 as ever while it fits, else UTF-8 behind
// a byte-order mark; the writer learns which.
TEST(AtomicFile, TextIsWindows1252WhileItFitsElseUtf8WithCrLf)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("text.txt"));
    // LF, CR LF and a lone CR all occur here, and each comes out as one CR LF.
    EXPECT_EQ(files::writeTextFileAtomically(path, QStringLiteral("Müller\nStraße\r\n12 €\rEnde\n")),
              files::TextCode::Windows1252);
    // The literal is split after \xDF because a hex escape swallows every hex digit that follows,
    // and "e" is one.
    EXPECT_EQ(readAll(path), QByteArray("M\xFCller\r\nStra\xDF"
                                        "e\r\n12 \x80\r\nEnde\r\n"));
    // ć has no Windows-1252 byte, so the ü before it is written as two UTF-8 bytes as well.
    EXPECT_EQ(files::writeTextFileAtomically(path, QStringLiteral("Müller\nJurković\r")), files::TextCode::Utf8);
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBFM\xC3\xBCller\r\nJurkovi\xC4\x87\r\n"));
}

TEST(AtomicFile, LineBreaksBecomeCrLf)
{
    struct Case {
        const char *name;
        QString in;
        QString out;
    };
    // Only CR followed by LF is a pair: in "a\n\rb" the LF ends one line and the CR ends another,
    // empty one.
    const Case cases[] = {
        {"LF", QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
        {"CR LF stays", QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {"lone CR", QStringLiteral("a\rb"), QStringLiteral("a\r\nb")},
        {"LF CR is two breaks", QStringLiteral("a\n\rb"), QStringLiteral("a\r\n\r\nb")},
        {"empty lines", QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")},
        {"none", QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::toCrLf(c.in), c.out);
    }
}

TEST(AtomicFile, WriterWithoutCommitKeepsOldFileAndLeavesNoTemporary)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("daten.exp"));
    writePlain(path, "alt");
    {
        // The block ends the writer's life with neither commit nor discard, so its destructor must
        // have removed the temporary file by the time the folder is listed.
        files::AtomicFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("neu und halb"));
        EXPECT_EQ(readAll(path), QByteArray("alt"));
    }
    EXPECT_EQ(readAll(path), QByteArray("alt"));
    expectFolderHolds(tmp.path(), {QStringLiteral("daten.exp")});

    files::AtomicFile file(path);
    // No open() comes first here: write() opens the file on demand. After discard() the commit is
    // refused, and the folder is already clean while the writer still lives.
    ASSERT_TRUE(file.write("neu"));
    file.discard();
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(readAll(path), QByteArray("alt"));
    expectFolderHolds(tmp.path(), {QStringLiteral("daten.exp")});
}

TEST(AtomicFile, CommittedWriterReplacesTarget)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("daten.exp"));
    writePlain(path, "alt");
    files::AtomicFile file(path);
    ASSERT_TRUE(file.write("teil 1, "));
    ASSERT_TRUE(file.write("teil 2"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readAll(path), QByteArray("teil 1, teil 2"));
    expectFolderHolds(tmp.path(), {QStringLiteral("daten.exp")});
}

TEST(AtomicFile, FailureIsReportedAndNothingIsChanged)
{
    TempFolder tmp;
    struct Case {
        const char *name;
        QString path;
        int number;
    };
    QDir(tmp.path()).mkdir(QStringLiteral("ordner"));
    // A missing parent folder is told apart from a target that cannot be a file; the empty path
    // counts as the latter.
    const Case cases[] = {
        {"missing folder", tmp.file(QStringLiteral("fehlt/liste.txt")), err::PathNotFound},
        {"target is a folder", tmp.file(QStringLiteral("ordner")), err::PathFileAccess},
        {"empty path", QString(), err::PathFileAccess},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            files::writeFileAtomically(c.path, "x");
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error raised";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_FALSE(e.description.isEmpty());
        }
    }
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("ordner"))).isDir());
    expectFolderHolds(tmp.path(), {QStringLiteral("ordner")});

    // The same missing folder through the stepwise writer throws nothing until raise(). The failed
    // commit after the failed write must not replace the first error.
    files::AtomicFile file(tmp.file(QStringLiteral("fehlt/liste.txt")));
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(errorOf([&] { file.raise(); }), err::PathNotFound);
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("liste.txt")));
}

// A disk with no room, and one that takes a part of the write and then
// refuses the rest: the failure is named a full disk (not a write error of no
// reason), the old file stays and nothing is left beside it.
TEST(AtomicFile, AFullDiskIsNamedAsAFullDisk)
{
    TempFolder tmp;
    const QString old = tmp.file(QStringLiteral("liste.html"));
    writePlain(old, "alt");
    // 100 bytes meet no free space at all, while 65536 bytes against 8192 free can start but not
    // finish.
    const struct {
        const char *name;
        qint64 freeBytes;
        qsizetype bytes;
    } cases[] = {
        {"no room", 0, 100},
        {"room for a part", 8192, 64 * 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int result = onAFullDisk(old, c.freeBytes, [&](const QString &copy) {
            files::AtomicFile file(copy);
            // A full disk may show at the write or only at the commit, so either may fail; just
            // the success of both is wrong.
            if (file.write(QByteArray(c.bytes, 'x')) && file.commit())
                return 1;
            if (errorOf([&] { file.raise(); }) != err::DiskFull)
                return 2;
            if (!file.errorString().contains(QStringLiteral("der Datenträger ist voll")) ||
                !file.errorString().contains(QStringLiteral("liste.html")))
                return 3;
            // Discarding comes before the folder is listed, since the writer is still in scope and
            // its destructor has not run.
            file.discard();
            if (readAll(copy) != QByteArray("alt"))
                return 4;
            const QStringList left = QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files | QDir::Hidden);
            // "Fueller" is expected beside the target. The exact comparison relies on QDir listing
            // by name, which puts it first.
            return left == QStringList{QStringLiteral("Fueller"), QStringLiteral("liste.html")} ? 0 : 5;
        });
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(result, 0);
    }
}

// Whatever keeps the file from being written, the message names the cause in
// German; the old file stays.
TEST(AtomicFile, TheCauseIsNamedInGerman)
{
    for (const FolderFaultCase &way : folderFaults()) {
        SCOPED_TRACE(way.name);
        const int result = inUnwritableFolder(way.kind, [&](const QString &folder) {
            const QString path = QDir(folder).filePath(QStringLiteral("alt.txt"));
            files::AtomicFile file(path);
            if (file.write("neu") && file.commit())
                return 1;
            if (errorOf([&] { file.raise(); }) != way.number)
                return 2;
            if (!file.errorString().contains(way.reason) || !file.errorString().contains(QStringLiteral("alt.txt")))
                return 3;
            // Without a folder there is no old file to compare, so this case ends with the message
            // check.
            if (way.kind == FolderFault::Missing)
                return 0;
            // Without permission the old file cannot be read back either, so that case goes on to
            // check the reader's error instead of the content.
            if (way.kind != FolderFault::NoPermission)
                return readAll(path) == QByteArray("alt") ? 0 : 4;
            // A reader of the file names the cause alike.
            try {
                files::readWholeFile(path);
                return 5;
            } catch (const AppError &e) {
                return e.description.contains(way.reason) ? 0 : 6;
            }
        });
        // Only this fault is passed over; the others still run, unlike GTEST_SKIP, which leaves
        // the whole test.
        if (result == kNoFullDiskHere)
            continue; // no disk of its own can be made here
        EXPECT_EQ(result, 0);
    }
}

// A writer killed before its commit, in a process of its own.
void killedWriter(const QString &path)
{
    // The child leaves by _exit, which runs no destructors, so its temporary file stays as after a
    // kill. Returning instead would let the child run on through the tests.
    const pid_t child = ::fork();
    if (child == 0) {
        files::AtomicFile file(path);
        ::_exit(file.write("halb geschrieben") ? 0 : 1);
    }
    int status = 0;
    // Waiting makes sure the writer is gone before anything is cleaned up. A failed ASSERT leaves
    // only this helper, not the test that called it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What killed writers left goes at the next write of their target, or at the
// sweep of the whole folder; files of the user with names alike stay, and so
// does the temporary file of a writer that still runs.
TEST(AtomicFile, TemporaryFilesOfKilledWritersAreRemovedAndNoOtherFile)
{
    TempFolder tmp;
    const QString list = tmp.file(QStringLiteral("Liste.html"));
    const QString press = tmp.file(QStringLiteral("Presse.txt"));
    writePlain(list, "alt");
    killedWriter(list);
    killedWriter(press);
    const QStringList users = {QStringLiteral("Liste.html.AbC123"), QStringLiteral("Liste.html.bak"),
                               QStringLiteral("Liste.html.~merix-1-AbC123"), QStringLiteral("Liste.html~"),
                               QStringLiteral("Presse.txt.~merix-notes")};
    for (const QString &name : users)
        writePlain(tmp.file(name), "vom Anwender");
    // Two of the user's names match this pattern too and are taken out by name, leaving one
    // leftover for each killed writer.
    QStringList left = QDir(tmp.path()).entryList({QStringLiteral("*.~merix-*")}, QDir::Files);
    left.removeAll(QStringLiteral("Liste.html.~merix-1-AbC123"));
    left.removeAll(QStringLiteral("Presse.txt.~merix-notes"));
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();

    // Writing the list clears only the list's own leftover; the one of Presse.txt must survive.
    files::writeFileAtomically(list, "neu");
    EXPECT_EQ(readAll(list), QByteArray("neu"));
    // value(0) gives an empty string if nothing matches, which then fails the folder comparison
    // instead of reading past the end.
    const QString pressLeftover = left.filter(QStringLiteral("Presse.txt")).value(0);
    expectFolderHolds(tmp.path(), QStringList(users) << QStringLiteral("Liste.html") << pressLeftover);

    // The sweep takes a folder, not a target, so this leftover goes although Presse.txt itself was
    // never completed.
    files::removeLeftoverTemporaries(tmp.path());
    expectFolderHolds(tmp.path(), QStringList(users) << QStringLiteral("Liste.html"));
    for (const QString &name : users)
        EXPECT_EQ(readAll(tmp.file(name)), QByteArray("vom Anwender"));
}

TEST(AtomicFile, ReadWholeFile)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("a.bin"));
    // The length is given because the bytes hold a zero, at which a plain C string would end after
    // "a".
    const QByteArray bytes("a\0b\r\n", 5);
    writePlain(path, bytes);
    EXPECT_EQ(files::readWholeFile(path), bytes);
    // For reading, a folder and an empty path count as a file not found, whereas writing reports
    // both as PathFileAccess.
    for (const QString &missing : {tmp.file(QStringLiteral("fehlt.txt")), tmp.path(), QString()}) {
        try {
            files::readWholeFile(missing);
            ADD_FAILURE() << "no error for " << missing.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, err::FileNotFound);
        }
    }
}

} // namespace

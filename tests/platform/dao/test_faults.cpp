#include "platform/dao/dao.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using dao::Database;

namespace {

const QString kPassword = QString::fromLatin1(dao::kPassword);

// A file of ours with one table of rules and a few hundred rows: big enough
// for a page in the middle.
QString makeFile(const TempFolder &folder, const QString &name = QStringLiteral("Lauf.mdb"))
{
    const QString path = folder.file(name);
    auto db = Database::create(path, kPassword);
    db->execute(QStringLiteral("CREATE TABLE Mannschaften (MA_REF INTEGER PRIMARY KEY AUTOINCREMENT,"
                               " MA_Beschreibung VARCHAR NOT NULL, MA_AnzTeilnehmer INTEGER)"));
    dao::Transaction t(*db);
    for (int i = 0; i < 400; ++i)
        db->execute(QStringLiteral("INSERT INTO Mannschaften (MA_Beschreibung, MA_AnzTeilnehmer) VALUES (?1, ?2)"),
                    {QStringLiteral("Mannschaft %1 ").arg(i).repeated(4), i});
    t.commit();
    return path;
}

// What the action raised; number 0 when it raised nothing.
AppError refusalOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {
        return e;
    }
    return AppError();
}

} // namespace

// Each fault of the file gets its own number; the bytes stay as they were.
TEST(DaoOpen, EachFaultOfTheFileHasItsOwnNumberAndTheFileStaysAsItWas)
{
    ShortLockWait shortWait;
    struct Case {
        const char *name;
        std::function<void(const QString &)> arrange;
        int expected;
    };
    // Without our key an encrypted file is bytes of no meaning: only another
    // key's file keeps the password message; the rest is told by its form.
    const Case cases[] = {
        {"a text file", [](const QString &p) { writePlain(p, QByteArray(5000, 'x')); }, err::InvalidFileFormat},
        {"a plain database of another program", [](const QString &p) { makePlainDatabase(p); }, err::InvalidFileFormat},
        {"random bytes", [](const QString &p) { writeRandomBytes(p, 5000); }, err::InvalidFileFormat},
        {"another key",
         [](const QString &p) {
             QFile::remove(p);
             Database::create(p, QStringLiteral("anderes"))->execute(QStringLiteral("CREATE TABLE t (a)"));
         },
         err::NotAValidPassword},
        {"an empty file", [](const QString &p) { writePlain(p, QByteArray()); }, err::FileTruncated},
        {"1,000 bytes", [](const QString &p) { writeRandomBytes(p, 1000); }, err::FileTruncated},
        {"cut in half on a page boundary", [](const QString &p) { cutInHalf(p); }, err::FileTruncated},
        {"cut inside a page", [](const QString &p) { cutInsideLastPage(p); }, err::FileTruncated},
        {"sound", [](const QString &) {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = makeFile(folder);
        c.arrange(path);
        const QByteArray before = readAll(path);
        EXPECT_EQ(errorOf([&] { Database::open(path, kPassword); }), c.expected);
        EXPECT_EQ(readAll(path), before);
    }
}

TEST(DaoOpen, AFileThatAnotherProgramLocksIsInUseAfterTheBoundedWait)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = makeFile(folder);
    OtherProgram other(path, OtherProgram::Holding::Locking);
    EXPECT_EQ(errorOf([&] { Database::open(path, kPassword); }), err::FileInUse);
    other.finish();
    EXPECT_EQ(errorOf([&] { Database::open(path, kPassword); }), 0);
}

TEST(DaoLocks, AChangeThatTakesTheFileFirstIsRefusedAtOnceWhileAnotherProgramReads)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = makeFile(folder);
    auto db = Database::open(path, kPassword);
    for (auto holding : {OtherProgram::Holding::Reading, OtherProgram::Holding::Writing}) {
        OtherProgram other(path, holding);
        const QByteArray before = readAll(path);
        EXPECT_EQ(errorOf([&] { dao::Transaction t(*db, dao::Lock::Exclusive); }), err::FileInUse);
        // A single change without the lock first gives up at its commit, as bounded.
        EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM Mannschaften")); }), err::FileInUse);
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(db->transactionDepth(), 0);
    }
    dao::Transaction t(*db, dao::Lock::Exclusive);
    db->execute(QStringLiteral("DELETE FROM Mannschaften"));
    t.commit();
}

// A change that takes the right to write at once waits for no reader, only
// for another writer.
TEST(DaoLocks, TheRightToWriteIsRefusedOnlyWhileAnotherProgramWrites)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = makeFile(folder);
    auto db = Database::open(path, kPassword);
    {
        OtherProgram reader(path, OtherProgram::Holding::Reading);
        EXPECT_EQ(errorOf([&] { dao::Transaction t(*db, dao::Lock::Write); }), 0);
    }
    OtherProgram writer(path, OtherProgram::Holding::Writing);
    EXPECT_EQ(errorOf([&] { dao::Transaction t(*db, dao::Lock::Write); }), err::FileInUse);
    EXPECT_EQ(db->transactionDepth(), 0);
}

// In the write-ahead mode a program that reads the file keeps what it read
// and this one writes beside it; another writer is still waited for. The mode
// stays with the file; a file another program reads the old way now switches
// at a later opening, without a wait.
TEST(DaoLocks, InTheWriteAheadModeReadersAndAWriterDoNotWaitForOneAnother)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = makeFile(folder);
    auto count = [](Database &db) {
        return db.openRecordset(QStringLiteral("SELECT count(*) FROM Mannschaften")).field(0).toInt();
    };
    {
        OtherProgram oldReader(path, OtherProgram::Holding::Reading);
        auto early = Database::open(path, kPassword);
        EXPECT_FALSE(early->useWriteAheadLog());
    }
    auto db = Database::open(path, kPassword);
    EXPECT_TRUE(db->useWriteAheadLog());
    {
        OtherProgram reader(path, OtherProgram::Holding::Reading);
        EXPECT_EQ(count(reader.db()), 400);
        dao::Transaction t(*db, dao::Lock::Write);
        db->execute(QStringLiteral("DELETE FROM Mannschaften WHERE MA_AnzTeilnehmer < 100"));
        t.commit();
        EXPECT_EQ(count(reader.db()), 400) << "the reader keeps what it began to read";
        EXPECT_EQ(count(*db), 300);
    }
    {
        OtherProgram writer(path, OtherProgram::Holding::Writing);
        EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM Mannschaften")); }), err::FileInUse);
    }
    db.reset();
    auto again = Database::open(path, kPassword);
    EXPECT_EQ(again->openRecordset(QStringLiteral("PRAGMA journal_mode")).field(0).toString(), QStringLiteral("wal"));
    EXPECT_EQ(count(*again), 300);
    again.reset();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Lauf.mdb")})
        << "the log goes with the last connection";
}

// The user reads German; the engine's words and the statement go to the detail.
TEST(DaoRefusals, TheUserReadsGermanNamingTheFieldAndTheEngineTextGoesToTheDetail)
{
    TempFolder folder;
    auto db = Database::open(makeFile(folder), kPassword);
    dao::setFieldLabels([](const QString &field) {
        return field == QStringLiteral("Mannschaften.MA_Beschreibung") ? QStringLiteral("Beschreibung")
                                                                       : QStringLiteral("Anzahl");
    });
    struct Case {
        const char *name;
        std::function<void()> action;
        int number;
        QString description;
        QString field;
        QString inDetail;
    };
    const Case cases[] = {
        {"required field left empty",
         [&] { db->execute(QStringLiteral("INSERT INTO Mannschaften (MA_AnzTeilnehmer) VALUES (1)")); },
         err::FieldRequired,
         QStringLiteral("Das Feld \"Beschreibung\" darf keinen Nullwert enthalten, da es erforderlich ist."),
         QStringLiteral("Mannschaften.MA_Beschreibung"), QStringLiteral("NOT NULL constraint failed")},
        {"text for a number",
         [] {
             dao::convertValue(QStringLiteral("abc"), dao::FieldType::Long,
                               QStringLiteral("Mannschaften.MA_AnzTeilnehmer"));
         },
         err::ConversionError, QStringLiteral("Datentypkonvertierungsfehler im Feld \"Anzahl\"."),
         QStringLiteral("Mannschaften.MA_AnzTeilnehmer"), QStringLiteral("abc")},
        {"a statement the engine cannot run",
         [&] { db->execute(QStringLiteral("UPDATE Version SET VER_Database = 1")); }, err::TableNotFound,
         QStringLiteral("Eingabetabelle oder -abfrage nicht gefunden."), QString(), QStringLiteral("UPDATE Version")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "not refused";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.description, c.description);
            EXPECT_EQ(e.field, c.field);
            EXPECT_TRUE(e.detail.contains(c.inDetail)) << e.detail.toStdString();
        }
    }
    dao::setFieldLabels({});
    // Without labels the text names no field and stays German.
    EXPECT_EQ(dao::describeRefusal(err::FieldRequired, QStringLiteral("Mannschaften.MA_Beschreibung")),
              QStringLiteral("Das Feld darf keinen Nullwert enthalten, da es erforderlich ist."));
}

TEST(DaoRefusals, AFullDiskReadsAsAFullDisk)
{
    TempFolder folder;
    auto db = Database::open(makeFile(folder), kPassword);
    // The engine's own ceiling stands in for the end of the disk.
    const int pages = db->openRecordset(QStringLiteral("PRAGMA page_count")).field(0).toInt();
    db->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    EXPECT_EQ(errorOf([&] {
                  db->execute(QStringLiteral("INSERT INTO Mannschaften (MA_Beschreibung) SELECT MA_Beschreibung "
                                             "FROM Mannschaften"));
              }),
              err::DiskFull);
}

// The tests may run as root, for whom no file is read-only: the child that
// tries runs as another user then.
// Nothing is left beside the file, also for one in the write-ahead mode,
// which the engine could not read in a folder it may not write.
TEST(DaoReadOnly, AFileOrFolderThatMayNotBeWrittenOpensForReadingAndRefusesChanges)
{
    for (const bool folderOnly : {false, true}) {
        SCOPED_TRACE(folderOnly ? "read-only folder" : "read-only file");
        TempFolder folder;
        const QString inner = folder.file(QStringLiteral("daten"));
        ASSERT_TRUE(QDir().mkpath(inner));
        const QString path = makeFile(folder, QStringLiteral("daten/Lauf.mdb"));
        ASSERT_TRUE(Database::open(path, kPassword)->useWriteAheadLog());
        allowEveryone(folder.path());
        ::chmod(QFile::encodeName(path).constData(), folderOnly ? 0666 : 0444);
        ::chmod(QFile::encodeName(inner).constData(), folderOnly ? 0555 : 0777);
        const QByteArray before = readAll(path);

        const int result = inChildProcess(
            [&] {
                auto db = Database::open(path, kPassword);
                if (!db->isReadOnly())
                    return 1;
                if (db->openRecordset(QStringLiteral("SELECT count(*) FROM Mannschaften")).field(0).toInt() != 400)
                    return 2;
                const int refused = errorOf([&] { db->execute(QStringLiteral("DELETE FROM Mannschaften")); });
                return refused == err::DatabaseReadOnly ? 0 : 3;
            },
            true);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(QDir(inner).entryList(QDir::Files), QStringList{QStringLiteral("Lauf.mdb")});
        ::chmod(QFile::encodeName(inner).constData(), 0777);
    }
}

// A file that may not be written is read from a private copy in the temporary
// folder. Where that folder takes no copy, the refusal names the folder and
// why, as every other file fault names its reason, and leaves no part of a
// copy behind; nothing else is removed, not the folder the program works in
// either. A file that cannot even be read is named as such.
TEST(DaoReadOnly, AReadOnlyFileWhoseCopyCannotBeMadeNamesTheTemporaryFolderAndWhy)
{
    for (const FolderFaultCase &fault : folderFaults()) {
        SCOPED_TRACE(fault.name);
        TempFolder folder;
        const QString path = makeFile(folder);
        const QString beside = folder.file(QStringLiteral("Notizen.txt"));
        writePlain(beside, "bleibt");
        const QByteArray before = readAll(path);
        const int result = withUnwritableTemporaryFolder(fault.kind, path, [&](const QString &temporary) {
            const AppError refusal = refusalOf([&] { Database::open(path, kPassword); });
            const QString shown = QDir(temporary).exists() ? QDir(temporary).canonicalPath() : temporary;
            const QString &text = refusal.description;
            if (refusal.number != err::DatabaseReadOnly || !text.contains(QLatin1Char('"') + path + QLatin1Char('"')) ||
                !text.contains(QStringLiteral("temporären Ordner \"%1\"").arg(shown)) || !text.contains(fault.reason)) {
                std::fprintf(stderr, "%d: %s\n", refusal.number, qPrintable(text));
                return 2;
            }
            // A copy that broke off is not left to fill the folder.
            const QStringList left = QDir(temporary).entryList({QStringLiteral("merix-*")}, QDir::Dirs | QDir::Files);
            return left.isEmpty() ? 0 : 3;
        });
        if (result == kNoFullDiskHere) {
            std::fprintf(stderr, "skipped: %s (not possible here)\n", fault.name);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  (QStringList{QStringLiteral("Lauf.mdb"), QStringLiteral("Notizen.txt")}));
        EXPECT_EQ(readAll(path), before);
    }

    TempFolder folder;
    const QString path = makeFile(folder);
    allowEveryone(folder.path());
    ::chmod(QFile::encodeName(path).constData(), 0);
    const int result = inChildProcess(
        [&] {
            const AppError refusal = refusalOf([&] { Database::open(path, kPassword); });
            return refusal.number == err::DatabaseReadOnly &&
                           refusal.description.contains(QStringLiteral("\"%1\"").arg(path)) &&
                           refusal.description.contains(
                               QStringLiteral("kann nicht gelesen werden (keine Berechtigung)"))
                       ? 0
                       : 2;
        },
        true);
    ::chmod(QFile::encodeName(path).constData(), 0644);
    EXPECT_EQ(result, 0);
}

// The private copy of a file in the write-ahead mode is read with the side
// files the engine makes beside it. A temporary folder with room for the copy
// but not for those is named with its reason, as when the copy itself finds
// no room, never the disk of the file, which has room; nothing is left there.
// With room for both, the file is read.
TEST(DaoReadOnly, AReadOnlyFileWhoseCopyFitsButNotTheEngineSideFilesNamesTheTemporaryFolder)
{
    const struct {
        const char *name;
        qint64 room; // beyond the copy
        bool opens;
    } cases[] = {
        {"room for the copy and the side files", 512 * 1024, true},
        {"room for the copy only", 4096, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = makeFile(folder);
        ASSERT_TRUE(Database::open(path, kPassword)->useWriteAheadLog());
        const QByteArray before = readAll(path);
        const int result = withTemporaryFolderOfRoom(path, c.room, [&](const QString &temporary) {
            int rows = -1;
            const AppError refusal = refusalOf([&] {
                auto db = Database::open(path, kPassword);
                rows = db->openRecordset(QStringLiteral("SELECT count(*) FROM Mannschaften")).field(0).toInt();
            });
            const QString &text = refusal.description;
            if (c.opens && (refusal.number != 0 || rows != 400)) {
                std::fprintf(stderr, "%d: %s\n", refusal.number, qPrintable(text));
                return 2;
            }
            if (!c.opens &&
                (refusal.number != err::DatabaseReadOnly ||
                 !text.contains(QLatin1Char('"') + path + QLatin1Char('"')) ||
                 !text.contains(QStringLiteral("temporären Ordner \"%1\"").arg(QDir(temporary).canonicalPath())) ||
                 !text.contains(QStringLiteral("(der Datenträger ist voll)")))) {
                std::fprintf(stderr, "%d: %s\n", refusal.number, qPrintable(text));
                return 3;
            }
            const QStringList left = QDir(temporary).entryList({QStringLiteral("merix-*")}, QDir::Dirs | QDir::Files);
            return left.isEmpty() ? 0 : 4;
        });
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readAll(path), before);
    }
}

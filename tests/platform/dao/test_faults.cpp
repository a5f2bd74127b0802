#include "platform/dao/dao.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    const Case cases[] = {
        {"a text file", [](const QString &p) { writePlain(p, QByteArray(5000, 'x')); }, err::NotAValidPassword},
        {"another key",
         [](const QString &p) {
             QFile::remove(p);
             Database::create(p, QStringLiteral("anderes"))->execute(QStringLiteral("CREATE TABLE t (a)"));
         },
         err::NotAValidPassword},
        {"an empty file", [](const QString &p) { writePlain(p, QByteArray()); }, err::FileTruncated},
        {"cut in half on a page boundary", [](const QString &p) { cutInHalf(p); }, err::FileTruncated},
        {"cut inside a page",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() - 300));
         },
         err::FileTruncated},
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
TEST(DaoReadOnly, AFileOrFolderThatMayNotBeWrittenOpensForReadingAndRefusesChanges)
{
    for (const bool folderOnly : {false, true}) {
        SCOPED_TRACE(folderOnly ? "read-only folder" : "read-only file");
        TempFolder folder;
        const QString inner = folder.file(QStringLiteral("daten"));
        ASSERT_TRUE(QDir().mkpath(inner));
        const QString path = makeFile(folder, QStringLiteral("daten/Lauf.mdb"));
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
        ::chmod(QFile::encodeName(inner).constData(), 0777);
    }
}

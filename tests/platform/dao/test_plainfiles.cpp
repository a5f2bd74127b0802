/*
 * Builds unencrypted SQLite files, opens them through Database and checks both the error number of
 * each refusal and the bytes left on disk. Each test starts from its own temporary folder and,
 * where it needs a file, a 300-row table from makePlainFile. errorOf turns a call into a number, 0
 * for success, so sound and faulty files pass through the same expectation. Byte snapshots from
 * readAll show whether a refused call still wrote something.
 */
#include "platform/dao/dao.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QFile>
#include <gtest/gtest.h>

using dao::Database;

namespace {

using Access = Database::Access;

// An unencrypted file of another program with a few hundred rows.
QString makePlainFile(const TempFolder &folder, const QString &name = QStringLiteral("Serie.db"))
{
    const QString path = folder.file(name);
    auto db = Database::createPlain(path);
    db->execute(QStringLiteral("CREATE TABLE teilnehmer (Vorname TEXT, Punkte INTEGER)"));
    // Declared after db, so it is destroyed before the connection it refers to.
    dao::Transaction t(*db);
    for (int i = 0; i < 300; ++i)
        db->execute(QStringLiteral("INSERT INTO teilnehmer VALUES (?1, ?2)"), {QStringLiteral("Läufer %1").arg(i), i});
    t.commit();
    return path;
}

// count(*) without GROUP BY gives one row even for an empty table, so field 0 needs no check for a
// missing row.
int rowCount(Database &db)
{
    return db.openRecordset(QStringLiteral("SELECT count(*) FROM teilnehmer")).field(0).toInt();
}

} // namespace

// The file stays readable by any SQLite program: no key, none of our marks.
TEST(DaoPlainFile, ReadsAndWritesAnUnencryptedFileThatOtherProgramsRead)
{
    TempFolder folder;
    const QString path = makePlainFile(folder);
    EXPECT_TRUE(readAll(path).startsWith("SQLite format 3"));

    auto db = Database::openPlain(path, Access::ReadWrite);
    EXPECT_FALSE(db->isReadOnly());
    // The doubled quote is SQL's escape: the stored name is O'Neill, and the count goes from 300
    // to 301.
    db->execute(QStringLiteral("INSERT INTO teilnehmer VALUES ('O''Neill', 5)"));
    EXPECT_EQ(rowCount(*db), 301);
    // 0 is SQLite's default here, so another value would be a mark left in the file.
    EXPECT_EQ(db->openRecordset(QStringLiteral("PRAGMA application_id")).field(0).toInt(), 0);
    db.reset();

    auto reader = Database::openPlain(path, Access::ReadOnly);
    EXPECT_TRUE(reader->isReadOnly());
    EXPECT_EQ(rowCount(*reader), 301);
    // Taken after the insert, so both later comparisons cover only the refused calls.
    const QByteArray before = readAll(path);
    EXPECT_EQ(errorOf([&] { reader->execute(QStringLiteral("DELETE FROM teilnehmer")); }), err::DatabaseReadOnly);
    EXPECT_EQ(readAll(path), before);

    // A new file is never made over an existing one.
    EXPECT_EQ(errorOf([&] { Database::createPlain(path); }), err::DatabaseExists);
    EXPECT_EQ(readAll(path), before);
}

TEST(DaoPlainFile, EachFaultOfTheFileHasItsOwnNumberAndTheFileStaysAsItWas)
{
    ShortLockWait shortWait;
    struct Case {
        const char *name;
        // Receives the path of a sound file and changes it in place.
        std::function<void(const QString &)> arrange;
        int expected;
    };
    const Case cases[] = {
        {"a text file", [](const QString &p) { writePlain(p, QByteArray(5000, 'x')); }, err::InvalidFileFormat},
        {"an encrypted file",
         [](const QString &p) {
             QFile::remove(p);
             // The connection is a temporary that ends with this statement, so it is gone before
             // the test reads the file's bytes.
             Database::create(p, QString::fromLatin1(dao::kPassword))->execute(QStringLiteral("CREATE TABLE t (a)"));
         },
         err::InvalidFileFormat},
        {"an empty file", [](const QString &p) { writePlain(p, QByteArray()); }, err::FileTruncated},
        {"cut in half", [](const QString &p) { cutInHalf(p); }, err::FileTruncated},
        {"sound", [](const QString &) {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = makePlainFile(folder);
        c.arrange(path);
        // The snapshot follows arrange: the damaged state is the one that opening must preserve.
        const QByteArray before = readAll(path);
        for (Access access : {Access::ReadWrite, Access::ReadOnly})
            EXPECT_EQ(errorOf([&] { Database::openPlain(path, access); }), c.expected);
        EXPECT_EQ(readAll(path), before);
    }
    TempFolder folder;
    EXPECT_EQ(errorOf([&] { Database::openPlain(folder.file(QStringLiteral("fehlt.db")), Access::ReadOnly); }),
              err::DatabaseFileNotFound);
    // Here the folder is missing too, which has its own number.
    EXPECT_EQ(errorOf([&] { Database::openPlain(folder.file(QStringLiteral("fehlt/Serie.db")), Access::ReadWrite); }),
              err::DatabasePathNotFound);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("fehlt.db"))));
}

TEST(DaoPlainFile, AFileAnotherProgramHoldsIsInUseAfterTheBoundedWait)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = makePlainFile(folder);
    auto other = Database::openPlain(path, Access::ReadWrite);
    other->beginTrans(dao::Lock::Exclusive);
    // Left uncommitted, so the rollback below brings back all 300 rows.
    other->execute(QStringLiteral("DELETE FROM teilnehmer"));
    for (Access access : {Access::ReadWrite, Access::ReadOnly})
        EXPECT_EQ(errorOf([&] { Database::openPlain(path, access); }), err::FileInUse);
    other->rollback();
    auto db = Database::openPlain(path, Access::ReadOnly);
    EXPECT_EQ(rowCount(*db), 300);
}

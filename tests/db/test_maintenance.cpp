#include "db/maintenance.h"
#include "db/workingdatabase.h"
#include "platform/base/apptitle.h"
#include "platform/dao/maintenance.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kPassword = QString::fromLatin1(dao::kPassword);
const QString kNotCompacted = QStringLiteral("nicht komprimiert");

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every row of every table (the stored queries included), in key order, as text.
QStringList contentOf(dao::Database &db)
{
    QStringList tables = db.tableNames();
    tables << QStringLiteral("MSysQueryDefs") << QStringLiteral("sqlite_sequence");
    QStringList lines;
    for (const QString &table : std::as_const(tables)) {
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.field(i);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            lines << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QStringList contentOfFile(const QString &path)
{
    auto db = dao::Database::open(path, kPassword);
    return contentOf(*db);
}

// The race day's file, closed, as the start-up maintenance finds it.
class ClosedRaceDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_day.db().path();
        m_before = contentOf(m_day.db());
        m_day.db().close();
    }
    QString path() const { return m_path; }
    QString temporary() const { return m_path + QStringLiteral("_new"); }

    RaceDayFixture m_day;
    QString m_path;
    QStringList m_before;
};

TEST_F(ClosedRaceDay, CompactionKeepsEveryRowThePasswordAndTheKeyCounters)
{
    {
        // The last club handed out was removed again: its key must not come back.
        auto db = dao::Database::open(path(), kPassword);
        db->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('Kurzlebig')"));
        db->execute(QStringLiteral("DELETE FROM Verein WHERE VE_Name = 'Kurzlebig'"));
        m_before = contentOf(*db);
    }
    ScriptedUiGuard ui;
    ASSERT_GT(m_before.size(), 250); // the stored queries and the race day's rows

    DB_CompactDatabase();

    EXPECT_TRUE(ui->shown().empty());
    EXPECT_EQ(contentOfFile(path()), m_before);
    EXPECT_FALSE(QFileInfo::exists(temporary()));
    EXPECT_EQ(errorOf([&] { dao::Database::open(path(), QStringLiteral("falsch")); }), err::NotAValidPassword);

    auto db = dao::Database::open(path(), kPassword);
    db->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('Neuer Verein')"));
    EXPECT_EQ(db->lastInsertId(), 5);
    EXPECT_TRUE(dao::integrityProblems(*db).isEmpty());
    // The file's rules came along: relations and unique names still hold.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM Verein WHERE VE_REF = 2")); }),
              err::RelatedRecordsExist);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('LG NORDHEIDE')")); }),
              err::DuplicateKey);
}

TEST_F(ClosedRaceDay, CompactionGivesBackTheRoomOfDeletedRows)
{
    ScriptedUiGuard ui;
    {
        auto db = dao::Database::open(path(), kPassword);
        dao::Transaction t(*db);
        for (int i = 0; i < 3000; ++i)
            db->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES (?1, ?2)"),
                        {QStringLiteral("K%1").arg(i), QString(70, QLatin1Char('x'))});
        t.commit();
        db->execute(QStringLiteral("DELETE FROM Landesverband"));
    }
    const qint64 grown = QFileInfo(path()).size();

    DB_CompactDatabase();

    EXPECT_LT(QFileInfo(path()).size(), grown / 2);
    EXPECT_EQ(contentOfFile(path()).size(), m_before.size() + 1); // the association counter stays
}

TEST_F(ClosedRaceDay, CompactionRemovesATemporaryFileLeftByAnEarlierRun)
{
    ScriptedUiGuard ui;
    writeBytes(temporary(), QByteArray("left over from a run that broke off"));

    DB_CompactDatabase();

    EXPECT_TRUE(ui->shown().empty());
    EXPECT_FALSE(QFileInfo::exists(temporary()));
    EXPECT_EQ(contentOfFile(path()), m_before);
}

TEST_F(ClosedRaceDay, InfoWindowIsHiddenAfterCompactionAndAsksToWait)
{
    ScriptedUiGuard ui;
    DB_CompactDatabase();

    EXPECT_EQ(ui->infoTexts, std::vector<QString>{QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!")});
    EXPECT_FALSE(ui->infoOpen);
}

// Each fault of the file itself: the compaction leaves the file byte for byte as
// it was and says nothing, because the opening right after it names the fault
// once (a text file must not get a compaction message and then the open's).
struct FailureCase {
    const char *name;
    std::function<void(const QString &path)> arrange;
};

class CompactionOfAFaultyFile : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CompactionOfAFaultyFile, LeavesItByteIdenticalWithoutAWord)
{
    ShortLockWait shortWait;
    RaceDayFixture day;
    const QString path = day.db().path();
    day.db().close();
    GetParam().arrange(path);
    const QByteArray before = bytesOf(path);
    std::unique_ptr<OtherProgram> other;
    if (QString::fromLatin1(GetParam().name).startsWith(QLatin1String("Held")))
        other =
            std::make_unique<OtherProgram>(path, QString::fromLatin1(GetParam().name).endsWith(QLatin1String("Reading"))
                                                     ? OtherProgram::Holding::Reading
                                                     : OtherProgram::Holding::Writing);

    ScriptedUiGuard ui;
    DB_CompactDatabase();

    EXPECT_EQ(bytesOf(path), before);
    EXPECT_FALSE(QFileInfo(path + QStringLiteral("_new")).isFile());
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_FALSE(ui->infoOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactionOfAFaultyFile,
    ::testing::Values(FailureCase{"FileIsNoDatabase",
                                  [](const QString &path) {
                                      QFile::remove(path);
                                      writeBytes(path, QByteArray(8192, 'z'));
                                  }},
                      FailureCase{"FileIsEmpty", [](const QString &path) { writeBytes(path, QByteArray()); }},
                      FailureCase{"FileHasAnotherPassword",
                                  [](const QString &path) {
                                      QFile::remove(path);
                                      auto other = dao::Database::create(path, QStringLiteral("anderes"));
                                      other->execute(QStringLiteral("CREATE TABLE t (a)"));
                                  }},
                      FailureCase{"StubOfACreationThatBrokeOff",
                                  [](const QString &path) {
                                      QFile::remove(path);
                                      makeStub(path);
                                  }},
                      FailureCase{"PageInTheMiddleDamaged", [](const QString &path) { damageMiddlePage(path); }},
                      FailureCase{"CutInHalf", [](const QString &path) { cutInHalf(path); }},
                      FailureCase{"HeldReading", [](const QString &) {}},
                      FailureCase{"HeldWriting", [](const QString &) {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClosedRaceDay, TemporaryFolderInTheWayIsLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(temporary()));
    writeBytes(temporary() + QStringLiteral("/keep.txt"), "mine");
    ScriptedUiGuard ui;

    DB_CompactDatabase();

    EXPECT_EQ(bytesOf(temporary() + QStringLiteral("/keep.txt")), QByteArray("mine"));
    EXPECT_EQ(contentOfFile(path()), m_before);
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(ClosedRaceDay, AProgramThatHasTheFileOpenKeepsWorkingOnTheCompactedFile)
{
    // Open, between two of its transactions: the compaction may go ahead, but
    // must not leave that program writing into a replaced file.
    auto other = dao::Database::open(path(), kPassword);
    other->openRecordset(QStringLiteral("SELECT count(*) FROM Verein"));
    {
        auto db = dao::Database::open(path(), kPassword);
        db->execute(QStringLiteral("CREATE TABLE Ballast (B BLOB)"));
        for (int i = 0; i < 20; ++i)
            db->execute(QStringLiteral("INSERT INTO Ballast VALUES (zeroblob(20000))"));
        db->execute(QStringLiteral("DROP TABLE Ballast"));
    }
    const qint64 grown = QFileInfo(path()).size();
    ScriptedUiGuard ui;

    DB_CompactDatabase();

    EXPECT_LT(QFileInfo(path()).size(), grown / 2);
    other->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('N', 'Nord')"));
    other.reset();
    const QStringList after = contentOfFile(path());
    EXPECT_TRUE(after.contains(QStringLiteral("Landesverband:1|N|Nord")));
    EXPECT_EQ(after.size(), m_before.size() + 2); // the row and its key counter
    EXPECT_TRUE(ui->shown().empty());
}

TEST(Compaction, FileThisProgramHasOpenIsNotReplacedUnderItsConnection)
{
    RaceDayFixture day; // open as gDatenbank
    const QByteArray before = bytesOf(gDatenbankPfad);
    ScriptedUiGuard ui;

    DB_CompactDatabase();
    EXPECT_EQ(errorOf([] { DB_RepairDatabase(); }), err::FileInUse);

    EXPECT_EQ(bytesOf(gDatenbankPfad), before);
    day.db().execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('W', 'West')"));
    day.db().close();
    EXPECT_EQ(dao::Database::open(gDatenbankPfad, kPassword)
                  ->openRecordset(QStringLiteral("SELECT count(*) FROM Landesverband"))
                  .field(0)
                  .toInt(),
              1);
}

TEST_F(ClosedRaceDay, RepairOfASoundFileKeepsItsContentAndReports)
{
    ScriptedUiGuard ui;
    ui->answerMessage(ui::Ok, QStringLiteral("Reperatur der Datenbank abgeschlossen!"));

    DB_RepairDatabase();

    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Reperatur der Datenbank abgeschlossen!"));
    EXPECT_EQ(ui::iconOf(ui->shown()[0].style), ui::Information);
    EXPECT_EQ(contentOfFile(path()), m_before);
    EXPECT_FALSE(QFileInfo::exists(temporary()));
}

TEST_F(ClosedRaceDay, RepairRebuildsAnIndexThatDisagreesWithItsRows)
{
    {
        // The index entries were made for another column than the one the
        // index now claims: the rows and the index disagree.
        auto db = dao::Database::open(path(), kPassword);
        db->execute(QStringLiteral("PRAGMA writable_schema = ON"));
        db->execute(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX \"XIF102Chip\" ON \"Chip\" "
                                   "(\"CH_ChipNummer\")' WHERE name = 'XIF102Chip'"));
    }
    {
        auto db = dao::Database::open(path(), kPassword);
        ASSERT_FALSE(dao::integrityProblems(*db).isEmpty());
    }
    ScriptedUiGuard ui;
    ui->answerMessage(ui::Ok, QStringLiteral("Reperatur der Datenbank abgeschlossen!"));

    DB_RepairDatabase();

    auto db = dao::Database::open(path(), kPassword);
    EXPECT_TRUE(dao::integrityProblems(*db).isEmpty());
    EXPECT_EQ(contentOf(*db), m_before);
}

TEST_F(ClosedRaceDay, RepairOfADamagedPageIsRefusedAsDamageAndLeavesTheFile)
{
    damageMiddlePage(path());
    const QByteArray before = bytesOf(path());
    ScriptedUiGuard ui;

    EXPECT_EQ(errorOf([] { DB_RepairDatabase(); }), err::DatabaseDamaged);

    EXPECT_EQ(bytesOf(path()), before);
    EXPECT_TRUE(ui->shown().empty());
}

TEST(Repair, FailurePassesToTheCallerWithTheFileUnchangedAndNoMessage)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Merix.mdb"));
    writeBytes(path, QByteArray(4096, '\x5a'));
    const QString previous = gDatenbankPfad;
    gDatenbankPfad = path;
    ScriptedUiGuard ui;

    EXPECT_EQ(errorOf([] { DB_RepairDatabase(); }), err::NotAValidPassword);

    EXPECT_TRUE(ui->shown().empty());
    EXPECT_EQ(bytesOf(path), QByteArray(4096, '\x5a'));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_new")));
    gDatenbankPfad = previous;
}

TEST(DatedCopy, NameTakesTheDateInFixedGermanForm)
{
    const struct {
        const char *path;
        QDate date;
        const char *expected;
    } cases[] = {
        {"/daten/Merix.mdb", QDate(2026, 5, 1), "/daten/Merix_01.05.2026.mdb"},
        {"/daten/Merix.MDB", QDate(2026, 12, 24), "/daten/Merix_24.12.2026.mdb"},
        {"/daten/lauf.2024.mdb", QDate(2024, 1, 3), "/daten/lauf.2024_03.01.2024.mdb"},
        {"/daten/Ergebnisse", QDate(2025, 10, 31), "/daten/Ergebnisse_31.10.2025.mdb"},
        {"a.mdb", QDate(2030, 7, 9), "a_09.07.2030.mdb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(datedCopyPath(QString::fromUtf8(c.path), c.date), QString::fromUtf8(c.expected)) << c.path;
}

TEST_F(ClosedRaceDay, DatedCopyIsByteIdenticalAndASecondCopyThatDayReplacesIt)
{
    ScriptedUiGuard ui;
    ui->clock = QDateTime(QDate(2026, 3, 7), QTime(23, 59, 0));
    const QString copy = QFileInfo(path()).absolutePath() + QStringLiteral("/Merix_07.03.2026.mdb");

    DB_CopyDatabase();
    EXPECT_EQ(bytesOf(copy), bytesOf(path()));

    {
        auto db = dao::Database::open(path(), kPassword);
        db->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('S', 'Süd')"));
    }
    DB_CopyDatabase();
    EXPECT_EQ(bytesOf(copy), bytesOf(path()));
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("Merix_*")}, QDir::Files).size(), 1);
}

// After a run that ended unclean the write-ahead log beside the file holds
// the last changes: the dated copy holds them too, and a log left beside an
// earlier copy is not read into the new one.
TEST_F(ClosedRaceDay, DatedCopyAfterAnUncleanEndHoldsWhatTheLogHeld)
{
    ScriptedUiGuard ui;
    ui->clock = QDateTime(QDate(2026, 3, 7), QTime(8, 0, 0));
    const QString copy = QFileInfo(path()).absolutePath() + QStringLiteral("/Merix_07.03.2026.mdb");
    openProgramDatabase(path(), PageCheck::Whole); // the program's open leaves the file in the write-ahead mode
    const int ended = inChildProcess([&]() -> int {
        auto db = dao::Database::open(path(), kPassword);
        db->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('N', 'Nord')"));
        ::_exit(0); // no close: the change stays in the log
    });
    ASSERT_EQ(ended, 0);
    ASSERT_TRUE(QFileInfo(path() + QStringLiteral("-wal")).size() > 0);
    writeBytes(copy + QStringLiteral("-wal"), QByteArray(4096, 'x'));

    DB_CopyDatabase();
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    auto db = dao::Database::open(copy, kPassword);
    EXPECT_EQ(
        db->openRecordset(QStringLiteral("SELECT count(*) FROM Landesverband WHERE LVA_Kz = 'N'")).field(0).toInt(), 1);
}

TEST_F(ClosedRaceDay, FailedCopyIsReportedAndTakesNothingAway)
{
    ScriptedUiGuard ui;
    const QString copy = QFileInfo(path()).absolutePath() + QStringLiteral("/Merix_01.05.2026.mdb");
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/inner")));
    const QByteArray before = bytesOf(path());
    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_CopyDatabase"));

    DB_CopyDatabase();

    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_TRUE(ui->errors()[0].message.isEmpty());
    EXPECT_TRUE(ui->errors()[0].description.contains(QStringLiteral("Merix_01.05.2026.mdb")));
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/inner")).isDir());
    EXPECT_EQ(bytesOf(path()), before);
}

TEST(DatedCopy, MissingFileIsReported)
{
    TempFolder folder;
    const QString previous = gDatenbankPfad;
    gDatenbankPfad = folder.file(QStringLiteral("Merix.mdb"));
    ScriptedUiGuard ui;
    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_CopyDatabase"));

    DB_CopyDatabase();

    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].number, 53);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    gDatenbankPfad = previous;
}

} // namespace

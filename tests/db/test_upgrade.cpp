#include "db/livemarks.h"
#include "db/owedrankings.h"
#include "db/querycatalog.h"
#include "db/querydefs.h"
#include "db/upgrade.h"
#include "db/version.h"
#include "db/workingdatabase.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "support/faultyfiles.h"
#include "support/queryplans.h"
#include "support/tablereads.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Fields of the four tables the upgrade extends, in their order after it.
const QStringList kWertung = {"WT_REF",
                              "DI_REF",
                              "LA_REF",
                              "KL_REF",
                              "WT_StartNr",
                              "TN_REF",
                              "WT_Platz",
                              "WT_Zeit",
                              "WT_Sekunden",
                              "WT_MillSek",
                              "WT_Bezahlt",
                              "WT_Portobezahlt",
                              "WT_Titelverteidiger",
                              "WT_AttribExt",
                              "WT_SonderKz",
                              "WT_MillSekNetto",
                              "WT_SekundenNetto",
                              "WT_ZeitNetto"};
const QStringList kAltersklasse = {"KL_REF",          "KL_SortIndex",  "LA_REF",        "KL_Kz",
                                   "KL_Beschreibung", "KL_Geschlecht", "KL_JGvon",      "KL_JGbis",
                                   "KL_Startgeld",    "KL_SonderKz",   "KL_MeisterZeit"};
const QStringList kUrkunde = {"UK_REF",
                              "UK_Name",
                              "UK_Beschreibung",
                              "UK_Hintergrund",
                              "UK_Orientation",
                              "UK_BlockVerschiebungX",
                              "UK_BlockVerschiebungY"};
const QStringList kMannschaften = {"MA_REF",           "VA_REF",           "MA_Altersklassen", "MA_Beschreibung",
                                   "MA_Wertungsmodus", "MA_AnzTeilnehmer", "MA_SortIndex",     "MA_MeisterZeit"};

QStringList lower(const QStringList &list)
{
    QStringList out;
    for (const QString &s : list)
        out << s.toLower();
    return out;
}

QStringList fields(dao::Database &db, const QString &table)
{
    return lower(db.fieldNames(table));
}

VersionRecord versionOf(dao::Database &db)
{
    VersionRecord v;
    EXPECT_TRUE(DB_GetVersion(db, v));
    return v;
}

int rowCount(dao::Database &db, const QString &sql)
{
    return db.openRecordset(sql).field(0).toInt();
}

// Everything the file's schema holds, for comparing two states.
QStringList schemaText(dao::Database &db)
{
    QStringList out;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT type || ' ' || name || ': ' || COALESCE(sql, '') FROM sqlite_master ORDER BY name"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.field(0).toString();
    return out;
}

int errorOf(dao::Database &db, const QString &sql)
{
    try {
        db.execute(sql);
    } catch (const AppError &e) {
        return e.number;
    }
    return 0;
}

// A race with a class, a discipline and a participant, for entries.
void insertRaceDay(dao::Database &db)
{
    db.execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'V')"));
    db.execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, "
                              "'Default Urkunde', ' ', 0)"));
    db.execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (1, 'VA', 1, 1)"));
    db.execute(QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                              "VALUES (1, 'L', 1, 0, 0, 0)"));
    db.execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                              "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (1, 1, 'M', 'M', 'm', 1900, 2000, 0)"));
    db.execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1, 'D', 1, 'D')"));
    db.execute(QStringLiteral(
        "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) VALUES (1, 'N', 1, 'V', 1990)"));
}

constexpr const char *kEntry =
    "INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, TN_REF, WT_Platz, WT_MillSek) VALUES (1, 1, 1, 1, 0, 0)";

} // namespace

TEST(Upgrade, NewFileReachesVersion14WithTheAddedTableAndFieldsInOrder)
{
    TestDatabase t;
    dao::Database &db = t.db();
    const VersionRecord created = versionOf(db);
    ASSERT_EQ(created.VER_Database, 1.0);
    ASSERT_EQ(created.VER_SQLQueries, 1.0);
    ASSERT_FALSE(db.tableExists(QStringLiteral("Urkundefeld")));
    // A layout written before the upgrade.
    db.execute(QStringLiteral(
        "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'Alt', ' ', 0)"));

    DB_UpgradeSchema(db);

    const VersionRecord v = versionOf(db);
    EXPECT_DOUBLE_EQ(v.VER_Database, 1.4);
    EXPECT_DOUBLE_EQ(v.VER_SQLQueries, 1.4);
    EXPECT_EQ(v.VER_GenDate, created.VER_GenDate);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM Version")), 1);

    EXPECT_EQ(fields(db, QStringLiteral("Wertung")), lower(kWertung));
    EXPECT_EQ(fields(db, QStringLiteral("Altersklasse")), lower(kAltersklasse));
    EXPECT_EQ(fields(db, QStringLiteral("Urkunde")), lower(kUrkunde));
    EXPECT_EQ(fields(db, QStringLiteral("Mannschaften")), lower(kMannschaften));
    EXPECT_EQ(fields(db, QStringLiteral("Urkundefeld")), lower({"UKF_REF", "UKF_Name", "UKF_Text"}));
    // Beside 1.4, the tables of owed rankings and of the live link's marks,
    // logs and event changes, empty.
    EXPECT_EQ(db.tableNames().size(), 24);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM Direkteinbuchung")), 0);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM DirektDateien")), 0);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM DirektWechsel")), 0);

    // The layout from before prints unshifted.
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT UK_BlockverschiebungX, UK_BlockverschiebungY FROM Urkunde"))
                  .field(0)
                  .toInt(),
              0);
}

TEST(Upgrade, AddedFieldsFollowTheirRules)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    dao::Database &db = t.db();
    insertRaceDay(db);

    // An entry that names none of the added fields.
    db.execute(QString::fromUtf8(kEntry));
    dao::Recordset rs = db.openRecordset(QStringLiteral(
        "SELECT WT_MillSekNetto, WT_SekundenNetto, WT_ZeitNetto, WT_AttribExt, WT_SonderKz FROM Wertung"));
    EXPECT_EQ(rs.field(0).toInt(), 0);
    EXPECT_EQ(rs.field(1).toInt(), 0);
    EXPECT_TRUE(rs.field(2).isNull());
    EXPECT_TRUE(rs.field(3).isNull());
    EXPECT_TRUE(rs.field(4).isNull());

    struct Refusal {
        const char *sql;
        int error;
    };
    const Refusal refusals[] = {
        {"UPDATE Wertung SET WT_ZeitNetto = '123456789012345678901'", 3163},
        {"UPDATE Wertung SET WT_ZeitNetto = ''", 3315},
        {"UPDATE Wertung SET WT_AttribExt = ''", 3315},
        {"UPDATE Wertung SET WT_MillSekNetto = 3000000000", 3349},
        {"UPDATE Altersklasse SET KL_MeisterZeit = '123456789012345678901'", 3163},
        {"UPDATE Altersklasse SET KL_SonderKz = ''", 3315},
        {"INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_MeisterZeit) VALUES (1, 'T', '')", 3315},
        {"INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_MeisterZeit) VALUES (1, 'T', '01:02:03')", 0},
        {"UPDATE Urkunde SET UK_BlockVerschiebungX = NULL", 3314},
        {"UPDATE Urkunde SET UK_BlockVerschiebungY = 2147483648", 3349},
        {"INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Feld', '')", 3315},
        {"INSERT INTO Urkundefeld (UKF_Name) VALUES ('Feld')", 3314},
        {"INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Feld', '§TN Name§')", 0},
        {"INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('FELD', 'anders')", 3022},
        {"UPDATE Wertung SET WT_ZeitNetto = '00:31:12', WT_AttribExt = '1,Staffel,12,LM', WT_SonderKz = ' '", 0},
    };
    for (const Refusal &r : refusals)
        EXPECT_EQ(errorOf(db, QString::fromUtf8(r.sql)), r.error) << r.sql;
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM Urkundefeld")), 1);
}

TEST(Upgrade, HalfUpgradedFileKeepsItsFieldsAndRowsAndGetsTheRest)
{
    TestDatabase t;
    dao::Database &db = t.db();
    insertRaceDay(db);
    // An earlier program added the relay attribute, with a definition of its own,
    // and the certificate fields with one row.
    db.execute(QStringLiteral("ALTER TABLE Wertung ADD COLUMN WT_AttribExt VARCHAR COLLATE JET"));
    db.execute(QString::fromUtf8(kEntry));
    const QString longAttribute = QString(300, QLatin1Char('a'));
    db.execute(QStringLiteral("UPDATE Wertung SET WT_AttribExt = '%1'").arg(longAttribute));
    DB_UpgradeUrkundefeld(db);
    db.execute(QStringLiteral("INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Feld', 'Text')"));
    VersionRecord half = versionOf(db);
    half.VER_Database = 1.2;
    half.VER_SQLQueries = 1.2;
    DB_UpdateVersion(db, half);

    DB_UpgradeSchema(db);

    EXPECT_EQ(fields(db, QStringLiteral("Wertung")), lower(kWertung));
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT WT_AttribExt FROM Wertung")).field(0).toString(), longAttribute);
    // The entry from before the net fields reads 0, not Null, so readers that convert without a guard still work.
    dao::Recordset net = db.openRecordset(QStringLiteral("SELECT WT_MillSekNetto, WT_SekundenNetto FROM Wertung"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(net.field(i).isNull()) << i;
        EXPECT_EQ(net.field(i).toInt(), 0) << i;
    }
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT UKF_REF, UKF_Name, UKF_Text FROM Urkundefeld")).rows().size(),
              1u);
    EXPECT_EQ(errorOf(db, QStringLiteral("INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('feld', 'x')")), 3022);
    const VersionRecord v = versionOf(db);
    EXPECT_DOUBLE_EQ(v.VER_Database, 1.4);
    EXPECT_EQ(v.VER_GenDate, half.VER_GenDate);
}

TEST(Upgrade, SecondStartChangesNothing)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    dao::Database &db = t.db();
    const QStringList before = schemaText(db);
    const VersionRecord first = versionOf(db);
    ASSERT_DOUBLE_EQ(first.VER_Database, 1.4);

    DB_UpgradeSchema(db);

    EXPECT_EQ(schemaText(db), before);
    const VersionRecord second = versionOf(db);
    EXPECT_DOUBLE_EQ(second.VER_Database, 1.4);
    EXPECT_DOUBLE_EQ(second.VER_SQLQueries, 1.4);
    EXPECT_EQ(second.VER_GenDate, first.VER_GenDate);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM Version")), 1);
}

// A file from before the live link kept its marks in the file gets their
// table at the next start; a later start keeps the marks written meanwhile.
TEST(Upgrade, AnOlderFileGetsTheLiveLinkMarksAndALaterStartKeepsThem)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    dao::Database &db = t.db();
    db.execute(QStringLiteral("DROP TABLE Direkteinbuchung"));
    const VersionRecord before = versionOf(db);
    EXPECT_EQ(liveLineMarksForm(db), LiveMarksForm::Missing);

    DB_UpgradeSchema(db);
    ASSERT_EQ(liveLineMarksForm(db), LiveMarksForm::Current);
    EXPECT_EQ(versionOf(db).VER_GenDate, before.VER_GenDate);
    const LiveLineId line{QStringLiteral("57_t1"), 183500, 182500};
    {
        dao::Transaction booking(db);
        EXPECT_TRUE(markLiveLine(db, line, 2, true));
        EXPECT_FALSE(markLiveLine(db, line, 1, false));
        booking.commit();
    }

    DB_UpgradeSchema(db);
    const std::vector<LiveLineMark> marks = liveLineMarksAfter(db, 0);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].line.key, QStringLiteral("57_t1"));
    EXPECT_EQ(marks[0].line.grossMs, 183500);
    EXPECT_EQ(marks[0].line.netMs, 182500);
    EXPECT_TRUE(marks[0].timesKnown);
    EXPECT_EQ(marks[0].vaRef, 2);
    EXPECT_TRUE(marks[0].sendOwed);
}

// A table of marks whose keys were unique in the whole file (they held no
// times) is made anew at the next start: its marks stay, as marks of their
// event without times, and the same key can be marked in another event.
TEST(Upgrade, LiveLinkMarksWithoutTimesAreKeptAndNoLongerHoldTheKeyForTheWholeFile)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    dao::Database &db = t.db();
    db.execute(QStringLiteral("DROP TABLE Direkteinbuchung"));
    db.execute(QStringLiteral("CREATE TABLE Direkteinbuchung (DE_REF INTEGER PRIMARY KEY, DE_Kennung TEXT NOT NULL "
                              "UNIQUE, VA_REF INTEGER NOT NULL, DE_SendenOffen INTEGER NOT NULL DEFAULT 0)"));
    db.execute(QStringLiteral("INSERT INTO Direkteinbuchung (DE_REF, DE_Kennung, VA_REF, DE_SendenOffen) "
                              "VALUES (4, '57/', 1, 0), (9, '58/', 1, 1)"));
    EXPECT_EQ(liveLineMarksForm(db), LiveMarksForm::Older);

    DB_UpgradeSchema(db);
    EXPECT_EQ(liveLineMarksForm(db), LiveMarksForm::Current);
    const std::vector<LiveLineMark> kept = liveLineMarksAfter(db, 0);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].ref, 4);
    EXPECT_EQ(kept[0].line.key, QStringLiteral("57/"));
    EXPECT_FALSE(kept[0].timesKnown);
    EXPECT_EQ(kept[1].ref, 9);
    EXPECT_TRUE(kept[1].sendOwed);

    {
        dao::Transaction booking(db);
        EXPECT_TRUE(markLiveLine(db, {QStringLiteral("57/"), 200000, 199000}, 2, false));
        booking.commit();
    }
    EXPECT_EQ(liveLineMarksAfter(db, 9).size(), 1u);
}

// A file whose marks hold times but name neither the log of their line nor
// the number its times went to, and that keeps no logs followed nor event
// changes, opens and gets them at the next start: its marks stay, naming no
// log, and the logs, the changes and the new marks are kept from then on.
TEST(Upgrade, LiveLinkMarksWithTimesGetTheirLogAndTheLogsFollowed)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    dao::Database &db = t.db();
    db.execute(QStringLiteral("DROP TABLE Direkteinbuchung"));
    db.execute(QStringLiteral("DROP TABLE DirektDateien"));
    db.execute(QStringLiteral("DROP TABLE DirektWechsel"));
    db.execute(QStringLiteral("CREATE TABLE Direkteinbuchung (DE_REF INTEGER PRIMARY KEY, DE_Kennung TEXT NOT NULL, "
                              "DE_Brutto INTEGER, DE_Netto INTEGER, VA_REF INTEGER NOT NULL, DE_SendenOffen INTEGER "
                              "NOT NULL DEFAULT 0, UNIQUE (DE_Kennung, DE_Brutto, DE_Netto))"));
    db.execute(QStringLiteral("INSERT INTO Direkteinbuchung (DE_REF, DE_Kennung, DE_Brutto, DE_Netto, VA_REF, "
                              "DE_SendenOffen) VALUES (3, '57/T1', 183500, 182500, 1, 1)"));
    EXPECT_EQ(liveLineMarksForm(db), LiveMarksForm::Older);

    DB_UpgradeSchema(db);
    ASSERT_EQ(liveLineMarksForm(db), LiveMarksForm::Current);
    std::vector<LiveLineMark> marks = liveLineMarksAfter(db, 0);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].ref, 3);
    EXPECT_EQ(marks[0].line.key, QStringLiteral("57/T1"));
    EXPECT_TRUE(marks[0].timesKnown);
    EXPECT_TRUE(marks[0].sendOwed);
    EXPECT_EQ(marks[0].logOrder, 0);
    EXPECT_EQ(marks[0].bookedStartNr, 0);
    EXPECT_TRUE(followedLogs(db).empty());
    EXPECT_TRUE(liveEventChanges(db).empty());

    EXPECT_TRUE(markLiveLine(db, {QStringLiteral("58/T2"), 190000, 189000}, 1, false, 2, 58));
    // A log measured at a change, one that could not be read then.
    const LiveEventChange change = saveLiveEventChange(
        db, {0, 1, {{0, QStringLiteral("/sw/a.log"), 120, 0xFEDCBA9876543210}, {0, QStringLiteral("/sw/c.log")}}});
    saveFollowedLogs(db, {{0, QStringLiteral("/sw/a.log"), 1, FollowedLog::State::ToFinish, true},
                          {0, QStringLiteral("/sw/b.log"), 2, FollowedLog::State::Followed, false}});
    DB_UpgradeSchema(db);
    marks = liveLineMarksAfter(db, 3);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].logOrder, 2);
    EXPECT_EQ(marks[0].bookedStartNr, 58);
    const std::vector<FollowedLog> logs = followedLogs(db);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].path, QStringLiteral("/sw/a.log"));
    EXPECT_EQ(logs[0].state, FollowedLog::State::ToFinish);
    EXPECT_TRUE(logs[0].read);
    EXPECT_EQ(logs[1].path, QStringLiteral("/sw/b.log"));
    EXPECT_EQ(logs[1].state, FollowedLog::State::Followed);
    EXPECT_FALSE(logs[1].read);
    const std::vector<LiveEventChange> changes = liveEventChanges(db);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].order, change.order);
    EXPECT_EQ(changes[0].vaRef, 1);
    ASSERT_EQ(changes[0].logs.size(), 2u);
    EXPECT_EQ(changes[0].logs[0].path, QStringLiteral("/sw/a.log"));
    EXPECT_EQ(changes[0].logs[0].length, 120);
    EXPECT_EQ(changes[0].logs[0].digest, 0xFEDCBA9876543210);
    EXPECT_FALSE(changes[0].logs[1].measured());
}

// A file whose event changes keep no log's last line (as the version before
// wrote them) is upgraded at the next start: its waiting change stays, with
// no last line, and a change written then keeps it.
TEST(Upgrade, EventChangesWithoutTheLogsLastLineGetIt)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    dao::Database &db = t.db();
    db.execute(QStringLiteral("DROP TABLE DirektWechsel"));
    db.execute(
        QStringLiteral("CREATE TABLE DirektWechsel (DW_REF INTEGER PRIMARY KEY, DW_Wechsel INTEGER NOT NULL, "
                       "VA_REF INTEGER NOT NULL, DW_Pfad TEXT NOT NULL, DW_Laenge INTEGER, DW_Pruefsumme INTEGER)"));
    db.execute(QStringLiteral("INSERT INTO DirektWechsel (DW_Wechsel, VA_REF, DW_Pfad, DW_Laenge, DW_Pruefsumme) "
                              "VALUES (1, 2, '/sw/a.log', 48, 77)"));
    EXPECT_EQ(liveLineMarksForm(db), LiveMarksForm::Older);

    DB_UpgradeSchema(db);
    ASSERT_EQ(liveLineMarksForm(db), LiveMarksForm::Current);
    std::vector<LiveEventChange> changes = liveEventChanges(db);
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_EQ(changes[0].logs.size(), 1u);
    EXPECT_EQ(changes[0].logs[0].length, 48);
    EXPECT_TRUE(changes[0].logs[0].ending.isEmpty());

    EventChangeLog stood{0, QStringLiteral("/sw/b.log"), 24, 5, QByteArrayLiteral("7;181000;180000;57;E1\r\n")};
    saveLiveEventChange(db, {0, 1, {stood}});
    changes = liveEventChanges(db);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].logs[0].ending, stood.ending);
}

TEST(Upgrade, EmptyVersionTableGetsOneRowDatedNow)
{
    ScriptedUiGuard ui;
    ui->clock = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    TestDatabase t;
    dao::Database &db = t.db();
    db.execute(QStringLiteral("DELETE FROM Version"));

    DB_UpgradeSchema(db);

    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM Version")), 1);
    const VersionRecord v = versionOf(db);
    EXPECT_DOUBLE_EQ(v.VER_Database, 1.4);
    EXPECT_DOUBLE_EQ(v.VER_SQLQueries, 1.4);
    EXPECT_EQ(v.VER_GenDate, ui->clock);
}

TEST(Upgrade, AFailedStepIsReportedAndTheFileKeepsItsOldVersion)
{
    TestDatabase t;
    dao::Database &db = t.db();
    db.execute(QStringLiteral("DROP TABLE Mannschaften"));

    QString description;
    try {
        DB_UpgradeSchema(db);
        ADD_FAILURE() << "no failure reported";
    } catch (const AppError &e) {
        description = e.description;
    }
    EXPECT_TRUE(description.contains(QStringLiteral("Mannschaften.MA_MeisterZeit"))) << description.toStdString();
    EXPECT_FALSE(description.contains(QStringLiteral("Wertung")));
    EXPECT_DOUBLE_EQ(versionOf(db).VER_Database, 1.0);
    // The other actions ran all the same.
    EXPECT_EQ(fields(db, QStringLiteral("Wertung")), lower(kWertung));
    EXPECT_TRUE(db.tableExists(QStringLiteral("Urkundefeld")));
}

namespace {

// The engine's plan of a stored query as the program runs it.
QString planOf(dao::Database &db, const char *name)
{
    const PlanParams params = QString::fromLatin1(name) == QLatin1String("pS_NT_ChkStartpNr")
                                  ? PlanParams{{"iTN_StartpassNr", "12345"}}
                                  : PlanParams{{"iLA_REF", 1}, {"iWT_StartNr", 101}, {"iVA_REF", 1}};
    return planText(storedQueryPlan(db, QString::fromLatin1(name), params));
}

} // namespace

// The look-ups every save runs find their rows by index, whatever the size of
// the file: the stored queries as the program runs them, planned by the engine.
TEST(Upgrade, TheLookUpsOfASaveReadByIndex)
{
    TestDatabase t;
    dao::Database &db = t.db();
    DB_UpgradeSchema(db);
    const struct {
        const char *query;
        const char *index;
    } cases[] = {
        {"pS_WT_CheckStartNr", "WT_Index_LaufStartNr"},
        {"pS_NT_ChkStartpNr", "TN_Index_StartpassNr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const QString text = planOf(db, c.query);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.index))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SCAN"))) << text.toStdString();
    }
}

// A file written before the start-number look-up was split in two holds the
// look-up that built a list of the event's races on every call: the start
// replaces it, and the new one goes by index alone.
TEST(Upgrade, AnOlderFileGetsTheIndexedStartNumberLookUpAtStart)
{
    TestDatabase t;
    dao::Database &db = t.db();
    DB_UpgradeSchema(db);
    db.createQueryDef(QStringLiteral("pS_WT_CheckStartNr"),
                      QStringLiteral("PARAMETERS iLA_REF Long, iWT_StartNr Long, iVA_REF Long;\n"
                                     "SELECT Wertung.*\nFROM Wertung\nWHERE Wertung.WT_StartNr = iWT_StartNr\n"
                                     "AND (Wertung.LA_REF = iLA_REF\n  OR (iLA_REF = 0 AND Wertung.LA_REF IN "
                                     "(SELECT Lauf.LA_REF FROM Lauf WHERE Lauf.VA_REF = iVA_REF)));"));
    const QString before = planOf(db, "pS_WT_CheckStartNr");
    ASSERT_TRUE(before.contains(QStringLiteral("LIST SUBQUERY"))) << before.toStdString();

    CreateQueryDefs(db);

    const QString current = catalogString(78);
    EXPECT_EQ(db.queryDef(QStringLiteral("pS_WT_CheckStartNr")).sql(), current.section(QChar(0x00A7), 1));
    const QString plan = planOf(db, "pS_WT_CheckStartNr");
    EXPECT_TRUE(plan.contains(QStringLiteral("WT_Index_LaufStartNr"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("SCAN"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("LIST SUBQUERY"))) << plan.toStdString();
}

namespace {

// What the file holds of the owed rankings: each object's stored text by name.
QStringList markObjects(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name LIKE 'PlatzierungOffen%' "
                                   "OR name = 'PO_Index_KL' ORDER BY name"));
}

QStringList marks(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT VA_REF || ':' || KL_REF FROM PlatzierungOffen ORDER BY VA_REF, KL_REF"));
}

// Beside the race day of event 1 (class 1, one entry with a time): class 2 of
// race 1 with an entry without a time, and event 2 with class 3 and a time.
void insertTwoEventsWithTimes(dao::Database &db)
{
    insertRaceDay(db);
    for (const char *sql : {
             "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (2, 'VB', 1, 1)",
             "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
             "VALUES (2, 'L', 2, 0, 0, 0)",
             "INSERT INTO Altersklasse (KL_REF, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, "
             "KL_Startgeld) VALUES (2, 1, 'W', 'W', 'w', 1900, 2000, 0), (3, 2, 'M', 'M', 'm', 1900, 2000, 0)",
             "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (2, 'D', 2, 'D'), (3, 'D', 3, 'D')",
             "INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, TN_REF, WT_Platz, WT_MillSek) VALUES (1, 1, 1, 1, 0, "
             "2000000), (2, 1, 2, 1, 0, 0), (3, 2, 3, 1, 0, 0)",
             "UPDATE Wertung SET WT_MillSekNetto = 1990000 WHERE KL_REF = 3",
         })
        db.execute(QString::fromUtf8(sql));
}

} // namespace

// A file that kept no marks (from before them, or one whose upgrade could not
// add them) gets them; what it owes is unknown, so after a run that did not
// end cleanly every class with a time owes its places, in the transaction
// that adds the marks. A file that kept its marks owes what they say.
TEST(Upgrade, AFileWithoutMarksOwesEveryTimedClassAfterAnUncleanEnd)
{
    const struct {
        const char *name;
        QStringList dropped;
        bool lastEndUnclean;
        QStringList owedEvents; // before the upgrade
        QStringList marks;      // after it
    } cases[] = {
        {"from before the marks, after an unclean end", kOwedRankingMarks, true, {"1", "2"}, {"1:1", "2:3"}},
        {"from before the marks, after a clean end", kOwedRankingMarks, false, {}, {}},
        {"a trigger lost, after an unclean end", {"PlatzierungOffen:Wertung:u"}, true, {"1", "2"}, {"1:1", "2:3"}},
        {"its marks kept, after an unclean end", {}, true, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t(TestDatabase::Schema::Upgraded);
        dao::Database &db = t.db();
        const QStringList made = markObjects(db);
        // Ranked, and then the marks gone as the case says.
        insertTwoEventsWithTimes(db);
        db.execute(QStringLiteral("DELETE FROM PlatzierungOffen"));
        dropOwedRankingMarks(db, c.dropped);
        EXPECT_EQ(owedRankingsKnown(db), c.dropped.isEmpty());
        QStringList owed;
        for (const qint32 event : owedRankingEvents(db, c.lastEndUnclean))
            owed << QString::number(event);
        EXPECT_EQ(owed, c.owedEvents);

        std::optional<AppError> failure;
        DB_UpgradeSchema(db, c.lastEndUnclean, &failure);

        EXPECT_FALSE(failure.has_value());
        EXPECT_EQ(markObjects(db), made);
        EXPECT_TRUE(owedRankingsKnown(db));
        EXPECT_EQ(marks(db), c.marks);
    }
}

// A file upgraded before a trigger's text was corrected gets today's text at
// the next start, keeping its marks; a start killed while it replaces them
// leaves the old triggers or the new ones, never none and never a mix.
TEST(Upgrade, ATriggerOfAnOlderTextIsReplacedAtStartAndAKillLeavesOldOrNew)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Lauf.mdb"));
    QStringList today;
    {
        TestDatabase t(TestDatabase::Schema::Upgraded);
        insertTwoEventsWithTimes(t.db());
        today = markObjects(t.db());
        // An earlier text: net times unwatched, the mark by the entry's own class.
        t.db().execute(QStringLiteral("DROP TRIGGER \"PlatzierungOffen:Wertung:u\""));
        t.db().execute(QStringLiteral(
            "CREATE TRIGGER \"PlatzierungOffen:Wertung:u\" AFTER UPDATE OF KL_REF, WT_MillSek ON Wertung "
            "WHEN NEW.WT_MillSek > 1000 BEGIN INSERT OR IGNORE INTO PlatzierungOffen (VA_REF, KL_REF) "
            "SELECT Lauf.VA_REF, NEW.KL_REF FROM Lauf WHERE Lauf.LA_REF = NEW.LA_REF; END"));
        t.db().execute(QStringLiteral("DROP INDEX PO_Index_KL"));
        t.db().execute(QStringLiteral("CREATE INDEX PO_Index_KL ON PlatzierungOffen (KL_REF, VA_REF)"));
        t.db().execute(QStringLiteral("DELETE FROM PlatzierungOffen"));
        t.db().execute(QStringLiteral("INSERT INTO PlatzierungOffen (VA_REF, KL_REF) VALUES (1, 2)"));
        t.db().close();
        ASSERT_TRUE(QFile::copy(t.path(), path));
    }
    const QString copy = folder.file(QStringLiteral("Kopie.mdb"));
    const auto freshCopy = [&] {
        for (const char *side : {"", "-wal", "-shm"})
            QFile::remove(copy + QLatin1String(side));
        return QFile::copy(path, copy);
    };
    QStringList before;
    qint64 steps = 0;
    {
        ASSERT_TRUE(freshCopy());
        auto db = openProgramDatabase(copy, PageCheck::Whole);
        before = markObjects(*db);
        ASSERT_NE(before, today);
        KillAtStep counter(*db, 0);
        addOwedRankingMarks(*db, false);
        steps = counter.steps();
    }
    ASSERT_GT(steps, 0);

    for (int i = 1; i <= 24; ++i) {
        const qint64 killAt = steps * i / 25;
        SCOPED_TRACE(killAt);
        ASSERT_TRUE(freshCopy());
        const int result = inChildProcess([&] {
            auto db = openProgramDatabase(copy, PageCheck::Whole);
            KillAtStep kill(*db, killAt);
            addOwedRankingMarks(*db, false);
            return 0;
        });
        EXPECT_EQ(result, -1);
        auto db = openProgramDatabase(copy, PageCheck::Whole);
        const QStringList after = markObjects(*db);
        EXPECT_TRUE(after == before || after == today) << after.join(u'\n').toStdString();
        EXPECT_EQ(marks(*db), QStringList{"1:2"});
    }

    // The whole start: today's texts, the mark kept, and the net time watched.
    ASSERT_TRUE(freshCopy());
    auto db = openProgramDatabase(copy, PageCheck::Whole);
    DB_UpgradeSchema(*db);
    EXPECT_EQ(markObjects(*db), today);
    EXPECT_EQ(marks(*db), QStringList{"1:2"});
    db->execute(QStringLiteral("UPDATE Wertung SET WT_MillSekNetto = 1980000 WHERE KL_REF = 3"));
    EXPECT_EQ(marks(*db), (QStringList{"1:2", "2:3"}));
}

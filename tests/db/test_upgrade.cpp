#include "db/querycatalog.h"
#include "db/querydefs.h"
#include "db/upgrade.h"
#include "db/version.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/queryplans.h"

#include <QDateTime>
#include <gtest/gtest.h>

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
    // Beside 1.4, the table of owed rankings, empty.
    EXPECT_EQ(db.tableNames().size(), 21);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);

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

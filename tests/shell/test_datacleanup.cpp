/*
 * Runs the two routines that empty or tidy the race-day database and checks what they leave
 * behind. The routines take no arguments: they work on the open database and the global organiser
 * text, so a test prepares both and queues the answers to the expected messages before it calls
 * one. Rows are planted with plain SQL, and the outcome is read back as row counts, key-to-name
 * maps or a text dump of the whole file. The refused and failing runs compare such a dump from
 * before and after, which covers tables the test does not mention.
 */
#include "db/layoutsdefaults.h"
#include "shell/datacleanup.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/faultyfiles.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kAskAll = QStringLiteral("Wirkliche alle Daten löschen?");
const QString kDoneAll = QStringLiteral("Alle Daten erfolgreich gelöscht!");
const QString kAskUnused = QStringLiteral("Wirkliche unnötige Daten aus den Stammdaten löschen?");
const QString kDoneUnused = QStringLiteral("Daten erfolgreich gelöscht!");
// The tail of a longer message when the file is in use: that test finds the reason first and
// checks this sentence with endsWith.
const QString kNothingDeleted = QStringLiteral("Es wurde nichts gelöscht.");

// The values fill the ? places of the statement in their order. The text is read as UTF-8, so
// umlauts written in a statement, as in 'Männer', reach the table unharmed.
void run(dao::Database &db, const char *sql, const QVariantList &values = {})
{
    db.execute(QString::fromUtf8(sql), values);
}

// A table name cannot be bound as a value, so it is put into the text, in quotes. No eof check is
// needed, because count(*) gives one row even for an empty table.
int count(dao::Database &db, const QString &table)
{
    return db.openRecordset(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).field(0).toInt();
}

// key -> name of every row of a table.
QMap<int, QString> rowsOf(dao::Database &db, const char *sql)
{
    // The map sorts by key, so comparisons do not depend on the order in which the query delivers
    // rows. Two rows with the same first column would collapse into one; the first column has to
    // be a unique key.
    QMap<int, QString> rows;
    for (dao::Recordset rs = db.openRecordset(QString::fromUtf8(sql)); !rs.eof(); rs.moveNext())
        rows.insert(rs.field(0).toInt(), rs.field(1).toString());
    return rows;
}

// Every row of every table, as text, for "nothing changed" checks.
QStringList contentOf(dao::Database &db)
{
    QStringList lines;
    for (const QString &table : db.tableNames()) {
        // The fixed row order makes two dumps of the same content equal line by line.
        for (dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // NULL gets its own mark, since toString() would turn it into the same text as an
            // empty string. A row of table T with 1, NULL and an empty text becomes "T:1|<null>|".
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
            lines << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// Keeps the organiser text of a test from leaking into the next one.
struct OrganiserGuard {
    // The initialiser saves the old text before the body overwrites it, and the destructor puts it
    // back even when an assertion leaves the test early.
    explicit OrganiserGuard(const QString &name) : previous(gVeranstalterVerein) { gVeranstalterVerein = name; }
    ~OrganiserGuard() { gVeranstalterVerein = previous; }
    QString previous;
};

// The race day with a row in every table the program fills.
class FullFile : public ::testing::Test {
protected:
    FullFile()
    {
        dao::Database &d = m_day.db();
        // The organiser's club starts out with key 4. Finding the same name under key 2 after a
        // full delete shows that the record was made anew and not just spared.
        run(d, "INSERT INTO Verein (VE_REF, VE_Name) VALUES (4, 'Veranstalter e.V.')");
        run(d, "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('NLV', 'Niedersachsen')");
        run(d, "INSERT INTO Anmeldung (AM_Name, VA_REF, AM_Vorname, AM_Jahrgang, AM_Verein, AM_Chipnummer,"
               " AM_StartpassNr, AM_Geschlecht, AM_EMail, AM_Lauf) VALUES ('Ilse', 1, 'Iken', 1970, 'LG Nordheide',"
               " 0, ' ', 'w', ' ', '10 km')");
        run(d, "INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus,"
               " MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, 'M30', 'Männer', 0, 3, 1)");
        run(d, "INSERT INTO Veranstaltungsbericht (VA_REF, VB_Logo, VB_Adresse, VB_Beschreibung, VB_Begin,"
               " VB_Bezirk, VB_Vereinsnummer, VB_Kreis, VB_Text1, VB_Text2, VB_Text3, VB_Text4, VB_Text5)"
               " VALUES (1, ' ', ' ', 'Bericht', ' ', ' ', ' ', 'Harburg', ' ', ' ', ' ', ' ', ' ')");
        run(d, "INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText) VALUES (1, 'Kopf')");
        run(d, "INSERT INTO Urkundezeilen (UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold,"
               " UKZ_DefaultText) VALUES (1, 'TN_Zuname', 1, 'Arial', 0, ' ')");
        run(d, "INSERT INTO Label (LB_Name, LB_Besch, LB_Hintergrund) VALUES ('Startnummer', 'A4', ' ')");
        run(d, "INSERT INTO Labelzeilen (LB_REF, LBZ_DBField, LBZ_Fontname, LBZ_DefaultText)"
               " VALUES (1, 'WT_StartNr', 'Arial', ' ')");
        run(d, "INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Sponsor', 'Stadtwerke')");
    }

    dao::Database &db() { return m_day.db(); }

    RaceDayFixture m_day;
};

TEST_F(FullFile, DeleteAllLeavesOnlyTheDefaultRecordsWithTheKeysOfANewFile)
{
    OrganiserGuard organiser(QStringLiteral("Veranstalter e.V."));
    ScriptedUiGuard ui;
    // Both answers are queued before the call, because the routine asks and reports from inside
    // and returns when all is done.
    ui->answerMessage(ui::Yes, kAskAll).answerMessage(ui::Ok, kDoneAll);
    const int queries = count(db(), QStringLiteral("MSysQueryDefs"));
    // A time booked without its ranking: its mark goes too and keeps nothing from going.
    run(db(), "UPDATE Wertung SET WT_MillSek = 2300000 WHERE WT_REF = 2");
    // A line the live link booked: the new event 1 takes the log again.
    run(db(),
        "INSERT INTO Direkteinbuchung (DE_Kennung, DE_Brutto, DE_Netto, VA_REF) VALUES ('57/', 183500, 182500, 1)");
    // A log it has still to read to its end: it is read into the new entries.
    run(db(), "INSERT INTO DirektDateien (DD_Pfad, DD_Folge, DD_Stand, DD_Gelesen) VALUES ('/sw/alt.log', 1, 1, 1)");
    // A change of event 1 whose lines wait: a new event 1 would take them.
    run(db(), "INSERT INTO DirektWechsel (DW_Wechsel, VA_REF, DW_Pfad, DW_Laenge) VALUES (1, 1, '/sw/alt.log', 40)");
    // An empty table would pass the zero checks below without proving anything, so these must hold
    // rows first.
    for (const char *table : {"Zwischenzeit", "Chip", "Urkundefeld", "Version", "Anmeldung", "Label", "VAZusatz",
                              "PlatzierungOffen", "Direkteinbuchung", "DirektWechsel"})
        ASSERT_GT(count(db(), QString::fromLatin1(table)), 0) << table;

    DB_DeleteAllData();

    // A hard assertion, because the next lines index the first two messages.
    ASSERT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(ui->shown()[0].style, ui::YesNo | ui::Critical);
    EXPECT_EQ(ui->shown()[1].style, ui::Information);
    for (const QString &table : db().tableNames()) {
        // Two clubs, one certificate, one version row, one certificate field and the log still to
        // be read remain; a table not named here must be empty. A table added to the schema later
        // is therefore expected empty until it is listed.
        const int expected = table == QLatin1String("Verein")                                         ? 2
                             : table == QLatin1String("Urkunde") || table == QLatin1String("Version") ? 1
                             : table == QLatin1String("Urkundefeld")                                  ? 1
                             : table == QLatin1String("DirektDateien")                                ? 1
                                                                                                      : 0;
        EXPECT_EQ(count(db(), table), expected) << table.toStdString();
    }
    // Key 1 here, and 1 and 2 for the clubs, mean that numbering starts over as in a new file.
    EXPECT_EQ(rowsOf(db(), "SELECT UK_REF, UK_Name FROM Urkunde"), (QMap<int, QString>{{1, "Default Urkunde"}}));
    EXPECT_EQ(rowsOf(db(), "SELECT VE_REF, VE_Name FROM Verein"),
              (QMap<int, QString>{{1, "ohne Verein"}, {2, "Veranstalter e.V."}}));
    EXPECT_EQ(count(db(), QStringLiteral("MSysQueryDefs")), queries);
    EXPECT_FALSE(ui->progressOpen);

    // The numbers of the removed chips are free again.
    run(db(), "INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) VALUES ('Neu', 1, 'Nina', 2000)");
    // A100 belonged to a chip of the race day before the delete. TN_REF 1 counts on the
    // participant inserted just above having received the first key.
    run(db(), "INSERT INTO Chip (TN_REF, CH_ChipNummer) VALUES (1, 'A100')");
    EXPECT_EQ(count(db(), QStringLiteral("Chip")), 1);
}

TEST_F(FullFile, DeleteAllWithABlankOrganiserMakesTheDefaultClub)
{
    // Braces are needed: with round brackets around QString() the line would declare a function,
    // and no guard would exist.
    OrganiserGuard organiser{QString()};
    ScriptedUiGuard ui;
    ui->answerMessage(ui::Yes, kAskAll).answerMessage(ui::Ok, kDoneAll);

    DB_DeleteAllData();

    EXPECT_EQ(rowsOf(db(), "SELECT VE_REF, VE_Name FROM Verein"),
              (QMap<int, QString>{{1, "ohne Verein"}, {2, "Default Verein"}}));
    // The fallback name is also written back to the global text, so that text and stored club
    // agree.
    EXPECT_EQ(gVeranstalterVerein, QStringLiteral("Default Verein"));
}

// Uses a bare upgraded schema without the race day: deleting from tables with no rows must count
// as success and still create the default records.
TEST(DeleteAll, EmptyFileEndsWithTheSameMessageAndTheDefaults)
{
    TestDatabase file(TestDatabase::Schema::Upgraded);
    OrganiserGuard organiser(QStringLiteral("TV Musterstadt"));
    ScriptedUiGuard ui;
    ui->answerMessage(ui::Yes, kAskAll).answerMessage(ui::Ok, kDoneAll);

    DB_DeleteAllData();

    EXPECT_EQ(rowsOf(file.db(), "SELECT VE_REF, VE_Name FROM Verein"),
              (QMap<int, QString>{{1, "ohne Verein"}, {2, "TV Musterstadt"}}));
    EXPECT_EQ(count(file.db(), QStringLiteral("Urkunde")), 1);
}

// A refused step undoes the steps before it and the user is told.
TEST_F(FullFile, DeleteAllThatFailsHalfWayChangesNothing)
{
    OrganiserGuard organiser(QStringLiteral("Veranstalter e.V."));
    db().deleteQueryDef(QStringLiteral("pD_LA_all")); // runs after entries, classes and layouts lines
    // Taken after the stored query is removed, so a difference can come only from the routine
    // itself.
    const QStringList before = contentOf(db());
    ScriptedUiGuard ui;
    ui->answerMessage(ui::Yes, kAskAll).answerMessage(ui::Ok, kNothingDeleted);

    DB_DeleteAllData();

    EXPECT_EQ(contentOf(db()), before);
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Exclamation);
    // An undone run must also close its transaction; one left open would swallow later writes.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(FullFile, AnotherProgramReadingTheFileIsReportedAtOnceAndNothingIsDeleted)
{
    ShortLockWait shortWait;
    OrganiserGuard organiser(QStringLiteral("Veranstalter e.V."));
    const QStringList before = contentOf(db());
    OtherProgram reader(db().path(), OtherProgram::Holding::Reading);
    const QString inUse = QStringLiteral("wird gerade von einem anderen Programm benutzt");
    ScriptedUiGuard ui;
    // The answers are used in order: question and result of the first routine, then of the second.
    // The first result is therefore shown()[1] below.
    ui->answerMessage(ui::Yes, kAskAll).answerMessage(ui::Ok, inUse);
    ui->answerMessage(ui::Yes, kAskUnused).answerMessage(ui::Ok, inUse);

    DB_DeleteAllData();
    DB_DeleteUnusedData();

    reader.finish();
    EXPECT_EQ(contentOf(db()), before);
    EXPECT_TRUE(ui->shown()[1].text.endsWith(kNothingDeleted));
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(FullFile, CleanUpThatFailsChangesNothing)
{
    // Hanna has no entry in a race, so the clean-up removes her before it reaches the clubs. The
    // undo has to bring her back.
    run(db(), "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) VALUES (8, 'Hinz', 2,"
              " 'Hanna', 1999)");
    // The trigger fires per deleted row, so there must be a removable club for it to refuse. ABORT
    // takes back just the failing statement; the earlier participant step is undone only by
    // rolling back the transaction.
    run(db(), "INSERT INTO Verein (VE_Name) VALUES ('Leerer Verein')");
    // The club step is refused: a rule that forbids removing clubs.
    run(db(), "CREATE TRIGGER keep_clubs BEFORE DELETE ON Verein BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    const QStringList before = contentOf(db());
    ScriptedUiGuard ui;
    ui->answerMessage(ui::Yes, kAskUnused).answerMessage(ui::Ok, kNothingDeleted);

    DB_DeleteUnusedData();

    EXPECT_EQ(contentOf(db()), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// One routine with the question it asks. The pointer refers to a constant of this namespace, which
// outlives the tests.
struct Refusal {
    const char *name;
    void (*routine)();
    const QString *question;
};

class AnswerNo : public ::testing::TestWithParam<Refusal> {};

TEST_P(AnswerNo, ChangesNothingAndOpensNoProgressWindow)
{
    RaceDayFixture day;
    const QStringList before = contentOf(day.db());
    ScriptedUiGuard ui;
    ui->answerMessage(ui::No, *GetParam().question);

    GetParam().routine();

    EXPECT_EQ(contentOf(day.db()), before);
    EXPECT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].style, ui::YesNo | ui::Critical);
    // progressOpen would also be false after a window that opened and closed again, so the
    // recorded starts are checked instead.
    EXPECT_TRUE(ui->progressStarts.empty());
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Routines, AnswerNo,
                         ::testing::Values(Refusal{"DeleteAll", &DB_DeleteAllData, &kAskAll},
                                           Refusal{"CleanUp", &DB_DeleteUnusedData, &kAskUnused}),
                         [](const auto &info) { return std::string(info.param.name); });

// The organiser text as the start-up left it, and the name its club is stored under.
struct Organiser {
    const char *name;
    const char *text;
    const char *club;
};

class CleanUp : public ::testing::TestWithParam<Organiser> {};

TEST_P(CleanUp, RemovesExactlyTheUnusedParticipantsAndClubsButNeverTheDefaults)
{
    RaceDayFixture day;
    dao::Database &d = day.db();
    OrganiserGuard organiser(QString::fromUtf8(GetParam().text));
    // "ohne Verein" loses its only participant to another club, so only being a
    // default record keeps it.
    run(d, "UPDATE Teilnehmer SET VE_REF = 2 WHERE TN_REF = 5");
    // This club has neither participants nor events; the organiser text alone protects it. The
    // match must ignore case, and a blank text must protect "Default Verein".
    run(d, "INSERT INTO Verein (VE_REF, VE_Name) VALUES (4, ?)", {QString::fromUtf8(GetParam().club)});
    run(d, "INSERT INTO Verein (VE_REF, VE_Name) VALUES (5, 'SV Leer')");      // only an unused participant
    run(d, "INSERT INTO Verein (VE_REF, VE_Name) VALUES (6, 'TSV Nirgends')"); // nothing at all
    run(d, "INSERT INTO Verein (VE_REF, VE_Name) VALUES (7, 'Ausrichter')");   // organises, no participants
    run(d, "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (3, 'Winterlauf', 7, 1)");
    // Participant 8 is the sole member of club 5, so that club becomes removable only once she is
    // gone: participants have to go before clubs. Participant 9 sits in club 2, which others keep
    // in use.
    run(d, "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) VALUES"
           " (8, 'Hinz', 5, 'Hanna', 1999), (9, 'Kunz', 2, 'Karl', 1980)");
    run(d, "INSERT INTO Chip (TN_REF, CH_ChipNummer) VALUES (8, 'A108')");
    const int entries = count(d, QStringLiteral("Wertung"));
    const int events = count(d, QStringLiteral("Veranstaltung"));
    const int splits = count(d, QStringLiteral("Zwischenzeit"));

    ScriptedUiGuard ui;
    ui->answerMessage(ui::Yes, kAskUnused).answerMessage(ui::Ok, kDoneUnused);
    DB_DeleteUnusedData();

    EXPECT_EQ(ui->shown().back().text, kDoneUnused);
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Information);
    EXPECT_EQ(rowsOf(d, "SELECT TN_REF, TN_Vorname FROM Teilnehmer").keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    // Of clubs 1 to 7, 5 and 6 go. Club 1 stays as a default, 2 and 3 through their participants,
    // 4 as the organiser and 7 through event 3.
    EXPECT_EQ(rowsOf(d, "SELECT VE_REF, VE_Name FROM Verein").keys(), (QList<int>{1, 2, 3, 4, 7}));
    // Chip A108 goes with its owner, participant 8.
    EXPECT_EQ(rowsOf(d, "SELECT CH_REF, CH_ChipNummer FROM Chip").values(), (QList<QString>{"A100", "A103"}));
    EXPECT_EQ(count(d, QStringLiteral("Wertung")), entries);
    EXPECT_EQ(count(d, QStringLiteral("Veranstaltung")), events);
    EXPECT_EQ(count(d, QStringLiteral("Zwischenzeit")), splits);
    EXPECT_FALSE(ui->progressOpen);
}

INSTANTIATE_TEST_SUITE_P(Organisers, CleanUp,
                         ::testing::Values(Organiser{"Named", "Veranstalter e.V.", "Veranstalter e.V."},
                                           Organiser{"OtherCase", "VERANSTALTER E.V.", "Veranstalter e.V."},
                                           Organiser{"Blank", "", "Default Verein"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

/*
 * Drives the series export window through its own controls and checks the series file it leaves
 * behind. Each window test scripts the answers to the expected dialogs first, because they come up
 * while the window opens or the button is pressed, then chooses race, association and run,
 * exports, and reads the file back. The fixture supplies the race data, the companion settings,
 * the series file and the window host. Byte comparisons of the file show that a refused or failed
 * export wrote nothing. The last test leaves the window out and checks the points lookup directly.
 */
#include "core/commandids.h"
#include "core/lastuser.h"
#include "online/frmExportSerienwertung.h"
#include "online/seriesdb.h"
#include "platform/widgets/KeyBox.h"
#include "seriesfile.h"
#include "support/ScriptedUi.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Landesverbands-Wertung gefunden!");
// The window adds a second line to this text. Scripted answers may name just a part of the
// message, so this much is enough to match it.
const QString kMissing = QStringLiteral("Datenbank von Quarvel Serie nicht gefunden!");

// The series race of the race day, a companion file beside it and the export
// window, worked through its controls.
class SeriesExport : public ::testing::Test {
protected:
    // The check of the series file already runs in here, at the first activation. A test that
    // expects a message from it has to script the answer before calling this.
    frmExportSerienwertung *open()
    {
        auto *w = new frmExportSerienwertung;
        PRJ_ShowDialogWindow(cmd::SeriesExport, w);
        return w;
    }
    // The user picks the row of the combo that shows text.
    void choose(QWidget *w, const char *comboName, const QString &text)
    {
        auto *combo = control<widgets::DataCombo>(w, QString::fromLatin1(comboName));
        // The first matching row wins. Without a match the failure is recorded but the test runs
        // on with the combo as it was, so later failures may only be consequences of this one.
        for (int row = 0; row < combo->rows(); ++row)
            if (combo->cellAt(row, QStringLiteral("Beschreibung")) == text)
                return pick(combo, row);
        ADD_FAILURE() << "no row " << text.toStdString() << " in " << comboName;
    }
    // Gives the texts in row order, so a comparison also checks the sorting, and an empty combo
    // gives an empty list.
    QStringList rowTexts(QWidget *w, const char *comboName)
    {
        auto *combo = control<widgets::DataCombo>(w, QString::fromLatin1(comboName));
        QStringList texts;
        for (int row = 0; row < combo->rows(); ++row)
            texts << combo->cellAt(row, QStringLiteral("Beschreibung"));
        return texts;
    }
    // Opens the window, chooses race, association and run, and exports.
    frmExportSerienwertung *exportRace(const QString &race,
                                       const QString &association = QStringLiteral("Alle Teilnehmer"),
                                       const QString &run = QStringLiteral("Import-Lauf: 1"))
    {
        // The export runs to its end inside press, dialogs included, so every answer must be
        // queued before this call. The window is returned still open, and a caller that opens
        // another one closes it first.
        frmExportSerienwertung *w = open();
        choose(w, "cboLauf", race);
        choose(w, "cboLandesverband", association);
        choose(w, "cboLaufAuswahl", run);
        press(w, QStringLiteral("cmdExport"));
        return w;
    }
    // Points of run 1 by surname.
    std::map<QString, int> runPoints(int run = 1)
    {
        // Someone without the run is left out, while someone exported with no points appears with
        // 0. Comparing the whole map therefore also proves who was not exported.
        std::map<QString, int> points;
        for (const auto &[name, person] : readSeriesFile(file.seriesPath()))
            if (person.runs.count(run))
                points[name] = person.runs.at(run).punkte;
        return points;
    }
    // Starts a case with no run data, as points left from the case before would bring up the
    // question about overwriting. The default table gives 10, 8 and 6 points for places 1 to 3, so
    // place 4 and later earn 0.
    void freshSeriesFile(const std::vector<std::pair<QVariant, QVariant>> &points = {{1, 10}, {2, 8}, {3, 6}})
    {
        QFile::remove(file.seriesPath());
        makeSeriesFile(file.seriesPath(), points);
    }
    // Makes another window active and then this one again.
    void activateAgain(QWidget *w)
    {
        // A subwindow that is active already gets no new activation, hence the detour over a
        // second window. The form's parent is the QMdiSubWindow that the area manages, so the
        // parent is what gets activated.
        auto *other = new MdiChild;
        PRJ_ShowDialogWindow(cmd::ChildClose + 1, other);
        host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(other->parentWidget()));
        host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    }

    // Members are destroyed in reverse order: the host goes first, while the series file and the
    // scripted dialogs still exist. Keep this order when adding members.
    ScriptedUiGuard ui;
    SeriesFixture file;
    WindowHost host;
};

using Points = std::map<QString, int>;

} // namespace

// Every class is ranked from place 1 on its own, and the resolution decides which times count as
// equal.
TEST_F(SeriesExport, RanksEachClassAmongTheExportedEntriesAndGivesThePointsOfThePlace)
{
    struct Case {
        const char *name;
        const char *resolution;
        // Value of PlPuZuord in the companion file: with "0" the place is looked up in the points
        // table, with "True" the place itself is written as the points.
        const char *placesAsPoints;
        Points expected;
    };
    // Equal times share a place and the places after them are skipped. In seconds Huber and
    // O'Neill are both 1, Meyer is 3 and Vogt 4, which gives 10, 10, 6 and 0; Thiel is 4 behind
    // three firsts. In milliseconds no two times are equal, so the places run 1, 2, 3, 4 and give
    // 10, 8, 6, 0.
    const Case cases[] = {
        // W35 reduce to 2712, 2712, 2713, 2720 and M40 to 100, 100, 100, 105.
        {"seconds, points table",
         "Sek",
         "0",
         {{"Huber", 10},
          {"O'Neill", 10},
          {"Meyer", 6},
          {"Vogt", 0},
          {"Lang", 10},
          {"Roth", 10},
          {"Sauer", 10},
          {"Thiel", 0}}},
        {"milliseconds, points table",
         "MillSek",
         "0",
         {{"Huber", 10},
          {"O'Neill", 8},
          {"Meyer", 6},
          {"Vogt", 0},
          {"Lang", 10},
          {"Roth", 8},
          {"Sauer", 6},
          {"Thiel", 0}}},
        {"seconds, places as points",
         "Sek",
         "True",
         {{"Huber", 1},
          {"O'Neill", 1},
          {"Meyer", 3},
          {"Vogt", 4},
          {"Lang", 1},
          {"Roth", 1},
          {"Sauer", 1},
          {"Thiel", 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshSeriesFile();
        // Both settings are in place before the window opens, so the result does not depend on
        // when the window reads them.
        storeSetting(kLastUserSection, kResolutionKeyName, QString::fromLatin1(c.resolution));
        file.setCompanion(QStringLiteral("PlPuZuord"), QString::fromLatin1(c.placesAsPoints));
        ui->answerMessage(ui::Ok, QStringLiteral("8 Teilnehmer exportiert, 0 übersprungen."));
        frmExportSerienwertung *w = exportRace(QStringLiteral("Serienlauf"));
        EXPECT_EQ(runPoints(), c.expected);
        // The list of starts grows with each case, so the last entry belongs to this one. The
        // steps are expected to be 8 each time, not 16 or 24, as they count for the latest run
        // only.
        EXPECT_EQ(ui->progressStarts.back(), 8);
        EXPECT_EQ(ui->progressSteps, 8);
        EXPECT_FALSE(ui->progressOpen);
        w->close();
    }

    // The row holds the person field for field, the class code and the run's
    // place text, gross time text and date; an apostrophe and a ";" stay intact.
    const SeriesPerson oneill = readSeriesFile(file.seriesPath()).at(QStringLiteral("O'Neill"));
    // The file keeps the surname in Vorname and the first name in Zuname. That is why the person
    // is found under O'Neill while zuname is Kate.
    EXPECT_EQ(oneill.zuname, QStringLiteral("Kate"));
    EXPECT_EQ(oneill.jahrgang, 1986);
    EXPECT_EQ(oneill.verein, QStringLiteral("Läufer's Treff; Ost"));
    EXPECT_EQ(oneill.altersklasse, QStringLiteral("W35"));
    ASSERT_EQ(oneill.runs.size(), 1u);
    EXPECT_EQ(oneill.runs.at(1).ort, QStringLiteral("21244/Buchholz"));
    // 45 minutes and 12 seconds are the 2712 seconds that O'Neill is ranked by in W35.
    EXPECT_EQ(oneill.runs.at(1).zeit, QStringLiteral("00:45:12"));
    EXPECT_EQ(oneill.runs.at(1).datum, QStringLiteral("12.05.2024"));
}

// Places count among one association's members: its first in a class is 1
// whoever finished ahead.
TEST_F(SeriesExport, AnAssociationRanksItsMembersAmongThemselves)
{
    struct Case {
        const char *association;
        Points expected;
    };
    // With Meyer out of the ranking, Vogt moves from place 4 to 3 and earns 6. Among the members
    // from Niedersachsen, Thiel has only Lang ahead and earns 8 for place 2. Huber and O'Neill
    // still tie, so whole seconds apply without the setting being stored here.
    const Case cases[] = {
        {"Bayern", {{"Huber", 10}, {"O'Neill", 10}, {"Vogt", 6}, {"Roth", 10}, {"Sauer", 10}}},
        {"Niedersachsen", {{"Meyer", 10}, {"Lang", 10}, {"Thiel", 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.association);
        freshSeriesFile();
        // The number is left out of the text because it differs between the cases: five members,
        // then three.
        ui->answerMessage(ui::Ok, QStringLiteral("Teilnehmer exportiert, 0 übersprungen."));
        exportRace(QStringLiteral("Serienlauf"), QString::fromUtf8(c.association))->close();
        EXPECT_EQ(runPoints(), c.expected);
    }

    // No member of the association: nothing is opened, nothing written.
    freshSeriesFile();
    // Comparing bytes also catches a write that would leave the rows looking the same.
    const QByteArray before = readAll(file.seriesPath());
    // The cases above have already started progress displays, so the test compares the count
    // instead of expecting an empty list.
    const std::size_t progressRuns = ui->progressStarts.size();
    ui->answerMessage(ui::Ok, kNoData);
    exportRace(QStringLiteral("Serienlauf"), QStringLiteral("Saarland"));
    EXPECT_EQ(readAll(file.seriesPath()), before);
    EXPECT_EQ(ui->progressStarts.size(), progressRuns);
}

// A person is recognised by name, year of birth and club. The class is not part of that, so
// Huber's row with W30 is the one updated although the race has her in W35.
TEST_F(SeriesExport, AReExportUpdatesTheRunOfEachPersonAndKeepsEverythingElse)
{
    // Huber is in the series already, with another class and a second run.
    {
        // The block closes this connection before the export opens the same file.
        auto series = dao::Database::openPlain(file.seriesPath(), dao::Database::Access::ReadWrite);
        series->execute(QStringLiteral("INSERT INTO teilnehmer (Vorname, Zuname, Jahrgang, Verein, Altersklasse, "
                                       "Lauf_2_punkte, Lauf_2_ort, Lauf_2_zeit, Lauf_2_datum) VALUES ('Huber', "
                                       "'Anna', 1985, 'SC Isartal', 'W30', 5, 'Altdorf', '00:50:00', '01.04.2024')"));
    }
    // No question about overwriting is expected here: Huber's points belong to run 2, and only
    // data in the chosen run count.
    ui->answerMessage(ui::Ok, QStringLiteral("8 Teilnehmer exportiert"));
    exportRace(QStringLiteral("Serienlauf"))->close();
    // Eight rows and not nine: Huber's existing row was filled in, not added a second time.
    EXPECT_EQ(readSeriesFile(file.seriesPath()).size(), 8u);

    // Vogt runs faster; Thiel's time is taken back.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 2700000, WT_Zeit = '00:45:00' WHERE TN_REF = 11"));
    // An entry with time 0 is not exported, which brings the count down from 8 to 7. Vogt's
    // 2700000 ms are 2700 seconds, now ahead of the 2712 of Huber and O'Neill.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 0 WHERE TN_REF = 15"));

    // "Nein" leaves the file as it was.
    const QByteArray before = readAll(file.seriesPath());
    ui->answerMessage(ui::No, QStringLiteral("Lauf enthält bereits Daten -\rDaten überschreiben?"));
    exportRace(QStringLiteral("Serienlauf"))->close();
    EXPECT_EQ(readAll(file.seriesPath()), before);

    // The answers are queued in the order of the dialogs: first the question, then the result.
    ui->answerMessage(ui::Yes, QStringLiteral("Daten überschreiben?"));
    ui->answerMessage(ui::Ok, QStringLiteral("7 Teilnehmer exportiert, 0 übersprungen."));
    exportRace(QStringLiteral("Serienlauf"))->close();
    const std::map<QString, SeriesPerson> people = readSeriesFile(file.seriesPath());
    EXPECT_EQ(people.size(), 8u);
    // Vogt is now first with 10, Huber and O'Neill share place 2 with 8, and Meyer falls to place
    // 4 with 0. Thiel's 0 was not computed again; it is left from the first export.
    EXPECT_EQ(runPoints(), (Points{{"Vogt", 10},
                                   {"Huber", 8},
                                   {"O'Neill", 8},
                                   {"Meyer", 0},
                                   {"Lang", 10},
                                   {"Roth", 10},
                                   {"Sauer", 10},
                                   {"Thiel", 0}}));
    EXPECT_EQ(people.at(QStringLiteral("Vogt")).runs.at(1).zeit, QStringLiteral("00:45:00"));
    // Not in the second export: the old values stay.
    EXPECT_EQ(people.at(QStringLiteral("Thiel")).runs.at(1).zeit, QStringLiteral("00:01:45"));
    const SeriesPerson &huber = people.at(QStringLiteral("Huber"));
    // The export changes only the columns of its run in an existing row, so the class stays W30
    // and run 2 keeps its values.
    EXPECT_EQ(huber.altersklasse, QStringLiteral("W30"));
    ASSERT_EQ(huber.runs.count(2), 1u);
    EXPECT_EQ(huber.runs.at(2).punkte, 5);
    EXPECT_EQ(huber.runs.at(2).ort, QStringLiteral("Altdorf"));
    EXPECT_EQ(huber.runs.at(2).zeit, QStringLiteral("00:50:00"));
}

// The net basis ranks in net order and leaves out an entry without a net time;
// the time written is the gross time text.
TEST_F(SeriesExport, TheScoringBasisDecidesTheEntriesAndTheirOrder)
{
    struct Case {
        const char *name;
        const char *basis;
        const char *race;
        Points expected;
        std::map<QString, QString> times;
    };
    // Basis "1" ranks by gross time, "2" by net time. Over 10 km Carstens passes Albers on the net
    // basis although the gross text is 1:40 slower. Over 5 km Albers has no gross time but a net
    // time, and so is still ranked first and written with 00:00:00.
    const Case cases[] = {
        {"gross",
         "1",
         "10 km",
         {{"Fuchs", 10}, {"Albers", 8}, {"Carstens", 6}, {"Brandt", 10}},
         {{"Albers", "00:40:00"}, {"Carstens", "00:41:40"}}},
        {"net",
         "2",
         "10 km",
         {{"Fuchs", 10}, {"Carstens", 8}, {"Albers", 6}, {"Brandt", 10}},
         {{"Albers", "00:40:00"}, {"Carstens", "00:41:40"}}},
        {"net, an entry without net time",
         "2",
         "5 km",
         {{"Albers", 10}, {"Carstens", 8}},
         {{"Albers", "00:00:00"}, {"Carstens", "00:26:40"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshSeriesFile();
        storeSetting(kLastUserSection, kScoringBasisKeyName, QString::fromLatin1(c.basis));
        ui->answerMessage(ui::Ok, QStringLiteral("Teilnehmer exportiert, 0 übersprungen."));
        exportRace(QString::fromLatin1(c.race))->close();
        EXPECT_EQ(runPoints(), c.expected);
        const std::map<QString, SeriesPerson> people = readSeriesFile(file.seriesPath());
        for (const auto &[name, time] : c.times)
            EXPECT_EQ(people.at(name).runs.at(1).zeit, time) << name.toStdString();
    }
}

TEST_F(SeriesExport, OffersTheRunsOfTheSeriesAndRefusesAnExportWithoutOne)
{
    // The number of runs is kept as text in the companion file. Zero and a text that is no number
    // both leave the combo empty instead of raising an error.
    const std::pair<const char *, QStringList> cases[] = {
        {"1", {QStringLiteral("Import-Lauf: 1")}},
        {"3", {QStringLiteral("Import-Lauf: 1"), QStringLiteral("Import-Lauf: 2"), QStringLiteral("Import-Lauf: 3")}},
        {"0", {}},
        {"viele", {}},
    };
    for (const auto &[runs, offered] : cases) {
        SCOPED_TRACE(runs);
        file.setCompanion(QStringLiteral("MaxLaufErf"), QString::fromLatin1(runs));
        frmExportSerienwertung *w = open();
        EXPECT_EQ(rowTexts(w, "cboLaufAuswahl"), offered);
        w->close();
    }

    // No run chosen: the message, and the file is not even opened.
    file.setCompanion(QStringLiteral("MaxLaufErf"), QStringLiteral("3"));
    // Three runs are on offer here, so the refusal comes from the missing choice and not from an
    // empty list. The window does not preselect a run.
    const QByteArray before = readAll(file.seriesPath());
    frmExportSerienwertung *w = open();
    choose(w, "cboLauf", QStringLiteral("Serienlauf"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Import-Lauf auswählen!"));
    press(w, QStringLiteral("cmdExport"));
    EXPECT_EQ(readAll(file.seriesPath()), before);
    EXPECT_TRUE(ui->progressStarts.empty());
}

TEST_F(SeriesExport, AMissingFileIsShownRedAndRefusedAtEveryActivation)
{
    const QString path = file.seriesPath();
    const QString moved = path + QStringLiteral(".weg");
    // The file is renamed rather than deleted so that it can be put back and found again further
    // down.
    ASSERT_TRUE(QFile::rename(path, moved));
    ui->answerMessage(ui::Ok, kMissing);
    frmExportSerienwertung *w = open();
    auto *label = control<QLabel>(w, QStringLiteral("lblSerDatabase"));
    auto *button = control<QPushButton>(w, QStringLiteral("cmdExport"));
    EXPECT_EQ(label->text(), path + QStringLiteral(" - nicht gefunden!"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(ui->shown().back().text, kMissing + QStringLiteral("\rKein Datenexport möglich!"));
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Critical);

    // The message comes again with each activation while the file is missing. That all answers are
    // used up proves it was shown this second time.
    ui->answerMessage(ui::Ok, kMissing);
    activateAgain(w);
    EXPECT_TRUE(ui->allAnswersUsed());

    ASSERT_TRUE(QFile::rename(moved, path));
    // No answer is queued here, since finding the file brings no message; label and button recover
    // by activation alone, without reopening the window.
    activateAgain(w);
    EXPECT_EQ(label->text(), path + QStringLiteral(" - gefunden!"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(button->isEnabled());
}

// Whatever is wrong with the file, the export ends in the error dialog before
// its first write, and the file stays as it was.
TEST_F(SeriesExport, AFaultOfTheSeriesFileEndsTheExportWithNothingWritten)
{
    ShortLockWait shortWait;
    // Another program with the file open: reading, writing, or holding it whole.
    struct Holder {
        std::unique_ptr<dao::Database> db;
        void hold(const QString &path, bool write, dao::Lock lock)
        {
            db = dao::Database::openPlain(path, dao::Database::Access::ReadWrite);
            db->beginTrans(lock);
            // A deferred transaction takes its lock only with its first access, so this read is
            // what makes the hold real.
            db->openRecordset(QStringLiteral("SELECT count(*) FROM teilnehmer"));
            // The insert is never committed; the pending write is what the export runs into.
            if (write)
                db->execute(QStringLiteral("INSERT INTO Punkteverteilung VALUES (9, 1)"));
        }
    } other;
    struct Case {
        const char *name;
        std::function<void(const QString &)> arrange;
        const char *run;
        int error;
    };
    // Each case spoils the file through arrange, except "no column of the run", where the chosen
    // run is the fault: an unknown column name is taken for a parameter without a value, hence
    // TooFewParameters.
    const Case cases[] = {
        {"no database", [](const QString &p) { writePlain(p, QByteArray(3000, 'x')); }, "Import-Lauf: 1",
         err::InvalidFileFormat},
        {"no table teilnehmer",
         [](const QString &p) {
             // The connection is a temporary that closes at the end of the statement, so the
             // export meets the missing table and not a file in use.
             dao::Database::openPlain(p, dao::Database::Access::ReadWrite)
                 ->execute(QStringLiteral("DROP TABLE teilnehmer"));
         },
         "Import-Lauf: 1", err::TableNotFound},
        {"no points table",
         [](const QString &p) {
             dao::Database::openPlain(p, dao::Database::Access::ReadWrite)
                 ->execute(QStringLiteral("DROP TABLE Punkteverteilung"));
         },
         "Import-Lauf: 1", err::TableNotFound},
        {"no column of the run", [](const QString &) {}, "Import-Lauf: 4", err::TooFewParameters},
        {"another program reads", [&](const QString &p) { other.hold(p, false, dao::Lock::Deferred); },
         "Import-Lauf: 1", err::FileInUse},
        {"another program writes", [&](const QString &p) { other.hold(p, true, dao::Lock::Deferred); },
         "Import-Lauf: 1", err::FileInUse},
        {"another program holds it", [&](const QString &p) { other.hold(p, false, dao::Lock::Exclusive); },
         "Import-Lauf: 1", err::FileInUse},
    };
    // Makes the window offer run 4, for which the series file has no columns.
    file.setCompanion(QStringLiteral("MaxLaufErf"), QStringLiteral("4"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshSeriesFile();
        c.arrange(file.seriesPath());
        // Taken after arrange, so the comparison is with the spoiled file and not with the fresh
        // one.
        const QByteArray before = readAll(file.seriesPath());
        ui->answerError(QStringLiteral("w"), QStringLiteral("cmdExport_Click"));
        exportRace(QStringLiteral("Serienlauf"), QStringLiteral("Alle Teilnehmer"), QString::fromLatin1(c.run))
            ->close();
        // Stops here if no error came, because back() on an empty list is undefined.
        ASSERT_FALSE(ui->errors().empty());
        EXPECT_EQ(ui->errors().back().number, c.error);
        EXPECT_FALSE(ui->progressOpen);
        EXPECT_EQ(readAll(file.seriesPath()), before);
        // Ends the other program's transaction and connection, so that the next case and the
        // export after the loop find the file free.
        other.db.reset();
    }
    // Once the other program lets go, the export goes through.
    freshSeriesFile();
    ui->answerMessage(ui::Ok, QStringLiteral("8 Teilnehmer exportiert, 0 übersprungen."));
    exportRace(QStringLiteral("Serienlauf"));
    EXPECT_EQ(runPoints().size(), 8u);
}

// A person the file refuses is counted, skipped and named with the reason;
// the others are written.
TEST_F(SeriesExport, APersonTheFileRefusesIsSkippedCountedAndNamed)
{
    // This file keys the time text: O'Neill's "00:45:12" is Huber's, and Roth
    // and Sauer have Lang's "00:01:40". O'Neill has a row of an earlier run,
    // whose update the key refuses; Roth and Sauer have no row to update.
    {
        auto series = dao::Database::openPlain(file.seriesPath(), dao::Database::Access::ReadWrite);
        series->execute(QStringLiteral("CREATE UNIQUE INDEX EineZeit ON teilnehmer (Lauf_1_zeit)"));
        // This row has no time for run 1 yet, so the new index accepts it. Name, year and club
        // match O'Neill, which leads the export to the update that the index then refuses.
        series->execute(QStringLiteral("INSERT INTO teilnehmer (Vorname, Zuname, Jahrgang, Verein, Altersklasse, "
                                       "Lauf_2_punkte) VALUES ('O''Neill', 'Kate', 1986, 'Läufer''s Treff; Ost', "
                                       "'W35', 8)"));
    }
    // Reason given for Roth and Sauer: the file reports a duplicate, yet no row of theirs exists
    // that could be updated.
    const QString noRow = QStringLiteral("Die Datenbank von Quarvel Serie weist die Zeile als doppelt ab, hat aber "
                                         "keine Zeile mit diesem Namen, Jahrgang und Verein.");
    ui->answerMessage(ui::Ok, QStringLiteral("5 Teilnehmer exportiert, 3 übersprungen."));
    exportRace(QStringLiteral("Serienlauf"));
    // Places are worked out over all eight entries before anyone is skipped: Meyer keeps place 3
    // and 6 points although O'Neill was not written.
    EXPECT_EQ(runPoints(), (Points{{"Huber", 10}, {"Meyer", 6}, {"Vogt", 0}, {"Lang", 10}, {"Thiel", 0}}));
    EXPECT_EQ(ui->messages().back(),
              QStringLiteral("5 Teilnehmer exportiert, 3 übersprungen.\r\r"
                             "Teilnehmer O'Neill, Kate (1986, Läufer's Treff; Ost): Die Änderungen wurden nicht "
                             "durchgeführt, weil sie zu doppelten Werten im Index, Primärschlüssel oder in der "
                             "Beziehung führen würden. (Feld \"1 zeit\")\r"
                             "Teilnehmer Roth, Uwe (1981, SC Isartal): ") +
                  noRow + QStringLiteral("\rTeilnehmer Sauer, Kai (1982, Läufer's Treff; Ost): ") + noRow);
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
}

// Putting the current event back takes its races along, so a race of another
// event is never left chosen.
TEST_F(SeriesExport, ActivationPutsTheCurrentEventBackWithItsRaces)
{
    frmExportSerienwertung *w = open();
    // Box 3 follows the event and box 0 the chosen race.
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(rowTexts(w, "cboLauf"),
              (QStringList{QStringLiteral("10 km"), QStringLiteral("5 km"), QStringLiteral("Serienlauf")}));
    choose(w, "cboVeranstaltung", QStringLiteral("Herbstlauf"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"))->text(),
              QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(rowTexts(w, "cboLauf"), QStringList{QStringLiteral("10 km")});
    choose(w, "cboLauf", QStringLiteral("10 km"));
    // Both events have a race called "10 km", so the text alone would not tell them apart; the
    // number in box 0 does.
    EXPECT_EQ(boxText(w, 0), QStringLiteral("3"));

    activateAgain(w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"))->text(),
              QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(rowTexts(w, "cboLauf").size(), 3);
    // The list of races is filled again but none is chosen, so the user has to pick one before
    // exporting.
    EXPECT_EQ(boxText(w, 0), QString());

    // An unknown current event shows as such.
    storeSetting(kLastUserSection, kCurrentEventKeyName, QStringLiteral("77"));
    activateAgain(w);
    // The backslashes keep the compiler from reading two question marks and a dash as a trigraph;
    // the text shown is a dash, three question marks and a dash.
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"))->text(), QStringLiteral("-?\?\?-"));
}

TEST_F(SeriesExport, ClosesFromItsMenuAndComesBackWhereItWas)
{
    frmExportSerienwertung *w = open();
    // A tool id the window does not know brings a message and leaves the window open; only
    // ChildClose closes it.
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    w->commandBar()->click(4711);
    // The frame in the area is moved, not the form inside it. The position is stored on closing at
    // 15 units per pixel: 90 becomes 1350 and 60 becomes 900.
    w->parentWidget()->move(90, 60);
    w->commandBar()->click(cmd::ChildClose);
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
    EXPECT_EQ(storedSetting(QStringLiteral("EXPSER"), QStringLiteral("Form Left")), QStringLiteral("1350"));
    EXPECT_EQ(storedSetting(QStringLiteral("EXPSER"), QStringLiteral("Form Top")), QStringLiteral("900"));
}

TEST(SeriesPointsTable, APlaceTheTableDoesNotListEarnsNothing)
{
    struct Case {
        const char *name;
        std::vector<std::pair<QVariant, QVariant>> table;
        std::map<qint64, qint64> expected;
    };
    // A gap earns 0 and not the points of a neighbouring place, as place 4 between 3 and 5 shows.
    // A row without a place must not count as place 0, and place 6 without points earns 0. The
    // negative and the very large place must not disturb the others.
    const Case cases[] = {
        {"empty", {}, {{1, 0}, {4, 0}}},
        {"place 4 missing, odd places",
         {{1, 10}, {2, 8}, {3, 6}, {5, 4}, {1000000, 1}, {-3, 7}, {QVariant(), 9}, {6, QVariant()}},
         {{0, 0}, {1, 10}, {3, 6}, {4, 0}, {5, 4}, {6, 0}, {7, 0}, {1000000, 1}, {1000001, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Serie.db"));
        makeSeriesFile(path, c.table);
        // Declared after the folder, so the database is closed before the folder is deleted.
        SeriesDatabase series(path);
        const SeriesPoints points = series.points();
        for (const auto &[place, expected] : c.expected)
            EXPECT_EQ(points.forPlace(place), expected) << place;
        // With no participants in the file the sum is 0, not an error.
        EXPECT_EQ(series.runPointSum(1), 0);
    }
}

/*
 * Checks the start list for a stopwatch: which entries reach the text file, in what order, and
 * which clock time each one gets. The export function, its clock arithmetic and its start time
 * parser are called directly first; then the same export is driven through its window by picking
 * rows, typing and pressing buttons. The tests share a fixture with a race day database, a
 * temporary folder and scripted dialogs, whose answers have to be queued before the call that
 * opens the dialog. The current event comes from a stored setting, which is written before a
 * window is built.
 */
#include "core/lastuser.h"
#include "imports/frmExportStoppuhrStarterList.h"
#include "imports/starterlist.h"
#include "platform/base/userfolders.h"
#include "platform/widgets/MaskedEdit.h"
#include "support/LockedPath.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Members are built from top to bottom, so folder has to stand before file, which asks it for a
// path. That path names no file until something writes one; several tests check that a refused
// export leaves it missing.
class StarterList : public ::testing::Test {
protected:
    // Only the entries a test adds.
    void clearEntries()
    {
        race->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
        race->execute(QStringLiteral("DELETE FROM Wertung"));
    }
    void addEntry(int wt, int startNr, qint64 grossMs, int la = 1, int kl = 1, int di = 1)
    {
        // wt goes in twice, as the first and the fifth value, so a test needs one number per
        // entry. Without further arguments the entry belongs to race 1 and class 1.
        race.addEntry({wt, la, kl, di, wt, startNr, 0, grossMs, 0});
    }

    void SetUp() override
    {
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    }

    ScriptedUiGuard ui;
    RaceDayFixture race;
    TempFolder folder;
    QString file = folder.file(QStringLiteral("starter.txt"));
};

TEST_F(StarterList, ThePursuitExampleIsWrittenByteForByte)
{
    clearEntries();
    // The first row is the zero point and gets the start time itself. The others follow by their
    // gap to it: 3784400 - 3723400 = 61000 ms gives 10:01:01, and 3905400 - 3723400 = 182000 ms
    // gives 10:03:02.
    addEntry(1, 12, 3723400);
    addEntry(2, 7, 3784400);
    addEntry(3, 31, 3905400);
    addEntry(4, 40, 0); // no gross time: never written
    ASSERT_TRUE(MakeStoppuhrStartListe(1, 1, 0, QStringLiteral("10:00:00"), file));
    EXPECT_EQ(readAll(file), QByteArray("12;12;10:00:00\r\n7;7;10:01:01\r\n31;31;10:03:02\r\n"));
    // One progress run with a total of 3: the entry without a gross time is left out before the
    // total is set, so steps and total agree.
    EXPECT_EQ(ui->progressStarts, std::vector<int>{3});
    EXPECT_EQ(ui->progressSteps, 3);
    EXPECT_FALSE(ui->progressOpen);
}

TEST(StarterClock, GapsRoundToWholeSecondsAndTheClockWraps)
{
    struct Case {
        int start;
        qint64 offsetMs;
        const char *clock;
    };
    const int ten = 10 * 3600;
    // Halves go to the even second: 1500 ms and 2500 ms both become 2 s, and 500 ms becomes 0.
    // Sums outside the day wrap both ways: 86399 + 2 passes midnight to 00:00:01, 0 - 1 falls back
    // to 23:59:59, and 10 h + 15 h is 01:00:00.
    const Case cases[] = {
        {ten, 1700, "10:00:02"},    {ten, 1200, "10:00:01"},
        {ten, 500, "10:00:00"},     {ten, 1500, "10:00:02"},
        {ten, 2500, "10:00:02"},    {ten, 3723400 - 3723400, "10:00:00"},
        {86399, 2000, "00:00:01"},  {0, -1000, "23:59:59"},
        {ten, -600000, "09:50:00"}, {ten, 15 * 3600 * 1000LL, "01:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.offsetMs));
        EXPECT_EQ(starterClock(c.start, c.offsetMs), QString::fromLatin1(c.clock));
    }
}

TEST(StarterClock, StartTimesMustBeCompleteTimesOfDay)
{
    EXPECT_EQ(startTimeSeconds(QStringLiteral("00:00:00")), 0);
    EXPECT_EQ(startTimeSeconds(QStringLiteral("23:59:59")), 86399);
    // The underscores are what an edit mask leaves in places not typed. The others are an hour,
    // minute or second one past its range, a time without seconds, and wrong separators.
    for (const char *bad : {"1_:00:00", "__:__:__", "24:00:00", "10:60:00", "10:00:60", "10:00", "10-00-00"})
        EXPECT_FALSE(startTimeSeconds(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST_F(StarterList, AllRacesComeRaceByRaceMeasuredFromTheFirstRow)
{
    // The fixture: race 1 #103 1 s, #101 2400 s, #102 2500 s, #104 2700 s;
    // race 2 #201 1500 s, #203 1600 s; race 3 belongs to the other event.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1800000 WHERE WT_REF = 3"));
    // An entry without a start number is still written, with 0 in both number columns.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL WHERE WT_REF = 8"));
    // Race 0 and class 0 mean no restriction. The update above makes #103 the zero point at 1800
    // s, so #101 at 2400 s starts 600 s later. Race 2 is measured from the same row, not from its
    // own first one: #201 at 1500 s lies 300 s before it and gets 09:55:00.
    ASSERT_TRUE(MakeStoppuhrStartListe(1, 0, 0, QStringLiteral("10:00:00"), file));
    EXPECT_EQ(readAll(file), QByteArray("103;103;10:00:00\r\n101;101;10:10:00\r\n102;102;10:11:40\r\n"
                                        "104;104;10:15:00\r\n201;201;09:55:00\r\n0;0;09:56:40\r\n"));

    // With class 2 chosen, #104 is the only row left and so becomes the zero point; its 2700 s no
    // longer matter.
    ASSERT_TRUE(MakeStoppuhrStartListe(1, 1, 2, QStringLiteral("08:00:00"), file));
    EXPECT_EQ(readAll(file), QByteArray("104;104;08:00:00\r\n"));
}

TEST_F(StarterList, NothingToWriteOrAFailedWriteKeepsTheOldFile)
{
    writePlain(file, "alt\r\n");
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten für die Stoppuhr Starterliste gefunden!"));
    // Race 1 does not belong to event 2, so no row is found. The old content has to survive, which
    // means the file may not be opened for writing before there are rows.
    EXPECT_FALSE(MakeStoppuhrStartListe(2, 1, 0, QStringLiteral("10:00:00"), file));
    EXPECT_EQ(readAll(file), QByteArray("alt\r\n"));

    {
        // The lock lasts for this block only, so the read after it sees the folder unlocked.
        // Without the assertion below, a lock that did not take hold would let the export succeed
        // and blur the cause of the failure.
        LockedPath locked(folder.path());
        ASSERT_TRUE(locked.locked());
        ui->answerError(QStringLiteral("w"), QStringLiteral("MakeStoppuhrStartListe"));
        EXPECT_FALSE(MakeStoppuhrStartListe(1, 1, 0, QStringLiteral("10:00:00"), file));
        EXPECT_FALSE(ui->progressOpen);
    }
    EXPECT_EQ(readAll(file), QByteArray("alt\r\n"));
}

class StarterListWindow : public StarterList {
protected:
    void SetUp() override
    {
        // The base class stores the current event, which the window needs when it fills its race
        // list.
        StarterList::SetUp();
        window = new frmExportStoppuhrStarterList;
        window->show();
    }
    // The QPointer turns null if the window is already gone, and deleting null does nothing.
    // TearDown runs before the members are destroyed, so the window never outlives the database it
    // reads.
    void TearDown() override { delete window.data(); }

    widgets::DataCombo *combo(const char *name)
    {
        return control<widgets::DataCombo>(window, QString::fromLatin1(name));
    }
    void setFile(const QString &path) { control<QLineEdit>(window, QStringLiteral("edtFilename"))->setText(path); }
    void typeStart(const QString &text)
    {
        auto *box = control<widgets::MaskedEdit>(window, QStringLiteral("edtStartzeit"));
        // The box is emptied and the cursor put in front, so that the keys fill the mask from its
        // first place: "093000" becomes 09:30:00, while "1" leaves it incomplete.
        box->setText(QString());
        box->setFocus();
        box->setCursorPosition(0);
        QTest::keyClicks(box, text);
    }

    QPointer<frmExportStoppuhrStarterList> window;
};

TEST_F(StarterListWindow, ExportRefusesWhatIsMissingAndWritesWhatWasChosen)
{
    EXPECT_EQ(combo("cboLauf_0")->cellAt(0, QStringLiteral("Beschreibung")), QStringLiteral("Alle Läufe"));
    EXPECT_EQ(combo("cboLauf_0")->rows(), 3); // "Alle Läufe" and the two races of event 1

    // The checks come in a fixed order, file name, race, start time, and each refusal shows one
    // message. A step therefore supplies what the last one lacked and meets the next message.
    ui->answerMessage(ui::Ok, QStringLiteral("Kein gültiger Dateiname!"));
    press(window, QStringLiteral("cmdExport"));
    setFile(file);
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
    press(window, QStringLiteral("cmdExport"));

    pick(combo("cboLauf_0"), 1); // race 1: its classes behind a blank row
    EXPECT_EQ(boxText(window, 0), QStringLiteral("1"));
    EXPECT_EQ(boxText(window, 1), QStringLiteral("0"));
    EXPECT_EQ(combo("cboAltersklasse")->cellAt(1, QStringLiteral("Beschreibung")), QStringLiteral("Frauen 30 (W30)"));
    pick(combo("cboAltersklasse"), 1);
    EXPECT_EQ(boxText(window, 1), QStringLiteral("2"));

    // The first text leaves the mask unfinished; the second fills it but is no time of day.
    for (const QString &bad : {QStringLiteral("1"), QStringLiteral("240000")}) {
        typeStart(bad);
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine gültige Startzeit angeben!"));
        press(window, QStringLiteral("cmdExport"));
    }
    EXPECT_FALSE(QFile::exists(file));

    typeStart(QStringLiteral("093000"));
    ui->answerMessage(ui::Ok, QStringLiteral("Daten exportiert!"));
    press(window, QStringLiteral("cmdExport"));
    EXPECT_EQ(readAll(file), QByteArray("104;104;09:30:00\r\n"));
}

// GIVEN "Männer 30" in both races of the current event and in the other
// event's race, WHEN the user picks "Alle Läufe", THEN the class list holds
// the current event's classes only, "Männer 30" of each race showing its
// race, and a pick of each row writes the starters of that row's class.
TEST_F(StarterListWindow, AllRacesOffersTheEventsClassesEachShowingItsRace)
{
    race->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                 "VALUES (5, 2, 2, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5)"));
    race->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (6, '5', 5, '5 km')"));
    clearEntries();
    // Without a class the first row is 101 at 2400 s, so 205 at 1500 s lies 900 s before it and
    // gets 09:45:00. With its own class picked, 205 is the first row and gets 10:00:00.
    addEntry(1, 101, 2400000, 1, 1, 1); // 10 km, Männer 30
    addEntry(2, 104, 2700000, 1, 2, 3); // 10 km, Frauen 30
    addEntry(3, 205, 1500000, 2, 5, 6); // 5 km, Männer 30
    addEntry(4, 301, 2450000, 3, 4, 5); // the other event's Männer 30
    setFile(file);
    typeStart(QStringLiteral("100000"));
    pick(combo("cboLauf_0"), 0);
    ASSERT_EQ(boxText(window, 0), QStringLiteral("0"));
    widgets::DataCombo *classes = combo("cboAltersklasse");
    QStringList listed = listedTexts(classes);
    // Sorted, so the comparison does not depend on the order in which the window lists the
    // classes.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral(" "), QStringLiteral("Frauen 30 (W30)"),
                                   QStringLiteral("Männer 30 (M30) (10 km)"), QStringLiteral("Männer 30 (M30) (5 km)"),
                                   QStringLiteral("Männer Hauptklasse (MHK)")}));

    const struct {
        const char *row;
        QByteArray written;
    } cases[] = {
        {"Männer 30 (M30) (10 km)", "101;101;10:00:00\r\n"},
        {"Männer 30 (M30) (5 km)", "205;205;10:00:00\r\n"},
        {" ", "101;101;10:00:00\r\n104;104;10:05:00\r\n205;205;09:45:00\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const int row = listedTexts(classes).indexOf(QString::fromUtf8(c.row));
        ASSERT_GE(row, 0);
        pick(classes, row);
        ui->answerMessage(ui::Ok, QStringLiteral("Daten exportiert!"));
        press(window, QStringLiteral("cmdExport"));
        EXPECT_EQ(readAll(file), c.written);
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

// The file button proposes the file the box names, else a name of the
// window's own after the chosen race; never a bare folder.
TEST_F(StarterListWindow, TheFileButtonProposesTheBoxOrANameOfItsOwn)
{
    auto proposal = [&] {
        // An empty answer cancels the dialog, so the box keeps its text and the proposals can be
        // asked for one after the other.
        ui->answerFile(QString());
        press(window, QStringLiteral("cmdGetFilename"));
        return ui->shown().back().text;
    };
    EXPECT_EQ(proposal(), documentsFile(QStringLiteral("Stoppuhr Starterliste.txt")));
    pick(combo("cboLauf_0"), 1);
    EXPECT_EQ(proposal(), documentsFile(QStringLiteral("10 km - Stoppuhr Starterliste.txt")));
    setFile(file);
    EXPECT_EQ(proposal(), file);
    // A cancelled dialog keeps the box.
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtFilename"))->text(), file);
}

TEST_F(StarterListWindow, AnotherEventClearsTheChosenRaceAndUnknownEventsShowMarks)
{
    setFile(file);
    pick(combo("cboLauf_0"), 1);
    const int otherEvent = combo("cboVeranstaltung_0")->cellAt(1, QStringLiteral("REF")).toInt();
    ASSERT_EQ(otherEvent, 2);
    pick(combo("cboVeranstaltung_0"), 1);
    EXPECT_EQ(boxText(window, 3), QStringLiteral("2"));
    EXPECT_EQ(boxText(window, 0), QString());
    EXPECT_EQ(combo("cboLauf_0")->text(), QString());
    EXPECT_EQ(combo("cboLauf_0")->rows(), 2);
    // The race box is empty now, which is not the same as the "0" of "Alle Läufe", so the export
    // refuses. The file name was set first, since its check would otherwise come before this one.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
    press(window, QStringLiteral("cmdExport"));

    control<QLineEdit>(window, QStringLiteral("edtDisplay_3"))->setText(QStringLiteral("99"));
    // The backslashes keep the question marks from being read together with the minus as a
    // trigraph, which would turn them into another character.
    EXPECT_EQ(combo("cboVeranstaltung_0")->text(), QStringLiteral("-?\?\?-"));

    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    window->commandBar()->click(4711);
}

// Another event made current while the window was in the background: at
// its activation the window shows that event's races, and a race chosen for
// the event before is no longer chosen.
TEST_F(StarterList, AnotherEventMadeCurrentBringsItsOwnRacesAtActivation)
{
    WindowHost host;
    auto *w = new frmExportStoppuhrStarterList;
    host.area.addSubWindow(w)->show();
    auto *races = control<widgets::DataCombo>(w, QStringLiteral("cboLauf_0"));
    control<QLineEdit>(w, QStringLiteral("edtFilename"))->setText(file);
    pick(races, 1);
    ASSERT_EQ(boxText(w, 0), QStringLiteral("1"));
    // Activation alone must not reset the choice; only a changed event does, as the second
    // activation shows.
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1")) << "the same event keeps the race chosen";

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(boxText(w, 0), QString());
    EXPECT_EQ(races->rows(), 2); // "Alle Läufe" and the one race of event 2
    EXPECT_EQ(races->text(), QString());
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
    press(w, QStringLiteral("cmdExport"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(ui->allAnswersUsed());
}

} // namespace

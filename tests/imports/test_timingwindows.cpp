/*
 * Drives the import windows as a user would, picking an event and a race, choosing a file and
 * pressing the buttons, with scripted answers standing in for dialogs and message boxes. The
 * checks cover what the windows show, what they refuse, and what an import leaves in the log, the
 * database and the printed or saved report. An answer has to be queued before the press that asks
 * for it. The file name goes in first, then the race, since the import button checks them in that
 * order.
 */
#include "core/commandids.h"
#include "imports/TimingImportFrame.h"
#include "imports/frmWertEinlesen.h"
#include "imports/frmZunkettEinlesen.h"
#include "imports/importswindows.h"
#include "platform/base/userfolders.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/PrintTarget.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"
#include "timingtesting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Shown after an import that ran, even if single records were refused. The lines are separated by
// a bare \r, and the comparison is exact.
const QString kRead = QStringLiteral("Datei eingelesen!\rBitte beachten Sie die Programmausgaben\rim Ausgabefenster");

// Holds what a window needs to run in a test: an area to open in, a race-day database, a folder
// for files and a script of answers. Tests find controls by object name, so renaming a control in
// a window breaks them.
class TimingWindow : public ::testing::Test {
protected:
    // Looks the window up in the module's own table, so the test also covers the entry that ties a
    // command id to its factory. One entry may serve several ids; the id is passed on when the
    // window is shown. A missing entry records a failure and returns null.
    QWidget *open(int id)
    {
        for (const WindowEntry &entry : importsWindows()) {
            if (std::find(entry.ids.begin(), entry.ids.end(), id) != entry.ids.end()) {
                QWidget *w = entry.factory();
                PRJ_ShowDialogWindow(id, w);
                return w;
            }
        }
        ADD_FAILURE() << "no window for " << id;
        return nullptr;
    }
    widgets::DataCombo *combo(QWidget *w, const char *name) { return control<widgets::DataCombo>(w, name); }
    // The user picks the file with the file button.
    void chooseFile(QWidget *w, const QString &button, const QString &path)
    {
        // The answer must be waiting before the button is pressed, because the file dialog is
        // asked for during the click.
        ui->answerFile(path);
        press(w, button);
    }
    QString placeOf(int wt)
    {
        return value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = ?"), {wt}).toString();
    }

    // Members are destroyed in reverse order. The host is declared last and so goes first, while
    // the database, the folder and the scripted answers still exist.
    ScriptedUiGuard ui;
    TempFolder folder;
    RaceDayFixture file;
    WindowHost host;
};

TEST_F(TimingWindow, BothWindowsOpenOnTheCurrentEventAndFit)
{
    QWidget *stopwatch = open(cmd::StopwatchImport);
    // The title really ends in a space.
    EXPECT_EQ(stopwatch->windowTitle(), QStringLiteral("Stoppuhr einlesen "));
    EXPECT_EQ(combo(stopwatch, "cboVeranstaltung")->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    // Box 3 shows the reference of the event and box 4 that of the race. A new window has the
    // current event and no race.
    EXPECT_EQ(boxText(stopwatch, 3), QStringLiteral("1"));
    EXPECT_EQ(boxText(stopwatch, 4), QString());
    auto *races = combo(stopwatch, "cboLauf");
    // Two races and, in front of them, a row for booking by start number across all races. In this
    // window race 1 is therefore row 1, while in the time-file window it is row 0.
    ASSERT_EQ(races->rows(), 3);
    EXPECT_EQ(races->cellAt(0, QStringLiteral("Beschreibung")), QStringLiteral("Einbuchung über Startnummer"));
    EXPECT_EQ(races->cellAt(2, QStringLiteral("REF")), QStringLiteral("2"));
    EXPECT_FALSE(control<QCheckBox>(stopwatch, QStringLiteral("chkZwischenwertung"))->isChecked());

    QWidget *timeFile = open(cmd::TimeFileImport);
    EXPECT_EQ(timeFile->windowTitle(), QStringLiteral("Zeit-Datei einlesen (Format: Millisek;Startnummer)"));
    EXPECT_EQ(combo(timeFile, "cboLauf")->rows(), 2); // no row for every race
    ASSERT_NE(timeFile->findChild<QAbstractButton *>(QStringLiteral("cmdDatei")), nullptr);

    // The toolbar closes with 10090 and knows no other tool.
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    // The print command is not one this toolbar knows, so it must bring up the message queued
    // above.
    static_cast<TimingImportFrame *>(timeFile)->commandBar()->click(cmd::ChildPrintPanel);
    static_cast<TimingImportFrame *>(timeFile)->commandBar()->click(cmd::ChildClose);
    // Two windows were opened and the toolbar closed one of them.
    EXPECT_EQ(host.area.subWindowList().size(), 1);

    std::vector<WindowEntry> mine;
    for (const WindowEntry &entry : importsWindows())
        if (entry.ids.front() == cmd::StopwatchImport || entry.ids.front() == cmd::TimeFileImport)
            mine.push_back(entry);
    // Without this check a missing entry would merely shorten the list, and the fit test would
    // pass without having looked at both windows.
    ASSERT_EQ(mine.size(), 2u);
    expectWindowsFit(host, mine);
}

// Each window proposes its log under a name of its own, after the race once
// one is chosen, in the documents folder.
TEST_F(TimingWindow, EachWindowProposesItsOwnNameForTheSavedLog)
{
    // The race in the second name is the last one in the list, 5 km. The relay window is told
    // apart from the plain stopwatch window by its id and has to propose a different name.
    const struct {
        int id;
        const char *withoutRace;
        const char *withRace;
    } cases[] = {
        {cmd::StopwatchImport, "Stoppuhr Protokoll.txt", "5 km - Stoppuhr Protokoll.txt"},
        {cmd::RelayStopwatchImport, "Stoppuhr Staffel Protokoll.txt", "5 km - Stoppuhr Staffel Protokoll.txt"},
        {cmd::TimeFileImport, "Zeitdatei Protokoll.txt", "5 km - Zeitdatei Protokoll.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        auto *w = static_cast<TimingImportFrame *>(open(c.id));
        // An empty log is refused before any file dialog appears, so it needs a line first.
        w->log()->addRow(QStringList{QStringLiteral("-I- eine Zeile")});
        // An empty path stands for a cancelled dialog. Nothing is written, but the name the dialog
        // proposed has been recorded and can be checked.
        ui->answerFile(QString());
        press(w, QStringLiteral("cmdSaveReport"));
        EXPECT_EQ(ui->shown().back().kind, QStringLiteral("save"));
        EXPECT_EQ(ui->shown().back().text, documentsFile(QString::fromUtf8(c.withoutRace)));
        auto *races = combo(w, "cboLauf");
        // Counting from the end picks the same race in all three windows, whether or not the list
        // starts with the row for all races.
        pick(races, races->rows() - 1);
        ui->answerFile(QString());
        press(w, QStringLiteral("cmdSaveReport"));
        EXPECT_EQ(ui->shown().back().text, documentsFile(QString::fromUtf8(c.withRace)));
    }
}

// A log that names a field of a line in letters Windows-1252 lacks is saved
// in UTF-8 behind a byte-order mark, as it reads, and the window says so.
TEST_F(TimingWindow, ASavedLogKeepsTheLettersItShows)
{
    auto *w = static_cast<TimingImportFrame *>(open(cmd::TimeFileImport));
    w->log()->addRow(QStringList{QStringLiteral("-E- Zeile 1: 'Łódź' ist keine Zeit!")});
    const QString saved = folder.file(QStringLiteral("log.txt"));
    ui->answerFile(saved);
    // Queued second because the note follows the file dialog.
    ui->answerMessage(ui::Ok, files::utf8FileNote(saved));
    press(w, QStringLiteral("cmdSaveReport"));
    // The byte-order mark comes first, then the column heading, then the log line, each line
    // ending in \r\n. The literal is broken before the d, which would otherwise be taken for
    // another hex digit of \xB3.
    EXPECT_EQ(readAll(saved), QByteArray("\xEF\xBB\xBFInfoText\r\n-E- Zeile 1: '\xC5\x81\xC3\xB3"
                                         "d\xC5\xBA' ist keine Zeit!\r\n"));
    // Proves that the note really appeared; an answer nobody asked for would be left over.
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(TimingWindow, AnImportNeedsAFileARaceAndAFileThatOpens)
{
    QWidget *w = open(cmd::StopwatchImport);
    // With neither file nor race chosen, the missing file is reported first, and the import stops
    // there.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Datei auswählen!!!"));
    press(w, QStringLiteral("cmdImport"));

    const QString path = folder.file(QStringLiteral("zeiten.dat"));
    writePlain(path, resultFile({{1000000, 101, 1000000}}));
    chooseFile(w, QStringLiteral("cmdStopuhr"), path);
    // The box shows the path with the separators of the platform, so the expected text has to be
    // converted too.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtStopuhr"))->text(), QDir::toNativeSeparators(path));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!!!"));
    press(w, QStringLiteral("cmdImport"));

    // A file that is not there: its message and nothing else, no ranking, no log.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9"));
    // Row 1 is race 1, since row 0 stands for all races.
    pick(combo(w, "cboLauf"), 1);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("1"));
    // Typed straight into the box, because the file does not exist and so could not be picked in a
    // dialog.
    control<QLineEdit>(w, QStringLiteral("edtStopuhr"))->setText(folder.file(QStringLiteral("fehlt.dat")));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Datei gefunden!"));
    press(w, QStringLiteral("cmdImport"));
    // Not even the opening lines of a run are written when the file cannot be opened.
    EXPECT_TRUE(logLines(w).isEmpty());
    // All places were set to 9 beforehand. A ranking would have assigned real places, so an
    // unchanged 9 shows that none took place.
    EXPECT_EQ(placeOf(1), QStringLiteral("9"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 1")).toInt(), 2400000);

    // An empty log has nothing to print or save.
    ui->answerMessage(ui::Ok, QStringLiteral("Nicht zum drucken gefunden!"));
    press(w, QStringLiteral("cmdPrintReport"));
    ui->answerMessage(ui::Ok, QStringLiteral("Nicht zum speichern gefunden!"));
    press(w, QStringLiteral("cmdSaveReport"));
}

// A stopwatch file into race 1: the log tells the run, the places follow.
TEST_F(TimingWindow, AStopwatchFileIsBookedRankedLoggedPrintedAndSaved)
{
    QWidget *w = open(cmd::StopwatchImport);
    const QString path = folder.file(QStringLiteral("zeiten.dat"));
    // Two known numbers with times that turn their order round, and 777, which no entry has, so
    // one run shows both success and refusal.
    writePlain(path, resultFile({{2600000, 101, 2600000}, {2000000, 102, 2000000}, {5000, 777, 5000}}));
    chooseFile(w, QStringLiteral("cmdStopuhr"), path);
    pick(combo(w, "cboLauf"), 1);
    ui->answerMessage(ui::Ok, kRead);
    press(w, QStringLiteral("cmdImport"));

    const QStringList log = logLines(w);
    const QString dashes = QStringLiteral("-I- ") + QString(72, QLatin1Char('-'));
    // Ten lines are compared at the start and two at the end, so fewer than 12 would let the two
    // ranges overlap.
    ASSERT_GE(log.size(), 12);
    // Four opening lines, two for each booked record and one for the refused one; the tenth is the
    // first line of the ranking. Booking is thus finished before ranking starts.
    EXPECT_EQ(log.mid(0, 10), (QStringList{dashes, "-I- -- Erfasste Zeiten werden eingebucht", dashes, " ",
                                           "-I- Startnummer: 101 eingebucht!", "-I- Zwischenzeit eingebucht!",
                                           "-I- Startnummer: 102 eingebucht!", "-I- Zwischenzeit eingebucht!",
                                           "-E- Startnummer: 777 konnte nicht eingebucht werden!",
                                           "Startnummer: 102 gewertet auf Platz: 1"}));
    EXPECT_TRUE(log.contains(QStringLiteral("-I- Startnummer: 101 Platz zugeteilt!")));
    // The summary comes after the ranking lines, set off by a line with one space.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{" ", "-I- 3 Wertung eingebucht - 2 OK. - 1 Fehler!"}));
    // #102 now beats #101 in M30.
    EXPECT_EQ(placeOf(2), QStringLiteral("1"));
    EXPECT_EQ(placeOf(1), QStringLiteral("2"));

    const QString pdf = folder.file(QStringLiteral("log.pdf"));
    vsp::PrintTarget::instance().setOutputFile(pdf);
    press(w, QStringLiteral("cmdPrintReport"));
    // The print target is a single shared object that outlives this test, so the redirection has
    // to be taken back or later prints would go to the same file.
    vsp::PrintTarget::instance().setOutputFile(QString());
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    const QString saved = folder.file(QStringLiteral("log.txt"));
    ui->answerFile(saved);
    press(w, QStringLiteral("cmdSaveReport"));
    // The proposed name takes up the race, while the file is saved under the path the script
    // answered.
    EXPECT_EQ(ui->shown().back().text, documentsFile(QStringLiteral("10 km - Stoppuhr Protokoll.txt")));
    const QByteArray bytes = readAll(saved);
    // The file begins with the column heading and no byte-order mark, as the log holds no letters
    // that would call for UTF-8.
    EXPECT_TRUE(bytes.startsWith("InfoText\r\n-I- ----")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n-I- 3 Wertung eingebucht - 2 OK. - 1 Fehler!\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n-I- Startnummer: 101 eingebucht!\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // One line end for each log line and one for the heading, so no line is lost or broken in two.
    EXPECT_EQ(bytes.count("\r\n"), log.size() + 1);
}

// The places assigned are those of the window's event, not the current one;
// choosing another event clears the race.
TEST_F(TimingWindow, ATimeFileRanksTheEventTheWindowShows)
{
    QWidget *w = open(cmd::TimeFileImport);
    pick(combo(w, "cboLauf"), 0);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("1"));
    // Row 1 is event 2. Its list holds a single race, whose reference is 3.
    pick(combo(w, "cboVeranstaltung"), 1); // Herbstlauf
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(boxText(w, 4), QString());
    EXPECT_EQ(combo(w, "cboLauf")->rows(), 1);
    pick(combo(w, "cboLauf"), 0);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("3"));

    // A marker for every entry: whatever still shows 9 afterwards was not ranked.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9"));
    const QString path = folder.file(QStringLiteral("zeiten.txt"));
    // Number 101 exists in both events, so booking or ranking the wrong one would show up in entry
    // 1.
    writePlain(path, "2300000;101\r\n");
    chooseFile(w, QStringLiteral("cmdDatei"), path);
    ui->answerMessage(ui::Ok, kRead);
    press(w, QStringLiteral("cmdImport"));
    // 2300 s are 00:38:20. A time file has one time per line, which goes into both gross and net.
    EXPECT_EQ(
        row(file.db(), QStringLiteral("SELECT WT_Zeit, WT_ZeitNetto, WT_Platz FROM Wertung WHERE WT_REF = ?"), {9}),
        QStringLiteral("00:38:20|00:38:20|1"));
    EXPECT_EQ(placeOf(1), QStringLiteral("9")); // event 1 is not ranked
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 1")).toInt(), 2400000);
    EXPECT_EQ(logLines(w).last(), QStringLiteral("-I- 1 Wertung eingebucht - 1 OK. - 0 Fehler!"));
}

} // namespace

/*
 * Drives the database consistency, export and import windows through their named controls and
 * checks what they show, store and write. The consistency tests share a fixture that opens a
 * window on a filled race database; a press of the check button fills the report grid, whose
 * texts, row colours and progress bar are then read back. Answers to message and file dialogs are
 * queued before the press that opens them. The exchange tests build their windows themselves and
 * pass participants from one database to another through a temporary folder.
 */
#include "core/commandids.h"
#include "db/workingdatabase.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataGrid.h"
#include "shell/consistencycheck.h"
#include "shell/frmDatabaseConsistence.h"
#include "shell/frmDatabaseExport.h"
#include "shell/frmDatabaseImport.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Gathers the cells of a row from left to right, empty ones included, so that a whole row can be
// compared with one list and a missing or extra column shows up as well.
QStringList rowCells(widgets::DataGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->cellText(row, c);
    return cells;
}

// The window is created in SetUp, after the members, so the race database is already there when it
// is built. TearDown deletes it before the members are destroyed, so it never outlives the
// database or the scripted answers. The QPointer turns null if the window is destroyed earlier,
// which makes that delete harmless. The report grid is only looked up in the window, not owned
// here.
class ConsistencyCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new frmDatabaseConsistence;
        window->show();
        report = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    }
    void TearDown() override { delete window.data(); }

    // Entry 3 refers to discipline 2, which goes without the engine's guard.
    void dropDisciplineOfEntry3()
    {
        // With foreign keys enforced, SQLite would not let the delete leave a dangling reference
        // behind. Switching enforcement on again does not check rows already stored, so the broken
        // reference stays for the check to find.
        race->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        race->execute(QStringLiteral("DELETE FROM Disziplin WHERE DI_REF = 2"));
        race->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    }

    ScriptedUiGuard ui;
    RaceDayFixture race;
    QPointer<frmDatabaseConsistence> window;
    widgets::DataGrid *report = nullptr;
};

} // namespace

TEST(DatabaseSize, MegabytesWithThreeDecimalsAndAComma)
{
    // A megabyte is 1048576 bytes here: 3670016 / 1048576 = 3.5. The last case is one byte short
    // of a megabyte, 0.999999, and must round up to 1,000 where cutting off would give 0,999. The
    // 1234 case shows that thousands get no separator.
    const std::pair<qint64, const char *> cases[] = {{3670016, "Größe: 3,500 MB"},
                                                     {0, "Größe: 0,000 MB"},
                                                     {1048576LL * 1234 + 1049, "Größe: 1234,001 MB"},
                                                     {1048575, "Größe: 1,000 MB"}};
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(databaseSizeText(bytes), QString::fromUtf8(text)) << bytes;
}

TEST_F(ConsistencyCheck, ShowsTheOpenFileAndItsSize)
{
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblInfo_2"))->text(), gDatenbankPfad);
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblInfo_3"))->text(), gDatenbankPfad);
    // The expected text comes from databaseSizeText itself, so this ties the label to the size of
    // the file, while the DatabaseSize test pins the format.
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblInfo_4"))->text(),
              databaseSizeText(QFileInfo(gDatenbankPfad).size()));
    auto *tabs = control<QTabWidget>(window, QStringLiteral("sstInfo"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Informationen"));
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(ConsistencyCheck, SoundEntriesGiveGreenRowsAndNoMessage)
{
    press(window, QStringLiteral("cmdPrüfen"));
    ASSERT_EQ(report->rowCount(), 9);
    // The sixth cell is expected empty, so a sound entry fills the reference and four check
    // results and leaves the last column blank.
    EXPECT_EQ(rowCells(report, 0),
              (QStringList{QStringLiteral("Teste Wertung mit Referenz: 1"), QStringLiteral("-I- KL-OK: 1"),
                           QStringLiteral("-I- LA-OK: 1"), QStringLiteral("-I- DI-OK: 1"),
                           QStringLiteral("-I- TN-OK: 1"), QString()}));
    for (int row = 0; row < report->rowCount(); ++row)
        EXPECT_EQ(report->rowStyle(row), QStringLiteral("Green")) << row;
    EXPECT_TRUE(ui->shown().empty());
    auto *progress = control<QProgressBar>(window, QStringLiteral("pb1"));
    // Nine rows, yet the bar ends on 8, the zero-based number of the last row.
    EXPECT_EQ(progress->maximum(), 8);
    EXPECT_EQ(progress->value(), 8);
}

TEST_F(ConsistencyCheck, AMissingDisciplineShowsRedAndIsReported)
{
    dropDisciplineOfEntry3();
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Fehler gefunden - Bitte Prüfen!"));
    press(window, QStringLiteral("cmdPrüfen"));
    ASSERT_EQ(report->rowCount(), 9);
    // The faulty row is found by its text, so this test does not depend on the order of the
    // entries. If -1 is left at the end, no row names entry 3, and the assertion after the loop
    // stops before that index is used.
    int faulty = -1;
    for (int row = 0; row < report->rowCount(); ++row) {
        if (report->cellText(row, 0) == QLatin1String("Teste Wertung mit Referenz: 3"))
            faulty = row;
        else
            EXPECT_EQ(report->rowStyle(row), QStringLiteral("Green")) << row;
    }
    ASSERT_GE(faulty, 0);
    EXPECT_EQ(report->rowStyle(faulty), QStringLiteral("Red"));
    EXPECT_EQ(rowCells(report, faulty).mid(1, 4),
              (QStringList{QStringLiteral("-I- KL-OK: 1"), QStringLiteral("-I- LA-OK: 1"),
                           QStringLiteral("-E- DI-Fehler: 2"), QStringLiteral("-I- TN-OK: 6")}));
    ASSERT_EQ(ui->shown().size(), 1u);
    // The mask keeps the bits that hold the icon, so the choice of buttons in the low four bits
    // does not matter here.
    EXPECT_EQ(ui->shown()[0].style & 0xF0, int(ui::Critical));
}

TEST_F(ConsistencyCheck, BreakOnErrorStopsAfterTheFirstFaultyRowWithoutMessage)
{
    dropDisciplineOfEntry3();
    control<QCheckBox>(window, QStringLiteral("sscBreakOnError"))->setChecked(true);
    press(window, QStringLiteral("cmdPrüfen"));
    // Entries 1 and 2 pass and entry 3 fails: the faulty row is still written, and the six entries
    // after it are not.
    ASSERT_EQ(report->rowCount(), 3);
    EXPECT_EQ(report->cellText(2, 0), QStringLiteral("Teste Wertung mit Referenz: 3"));
    EXPECT_EQ(report->cellText(2, 3), QStringLiteral("-E- DI-Fehler: 2"));
    EXPECT_EQ(report->rowStyle(2), QStringLiteral("Red"));
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(ConsistencyCheck, WithoutEntriesNothingIsChecked)
{
    // The first run puts nine rows into the report. Without them the last check could not tell a
    // report left alone from one that was never filled.
    press(window, QStringLiteral("cmdPrüfen"));
    race->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
    race->execute(QStringLiteral("DELETE FROM Wertung"));
    ui->answerMessage(ui::Ok, QStringLiteral("Nichts zum prüfen gefunden!"));
    press(window, QStringLiteral("cmdPrüfen"));
    // The report keeps what it showed.
    EXPECT_EQ(report->rowCount(), 9);
}

TEST_F(ConsistencyCheck, TheReportIsSavedWhereTheUserChooses)
{
    press(window, QStringLiteral("cmdPrüfen"));
    TempFolder out;
    const QString file = out.file(QStringLiteral("report.txt"));
    // An empty answer stands for a cancelled file dialog, after which no file may exist. The
    // second press on the same window then has to write it.
    ui->answerFile(QString());
    press(window, QStringLiteral("cmdSaveReport"));
    EXPECT_FALSE(QFileInfo::exists(file));
    ui->answerFile(file);
    press(window, QStringLiteral("cmdSaveReport"));
    // Latin-1 turns each byte into one character, so the line ends are counted exactly as they
    // stand in the file.
    const QString saved = QString::fromLatin1(readAll(file));
    EXPECT_EQ(saved.count(QStringLiteral("\r\n")), 10); // heading and nine rows
    EXPECT_TRUE(saved.contains(QStringLiteral("Teste Wertung mit Referenz: 9")));
}

TEST(ExchangeWindows, ToolbarClosesAndRefusesUnknownIdsAndTheFolderIsKept)
{
    ScriptedUiGuard ui;
    RaceDayFixture race;
    TempFolder chosen;
    for (const QString &section : {QStringLiteral("DB-Export"), QStringLiteral("DB-Import")}) {
        const bool exporting = section == QLatin1String("DB-Export");
        const QString key = exporting ? QStringLiteral("Export Dir") : QStringLiteral("Import Dir");
        // Both casts lead to the common base, since the two branches of the conditional need one
        // type. The command bar is fetched through the concrete class again.
        QPointer<MdiChild> window =
            exporting ? static_cast<MdiChild *>(new frmDatabaseExport) : static_cast<MdiChild *>(new frmDatabaseImport);
        window->show();
        menu::CommandBar *bar = exporting ? static_cast<frmDatabaseExport *>(window.data())->commandBar()
                                          : static_cast<frmDatabaseImport *>(window.data())->commandBar();
        EXPECT_TRUE(control<QRadioButton>(window, QStringLiteral("ssoTNmitVE"))->isChecked());
        EXPECT_FALSE(control<QLineEdit>(window, QStringLiteral("Dir1"))->text().isEmpty());

        ui->answerFile(chosen.path());
        press(window, QStringLiteral("cmdDir"));
        EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Dir1"))->text(), chosen.path());

        // The export and import windows do not handle the print command: they answer with this box
        // and must stay open, because the bar is used once more below.
        ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
        bar->click(cmd::ChildPrintPanel);
        ASSERT_FALSE(window.isNull());
        bar->click(cmd::ChildClose);
        // If closing has already destroyed the window, the pointer is null and this does nothing.
        // The setting is read only afterwards, when the window is gone either way.
        delete window.data();
        EXPECT_EQ(storedSetting(section, key), chosen.path()) << section.toStdString();
    }
}

TEST(ExchangeWindows, ExportThenImportThroughTheWindows)
{
    ScriptedUiGuard ui;
    // Declared outside the inner block, so the exported file outlives the source database, which
    // is closed at the end of that block before the target is opened.
    TempFolder exchange;
    {
        RaceDayFixture race;
        auto *window = new frmDatabaseExport;
        control<QLineEdit>(window, QStringLiteral("Dir1"))->setText(exchange.path());
        press(window, QStringLiteral("cmdExport"));
        auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
        ASSERT_EQ(log->rowCount(), 1);
        EXPECT_EQ(log->cellText(0, 0), QStringLiteral("-I- Export der Teilnehmer erfolgreich!"));
        // The count ends on the records written.
        EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtCounter"))->text(), QStringLiteral("7"));

        // A name the file cannot hold: named in red, left out, counted.
        race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Jurković' WHERE TN_REF = 1"));
        ui->answerMessage(ui::Yes, QStringLiteral("Es gibt schon ein Export File für die Teilnehmer!"));
        press(window, QStringLiteral("cmdExport"));
        // The success line of the first export is gone: the log now holds one line for the
        // participant left out and one for the totals, 7 = 6 + 1.
        ASSERT_EQ(log->rowCount(), 2);
        EXPECT_TRUE(log->cellText(0, 0).contains(QStringLiteral("Teilnehmer Jurković, Jan")));
        EXPECT_EQ(log->cellText(1, 0), QStringLiteral("-E- Export der Teilnehmer unvollständig! Datensätze: 7 "
                                                      "gelesen, 6 exportiert, 1 nicht exportiert."));
        EXPECT_EQ(log->rowStyle(1), QStringLiteral("Red"));
        EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtCounter"))->text(), QStringLiteral("6"));
        delete window;
    }
    RaceDayFixture target;
    // Entries refer to participants, so Wertung is emptied before Teilnehmer.
    target->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
    target->execute(QStringLiteral("DELETE FROM Chip"));
    target->execute(QStringLiteral("DELETE FROM Wertung"));
    target->execute(QStringLiteral("DELETE FROM Teilnehmer"));
    auto *window = new frmDatabaseImport;
    control<QLineEdit>(window, QStringLiteral("Dir1"))->setText(exchange.path());
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    press(window, QStringLiteral("cmdImport"));
    // The same file is imported twice on purpose. The second run again books all six records and
    // rejects none, yet the table count below stays at 6, so known participants are not added a
    // second time.
    press(window, QStringLiteral("cmdImport"));
    ASSERT_EQ(log->rowCount(), 2);
    EXPECT_EQ(log->cellText(1, 0), QStringLiteral("-I- Import der Datei Teilnehmer.exp erfolgreich! Datensätze: 6 "
                                                  "gelesen, 6 gebucht, 0 abgewiesen."));
    EXPECT_EQ(log->rowStyle(1), QStringLiteral("Green"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtCounter"))->text(), QStringLiteral("6"));
    EXPECT_EQ(target->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Teilnehmer")).field(0).toInt(), 6);

    control<QRadioButton>(window, QStringLiteral("ssoNurVereine"))->setChecked(true);
    // The exchange folder holds no such file. The failure is told in a box alone, and the log
    // keeps its two lines.
    ui->answerMessage(ui::Ok, QStringLiteral("Kein File Vereine.exp gefunden!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(log->rowCount(), 2);
    delete window;
}

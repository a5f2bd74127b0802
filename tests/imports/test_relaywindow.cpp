/*
 * Drives the relay window through its controls, as a user would. A test opens it from the window
 * list, picks a file through a scripted dialog, imports it, edits cells in the grid, chooses a
 * race and books. The results are checked where they arrive: in the grid, the matrix behind it,
 * the log and the race database. Answers to dialogs must be queued before the click that opens the
 * dialog.
 */
#include "core/commandids.h"
#include "imports/frmWertEinlesenStaffel.h"
#include "imports/importswindows.h"
#include "platform/menu/CommandBar.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"
#include "timingtesting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Relay "Nordlichter" (legs #11, #12, #13) in race 2 of event 1.
class RelayWindow : public ::testing::Test {
protected:
    // The keys are 20 to 22 for #11 to #13. No other relay is entered, so a cell with #21 can be
    // read from a file but has no runner here to book.
    RelayWindow()
    {
        for (int leg = 1; leg <= 3; ++leg)
            file.addEntry({.wt = 19 + leg,
                           .la = 2,
                           .kl = 3,
                           .di = 4,
                           .tn = leg,
                           .startNr = 10 + leg,
                           .platz = 0,
                           .grossMs = 0,
                           .netMs = 0,
                           .attrib = QStringLiteral("%1,Nordlichter,1,").arg(leg)});
    }
    // Takes the window from the program's own list, so a missing entry fails the test. The cast is
    // unchecked and relies on the factory under this id building this class.
    frmWertEinlesenStaffel *open()
    {
        for (const WindowEntry &entry : importsWindows()) {
            if (entry.ids.front() == cmd::RelayStopwatchImport) {
                QWidget *w = entry.factory();
                PRJ_ShowDialogWindow(cmd::RelayStopwatchImport, w);
                return static_cast<frmWertEinlesenStaffel *>(w);
            }
        }
        ADD_FAILURE() << "the relay import is not in the window list";
        return nullptr;
    }
    void chooseFile(QWidget *w, const QByteArray &bytes)
    {
        const QString path = folder.file(QStringLiteral("staffel.dat"));
        writePlain(path, bytes);
        // The answer is queued first because the click below opens the file dialog and waits for
        // it.
        ui->answerFile(path);
        press(w, QStringLiteral("cmdStopuhr"));
    }
    widgets::DataGrid *legs(QWidget *w) { return control<widgets::DataGrid>(w, QStringLiteral("SSDBGrid1")); }
    // Types into a cell of the grid as the user does: F2, the text, Enter.
    void typeIntoCell(widgets::DataGrid *grid, int row, int column, const QString &text)
    {
        QTableView *view = grid->view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        // The view can still hold a hidden editor from an earlier edit, so the visible one is
        // picked.
        for (QLineEdit *open : view->viewport()->findChildren<QLineEdit *>())
            editor = open->isVisible() ? open : editor;
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_NE(editor, nullptr);
        // The editor opens with the old cell text, which the typed text has to replace.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor stores its text once the key is through
    }
    QString timesOf(int wt)
    {
        return row(file.db(),
                   QStringLiteral("SELECT CAST(WT_MillSek AS INTEGER), WT_Zeit FROM Wertung WHERE WT_REF = ?"), {wt});
    }

    ScriptedUiGuard ui;
    TempFolder folder;
    RaceDayFixture file;
    WindowHost host;
};

TEST_F(RelayWindow, OpensOnEveryRaceOfTheEventWithAnEmptyMatrixAndFits)
{
    frmWertEinlesenStaffel *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stoppuhr (Staffel) einlesen "));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblText_2"))->text(), QStringLiteral("Stoppuhr aus Datei einlesen:"));
    EXPECT_EQ(boxText(w, 4), QStringLiteral("0"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboLauf"))->text(),
              QStringLiteral("Einbuchung über Startnummer"));
    EXPECT_TRUE(control<QRadioButton>(w, QStringLiteral("optArt_0"))->isChecked());
    EXPECT_EQ(control<QRadioButton>(w, QStringLiteral("optArt_2"))->text(),
              QStringLiteral("Staffelnummer (Staffelstab)"));
    widgets::DataGrid *grid = legs(w);
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->column(4).caption(), QStringLiteral("Wechsel 5"));
    EXPECT_EQ(grid->rowCount(), 101); // 100 relays and the line for a new one
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Doppelclick zum modifizieren!"));

    // "&Einbuchen" stands right after "&Datei einlesen".
    auto *book = control<QPushButton>(w, QStringLiteral("cmdBuchen"));
    auto *read = control<QPushButton>(w, QStringLiteral("cmdImport"));
    ASSERT_TRUE(book && read);
    EXPECT_EQ(book->text(), QStringLiteral("&Einbuchen"));
    auto *row = book->parentWidget()->layout();
    // Compares places in the shared layout, which also requires both buttons to have the same
    // parent.
    EXPECT_EQ(row->indexOf(book), row->indexOf(read) + 1);

    // The fit check takes a list of windows, so the list is cut down to this one.
    std::vector<WindowEntry> mine;
    for (const WindowEntry &entry : importsWindows())
        if (entry.ids.front() == cmd::RelayStopwatchImport)
            mine.push_back(entry);
    expectWindowsFit(host, mine);
}

// The user reads a file, corrects a cell, types a new relay, deletes one and books.
TEST_F(RelayWindow, AFileIsReadCorrectedAndBooked)
{
    frmWertEinlesenStaffel *w = open();
    // #21 fills the first cell of row 1, while 10 has no leg and leaves just a log line.
    chooseFile(w, resultFile({{600000, 11}, {1250000, 12}, {1800000, 13}, {600000, 21}, {5000, 10}}));
    press(w, QStringLiteral("cmdImport"));
    widgets::DataGrid *grid = legs(w);
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("15.03.2023 09:46:00|15.03.2023 09:56:50|12|650|650000"));
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("15.03.2023 09:36:00|15.03.2023 09:46:00|21|600|600000"));
    EXPECT_EQ(logLines(w), (QStringList{"-E- Startnummer 10 Startnummer stimmt nicht! (z.B.: 11,12,13 Staffel 1, "
                                        "Starter 1,2,3)"}));

    // A corrected leg 2, a relay typed into the new line, relay 2 deleted.
    typeIntoCell(grid, 0, 1, QStringLiteral("x|y| 12 |0|640000"));
    // The edit reaches the matrix at once. The typed 0 seconds stay as they are and are not worked
    // out from the 640000 ms.
    EXPECT_EQ(w->matrix().cell(0, 1).ms, 640000);
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("x|y|12|0|640000"));
    // Row 100 is the grid's extra line. Typing there adds a row to the matrix, and the grid shows
    // a fresh extra line below: 101 and 102 rows.
    typeIntoCell(grid, 100, 2, QStringLiteral("a|b|13|1|500000"));
    EXPECT_EQ(w->matrix().rowCount(), 101);
    EXPECT_EQ(grid->rowCount(), 102);
    // Editing row 100 scrolled the view down, so row 1 is brought back into sight before the
    // click.
    grid->view()->scrollToTop();
    clickRow(grid, 1);
    QTest::keyClick(grid->view(), Qt::Key_Delete);
    EXPECT_EQ(w->matrix().rowCount(), 100);
    EXPECT_TRUE(w->matrix().cell(1, 0).isEmpty());
    // The typed relay moved up from row 100 to 99 when row 1 was deleted.
    EXPECT_EQ(w->matrix().cell(99, 2).ms, 500000);

    pick(control<widgets::DataCombo>(w, QStringLiteral("cboLauf")), 2); // "5 km"
    press(w, QStringLiteral("cmdBuchen"));
    const QStringList log = logLines(w);
    // The four are #11, the corrected #12, #13 from the file and #13 from the typed row. #21 went
    // with its row and so causes no error.
    EXPECT_TRUE(log.contains(QStringLiteral("-I- 4 Wertung eingebucht - 4 OK. - 0 Fehler!")));
    EXPECT_TRUE(log.contains(QStringLiteral("-I- Startnummer: 12 Platz zugeteilt!")));
    EXPECT_EQ(timesOf(20), QStringLiteral("600000|00:10:00"));
    EXPECT_EQ(timesOf(21), QStringLiteral("640000|00:10:40"));
    // #13 twice: leg 3 of relay 1, then the typed row.
    EXPECT_EQ(timesOf(22), QStringLiteral("500000|00:08:20"));
    EXPECT_EQ(ui->shown().size(), 1u); // the file dialog only: no message box after booking
}

// A read leg shows whole: its start clock must be readable without widening.
TEST_F(RelayWindow, AReadLegFitsItsColumn)
{
    frmWertEinlesenStaffel *w = open();
    chooseFile(w, resultFile({{600000, 11}, {1250000, 12}, {1800000, 13}}));
    press(w, QStringLiteral("cmdImport"));
    widgets::DataGrid *grid = legs(w);
    const QFontMetrics cells(grid->cellFont());
    QHeaderView *head = grid->view()->horizontalHeader();
    // The file has three legs, so only these columns hold text to measure.
    for (int c = 0; c < 3; ++c) {
        const QString text = grid->cellText(0, c);
        // An empty cell would pass the width check without proving anything, so the leg must be
        // there first.
        ASSERT_TRUE(text.startsWith(QStringLiteral("15.03.2023 09:"))) << text.toStdString();
        EXPECT_GE(head->sectionSize(c), cells.horizontalAdvance(text) + 8) << c;
    }
}

TEST_F(RelayWindow, AnImportEmptiesMatrixAndLogFirstAndTheBookingNeedsARace)
{
    frmWertEinlesenStaffel *w = open();
    // The second record is refused on purpose: it puts a line into the log, so that the emptying
    // can be seen later.
    chooseFile(w, resultFile({{600000, 11}, {5000, 10}}));
    press(w, QStringLiteral("cmdImport"));
    ASSERT_FALSE(w->matrix().cell(0, 0).isEmpty());

    // Without a file name the import stops at the message, yet matrix and log are already empty by
    // then: the clearing comes before the check.
    control<QLineEdit>(w, QStringLiteral("edtStopuhr"))->clear();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Datei auswählen!!!"));
    press(w, QStringLiteral("cmdImport"));
    EXPECT_TRUE(w->matrix().cell(0, 0).isEmpty());
    EXPECT_TRUE(logLines(w).isEmpty());

    // Another event clears the race: booking asks for one and books nothing.
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung")), 1);
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!!!"));
    press(w, QStringLiteral("cmdBuchen"));
    // A booking opens with heading lines, so an empty log shows that it never began.
    EXPECT_TRUE(logLines(w).isEmpty());
    EXPECT_EQ(timesOf(20), QStringLiteral("0|00:00:00"));
}

} // namespace

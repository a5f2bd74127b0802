/*
 * Runs the window for Landesverband rows against a race day database, with its messages answered
 * from a script. A test queues the answers first, then opens the window, types into cells, clicks
 * rows or presses buttons, and finally compares the table in the database with what the grid
 * shows. The closing allAnswersUsed() check turns a message that failed to appear into a failure.
 * The program folder is a temporary directory, so the loader finds a definition file only after
 * writeFile() has run.
 */
#include "core/programfolder.h"
#include "people/frmPrefsLVA.h"
#include "platform/widgets/RowSet.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

// The line break inside the message is a lone carriage return, and the expected text has to
// contain the same character.
const QString kQuestion = QStringLiteral("Soll die vordefinierten Landesverbände\rgeladen werden?");

// The race day file, whose association table is empty, a program folder of its
// own and the associations window.
class AssociationsWindow : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(program.path()); }
    // Runs before the member program is destroyed and its directory removed, so the folder setting
    // does not go on naming a directory that is gone.
    void TearDown() override { setProgramFolder(QString()); }

    // Sets grid, so it has to run before typeCell() or any other use of the grid. With an empty
    // table the question already appears during this call and its answer must be queued
    // beforehand.
    frmPrefsLVA *open()
    {
        auto *w = new frmPrefsLVA;
        PRJ_ShowDialogWindow(40050, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgLVA"));
        return w;
    }
    void writeFile()
    {
        // The umlauts are single bytes, not UTF-8. The literal is split after \xe4 because the
        // following "c" is a hex digit and would otherwise be read as part of the escape.
        writePlain(program.filePath(QStringLiteral("Landesverbaende.txt")),
                   "; Landesverb\xe4nde\r\nNLV     Nieders\xe4"
                   "chsischer LV\r\nWLV     W\xfcrttembergischer LV\r\n");
    }
    // Another child window takes the focus, then the window gets it back.
    void activateAgain(QWidget *w)
    {
        QMdiSubWindow *other = host.area.addSubWindow(new QWidget);
        other->show();
        host.area.setActiveSubWindow(other);
        // The window sits inside a QMdiSubWindow, its parent widget, and the area can only
        // activate that wrapper.
        host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        delete other;
    }
    // Writes through the model with the edit role, as a cell editor does on commit. The text is
    // then only pending in the row; the database gets it on save or when the row is left.
    bool typeCell(int row, int column, const QString &text)
    {
        QAbstractItemModel *model = grid->view()->model();
        return model->setData(model->index(row, column), text, Qt::EditRole);
    }
    // Reads the database, not the grid, so pending edits do not show. Each row becomes
    // "code|name"; LVA_REF fixes the order among equal codes.
    QStringList stored()
    {
        return rows(file.db(),
                    QStringLiteral("SELECT LVA_Kz, LVA_Beschreibung FROM Landesverband ORDER BY LVA_Kz, LVA_REF"));
    }

    // Members are destroyed in reverse order: host goes with the windows in its area while the
    // database in file and the scripted answers in ui still exist.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    QTemporaryDir program;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(AssociationsWindow, AnEmptyTableIsOfferedThePredefinedAssociationsAtEveryActivationUntilItHasRows)
{
    // Opening counts as the first activation, so this answer must be in place before open().
    ui->answerMessage(ui::No, kQuestion);
    frmPrefsLVA *w = open();
    EXPECT_EQ(grid->caption(), QStringLiteral("Landesverbände"));
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_FALSE(grid->column(0).isVisible());
    EXPECT_EQ(grid->column(1).caption(), QStringLiteral("Kürzel"));
    EXPECT_EQ(grid->column(2).caption(), QStringLiteral("Landesverband"));
    EXPECT_EQ(grid->rowCount(), 0);

    // Yes without the file: the loader's message, the table stays empty and the
    // question comes back.
    ui->answerMessage(ui::Yes, kQuestion);
    ui->answerMessage(ui::Ok, QStringLiteral("Keine vordefinierte Landesverbände-Datei gefunden!"));
    activateAgain(w);
    EXPECT_EQ(grid->rowCount(), 0);

    writeFile();
    ui->answerMessage(ui::Yes, kQuestion);
    activateAgain(w);
    // Three lines in the file give two rows, as the line starting with a semicolon is skipped.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(stored(), (QStringList{"NLV|Niedersächsischer LV", "WLV|Württembergischer LV"}));
    // With rows there is no question any more.
    activateAgain(w);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AssociationsWindow, TheLoadToolAddsTheFileAgainEachTime)
{
    // One row is enough to keep the question about predefined associations from appearing on
    // opening.
    file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('BLV', 'Bayern')"));
    writeFile();
    frmPrefsLVA *w = open();
    ASSERT_EQ(grid->rowCount(), 1);
    w->ActiveBar1_ToolClick(frmStammdaten::ToolDefinitionFile);
    w->ActiveBar1_ToolClick(frmStammdaten::ToolDefinitionFile);
    // One row was there and each of the two loads adds two: 1 + 2 + 2 = 5. Existing codes are
    // neither skipped nor replaced.
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(stored(), (QStringList{"BLV|Bayern", "NLV|Niedersächsischer LV", "NLV|Niedersächsischer LV",
                                     "WLV|Württembergischer LV", "WLV|Württembergischer LV"}));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AssociationsWindow, RowsAreTypedIntoTheGridAndStoredBySaveOrByLeavingThem)
{
    file->execute(QStringLiteral(
        "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('BLV', 'Bayern'), ('HLV', 'Hessen')"));
    frmPrefsLVA *w = open();
    ASSERT_EQ(grid->rowCount(), 2);

    // Nothing changed: save says nothing.
    press(w, QStringLiteral("SSCommand1_1"));

    press(w, QStringLiteral("SSCommand1_0"));
    ASSERT_EQ(w->associations()->editMode(), widgets::RowSet::EditMode::Add);
    // The new row's position is taken from the grid, so the test does not depend on where the row
    // set puts it.
    const int added = grid->currentRow();
    ASSERT_TRUE(typeCell(added, 1, QStringLiteral("SLV")));
    ASSERT_TRUE(typeCell(added, 2, QStringLiteral("Sachsen")));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(stored(), (QStringList{"BLV|Bayern", "HLV|Hessen", "SLV|Sachsen"}));

    // A change of an existing row is written by save, another by leaving the row.
    ASSERT_TRUE(typeCell(0, 2, QStringLiteral("Bayerischer LV")));
    press(w, QStringLiteral("SSCommand1_1"));
    ASSERT_TRUE(typeCell(1, 1, QStringLiteral("HLV-Süd")));
    // Moving from row 1 to row 0 is what triggers the write here; save is not pressed.
    clickRow(grid, 0);
    EXPECT_EQ(stored(), (QStringList{"BLV|Bayerischer LV", "HLV-Süd|Hessen", "SLV|Sachsen"}));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AssociationsWindow, ARefusedRowIsReportedAndStaysCurrentWithWhatWasTyped)
{
    file->execute(QStringLiteral(
        "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('BLV', 'Bayern'), ('HLV', 'Hessen')"));
    frmPrefsLVA *w = open();
    const QString tooLong = QStringLiteral("ABCDEFGHIJK"); // the code holds 10 characters
    // The cell accepts all 11 characters; the length is refused only when the row is written.
    ASSERT_TRUE(typeCell(1, 1, tooLong));

    ui->answerMessage(ui::Ok, QStringLiteral("3163"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->cellText(1, 1), tooLong);

    // Leaving the row by a click is refused the same way.
    ui->answerMessage(ui::Ok);
    clickRow(grid, 0);
    EXPECT_EQ(grid->currentRow(), 1);
    // The typed code is still pending in the row set, while the table keeps the old one.
    EXPECT_TRUE(w->associations()->isDirty());
    EXPECT_EQ(stored(), (QStringList{"BLV|Bayern", "HLV|Hessen"}));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AssociationsWindow, DeleteAsksAndTakesTheCurrentRowWhileClubsKeepTheirCodes)
{
    file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('NLV', "
                                 "'Niedersachsen'), ('WLV', 'Württemberg')"));
    // Read before the deletions, to compare the club's own text of codes afterwards.
    const QString clubCodes =
        value(file.db(), QStringLiteral("SELECT VE_Landesverbände FROM Verein WHERE VE_REF = 2")).toString();
    frmPrefsLVA *w = open();
    clickRow(grid, 0);

    ui->answerMessage(ui::No, QStringLiteral("Datensatz wirklich löschen?"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(file.db(), "Landesverband"), 2);

    // The value is the number of rows expected after each Yes: two become one, then none. No click
    // comes between, so a row must be current again after the first deletion.
    for (int left : {1, 0}) {
        ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen?"));
        press(w, QStringLiteral("SSCommand1_2"));
        EXPECT_EQ(count(file.db(), "Landesverband"), left);
    }
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT VE_Landesverbände FROM Verein WHERE VE_REF = 2")).toString(),
              clubCodes);

    // Nothing left to delete.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen?"));
    // The question comes even with no row left; only after Yes does the window report that nothing
    // is selected.
    ui->answerMessage(ui::Ok, QStringLiteral("Kein Datensatz ausgewählt!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

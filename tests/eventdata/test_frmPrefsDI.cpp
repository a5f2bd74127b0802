/*
 * Drives the disciplines window as a user would: it picks in combos, types into fields and presses
 * buttons found by their control names, then compares grid, mask and database. A fixture supplies
 * the race day file and a temporary program folder holding the predefined disciplines. Message
 * boxes take their answers from a queue that a test fills before the step that raises them, so a
 * box and its answer must be planned together. Which event the window starts with comes from the
 * stored setting "Default VA", so a test that wants another event stores it before opening or
 * activating the window.
 */
#include "core/programfolder.h"
#include "eventdata/frmPrefsDI.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

// The race day file (current event 1 "Stadtlauf": disciplines 1 "10 km Lauf" and
// 2 "10 km Walking" of M30, 3 "10 km Lauf" of W30, 4 "5 km Lauf" of MHK, all with
// entries) and the disciplines window, with a predefined discipline file.
class DisciplinesWindow : public ::testing::Test {
protected:
    // The folder and its file must be in place before open(), because the predefined disciplines
    // are offered as soon as the window is up. An entry is a code padded to eight characters
    // followed by the description, so row 0 of the combo gives "HM" and "Halbmarathon".
    void SetUp() override
    {
        setProgramFolder(program.path());
        writePlain(program.filePath(QStringLiteral("Diszipline.txt")), "HM      Halbmarathon\r\nM       Marathon\r\n");
    }
    // The program folder is global state. It is reset here because the temporary directory is
    // removed when the fixture is destroyed, and a later test would otherwise inherit a path that
    // no longer exists.
    void TearDown() override { setProgramFolder(QString()); }
    // Also points grid at the new window's grid. rowOf() and the tests work through that member,
    // so after a second open() they address the latest window, and after a window is deleted grid
    // dangles until open() is called again.
    frmPrefsDI *open()
    {
        auto *w = new frmPrefsDI;
        PRJ_ShowDialogWindow(40040, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgDI"));
        return w;
    }
    widgets::DataCombo *combo(QWidget *w, const QString &name) { return control<widgets::DataCombo>(w, name); }
    QLineEdit *line(QWidget *w, const QString &name) { return control<QLineEdit>(w, name); }
    // Reads field 0 of the first row, so the query has to yield a row even when nothing matches,
    // as SELECT COUNT(*) does.
    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }
    // Finds a row by discipline key rather than by position, which depends on sorting and on what
    // a test inserted. Column 0 holds DI_REF; it is hidden from the user but its text can still be
    // read. The result is -1 if no row has the key, so a caller that cannot be sure checks it
    // first.
    int rowOf(const QString &key)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, 0) == key)
                return r;
        return -1;
    }

    // Members are destroyed in reverse order. The window host therefore goes before the program
    // folder, the database file and the scripted answers, and whatever its destruction still
    // triggers finds those three alive. Keep host below them.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    QTemporaryDir program; // not a TempFolder: the settings stay the fixture's
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(DisciplinesWindow, ListsTheEventsDisciplinesAndInsertsIntoTheChosenClass)
{
    frmPrefsDI *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Diszipline verwalten"));
    EXPECT_EQ(combo(w, QStringLiteral("cboVeranstaltung"))->text(), QStringLiteral("Stadtlauf"));
    // Row 1 is the first event because row 0 stands for all events. The second column adds the
    // place, which tells apart events of one name.
    EXPECT_EQ(combo(w, QStringLiteral("cboVeranstaltung"))->cellAt(1, QStringLiteral("Beschreibung")),
              QStringLiteral("Stadtlauf 21244/Buchholz"));
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->caption(), QStringLiteral("Definierte Dizipline: 4"));
    EXPECT_FALSE(grid->column(0).isVisible());
    EXPECT_EQ(grid->column(2).caption(), QStringLiteral("Altersklasse"));
    widgets::DataCombo *classes = combo(w, QStringLiteral("cboAltersklasse"));
    ASSERT_EQ(classes->rows(), 3);

    // A new discipline into M30, which has two already: the new row is the one selected.
    press(w, QStringLiteral("SSCommand1_0"));
    // Box 1 holds the key of the discipline in the mask. Empty means that the next save inserts a
    // row instead of updating one.
    EXPECT_EQ(boxText(w, 1), QString());
    // The class is looked up by its key column, so the test does not depend on the order of the
    // list. If no row had key 1, m30 would stay -1.
    int m30 = -1;
    for (int r = 0; r < classes->rows(); ++r)
        if (classes->cellAt(r, QStringLiteral("REF")) == QStringLiteral("1"))
            m30 = r;
    pick(classes, m30);
    // Box 0 receives the key of the picked class, and this is the value the save files the
    // discipline under.
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    pick(combo(w, QStringLiteral("cboDisziplin")), 0);
    EXPECT_EQ(line(w, QStringLiteral("edtDI_Kz"))->text(), QStringLiteral("HM"));
    press(w, QStringLiteral("SSCommand1_1"));
    // The key of the new row is not known beforehand, so the row is found by its code "HM" and its
    // DI_REF is then compared with the grid and the mask.
    dao::Recordset added = file->openRecordset(QStringLiteral("SELECT * FROM Disziplin WHERE DI_Kz = 'HM'"));
    ASSERT_FALSE(added.eof());
    EXPECT_EQ(added.field(QStringLiteral("KL_REF")).toInt(), 1);
    EXPECT_EQ(added.field(QStringLiteral("DI_Besch")).toString(), QStringLiteral("Halbmarathon"));
    EXPECT_EQ(grid->caption(), QStringLiteral("Definierte Dizipline: 5"));
    EXPECT_EQ(grid->currentCell(0), added.field(QStringLiteral("DI_REF")).toString());
    EXPECT_EQ(boxText(w, 1), added.field(QStringLiteral("DI_REF")).toString());
}

TEST_F(DisciplinesWindow, SavingMovesADisciplineAndRefusalsAreReportedWithTheInputKept)
{
    frmPrefsDI *w = open();
    clickRow(grid, rowOf(QStringLiteral("2"))); // "10 km Walking" of M30
    EXPECT_EQ(combo(w, QStringLiteral("cboAltersklasse"))->text(), QStringLiteral("Männer 30"));
    widgets::DataCombo *classes = combo(w, QStringLiteral("cboAltersklasse"));
    // Key 2 is "Frauen 30", so the save below has to move discipline 2 from class 1 to class 2.
    for (int r = 0; r < classes->rows(); ++r)
        if (classes->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2"))
            pick(classes, r);
    line(w, QStringLiteral("edtDI_Besch"))->setText(QStringLiteral("Nordic Walking"));
    press(w, QStringLiteral("SSCommand1_1"));
    // Asking for key, class and name in one condition shows that the existing row was updated. An
    // insert under a new key would leave DI_REF 2 in its old class and give 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 2 AND KL_REF = 2 AND "
                                   "DI_Besch = 'Nordic Walking'")),
              1);
    // Saving reloads the grid, and the row must be selected again by its key, since a new class
    // can change its position.
    EXPECT_EQ(grid->currentCell(0), QStringLiteral("2"));
    EXPECT_EQ(grid->currentCell(2), QStringLiteral("Frauen 30"));

    // An empty code is refused by the database: its text is shown and the input stays.
    line(w, QStringLiteral("edtDI_Kz"))->clear();
    line(w, QStringLiteral("edtDI_Besch"))->setText(QStringLiteral("Walking ohne Kurzzeichen"));
    // The answer is queued before the press because the box opens while the press is still
    // running. No text is given as the wording is the database's; style and title are checked
    // afterwards.
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("Diszipline verwalten"));
    EXPECT_EQ(line(w, QStringLiteral("edtDI_Besch"))->text(), QStringLiteral("Walking ohne Kurzzeichen"));
    // The name from the first save is still stored, so the refused save changed nothing in the
    // row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_Besch = 'Nordic Walking'")), 1);

    // No class at all: the insert is refused as well.
    press(w, QStringLiteral("SSCommand1_0"));
    // A key of 0 belongs to no class. It is written straight into the box because the combo offers
    // existing classes only.
    control<QLineEdit>(w, QStringLiteral("edtDisplay_0"))->setText(QStringLiteral("0"));
    line(w, QStringLiteral("edtDI_Kz"))->setText(QStringLiteral("X"));
    line(w, QStringLiteral("edtDI_Besch"))->setText(QStringLiteral("Ohne Klasse"));
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_1"));
    // Five is the count the file started with: four disciplines of the first event and one of the
    // second. The earlier save was an update and did not add to it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin")), 5);
    EXPECT_TRUE(ui->allAnswersUsed());
}

// GIVEN the mask holding "10 km Walking" WHEN another window renames it
// THEN the mask shows the new name when the window is active again, and a
// save of a new code keeps it, also when the code was typed before.
TEST_F(DisciplinesWindow, ASaveAfterAnotherWindowsWriteKeepsThatWrite)
{
    // Both orders matter. Text typed before the foreign write must survive the reread, and a field
    // nobody typed into must take the new value in either case.
    for (const bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst ? "code typed before" : "code typed after");
        // Puts the row back to a known state, since the first pass leaves it with code "NW" and
        // name "Nordic Walking" in the same database.
        file->execute(
            QStringLiteral("UPDATE Disziplin SET DI_Kz = '10W', DI_Besch = '10 km Walking' WHERE DI_REF = 2"));
        frmPrefsDI *w = open();
        clickRow(grid, rowOf(QStringLiteral("2")));
        if (typedFirst)
            line(w, QStringLiteral("edtDI_Kz"))->setText(QStringLiteral("NW"));
        file->execute(QStringLiteral("UPDATE Disziplin SET DI_Besch = 'Nordic Walking' WHERE DI_REF = 2"));
        // The other write goes directly to the database, so the window learns of it through this
        // activation.
        host.activateAgain(w);
        EXPECT_EQ(line(w, QStringLiteral("edtDI_Besch"))->text(), QStringLiteral("Nordic Walking"));
        EXPECT_EQ(grid->currentCell(4), QStringLiteral("Nordic Walking"));
        // Taking over the foreign name must not count as input. With nothing typed the flag stays
        // false; with "NW" typed before, it stays true because that code is still unsaved.
        EXPECT_EQ(w->hasTypedInput(), typedFirst);
        if (!typedFirst)
            line(w, QStringLiteral("edtDI_Kz"))->setText(QStringLiteral("NW"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 2 AND KL_REF = 1 AND "
                                       "DI_Kz = 'NW' AND DI_Besch = 'Nordic Walking'")),
                  1);
        EXPECT_TRUE(ui->allAnswersUsed());
        // Removes the parent together with the window in it, so that the next pass starts with a
        // freshly opened window.
        delete w->parentWidget();
    }
}

TEST_F(DisciplinesWindow, DeletingReportsARefusalAndAStaleKey)
{
    // Discipline 9 has no entries, so the database lets it go. It brings the first event from four
    // rows to five.
    file->execute(
        QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (9, 'S', 3, 'Sprint')"));
    frmPrefsDI *w = open();
    ASSERT_EQ(grid->rowCount(), 5);

    // Without a selected row the window only asks for one. No confirmation is queued here, because
    // that question comes after this check.
    grid->clearSelection();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    press(w, QStringLiteral("SSCommand1_2"));

    // With entries: the database refuses, its text is shown, nothing goes.
    clickRow(grid, rowOf(QStringLiteral("4")));
    // Two boxes follow each other: the confirmation, then the refusal with the database's own
    // text. The queue has to hold the answers in that order.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 4")), 1);

    clickRow(grid, rowOf(QStringLiteral("9")));
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 9")), 0);
    EXPECT_EQ(grid->rowCount(), 4);

    // After "&Einfügen" the key is empty: nothing to delete.
    clickRow(grid, 0);
    press(w, QStringLiteral("SSCommand1_0"));
    // Row 0 was clicked, but "&Einfügen" emptied the key afterwards. The question is still asked,
    // and the failure message follows the Yes since there is no key to delete by.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    ui->answerMessage(ui::Ok, QStringLiteral("Datensatz konnte nicht gelöscht werden!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(DisciplinesWindow, AllEventsAnotherEventAndAnEventThatIsGone)
{
    // 0 stands for no current event. The window then shows the entry for all events and leaves the
    // grid empty until a refresh is requested.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    frmPrefsDI *w = open();
    EXPECT_EQ(combo(w, QStringLiteral("cboVeranstaltung"))->text(), QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->caption(), QStringLiteral("Bekannte Diszipline"));
    press(w, QStringLiteral("cmdRefresh"));
    // Four disciplines of the first event and one of the second make five.
    EXPECT_EQ(grid->rowCount(), 5);

    pick(combo(w, QStringLiteral("cboVeranstaltung")), 2);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(grid->rowCount(), 1);
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    // Another window is shown in between so that showing this one again is a real change of active
    // window. The window then drops the event picked by hand (2) and returns to the stored one
    // (1).
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(40040, w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(grid->rowCount(), 4);
    delete w->parentWidget();

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("77"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!"));
    // The window closes itself when the stored event does not exist. A QPointer turns null when
    // its object is deleted, so it can be tested afterwards where a plain pointer would dangle.
    QPointer<frmPrefsDI> gone = open();
    // The question marks are escaped because two of them followed by a hyphen form a trigraph,
    // which older C++ standards replace with a tilde.
    EXPECT_EQ(combo(gone, QStringLiteral("cboVeranstaltung"))->text(), QStringLiteral("-?\?\?-"));
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are left out by the plain call above, as no event loop is running here;
    // they have to be requested by their event type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(DisciplinesWindow, ClosingWithTypedInputAsksAndOnlyAStoredYesCloses)
{
    // One way of answering the question on closing. stored is the name discipline 1 must have in
    // the database afterwards, whatever the mask shows.
    struct Case {
        const char *name;
        bool emptyCode; // the database refuses the save
        ui::Answer answer;
        bool closes;
        const char *stored;
    };
    // The cases share one database and run in this order. The one that stores "Volkslauf" has to
    // stay last, because the others expect the row to read "10 km Lauf" still.
    const Case cases[] = {
        {"cancel keeps window and typing", false, ui::Cancel, false, "10 km Lauf"},
        {"no drops the typing", false, ui::No, true, "10 km Lauf"},
        {"a refused yes keeps window and typing", true, ui::Yes, false, "10 km Lauf"},
        {"yes stores it", false, ui::Yes, true, "Volkslauf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPrefsDI *w = open();
        clickRow(grid, rowOf(QStringLiteral("1")));
        EXPECT_FALSE(w->hasTypedInput());
        line(w, QStringLiteral("edtDI_Besch"))->setText(QStringLiteral("Volkslauf"));
        if (c.emptyCode)
            line(w, QStringLiteral("edtDI_Kz"))->clear();
        QPointer<frmPrefsDI> alive = w;
        QApplication::setActiveWindow(&host.area);
        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        // Only a Yes leads to a save. With the code emptied the database refuses it, and that
        // message needs a second answer after the first.
        if (c.emptyCode)
            ui->answerMessage(ui::Ok);
        QTest::keyClick(grid, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ui->allAnswersUsed());
        // For the refused Yes the window must survive: the mask keeps "Volkslauf" while the row
        // still reads "10 km Lauf".
        EXPECT_EQ(alive.isNull(), c.closes);
        dao::Recordset row = file->openRecordset(QStringLiteral("SELECT DI_Besch FROM Disziplin WHERE DI_REF = 1"));
        EXPECT_EQ(row.field(0).toString(), QString::fromUtf8(c.stored));
        // A window that stayed open is closed through its button with No, which drops the typing
        // and leaves the database as the next case expects it.
        if (!c.closes) {
            EXPECT_EQ(line(w, QStringLiteral("edtDI_Besch"))->text(), QStringLiteral("Volkslauf"));
            ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
            press(w, QStringLiteral("cmdBeenden"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(alive.isNull());
        }
    }
}

TEST_F(DisciplinesWindow, ClassesOfOneNameInTwoRacesShowTheirRaces)
{
    // "Männer 30" of the 5 km beside the 10 km's.
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                                 " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld)"
                                 " VALUES (9, 3, 2, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5)"));
    frmPrefsDI *w = open();
    widgets::DataCombo *classes = combo(w, QStringLiteral("cboAltersklasse"));
    // The race is added only where a description occurs twice in the list. "Männer 30" exists in
    // both races and gets it; "Frauen 30" and "Männer Hauptklasse" stay bare.
    EXPECT_EQ(listedTexts(classes),
              (QStringList{QStringLiteral("Männer 30 (10 km)"), QStringLiteral("Frauen 30"),
                           QStringLiteral("Männer 30 (5 km)"), QStringLiteral("Männer Hauptklasse")}));

    // A discipline of the 10 km's class shows its class as listed.
    clickRow(grid, rowOf(QStringLiteral("1")));
    EXPECT_EQ(classes->text(), QStringLiteral("Männer 30 (10 km)"));
    // Typed as listed, the 5 km's class is the discipline's.
    typeOver(classes, QStringLiteral("Männer 30 (5 km)"));
    // Leaving the combo with Tab is what takes over typed text. The text must match the listed
    // form including the race, or it could not tell key 9 from key 1.
    QTest::keyClick(classes, Qt::Key_Tab);
    EXPECT_EQ(boxText(w, 0), QStringLiteral("9"));
}

// GIVEN "Männer 30" in both races of the event, each with a discipline "L"
// "Lauf", and in a second "Stadtlauf" at another place, WHEN the grid lists
// the event's disciplines or those of all events, THEN a class whose
// description another listed class bears shows its race, and races of one
// name their events: no two rows read alike. A class of a description of
// its own shows it alone.
TEST_F(DisciplinesWindow, GridRowsOfClassesOfOneNameShowTheirRaces)
{
    // The order follows the references: event 3 before its race 5, that race before its class 10,
    // and the classes 9 and 10 before their disciplines.
    for (const char *sql : {
             "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
             "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (9, 3, 2, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5)",
             "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
             "VALUES (3, 'Stadtlauf', 2, 1, '21335/Lüneburg')",
             "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
             "VALUES (5, '10 km', 3, 0, 100, 199)",
             "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
             "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (10, 1, 5, 'M30', 'Männer 30', 'm', 1985, 1994, 10)",
             "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (10, 'L', 9, 'Lauf'), "
             "(11, 'L', 1, 'Lauf'), (12, '10', 10, '10 km Lauf')",
         })
        file->execute(QString::fromUtf8(sql));
    // Expected texts for two scopes. Within event 1 the race names "10 km" and "5 km" suffice.
    // Over all events three races are called "10 km", so the event is added, and with two events
    // called "Stadtlauf" the place as well. "5 km" occurs once and needs no event. The maps name
    // selected rows, not the whole grid.
    const struct {
        const char *what;
        const char *event;
        std::map<QString, QString> rows; // by discipline key, the cells shown
    } cases[] = {
        {"the event's",
         "1",
         {{"11", "Männer 30 (10 km) | L | Lauf"},
          {"10", "Männer 30 (5 km) | L | Lauf"},
          {"3", "Frauen 30 | 10 | 10 km Lauf"}}},
        {"all events'",
         "0",
         {{"1", "Männer 30 (10 km (Stadtlauf 21244/Buchholz)) | 10 | 10 km Lauf"},
          {"5", "Männer 30 (10 km (Herbstlauf)) | 10 | 10 km Lauf"},
          {"12", "Männer 30 (10 km (Stadtlauf 21335/Lüneburg)) | 10 | 10 km Lauf"},
          {"10", "Männer 30 (5 km) | L | Lauf"},
          {"4", "Männer Hauptklasse | 5 | 5 km Lauf"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(c.event));
        frmPrefsDI *w = open();
        // With event 0 the grid starts empty, so the refresh is needed before rows can be looked
        // up.
        press(w, QStringLiteral("cmdRefresh"));
        for (const auto &[key, cells] : c.rows) {
            const int row = rowOf(key);
            ASSERT_GE(row, 0) << key.toStdString();
            EXPECT_EQ(QStringList({grid->cellText(row, 2), grid->cellText(row, 3), grid->cellText(row, 4)})
                          .join(QStringLiteral(" | ")),
                      cells);
        }
        w->close();
    }
}

// GIVEN a discipline of the first event in the mask, WHEN the window shows
// the second event, whose class has no discipline (by the event box, or by
// an activation after it became current), THEN the mask holds no discipline
// and no class, and a text typed and saved writes no discipline of the first
// event.
TEST_F(DisciplinesWindow, AnEventWithoutDisciplinesEmptiesTheMask)
{
    // The entries of discipline 5 go first, because the database refuses to delete a discipline
    // that still has some.
    file->execute(QStringLiteral("DELETE FROM Wertung WHERE DI_REF = 5"));
    file->execute(QStringLiteral("DELETE FROM Disziplin WHERE DI_REF = 5"));
    // Whole rows in key order, so that comparing two snapshots as lists finds a changed field as
    // well as an added or missing row.
    const QString firstEvent = QStringLiteral(
        "SELECT d.* FROM Disziplin d JOIN Altersklasse k USING (KL_REF) JOIN Lauf l USING (LA_REF) WHERE l.VA_REF = 1 "
        "ORDER BY d.DI_REF");
    for (const bool byActivation : {false, true}) {
        SCOPED_TRACE(byActivation ? "activation" : "event box");
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        frmPrefsDI *w = open();
        const QStringList before = rows(file.db(), firstEvent);
        clickRow(grid, rowOf(QStringLiteral("3")));
        ASSERT_EQ(boxText(w, 1), QStringLiteral("3"));
        // Two routes lead to the second event: the setting changes and the window is activated, or
        // the event box is used. Both have to empty the mask.
        if (byActivation) {
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
            host.activateAgain(w);
        } else {
            widgets::DataCombo *events = combo(w, QStringLiteral("cboVeranstaltung"));
            pick(events, rowOfKey(events, QStringLiteral("2")));
        }
        ASSERT_EQ(boxText(w, 3), QStringLiteral("2"));
        ASSERT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(boxText(w, 1), QString());
        EXPECT_EQ(boxText(w, 0), QString());
        EXPECT_EQ(line(w, QStringLiteral("edtDI_Besch"))->text(), QString());
        EXPECT_FALSE(w->hasTypedInput());

        line(w, QStringLiteral("edtDI_Besch"))->setText(QStringLiteral("10 km Nordic Walking"));
        // What the window says to this save is not the point here, so an unplanned message is
        // answered for this one press. The comparison with the earlier snapshot decides.
        ui->answerUnqueuedMessages = true;
        press(w, QStringLiteral("SSCommand1_1"));
        ui->answerUnqueuedMessages = false;
        EXPECT_EQ(rows(file.db(), firstEvent), before);
        line(w, QStringLiteral("edtDI_Besch"))->setText(QString());
        delete w->parentWidget();
    }
}

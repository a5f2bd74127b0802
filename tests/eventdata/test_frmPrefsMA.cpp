/*
 * Opens the team definitions window on a race day file, works it through its grids, boxes and
 * buttons, and compares what the window shows with the rows of the table Mannschaften. Most window
 * tests share a fixture that holds the scripted message answers, the database and the window host.
 * They insert their rows first, then open the window, then press and type. An answer to a message
 * is scripted before the press that brings the message up. The rules for class lists, scoring
 * modes and sort indexes are also tested as plain functions, without a window.
 */
#include "eventdata/frmPrefsMA.h"
#include "eventdata/teamdefinitions.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/widgets/RowSet.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>

namespace {

const QString kApp = appTitle();

// Stores the key of the current event as text. It has to be set before the window is shown,
// because the window takes its event from there when it comes up.
void setCurrentEvent(const QString &key)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), key);
}

// The race day file (current event 1 "Stadtlauf" with the races "10 km" and
// "5 km" and the classes 1 M30, 2 W30, 3 MHK) and the team definitions window.
class TeamsWindow : public ::testing::Test {
protected:
    // Shows a new window and looks up its two grids. The pointers teams and classes belong to the
    // window opened last, so a test that deletes its window must call open() again before it uses
    // them.
    frmPrefsMA *open()
    {
        auto *w = new frmPrefsMA;
        PRJ_ShowDialogWindow(40120, w);
        teams = control<widgets::DataGrid>(w, QStringLiteral("dbgMA"));
        classes = control<widgets::DataGrid>(w, QStringLiteral("dbgKL"));
        return w;
    }
    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }
    // Adds a definition to event 1 with scoring mode 1 and three participants. The class list is
    // passed as it is stored, the keys between slashes, such as "/1/3/". Called before open(), so
    // that the window finds the row when it reads its list.
    void addTeam(const QString &name, const QString &classes, int sortIndex)
    {
        file->execute(QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_Altersklassen, "
                                     "MA_Wertungsmodus, MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, ?, ?, 1, 3, ?)"),
                      {name, classes, sortIndex});
    }
    // Translates grid rows into class keys in the order of the given rows, so that expectations
    // name classes and do not depend on where the grid puts them.
    QStringList classKeys(QWidget *w, const QList<int> &rows)
    {
        Q_UNUSED(w);
        QStringList keys;
        for (int r : rows)
            keys << classes->cellText(r, QStringLiteral("REF"));
        return keys;
    }

    // Members are destroyed in reverse order: the window host goes first, then the race day file,
    // then the scripted answers. Keep this order, so that the database and the answers outlast the
    // host.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    // Null until open() has run; the grids belong to the window, not to the fixture.
    widgets::DataGrid *teams = nullptr;
    widgets::DataGrid *classes = nullptr;
};

} // namespace

TEST_F(TeamsWindow, TakesTheCurrentEventWithTheClassesOfAllItsRaces)
{
    // The keys 1 and 3 lie in different races (10 km and 5 km), so the marks can be checked both
    // with all races shown and with one.
    addTeam(QStringLiteral("Männer"), QStringLiteral("/1/3/"), 1);
    frmPrefsMA *w = open();
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("Stadtlauf"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboLauf_0"))->text(), QStringLiteral("--?\?\?---"));
    ASSERT_EQ(classes->rowCount(), 3);
    ASSERT_EQ(teams->rowCount(), 1);
    EXPECT_EQ(teams->cellText(0, QStringLiteral("Beschreibung")), QStringLiteral("Männer"));
    EXPECT_EQ(boxText(w, 0), QStringLiteral("/1/3/"));
    QStringList marked = classKeys(w, classes->selectedRows());
    // Sorted because the test is about which classes are marked, not in which order the grid
    // reports them.
    marked.sort();
    EXPECT_EQ(marked, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboWertMode_1"))->text(), QStringLiteral("Punkte AK"));

    // One race narrows the classes; the team's classes stay marked.
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboLauf_0")), 1);
    // Row 1 of the race box is the 5 km race, whose one class is 3. The definition still holds
    // /1/3/, so of its two classes just the 3 can appear here, and it must appear marked.
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboLauf_0"))->text(), QStringLiteral("5 km"));
    ASSERT_EQ(classes->rowCount(), 1);
    EXPECT_EQ(classKeys(w, classes->selectedRows()), QStringList{QStringLiteral("3")});
}

TEST_F(TeamsWindow, NewDefinitionWithTwoClassesModeCountSortIndexAndRecordTime)
{
    // The existing sort index 4 makes the proposal for the new row 4 + 1 = 5, which is told apart
    // from a mere count of rows (that would give 2).
    addTeam(QStringLiteral("Frauen"), QStringLiteral("/2/"), 4);
    frmPrefsMA *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_EQ(boxText(w, 2), QStringLiteral("5")); // highest sort index 4
    EXPECT_EQ(boxText(w, 4), QStringLiteral("1"));
    // A new row starts with "0" and no slashes in the class box. That counts as an empty class
    // list, which is why no class is marked below.
    EXPECT_EQ(boxText(w, 0), QStringLiteral("0"));
    EXPECT_TRUE(classes->selectedRows().isEmpty());

    typeInto(w, 6, QStringLiteral("Vereinswertung"));
    // Mark the classes with the keys 1 and 3 and take them over.
    int row1 = -1, row3 = -1;
    // The rows are found by key, since the order of the grid is not part of this test.
    for (int r = 0; r < classes->rowCount(); ++r) {
        if (classes->cellText(r, QStringLiteral("REF")) == QStringLiteral("1"))
            row1 = r;
        if (classes->cellText(r, QStringLiteral("REF")) == QStringLiteral("3"))
            row3 = r;
    }
    // Stops here if a class is missing; the clicks below would otherwise go to row -1.
    ASSERT_GE(row1, 0);
    ASSERT_GE(row3, 0);
    // The plain click marks this row alone, the click with Ctrl adds the second one to it. Without
    // the modifier the second click would replace the first mark.
    clickRow(classes, row1);
    clickRow(classes, row3, Qt::ControlModifier);
    // Marking alone does not change the definition; this button writes the marked keys into box 0
    // as "/1/3/".
    press(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(boxText(w, 0), QStringLiteral("/1/3/"));
    // The row number in this box equals the stored mode: row 2 is mode 2, and box 5 carries that
    // number for the database.
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboWertMode_1")), 2);
    EXPECT_EQ(boxText(w, 5), QStringLiteral("2"));
    typeInto(w, 1, QStringLiteral("3"));
    typeInto(w, 7, QStringLiteral("00:31:12"));
    // Stores the pending row; the title goes back from editing to display, which the next check
    // relies on as the sign of success.
    press(w, QStringLiteral("SSCommand1_1"));

    EXPECT_EQ(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(), QStringLiteral("Anzeige - Modus"));
    dao::Recordset row =
        file->openRecordset(QStringLiteral("SELECT * FROM Mannschaften WHERE MA_Beschreibung = 'Vereinswertung'"));
    ASSERT_FALSE(row.eof());
    // Nobody typed the event: the window fills in the key of the event it shows.
    EXPECT_EQ(row.field(QStringLiteral("VA_REF")).toInt(), 1);
    EXPECT_EQ(row.field(QStringLiteral("MA_Altersklassen")).toString(), QStringLiteral("/1/3/"));
    EXPECT_EQ(row.field(QStringLiteral("MA_Wertungsmodus")).toInt(), 2);
    EXPECT_EQ(row.field(QStringLiteral("MA_AnzTeilnehmer")).toInt(), 3);
    EXPECT_EQ(row.field(QStringLiteral("MA_SortIndex")).toInt(), 5);
    EXPECT_EQ(row.field(QStringLiteral("MA_MeisterZeit")).toString(), QStringLiteral("00:31:12"));
    EXPECT_EQ(teams->rowCount(), 2);

    // A required field left empty is refused with the window's message; the
    // row stays open to completion.
    press(w, QStringLiteral("SSCommand1_0"));
    // The new row has no description. It is refused before it reaches the table, so the count
    // stays at 2 (Frauen and Vereinswertung) and the title still says editing.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften")), 2);
    EXPECT_EQ(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(), QStringLiteral("Bearbeitungs - Modus"));
}

TEST_F(TeamsWindow, DeleteRemovesTheMarkedRowNotMerelyTheCurrentOne)
{
    addTeam(QStringLiteral("Männer"), QStringLiteral("/1/"), 1);
    addTeam(QStringLiteral("Frauen"), QStringLiteral("/2/"), 2);
    frmPrefsMA *w = open();
    ASSERT_EQ(teams->rowCount(), 2);
    clickRow(teams, 1);
    clickRow(teams, 0, Qt::ControlModifier); // current row 0, marked 0 and 1
    clickRow(teams, 0, Qt::ControlModifier); // row 0 unmarked again, still current
    // The setup the test depends on: row 0 is current but unmarked, row 1 is marked but not
    // current. A deletion that went by the current row would remove the wrong team.
    ASSERT_EQ(teams->selectedRows(), QList<int>{1});

    // Answering No leaves both rows in the table and the window in display mode.
    ui->answerMessage(ui::No, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften")), 2);
    EXPECT_EQ(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(), QStringLiteral("Anzeige - Modus"));

    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    // Frauen was the marked row 1 and is gone; Männer was the current row 0 and stays.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Frauen'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Männer'")), 1);

    // Without a mark the window asks for one and does not fall back on the current row, so the
    // last definition survives.
    teams->clearSelection();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften")), 1);
}

TEST_F(TeamsWindow, DeletingWhileANewRowIsPendingSettlesThatRowFirst)
{
    addTeam(QStringLiteral("Männer"), QStringLiteral("/1/"), 1);
    frmPrefsMA *w = open();
    // Marks row 0 of the grid by call and not by click, as a click would move off the pending row
    // and settle it before the delete button is pressed. The selection is cleared first so that
    // row 0 is the sole mark.
    const auto markFirstRow = [&] {
        teams->clearSelection();
        teams->selectRow(0); // marked without leaving the new row
    };

    // A complete new row is stored; the marked row goes.
    press(w, QStringLiteral("SSCommand1_0"));
    // The description is all the user has to type: the other required fields are already filled in
    // when the row is new.
    typeInto(w, 6, QStringLiteral("Staffel"));
    markFirstRow();
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Männer'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Staffel'")), 1);

    // A new row the database refuses is kept, and nothing deleted, unless the user drops it.
    press(w, QStringLiteral("SSCommand1_0"));
    markFirstRow();
    // One press leads to two questions: whether to delete, and then, because the pending row has
    // no description and cannot be stored, whether to drop it. The No to the second calls off the
    // deletion as well.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    ui->answerMessage(ui::No, QStringLiteral("Änderungen verwerfen?"));
    press(w, QStringLiteral("SSCommand1_2"));
    // The row set is still adding, so the refused row was neither stored nor lost, and the one
    // stored row, Staffel, is untouched.
    EXPECT_EQ(w->teams()->editMode(), widgets::RowSet::EditMode::Add);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften")), 1);
    // The kept row stays open to completion.
    EXPECT_EQ(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(), QStringLiteral("Bearbeitungs - Modus"));
    // Fails if a scripted message never came up, which the checks on the table alone would not
    // notice.
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(TeamsWindow, ReReadingStoresAPendingRowAndDropsARefusedOneOnlyWhenTheUserSaysSo)
{
    frmPrefsMA *w = open();
    widgets::RowSet *rows = w->teams();

    // A complete new row is stored before the list is read again.
    press(w, QStringLiteral("SSCommand1_0"));
    typeInto(w, 6, QStringLiteral("Staffel"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Staffel'")), 1);
    // The list was empty at the start, so the single row is Staffel, stored by the refresh itself
    // without the store button.
    EXPECT_EQ(teams->rowCount(), 1);

    // A row the database refuses is kept unless the user drops it.
    press(w, QStringLiteral("SSCommand1_0"));
    // No means keep: the refresh is given up and the row remains pending, as the dirty flag and
    // the Add mode show below.
    ui->answerMessage(ui::No, QStringLiteral("Änderungen verwerfen?"));
    press(w, QStringLiteral("cmdRefresh"));
    // The missing value in the window's words, no engine text.
    EXPECT_TRUE(ui->shown().back().text.contains(QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!")))
        << ui->shown().back().text.toStdString();
    EXPECT_TRUE(rows->isDirty());
    EXPECT_EQ(rows->editMode(), widgets::RowSet::EditMode::Add);
    // Filling in the missing description is enough to store the kept row, so the refusal left it
    // in a usable state.
    typeInto(w, 6, QStringLiteral("Jugend"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Jugend'")), 1);

    press(w, QStringLiteral("SSCommand1_0"));
    // Yes drops the empty row and the list is read again. Two definitions remain, Staffel and
    // Jugend.
    ui->answerMessage(ui::Yes, QStringLiteral("Änderungen verwerfen?"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_FALSE(rows->isDirty());
    EXPECT_EQ(teams->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften")), 2);
}

// GIVEN "Männer beide Läufe" over the men of both races (/1/3/) and one race
// chosen in "Lauf:", WHEN the user marks the classes the list shows and takes
// them over, THEN the classes of the other race stay in the definition, and
// the definition is stored so.
TEST_F(TeamsWindow, TakingOverTheMarksOfOneRaceKeepsTheClassesOfTheOthers)
{
    addTeam(QStringLiteral("Männer beide Läufe"), QStringLiteral("/1/3/"), 1);
    // The 10 km race shows the classes 1 and 2, the 5 km race shows 3. With W30 added, the stored
    // /1/3/ keeps 1 because it is marked and 3 because it is not shown, and the new 2 goes to the
    // end: /1/3/2/. With M30 taken out, 1 is shown but unmarked and falls away, leaving /3/.
    const struct {
        const char *what;
        int race;           // row of "Lauf:"
        QStringList marked; // the classes marked before the take-over
        const char *takenOver;
    } cases[] = {
        {"10 km, nothing changed", 0, {QStringLiteral("1")}, "/1/3/"},
        {"10 km, W30 added", 0, {QStringLiteral("1"), QStringLiteral("2")}, "/1/3/2/"},
        {"10 km, M30 taken out", 0, {}, "/3/"},
        {"5 km, MHK taken out", 1, {}, "/1/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the single definition back to the same list, since the case before has stored its
        // own result.
        file->execute(QStringLiteral("UPDATE Mannschaften SET MA_Altersklassen = '/1/3/'"));
        frmPrefsMA *w = open();
        pick(control<widgets::DataCombo>(w, QStringLiteral("cboLauf_0")), c.race);
        // Makes sure the choice of a race has narrowed the three classes; otherwise no class would
        // be hidden and the case would prove nothing.
        ASSERT_LT(classes->rowCount(), 3);
        // The user clicks with Ctrl each row whose mark is to change.
        for (int r = 0; r < classes->rowCount(); ++r)
            if (classes->isSelected(r) != c.marked.contains(classes->cellText(r, QStringLiteral("REF"))))
                clickRow(classes, r, Qt::ControlModifier);
        press(w, QStringLiteral("cmdOK"));
        EXPECT_EQ(boxText(w, 0), QString::fromLatin1(c.takenOver));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(file->openRecordset(QStringLiteral("SELECT MA_Altersklassen FROM Mannschaften")).field(0).toString(),
                  QString::fromLatin1(c.takenOver));
        // Deleting the parent takes the window with it, as Qt deletes child widgets. Until open()
        // runs again, teams and classes point to grids that no longer exist.
        delete w->parentWidget();
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

// GIVEN a second "Stadtlauf" at another place and "Männer 30" in both races
// of the current event, WHEN the window opens, comes to the front again or
// another event is picked, THEN its event box names the event with its place,
// and the class picker shows each class's race beside it.
TEST_F(TeamsWindow, EventsAndClassesOfOneNameAreShownApart)
{
    // Shares its name with event 1 and differs in the place. With one Stadtlauf in the file the
    // box shows the bare name; the second one is what brings the place into the text.
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                 "VALUES (3, 'Stadtlauf', 2, 1, '21335/Lüneburg')"));
    // Same short name and description as class 1, but in race 2 (5 km), so that only the race
    // column can tell the two apart.
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                 "VALUES (5, 2, 2, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5)"));
    frmPrefsMA *w = open();
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"));
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    // Bringing another window to the front and then this one activates it again, which must not
    // lose the place from the event box.
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(40120, w);
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));

    // Each row of the picker as the user reads it: its visible cells.
    QStringList rows;
    for (int r = 0; r < classes->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < classes->columnCount(); ++c)
            if (classes->column(c).isVisible())
                cells << classes->cellText(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    // Sorted so that the comparison does not depend on the order of the rows in the picker.
    rows.sort();
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("M30|Männer 30|10 km"), QStringLiteral("M30|Männer 30|5 km"),
                           QStringLiteral("MHK|Männer Hauptklasse|5 km"), QStringLiteral("W30|Frauen 30|10 km")}));

    // The event is found by its key, because the two share a name; box 3 then shows the key of the
    // picked event.
    for (int r = 0; r < events->rows(); ++r)
        if (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("3"))
            pick(events, r);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("3"));
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf 21335/Lüneburg"));
}

// Covers two keys without an event behind them. With 0 the window opens quietly for all events and
// complains when a row is stored; with 99 the message already comes while the window opens. The
// three objects are declared in the same order as in the fixture class.
TEST(TeamsWindowEvent, NoOrAnUnknownCurrentEvent)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;

    setCurrentEvent(QStringLiteral("0"));
    auto *w = new frmPrefsMA;
    PRJ_ShowDialogWindow(40120, w);
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgMA"))->rowCount(), 0);
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgKL"))->rowCount(), 0);
    // No event has the key 0: the new row is refused, saying where an event is chosen.
    press(w, QStringLiteral("SSCommand1_0"));
    // With the description typed in, the event is the one thing missing, so the message below must
    // be about the event and not about empty fields.
    typeInto(w, 6, QStringLiteral("Ohne Veranstaltung"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> "
                                             "Veranstaltungen -> Default Veranst."));
    press(w, QStringLiteral("SSCommand1_1"));
    // A missing event is shown as an exclamation, unlike the message about incomplete fields,
    // which is shown as information.
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
    EXPECT_EQ(file->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Mannschaften")).field(0).toInt(), 0);
    delete w->parentWidget();

    setCurrentEvent(QStringLiteral("99"));
    // Scripted before the window is created, because this message appears without a button being
    // pressed.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> "
                                             "Veranstaltungen -> Default Veranst."));
    auto *unknown = new frmPrefsMA;
    PRJ_ShowDialogWindow(40120, unknown);
    EXPECT_EQ(control<widgets::DataCombo>(unknown, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("-?\?\?-"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST(TeamRules, ClassListTextAndMembership)
{
    // Each key is followed by a slash and the list starts with one, so an empty list is a single
    // slash and not an empty text.
    EXPECT_EQ(classListText({QStringLiteral("12"), QStringLiteral("15")}), QStringLiteral("/12/15/"));
    EXPECT_EQ(classListText({}), QStringLiteral("/"));
    struct Case {
        const char *text;
        const char *key;
        bool member;
    };
    // A key counts only as a whole entry between slashes: 3 is not found in /13/31/, nor 13 in
    // /3/. A bare "0" has no slashes and holds nothing, the empty key is never a member, and
    // blanks around the list do not matter.
    const Case cases[] = {{"/3/", "3", true},      {"/3/", "13", false}, {"/3/", "31", false}, {"/13/31/", "3", false},
                          {"/12/15/", "15", true}, {"0", "0", false},    {"/", "", false},     {" /7/ ", "7", true}};
    for (const Case &c : cases)
        EXPECT_EQ(classListHolds(QString::fromLatin1(c.text), QString::fromLatin1(c.key)), c.member)
            << c.text << " " << c.key;
}

// The take-over of the picker's marks: the picker shows some classes and
// marks some of them; the classes it does not show stay as stored.
TEST(TeamRules, TakeOverKeepsTheClassesThePickerDoesNotShow)
{
    // The result starts with the stored keys, in their stored order, that are either not shown or
    // still marked; marked keys not yet in the list follow in the order of the marks. For stored
    // /1/3/, shown 1 and 2, marked 2 and 1, the keys 1 and 3 stay and 2 is appended: /1/3/2/. A
    // repeated key is kept once, so /3/3/ with 1 marked gives /3/1/.
    const struct {
        const char *what;
        const char *stored;
        QStringList shown;
        QStringList marked;
        const char *result;
    } cases[] = {
        {"one race shown, nothing changed", "/1/3/", {"1", "2"}, {"1"}, "/1/3/"},
        {"one race shown, a class taken out", "/1/3/", {"1", "2"}, {}, "/3/"},
        {"one race shown, a class added", "/1/3/", {"1", "2"}, {"2", "1"}, "/1/3/2/"},
        {"every class shown: the marks alone", "/1/3/", {"1", "2", "3"}, {"3"}, "/3/"},
        {"a new row's 0 is no class", "0", {"1", "2", "3"}, {"3", "1"}, "/3/1/"},
        {"no class at all", "/", {"1"}, {}, "/"},
        {"13 is not 3", "/13/", {"1", "3"}, {"3"}, "/13/3/"},
        {"a key twice counts once", "/3/3/", {"1"}, {"1"}, "/3/1/"},
        {"blanks around the list", " /7/ ", {"1"}, {}, "/7/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(takeOverClasses(QString::fromLatin1(c.stored), c.shown, c.marked), QString::fromLatin1(c.result))
            << c.what;
}

TEST(TeamRules, ScoringModeTextsAndSortIndexProposal)
{
    EXPECT_EQ(scoringModeText(QStringLiteral("0")), QStringLiteral("Punkte Gesamteinlauf"));
    EXPECT_EQ(scoringModeText(QStringLiteral("1")), QStringLiteral("Punkte AK"));
    EXPECT_EQ(scoringModeText(QStringLiteral("2")), QStringLiteral("Zeit"));
    // A mode without a text gives an empty optional, not an empty string, so callers have to check
    // before they use the value.
    EXPECT_FALSE(scoringModeText(QStringLiteral("3")).has_value());
    EXPECT_FALSE(scoringModeText(QStringLiteral(" ")).has_value());

    RaceDayFixture file;
    struct Case {
        const char *name;
        std::vector<int> stored;
        int proposed;
    };
    // No definition gives 1, and a highest index of 4 gives 5 wherever it stands among the rows. A
    // highest index of 0 gives 2, so it is not treated like an empty table.
    const Case cases[] = {{"no definition", {}, 1}, {"highest 0", {0, 0}, 2}, {"highest 4", {4, 1}, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty table, or the indexes of the case before would raise the
        // proposal.
        file->execute(QStringLiteral("DELETE FROM Mannschaften"));
        for (int idx : c.stored)
            file->execute(QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_SortIndex) "
                                         "VALUES (1, 'x', ?)"),
                          QVariantList{QVariant(idx)});
        EXPECT_EQ(GetNextManSortIdx(1), c.proposed);
        EXPECT_EQ(GetNextManSortIdx(2), 1); // another event's definitions do not count
    }
}

TEST_F(TeamsWindow, HeadingSortsAndAnotherEventLastsUntilTheNextActivation)
{
    addTeam(QStringLiteral("Zweier"), QStringLiteral("/1/"), 2);
    addTeam(QStringLiteral("Achter"), QStringLiteral("/2/"), 1);
    // Belongs to event 2 and must stay out of the list until that event is picked.
    file->execute(QStringLiteral("INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_Altersklassen) "
                                 "VALUES (2, 'Herbstteam', '/4/')"));
    frmPrefsMA *w = open();
    ASSERT_EQ(teams->rowCount(), 2);
    const int description = teams->columnIndex(QStringLiteral("Beschreibung"));
    QHeaderView *head = teams->view()->horizontalHeader();
    // The click goes to the viewport, which is where a header view receives its mouse events, five
    // pixels inside the left edge of the section and halfway down.
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                      QPoint(head->sectionViewportPosition(description) + 5, head->height() / 2));
    EXPECT_EQ(teams->cellText(0, description), QStringLiteral("Achter"));
    EXPECT_EQ(teams->cellText(1, description), QStringLiteral("Zweier"));

    // Row 1 of the event box is event 2; both grids follow the choice, with its one team and its
    // one class.
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0")), 1);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    ASSERT_EQ(teams->rowCount(), 1);
    EXPECT_EQ(teams->cellText(0, description), QStringLiteral("Herbstteam"));
    EXPECT_EQ(classes->rowCount(), 1);

    // Another window comes to the front, then this one again: back at the current event.
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(40120, w);
    // Picking an event in the window does not change the stored current event, so the next
    // activation returns to event 1 with its two teams and three classes.
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(teams->rowCount(), 2);
    EXPECT_EQ(classes->rowCount(), 3);
}

TEST_F(TeamsWindow, InsertOnARowTheUserWasToldToCompleteRepeatsTheMessageAndTypingTakes)
{
    frmPrefsMA *w = open();
    const QString complete = QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!");

    // An empty new team is refused; the window says what to do. The panel stays
    // open, and the box the user was in keeps the keyboard.
    QApplication::setActiveWindow(&host.area);
    press(w, QStringLiteral("SSCommand1_0"));
    control<QLineEdit>(w, QStringLiteral("edtDisplay_6"))->setFocus();
    ui->answerMessage(ui::Ok, complete);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
    // Disabling a group box would take the keyboard focus from the box inside it, so the panel has
    // to stay enabled for the next check to hold.
    EXPECT_TRUE(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, QStringLiteral("edtDisplay_6")));

    // "&Einfügen" again says the same, not the engine's refusal, and the row can be completed.
    ui->answerMessage(ui::Ok, complete);
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(ui->shown().back().text, complete);
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
    EXPECT_EQ(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_TRUE(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->isEnabled());
    // The second press on the insert button has not begun another row; the same pending row waits
    // to be completed.
    EXPECT_EQ(w->teams()->editMode(), widgets::RowSet::EditMode::Add);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, QStringLiteral("edtDisplay_6")));
    // Sends the keys to whichever widget has the focus, not to a named box, so the text arrives in
    // box 6 only if the focus really stayed there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Firmenlauf"));
    EXPECT_EQ(boxText(w, 6), QStringLiteral("Firmenlauf"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Firmenlauf' "
                                   "AND VA_REF = 1")),
              1);
    EXPECT_EQ(teams->rowCount(), 1);
    EXPECT_TRUE(ui->allAnswersUsed());
}

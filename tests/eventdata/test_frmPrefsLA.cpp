/*
 * Drives the races window through its buttons, boxes, grid and event list, then checks both what
 * it shows and what has reached the table Lauf. The fixture's open() shows the window and fills
 * the pointers to its grid and event list, which the other helpers and the tests then use. Where a
 * step raises a message, its answer is scripted beforehand, and several tests end by checking that
 * no scripted answer is left over. The race day file starts with three races, two in event 1 and
 * one in event 2, and the expected row counts build on that.
 */
#include "eventdata/frmPrefsLA.h"
#include "platform/widgets/RowSet.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>

namespace {

// The race day file (current event 1 "Stadtlauf" with the races "10 km" and
// "5 km"; event 2 "Herbstlauf" with its own "10 km") and the races window.
class RacesWindow : public ::testing::Test {
protected:
    // Has to run before names(), clickHeading() or any use of grid and combo, which are null until
    // then. Rows or settings a test wants the window to find at its start must be written before
    // this call.
    frmPrefsLA *open()
    {
        auto *w = new frmPrefsLA;
        PRJ_ShowDialogWindow(40020, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgLA"));
        combo = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"));
        return w;
    }
    // Reads the first field of the first row, so the statement should be one that yields a row
    // even when nothing matches, as SELECT COUNT(*) does.
    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }
    // Types into a named box as the user does.
    void typeInto(QWidget *w, const QString &name, const QString &text)
    {
        auto *box = control<QLineEdit>(w, name);
        // With the old content selected, the first key replaces it instead of adding to it. An
        // empty text would send no key at all and leave the old content standing, hence the Delete
        // key for that case.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    // The title tells the window's state: "Eingaben" after opening, "Bearbeitungs - Modus" while a
    // new race is pending or refused, "Anzeige - Modus" once it is stored.
    QString frameTitle(QWidget *w) { return control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(); }
    // Lists the names from the top row down, so a comparison checks the sort order as well as
    // which races are shown.
    QStringList names()
    {
        QStringList list;
        for (int r = 0; r < grid->rowCount(); ++r)
            list << grid->cellText(r, QStringLiteral("Beschreibung"));
        return list;
    }
    void clickHeading(const QString &caption)
    {
        const int column = grid->columnIndex(caption);
        QHeaderView *head = grid->view()->horizontalHeader();
        // The header is a scroll area that takes its clicks on the viewport, so the position is in
        // viewport coordinates. Five pixels right of the section's left edge, at half height, lies
        // inside the heading.
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(column) + 5, head->height() / 2));
    }

    // Members are built in this order and destroyed in reverse, so the scripted answers and the
    // race day file exist before the window host and outlive it.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
    widgets::DataCombo *combo = nullptr;
};

} // namespace

TEST_F(RacesWindow, OpensOnTheCurrentEventWithItsRacesInEightColumns)
{
    frmPrefsLA *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Läufe verwalten"));
    EXPECT_EQ(combo->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    // Box 3 holds the key of the chosen event: "1" for Stadtlauf here, "2" after Herbstlauf is
    // picked in the sorting test.
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    ASSERT_EQ(grid->columnCount(), 8);
    const QStringList captions{"REF",    "Beschreibung", "Veranstaltung", "Veran. Ort",
                               "St.Nr.", "ST-Nr. (von)", "ST-Nr. (bis)",  "VA_REF"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid->column(c).caption(), captions[c]) << c;
    // The two key columns, REF and VA_REF, are there but hidden. They still count as columns, so
    // the visible ones start at index 1.
    EXPECT_FALSE(grid->column(0).isVisible());
    EXPECT_FALSE(grid->column(7).isVisible());
    EXPECT_TRUE(grid->column(4).isCheckBox());
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Läufe"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("10 km"), QStringLiteral("5 km")}));
    EXPECT_EQ(grid->cellText(0, QStringLiteral("Veran. Ort")), QStringLiteral("21244/Buchholz"));
    EXPECT_EQ(frameTitle(w), QStringLiteral("Eingaben"));
    // The event list starts with all events.
    ASSERT_EQ(combo->rows(), 3);
    EXPECT_EQ(combo->cellAt(0, QStringLiteral("Beschreibung")), QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(combo->cellAt(0, QStringLiteral("REF")), QStringLiteral("0"));

    pick(combo, 0);
    EXPECT_EQ(combo->text(), QStringLiteral("Alle Veranstaltungen"));
    // Both races of event 1 and the one of event 2. The name "10 km" occurs twice here, so a name
    // alone does not identify a race.
    EXPECT_EQ(grid->rowCount(), 3);
}

TEST_F(RacesWindow, NewRaceStoresItsRangeReadWithAPointAndHalvesToEven)
{
    struct Case {
        const char *start, *end;
        int storedStart, storedEnd;
    };
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and 2.5 gives 2. A comma ends
    // the number, so "1,5" gives 1; read as a decimal sign it would be 1.5 and round to 2. Empty
    // boxes store 0, and negative numbers are kept.
    const Case cases[] = {{"", "", 0, 0}, {"12.5", "13.5", 12, 14}, {"1,5", "500", 1, 500}, {"-7", "2.5", -7, 2}};
    frmPrefsLA *w = open();
    int n = 0;
    for (const Case &c : cases) {
        // Each pass has its own name, "Lauf 1" to "Lauf 4", so the lookup by LA_Name below finds
        // just the row stored in this pass.
        const QString name = QStringLiteral("Lauf %1").arg(++n);
        press(w, QStringLiteral("SSCommand1_0"));
        EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
        EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtVA_REF"))->text(), QStringLiteral("1"));
        typeInto(w, QStringLiteral("edtName"), name);
        // Ticked for the first and third race, cleared for the second and fourth, so a tick
        // carried over from the race before would show.
        control<QCheckBox>(w, QStringLiteral("chkAutoStartNr"))->setChecked(n % 2 == 1);
        auto *von = control<QLineEdit>(w, QStringLiteral("edtStartNrVon"));
        // Set in one go, not typed: a lone "-" empties a range box, so typing "-7" key by key
        // would lose the sign at the first key.
        von->setText(QString::fromLatin1(c.start));
        control<QLineEdit>(w, QStringLiteral("edtStartNrBis"))->setText(QString::fromLatin1(c.end));
        EXPECT_EQ(von->text(), QString::fromLatin1(c.start));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(frameTitle(w), QStringLiteral("Anzeige - Modus"));
        // The new race stays current, shown with its event.
        EXPECT_EQ(grid->currentCell(QStringLiteral("Beschreibung")), name);
        EXPECT_EQ(grid->currentCell(QStringLiteral("Veranstaltung")), QStringLiteral("Stadtlauf"));

        dao::Recordset row =
            file->openRecordset(QStringLiteral("SELECT * FROM Lauf WHERE LA_Name = ?"), QVariantList{name});
        ASSERT_FALSE(row.eof()) << name.toStdString();
        EXPECT_EQ(row.field(QStringLiteral("VA_REF")).toInt(), 1);
        EXPECT_EQ(row.field(QStringLiteral("LA_NKG_von")).toInt(), c.storedStart) << c.start;
        EXPECT_EQ(row.field(QStringLiteral("LA_NKG_bis")).toInt(), c.storedEnd) << c.end;
        // Compared with zero and not with 1, because a yes is stored as -1.
        EXPECT_EQ(row.field(QStringLiteral("LA_AutoStartNr")).toInt() != 0, n % 2 == 1);
    }
    // The two races event 1 had at the start plus the four new ones; the race of event 2 stays
    // out.
    EXPECT_EQ(grid->rowCount(), 6);
}

TEST_F(RacesWindow, RefusedRacesStayPendingWithWhatWasTyped)
{
    frmPrefsLA *w = open();
    // No name: the required field.
    press(w, QStringLiteral("SSCommand1_0"));
    typeInto(w, QStringLiteral("edtStartNrVon"), QStringLiteral("300"));
    // The answer has to be waiting before the button is pressed, since the message comes up during
    // the press.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    // The refused race stays open to correction.
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_TRUE(control<QLineEdit>(w, QStringLiteral("edtName"))->isEnabled());
    // Still adding: the refused row has neither been dropped nor written, so the next press of the
    // same button tries to store it again.
    EXPECT_EQ(w->races()->editMode(), widgets::RowSet::EditMode::Add);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtStartNrVon"))->text(), QStringLiteral("300"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf")), 3);

    // A range beyond 16 bits: the engine's refusal with source, description and number.
    typeInto(w, QStringLiteral("edtName"), QStringLiteral("Marathon"));
    // The name is now filled in, so the number is the only thing left to refuse: 70000 is above
    // 32767, the largest signed 16-bit value.
    typeInto(w, QStringLiteral("edtStartNrBis"), QStringLiteral("70000"));
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_TRUE(ui->shown().back().text.endsWith(QStringLiteral("3349"))) << ui->shown().back().text.toStdString();
    EXPECT_EQ(w->races()->editMode(), widgets::RowSet::EditMode::Add);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtName"))->text(), QStringLiteral("Marathon"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf")), 3);

    // Letters empty a range box at once.
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    // The keys arrive one by one: "1" and "12" are accepted, then the "a" clears the whole box and
    // not just itself.
    typeInto(w, QStringLiteral("edtStartNrVon"), QStringLiteral("12a"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtStartNrVon"))->text(), QString());
    typeInto(w, QStringLiteral("edtStartNrVon"), QStringLiteral("-"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtStartNrVon"))->text(), QString());

    // Corrected, it is stored.
    typeInto(w, QStringLiteral("edtStartNrBis"), QStringLiteral("799"));
    // 799 has replaced the 70000 and the name "Marathon" is still in its box from before, so this
    // press stores the same pending race that was refused twice.
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Marathon' AND LA_NKG_bis = 799")), 1);
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A race another window deleted while it was edited here: "&Speichern" says the
// row is gone, and the boxes keep what was typed.
TEST_F(RacesWindow, ARaceDeletedMeanwhileIsSaidAndTheTypingKept)
{
    frmPrefsLA *w = open();
    grid->setCurrentRow(1); // "5 km", race 2
    typeInto(w, QStringLiteral("edtName"), QStringLiteral("5 km Lauf"));
    // Runs directly on the file, behind the window's back. Dependent rows go before the rows they
    // refer to, and Zwischenzeit goes before Wertung because its subquery looks up the WT_REF
    // values there; afterwards it would find none.
    for (const char *sql : {"DELETE FROM Zwischenzeit WHERE WT_REF IN (SELECT WT_REF FROM Wertung WHERE LA_REF = 2)",
                            "DELETE FROM Wertung WHERE LA_REF = 2", "DELETE FROM Disziplin WHERE KL_REF = 3",
                            "DELETE FROM Altersklasse WHERE LA_REF = 2", "DELETE FROM Lauf WHERE LA_REF = 2"})
        file->execute(QString::fromLatin1(sql));
    ui->answerMessage(ui::Ok, QStringLiteral("inzwischen gelöscht"));
    press(w, QStringLiteral("SSCommand1_1"));
    // Stops the test if no message came up, because back() below needs at least one entry.
    ASSERT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_TRUE(ui->shown().back().text.endsWith(QStringLiteral("3167")));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtName"))->text(), QStringLiteral("5 km Lauf"));
    EXPECT_TRUE(w->races()->isDirty());
    // Saving must not bring the deleted race back as a new row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_REF = 2")), 0);
}

TEST_F(RacesWindow, InsertOverARefusedRaceRepeatsTheMessageAndKeepsWhatWasTyped)
{
    frmPrefsLA *w = open();
    const QString complete = QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!");
    press(w, QStringLiteral("SSCommand1_0"));
    typeInto(w, QStringLiteral("edtStartNrVon"), QStringLiteral("300"));
    ui->answerMessage(ui::Ok, complete);
    press(w, QStringLiteral("SSCommand1_1"));

    // "&Einfügen" again: the same message, no second new row over the typed one.
    ui->answerMessage(ui::Ok, complete);
    // Inserting while a new race is pending first tries to store that one. The name is still
    // missing, so the press ends in the same refusal and no new row is begun.
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_EQ(w->races()->editMode(), widgets::RowSet::EditMode::Add);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtStartNrVon"))->text(), QStringLiteral("300"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtVA_REF"))->text(), QStringLiteral("1"));

    // Completed, the race is stored once with what was typed first.
    typeInto(w, QStringLiteral("edtName"), QStringLiteral("Staffel"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Staffel' AND LA_NKG_von = 300 "
                                   "AND VA_REF = 1")),
              1);
    // Three races from the start plus one: the second press of insert has left no extra row
    // behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf")), 4);
    EXPECT_EQ(grid->currentCell(QStringLiteral("Beschreibung")), QStringLiteral("Staffel"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A new race while all events are shown has no event: every way of storing
// it says so in the window's words and where an event is chosen, the typing
// kept and the boxes open; the event then chosen in the window takes it.
TEST_F(RacesWindow, NewRaceWhileAllEventsAreChosenAsksForAnEventAndTakesTheOneChosen)
{
    const QString chooseOne = QStringLiteral("Bitte eine Veranstaltung auswählen!\r"
                                             "Menü: Grundeinstellungen -> Veranstaltungen -> Default Veranst.");
    frmPrefsLA *w = open();
    // Row 0 stands for all events and has the key 0, which the new race below takes over as its
    // VA_REF.
    pick(combo, 0);
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtVA_REF"))->text(), QStringLiteral("0"));
    typeInto(w, QStringLiteral("edtName"), QStringLiteral("Staffel"));
    ui->answerMessage(ui::Ok, chooseOne);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtName"))->text(), QStringLiteral("Staffel"));

    // Reading the rows again writes the row first: refused, the same reason, kept on No.
    ui->answerMessage(ui::No, QStringLiteral("Der Datensatz konnte nicht gespeichert werden:\r") + chooseOne);
    // Here the message is a question. No keeps the pending race and its typing, so the edit mode
    // stays Add and the table still has three races.
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(w->races()->editMode(), widgets::RowSet::EditMode::Add);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf")), 3);

    // The event chosen now is the race's: asked about, it is stored there.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    // The race began with VA_REF 0 but is stored with 1, so the newly chosen event has to reach
    // the pending row before it is written. The row is looked up by key, not by its place in the
    // list.
    pick(combo, rowOfKey(combo, QStringLiteral("1")));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Staffel' AND VA_REF = 1")), 1);
    EXPECT_TRUE(names().contains(QStringLiteral("Staffel")));
}

TEST_F(RacesWindow, ARaceWithClassesStaysARaceWithoutIsDeleted)
{
    // Inserted before the window opens so that it is read at the start. It has no classes, so
    // nothing refers to it and it can be deleted.
    file->execute(QStringLiteral("INSERT INTO Lauf (VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (1, 'Bambini', 0, 0, 0)"));
    frmPrefsLA *w = open();
    // The clicks on rows 0 and 2 below rely on this order, so the test stops here if it differs.
    ASSERT_EQ(names(), (QStringList{QStringLiteral("10 km"), QStringLiteral("5 km"), QStringLiteral("Bambini")}));

    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    grid->clearSelection();
    press(w, QStringLiteral("SSCommand1_2"));

    clickRow(grid, 0);
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    // Two answers for one press: Yes to the question, then Ok to the refusal that follows it.
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_REF = 1")), 1);
    // Both classes of the race must survive too: a refused delete may not take part of the data
    // with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE LA_REF = 1")), 2);
    EXPECT_EQ(grid->currentRow(), 0);

    clickRow(grid, 2);
    ui->answerMessage(ui::No, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(grid->rowCount(), 3);
    // No second click on the row is needed: answering No has left "Bambini" selected.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE LA_Name = 'Bambini'")), 0);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("10 km"), QStringLiteral("5 km")}));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(RacesWindow, HeadingSortKeepsTheEventAndAnotherEventLastsUntilTheNextActivation)
{
    file->execute(QStringLiteral("INSERT INTO Lauf (VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (1, 'Halbmarathon; Staffel', 0, 50, 99)"));
    frmPrefsLA *w = open();
    clickHeading(QStringLiteral("ST-Nr. (von)"));
    // The new race starts at 50 and comes first. Three names show that the event still applies
    // after sorting; with all events there would be four.
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("Halbmarathon; Staffel"), QStringLiteral("10 km"), QStringLiteral("5 km")}));
    // A name holding ";" stays in its column.
    EXPECT_EQ(grid->cellText(0, QStringLiteral("Veranstaltung")), QStringLiteral("Stadtlauf"));
    // Yes is stored as -1, so the races numbered automatically come first.
    clickHeading(QStringLiteral("St.Nr."));
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("10 km"), QStringLiteral("5 km"), QStringLiteral("Halbmarathon; Staffel")}));

    pick(combo, 2);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(combo->text(), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("10 km")});

    // Showing another window and then the same races window again activates it anew, and that
    // brings back the current event 1 with its three races in place of the chosen Herbstlauf.
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(40020, w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(grid->rowCount(), 3);
}

// Has a suite name of its own because GoogleTest does not allow TEST and TEST_F under one name. It
// sets up the guards itself and stores the setting before each window is made.
TEST(RacesWindowEvent, NoCurrentEventListsAllAndAnUnknownOneAsks)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *w = new frmPrefsLA;
    PRJ_ShowDialogWindow(40020, w);
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"))->text(),
              QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgLA"))->rowCount(), 3);
    // Deleting the parent deletes the window inside it as well, so the first window is gone before
    // the second opens.
    delete w->parentWidget();

    // The file has only events 1 and 2, so 99 matches none. Unlike 0, which quietly means all
    // events, it brings up the message while the window is being shown.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("99"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> "
                                             "Veranstaltungen -> Default Veranst."));
    auto *unknown = new frmPrefsLA;
    PRJ_ShowDialogWindow(40020, unknown);
    // The text is a dash, three question marks and a dash. The backslashes keep two question marks
    // and the dash from being read as a trigraph, which would turn them into "~".
    EXPECT_EQ(control<widgets::DataCombo>(unknown, QStringLiteral("cboVeranstaltung"))->text(),
              QStringLiteral("-?\?\?-"));
    EXPECT_EQ(control<widgets::DataGrid>(unknown, QStringLiteral("dbgLA"))->rowCount(), 3);
    EXPECT_TRUE(ui->allAnswersUsed());
}

/*
 * Drives the clubs window through clicks and key presses against a race day database and compares
 * its mask, list, status text and messages with what the tables hold afterwards. A test calls
 * open() first, which sets the grid that the row helpers read; club() and participantsOf() go past
 * the window straight to the database. Replies to message boxes are queued before the action that
 * raises them, and allAnswersUsed() checks that the queue was used up. Changes made with
 * file->execute() before open() prepare the data, while one made after it plays another window's
 * write.
 */
#include "people/frmPrefsVE.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

// The race day file (clubs 1 "ohne Verein", 2 "LG Nordheide", 3 "TV Südstadt";
// event 1 organised by club 2, event 2 by club 3) and the clubs window.
class ClubsWindow : public ::testing::Test {
protected:
    // Has to run before rowOf(), names() and mark(), which read the grid looked up here. A second
    // call points grid at the newer window.
    frmPrefsVE *open()
    {
        auto *w = new frmPrefsVE;
        PRJ_ShowDialogWindow(40060, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgVE"));
        return w;
    }
    // Box 11 goes by another object name than the others, so callers can pass the plain index and
    // leave the difference to this lookup.
    QLineEdit *field(QWidget *w, int index)
    {
        return control<QLineEdit>(w, index == 11 ? QStringLiteral("edtDisplay_11")
                                                 : QStringLiteral("edtText1_%1").arg(index));
    }
    // Sends real key presses, so the limits of the box apply, unlike with setText(). The old text
    // is selected first and thereby replaced.
    void type(QWidget *w, int index, const QString &text)
    {
        QLineEdit *f = field(w, index);
        f->selectAll();
        // An empty text has no keys to send and would leave the old content standing, so the
        // selection is deleted instead.
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            typeKeys(f, text);
    }
    // Compares with column 2, the club name, and gives the first match or -1. Rows move when clubs
    // are renamed, added or deleted, so look the row up again after such a change.
    int rowOf(const QString &name) const
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, 2) == name)
                return r;
        return -1;
    }
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cellText(r, 2);
        return out;
    }
    // The first click goes without a modifier and starts a new selection; the later ones hold Ctrl
    // and add to it.
    void mark(const QList<int> &rows)
    {
        grid->clearSelection();
        bool first = true;
        for (int r : rows) {
            clickRow(grid, r, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    // Gives one string per row with the columns joined by "|" and NULL spelled "<null>", or an
    // empty list when the key names no club. A place left empty reads "<null>" before a save
    // through the window and a blank after it.
    QStringList club(int key)
    {
        return rows(file.db(),
                    QStringLiteral("SELECT VE_Nummer, VE_Name, VE_Landesverbände, VE_Ort FROM Verein WHERE VE_REF = ?"),
                    {key});
    }
    int participantsOf(int key)
    {
        return value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE VE_REF = ?"), {key}).toInt();
    }

    // Members are destroyed in reverse order: the window host goes first, while the database and
    // the scripted answers still exist. Keep that order when adding members.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(ClubsWindow, OpensOnAllClubsByNameWithTheFirstInTheMask)
{
    frmPrefsVE *w = open();
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("Alle Vereine anzeigen"));
    // The order ignores case: by character code "ohne Verein" would come after "TV Südstadt".
    EXPECT_EQ(names(), (QStringList{"LG Nordheide", "ohne Verein", "TV Südstadt"}));
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Vereine: 3"));
    ASSERT_EQ(grid->columnCount(), 12);
    EXPECT_FALSE(grid->column(0).isVisible());
    EXPECT_EQ(field(w, 2)->text(), QStringLiteral("LG Nordheide"));
    EXPECT_EQ(field(w, 1)->text(), QStringLiteral("2101"));
    EXPECT_EQ(field(w, 11)->text(), QStringLiteral("/NLV"));
    EXPECT_EQ(field(w, 6)->toolTip(), QStringLiteral("Test(80)"));
    // The row in the mask is also the selected one, without a click.
    EXPECT_EQ(grid->selectedRows(), QList<int>{0});
}

TEST_F(ClubsWindow, SaveAfterInsertStoresANewClubWithItsNumberReadAsFarAsItGoes)
{
    frmPrefsVE *w = open();
    // Button 0 empties the mask for a new club; button 1 then stores it.
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_TRUE(field(w, 2)->text().isEmpty());
    EXPECT_TRUE(field(w, 0)->text().isEmpty());
    type(w, 1, QStringLiteral("12abc"));
    type(w, 2, QStringLiteral("  SV Neustadt "));
    press(w, QStringLiteral("SSCommand1_1"));
    // The new club gets key 4, the next after 1 to 3. Of "12abc" the number 12 is stored, and the
    // blanks around the name are gone.
    EXPECT_EQ(club(4), QStringList{QStringLiteral("12|SV Neustadt| | ")});
    EXPECT_EQ(w->statusText(), QStringLiteral("speichern erfolgreich ..."));
    EXPECT_EQ(grid->rowCount(), 4);

    press(w, QStringLiteral("SSCommand1_0"));
    type(w, 2, QStringLiteral("TSV Alt"));
    press(w, QStringLiteral("SSCommand1_1"));
    // A number box left empty is stored as 0, not as NULL.
    EXPECT_EQ(club(5), QStringList{QStringLiteral("0|TSV Alt| | ")});
}

TEST_F(ClubsWindow, ARefusedChangeIsReportedAndNeitherStoredNorInsertedWhileTheTypingStays)
{
    frmPrefsVE *w = open();
    clickRow(grid, rowOf(QStringLiteral("TV Südstadt")));
    struct Case {
        int field;
        QString text;
        bool typed; // else written as a paste or another program would, past the box's limits
    };
    // "LG Nordheide" is already the name of club 2, and 70000 is a number the save refuses. The
    // second is set directly because the keys would have to get past the box.
    const Case cases[] = {{2, QStringLiteral("LG Nordheide"), true}, {1, QStringLiteral("70000"), false}};
    for (const Case &c : cases) {
        if (c.typed)
            type(w, c.field, c.text);
        else
            field(w, c.field)->setText(c.text);
        ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Verein: "));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(field(w, c.field)->text(), c.text);
        EXPECT_EQ(w->statusText(), QStringLiteral("Fehler beim speichern!"));
        EXPECT_EQ(club(3), QStringList{QStringLiteral("3205|TV Südstadt|/WLV/BLV|<null>")}) << c.text.toStdString();
        // An unchanged count shows that the refused change was not added as a new club either.
        EXPECT_EQ(count(file.db(), "Verein"), 3);
        // The list's club back in the mask: the typing is dropped on request.
        ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
        // Puts the stored club back into the mask, so that the next case does not start with the
        // refused text of this one.
        press(w, QStringLiteral("cmdRefresh"));
        EXPECT_EQ(field(w, 2)->text(), QStringLiteral("TV Südstadt"));
    }
    // What the file cannot hold is not even taken by the box.
    type(w, 11, QStringLiteral("/ABCDEFGHIJ/ABCDEFGHIJ/ABCDEFGHIJ"));
    // Three times "/ABCDEFGHIJ" makes 33 characters, of which the box keeps 30.
    EXPECT_EQ(field(w, 11)->text().size(), 30);
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// GIVEN the mask holding "TV Südstadt" WHEN another window renames the club
// THEN the mask and its row show the new name once the window is active
// again, and a save of a place typed before or after keeps it.
TEST_F(ClubsWindow, ASaveAfterAnotherWindowsWriteKeepsThatWrite)
{
    for (const bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst ? "place typed before" : "place typed after");
        // Both passes share one database. Without this reset the second would find the club under
        // its new name, and rowOf() would give -1 for the old one.
        file->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'TV Südstadt', VE_Ort = NULL WHERE VE_REF = 3"));
        frmPrefsVE *w = open();
        clickRow(grid, rowOf(QStringLiteral("TV Südstadt")));
        if (typedFirst)
            type(w, 6, QStringLiteral("Stuttgart"));
        // Written past the open window, which learns of it when it is activated again.
        file->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'TV Stuttgart-Süd' WHERE VE_REF = 3"));
        host.activateAgain(w);
        EXPECT_EQ(field(w, 2)->text(), QStringLiteral("TV Stuttgart-Süd"));
        EXPECT_EQ(grid->currentCell(2), QStringLiteral("TV Stuttgart-Süd"));
        // Taking over the new name does not count as typing, while a place typed before the
        // activation still does.
        EXPECT_EQ(w->hasTypedInput(), typedFirst);
        if (!typedFirst)
            type(w, 6, QStringLiteral("Stuttgart"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(club(3), QStringList{QStringLiteral("3205|TV Stuttgart-Süd|/WLV/BLV|Stuttgart")});
        EXPECT_TRUE(ui->allAnswersUsed());
        // Deletes the parent and the window with it, so that the second pass has one clubs window,
        // not two.
        delete w->parentWidget();
    }
}

TEST_F(ClubsWindow, AClubWithParticipantsCannotBeDeletedAndOneWithoutGoesWithoutAQuestion)
{
    file->execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name) VALUES (4, 0, 'Leer')"));
    frmPrefsVE *w = open();
    clickRow(grid, rowOf(QStringLiteral("LG Nordheide")));
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Verein: LG Nordheide nicht löschen!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(file.db(), "Verein"), 4);
    EXPECT_EQ(participantsOf(2), 3);

    clickRow(grid, rowOf(QStringLiteral("Leer")));
    // Noted before the delete, as the name cannot be looked up afterwards. With case ignored
    // "Leer" sorts to row 0, which "LG Nordheide" then takes over.
    const int position = grid->currentRow();
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(file.db(), "Verein"), 3);
    EXPECT_EQ(w->statusText(), QStringLiteral("löschen erfolgreich ..."));
    // The row at the old position is current now.
    EXPECT_EQ(grid->currentRow(), position);
    EXPECT_EQ(field(w, 2)->text(), grid->cellText(position, 2));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ClubsWindow, AnEventListsItsTakingPartClubsOnceEach)
{
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                 "VALUES (3, 'Silvesterlauf', 2, 1, '21244/Buchholz')"));
    frmPrefsVE *w = open();
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"));
    // One row for all clubs plus three events, so the events start at index 1.
    ASSERT_EQ(events->rows(), 4);
    pick(events, 1); // Stadtlauf: entries of clubs 1, 2 and 3
    EXPECT_EQ(names(), (QStringList{"LG Nordheide", "ohne Verein", "TV Südstadt"}));
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    pick(events, 2); // Herbstlauf: one entry of club 3
    EXPECT_EQ(names(), QStringList{QStringLiteral("TV Südstadt")});
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Vereine: 1"));
    pick(events, 3);
    // Club 2 organises this event but has no entry in it: the list goes by entries, not by
    // organiser.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Vereine: 0"));
    EXPECT_EQ(w->statusText(), QStringLiteral("keine Daten gefunden ..."));
    pick(events, 0);
    EXPECT_EQ(grid->rowCount(), 3);
}

TEST_F(ClubsWindow, MergeMovesEveryParticipantOfTheRemovedClubWithTheirEntries)
{
    // Club 3 organises event 2, and an organiser cannot be merged away, so the event is handed to
    // club 2 first.
    file->execute(QStringLiteral("UPDATE Veranstaltung SET VE_REF = 2 WHERE VA_REF = 2"));
    frmPrefsVE *w = open();
    mark({rowOf(QStringLiteral("LG Nordheide")), rowOf(QStringLiteral("TV Südstadt"))});
    press(w, QStringLiteral("SSCommand1_3"));
    // Boxes ending in 2 show the club to be removed, those ending in 1 the one that stays.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtVE_Name_2"))->toolTip(), QStringLiteral("TV Südstadt"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtVE_Nummer_1"))->text(), QStringLiteral("2101"));
    ui->answerMessage(ui::Yes, QStringLiteral("Verein: \tTV Südstadt \r\rwird mit dem\r\rVerein: \tLG "
                                              "Nordheide\r\rverschmolzen!\r\rDer Verein TV Südstadt wird gelöscht!"));
    ui->answerMessage(ui::Ok, QStringLiteral("3 Teilnehmer umgebucht!!!"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Verein gelöscht!"));
    press(w, QStringLiteral("cmdVerschmelzen"));
    EXPECT_TRUE(ui->allAnswersUsed());
    // The three participants of club 2 plus the three moved over from club 3.
    EXPECT_EQ(participantsOf(2), 6);
    EXPECT_TRUE(club(3).isEmpty());
    // An entry knows its club through its participant, so the join finds the moved entries under
    // club 2.
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung INNER JOIN Teilnehmer ON "
                                              "Wertung.TN_REF = Teilnehmer.TN_REF WHERE Teilnehmer.VE_REF = 2"))
                  .toInt(),
              8);
    EXPECT_EQ(names(), (QStringList{"LG Nordheide", "ohne Verein"}));
    EXPECT_EQ(field(w, 2)->text(), QStringLiteral("LG Nordheide"));
}

TEST_F(ClubsWindow, MergingAwayAnOrganiserOrTheClubWithoutClubIsRefusedWithNothingMoved)
{
    frmPrefsVE *w = open();
    struct Case {
        const char *kept;
        const char *removed;
        const char *message;
    };
    // "TV Südstadt" organises the "Herbstlauf", and the refusal names that event. "ohne Verein" is
    // refused for what it is, although it organises nothing.
    const Case cases[] = {{"LG Nordheide", "TV Südstadt", "Herbstlauf"},
                          {"LG Nordheide", "ohne Verein", "\"ohne Verein\" kann nicht entfernt werden"}};
    for (const Case &c : cases) {
        mark({rowOf(QString::fromUtf8(c.kept)), rowOf(QString::fromUtf8(c.removed))});
        press(w, QStringLiteral("SSCommand1_3"));
        // The refusal comes after the question has been answered with Yes, so both answers are
        // queued, in this order. Part of the message text is enough.
        ui->answerMessage(ui::Yes, QStringLiteral("verschmolzen!"));
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        press(w, QStringLiteral("cmdVerschmelzen"));
        EXPECT_EQ(count(file.db(), "Verein"), 3) << c.removed;
        EXPECT_EQ(participantsOf(2), 3);
        EXPECT_EQ(participantsOf(3), 3);
        EXPECT_EQ(participantsOf(1), 1);
    }
    // A merge takes two marked clubs; with one the window stops at the first button.
    mark({0});
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zwei Verein auswählen!"));
    press(w, QStringLiteral("SSCommand1_3"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ClubsWindow, PickedAssociationsAreStoredWithTheClub)
{
    for (const char *code : {"A1", "B2"})
        file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES (?, 'x')"),
                      {QString::fromLatin1(code)});
    frmPrefsVE *w = open();
    press(w, QStringLiteral("cmdSelLVA"));
    auto *picker = control<widgets::DataGrid>(w, QStringLiteral("dbgLandesverbände"));
    ASSERT_EQ(picker->rowCount(), 2);
    clickRow(picker, 1);
    clickRow(picker, 0, Qt::ControlModifier);
    press(w, QStringLiteral("cmdLandsOK"));
    // The codes follow the order of the clicks, row 1 before row 0, each with a slash in front,
    // and replace the former "/NLV".
    EXPECT_EQ(field(w, 11)->text(), QStringLiteral("/B2/A1"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(club(2), QStringList{QStringLiteral("2101|LG Nordheide|/B2/A1| ")});
}

TEST_F(ClubsWindow, ASemicolonInANameOrAddressStaysInItsColumn)
{
    file->execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Ort, VE_Landesverbände) "
                                 "VALUES (4, 7, 'A;B', 'x;y', '/NLV')"));
    frmPrefsVE *w = open();
    clickRow(grid, rowOf(QStringLiteral("A;B")));
    // Were the row split at semicolons, "A;B" would push the later values one column on, and
    // neither this box nor box 11 would match.
    EXPECT_EQ(field(w, 6)->text(), QStringLiteral("x;y"));
    EXPECT_EQ(field(w, 11)->text(), QStringLiteral("/NLV"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(club(4), QStringList{QStringLiteral("7|A;B|/NLV|x;y")});
}

TEST_F(ClubsWindow, EscWithTypedInputAsksAndOnlyYesStoresIt)
{
    struct Case {
        const char *name;
        ui::Answer answer;
        bool closes;
        const char *storedPlace;
    };
    // The cases share one database, so the one that stores the place has to come last: the two
    // before it expect NULL.
    const Case cases[] = {
        {"cancel keeps window and typing", ui::Cancel, false, "<null>"},
        {"no drops the typing", ui::No, true, "<null>"},
        {"yes stores it", ui::Yes, true, "Höchberg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPrefsVE *w = open();
        clickRow(grid, rowOf(QStringLiteral("TV Südstadt")));
        type(w, 6, QStringLiteral("Höchberg"));
        // Turns null when the window is destroyed, so the test can ask whether it is gone without
        // touching a dangling pointer.
        QPointer<frmPrefsVE> alive = w;
        QApplication::setActiveWindow(&host.area);
        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        QTest::keyClick(grid, Qt::Key_Escape);
        // A closed window is deleted later, by a posted event. No event loop runs here, so that
        // event has to be delivered before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(alive.isNull(), c.closes);
        EXPECT_EQ(club(3),
                  QStringList{QStringLiteral("3205|TV Südstadt|/WLV/BLV|") + QString::fromUtf8(c.storedPlace)});
        if (!c.closes) {
            EXPECT_EQ(field(w, 6)->text(), QStringLiteral("Höchberg"));
            // After Cancel the window is still open with its typing, so it is closed here with No
            // before the next case opens another.
            ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
            w->frame()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(alive.isNull());
        }
    }
}

TEST_F(ClubsWindow, ComingBackFromAnotherWindowKeepsTheTyping)
{
    frmPrefsVE *w = open();
    type(w, 6, QStringLiteral("Höchberg"));
    PRJ_ShowDialogWindow(40070, new frmPrefsVE);
    // Showing the same window again must not reload the mask, or the typed place would be lost.
    PRJ_ShowDialogWindow(40060, w);
    EXPECT_EQ(field(w, 6)->text(), QStringLiteral("Höchberg"));
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    w->frame()->close();
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ClubsWindow, ARowClickAfterTypingAsksAndTheTypingStaysUntilAnswered)
{
    frmPrefsVE *w = open();
    clickRow(grid, rowOf(QStringLiteral("TV Südstadt")));
    type(w, 1, QStringLiteral("12ab"));
    EXPECT_EQ(field(w, 1)->text(), QStringLiteral("12")); // a number box takes no letters
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, rowOf(QStringLiteral("LG Nordheide")));
    EXPECT_EQ(field(w, 2)->text(), QStringLiteral("TV Südstadt"));
    EXPECT_EQ(field(w, 1)->text(), QStringLiteral("12"));
    // The click had moved to another row; after Cancel the selection has to be back on the club in
    // the mask.
    EXPECT_EQ(grid->selectedRows(), QList<int>{rowOf(QStringLiteral("TV Südstadt"))});

    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, rowOf(QStringLiteral("LG Nordheide")));
    // Yes stores the club being left before the clicked one is loaded, so the number 12 lands on
    // club 3 and not on club 2.
    EXPECT_EQ(club(3), QStringList{QStringLiteral("12|TV Südstadt|/WLV/BLV| ")});
    EXPECT_EQ(field(w, 2)->text(), QStringLiteral("LG Nordheide"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

/*
 * Drives the events window by scripted clicks, typing and message answers, then checks both what
 * it shows and what reached the tables and settings. The fixture tests call open(), which shows
 * the window and sets grid; a press on one of its buttons then runs the code under test. The
 * message a step is expected to raise is queued with ui->answerMessage before that step, because
 * the box appears while the press is still running. Results are read back with SQL through count()
 * and value() from the same race day file. The test for an empty table builds its own database,
 * since the fixture's file already holds events.
 */
#include "core/listheaderdefaults.h"
#include "db/layoutsdefaults.h"
#include "eventdata/frmPrefsVA.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace {

const QString kApp = appTitle();

// Falls back to a visible marker so that a missing entry differs from one stored as empty text:
// comparing with QString() passes only when the entry is there and empty.
QString setting(const QString &section, const QString &key)
{
    return storedSetting(section, key, QStringLiteral("<none>"));
}

// The race day file with the events window open; the organiser is the club of
// the first event.
class EventsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The organiser is a global that outlives the test, so it is kept here and put back in
        // TearDown; otherwise the "Default Verein" mode set by one test would carry over into the
        // next.
        previousOrganiser = gVeranstalterVerein;
        // Set before open(), because the club list depends on it: with this name the list holds
        // one club, key 2.
        gVeranstalterVerein = QStringLiteral("LG Nordheide");
    }
    void TearDown() override { gVeranstalterVerein = previousOrganiser; }

    // Rows the window should list at first must be in the file before this call; later direct
    // writes need cmdRefresh or a new activation. The window is not deleted here: closing it
    // destroys it, as the Esc test checks.
    frmPrefsVA *open()
    {
        auto *w = new frmPrefsVA;
        PRJ_ShowDialogWindow(40010, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgVA"));
        return w;
    }
    // Takes the first field of the first row as a number, so it also fetches single keys such as
    // VE_REF. A null field would come out as 0; use value() where null matters.
    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }
    QVariant value(const QString &sql) { return file->openRecordset(sql).field(0); }

    // Members are destroyed in reverse order: host goes first, then file, and the message script
    // last, so the script outlives the windows and the database.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    // Null until open() has run; the helpers below must not use it earlier.
    widgets::DataGrid *grid = nullptr;
    QString previousOrganiser;
};

} // namespace

// The numbered boxes used throughout: 1 holds the event's own key, 2 its name, 3 the place, 4 the
// date and 12 the key of its club.
TEST_F(EventsWindow, ListsTheEventsAndShowsTheCurrentRowInThePanel)
{
    frmPrefsVA *w = open();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Veranstaltungen: 2"));
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("12.05.2024"));
    EXPECT_EQ(grid->cellText(0, 3), QStringLiteral("LG Nordheide"));
    EXPECT_EQ(grid->cellText(0, 4), QStringLiteral("Default Urkunde"));
    EXPECT_FALSE(grid->column(5).isVisible());
    // Nothing has been clicked yet: the window selects the first row by itself, and the panel
    // values below come from that row.
    EXPECT_EQ(grid->selectedRows(), QList<int>{0});
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(boxText(w, 3), QStringLiteral("21244/Buchholz"));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("1"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVerein"))->text(), QStringLiteral("LG Nordheide"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboUrkunde"))->text(), QStringLiteral("Default Urkunde"));

    // Selecting another row is enough to refill the panel. This event belongs to club 3, which the
    // club list does not offer; the combo shows its name all the same.
    clickRow(grid, 1);
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Herbstlauf"));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("3"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVerein"))->text(), QStringLiteral("TV Südstadt"));
    // Only the organiser's club is offered.
    auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboVerein"));
    ASSERT_EQ(clubs->rows(), 1);
    EXPECT_EQ(clubs->cellAt(0, QStringLiteral("REF")), QStringLiteral("2"));
}

TEST_F(EventsWindow, NewEventIsStoredWithItsClubLayoutAndDate)
{
    frmPrefsVA *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    auto *panel = control<QGroupBox>(w, QStringLiteral("ssfDisplay"));
    EXPECT_EQ(panel->title(), QStringLiteral("Bearbeitungs - Modus"));
    // An event not yet stored has no key, so box 1 stays empty until the save.
    EXPECT_EQ(boxText(w, 1), QString());
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("2")); // the club of the event shown before

    typeInto(w, 2, QStringLiteral("Silvesterlauf"));
    typeInto(w, 3, QStringLiteral("21244/Buchholz"));
    typeInto(w, 4, QStringLiteral("31.12.2024"));
    // Row 0 is the only club on offer, key 2, which is the VE_REF expected in the stored row.
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboVerein")), 0);
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));

    EXPECT_EQ(panel->title(), QStringLiteral("Anzeige - Modus"));
    // The third row appears without a press on cmdRefresh, so the save itself brings the list up
    // to date.
    EXPECT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung WHERE VA_Name = 'Silvesterlauf'")), 1);
    dao::Recordset row =
        file->openRecordset(QStringLiteral("SELECT * FROM Veranstaltung WHERE VA_Name = 'Silvesterlauf'"));
    EXPECT_EQ(row.field(QStringLiteral("VE_REF")).toInt(), 2);
    // No layout was picked in this test: key 1 is what the new event started with.
    EXPECT_EQ(row.field(QStringLiteral("UK_REF")).toInt(), 1);
    EXPECT_EQ(row.field(QStringLiteral("VA_Ort")).toString(), QStringLiteral("21244/Buchholz"));
    EXPECT_EQ(row.field(QStringLiteral("VA_Datum")).toDateTime().date(), QDate(2024, 12, 31));
}

TEST_F(EventsWindow, SavingChecksDateKeysAndPlaceAndStoresABlankDateAsNoDate)
{
    // One attempt to store a new event. The name doubles as the event's name in the table, so the
    // rows that were stored can be found by it after the loop.
    struct Case {
        const char *name;
        const char *date;
        const char *place;
        bool clubKey;
        const char *message; // nullptr: stored
    };
    // The row "empty place" leaves the date empty too and still gets the message about the place,
    // so an empty date is no error. "a slash alone" shows that the place needs no more than its
    // slash, and its 1.5.24 must be read as 1 May 2024.
    const Case cases[] = {
        {"a day that does not exist", "31.02.2008", "12345/Musterstadt", true, "Kein gültiges Datum angegeben!"},
        {"no date at all", "Ostern", "12345/Musterstadt", true, "Kein gültiges Datum angegeben!"},
        {"no club key", "01.05.2024", "12345/Musterstadt", false, "Bitte elle Felder mit Werten befüllen!"},
        {"place without slash", "01.05.2024", "12345 Musterstadt", true,
         "Bitte geben Sie PLZ/Ort der VA an ... Format: PLZ/Ort!!!"},
        {"empty place", "", "", true, "Bitte geben Sie PLZ/Ort der VA an ... Format: PLZ/Ort!!!"},
        {"a slash alone", "1.5.24", "/", true, nullptr},
        {"blank date", "   ", "12345/Musterstadt", true, nullptr},
    };
    frmPrefsVA *w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each round, because the two accepted cases add rows: the table grows from 2
        // to 4 over the loop.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung"));
        // Begins a new event in each round, whichever way the round before ended.
        press(w, QStringLiteral("SSCommand1_0"));
        typeInto(w, 2, QString::fromUtf8(c.name));
        typeInto(w, 3, QString::fromUtf8(c.place));
        typeInto(w, 4, QString::fromUtf8(c.date));
        pick(control<widgets::DataCombo>(w, QStringLiteral("cboVerein")), 0);
        // Cleared after the pick, so that the save meets an empty key although a club has been
        // chosen in the combo.
        if (!c.clubKey)
            control<QLineEdit>(w, QStringLiteral("edtDisplay_12"))->clear();
        ui->answerMessage(ui::Ok, c.message ? QString::fromUtf8(c.message) : QStringLiteral("Speichern erfolgreich"));
        press(w, QStringLiteral("SSCommand1_1"));
        // A refused save must leave the table alone, an accepted one adds exactly one row.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung")), before + (c.message ? 0 : 1));
        if (c.message) {
            EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
        }
    }
    EXPECT_EQ(
        value(QStringLiteral("SELECT VA_Datum FROM Veranstaltung WHERE VA_Name = 'a slash alone'")).toDateTime().date(),
        QDate(2024, 5, 1));
    // Three blanks must be stored as null, not as some default date, which is why the QVariant is
    // tested and not a converted date.
    EXPECT_TRUE(value(QStringLiteral("SELECT VA_Datum FROM Veranstaltung WHERE VA_Name = 'blank date'")).isNull());
}

// Event 2 must keep its key: the new name is looked up under VA_REF 2, and the row count of 2
// shows that the save did not insert a copy.
TEST_F(EventsWindow, EditingTheShownEventUpdatesItInPlace)
{
    frmPrefsVA *w = open();
    clickRow(grid, 1);
    typeInto(w, 2, QStringLiteral("Herbstlauf 2025"));
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(value(QStringLiteral("SELECT VA_Name FROM Veranstaltung WHERE VA_REF = 2")).toString(),
              QStringLiteral("Herbstlauf 2025"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung")), 2);
    auto *panel = control<QGroupBox>(w, QStringLiteral("ssfDisplay"));
    EXPECT_EQ(panel->title(), QStringLiteral("Anzeige - Modus"));
    // Saving again, unchanged, in display mode switches to edit mode.
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(panel->title(), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung")), 2);
}

// GIVEN a place typed for the shown event WHEN another window (a download)
// changes its date THEN the panel shows the new date once the window is
// active again and keeps the place typed; the save stores both.
TEST_F(EventsWindow, ASaveWithTypingPendingKeepsAnotherWindowsWrite)
{
    frmPrefsVA *w = open();
    clickRow(grid, 0);
    ASSERT_EQ(boxText(w, 1), QStringLiteral("1"));
    typeInto(w, 3, QStringLiteral("21244/Buchholz i.d.N."));
    // Written straight to the file, past the window, after the place was typed; the panel still
    // holds the old date at this moment.
    file->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Datum = ? WHERE VA_REF = 1"),
                  {QDateTime(QDate(2025, 5, 11), QTime())});
    // Activation makes the window read again. It has to merge: take the new date from the file but
    // leave the typed place, which is not stored yet.
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("11.05.2025"));
    EXPECT_EQ(boxText(w, 3), QStringLiteral("21244/Buchholz i.d.N."));
    EXPECT_TRUE(w->hasTypedInput());
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(value(QStringLiteral("SELECT VA_Ort FROM Veranstaltung WHERE VA_REF = 1")).toString(),
              QStringLiteral("21244/Buchholz i.d.N."));
    // Had the save written back the date first shown, 12.05.2024, the other window's change would
    // be lost here.
    EXPECT_EQ(value(QStringLiteral("SELECT VA_Datum FROM Veranstaltung WHERE VA_REF = 1")).toDate(),
              QDate(2025, 5, 11));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(EventsWindow, DeletingIsRefusedWhileRacesReferToTheEventAndAsksFirst)
{
    frmPrefsVA *w = open();
    // Event 1 has races: the engine refuses and says why.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen???"));
    // Two answers for one press, in the order the boxes come: first the question, then the
    // refusal.
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Veranstaltung: Stadtlauf nicht löschen!\r"));
    press(w, QStringLiteral("SSCommand1_2"));
    // The answer above holds only the fixed start of the message. The shown text must be longer,
    // which proves that a reason follows without tying the test to the engine's wording.
    EXPECT_GT(ui->shown().back().text.size(),
              QStringLiteral("-E- Kann Veranstaltung: Stadtlauf nicht löschen!\r").size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung WHERE VA_REF = 1")), 1);
    EXPECT_EQ(grid->rowCount(), 2);

    file->execute(
        QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF, VA_Ort) VALUES ('Testlauf', 2, 1, '1/A')"));
    // The row was inserted behind the window's back, so the list has to be read again before row 2
    // can be clicked.
    press(w, QStringLiteral("cmdRefresh"));
    clickRow(grid, 2);
    ASSERT_EQ(boxText(w, 2), QStringLiteral("Testlauf"));
    // Answering No must leave all three events; the same press is then repeated with Yes on the
    // row still selected.
    ui->answerMessage(ui::No, QStringLiteral("Datensatz wirklich löschen???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung")), 3);

    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen???"));
    ui->answerMessage(ui::Ok, QStringLiteral("Löschen erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung WHERE VA_Name = 'Testlauf'")), 0);
    EXPECT_EQ(grid->rowCount(), 2);

    // With no row selected only the hint comes, not the question, and nothing is deleted.
    grid->clearSelection();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Veranstaltung")), 2);
}

TEST_F(EventsWindow, MakingAnEventCurrentWritesItsKeyAndListHeaderAndFooter)
{
    // Only event 1 gets a header and footer of its own. Event 2 has no such row, which lets the
    // test cover both the stored texts and the defaults.
    file->execute(QStringLiteral("INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintHeaderBitmap, "
                                 "VAZ_PrintFooterText, VAZ_PrintFooterBitmap) "
                                 "VALUES (1, 'Stadtlauf Buchholz', 'kopf.bmp', 'Veranstalter: LG Nordheide', ' ')"));
    frmPrefsVA *w = open();
    clickRow(grid, 1);
    ui->answerMessage(ui::Ok, QStringLiteral("> Herbstlauf < ist die neue default Veranstaltung!"));
    press(w, QStringLiteral("SSCommand1_3"));
    EXPECT_EQ(setting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("2"));
    // Event 2 has no texts, so the header is stored empty, not left out, while the footer falls
    // back to the default text.
    EXPECT_EQ(setting(QStringLiteral("Listendruck"), QStringLiteral("Headertext")), QString());
    EXPECT_EQ(setting(QStringLiteral("Listendruck"), QStringLiteral("Footertext")), defaultListFooterText());

    // Event 1 comes second on purpose of order: its texts must replace the empty header and
    // default footer that the first press wrote.
    clickRow(grid, 0);
    ui->answerMessage(ui::Ok, QStringLiteral("> Stadtlauf <"));
    press(w, QStringLiteral("SSCommand1_3"));
    EXPECT_EQ(setting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("Listendruck"), QStringLiteral("Headertext")),
              QStringLiteral("Stadtlauf Buchholz"));
    EXPECT_EQ(setting(QStringLiteral("Listendruck"), QStringLiteral("Footertext")),
              QStringLiteral("Veranstalter: LG Nordheide"));

    // A new event not yet stored cannot become current.
    press(w, QStringLiteral("SSCommand1_0"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!"));
    press(w, QStringLiteral("SSCommand1_3"));
    EXPECT_EQ(setting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("Listendruck"), QStringLiteral("Headertext")),
              QStringLiteral("Stadtlauf Buchholz"));
}

// A settings file that cannot be written: the window says the event did not
// become current and why, instead of confirming it; the current event and the
// list header stay as the file holds them.
TEST_F(EventsWindow, ACurrentEventThatDidNotReachTheSettingsFileIsNotConfirmed)
{
    // Gives the header a known value while the settings can still be written, so that a partial
    // change by the failing presses would show.
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Headertext"), QStringLiteral("Kopf vorher"));
    frmPrefsVA *w = open();
    clickRow(grid, 1);
    // The callback runs once for each way of making the settings unwritable and returns a code: 0
    // passed, 1 not exactly one message or an answer left over, 2 the reason is missing or the box
    // has another style, 3 a setting changed.
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        ui->answerMessage(ui::Ok, QStringLiteral("> Herbstlauf < ist nicht die neue default Veranstaltung"));
        const size_t shownBefore = ui->shown().size();
        press(w, QStringLiteral("SSCommand1_3"));
        if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
            return 1;
        if (!ui->shown().back().text.contains(way.reason) || ui->shown().back().style != (ui::OkOnly | ui::Exclamation))
            return 2;
        // Event 2 was chosen, so a current event of "1" and the old header together show that
        // neither value was written.
        return setting(QStringLiteral("LastUser"), QStringLiteral("Default VA")) == QStringLiteral("1") &&
                       setting(QStringLiteral("Listendruck"), QStringLiteral("Headertext")) ==
                           QStringLiteral("Kopf vorher")
                   ? 0
                   : 3;
    });
}

TEST_F(EventsWindow, DefaultClubModeOffersOnlyDefaultVereinAndGivesNewEventsItsKey)
{
    // Replaces the organiser set in SetUp and has to come before open(); TearDown puts the earlier
    // value back.
    gVeranstalterVerein = QStringLiteral("Default Verein");
    file->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('Default Verein')"));
    // The database assigns this key, so it is looked up instead of being written into the test as
    // a number.
    const int key = count(QStringLiteral("SELECT VE_REF FROM Verein WHERE VE_Name = 'Default Verein'"));
    frmPrefsVA *w = open();
    // The club the mode sets is nothing the user typed: the list is read, and
    // nothing would be asked on closing.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(w->hasTypedInput());
    auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboVerein"));
    EXPECT_FALSE(clubs->isEnabled());
    ASSERT_EQ(clubs->rows(), 1);
    EXPECT_EQ(clubs->cellAt(0, QStringLiteral("Vereinsname")), QStringLiteral("Default Verein"));

    press(w, QStringLiteral("SSCommand1_0"));
    // The combo is disabled in this mode, so nothing can be picked: the new event must receive the
    // club key by itself.
    EXPECT_EQ(boxText(w, 12), QString::number(key));
    typeInto(w, 2, QStringLiteral("Nikolauslauf"));
    typeInto(w, 3, QStringLiteral("12345/Musterstadt"));
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT VE_REF FROM Veranstaltung WHERE VA_Name = 'Nikolauslauf'")), key);

    // An event of another club with typing held: coming back to the window
    // leaves its club as it is, and the save keeps it.
    clickRow(grid, 0);
    press(w, QStringLiteral("SSCommand1_4"));
    const QString club = boxText(w, 12);
    // If the first event belonged to the default club, the checks below would pass even when the
    // club was overwritten.
    ASSERT_NE(club, QString::number(key));
    typeInto(w, 3, QStringLiteral("21244/Buchholz-Ost"));
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 12), club);
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));
    // The place typed above occurs in no other event, so it identifies the saved row.
    EXPECT_EQ(QString::number(count(QStringLiteral("SELECT VE_REF FROM Veranstaltung WHERE VA_Ort = "
                                                   "'21244/Buchholz-Ost'"))),
              club);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST(EventsWindowEmpty, AnEmptyTableSaysSoAtEachActivation)
{
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    WindowHost host;
    // Queued before the window is shown, because the message already comes during the first
    // activation.
    ui->answerMessage(ui::Ok, QStringLiteral("keine Daten gefunden ..."));
    auto *w = new frmPrefsVA;
    auto *grid = control<widgets::DataGrid>(w, QStringLiteral("dbgVA"));
    // The message comes over a window that shows its empty list and count.
    QStringList behind;
    // Runs while the box is open and records what lies behind it: the caption, and 1 if the grid
    // is visible and its updates are not switched off.
    ui->whileMessageShows = [&](const QString &) {
        behind << grid->caption() + QStringLiteral(" | painted: ") +
                      QString::number(grid->isVisible() && grid->view()->updatesEnabled());
    };
    PRJ_ShowDialogWindow(40010, w);
    // A list of one entry also shows that opening raised the message once, not twice.
    EXPECT_EQ(behind, QStringList{QStringLiteral("Erfasste Veranstaltungen: 0 | painted: 1")});
    // The hook refers to local variables that are destroyed before ui, and the second message
    // below should not add to the list.
    ui->whileMessageShows = nullptr;
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Veranstaltungen: 0"));
    EXPECT_EQ(grid->rowCount(), 0);
    ui->answerMessage(ui::Ok, QStringLiteral("keine Daten gefunden ..."));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(EventsWindow, EscInAnOpenListClosesOnlyTheListAndKeepsWhatWasTyped)
{
    frmPrefsVA *w = open();
    QMdiSubWindow *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Qt gives keyboard focus only within an active window, so the main area is activated before
    // the combo gets the focus.
    QApplication::setActiveWindow(&host.area);
    press(w, QStringLiteral("SSCommand1_0"));
    typeInto(w, 2, QStringLiteral("Silvesterlauf"));

    auto *certificates = control<widgets::DataCombo>(w, QStringLiteral("cboUrkunde"));
    certificates->setFocus();
    certificates->showPopup();
    QWidget *list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    // Sent to the popup itself, where a real key press would arrive while the list is open.
    QTest::keyClick(list, Qt::Key_Escape);
    // No event loop runs here, so deferred deletions have to be carried out by hand. Without this
    // a window closed by mistake would still be found by the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(host.area.subWindowList(), QList<QMdiSubWindow *>{frame});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Silvesterlauf"));

    // With nothing open inside, Esc is the window's "&Beenden": asked about the
    // typing, window and frame go.
    QPointer<frmPrefsVA> alive = w;
    // No discards the typed name, so the window closes without saving.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    QTest::keyClick(certificates, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
}

TEST_F(EventsWindow, ANameLongerThanTheFieldIsNotTakenAndTheShortOneIsStored)
{
    frmPrefsVA *w = open();
    clickRow(grid, 1);
    // Eleven characters too many: the box keeps the first 80 of 91, and the save then stores just
    // what the box shows.
    typeInto(w, 2, QString(91, QLatin1Char('N')));
    EXPECT_EQ(boxText(w, 2), QString(80, QLatin1Char('N')));
    ui->answerMessage(ui::Ok, QStringLiteral("Speichern erfolgreich ..."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(value(QStringLiteral("SELECT VA_Name FROM Veranstaltung WHERE VA_REF = 2")).toString(),
              QString(80, QLatin1Char('N')));
}

// Every shown column is at least as wide as its heading needs.
TEST_F(EventsWindow, EachHeadingFitsItsColumn)
{
    open();
    QHeaderView *head = grid->view()->horizontalHeader();
    for (int c = 0; c < head->count(); ++c) {
        // A hidden section has no width to compare; column 5 of this grid is one.
        if (head->isSectionHidden(c))
            continue;
        SCOPED_TRACE(grid->column(c).caption().toStdString());
        EXPECT_GE(head->sectionSize(c), head->sectionSizeHint(c));
    }
}

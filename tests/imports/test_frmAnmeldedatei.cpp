/*
 * Runs the registration import window the way a user would: fills its boxes, presses its buttons
 * or types keys, then compares the boxes shown, the log, the counter and the rows left in the
 * database. Answers to message boxes, file dialogs and errors are scripted and have to be queued
 * before the action that raises them, since the box comes up while the click is still running. The
 * window reads the current event from the "Default VA" setting on opening, so a test that needs
 * another event stores the setting first and opens a new window afterwards. Registrations land in
 * Anmeldung; with the booking tick set, those that find their race move on into the race and leave
 * that table.
 */
#include "core/commandids.h"
#include "db/workingdatabase.h"
#include "imports/frmAnmeldedatei.h"
#include "imports/importswindows.h"
#include "platform/base/errors.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/PrintTarget.h"
#include "registrationtesting.h"
#include "support/faultyfiles.h"
#include "support/windowtesting.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// A button pressed by its Alt key clicks when its press has been shown a
// moment: the moment is made to pass at once.
void finishAnimatedClick(QAbstractButton *button)
{
    // The key press must already have pushed the button down, or there is no click waiting to be
    // finished. ASSERT_TRUE leaves just this helper, not the test that called it.
    ASSERT_TRUE(button->isDown());
    // registeredTimers hands back a list of its own, so the loop goes on undisturbed when the
    // button stops its timer during the click.
    for (const QAbstractEventDispatcher::TimerInfo &timer :
         QAbstractEventDispatcher::instance()->registeredTimers(button)) {
        // A timer event carrying the button's own timer id ends the press without real time going
        // by. sendEvent runs synchronously, so the click and the import it starts are over when it
        // returns.
        QTimerEvent tick(timer.timerId);
        QCoreApplication::sendEvent(button, &tick);
    }
    // A button that is still down took none of the ticks for the end of its press, and no click
    // happened.
    EXPECT_FALSE(button->isDown());
}

// Gives a test the scripted user interface, a folder for its files, the race day database and the
// area the windows open in. The tests count on event 1 "Stadtlauf" being current and on event 2
// "Herbstlauf" beside it.
class RegistrationWindow : public ::testing::Test {
protected:
    // Opens the window under its command id, after the settings a test has stored. The tests end a
    // window with close() or its own buttons and do not delete it.
    frmAnmeldedatei *open()
    {
        auto *w = new frmAnmeldedatei;
        PRJ_ShowDialogWindow(cmd::RegistrationImport, w);
        return w;
    }
    QLineEdit *box(QWidget *w, const QString &name) { return control<QLineEdit>(w, name); }
    // Entry i goes into edtFields_i, in the order name, first name, year, sex, club, race. The
    // numbers count from 0: with "0" first, "Muster;Anna;1990" yields Muster as the name. An empty
    // last entry is for files that have no race column.
    void setColumns(QWidget *w, const QStringList &numbers)
    {
        for (int i = 0; i < numbers.size(); ++i)
            box(w, QStringLiteral("edtFields_%1").arg(i))->setText(numbers[i]);
    }
    // Reads the file through the window; the closing message is expected when given.
    widgets::DataGrid *import(QWidget *w, const QString &path, const QString &closing = QString())
    {
        // The path is put in as given, blanks included, because trimming it is the window's task
        // and is tested too.
        box(w, QStringLiteral("edtFilename"))->setText(path);
        if (!closing.isEmpty())
            ui->answerMessage(ui::Ok, closing);
        // The click returns after the whole run, so the closing answer has to be queued by now.
        // The log grid is returned after a refused import as well.
        press(w, QStringLiteral("cmdImport"));
        return control<widgets::DataGrid>(w, QStringLiteral("dbgOutput"));
    }

    // Members are built from top to bottom and destroyed from bottom to top: the window area goes
    // first, while the database and the scripted answers still exist.
    ScriptedUiGuard ui;
    TempFolder folder; // before the race day, whose settings it would replace
    RaceDayFixture file;
    WindowHost host;
};

TEST_F(RegistrationWindow, OpensFromTheImportsListOnTheCurrentEvent)
{
    // The entry is looked up by its command id, so its place in the list does not matter.
    const std::vector<WindowEntry> windows = importsWindows();
    const auto entry = std::find_if(windows.begin(), windows.end(), [](const WindowEntry &e) {
        return std::find(e.ids.begin(), e.ids.end(), cmd::RegistrationImport) != e.ids.end();
    });
    // Has to stay ahead of the next line, which would otherwise dereference the end iterator.
    ASSERT_NE(entry, windows.end());
    QWidget *w = entry->factory();
    PRJ_ShowDialogWindow(cmd::RegistrationImport, w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Anmelde bzw. CSV-Datei einlesen"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"))->text(), QStringLiteral("Stadtlauf"));
    // Box 3 shows the key of the chosen event, the same number that ends up in VA_REF of its
    // registrations.
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(box(w, QStringLiteral("edtCounter"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(control<QCheckBox>(w, QStringLiteral("sscBuchen"))->isChecked());

    // The menu bar closes the window with 10090 and knows no other tool.
    auto *bar = static_cast<frmAnmeldedatei *>(w)->commandBar();
    // Belongs to the print command on the next line, which the window answers with this box;
    // closing raises none.
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    bar->click(cmd::ChildPrintPanel);
    bar->click(cmd::ChildClose);
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
}

TEST_F(RegistrationWindow, TheEventShownFollowsTheCurrentEvent)
{
    // 0 is the key of no event: the window then shows its entry for all events and opens without a
    // question.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    frmAnmeldedatei *all = open();
    EXPECT_EQ(control<widgets::DataCombo>(all, QStringLiteral("cboVeranstaltung"))->text(),
              QStringLiteral("Alle Veranstaltungen"));
    // Closed before the setting changes, so that the second window reads the new value on opening.
    all->close();

    // No event has the key 99. The box already appears during opening, hence the answer before
    // open().
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("99"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!"));
    frmAnmeldedatei *unknown = open();
    EXPECT_EQ(control<widgets::DataCombo>(unknown, QStringLiteral("cboVeranstaltung"))->text(),
              QStringLiteral("-?\?\?-"));
}

// Without an event to read into, a file is not read at all: the one box
// says what is missing and where an event is made current, and the log, the
// counter and the registrations stay as they were; no line claims a
// registration is there already.
TEST_F(RegistrationWindow, AFileIsNotReadWithoutTheEventItGoesTo)
{
    const QString chooseEvent =
        QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> Veranstaltungen -> Default "
                       "Veranst.");
    // The two ways to have no event differ at opening: with "0" the window opens quietly, with
    // "99" it asks at once. The import has to refuse in the same words for both.
    const struct {
        const char *name;
        const char *current; // "Default VA"
        bool askedAtOpening;
    } cases[] = {
        {"no current event", "0", false},
        {"a current event that is gone", "99", true},
    };
    // One file serves both rounds, as neither of them stores anything from it.
    const QString path = folder.file(QStringLiteral("anmeldung.csv"));
    writePlain(path, "Muster;Anna;1990;w;SV;10 km\r\nAlt;Udo;1950;m;SV;\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(c.current));
        if (c.askedAtOpening)
            ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!"));
        frmAnmeldedatei *w = open();
        setColumns(w, {"0", "1", "2", "3", "4", "5"});
        // With the tick set, a run that went on in spite of the missing event would try to book as
        // well.
        control<QCheckBox>(w, QStringLiteral("sscBuchen"))->setChecked(true);
        // shown() keeps the box from the opening too, so the import's share is measured from here:
        // exactly one more.
        const std::size_t shown = ui->shown().size();
        ui->answerMessage(ui::Ok, chooseEvent);
        import(w, path);
        EXPECT_TRUE(ui->allAnswersUsed());
        // Ends the test before back() is asked of a list that might be empty, and catches a second
        // box following the refusal.
        ASSERT_EQ(ui->shown().size(), shown + 1);
        EXPECT_EQ(ui->shown().back().text, chooseEvent);
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
        EXPECT_TRUE(logLines(w).isEmpty());
        EXPECT_EQ(box(w, QStringLiteral("edtCounter"))->text(), QStringLiteral("0"));
        EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_conv")));
        w->close();
    }
}

// A file without any event says that one is to be made first.
TEST(RegistrationWindowWithoutEvents, AFileIsNotReadBeforeAnEventIsMade)
{
    // Builds its own surroundings instead of using the fixture, whose race day brings events
    // along. The order is the same: scripted answers first, window area last.
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    WindowHost host;
    auto *w = new frmAnmeldedatei;
    PRJ_ShowDialogWindow(cmd::RegistrationImport, w);
    // A ".txt" file goes to the fixed-width reader, so no column numbers have to be set.
    const QString path = file.folder().file(QStringLiteral("anmeldung.txt"));
    writePlain(path, fileOf({fixedWidthLine({"Muster", "Anna", "1990", "w", "SV", "", "", "", ""})}));
    control<QLineEdit>(w, QStringLiteral("edtFilename"))->setText(path);
    const QString makeEvent = QStringLiteral(
        "Bitte zuerst einen Veranstaltung anlegen!\rMenü: Grundeinstellungen -> Veranstaltungen -> Default Veranst.");
    // Differs from the refusal with events in the database: there one is to be chosen, here one is
    // to be made first.
    ui->answerMessage(ui::Ok, makeEvent);
    press(w, QStringLiteral("cmdImport"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->messages().back(), makeEvent);
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgOutput"))->rowCount(), 0);
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

// The event chosen in the window is the one its registrations go to, not
// the current event it showed before.
TEST_F(RegistrationWindow, RegistrationsGoToTheEventChosen)
{
    frmAnmeldedatei *w = open();
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"));
    // Stays -1 if no row has the key 2, and the assertion after the loop stops the test before a
    // row -1 is picked. The search goes by key, so the list may be sorted in any way.
    int herbst = -1;
    for (int r = 0; r < events->rows(); ++r)
        if (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2"))
            herbst = r;
    ASSERT_GE(herbst, 0);
    pick(events, herbst);
    EXPECT_TRUE(events->text().startsWith(QStringLiteral("Herbstlauf")));
    setColumns(w, {"0", "1", "2", "3", "4", "5"});
    const QString path = folder.file(QStringLiteral("herbst.csv"));
    writePlain(path, "Muster;Anna;1990;w;SV;10 km\r\n");
    import(w, path, QStringLiteral("1 Anmeldungen eingelesen!"));
    // The second field is the event: 2, although the window opened on event 1.
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TRIM(AM_Name), VA_REF FROM Anmeldung")),
              QStringList{QStringLiteral("Muster|2")});
}

// The event box names the event the registrations go to: typed text that
// names one event chooses it, whether Enter, Tab or the button's Alt key
// ends the typing; any other text gives way to the event chosen before.
TEST_F(RegistrationWindow, TypedTextInTheEventBoxChoosesTheEventTheRegistrationsGoTo)
{
    // Two events of one name: the name alone names neither.
    for (const auto &[key, place] : {std::pair{4, "29221/Celle"}, std::pair{5, "21335/Lüneburg"}})
        file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                     "VALUES (?, 'Sommerlauf', 2, 1, ?)"),
                      {key, QString::fromUtf8(place)});
    // The three ways to leave the typing. Enter and Tab reach the event box itself, while the Alt
    // key belongs to the import button and has to settle the typed text on its way.
    enum class End { Enter, Tab, Mnemonic };
    struct Case {
        const char *typed;
        End end;
        const char *shown; // afterwards
        int event;         // the registration's
    };
    // Capitals, a blank in front and the place behind the name do not stop a match. "Sommerlauf"
    // alone fits events 4 and 5, "Herbst" is just the beginning of a name and "Wintermarathon"
    // fits nothing: these three fall back to event 1, on which the window opened.
    const Case cases[] = {
        {"herbstlauf", End::Enter, "Herbstlauf", 2},
        {" Herbstlauf 70173/Stuttgart", End::Tab, "Herbstlauf", 2},
        {"Herbstlauf", End::Mnemonic, "Herbstlauf", 2},
        // The name another event bears too is shown with the place.
        {"Sommerlauf 29221/Celle", End::Mnemonic, "Sommerlauf 29221/Celle", 4},
        {"Sommerlauf", End::Enter, "Stadtlauf", 1},
        {"Herbst", End::Tab, "Stadtlauf", 1},
        {"Wintermarathon", End::Mnemonic, "Stadtlauf", 1},
    };
    // Qt gives the keyboard focus to widgets of the active window; without this the key presses
    // and the focus check below have nothing to rely on.
    QApplication::setActiveWindow(&host.area);
    // Numbers the file and the person of a round: "Muster1" in anmeldung1.csv, "Muster2" in
    // anmeldung2.csv. Several rounds go to the same event, where a person read before would count
    // as there already and the box would report 0 registrations.
    int line = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frmAnmeldedatei *w = open();
        auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"));
        // This local name hides the fixture's import(), so the reading has to be started by the
        // button itself in this test.
        auto *import = control<QPushButton>(w, QStringLiteral("cmdImport"));
        // A choice made in the round before must not carry over, or the fallback to "Stadtlauf"
        // would prove nothing.
        ASSERT_EQ(boxText(w, 3), QStringLiteral("1"));
        setColumns(w, {"0", "1", "2", "3", "4", "5"});
        const QString path = folder.file(QStringLiteral("anmeldung%1.csv").arg(++line));
        writePlain(path, QStringLiteral("Muster%1;Anna;1990;w;SV;10 km\r\n").arg(line).toUtf8());
        box(w, QStringLiteral("edtFilename"))->setText(path);

        events->setFocus();
        // The typed text replaces the name shown instead of being added to it.
        events->lineEdit()->selectAll();
        typeKeys(events, QString::fromUtf8(c.typed));
        ui->answerMessage(ui::Ok, QStringLiteral("1 Anmeldungen eingelesen!"));
        switch (c.end) {
        case End::Enter:
            QTest::keyClick(events, Qt::Key_Return);
            break;
        case End::Tab:
            QTest::keyClick(events, Qt::Key_Tab);
            break;
        case End::Mnemonic:
            // The button acts without taking the focus: the box shows the
            // typing until the key is pressed.
            QTest::keyClick(events, Qt::Key_E, Qt::AltModifier);
            // The focus is still in the event box, so losing it cannot be what settled the text.
            EXPECT_TRUE(events->hasFocus());
            break;
        }
        // Checked before the button acts: the name and the key in box 3 must already agree on the
        // event.
        EXPECT_EQ(events->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(boxText(w, 3), QString::number(c.event));
        // After the Alt key the press is already under way and merely has to be finished; after
        // Enter or Tab the click is made here.
        if (c.end == End::Mnemonic)
            finishAnimatedClick(import);
        else
            import->click();
        EXPECT_TRUE(ui->allAnswersUsed());
        // Asks for this round's person alone, as the registrations of earlier rounds are still in
        // the table.
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT VA_REF FROM Anmeldung WHERE TRIM(AM_Name) = ?"),
                       {QStringLiteral("Muster%1").arg(line)}),
                  QStringList{QString::number(c.event)});
        w->close();
    }
}

// ".CSV" in capitals goes to the CSV reader; line feeds alone are read from
// the copy with CR LF, which stays beside the file.
TEST_F(RegistrationWindow, ACsvFileOfAnyCaseIsReadFromItsConvertedCopy)
{
    frmAnmeldedatei *w = open();
    setColumns(w, {"0", "1", "2", "3", "4", "5"});
    const QString path = folder.file(QStringLiteral("anmeldung.CSV"));
    writePlain(path, "Muster;Anna;1990;w;SV;10 km\nAlt;Udo;1950;m;SV;\n");
    import(w, QStringLiteral("  ") + path + QStringLiteral(" "), QStringLiteral("2 Anmeldungen eingelesen!"));
    // The blank before the comma after year and sex is part of the log's format, and the race
    // column does not appear in it.
    EXPECT_EQ(logLines(w), (QStringList{QStringLiteral("-I- Muster, Anna, 1990 ,w ,SV - Anmeldung erfasst!"),
                                        QStringLiteral("-I- Alt, Udo, 1950 ,m ,SV - Anmeldung erfasst!")}));
    EXPECT_EQ(box(w, QStringLiteral("edtCounter"))->text(), QStringLiteral("2"));
    EXPECT_EQ(readAll(path + QStringLiteral("_conv")),
              QByteArray("Muster;Anna;1990;w;SV;10 km\r\nAlt;Udo;1950;m;SV;\r\n"));
    // The file itself keeps its bare line feeds; just the copy is rewritten.
    EXPECT_EQ(readAll(path), QByteArray("Muster;Anna;1990;w;SV;10 km\nAlt;Udo;1950;m;SV;\n"));

    // Read again: both are there already, and the counter no longer shows the last run's 2.
    import(w, path, QStringLiteral("0 Anmeldungen eingelesen!"));
    EXPECT_EQ(box(w, QStringLiteral("edtCounter"))->text(), QStringLiteral("0"));

    // CR LF needs no copy.
    const QString windows = folder.file(QStringLiteral("win.csv"));
    writePlain(windows, "Neu;Eva;1990;w;SV;\r\n");
    import(w, windows, QStringLiteral("1 Anmeldungen eingelesen!"));
    EXPECT_FALSE(QFileInfo::exists(windows + QStringLiteral("_conv")));
    // Two from the first file and one from this one; the second reading of the first file added
    // none.
    EXPECT_EQ(count(file.db(), "Anmeldung"), 3);
}

// A copy that cannot be written: the file is read as it is, and the log says so.
TEST_F(RegistrationWindow, AFileWhoseCopyCannotBeWrittenIsReadDirectly)
{
    frmAnmeldedatei *w = open();
    // The lines end after the club, so the race column is left empty.
    setColumns(w, {"0", "1", "2", "3", "4", ""});
    const QString path = folder.file(QStringLiteral("mac.csv"));
    // Carriage returns alone are another line ending that calls for a copy.
    writePlain(path, "Muster;Anna;1990;w;SV\rAlt;Udo;1950;m;SV\r");
    // A folder that already bears the copy's name keeps a file of that name from being written, on
    // any platform and without changing rights.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("mac.csv_conv"))); // where the copy would go
    import(w, path, QStringLiteral("2 Anmeldungen eingelesen!"));
    const QStringList lines = logLines(w);
    // One line about the copy and one for each of the two registrations. The size is asserted
    // first because lines[0] is read next.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-I- Die Kopie"))) << lines[0].toStdString();
    EXPECT_EQ(count(file.db(), "Anmeldung"), 2);
}

// Covers the whole way of a registration in one run: read from its columns, logged, booked or left
// waiting, and the log printed.
TEST_F(RegistrationWindow, AFixedWidthFileIsReadAndBookedWithTheTick)
{
    frmAnmeldedatei *w = open();
    const QString path = folder.file(QStringLiteral("anmeldung.txt"));
    writePlain(path, fileOf({fixedWidthLine({"Muster", "Anna", "1990", "w", "SV", "", "", "", ""}),
                             fixedWidthLine({"Alt", "Udo", "1950", "m", "SV", "", "", "", ""})}));
    control<QCheckBox>(w, QStringLiteral("sscBuchen"))->setChecked(true);
    widgets::DataGrid *log = import(w, path, QStringLiteral("2 Anmeldungen eingelesen!"));
    // The first two lines come from the reading, in the order of the file; the booking follows
    // with Alt before Muster and ends with its count. Anna finds the race "10 km" and gets start
    // number 106, Udo finds none. One failure is enough to make the last line an "-E-" line.
    EXPECT_EQ(logLines(w),
              (QStringList{QStringLiteral("-I- Muster, Anna, 1990 ,w ,SV - Anmeldung erfasst!"),
                           QStringLiteral("-I- Alt, Udo, 1950 ,m ,SV - Anmeldung erfasst!"),
                           QStringLiteral("-E- Für Teilnehmer Udo, Alt kein Lauf gefunden!"),
                           QStringLiteral("-I- Für Teilnehmer Anna, Muster wurde ein Lauf gefunden!"),
                           QStringLiteral("-I- Teilnehmer Anna, Muster mit Startnummer: 106 in Lauf: 10 km "
                                          "eingebucht!"),
                           QStringLiteral("-E- Anmeldungen: 1 eingebucht, 1 nicht eingebucht.")}));
    // Rows count from 0: row 2 is Udo's "-E-" line, row 4 the line with Anna's start number.
    EXPECT_EQ(log->rowStyle(2), QStringLiteral("Red"));
    EXPECT_EQ(log->rowStyle(4), QStringLiteral("Green"));
    // Anna's registration is gone from the waiting ones once she is booked, while Udo's stays with
    // its fields unchanged.
    EXPECT_EQ(waiting(file.db()), QStringList{QStringLiteral("1|Alt|Udo|1950|m|SV||0||")});

    // The log prints; an empty one says there is nothing.
    const QString pdf = folder.file(QStringLiteral("log.pdf"));
    // The print target is one shared instance. Its output file is set back right after the press,
    // or later printing would go to this PDF as well.
    vsp::PrintTarget::instance().setOutputFile(pdf);
    press(w, QStringLiteral("cmdDrucken"));
    vsp::PrintTarget::instance().setOutputFile(QString());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    log->removeAll();
    ui->answerMessage(ui::Ok, QStringLiteral("Nicht zum drucken gefunden!"));
    press(w, QStringLiteral("cmdDrucken"));
}

// A reading run that books closes its log and its box with what the booking
// did; registrations left waiting, or found entered already, make the box a
// warning, never a plain success.
TEST_F(RegistrationWindow, TheLogAndTheBoxCountTheBookedAndTheWaitingRegistrations)
{
    struct Case {
        const char *name;
        QStringList lines; // of the file
        QString lastLine;
        QString box;
        int style;
    };
    // Follows the counts in the box when registrations are left waiting; the leading \r starts a
    // new line.
    const QString waitingNote =
        QStringLiteral("\rDie nicht eingebuchten Anmeldungen bleiben gespeichert, die Gründe stehen im Protokoll.");
    // Follows when participants were entered already. If both notes apply, the one on the waiting
    // registrations comes first.
    const QString enteredNote = QStringLiteral(
        "\rDie Anmeldungen bereits eingebuchter Teilnehmer wurden gelöscht, die Namen stehen im Protokoll.");
    // The booking's counts add up to the registrations read: in the last case 0 booked, 1 entered
    // already and 2 waiting make 3. The middle count is left out when it is 0, as in the first
    // case. Anything other than all booked turns the last line into "-E-" and the box into an
    // exclamation.
    const Case cases[] = {
        {"every registration booked",
         {fixedWidthLine({"Muster", "Anna", "1990", "w", "SV", "", "", "", ""}),
          fixedWidthLine({"Neu", "Nina", "1988", "w", "SV", "", "", "", ""})},
         QStringLiteral("-I- Anmeldungen: 2 eingebucht, 0 nicht eingebucht."),
         QStringLiteral("2 Anmeldungen eingelesen!\r\rAnmeldungen: 2 eingebucht, 0 nicht eingebucht."),
         ui::OkOnly | ui::Information},
        // Eva Brandt of the race day is entered in the race already.
        {"one entered already",
         {fixedWidthLine({"Brandt", "Eva", "1988", "w", "LG Nordheide", "", "", "", ""}),
          fixedWidthLine({"Neu", "Ida", "1988", "w", "SV", "", "", "", ""})},
         QStringLiteral("-E- Anmeldungen: 1 eingebucht, 1 bereits eingebucht, 0 nicht eingebucht."),
         QStringLiteral("2 Anmeldungen eingelesen!\r\rAnmeldungen: 1 eingebucht, 1 bereits eingebucht, 0 nicht "
                        "eingebucht.") +
             enteredNote,
         ui::OkOnly | ui::Exclamation},
        {"one finds no race, one several, one was booked before",
         {fixedWidthLine({"Lind", "Ole", "1990", "m", "SV", "", "", "", ""}),
          fixedWidthLine({"Muster", "Anna", "1990", "w", "SV", "", "", "", ""}),
          fixedWidthLine({"Alt", "Udo", "1950", "m", "SV", "", "", "", ""})},
         QStringLiteral("-E- Anmeldungen: 0 eingebucht, 1 bereits eingebucht, 2 nicht eingebucht."),
         QStringLiteral("3 Anmeldungen eingelesen!\r\rAnmeldungen: 0 eingebucht, 1 bereits eingebucht, 2 nicht "
                        "eingebucht.") +
             waitingNote + enteredNote,
         ui::OkOnly | ui::Exclamation},
    };
    // In turn: the last file finds Anna Muster entered already.
    frmAnmeldedatei *w = open();
    // One window serves all three files, so the tick is set once.
    control<QCheckBox>(w, QStringLiteral("sscBuchen"))->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("anmeldung.txt"));
        // Writes over the file of the round before; what carries over between the rounds is the
        // database.
        writePlain(path, fileOf(c.lines));
        import(w, path, c.box);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(ui->messages().back(), c.box);
        EXPECT_EQ(ui->shown().back().style, c.style);
        EXPECT_EQ(logLines(w).last(), c.lastLine);
    }
}

// A file whose reading cannot be committed (the disk fills up while it is
// read) stores nothing, and the window says so: the counter back at 0, the
// log's last line red with the reason, the error dialog, no box that claims
// registrations were read.
TEST_F(RegistrationWindow, AReadingThatCannotBeCommittedCountsNothingAndSaysWhy)
{
    // 300 lines with different names, spread over 7 clubs by i % 7. The disk is filled at 250, so
    // the reading still has 50 lines to go.
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += QStringLiteral("Name%1;Anna;1990;w;SV %2;10 km\r\n").arg(i).arg(i % 7).toUtf8();
    const QString path = folder.file(QStringLiteral("voll.csv"));
    writePlain(path, bytes);
    // The body gets the path of a database copy on a small disk and returns 0 or the number of the
    // check that failed. It cannot use ASSERT macros, because these return without a value and the
    // lambda returns an int.
    const int result = onAFullDisk(gDatenbankPfad, 512 * 1024, [&](const QString &copy) {
        auto onDisk = dao::Database::open(copy, QString::fromLatin1(dao::kPassword));
        // The window has to work on the copy, so the global database is switched before it opens.
        gDatenbank = onDisk.get();
        frmAnmeldedatei *w = open();
        setColumns(w, {"0", "1", "2", "3", "4", "5"});
        QLineEdit *counter = box(w, QStringLiteral("edtCounter"));
        // The disk fills up when 250 registrations were counted.
        QObject::connect(counter, &QLineEdit::textChanged, [&](const QString &text) {
            // The window's own setText raises this signal too, and the slot runs at once, in the
            // middle of the reading.
            if (text == QLatin1String("250"))
                fillUp(QFileInfo(copy).absolutePath() + QStringLiteral("/Fueller"));
        });
        // The dialog is expected for a full disk; the number of the error is checked after the
        // import.
        ui->answerError(QStringLiteral("w"), QStringLiteral("cmdImport_Click"));
        import(w, path);
        if (ui->errors().size() != 1 || ui->errors().front().number != err::DiskFull)
            return 1;
        // The counter had reached at least 250 before the failure, so 0 means it was set back.
        if (counter->text() != QLatin1String("0"))
            return 2;
        const QStringList lines = logLines(w);
        if (lines.isEmpty() || lines.last() != QStringLiteral("-E- Einlesen abgebrochen, es wurde keine Anmeldung "
                                                              "gespeichert: Der Datenträger ist voll."))
            return 3;
        if (control<widgets::DataGrid>(w, QStringLiteral("dbgOutput"))->rowStyle(int(lines.size()) - 1) !=
            QLatin1String("Red"))
            return 4;
        // Rows read before the failure must be rolled back as well, and no transaction may stay
        // open.
        if (count(*onDisk, "Anmeldung") != 0 || onDisk->transactionDepth() != 0)
            return 5;
        for (const QString &message : ui->messages())
            if (message.contains(QStringLiteral("eingelesen")))
                return 6;
        return ui->allAnswersUsed() ? 0 : 7;
    });
    // Skipping has to happen out here, since GTEST_SKIP also returns without a value.
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(result, 0);
}

// Goes through the refusals in turn: a blank file name, a column that is not a number, and a file
// that does not exist. They share one window, so the empty log at the end speaks for all of them.
TEST_F(RegistrationWindow, ImportRefusesWhatItCannotRead)
{
    frmAnmeldedatei *w = open();
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Datei ausgewählt!"));
    import(w, QStringLiteral("   "));

    // "eins" stands in box 1, the first name's, and the box that follows names that field:
    // "Vorname".
    setColumns(w, {"0", "eins", "2", "3", "4", "5"});
    writePlain(folder.file(QStringLiteral("a.csv")), "Muster;Anna;1990;w;SV;10 km\r\n");
    ui->answerMessage(ui::Ok, QStringLiteral("\"Vorname\""));
    import(w, folder.file(QStringLiteral("a.csv")));
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);

    setColumns(w, {"0", "1", "2", "3", "4", "5"});
    // One name for each reader, CSV and fixed width, as both have to report a missing file alike.
    for (const char *missing : {"fehlt.csv", "fehlt.txt"}) {
        ui->answerMessage(ui::Ok, QStringLiteral("Keine Datei gefunden!"));
        import(w, folder.file(QString::fromLatin1(missing)));
        EXPECT_EQ(ui->shown().back().title, QStringLiteral("Anmelde bzw. CSV-Datei einlesen"));
    }
    EXPECT_TRUE(logLines(w).isEmpty());
}

TEST_F(RegistrationWindow, AChosenFileFillsTheBoxAndACancelLeavesIt)
{
    frmAnmeldedatei *w = open();
    QLineEdit *name = box(w, QStringLiteral("edtFilename"));
    name->setText(QStringLiteral("C:\\Anmeldungen\\lauf.txt"));
    // An empty answer plays the user cancelling the file dialog.
    ui->answerFile(QString());
    press(w, QStringLiteral("cmdSelBitmap_0"));
    EXPECT_EQ(name->text(), QStringLiteral("C:\\Anmeldungen\\lauf.txt"));
    EXPECT_EQ(ui->shown().back().text, name->text()); // the dialog starts at the typed path
    const QString chosen = folder.file(QStringLiteral("anmeldung.csv"));
    ui->answerFile(chosen);
    press(w, QStringLiteral("cmdSelBitmap_0"));
    // The box shows the path with the platform's own separators, so the expected path is converted
    // too.
    EXPECT_EQ(name->text(), QDir::toNativeSeparators(chosen));
}

// One registration for the event shown and one for another, so that a deletion reaching too far
// would be noticed.
TEST_F(RegistrationWindow, DeletingAllAsksAndTakesOnlyTheEventsRegistrations)
{
    addRegistration(file.db(), 1, QStringLiteral("Muster"), QStringLiteral("Anna"), 1990, QStringLiteral("w"),
                    QStringLiteral("SV"));
    addRegistration(file.db(), 2, QStringLiteral("Anders"), QStringLiteral("Uwe"), 1990, QStringLiteral("m"),
                    QStringLiteral("SV"));
    frmAnmeldedatei *w = open();
    // First the answer No, after which both registrations must still be there; the same press with
    // Yes then deletes.
    ui->answerMessage(ui::No, QStringLiteral("Alle Anmeldungen wirklich löschen?"));
    press(w, QStringLiteral("cmdDelete"));
    EXPECT_EQ(count(file.db(), "Anmeldung"), 2);
    ui->answerMessage(ui::Yes, QStringLiteral("Alle Anmeldungen wirklich löschen?"));
    press(w, QStringLiteral("cmdDelete"));
    // Event 1 is the one shown in the window; the registration for event 2 survives.
    EXPECT_EQ(waiting(file.db()), QStringList{QStringLiteral("2|Anders|Uwe|1990|m|SV||0||")});
    EXPECT_EQ(ui->shown().back().style, ui::YesNo | ui::Question);
}

TEST_F(RegistrationWindow, ColumnNumbersAndPositionAreKeptAcrossReopening)
{
    frmAnmeldedatei *w = open();
    // The numbers are out of order and the last one is empty, so boxes merely filled with 0 to 5
    // would not pass, and an empty box has to be stored as empty.
    setColumns(w, {"3", "2", "1", "0", "5", ""});
    press(w, QStringLiteral("cmdBeenden"));
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(storedSetting(QStringLiteral("frmAnmeldedatei"), QStringLiteral("CSV-Field%1").arg(i)),
                  QStringList({"3", "2", "1", "0", "5", ""})[i]);
    // "<absent>" is what the helper returns for a setting that was never stored. The position
    // itself depends on the screen, so it is enough that there is one.
    EXPECT_NE(storedSetting(QStringLiteral("frmAnmeldedatei"), QStringLiteral("Form Top")), QStringLiteral("<absent>"));

    // A new window, so the numbers can come from nowhere but the stored settings.
    frmAnmeldedatei *again = open();
    EXPECT_EQ(box(again, QStringLiteral("edtFields_0"))->text(), QStringLiteral("3"));
    EXPECT_EQ(box(again, QStringLiteral("edtFields_4"))->text(), QStringLiteral("5"));
}

} // namespace

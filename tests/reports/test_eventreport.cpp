/*
 * Checks the event report from three sides: counting entries by sex and birth-year band, the
 * report window with its saving, asking and deleting, and the printed page. The counting and
 * window tests work on a race-day database, while the page tests fill a plain set of values and
 * read the finished document back. Dialogs are scripted, so an answer must be queued before the
 * action that brings the box up. The window's boxes are addressed by number: 3 holds the key of
 * the event shown, and 63 that of the report, "0" while it is a new one.
 */
#include "core/commandids.h"
#include "db/workingdatabase.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/vsp/VSPrinter.h"
#include "reports/berichtpage.h"
#include "reports/eventreport.h"
#include "reports/frmVABericht.h"
#include "reports/reportswindows.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using Counts = std::array<int, 5>;

// Event 2 of the race day with entries of every sex code a class may carry,
// counted in 2018. Its own entry 9 (1989, m, finished) is in the third band.
class ReportCounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One entry to add: its class, the sex code of that class, the runner's birth year and the
        // gross time, where 0 means no finish.
        struct Row {
            int kl;
            const char *sex;
            int year;
            qint64 grossMs;
        };
        // With the bands of 2018 the men are 2003 (band 0), 1990 (band 2) and 1969 (band 3), the
        // women 2000 (band 1), 1950 and 1918 (both band 4). The two rows of class 16 have years
        // outside every band, and classes 17 and 18 have a code that is neither man nor woman.
        const Row rows[] = {
            {11, "m", 2003, 1800000}, {11, "m", 1990, 0},   {12, "M", 1969, 2000000}, {13, "w", 2000, 2100000},
            {14, "W", 1950, 0},       {15, "f", 1918, 900}, {16, "F", 85, 2000000},   {16, "F", 2019, 0},
            {17, "-", 1990, 2000000}, {18, " ", 85, 0},
        };
        // One running number serves as participant key, entry key and start number, so each row
        // gets a runner of its own.
        int n = 20;
        for (const Row &r : rows) {
            // Classes 11 and 16 come up twice in the rows; OR IGNORE lets the second insert pass
            // without an error, and both entries then hang on the same class.
            file->execute(QStringLiteral("INSERT OR IGNORE INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, "
                                         "KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                         "VALUES (?, 1, 3, ?, 'K', ?, 1900, 2020, 0)"),
                          {r.kl, QStringLiteral("K%1").arg(r.kl), QString::fromLatin1(r.sex)});
            // Every participant is stored as 'm', even in the women's classes. The women expected
            // below can thus only come from the code of the class, not from the person.
            file->execute(
                QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, "
                               "TN_Jahrgang, TN_Geschlecht, TN_Zusatzinfo) VALUES (?, ?, 3, 'X', ?, 'm', ' ')"),
                {n, QStringLiteral("P%1").arg(n), r.year});
            // The net time stays 0 even for finishers, so the finish counts expected below rest on
            // the gross time alone.
            file.addEntry({.wt = n,
                           .la = 3,
                           .kl = r.kl,
                           .di = 5,
                           .tn = n,
                           .startNr = n,
                           .platz = 0,
                           .grossMs = r.grossMs,
                           .netMs = 0});
            ++n;
        }
    }

    // Declared before the database, so it is destroyed after it and the scripted dialogs outlast
    // the file.
    ScriptedUiGuard ui;
    RaceDayFixture file;
};

} // namespace

TEST(ReportBands, BirthYearsOf2018FallIntoTheirBands)
{
    // The pairs stand at the edges of the bands: 2003 still belongs to the first and 2002 opens
    // the second, 1969 closes the fourth and 1968 opens the last, which ends with 1918. A year
    // outside gives -1, and so does a two-digit year: 85 is not read as 1985.
    const Jahrgangsbaender bands = berichtJahrgaenge(2018);
    const std::pair<int, int> cases[] = {{2018, 0}, {2003, 0}, {2002, 1},  {1999, 1},  {1998, 2}, {1969, 3},
                                         {1968, 4}, {1918, 4}, {1917, -1}, {2019, -1}, {0, -1},   {85, -1}};
    for (const auto &[year, band] : cases)
        EXPECT_EQ(jahrgangsband(bands, year), band) << year;
}

TEST_F(ReportCounts, EverySexCodeAndYearCountsWhereItBelongsAndTheRestIsNamedOnce)
{
    // Ten rows come from SetUp and one from the race day itself, hence 11. That one, a man born
    // 1989, joins the man born 1990 in band 2, which makes 2 entered but only 1 finished, as the
    // other has no time.
    const BerichtZaehlung count = countTeilnehmer(2, berichtJahrgaenge(2018));
    EXPECT_EQ(count.maennerGemeldet, (Counts{1, 0, 2, 1, 0}));
    EXPECT_EQ(count.maennerImZiel, (Counts{1, 0, 1, 1, 0}));
    EXPECT_EQ(count.frauenGemeldet, (Counts{0, 1, 0, 0, 2}));
    // 900 ms is a finish time.
    EXPECT_EQ(count.frauenImZiel, (Counts{0, 1, 0, 0, 1}));
    EXPECT_EQ(count.rows, 11);
    // The checks exclude each other: the entry of class 18 has the year 85 as well, but is counted
    // as unassignable only. The two outside the bands are the women of class 16 with 85 and 2019.
    EXPECT_EQ(count.unassignable, 2);
    EXPECT_EQ(count.outsideBands, 2);
    EXPECT_EQ(countMessage(count), QStringLiteral("2 Wertungen konnten nicht zugeteilt werden!\r"
                                                  "Möglicherweise ist die Altersklasse unbekannt!\r"
                                                  "2 Wertungen liegen in keinem Jahrgangsband!"));
    // One progress run is started with the number of rows and takes one step per row, including
    // those that could not be assigned.
    EXPECT_EQ(ui->progressStarts, std::vector<int>{11});
    EXPECT_EQ(ui->progressSteps, 11);
}

TEST_F(ReportCounts, AnEventWithoutEntriesFindsNothingAndCountsNoClub)
{
    // Event 0 stands for no event chosen and 99 for a key that has no event. Both must end in the
    // same empty result rather than an error.
    for (qint32 event : {0, 99}) {
        const BerichtZaehlung count = countTeilnehmer(event, berichtJahrgaenge(2018));
        EXPECT_EQ(count.rows, 0);
        EXPECT_EQ(countMessage(count), QStringLiteral("Keine Daten gefunden!"));
        EXPECT_EQ(GetAnzVereine(event), 0);
        EXPECT_FALSE(berichtHeader(event).has_value());
    }
    // With no rows the progress display is not even started.
    EXPECT_TRUE(ui->progressStarts.empty());
}

TEST(ReportStorage, NumbersBeyondSixteenBitsAndOverlongRemarksAreRefusedNamingTheBox)
{
    // The valid record sits on both ends of the signed 16-bit range, 32767 and -32768. Text after
    // a leading number is let through: "12abc" passes here and is stored as 12 in a window test
    // further down.
    BerichtSatz ok;
    ok.teilnehmer = QStringLiteral("32767");
    ok.mitarbeiter = QStringLiteral("12abc");
    ok.kampfrichter = QStringLiteral("-32768");
    EXPECT_EQ(berichtFehler(ok), QString());

    const std::pair<QString BerichtSatz::*, const char *> boxes[] = {
        {&BerichtSatz::teilnehmer, "Weiter Teilnehmer"},
        {&BerichtSatz::mitarbeiter, "Anzahl der eingesetzten Mitarbeiter"},
        {&BerichtSatz::kampfrichter, "davon DLV-Kampfrichter"}};
    // Each round starts from the valid record and spoils a single field, so the message can only
    // come from that field. It must begin with the caption the user sees beside the box.
    for (const auto &[field, caption] : boxes) {
        BerichtSatz s = ok;
        s.*field = QStringLiteral("40000");
        EXPECT_TRUE(berichtFehler(s).startsWith(QString::fromUtf8(caption))) << caption;
    }
    BerichtSatz remarks = ok;
    // 256 characters are one more than a text column of 255 can take.
    remarks.text3 = QString(256, QLatin1Char('x'));
    EXPECT_TRUE(berichtFehler(remarks).startsWith(QStringLiteral("Bemerkungen")));
}

// ------------------------------------------------------------------ window

namespace {

class ReportWindow : public ::testing::Test {
protected:
    // Some tests call this again after closing the window, to go on with a fresh one on the same
    // database. It overwrites the window pointer, so the window before must be gone or given up by
    // then.
    void SetUp() override
    {
        window = new frmVABericht;
        PRJ_ShowDialogWindow(cmd::EventReport, window);
        // The window's parent is the MDI frame that the show call put around it, and it is the
        // frame that has to be made active.
        host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    }
    // A message passed here is queued before the press, because the box comes up while the
    // button's handler is still running.
    void refresh(const QString &message = QString())
    {
        if (!message.isEmpty())
            ui->answerMessage(ui::Ok, message);
        press(window, QStringLiteral("cmdRefresh"));
    }
    // Pass a name only for a report not stored yet, since the window asks for one just then.
    // Saving a stored report brings up the message alone, and an input answer queued for it would
    // be left over.
    void save(std::optional<QString> name = std::nullopt, const QString &message = QStringLiteral("Daten gespeichert!"))
    {
        if (name)
            ui->answerInput(*name);
        ui->answerMessage(ui::Ok, message);
        press(window, QStringLiteral("cmdSpeichern"));
    }
    // The condition is pasted into the SQL as it stands, so values in it need their own quotes.
    // Without an argument the count covers the whole table.
    int reports(const QString &where = QStringLiteral("1 = 1"))
    {
        return file->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Veranstaltungsbericht WHERE ") + where)
            .field(0)
            .toInt();
    }
    widgets::DataCombo *combo(const char *name)
    {
        return control<widgets::DataCombo>(window, QString::fromLatin1(name));
    }
    // The row of the combo holding the key.
    static int rowOf(widgets::DataCombo *combo, int key)
    {
        for (int row = 0; row < combo->rows(); ++row)
            if (combo->cellAt(row, QStringLiteral("REF")) == QString::number(key))
                return row;
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with
        // -1.
        ADD_FAILURE() << "no row of key " << key;
        return -1;
    }

    // The order of these members matters at the end: they are destroyed in reverse, so the host
    // and the windows in it go first, while the database and the scripted dialogs still exist.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    frmVABericht *window = nullptr;
};

} // namespace

TEST_F(ReportWindow, OpensWholeInTheSmallestWorkspace)
{
    // A host of its own is used, apart from the one that already holds the fixture's window.
    WindowHost small;
    expectWindowsFit(small, reportsWindows());
}

TEST_F(ReportWindow, RefreshFillsHeaderCountsSumsAndClubs)
{
    // The bands follow the clock and not the event's date: under 2018 the first band runs from
    // 2018 down to 2003 and the last ends with 1918, the same limits the band test above expects.
    ui->clock = QDateTime(QDate(2018, 3, 1), QTime(9, 0));
    window->SetJahrgaenge();
    EXPECT_EQ(boxText(window, 33), QStringLiteral("2018"));
    EXPECT_EQ(boxText(window, 38), QStringLiteral("2003"));
    EXPECT_EQ(boxText(window, 42), QStringLiteral("1918"));
    // The clock goes on to 2026 before the counting, because the band of a birth year depends on
    // it. Under the limits of 2018 a runner born 1990 would land in the third band, and the boxes
    // checked below would no longer hold the whole field.
    ui->clock = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    window->SetJahrgaenge();
    refresh();

    EXPECT_EQ(boxText(window, 0), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(boxText(window, 1), QStringLiteral("LG Nordheide"));
    EXPECT_EQ(boxText(window, 7), QStringLiteral("12.05.2024"));
    EXPECT_EQ(boxText(window, 8), QStringLiteral("21244/Buchholz"));
    // Everyone was born 1986 to 1995: the fourth band. Participants 1 and 3
    // ran both races and count twice; entries 5 and 7 have no time.
    const std::pair<int, const char *> expected[] = {{46, "6"}, {15, "5"}, {51, "2"}, {20, "1"}, {56, "8"},
                                                     {25, "6"}, {66, "8"}, {28, "6"}, {43, "0"}, {65, "3"}};
    // The numbers must also agree with each other: 6 and 2 entries make the 8 in box 56, 5 and 1
    // finishers the 6 in box 25. As the other bands are empty, the totals in 66 and 28 show the
    // same 8 and 6.
    for (const auto &[box, text] : expected)
        EXPECT_EQ(boxText(window, box), QString::fromLatin1(text)) << box;
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("cmdSpeichern"))->isEnabled());
}

TEST_F(ReportWindow, TypedCountsJoinTheSumsAndTypedSumsSnapBack)
{
    refresh();
    // A typed count reaches only the sums it belongs to. The 5 raises the total of box 28 from 6
    // to 11 and leaves box 66 at 8, whereas the 2 in box 43 goes into its band's sum (53) and
    // lifts box 66 from 8 to 10.
    typeInto(window, 27, QStringLiteral("5"));
    EXPECT_EQ(boxText(window, 28), QStringLiteral("11"));
    EXPECT_EQ(boxText(window, 66), QStringLiteral("8"));
    typeInto(window, 43, QStringLiteral("2"));
    EXPECT_EQ(boxText(window, 53), QStringLiteral("2"));
    EXPECT_EQ(boxText(window, 66), QStringLiteral("10"));
    // Boxes 22 and 28 are calculated, so what is typed there is replaced by the sum: 99 falls back
    // to 0 and 1 to 11. Box 66 is the exception and keeps the typed 77.
    typeInto(window, 22, QStringLiteral("99"));
    EXPECT_EQ(boxText(window, 22), QStringLiteral("0"));
    typeInto(window, 28, QStringLiteral("1"));
    EXPECT_EQ(boxText(window, 28), QStringLiteral("11"));
    typeInto(window, 66, QStringLiteral("77"));
    EXPECT_EQ(boxText(window, 66), QStringLiteral("77"));
}

TEST_F(ReportWindow, ANewReportSavedTwiceIsOneRowAndKeepsItsName)
{
    // Before the first refresh there is nothing to save, so the button is off.
    EXPECT_FALSE(control<QPushButton>(window, QStringLiteral("cmdSpeichern"))->isEnabled());
    refresh();
    typeInto(window, 9, QStringLiteral("10:00 Uhr"));
    typeInto(window, 29, QStringLiteral("12abc"));
    save(QStringLiteral("Bericht A"));
    typeInto(window, 10, QStringLiteral("Nordheide"));
    // No name is scripted for the second save: by now the report has a key, and saving updates its
    // row instead of asking and inserting again.
    save();
    EXPECT_EQ(reports(), 1);
    const dao::Recordset row = file->openRecordset(QStringLiteral("SELECT * FROM Veranstaltungsbericht"));
    EXPECT_EQ(row.field(QStringLiteral("VB_Beschreibung")).toString(), QStringLiteral("Bericht A"));
    EXPECT_EQ(row.field(QStringLiteral("VB_Begin")).toString(), QStringLiteral("10:00 Uhr"));
    EXPECT_EQ(row.field(QStringLiteral("VB_Bezirk")).toString(), QStringLiteral("Nordheide"));
    EXPECT_EQ(row.field(QStringLiteral("VB_Mitarbeiter")).toInt(), 12);
    EXPECT_EQ(row.field(QStringLiteral("VA_REF")).toInt(), 1);
    // A remark left empty is stored as a single blank, not as an empty text.
    EXPECT_EQ(row.field(QStringLiteral("VB_Text3")).toString(), QStringLiteral(" "));
    // A name left empty stores nothing and says nothing.
    pick(combo("cboVB_Beschreibung"), 0);
    ui->answerInput(QStringLiteral("  "));
    // Row 0 of the list is the new report, so this press asks for a name again. Two blanks count
    // as no name, and no message is scripted because none may come.
    press(window, QStringLiteral("cmdSpeichern"));
    EXPECT_EQ(reports(), 1);
}

TEST_F(ReportWindow, ARefusedNumberWritesNothing)
{
    refresh();
    typeInto(window, 30, QStringLiteral("40000"));
    // Only the refusal is scripted and no name, so the number has to be checked before the name is
    // asked for. The message carries the caption of the box together with the rejected value.
    ui->answerMessage(ui::Ok, QStringLiteral("davon DLV-Kampfrichter (mit Ausweis): 40000"));
    press(window, QStringLiteral("cmdSpeichern"));
    EXPECT_EQ(reports(), 0);
}

TEST_F(ReportWindow, TheReportListFollowsTheEventAndANewReportKeepsRaceTypeAndCourseDate)
{
    refresh();
    control<QRadioButton>(window, QStringLiteral("ssoLaufart_2"))->click();
    typeInto(window, 67, QStringLiteral("01.04.2024"));
    typeInto(window, 61, QStringLiteral("Meier"));
    save(QStringLiteral("Stadtlauf-Bericht"));
    widgets::DataCombo *list = combo("cboVB_Beschreibung");
    // Two rows mean the entry for a new report at row 0 and the stored one at row 1.
    ASSERT_EQ(list->rows(), 2);
    EXPECT_EQ(list->cellAt(1, QStringLiteral("Beschreibung")), QStringLiteral("Stadtlauf-Bericht"));

    // The second event has no reports, so its list shrinks to row 0 and the report key goes back
    // to "0".
    pick(combo("cboVeranstaltung_0"), rowOf(combo("cboVeranstaltung_0"), 2));
    EXPECT_EQ(boxText(window, 3), QStringLiteral("2"));
    EXPECT_EQ(boxText(window, 63), QStringLiteral("0"));
    EXPECT_EQ(list->rows(), 1);

    pick(combo("cboVeranstaltung_0"), rowOf(combo("cboVeranstaltung_0"), 1));
    ASSERT_EQ(list->rows(), 2);
    pick(list, 1);
    EXPECT_EQ(boxText(window, 61), QStringLiteral("Meier"));
    EXPECT_EQ(window->GetLaufartText(), QStringLiteral("Berg"));
    // Choosing the new report clears the typed name in box 61, but the race type and the course
    // date in box 67 stay as the report before had them.
    pick(list, 0);
    EXPECT_EQ(boxText(window, 61), QString());
    EXPECT_EQ(window->GetLaufartText(), QStringLiteral("Berg"));
    EXPECT_EQ(boxText(window, 67), QStringLiteral("01.04.2024"));
    EXPECT_EQ(reports(QStringLiteral("VA_REF = 1")), 1);
}

TEST_F(ReportWindow, TypingIsAskedAboutBeforeARefreshOrACloseDropsIt)
{
    refresh();
    typeInto(window, 61, QStringLiteral("Meier"));
    // Cancel stops the refresh itself, so the typing is still there afterwards. No lets the
    // refresh go on, and it empties the box.
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    refresh();
    EXPECT_EQ(boxText(window, 61), QStringLiteral("Meier"));
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    refresh();
    EXPECT_EQ(boxText(window, 61), QString());

    // After another window was active the typing is still saved on the way out.
    typeInto(window, 61, QStringLiteral("Schulz"));
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(cmd::EventReport, window);
    EXPECT_FALSE(control<QPushButton>(window, QStringLiteral("cmdSpeichern"))->isEnabled());
    // The save button is off after the window was activated again, yet Yes must still store the
    // typing: saving on close may not depend on the state of the button. As the report is new, the
    // name is asked for between the question and the message.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerInput(QStringLiteral("Beim Schließen"));
    ui->answerMessage(ui::Ok, QStringLiteral("Daten gespeichert!"));
    window->parentWidget()->close();
    EXPECT_EQ(reports(QStringLiteral("VB_Text1 = 'Schulz'")), 1);
}

// GIVEN a stored report chosen, WHEN its description is typed anew and the
// window is closed, THEN the user is asked, and "Ja" stores the new name.
TEST_F(ReportWindow, ARenamedReportIsAskedAboutBeforeACloseDropsTheName)
{
    refresh();
    save(QStringLiteral("Bericht A"));
    widgets::DataCombo *list = combo("cboVB_Beschreibung");
    pick(list, 1);
    typeOver(list, QStringLiteral("Bericht B"));
    // Tab leaves the box, which is how a user ends the entry; the typed name must stand after that
    // and not jump back to the stored one.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->text(), QStringLiteral("Bericht B"));
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Daten gespeichert!"));
    window->parentWidget()->close();
    // The new name is found and the table still has one row, so the report was renamed and not
    // stored a second time.
    EXPECT_EQ(reports(QStringLiteral("VB_Beschreibung = 'Bericht B'")), 1);
    EXPECT_EQ(reports(), 1);
}

// GIVEN a description typed into the report box, WHEN the window is closed,
// THEN a stored report's new name is asked about, while a new report's
// description is no typing yet (its save asks for the name): the window
// closes without a question and stores nothing.
TEST_F(ReportWindow, OnlyAStoredReportsDescriptionTypedAnewIsAskedAboutOnClosing)
{
    // The new report comes first because its window closes for good and SetUp opens another for
    // the second round. The stored one ends with Cancel, which keeps its window open.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a stored report" : "a new report");
        // The pointer turns null by itself when the frame is deleted, which makes it possible to
        // ask later whether the window has really gone.
        QPointer<QWidget> frame(window->parentWidget());
        if (stored) {
            refresh();
            save(QStringLiteral("Bericht A"));
            pick(combo("cboVB_Beschreibung"), 1);
            ASSERT_NE(boxText(window, 63), QStringLiteral("0"));
        }
        widgets::DataCombo *list = combo("cboVB_Beschreibung");
        typeOver(list, QStringLiteral("Bericht B"));
        list->hidePopup();
        QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_EQ(list->text(), QStringLiteral("Bericht B"));
        EXPECT_EQ(window->hasTypedInput(), stored);
        if (stored)
            ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
        frame->close();
        // Closing only posts the deletion. Without delivering it here the frame would still exist
        // at the check below, even when the close was accepted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(frame.isNull(), !stored);
        EXPECT_EQ(reports(QStringLiteral("VB_Beschreibung = 'Bericht B'")), 0);
        if (frame.isNull())
            SetUp();
    }
}

// GIVEN the reports "Bericht A" (Wettkampfleitung "Meier") and "Bericht B"
// ("Schulz"), A chosen and typed into, or its description typed anew, WHEN B
// is picked, THEN "Geänderte Daten speichern?" comes while A still stands:
// "Ja" stores the typing into A, "Nein" drops it, and either shows B;
// "Abbrechen" stays on A, its key and its name as typed, and the next save
// stores into A.
TEST_F(ReportWindow, APickedReportIsAskedAboutBeforeItReplacesTheOneTypedInto)
{
    refresh();
    typeInto(window, 61, QStringLiteral("Meier"));
    save(QStringLiteral("Bericht A"));
    widgets::DataCombo *list = combo("cboVB_Beschreibung");
    // Going to the new report first is what makes the next save insert B; without it the save
    // would write over A.
    pick(list, 0);
    typeInto(window, 61, QStringLiteral("Schulz"));
    save(QStringLiteral("Bericht B"));
    const auto key = [&](const char *name) {
        return file
            ->openRecordset(QStringLiteral("SELECT VB_Ref FROM Veranstaltungsbericht WHERE VB_Beschreibung = ?"),
                            {QString::fromLatin1(name)})
            .field(0)
            .toInt();
    };
    const int a = key("Bericht A");
    const int b = key("Bericht B");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Gives name and remark in one string, such as "Bericht A|Meier", so that one comparison shows
    // whether either of them changed.
    const auto stored = [&](int report) {
        const dao::Recordset row = file->openRecordset(
            QStringLiteral("SELECT VB_Beschreibung, VB_Text1 FROM Veranstaltungsbericht WHERE VB_Ref = ?"),
            QVariantList{report});
        return row.field(0).toString() + QLatin1Char('|') + row.field(1).toString();
    };

    // Each case names the answer, whether the name or box 61 was changed, what A must hold in the
    // database right after it, and which report the window then shows. After Cancel the shown
    // values are the typed ones, while the stored ones are still the old.
    const struct {
        const char *what;
        ui::Answer answer;
        bool rename;
        const char *storedA;
        int shownKey;
        const char *shownName;
        const char *shownText1;
    } cases[] = {
        {"typed, Ja", ui::Yes, false, "Bericht A|Neu", b, "Bericht B", "Schulz"},
        {"typed, Nein", ui::No, false, "Bericht A|Meier", b, "Bericht B", "Schulz"},
        {"typed, Abbrechen", ui::Cancel, false, "Bericht A|Meier", a, "Bericht A", "Neu"},
        {"renamed, Ja", ui::Yes, true, "A neu|Meier", b, "Bericht B", "Schulz"},
        {"renamed, Abbrechen", ui::Cancel, true, "Bericht A|Meier", a, "A neu", "Meier"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in a window opened anew on A as stored first.
        file->execute(QStringLiteral("UPDATE Veranstaltungsbericht SET VB_Beschreibung = 'Bericht A', "
                                     "VB_Text1 = 'Meier' WHERE VB_Ref = ?"),
                      QVariantList{a});
        QPointer<QWidget> frame(window->parentWidget());
        // This close has no answer scripted, so the window must hold no unsaved typing here. After
        // a Cancel case the extra save at the end of the loop sees to that.
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(frame.isNull());
        SetUp();
        // The combo died with the window before, so the pointer has to be fetched anew. A is then
        // looked up by its key, as its place in the list is not taken for granted.
        list = combo("cboVB_Beschreibung");
        pick(list, rowOf(list, a));
        ASSERT_EQ(boxText(window, 63), QString::number(a));
        ASSERT_EQ(boxText(window, 61), QStringLiteral("Meier"));
        if (c.rename) {
            typeOver(list, QStringLiteral("A neu"));
            list->hidePopup();
        } else {
            typeInto(window, 61, QStringLiteral("Neu"));
        }
        QString askedKey, askedName;
        // Runs while the question is on the screen and notes which report the window shows at that
        // moment. The end result alone would not tell whether the question came before or after
        // the switch.
        ui->whileMessageShows = [&](const QString &text) {
            if (text == QStringLiteral("Geänderte Daten speichern?")) {
                askedKey = boxText(window, 63);
                askedName = list->text();
            }
        };
        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        if (c.answer == ui::Yes)
            ui->answerMessage(ui::Ok, QStringLiteral("Daten gespeichert!"));
        pick(list, rowOf(list, b));
        // The callback holds references to strings of this round, so it is taken off before they
        // go out of scope.
        ui->whileMessageShows = nullptr;
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(askedKey, QString::number(a));
        EXPECT_EQ(askedName, c.rename ? QStringLiteral("A neu") : QStringLiteral("Bericht A"));
        EXPECT_EQ(stored(a), QString::fromLatin1(c.storedA));
        EXPECT_EQ(stored(b), QStringLiteral("Bericht B|Schulz"));
        EXPECT_EQ(boxText(window, 63), QString::number(c.shownKey));
        EXPECT_EQ(list->text(), QString::fromLatin1(c.shownName));
        EXPECT_EQ(boxText(window, 61), QString::fromLatin1(c.shownText1));
        if (c.answer == ui::Cancel) {
            // The typing stays A's: the next save stores it there.
            ui->answerMessage(ui::Ok, QStringLiteral("Daten gespeichert!"));
            // Without a name scripted, this save must find A's key still in place; had the key
            // moved to B, the typing would land there.
            press(window, QStringLiteral("cmdSpeichern"));
            EXPECT_EQ(stored(b), QStringLiteral("Bericht B|Schulz"));
            EXPECT_EQ(stored(a), c.rename ? QStringLiteral("A neu|Meier") : QStringLiteral("Bericht A|Neu"));
        }
    }
}

// GIVEN report A of the first event typed into, WHEN another event is
// picked, THEN the question comes while the first event and A still stand:
// "Ja" stores into A, then the second event's reports are offered;
// "Abbrechen" keeps the first event, its name in its box, and A.
TEST_F(ReportWindow, AnotherEventIsAskedAboutBeforeItReplacesTheReportTypedInto)
{
    refresh();
    save(QStringLiteral("Bericht A"));
    widgets::DataCombo *events = combo("cboVeranstaltung_0");
    const QString firstEvent = events->text();
    const QString a = boxText(window, 63);
    // Cancel has to come first: it leaves the first event and its report standing, which the
    // second round needs as its start. After Yes the window is on the other event.
    for (const ui::Answer answer : {ui::Cancel, ui::Yes}) {
        SCOPED_TRACE(answer == ui::Yes ? "Ja" : "Abbrechen");
        typeInto(window, 61, QStringLiteral("Neu"));
        QString askedEvent;
        ui->whileMessageShows = [&](const QString &text) {
            // Key and name of the event are joined, so a box that already shows the new name
            // beside the old key, or the reverse, fails the comparison.
            if (text == QStringLiteral("Geänderte Daten speichern?"))
                askedEvent = boxText(window, 3) + events->text();
        };
        ui->answerMessage(answer, QStringLiteral("Geänderte Daten speichern?"));
        if (answer == ui::Yes)
            ui->answerMessage(ui::Ok, QStringLiteral("Daten gespeichert!"));
        pick(events, rowOf(events, 2));
        ui->whileMessageShows = nullptr;
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(askedEvent, QStringLiteral("1") + firstEvent);
        if (answer == ui::Cancel) {
            EXPECT_EQ(boxText(window, 3), QStringLiteral("1"));
            EXPECT_EQ(events->text(), firstEvent);
            EXPECT_EQ(boxText(window, 63), a);
            EXPECT_EQ(reports(QStringLiteral("VB_Text1 = 'Neu'")), 0);
        } else {
            EXPECT_EQ(boxText(window, 3), QStringLiteral("2"));
            EXPECT_EQ(boxText(window, 63), QStringLiteral("0"));
            // The condition asks for text, event and key together: the typing must be in the old
            // report under the first event, although the window has moved on to the second.
            EXPECT_EQ(reports(QStringLiteral("VB_Text1 = 'Neu' AND VA_REF = 1 AND VB_Ref = ") + a), 1);
        }
    }
}

TEST_F(ReportWindow, ReportsAreDeletedOnYesOnly)
{
    refresh();
    save(QStringLiteral("Weg damit"));
    // Answered with No, the question is the only box; the message about the deletion belongs to
    // Yes.
    ui->answerMessage(ui::No, QStringLiteral("wirklich löschen?"));
    press(window, QStringLiteral("cmdLöschen"));
    EXPECT_EQ(reports(), 1);
    ui->answerMessage(ui::Yes, QStringLiteral("wirklich löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Datensatz gelöscht!"));
    press(window, QStringLiteral("cmdLöschen"));
    EXPECT_EQ(reports(), 0);
    // After the deletion the list must drop the report at once, leaving only the entry for a new
    // one.
    EXPECT_EQ(combo("cboVB_Beschreibung")->rows(), 1);
}

// GIVEN a stored report of the first event shown with its values, WHEN
// another event is shown (by the event box, or by an activation after it
// became the current one), THEN the window holds a new report of that
// event: the values and the header of the event before are gone, its list
// the event's reports, "&Speichern" waits for "&Aktualisieren", and
// "&Löschen" reaches no report of the first event.
TEST_F(ReportWindow, AnotherEventLeavesTheReportOfTheEventBefore)
{
    refresh();
    typeInto(window, 61, QStringLiteral("Meier"));
    save(QStringLiteral("Stadtlauf-Bericht"));
    widgets::DataCombo *events = combo("cboVeranstaltung_0");
    widgets::DataCombo *list = combo("cboVB_Beschreibung");
    auto *saveButton = control<QPushButton>(window, QStringLiteral("cmdSpeichern"));
    for (const bool byActivation : {false, true}) {
        SCOPED_TRACE(byActivation ? "activation" : "event box");
        ASSERT_EQ(boxText(window, 3), QStringLiteral("1"));
        ASSERT_NE(boxText(window, 63), QStringLiteral("0"));
        ASSERT_EQ(boxText(window, 61), QStringLiteral("Meier"));
        ASSERT_EQ(boxText(window, 0), QStringLiteral("Stadtlauf"));
        // The second way leaves the event box alone: the current event is changed in the settings,
        // and the window finds out when it is activated again.
        if (byActivation) {
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
            host.activateAgain(window);
        } else {
            pick(events, rowOf(events, 2));
        }
        ASSERT_EQ(boxText(window, 3), QStringLiteral("2"));
        EXPECT_EQ(boxText(window, 63), QStringLiteral("0"));
        EXPECT_EQ(list->rows(), 1);
        for (int index : {61, 0, 8, 15})
            EXPECT_EQ(boxText(window, index), index == 15 ? QStringLiteral("0") : QString()) << index;
        EXPECT_FALSE(saveButton->isEnabled());
        // The delete button asks even for a new report, but the key "0" matches no row, so Yes
        // ends in the message that nothing could be deleted.
        ui->answerMessage(ui::Yes, QStringLiteral("wirklich löschen?"));
        ui->answerMessage(ui::Ok, QStringLiteral("Datensatz konnte nicht gelöscht werden!"));
        press(window, QStringLiteral("cmdLöschen"));
        EXPECT_EQ(reports(QStringLiteral("VA_REF = 1 AND VB_Text1 = 'Meier'")), 1);
        EXPECT_TRUE(ui->allAnswersUsed());

        // Back to the first event's report for the other way.
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        pick(events, rowOf(events, 1));
        pick(list, 1);
    }
}

TEST_F(ReportWindow, PreviewShowsThePageAndPrintWritesIt)
{
    QTemporaryDir folder;
    refresh();
    // The same button opens and closes the preview, and its caption changes to say what the next
    // press does.
    press(window, QStringLiteral("cmdVorschau"));
    EXPECT_EQ(control<QPushButton>(window, QStringLiteral("cmdVorschau"))->text(),
              QStringLiteral("Vorschau schließen"));
    EXPECT_TRUE(window->printer()->isVisible());
    ASSERT_EQ(window->printer()->PageCount(), 1);
    // No race type has been chosen, so the brackets after the event's name stay empty.
    vsptest::findText(window->printer()->page(1), QStringLiteral("Stadtlauf ()"));
    press(window, QStringLiteral("cmdVorschau"));
    EXPECT_FALSE(window->printer()->isVisible());

    const QString pdf = folder.filePath(QStringLiteral("bericht.pdf"));
    vsp::PrintTarget::instance().setOutputFile(pdf);
    press(window, QStringLiteral("cmdDrucken"));
    // The print target is one instance shared by the whole program, so the file is taken off
    // again; otherwise later printing would go on writing to it.
    vsp::PrintTarget::instance().setOutputFile(QString());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_FALSE(window->printer()->isVisible());
}

// ------------------------------------------------------------------ page

namespace {

BerichtWerte pageValues()
{
    // Just enough for the page tests; everything else stays at its default, which is why the
    // address and the race type come out empty. Box 0 ends in a blank, while the tests look for
    // "Stadtlauf (" with a single one.
    BerichtWerte w;
    w.box[0] = QStringLiteral("Stadtlauf ");
    w.box[62] = QStringLiteral("Alles gut");
    w.box[66] = QStringLiteral("120");
    w.box[28] = QStringLiteral("98");
    w.box[65] = QStringLiteral("14");
    w.box[67] = QStringLiteral("01.04.2024");
    return w;
}

double points(const vsp::Document &page, const vsp::TextItem &t)
{
    // Fonts on the page are measured in twips, twenty to the point, so a size of 200 gives 10
    // points.
    return page.font(t.font).pixelSize() / vsp::kTwipsPerPoint;
}

} // namespace

TEST(ReportPage, RoadRaceRemarksCarryTheCourseLine)
{
    ScriptedUiGuard ui;
    struct Case {
        int laufart;
        double remarkPoints;
        bool courseLine;
    };
    for (const Case &c : {Case{1, 10, true}, Case{0, 12, false}, Case{3, 12, false}}) {
        BerichtWerte w = pageValues();
        w.laufart = kLaufarten[c.laufart];
        // The race type is given twice, as the text printed in the title and as a flag for the
        // road race; the two must be set to match.
        w.strasse = c.laufart == kLaufartStrasse;
        vsp::Document page;
        PrintBericht(page, w);
        ASSERT_EQ(page.PageCount(), 1);
        const vsp::Page &p = page.page(1);
        EXPECT_EQ(p.orientation, 1);
        const vsp::TextItem remarks = vsptest::findText(p, QStringLiteral("Alles gut"));
        EXPECT_EQ(remarks.x, 700);
        EXPECT_EQ(remarks.y, 10100);
        EXPECT_EQ(points(page, remarks), c.remarkPoints);
        vsptest::findText(p, QStringLiteral("Stadtlauf (") + kLaufarten[c.laufart] + QLatin1Char(')'));
        const QStringList texts = p.texts();
        const QString course = QStringLiteral("Strecke vermessen am: 01.04.2024");
        EXPECT_EQ(texts.contains(course), c.courseLine) << c.laufart;
        if (c.courseLine) {
            const vsp::TextItem line = vsptest::findText(p, course);
            EXPECT_EQ(line.x, 700);
            EXPECT_EQ(line.y, 10800);
            EXPECT_EQ(points(page, line), 10);
        }
    }
}

TEST(ReportPage, TotalsAndEmptyAddressesStandWhereTheFormWantsThem)
{
    ScriptedUiGuard ui;
    vsp::Document page;
    PrintBericht(page, pageValues());
    const vsp::Page &p = page.page(1);
    // The totals form one line made of two pieces: the entries with their slash at 13000, then
    // finishers and clubs at 13800, both at height 8400.
    const vsp::TextItem entries = vsptest::findText(p, QStringLiteral("120 /"));
    EXPECT_EQ(entries.x, 13000);
    EXPECT_EQ(entries.y, 8400);
    const vsp::TextItem finishers = vsptest::findText(p, QStringLiteral("98 / 14"));
    EXPECT_EQ(finishers.x, 13800);
    EXPECT_EQ(finishers.y, 8400);
    // With both parts of the address empty only the separator is left, and it still has to stand
    // in its place.
    const vsp::TextItem address = vsptest::findText(p, QStringLiteral(" - "));
    EXPECT_EQ(address.x, 4500);
    EXPECT_EQ(address.y, 4130);
    vsptest::findText(p, QStringLiteral("Stadtlauf ()"));
    // This is the number of ruled lines in the whole form, so adding or dropping one on the page
    // means changing it here too.
    EXPECT_EQ(vsptest::itemsOf<vsp::LineItem>(p).size(), 31u);
    EXPECT_TRUE(vsptest::itemsOf<vsp::PictureItem>(p).empty());
}

TEST(ReportPage, ALogoThatIsMissingOrNoPictureIsToldOnceAndThePageIsWhole)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QString picture = folder.file(QStringLiteral("logo.bmp"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "BMP"));
    const QString text = folder.file(QStringLiteral("logo.jpg"));
    QFile garbage(text);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The file exists but holds plain text behind a picture's extension, which sets it apart from
    // the missing file: it is found and then cannot be read as an image.
    garbage.write("no picture");
    garbage.close();

    struct Case {
        QString path;
        QString message; // empty: none
        bool drawn;
    };
    // The four cases are a readable picture, a missing file, a file that is no picture, and no
    // logo at all. The last must stay silent, since leaving the logo out is no mistake.
    const Case cases[] = {
        {picture, QString(), true},
        {folder.file(QStringLiteral("fehlt.bmp")), QStringLiteral("Logo nicht gefunden werden!"), false},
        {text, QStringLiteral("kein Bild"), false},
        {QString(), QString(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        BerichtWerte w = pageValues();
        w.box[31] = c.path;
        if (!c.message.isEmpty())
            ui->answerMessage(ui::Ok, c.message);
        // The list of messages grows over all rounds, so only the difference counts for this case.
        const std::size_t before = ui->messages().size();
        vsp::Document page;
        PrintBericht(page, w);
        EXPECT_EQ(ui->messages().size() - before, c.message.isEmpty() ? 0u : 1u);
        const auto pictures = vsptest::itemsOf<vsp::PictureItem>(page.page(1));
        ASSERT_EQ(pictures.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            // The picture takes the size of its frame on the form and not its own: 40 by 20 pixels
            // are 2 to 1, 3600 by 2070 are not.
            EXPECT_EQ(pictures[0].x, 600);
            EXPECT_EQ(pictures[0].y, 430);
            EXPECT_EQ(pictures[0].width, 3600);
            EXPECT_EQ(pictures[0].height, 2070);
        }
        // Whatever became of the logo, the rest of the page must have been drawn.
        vsptest::findText(page.page(1), QStringLiteral("Bemerkungen:"));
    }
}

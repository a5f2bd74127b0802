/*
 * Drives the finance, club and discipline statistics windows through their controls and compares
 * what they show and print with the race day data. The helpers find a control by its object name
 * and return its text, so a test sees what the user sees. Most tests follow one path: store
 * settings or rows, open the window, press its buttons, then read the grid, the totals or the
 * preview's document. Settings are stored before the window that should use them is opened. A
 * first press of "cmdDrucken" builds the preview, a second one prints.
 */
#include "reportstesting.h"

#include "core/commandids.h"
#include "core/printsettings.h"
#include "eventdata/events.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/vsp/VSPrinter.h"
#include "reports/frmStatDisziplin.h"
#include "reports/frmStatFinanzen.h"
#include "reports/frmStatVereine.h"
#include "reports/reportswindows.h"
#include "support/TempFolder.h"
#include "support/pagereads.h"
#include "support/tablereads.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The three statistics windows give their grid the same object name, so one lookup serves them
// all.
widgets::DataGrid *grid(QWidget *window)
{
    return control<widgets::DataGrid>(window, QStringLiteral("dbgStatistik"));
}

// A missing line edit reads as an empty string, so comparing it with a non-empty text fails
// without dereferencing null.
QString text(QWidget *window, const char *name)
{
    auto *box = control<QLineEdit>(window, QString::fromLatin1(name));
    return box ? box->text() : QString();
}

// Returns entries, started, finished and money, in that order. The money box is a parameter
// because the finance window names it "edtSumme" and the other two "edtGeldSumme".
QStringList totals(QWidget *window, const char *money)
{
    return {text(window, "edtGesTeilnehmer"), text(window, "edtGesAmStart"), text(window, "edtGesImZiel"),
            text(window, money)};
}

// This is the displayed name of the event; its key is read from "edtDisplay_3" instead.
QString comboText(QWidget *window)
{
    return control<widgets::DataCombo>(window, QStringLiteral("cboVeranstaltung_0"))->text();
}

vsp::VSPrinter *printer(QWidget *window)
{
    return control<vsp::VSPrinter>(window, QStringLiteral("vsPrinter1"));
}

QString pageLabel(QWidget *window)
{
    return control<QLabel>(window, QStringLiteral("lblPage"))->text();
}

// Every printed line of the document.
std::vector<QStringList> printedLines(const vsp::Document &doc)
{
    std::vector<QStringList> lines;
    // Pages count from 1. Their lines are joined in page order, so the first line of the result is
    // the header of page 1 and the last line is the footer of the last page.
    for (int p = 1; p <= doc.PageCount(); ++p)
        for (const QStringList &line : vsptest::pageLines(doc.page(p)))
            lines.push_back(line);
    return lines;
}

} // namespace

using StatisticsWindows = ReportsTest;

TEST_F(StatisticsWindows, TheCommandsOpenTheirWindows)
{
    const struct {
        int id;
        const char *name;
        const char *caption;
    } expected[] = {{cmd::FinanceStatistics, "frmStatFinanzen", "Statistik Finanzen"},
                    {cmd::ClubStatistics, "frmStatVereine", "Statistik Vereine"},
                    {cmd::DisciplineStatistics, "frmStatDisziplin", "Statistik Diszipline"},
                    {cmd::FinishOrderView, "frmStatEinlauf", "Statistik Einlauf"}};
    // Kept in a local because the search below returns an iterator into it. One entry may serve
    // several command ids, hence the nested search through ids.
    const std::vector<WindowEntry> entries = reportsWindows();
    for (const auto &e : expected) {
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const WindowEntry &w) {
            return std::find(w.ids.begin(), w.ids.end(), e.id) != w.ids.end();
        });
        // Must stop the test here, since the next line dereferences the iterator.
        ASSERT_NE(entry, entries.end()) << e.id;
        // The factory hands over a window without a host, so the test owns it and deletes it at
        // the end of each round.
        std::unique_ptr<QWidget> window(entry->factory());
        EXPECT_EQ(window->objectName(), QString::fromLatin1(e.name));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(e.caption));
    }
}

TEST_F(StatisticsWindows, EachWindowShowsTheCurrentEventsCountWithItsCaptionAndTotals)
{
    auto *finance = open<frmStatFinanzen>();
    EXPECT_EQ(comboText(finance), QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(text(finance, "edtDisplay_3"), QStringLiteral("1"));
    EXPECT_EQ(grid(finance)->caption(), QStringLiteral("3 Altersklassen"));
    EXPECT_EQ(gridRows(grid(finance)).front(), (QStringList{"Männer 30", "3", "3", "3", "10,00 €", "30,00 €"}));
    // Three classes with 3, 2 and 3 entries make 8; the fees are 3 x 10 + 2 x 10 + 3 x 8.50 =
    // 75.50. The club window below has to reach the same totals, as it groups the same entries
    // differently.
    EXPECT_EQ(totals(finance, "edtSumme"), (QStringList{"8", "8", "6", "75,50 €"}));

    auto *clubs = open<frmStatVereine>();
    EXPECT_EQ(grid(clubs)->caption(), QStringLiteral("3 Verein"));
    EXPECT_EQ(totals(clubs, "edtGeldSumme"), (QStringList{"8", "8", "6", "75,50 €"}));
    // The key box is hidden here but still filled, which lets other tests read the chosen event's
    // key from it.
    EXPECT_TRUE(control<QLineEdit>(clubs, QStringLiteral("edtDisplay_3"))->isHidden());

    auto *disciplines = open<frmStatDisziplin>();
    EXPECT_EQ(grid(disciplines)->caption(), QStringLiteral("3 Diszipline"));
    EXPECT_EQ(grid(disciplines)->column(2).caption(), QStringLiteral("am Ziel"));
    // Discipline rows carry no fees, so the sum box has nothing to show.
    EXPECT_TRUE(control<QLineEdit>(disciplines, QStringLiteral("edtGeldSumme"))->isHidden());
}

TEST_F(StatisticsWindows, TheStoredCurrencyShowsOnScreenAndOnPaper)
{
    saveAppSettings({currencyEntry(QStringLiteral("CHF"))});
    auto *clubs = open<frmStatVereine>();
    EXPECT_EQ(text(clubs, "edtGeldSumme"), QStringLiteral("75,50 CHF"));
    press(clubs, QStringLiteral("cmdDrucken"));
    const std::vector<QStringList> lines = printedLines(*printer(clubs));
    ASSERT_GE(lines.size(), 2u);
    // The last line is the page footer, so the totals are the last but one; the size check above
    // keeps this index in range.
    EXPECT_EQ(lines[lines.size() - 2], (QStringList{"8", "8", "6", "75,50 CHF"})); // above the footer
    for (const QStringList &line : lines)
        EXPECT_FALSE(line.join(QLatin1Char(' ')).contains(QStringLiteral("DM")));
}

TEST_F(StatisticsWindows, WithoutACurrentEventOnlyTheClubAndDisciplineWindowsCount)
{
    // Key 0 stands for no current event.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *finance = open<frmStatFinanzen>();
    EXPECT_EQ(comboText(finance), QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(grid(finance)->rowCount(), 0);
    // The finance window does not even write a "0 ..." caption without an event, whereas the club
    // window below counts and shows zeros.
    EXPECT_EQ(grid(finance)->caption(), QString());

    auto *clubs = open<frmStatVereine>();
    EXPECT_EQ(grid(clubs)->caption(), QStringLiteral("0 Verein"));
    EXPECT_EQ(totals(clubs, "edtGeldSumme"), (QStringList{"0", "0", "0", ",00 €"}));
}

TEST_F(StatisticsWindows, AnEventKeyOfNoEventSaysSoOnceAndCountsNothing)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("77"));
    // The answer is queued before the window is opened, because the message already comes up while
    // it opens.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!"));
    auto *disciplines = open<frmStatDisziplin>();
    EXPECT_EQ(comboText(disciplines), QStringLiteral("-?\?\?-"));
    EXPECT_EQ(grid(disciplines)->caption(), QStringLiteral("0 Diszipline"));
    EXPECT_TRUE(ui->errors().empty());
}

TEST_F(StatisticsWindows, ChoosingAnEventCountsItAndRefreshKeepsCountingIt)
{
    auto *finance = open<frmStatFinanzen>();
    auto *events = control<widgets::DataCombo>(finance, QStringLiteral("cboVeranstaltung_0"));
    // Two events plus the leading row for all of them. Rows count from 0, so row 2 picked below is
    // the second event.
    ASSERT_EQ(events->rows(), 3);
    EXPECT_EQ(events->cellAt(0, QStringLiteral("Beschreibung")), QStringLiteral("Alle Vereine anzeigen"));
    pick(events, 2); // "Herbstlauf"
    EXPECT_EQ(text(finance, "edtDisplay_3"), QStringLiteral("2"));
    EXPECT_EQ(gridRows(grid(finance)), (std::vector<QStringList>{{"Männer 30", "1", "1", "1", "12,00 €", "12,00 €"}}));

    // Added behind the open window, so only a refresh can show it. It has neither time nor place:
    // entries and started go from 1 to 2, finished stays 1, and the sum becomes 2 x 12 = 24.
    race.addEntry({.wt = 10, .la = 3, .kl = 4, .di = 5, .tn = 1, .startNr = 102, .platz = 0, .grossMs = 0, .netMs = 0});
    press(finance, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(gridRows(grid(finance)), (std::vector<QStringList>{{"Männer 30", "2", "2", "1", "12,00 €", "24,00 €"}}));
}

// GIVEN two events named "Stadtlauf" in different places, WHEN the club
// statistics list the events, THEN each shows its place; typed so, an event
// is counted, and the name both bear chooses neither.
TEST_F(StatisticsWindows, EventsOfOneNameAreListedWithTheirPlaces)
{
    run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum)"
        " VALUES (3, 'Stadtlauf', 2, 1, '34117/Kassel', NULL)");
    auto *clubs = open<frmStatVereine>();
    auto *events = control<widgets::DataCombo>(clubs, QStringLiteral("cboVeranstaltung_0"));
    // Reads the texts from the drop-down list's own model, since the names with their places are
    // what the user chooses from.
    QStringList listed;
    for (int row = 0; row < events->rows(); ++row)
        listed << events->view()->model()->index(row, 0).data().toString();
    EXPECT_EQ(listed, (QStringList{"Alle Vereine anzeigen", "Stadtlauf 21244/Buchholz", "Herbstlauf",
                                   "Stadtlauf 34117/Kassel"}));

    // The order matters. The first case selects key 3 and also shows that case is ignored; the
    // bare name then matches two events, so key 3 has to stay; the last case shows that the choice
    // can still move to key 1.
    const struct {
        const char *typed;
        const char *key;
    } cases[] = {{"stadtlauf 34117/kassel", "3"}, {"Stadtlauf", "3"}, {"Stadtlauf 21244/Buchholz", "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeOver(events, QString::fromLatin1(c.typed));
        // The Return key goes to the list itself, so the list must have opened on typing.
        ASSERT_TRUE(events->view()->isVisible());
        QTest::keyClick(events->view(), Qt::Key_Return);
        EXPECT_EQ(text(clubs, "edtDisplay_3"), QString::fromLatin1(c.key));
        // The QLatin1String operand makes this a comparison of characters and not of pointers.
        EXPECT_EQ(comboText(clubs), c.key == QLatin1String("3") ? QStringLiteral("Stadtlauf 34117/Kassel")
                                                                 : QStringLiteral("Stadtlauf 21244/Buchholz"));
    }
    EXPECT_TRUE(ui->errors().empty());
}

// GIVEN each statistics window counting an event, WHEN the event is deleted
// meanwhile and the user comes back to the window, THEN it shows no event, and
// its grid, caption and totals are what it counts for no event.
TEST_F(StatisticsWindows, AnEventDeletedMeanwhileIsNoLongerCounted)
{
    // Bundles rows, caption and totals in a tuple, so that two states of a window compare with a
    // single operator.
    const auto shown = [](QWidget *w, const char *money) {
        return std::tuple{gridRows(grid(w)), grid(w)->caption(), totals(w, money)};
    };
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    const std::pair<QWidget *, const char *> windows[] = {{open<frmStatFinanzen>(), "edtSumme"},
                                                          {open<frmStatVereine>(), "edtGeldSumme"},
                                                          {open<frmStatDisziplin>(), "edtGeldSumme"}};
    // The call inside decltype is never evaluated, so the null window only serves to name the
    // tuple type.
    std::vector<decltype(shown(nullptr, ""))> counted;
    for (const auto &[w, money] : windows)
        counted.push_back(shown(w, money));

    // Deleted behind the windows; the rows that refer to it do not count here.
    run("PRAGMA foreign_keys = OFF");
    run("DELETE FROM Veranstaltung WHERE VA_REF = 2");
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        const auto &[w, money] = windows[i];
        SCOPED_TRACE(w->objectName().toStdString());
        // Coming back to the window must be enough to drop the deleted event; no refresh has been
        // pressed yet.
        host.activateAgain(w);
        EXPECT_EQ(comboText(w), QStringLiteral("Alle Veranstaltungen"));
        const auto afterDelete = shown(w, money);
        // The first check proves that the display changed at all. The refresh then counts anew for
        // no event, and an equal result proves that activation had left nothing of the old count
        // behind.
        EXPECT_NE(afterDelete, counted[i]);
        press(w, QStringLiteral("cmdRefresh"));
        EXPECT_EQ(afterDelete, shown(w, money));
    }
}

TEST_F(StatisticsWindows, ColumnsAreFittedAtFirstAndAWidthTheUserSetIsKept)
{
    // A stored width that is not a number must not keep the columns from being fitted.
    storeSetting(QStringLiteral("FINSTAT"), QStringLiteral("ColWith1"), QStringLiteral("abc"));
    auto *finance = open<frmStatFinanzen>();
    widgets::DataGrid *g = grid(finance);
    for (int c = 0; c < g->columnCount(); ++c)
        EXPECT_TRUE(g->column(c).isSized()) << c;
    // The widest description decides the first column.
    EXPECT_GT(g->column(0).width(), g->column(1).width());

    // The flag marks the width as the user's choice. Column 1 is therefore stored as 2222, while
    // column 0, which was only fitted, is stored as 0 and is not taken for a user's width on
    // reopening.
    g->column(1).setWidth(2222).setSizedByUser(true);
    closeWindow(finance);
    EXPECT_EQ(storedSetting(QStringLiteral("FINSTAT"), QStringLiteral("ColWith1")), QStringLiteral("2222"));
    EXPECT_EQ(storedSetting(QStringLiteral("FINSTAT"), QStringLiteral("ColWith0")), QStringLiteral("0"));
    EXPECT_NE(storedSetting(QStringLiteral("FINSTAT"), QStringLiteral("Form Top")), QStringLiteral("<absent>"));

    finance = open<frmStatFinanzen>();
    EXPECT_EQ(grid(finance)->column(1).width(), 2222);
    EXPECT_TRUE(grid(finance)->column(1).isSizedByUser());
    EXPECT_FALSE(grid(finance)->column(0).isSizedByUser());
}

TEST_F(StatisticsWindows, ThePreviewOfAnEmptyGridHasTheHeadingAndTheTotals)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *clubs = open<frmStatVereine>();
    press(clubs, QStringLiteral("cmdDrucken"));
    EXPECT_TRUE(printer(clubs)->isVisible());
    EXPECT_EQ(printer(clubs)->PageCount(), 1);
    // With no rows the table heading is followed directly by the totals heading, the totals and
    // the footer. The exact time in the header can be expected only while the tests run on a fixed
    // clock.
    EXPECT_EQ(printedLines(*printer(clubs)),
              (std::vector<QStringList>{{"Statistik Verein", "01.05.2026 10:00:00"},
                                        {"Vereine", "Teilneh.", "am Start", "im Ziel", "Summe"},
                                        {"Teilnehmer", "am Start", "im Ziel", "Summe"},
                                        {"0", "0", "0", ",00 €"},
                                        {"Seite 1"}}));
    EXPECT_EQ(pageLabel(clubs), QStringLiteral("Seite 1/1"));
    // The caption stays the same in the preview, although the next press prints.
    EXPECT_EQ(control<QPushButton>(clubs, QStringLiteral("cmdDrucken"))->text(), QStringLiteral("&Drucken"));
}

// A statistics printout of Herbstlauf while Stadtlauf is current: its header
// is the statistics' title and the time of printing, its footer the page
// number; it carries no event's list header or footer texts, so none of the
// current event's either.
TEST_F(StatisticsWindows, APrintoutOfAnotherEventCarriesNoEventsListTexts)
{
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Headertext"), QStringLiteral("Stadtlauf-Kopf"));
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Footertext"), QStringLiteral("Stadtlauf-Fuß"));
    // Both the stored list texts and the event's own texts are filled, so a leak from either
    // source is caught. Their shared endings let one search per ending cover both.
    run("INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintFooterText) VALUES (2, ?, ?)",
        {QStringLiteral("Herbstlauf-Kopf"), QStringLiteral("Herbstlauf-Fuß")});
    // These are the titles on paper, which differ from the window captions: the club window is
    // called "Statistik Vereine" but prints "Statistik Verein".
    const std::pair<QWidget *, const char *> windows[] = {{open<frmStatFinanzen>(), "Statistik Finanzen"},
                                                          {open<frmStatVereine>(), "Statistik Verein"},
                                                          {open<frmStatDisziplin>(), "Statistik Disziplin"}};
    for (const auto &[window, title] : windows) {
        SCOPED_TRACE(title);
        pick(control<widgets::DataCombo>(window, QStringLiteral("cboVeranstaltung_0")), 2); // "Herbstlauf"
        press(window, QStringLiteral("cmdDrucken"));
        const std::vector<QStringList> lines = printedLines(*printer(window));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), (QStringList{QString::fromUtf8(title), QStringLiteral("01.05.2026 10:00:00")}));
        EXPECT_EQ(lines.back(), QStringList{QStringLiteral("Seite 1")});
        for (const QStringList &line : lines)
            EXPECT_FALSE(line.join(QLatin1Char(' ')).contains(QStringLiteral("-Kopf")) ||
                         line.join(QLatin1Char(' ')).contains(QStringLiteral("-Fuß")))
                << line.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(StatisticsWindows, PagesStepWithinTheDocumentAndTheSecondPressPrints)
{
    // 130 clubs of one entry each fill three pages or more.
    for (int i = 0; i < 130; ++i) {
        // The number is padded to three digits, as in "Club 007", so that sorting by name keeps
        // the numeric order. Keys start at 10 to stay clear of those the fixture uses.
        addClub(10 + i, QStringLiteral("Club %1").arg(i, 3, 10, QLatin1Char('0')));
        addParticipant(10 + i, QStringLiteral("Läufer %1").arg(i), 10 + i);
        race.addEntry({.wt = 10 + i,
                       .la = 2,
                       .kl = 3,
                       .di = 4,
                       .tn = 10 + i,
                       .startNr = 1000 + i,
                       .platz = 0,
                       .grossMs = 0,
                       .netMs = 0});
    }
    auto *disciplines = open<frmStatDisziplin>();
    auto *clubs = open<frmStatVereine>();
    // The 130 new clubs and the 3 the event already had.
    ASSERT_EQ(grid(clubs)->rowCount(), 133);
    press(clubs, QStringLiteral("cmdDrucken"));
    const int pages = printer(clubs)->PageCount();
    ASSERT_GE(pages, 3);
    // A single arg() replaces both markers, giving "Seite 3/3" for three pages.
    const QString last = QStringLiteral("Seite %1/%1").arg(pages);
    EXPECT_EQ(pageLabel(clubs), QStringLiteral("Seite 1/%1").arg(pages));
    // Stepping back from the first page must stay there.
    press(clubs, QStringLiteral("cmdPrevPage"));
    EXPECT_EQ(pageLabel(clubs), QStringLiteral("Seite 1/%1").arg(pages));
    press(clubs, QStringLiteral("cmdNextPage"));
    EXPECT_EQ(pageLabel(clubs), QStringLiteral("Seite 2/%1").arg(pages));
    // Starts on page 2 and presses once per page, so it goes beyond the end: with 3 pages the
    // presses would lead to page 5, but the preview must stop at 3.
    for (int i = 0; i < pages; ++i)
        press(clubs, QStringLiteral("cmdNextPage"));
    EXPECT_EQ(pageLabel(clubs), last);
    EXPECT_EQ(printer(clubs)->PreviewPage(), pages);

    TempFolder out;
    const QString pdf = out.file(QStringLiteral("statistik.pdf"));
    // Sends the output to a file. The target is shared by the whole process, so it is reset right
    // after printing, before other tests can print into this file.
    vsp::PrintTarget::instance().setOutputFile(pdf);
    press(clubs, QStringLiteral("cmdDrucken"));
    vsp::PrintTarget::instance().setOutputFile(QString());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // Printing closes the preview and brings back the grid, so the next press would build a
    // preview again.
    EXPECT_FALSE(printer(clubs)->isVisible());
    EXPECT_TRUE(grid(clubs)->isVisible());
    EXPECT_FALSE(control<QLabel>(clubs, QStringLiteral("lblPage"))->isVisible());
    EXPECT_EQ(control<QPushButton>(clubs, QStringLiteral("cmdDrucken"))->text(), QStringLiteral("&Drucken"));
    // The discipline window counted the same entries.
    const auto rows = gridRows(grid(disciplines));
    // The 130 added entries and the event's own 3 make 133. Only the earlier 2 have finished, as
    // the added ones have no place.
    EXPECT_NE(std::find(rows.begin(), rows.end(), QStringList{"5 km Lauf", "133", "2"}), rows.end());
}

TEST_F(StatisticsWindows, ThePrintedTablesKeepTheirColumnsShadeAndGridLines)
{
    // 12632256 is 0xC0C0C0, the shade counted in the rectangles below. Its three colour bytes are
    // equal, so their order does not matter here.
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Color Listenkopf"), QStringLiteral("12632256"));
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Gitter"), QStringLiteral("-1"));
    storeSetting(QStringLiteral("Urkundendruck"), QStringLiteral("Währung"), QStringLiteral("CHF"));
    run("UPDATE Verein SET VE_Name = 'LG Nord;heide|Ost' WHERE VE_REF = 2");
    auto *finance = open<frmStatFinanzen>();
    press(finance, QStringLiteral("cmdDrucken"));
    const vsp::Page &page = printer(finance)->page(1);
    // Left edges 2900 and 1250 apart; the money columns end 1250 and 1750 apart.
    const vsp::TextItem description = vsptest::findText(page, QStringLiteral("Altersklasse"));
    const vsp::TextItem entries = vsptest::findText(page, QStringLiteral("Teilneh."));
    const vsp::TextItem started = vsptest::findText(page, QStringLiteral("am Start"));
    EXPECT_NEAR(entries.x - description.x, 2900, 1);
    EXPECT_NEAR(started.x - entries.x, 1250, 1);
    const vsp::TextItem fee = vsptest::findText(page, QStringLiteral("Startgeb."));
    const vsp::TextItem sum = vsptest::findText(page, QStringLiteral("Summe"));
    // Money columns are aligned to the right, so their right edges are compared, not their left
    // ones.
    EXPECT_NEAR((sum.x + sum.width) - (fee.x + fee.width), 1750, 1);
    // A fee with its currency stays on one line.
    const vsp::TextItem feeCell = vsptest::findText(page, QStringLiteral("10,00 CHF"));
    EXPECT_NEAR(feeCell.x + feeCell.width, fee.x + fee.width, 1);
    // The totals table: 2400 twips a column.
    const vsp::TextItem total = vsptest::findText(page, QStringLiteral("Teilnehmer"));
    // The sum is in the fourth column, so its left edge lies three column widths, 7200 twips, from
    // that of the first heading.
    EXPECT_NEAR(vsptest::findText(page, QStringLiteral("75,50 CHF")).x - total.x, 3 * 2400, 1);
    // Two shaded headings, and lines drawn.
    int shaded = 0;
    // qRgb() yields an opaque colour, so the alpha of the fill is set to 0xff before comparing.
    // The two hits are the heading of the list and that of the totals.
    for (const vsp::RectItem &r : vsptest::itemsOf<vsp::RectItem>(page))
        shaded += qRgb(0xC0, 0xC0, 0xC0) == (r.fill | 0xff000000) ? 1 : 0;
    EXPECT_EQ(shaded, 2);
    EXPECT_FALSE(vsptest::itemsOf<vsp::LineItem>(page).empty());

    // Switched off only now, after the finance page has been checked, so the same test sees the
    // print with and without grid lines.
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Gitter"), QStringLiteral("0"));
    auto *clubs = open<frmStatVereine>();
    press(clubs, QStringLiteral("cmdDrucken"));
    EXPECT_TRUE(vsptest::itemsOf<vsp::LineItem>(printer(clubs)->page(1)).empty());
    // A ";" or "|" in a name stays in its cell.
    EXPECT_EQ(gridRows(grid(clubs)).front().front(), QStringLiteral("LG Nord;heide|Ost"));
    // The result is dropped; the call is here to look for the whole name as one piece of text on
    // the page.
    vsptest::findText(printer(clubs)->page(1), QStringLiteral("LG Nord;heide|Ost"));
}

// A plain TEST without the shared fixture, so it sets up its own guard, data and host. They are
// destroyed in reverse order, the host first, while the data and the guard still exist.
TEST(StatisticsWindowSizes, EveryWindowFitsTheWorkspaceOfA1024By768MainWindow)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    // Goes by the list of windows itself, so a window added to reportsWindows() is checked without
    // a change here.
    expectWindowsFit(host, reportsWindows());
}

/*
 * Prints label sheets from a race-day database into a document in memory and compares pages, texts
 * and positions. A test describes a layout with TestLabel, fills race 3 through finishers() or
 * uses the entries race 1 already has, then runs PL_PrintLabel, mostly through print(). Database,
 * document and scripted message boxes belong to the fixture and are shared by the runs within one
 * test, so tests that print repeatedly clear old rows or the old document where the next run needs
 * it. The last test takes the route through the installed label printer instead.
 */
#include "labels/labelprint.h"

#include "labeltesting.h"
#include "lists/ListPrintState.h"
#include "platform/vsp/Document.h"
#include "printcenter/labelseam.h"
#include "support/ScriptedUi.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"

#include <cmath>

using vsptest::findText;
using vsptest::textItems;

namespace {

// The race day with race 3 (event 2) emptied, so a test fills it with the
// finishers it needs.
class LabelPrint : public ::testing::Test {
protected:
    // Race 3 starts empty, so the labels of a run over it come from finishers() alone.
    LabelPrint() { file->execute(QStringLiteral("DELETE FROM Wertung WHERE LA_REF = 3")); }

    // Finishers 1..count of race 3, start number i, place i unless given.
    void finishers(int count, int lastPlace = -1)
    {
        // Entries get the numbers 501 upward and the participants 1 to 7 in turn. Times rise by
        // one second per finisher, so the order by time matches the start numbers even where the
        // last one is given another place.
        dao::Transaction t(file.db());
        for (int i = 1; i <= count; ++i)
            file.addEntry({.wt = 500 + i,
                           .la = 3,
                           .kl = 4,
                           .di = 5,
                           .tn = 1 + (i % 7),
                           .startNr = i,
                           .platz = (i == count && lastPlace >= 0) ? lastPlace : i,
                           .grossMs = 1000000 + i * 1000,
                           .netMs = 1000000 + i * 1000});
        t.commit();
    }

    bool print(int layout, qint32 race = 3, qint32 placeFrom = 0, qint32 placeTo = 0, qint32 participant = 0)
    {
        // Starts as false, so a true result has to come from PL_PrintLabel.
        bool printed = false;
        // Race 3 belongs to event 2 and the other races used through this method to event 1. A
        // participant of 0 prints everybody, and places 0 to 0 mean no place filter.
        PL_PrintLabel(document, {race == 3 ? 2 : 1, race, 0, participant, layout, placeFrom, placeTo}, printed);
        return printed;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    vsp::Document document;
};

} // namespace

TEST_F(LabelPrint, EveryLabelSitsAtItsCellOriginAndPagesBeginOnlyForALabel)
{
    // Three labels across and eight down, 3900 and 2100 twips apart; the last two numbers of a
    // line are its x and y inside the cell.
    TestLabel(file.db(), 7, QStringLiteral("3 x 8"), 3, 8, 3900, 2100)
        .line(1, QStringLiteral("WT Startnummer"), QStringLiteral(" "), 200, 100)
        .line(2, QStringLiteral("Text"), QStringLiteral("fest"), 300, 500);

    struct Case {
        int finishers;
        int lastPlace; // -1: place = start number
        int placeTo;   // 0: no place filter
        int pages;
    };
    // 24 finishers fill one sheet exactly and the 25th opens a second. In the last case the 25th
    // has place 99 and falls outside 1 to 24, so no empty second sheet may appear for it.
    for (const Case c : {Case{24, -1, 0, 1}, Case{25, -1, 0, 2}, Case{25, 99, 24, 1}}) {
        SCOPED_TRACE(c.finishers * 1000 + c.lastPlace);
        // finishers() starts again at entry 501 each time, so the rows of the case before have to
        // go first.
        file->execute(QStringLiteral("DELETE FROM Wertung WHERE LA_REF = 3"));
        finishers(c.finishers, c.lastPlace);
        EXPECT_TRUE(print(7, 3, c.placeTo == 0 ? 0 : 1, c.placeTo));
        // The document is not reset between the cases, so counts of 1, 2 and 1 also show that a
        // run starts afresh instead of adding to the pages still open.
        ASSERT_EQ(document.PageCount(), c.pages);
        for (int i = 0; i < c.finishers; ++i) {
            const int page = 1 + i / 24;
            if (page > c.pages)
                break;
            // Cells fill row by row: label 5 has cell 4, which is column 1 of row 1, so its number
            // stands at x 3900 + 200 = 4100 and y 2100 + 100 = 2200.
            const int cell = i % 24;
            const vsp::TextItem item = findText(document.page(page), QString::number(i + 1));
            EXPECT_DOUBLE_EQ(item.x, (cell % 3) * 3900 + 200) << "label " << i + 1;
            EXPECT_DOUBLE_EQ(item.y, (cell / 3) * 2100 + 100) << "label " << i + 1;
        }
        // Counts the lines of one label, not of a page: a full sheet holds 2 × 24 = 48 texts, and
        // the second sheet with label 25 alone holds 2.
        const int perPage = 2;
        EXPECT_EQ(document.pageTexts(c.pages).size(), perPage * (c.pages == 1 ? std::min(c.finishers, 24) : 1));
        // No margin, header or footer on a label sheet.
        EXPECT_EQ(document.MarginLeft(), 0);
        EXPECT_EQ(document.MarginTop(), 0);
        EXPECT_TRUE(document.IsDocOpen());
    }
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(LabelPrint, PlaceRangesChooseLabelsInTheOrderOfClassThenPlace)
{
    // Race 1: W30 (sort 1) #104 place 1; M30 (sort 2) #103 place 0, #101 place 1, #102 place 2.
    TestLabel(file.db(), 7, QStringLiteral("Liste"), 1, 10, 0, 400)
        .line(1, QStringLiteral("WT Startnummer"), QStringLiteral(" "), 100, 0);
    struct Case {
        int from, to;
        QStringList labels;
    };
    // 0 to 0 switches the filter off, so places 1 and 2 print too, while 0 to 3 is a real range
    // that includes place 0. The range counts within each class: 1 to 1 finds the winner of W30
    // and the winner of M30.
    const Case cases[] = {
        {0, 0, {"104", "103", "101", "102"}},
        {1, 3, {"104", "101", "102"}},
        {0, 3, {"104", "103", "101", "102"}},
        {1, 1, {"104", "101"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        document.KillDoc();
        EXPECT_TRUE(print(7, 1, c.from, c.to));
        ASSERT_EQ(document.PageCount(), 1);
        EXPECT_EQ(document.pageTexts(1), c.labels);
    }

    // 3 to 0 takes nobody: no page, nothing printed, so the print window says so.
    document.KillDoc();
    // An upper bound of 0 means no filter only together with a lower bound of 0; here it is a
    // range that nobody can meet.
    EXPECT_FALSE(print(7, 1, 3, 0));
    EXPECT_EQ(document.PageCount(), 0);
    EXPECT_FALSE(document.IsDocOpen());
}

TEST_F(LabelPrint, EachFieldPrintsItsValueAndTheLineTextTakesItAtPercent)
{
    // Entry 1: Albers Jan, race 1, M30, #101, place 1, paid; 2nd of race 1 by gross time.
    struct Case {
        const char *field;
        const char *text;
        const char *printed; // nullptr: the line prints nothing
    };
    const Case cases[] = {
        {"TN Name", " ", "Albers"},
        {"TN Vorname", "ignoriert", "Jan"},
        {"TN Gesamtname (N,V)", " ", "Albers Jan"},
        {"TN Gesamtname (V,N)", " ", "Jan Albers"},
        {"TN Gesamtname", " ", "Albers Jan"},
        {"WT Plazierung", "Platz %", "Platz 1."},
        {"WT Plazierung", "Platz", "1."},
        {"Text", "10 %", "10 10 %"},
        {"Text", "nur Text", "nur Text"},
        {"tn name", " ", "-?\?\?-"},
        {"Unbekannt", "a % b %", "a -?\?\?- b -?\?\?-"},
        {" ", " ", "-?\?\?-"},
        {"*** Verein ***", " ", "-?\?\?-"},
        {"WT Zeit1 (brutto)", " ", "-?\?\?-"},
        {"nichts", "Hallo", nullptr},
        {"VA Veranstaltungsdatum", " ", "12.05.2024"},
        {"VA Veranstaltungsname", " ", "Stadtlauf"},
        {"WT Startnummer", " ", "101"},
        {"WT Zeit", " ", "00:40:00"},
        {"WT Bezahlt", " ", "Ja"},
        {"WT Titelverteidiger", " ", "Nein"},
        {"KL Startgeld", " ", "10"},
        {"KL Kurzzeichen", " ", "M30"},
        {"VE Name (Teilnehmer)", " ", "LG Nordheide"},
        {"VE Nummer", " ", "2101"},
        {"Platz Einlauf", "Einlauf: %", "Einlauf: 2"},
    };
    TestLabel label(file.db(), 7, QStringLiteral("Felder"), 1, 1, 0, 0);
    QStringList expected;
    int number = 0;
    for (const Case &c : cases) {
        ++number;
        label.line(number, QString::fromUtf8(c.field), QString::fromUtf8(c.text), 100, number * 300);
        // A line that prints nothing adds no entry at all, not an empty one, so the comparison
        // below would notice a stray item.
        if (c.printed)
            expected << QString::fromUtf8(c.printed);
    }
    EXPECT_TRUE(print(7, 1, 0, 0, 1));
    ASSERT_EQ(document.PageCount(), 1);
    EXPECT_EQ(document.pageTexts(1), expected);
}

TEST_F(LabelPrint, SplitTimesPrintByNumberAndNetTimesBetweenThem)
{
    finishers(1);
    // Entry 501 is the one finisher just added. The splits are in milliseconds: 600000 is 00:10:00
    // and 1530000 is 00:25:30.
    file->execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (501, 600000), (501, 1530000)"));
    struct Case {
        const char *field;
        const char *printed;
    };
    // AnzZZ is not set: three splits are read, the fourth is empty, later ones lie beyond.
    const Case cases[] = {
        {"WT Zeit1", "00:10:00"},
        {"WT Zeit2", "00:25:30"},
        {"WT Zeit1 (netto)", "00:10:00"},
        {"WT Zeit2 (netto)", "00:15:30"},
        {"Zwischenzeit (2)", "00:25:30"},
        {"WT Zeit3 (netto)", ""},
        {"WT Zeit4", ""},
        {"WT Zeit5", ""},
        {"Zwischenzeit (12)", ""},
    };
    TestLabel label(file.db(), 7, QStringLiteral("Splits"), 1, 1, 0, 0);
    int number = 0;
    for (const Case &c : cases) {
        ++number;
        // The brackets keep a line with an empty value visible as [], so it still counts in the
        // comparison.
        label.line(number, QString::fromUtf8(c.field), QStringLiteral("[%]"), 100, number * 300);
    }
    EXPECT_TRUE(print(7));
    QStringList expected;
    for (const Case &c : cases)
        expected << QStringLiteral("[%1]").arg(QString::fromUtf8(c.printed));
    EXPECT_EQ(document.pageTexts(1), expected);
}

TEST_F(LabelPrint, NullFieldsPrintEmptyAndTheRunGoesOn)
{
    finishers(2);
    file->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL, WT_Zeit = NULL WHERE WT_REF = 501"));
    // Race 3 is printed with event 2, so this empties the date on both labels, while the update
    // before touches the first finisher alone.
    file->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Datum = NULL WHERE VA_REF = 2"));
    TestLabel(file.db(), 7, QStringLiteral("Null"), 2, 1, 5000, 0)
        .line(1, QStringLiteral("WT Startnummer"), QStringLiteral("Nr. %"), 100, 0)
        .line(2, QStringLiteral("WT Zeit"), QStringLiteral("Zeit %"), 100, 300)
        .line(3, QStringLiteral("VA Veranstaltungsdatum"), QStringLiteral("am %"), 100, 600);
    EXPECT_TRUE(print(7));
    // An empty value leaves just the words before the %, without the blank that followed them. The
    // second label keeps its own number and its time of 1002000 ms.
    EXPECT_EQ(document.pageTexts(1),
              (QStringList{"Nr.", "Zeit", "am", "Nr. 2", "Zeit " + RaceDayFixture::timeText(1002000), "am"}));
    EXPECT_TRUE(ui->errors().empty());
}

TEST_F(LabelPrint, CentredLinesSitMidPageOnOneColumnAndMidCellOnSeveral)
{
    finishers(3);
    // With one column the pitch is 0 and gives no cell width to centre in, so the page width is
    // used. With three columns the centres lie at 2000, 6000 and 10000.
    for (const auto &[across, pitch] : {std::pair{1, 0}, std::pair{3, 4000}}) {
        SCOPED_TRACE(across);
        // Layout number 7 is used again in each round, so its lines and its head are removed
        // before it is created anew.
        file->execute(QStringLiteral("DELETE FROM Labelzeilen"));
        file->execute(QStringLiteral("DELETE FROM Label"));
        // An x of 0 asks for centring; the tests that need a fixed position therefore give their
        // lines an x above 0.
        TestLabel(file.db(), 7, QStringLiteral("Mitte"), across, 3, pitch, 1000)
            .line(1, QStringLiteral("Text"), QStringLiteral("Mitte"), 0, 0);
        document.KillDoc();
        print(7);
        const auto items = textItems(document.page(1));
        ASSERT_EQ(items.size(), 3u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double centre = items[i].x + items[i].width / 2;
            const double expected = across == 1 ? document.PageWidth() / 2 : double(i % 3) * pitch + pitch / 2.0;
            EXPECT_NEAR(centre, expected, 1.0) << "label " << i + 1;
        }
    }
}

TEST_F(LabelPrint, OrientationOneIsPortraitAnyOtherLandscape)
{
    finishers(1);
    // Unlike the hardcopy, where 0 keeps the printer's orientation, a label layout with 0 prints
    // in landscape.
    for (const auto &[orient, portrait] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        SCOPED_TRACE(orient);
        file->execute(QStringLiteral("DELETE FROM Labelzeilen"));
        file->execute(QStringLiteral("DELETE FROM Label"));
        TestLabel(file.db(), 7, QStringLiteral("O"), 1, 1, 0, 0, orient)
            .line(1, QStringLiteral("Text"), QStringLiteral("x"), 100, 0);
        document.KillDoc();
        print(7);
        ASSERT_EQ(document.PageCount(), 1);
        EXPECT_EQ(document.page(1).width < document.page(1).height, portrait);
    }
}

TEST_F(LabelPrint, MissingLayoutLinesCountsOrFinishersAreSaidAndPrintNothing)
{
    // With a finisher present, the first three cases can fail only because of their layout.
    finishers(1);
    TestLabel(file.db(), 7, QStringLiteral("ohne Zeilen"), 1, 1, 0, 0);
    // Zero labels across leave no column to place a label in, so the layout is refused although it
    // has a line.
    TestLabel(file.db(), 8, QStringLiteral("ohne Blöcke"), 0, 4, 0, 0)
        .line(1, QStringLiteral("Text"), QStringLiteral("x"), 100, 0);
    TestLabel(file.db(), 9, QStringLiteral("gut"), 1, 1, 0, 0)
        .line(1, QStringLiteral("Text"), QStringLiteral("x"), 1, 0);
    struct Case {
        int layout;
        qint32 race;
        const char *message;
    };
    const Case cases[] = {
        {99, 3, "Keine Label-Daten in der DB gefunden!"},
        {7, 3, "Keine Labelzeilen-Daten in der DB gefunden!"},
        {8, 3, "Bitte die Anzahl der Blöcke angeben!"},
        {9, 2, "Keine Teilnehmer gefunden!"}, // race 2 of event 1 asked with event 2: nobody
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The answer is queued before the run, together with the message text it belongs to.
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        bool printed = false;
        // Called directly because print() would pair race 2 with event 1, and the last case needs
        // the pair that does not match.
        PL_PrintLabel(document, {2, c.race, 0, 0, c.layout, 0, 0}, printed);
        EXPECT_FALSE(printed);
        EXPECT_EQ(document.PageCount(), 0);
    }
}

TEST_F(LabelPrint, TheInstalledPrinterDrawsWithoutAListHeading)
{
    finishers(2);
    TestLabel(file.db(), 7, QStringLiteral("gut"), 1, 2, 0, 1000)
        .line(1, QStringLiteral("WT Startnummer"), QStringLiteral("#%"), 100, 0);
    installLabelPrinter();
    ListPrintState state;
    state.mHeadingText = QStringLiteral("Kopf");
    // The document carries a list heading before the run; the exact comparison of the page texts
    // below fails if "Kopf" is still drawn on the sheet.
    state.installPageHeading(document);
    bool printed = false;
    // The seven values come in the same order as for PL_PrintLabel: event 2, race 3, layout 7 and
    // no place filter.
    labelPrinter()(document, state, {2, 3, 0, 0, 7, 0, 0}, printed);
    // The installed printer is shared beyond this test, so it is taken out again before the
    // checks.
    setLabelPrinter(nullptr);
    EXPECT_TRUE(printed);
    EXPECT_EQ(document.pageTexts(1), (QStringList{"#1", "#2"}));
}

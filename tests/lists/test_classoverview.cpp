/*
 * Tests two lists that rank all finishers together and also show each one's place within the
 * class. The landscape list has a column per class code and puts the place under the runner's own
 * code; the portrait list has fixed columns for place and class. Both read the settings and the
 * current event when they run, so a test sets these and the race data before printing, then checks
 * the document and the shared ListPrintState. ClassColumns, which yields a row's class cells, is
 * tested alone at the end.
 */
#include "core/lastuser.h"
#include "lists/classcolumns.h"
#include "lists/classoverview.h"
#include "listtesting.h"

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Gesamteinlaufliste gefunden!");

class ClassOverview : public ListTest {
protected:
    // The association value also decides where the class places come from: "-" shows the stored
    // ones, while a filter makes the list count them again. A bare "/" does so and still keeps all
    // four finishers of race 1.
    bool landscape(qint32 race, const QString &association = QStringLiteral("-"))
    {
        return PL_PrintGesamteinlaufAlles(doc, state, race, QStringLiteral("-"), filterOf(association), printed);
    }
    bool portrait(qint32 race, const QString &association = QStringLiteral("-"))
    {
        return PL_PrintGesamteinlaufAllesHoch(doc, state, race, QStringLiteral("-"), filterOf(association), printed);
    }

    // A men's class (key, sort index, code) with a discipline of the same key.
    void addClass(int key, int sortIndex, const QString &code, int raceKey = 1)
    {
        race->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                                     " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES"
                                     " (?, ?, ?, ?, ?, 'm', 1900, 2020, 0)"),
                      {key, sortIndex, raceKey, code, QStringLiteral("Klasse ") + code});
        // The discipline reuses the class key, so entries added by the tests can give the same
        // number for .kl and .di.
        race->execute(
            QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?, 'D', ?, 'Lauf')"),
            {key, key});
    }

    // The middle of the last cell of the row that shows this name, on page 1.
    double placeMiddle(const QString &name) const
    {
        // The name's y marks the row, and of the texts less than 1 unit away from it the one
        // farthest right wins. In the landscape list that is the place, because empty class cells
        // leave no text behind.
        const vsp::Page &page = doc.page(1);
        const double top = vsptest::findText(page, name).y;
        double middle = -1, right = -1;
        for (const vsp::TextItem &t : vsptest::textItems(page))
            if (std::abs(t.y - top) < 1 && t.x > right) {
                right = t.x;
                middle = t.x + t.width / 2;
            }
        return middle;
    }
    double middleOf(const QString &text) const
    {
        const vsp::TextItem item = vsptest::findText(doc.page(1), text);
        return item.x + item.width / 2;
    }
};

TEST_F(ClassOverview, LandscapeShowsEachPlaceUnderItsOwnClassCode)
{
    ASSERT_TRUE(landscape(1));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.Tag(), QStringLiteral("Klassenübersicht"));
    EXPECT_GT(doc.page(1).width, doc.page(1).height);
    const auto lines = body(1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], cells({"10 km"}));
    // W30 has the lower sort index and comes first
    EXPECT_EQ(lines[1], cells({" ", "Name, Vorname", "JG", "Verein", "Zeit", "W30", "M30"}));
    // without filter the stored places show
    EXPECT_EQ(lines[2], cells({"1", "Fuchs, Max", "1986", "LG Nordheide", "00:00:01", "0"}));
    EXPECT_EQ(lines[3], cells({"2", "Albers, Jan", "1990", "LG Nordheide", "00:40:00", "1"}));
    EXPECT_EQ(lines[4], cells({"3", "Carstens, Ole", "1992", "TV Südstadt", "00:41:40", "2"}));
    EXPECT_EQ(lines[5], cells({"4", "Brandt, Eva", "1988", "LG Nordheide", "00:45:00", "1"}));
    // Code and place are both centred in their column (the ^ in the format), so their middles must
    // agree whatever the text.
    EXPECT_NEAR(placeMiddle(QStringLiteral("Albers, Jan")), middleOf(QStringLiteral("M30")), 1);
    EXPECT_NEAR(placeMiddle(QStringLiteral("Brandt, Eva")), middleOf(QStringLiteral("W30")), 1);
    EXPECT_EQ(state.mHeadingFormat, QStringLiteral("<500|<1700|<600|<1900|^1200|^550|^550"));
    // The title covers the five fixed columns, 500 + 1700 + 600 + 1900 + 1200 = 5900, plus 500 per
    // class; two classes give 6900.
    EXPECT_EQ(state.mGroupTitleWidth, 6900);
    EXPECT_EQ(vsptest::itemsOf<vsp::RectItem>(doc.page(1)).at(0).width, 6900);
    // Progress is started once, with the number of rows as its total, and closed again at the end.
    EXPECT_EQ(ui->progressStarts, std::vector<int>{4});
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(ClassOverview, RowsOutsideTheRankingKeepTheirPositionsButAreNotPrinted)
{
    // Whole-second resolution is what turns the 400 ms entry below into a time of 0, which is not
    // printed but still uses up position 1.
    saveAppSetting(kLastUserSection, kResolutionKeyName, QStringLiteral("Sek"));
    // Sort index 150 puts the class outside the ranking, though it keeps its column. Its runner's
    // 2450 seconds, 00:40:50, lie between Albers at 00:40:00 and Carstens at 00:41:40 and use up
    // position 4, so the printed rows are 2, 3, 5 and 6.
    addClass(15, 150, QStringLiteral("M99"));
    race.addEntry(
        {.wt = 20, .la = 1, .kl = 15, .di = 15, .tn = 7, .startNr = 107, .platz = 1, .grossMs = 2450000, .netMs = 0});
    // 400 ms reduce to 0 whole seconds
    race.addEntry(
        {.wt = 21, .la = 1, .kl = 1, .di = 1, .tn = 5, .startNr = 106, .platz = 3, .grossMs = 400, .netMs = 0});
    ASSERT_TRUE(landscape(1));
    const auto lines = body(1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], cells({" ", "Name, Vorname", "JG", "Verein", "Zeit", "W30", "M30", "M99"}));
    EXPECT_EQ(lines[2].mid(0, 2), cells({"2", "Fuchs, Max"}));
    EXPECT_EQ(lines[3].mid(0, 2), cells({"3", "Albers, Jan"}));
    EXPECT_EQ(lines[4].mid(0, 2), cells({"5", "Carstens, Ole"}));
    EXPECT_EQ(lines[5].mid(0, 2), cells({"6", "Brandt, Eva"}));
}

TEST_F(ClassOverview, AFilterCountsThePlacesAgainPerClassAmongTheKeptRows)
{
    // Carstens ties with Albers at whole seconds.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 2400300 WHERE WT_REF = 2"));
    // Within M30 the recount gives Fuchs 1, then 2400 and 2400.3 seconds both reduce to 2400 and
    // share place 2. Brandt, in W30, starts at 1.
    ASSERT_TRUE(landscape(1, QStringLiteral("/")));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].last(), QStringLiteral("1")); // Fuchs, stored 0
    // Albers and Carstens share place 2, in either order
    EXPECT_EQ(rows[1].last(), QStringLiteral("2"));
    EXPECT_EQ(rows[2].last(), QStringLiteral("2"));
    EXPECT_EQ(rows[3].last(), QStringLiteral("1")); // Brandt in her own class

    // A second list needs a fresh document, because the fixture's doc already holds the first one.
    // The heading is tied to a document, so it has to be installed again.
    vsp::Document other;
    state.installPageHeading(other);
    ASSERT_TRUE(
        PL_PrintGesamteinlaufAlles(other, state, 1, QStringLiteral("-"), filterOf(QStringLiteral("/WLV")), printed));
    const auto lines = vsptest::pageLines(other.page(1));
    // Searched by hand because body() and dataRows() read only the fixture's doc.
    const auto carstens = std::find_if(
        lines.begin(), lines.end(), [](const QStringList &l) { return l.contains(QStringLiteral("Carstens, Ole")); });
    ASSERT_NE(carstens, lines.end());
    EXPECT_EQ(carstens->last(), QStringLiteral("1")); // stored 2
}

TEST_F(ClassOverview, NetScoringListsAndCountsByNetTime)
{
    // The value "2" selects net times, for the order of the list as well as for the class places.
    saveAppSetting(kLastUserSection, kScoringBasisKeyName, QStringLiteral("2"));
    ASSERT_TRUE(landscape(1, QStringLiteral("/")));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], cells({"1", "Fuchs, Max", "1986", "LG Nordheide", "00:00:01", "1"}));
    // By gross time Albers leads with 00:40:00 against 00:41:40; the net times 00:39:40 and
    // 00:39:55 turn the two round.
    EXPECT_EQ(rows[1], cells({"2", "Carstens, Ole", "1992", "TV Südstadt", "00:39:40", "2"}));
    EXPECT_EQ(rows[2], cells({"3", "Albers, Jan", "1990", "LG Nordheide", "00:39:55", "3"}));

    vsp::Document second;
    state.installPageHeading(second);
    ASSERT_TRUE(
        PL_PrintGesamteinlaufAlles(second, state, 2, QStringLiteral("-"), filterOf(QStringLiteral("-")), printed));
    // Race 2 shows that the other kind of time is no fallback: a runner with only a gross time is
    // left out under net scoring.
    EXPECT_TRUE(second.pageTexts(1).contains(QStringLiteral("Albers, Jan")));  // net time only
    EXPECT_FALSE(second.pageTexts(1).contains(QStringLiteral("Ehlers, Tom"))); // gross time only
}

TEST_F(ClassOverview, PortraitShowsStartNumberPlaceAndClassInFixedColumns)
{
    // A missing start number is printed as 0, so the row keeps a cell in that column.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL WHERE WT_REF = 2"));
    ASSERT_TRUE(portrait(1));
    EXPECT_EQ(doc.Tag(), QStringLiteral("Klassenübersicht(Hochformat)"));
    EXPECT_LT(doc.page(1).width, doc.page(1).height);
    const auto lines = body(1);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], cells({"10 km"}));
    EXPECT_EQ(lines[1], cells({"Ges.", "St-Nr", "Name, Vorname", "JG", "Verein", "Zeit", "Platz", "AK"}));
    // The class is written out as description and code in a single cell, so this layout needs no
    // column per class.
    EXPECT_EQ(lines[3], cells({"2", "101", "Albers, Jan", "1990", "LG Nordheide", "00:40:00", "1", "Männer 30 (M30)"}));
    EXPECT_EQ(lines[4].mid(0, 3), cells({"3", "0", "Carstens, Ole"}));
    EXPECT_EQ(state.mGroupTitleWidth, 10120);
    EXPECT_EQ(vsptest::itemsOf<vsp::RectItem>(doc.page(1)).at(0).width, 10120);
}

TEST_F(ClassOverview, PageTwoBeginsWithTheTitleAndTheHeadings)
{
    // The women start at 2800 seconds, 00:46:40, and so rank behind the fixture's four finishers,
    // the last of whom has 00:45:00. Sixty more rows are enough to force a second page.
    addWomen(60, 2800000);
    ASSERT_TRUE(landscape(1));
    ASSERT_GE(doc.PageCount(), 2);
    const auto lines = body(2);
    EXPECT_EQ(lines.at(0), cells({"10 km"}));
    EXPECT_EQ(lines.at(1), cells({" ", "Name, Vorname", "JG", "Verein", "Zeit", "W30", "M30"}));
    EXPECT_EQ(vsptest::itemsOf<vsp::RectItem>(doc.page(2)).at(0).width, 6900);
    // 60 women and 4 finishers of the fixture. The title and headings repeated on page 2 do not
    // count, since their first cell is not a number.
    EXPECT_EQ(dataRows().size(), 64u);
}

TEST_F(ClassOverview, RaceZeroKeepsToTheCurrentEventAndAChosenRaceToItsOwn)
{
    ASSERT_TRUE(landscape(0));
    const auto lines = body(1);
    // Race 0 joins the races of the current event, so race 2's MHK gets a column after the two
    // classes of race 1.
    EXPECT_EQ(lines.at(1), cells({" ", "Name, Vorname", "JG", "Verein", "Zeit", "W30", "M30", "MHK"}));
    for (int p = 1; p <= doc.PageCount(); ++p)
        EXPECT_FALSE(doc.pageTexts(p).contains(QStringLiteral("Gerdes, Paul")));

    vsp::Document other;
    state.installPageHeading(other);
    // A race chosen by key need not belong to the current event: race 3 is part of another one,
    // and the page header names that event.
    ASSERT_TRUE(
        PL_PrintGesamteinlaufAlles(other, state, 3, QStringLiteral("-"), filterOf(QStringLiteral("-")), printed));
    EXPECT_TRUE(other.pageTexts(1).contains(QStringLiteral("Gerdes, Paul")));
    EXPECT_TRUE(other.pageTexts(1).contains(QStringLiteral("Herbstlauf - 70173/Stuttgart")));
}

TEST_F(ClassOverview, ARowOfAClassBeyondTheNineteenthColumnShowsNoPlace)
{
    race->execute(QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)"
                                 " VALUES (4, 'Staffel', 1, 0, 1, 99)"));
    // Each class gets one finisher, a minute behind the one before, so row k belongs to class k +
    // 1. The seven participants are reused in turn through k % 7.
    for (int k = 0; k < 20; ++k) {
        addClass(10 + k, k + 1, QStringLiteral("K%1").arg(k + 1, 2, 10, QLatin1Char('0')), 4);
        race.addEntry({.wt = 40 + k,
                       .la = 4,
                       .kl = 10 + k,
                       .di = 10 + k,
                       .tn = 1 + k % 7,
                       .startNr = 400 + k,
                       .platz = 1,
                       .grossMs = 1000000 + k * 60000,
                       .netMs = 0});
    }
    ASSERT_TRUE(landscape(4));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 20u);
    // Five fixed cells and the place make 6; the empty class cells are not read back as text.
    EXPECT_EQ(rows[0].size(), 6); // the place under the first column
    EXPECT_EQ(rows[18].size(), 6);
    EXPECT_EQ(rows[19].size(), 5); // K20 has no column
    // The width stops growing at nineteen class columns: 5900 + 9500 = 15400.
    EXPECT_EQ(state.mGroupTitleWidth, 5900 + 19 * 500);
}

TEST_F(ClassOverview, ANameOrClubWithSeparatorsStaysInItsCell)
{
    // In the table text | ends a cell and ; ends a row, so a club name containing both would break
    // up the row if it were passed on as it is.
    race->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'TV Süd|stadt;Nord' WHERE VE_REF = 3"));
    ASSERT_TRUE(portrait(1));
    EXPECT_EQ(dataRows().at(2),
              cells({"3", "102", "Carstens, Ole", "1992", "TV Süd|stadt;Nord", "00:41:40", "2", "Männer 30 (M30)"}));
}

TEST_F(ClassOverview, NoFinisherMeansTheMessageAndNoDocument)
{
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(landscape(1, QStringLiteral("/XYZ")));
    // With no current event, race 0 finds nothing, so the portrait list takes the same way out.
    saveCurrentEvent(0);
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(portrait(0));
    EXPECT_FALSE(printed);
    EXPECT_EQ(doc.PageCount(), 0);
    // The empty result is noticed before the document or the progress display is started, so
    // neither is left open.
    EXPECT_TRUE(ui->progressStarts.empty());
}

TEST_F(ClassOverview, AFailureIsReportedUnderTheLandscapeListsName)
{
    // Both lists need this stored query, so removing it makes each of them fail.
    race->deleteQueryDef(QStringLiteral("pS_GetGesEinlKlB"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintGesamteinlaufAlles"));
    // The portrait list reports under the landscape list's name too, so the same answer is
    // scripted twice. Only the message text tells the two errors apart.
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintGesamteinlaufAlles"));
    EXPECT_FALSE(landscape(1));
    EXPECT_FALSE(portrait(1));
    ASSERT_EQ(ui->errors().size(), 2u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("There was a problem printing to your printer."));
    EXPECT_EQ(ui->errors()[1].message, QStringLiteral("Fehler in der Funktion"));
}

} // namespace

// A row gets exactly one cell per column, whatever codes repeat or are missing.
TEST(ClassColumns, OneCellPerColumnUnderTheRowsOwnCode)
{
    // The repeated M30 adds no column and keeps its first position, so four codes make three
    // columns.
    const ClassColumns columns(QStringList{"M30", "W30", "M30", "MHK"});
    EXPECT_EQ(columns.codes(), QStringList({"M30", "W30", "MHK"}));
    const struct {
        const char *code;
        QStringList cells;
    } cases[] = {
        {"M30", {"1", "", ""}},
        {"MHK", {"", "", "1"}},
        {"m30", {"", "", ""}}, // exact, with case
        {"", {"", "", ""}},
    };
    // An unknown or empty code still yields a full row of empty cells, which keeps the row in line
    // with the headings.
    for (const auto &c : cases)
        EXPECT_EQ(columns.cells(QString::fromUtf8(c.code), QStringLiteral("1")), c.cells) << c.code;
    // Without any columns the place is dropped and no cell is returned, not even an empty one.
    EXPECT_TRUE(ClassColumns().cells(QStringLiteral("M30"), QStringLiteral("1")).isEmpty());
}

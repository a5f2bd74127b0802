/*
 * Prints the finish list, grouped by class, and checks places, times and gaps to the first row of
 * the class under different settings, filters and data. The fixture's print passes the shared doc,
 * state and printed flag on, and dataRows or allBody give the cells back. Scoring basis, split
 * count and time resolution are stored settings that take effect when the list prints, so a test
 * saves them before the call. The last tests cover empty results and a failure in the middle of a
 * print.
 */
#include "core/lastuser.h"
#include "lists/finishlists.h"
#include "listtesting.h"

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Klassenliste gefunden!");

const QStringList kHeadings = cells({"Platz", "Stnr", "Name, Vorname", "JG", "Verein", "Zeit", "Abst"});

class FinishList : public ListTest {
protected:
    bool print(qint32 race, const QString &association = QStringLiteral("-"), const QString &code = QString())
    {
        return PL_PrintGesamteinlauf(doc, state, race, filterOf(association, code), printed);
    }

    // A second class of race 2, "Männer 40" (key 5, discipline 6).
    void addClassOfRaceTwo()
    {
        race->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                                     " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES"
                                     " (5, 2, 2, 'M40', 'Männer 40', 'm', 1975, 1984, 8.5)"));
        race->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES"
                                     " (6, '5', 5, '5 km Lauf')"));
    }
};

TEST_F(FinishList, ClassesWithPlacesTimesAndGapsToTheFirstOfTheClass)
{
    ASSERT_TRUE(print(1));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.Tag(), QStringLiteral("Gesamteinlauf"));
    // Gaps run from the class's first row: 101 needs 00:40:00 against 00:00:01 for 103, which
    // leaves 00:39:59. The women's class starts again at place 1 with gap zero.
    const std::vector<QStringList> expected{
        cells({" "}),
        // the title names the discipline of the class's first row, as stored
        cells({"Männer 30 (M30) / 10 km Walking"}),
        kHeadings,
        cells({"1", "103", "Fuchs, Max", "1986", "LG Nordheide", "00:00:01", "00:00:00"}),
        cells({"2", "101", "Albers, Jan", "1990", "LG Nordheide", "00:40:00", "00:39:59"}),
        cells({"3", "102", "Carstens, Ole", "1992", "TV Südstadt", "00:41:40", "00:41:39"}),
        cells({" "}),
        cells({"Frauen 30 (W30) / 10 km Lauf"}),
        kHeadings,
        cells({"1", "104", "Brandt, Eva", "1988", "LG Nordheide", "00:45:00", "00:00:00"}),
    };
    EXPECT_EQ(body(1), expected);
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Stadtlauf - 21244/Buchholz")));
    EXPECT_EQ(state.mGroupTitleEinlauf, QStringLiteral("Frauen 30 (W30) / 10 km Lauf"));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{4});
    EXPECT_EQ(ui->progressSteps, 4);
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(FinishList, EqualReducedTimesShareAPlaceAndKeepTheirFullTimes)
{
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("MillSek"));
    // 3600000 and 3600400 ms both come to 3600 whole seconds, so 201 and 203 share place 1, yet
    // the gap is shown with its full 400 ms. 204 is the third row and gets place 3, since the
    // place after a tie counts the rows before it.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 3600000 WHERE WT_REF = 6"));
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 3600400 WHERE WT_REF = 8"));
    race.addEntry(
        {.wt = 20, .la = 2, .kl = 3, .di = 4, .tn = 2, .startNr = 204, .platz = 0, .grossMs = 3610000, .netMs = 0});
    addClassOfRaceTwo();
    race.addEntry(
        {.wt = 21, .la = 2, .kl = 5, .di = 6, .tn = 6, .startNr = 205, .platz = 0, .grossMs = 3610000, .netMs = 0});
    ASSERT_TRUE(print(2));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], cells({"1", "201", "Ehlers, Tom", "1995", "ohne Verein", "01:00:00,000", "00:00:00,000"}));
    EXPECT_EQ(rows[1], cells({"1", "203", "Carstens, Ole", "1992", "TV Südstadt", "01:00:00,400", "00:00:00,400"}));
    EXPECT_EQ(rows[2], cells({"3", "204", "Brandt, Eva", "1988", "LG Nordheide", "01:00:10,000", "00:00:10,000"}));
    // the next class starts at 1 although its time equals the last one before it
    EXPECT_EQ(rows[3].value(0), QStringLiteral("1"));
    EXPECT_EQ(rows[3].value(1), QStringLiteral("205"));
}

TEST_F(FinishList, SplitTimesFollowTheGapWithEmptyPlacesForMissingOnes)
{
    // With a count of 3 the bracket has three places per row. The values are sections, not running
    // times: 00:13:10, 00:13:30 and 00:13:20 add up to the finish time 00:40:00. A missing split
    // still leaves its comma, which keeps the others in position.
    saveAppSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("3"));
    ASSERT_TRUE(print(1));
    // The last cell wraps within its column; read back, its lines give the text.
    QStringList texts;
    for (const QStringList &line : allBody())
        texts += line;
    const QString shown = texts.join(QLatin1Char(' '));
    EXPECT_TRUE(shown.contains(QStringLiteral("00:00:01 00:00:00 (, , )"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("00:40:00 00:39:59 (00:13:10, 00:13:30, 00:13:20)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("00:41:40 00:41:39 (00:20:50, , )")));

    saveAppSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("0"));
    vsp::Document plain;
    state.installPageHeading(plain);
    ASSERT_TRUE(PL_PrintGesamteinlauf(plain, state, 1, filterOf(QStringLiteral("-")), printed));
    // On a string list, contains compares whole texts, so this holds just when the gap cell has no
    // bracket after it.
    EXPECT_TRUE(plain.pageTexts(1).contains(QStringLiteral("00:41:39")));
}

TEST_F(FinishList, NetScoringOrdersAndPlacesByNetTimeAndLeavesOutRowsWithoutOne)
{
    // Basis 2 scores by net time. The gap 00:39:38 at a time of 00:39:40 puts the winner's net
    // time at 2 seconds, and Carstens moves from third by gross time to second.
    saveAppSetting(kLastUserSection, kScoringBasisKeyName, QStringLiteral("2"));
    ASSERT_TRUE(print(1));
    auto rows = dataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].mid(0, 3), cells({"1", "103", "Fuchs, Max"}));
    EXPECT_EQ(rows[1], cells({"2", "102", "Carstens, Ole", "1992", "TV Südstadt", "00:39:40", "00:39:38"}));
    EXPECT_EQ(rows[2].mid(0, 3), cells({"3", "101", "Albers, Jan"}));

    vsp::Document second;
    state.installPageHeading(second);
    ASSERT_TRUE(PL_PrintGesamteinlauf(second, state, 2, filterOf(QStringLiteral("-")), printed));
    const QStringList texts = second.pageTexts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Albers, Jan")));  // net time only
    EXPECT_FALSE(texts.contains(QStringLiteral("Ehlers, Tom"))); // gross time only
}

TEST_F(FinishList, AFilterThatHidesTheWinnerCountsAmongTheRowsShown)
{
    // Unfiltered, Carstens is third with a gap of 00:41:39. Here place and gap are worked out from
    // the rows that remain, so he is first with gap zero.
    ASSERT_TRUE(print(1, QStringLiteral("/WLV")));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], cells({"1", "102", "Carstens, Ole", "1992", "TV Südstadt", "00:41:40", "00:00:00"}));
}

// Two classes of one description next to each other share one heading; each
// counts its places and measures its gaps from its own first row.
TEST_F(FinishList, ClassesOfOneDescriptionShareAHeadingButNotPlacesOrGaps)
{
    race->execute(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Frauen 30' WHERE KL_REF = 3"));
    ASSERT_TRUE(print(0));
    const auto lines = allBody();
    const QStringList title = cells({"Frauen 30 (W30) / 10 km Lauf"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), title), 1);
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 6u);
    // Rows 0 to 3 are race 1, rows 4 and 5 race 2. Ehlers starts again at place 1 with gap zero
    // although Brandt stands under the same heading, and Carstens's gap is 00:26:40 less 00:25:00.
    EXPECT_EQ(rows[3], cells({"1", "104", "Brandt, Eva", "1988", "LG Nordheide", "00:45:00", "00:00:00"}));
    EXPECT_EQ(rows[4], cells({"1", "201", "Ehlers, Tom", "1995", "ohne Verein", "00:25:00", "00:00:00"}));
    EXPECT_EQ(rows[5], cells({"2", "203", "Carstens, Ole", "1992", "TV Südstadt", "00:26:40", "00:01:40"}));
    // race 0 keeps to the current event: the other event's entry is missing
    for (const QStringList &row : rows)
        EXPECT_NE(row.value(2), QStringLiteral("Gerdes, Paul"));
}

TEST_F(FinishList, AChosenRaceOfAnotherEventListsThatRace)
{
    ASSERT_TRUE(print(3));
    EXPECT_EQ(dataRows(), std::vector<QStringList>{
                              cells({"1", "101", "Gerdes, Paul", "1989", "TV Südstadt", "00:40:50", "00:00:00"})});
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Herbstlauf - 70173/Stuttgart")));
}

TEST_F(FinishList, AnEntryWithoutStartNumberShowsZero)
{
    race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL WHERE WT_REF = 2"));
    ASSERT_TRUE(print(1));
    // A Null number prints as 0 here, whereas the start list by club leaves the cell empty. The
    // entry keeps its third place.
    EXPECT_EQ(dataRows().at(2).mid(0, 3), cells({"3", "0", "Carstens, Ole"}));
}

TEST_F(FinishList, NoRowKeptMeansTheMessageAndNoDocument)
{
    ui->answerMessage(ui::Ok, kNoData);
    // Unlike the start list by club, this list treats a filter that drops every row as no data:
    // message, false, no page and no progress. Rows therefore have to be filtered before the
    // document is opened.
    EXPECT_FALSE(print(1, QStringLiteral("-"), QStringLiteral("XX")));
    // Race 0 without a current event lists nothing, never every event of the file.
    saveCurrentEvent(0);
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(print(0));
    EXPECT_FALSE(printed);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_TRUE(ui->progressStarts.empty());
}

TEST_F(FinishList, AFailureMidwayClosesTheProgressAndReports)
{
    // Splits have to be switched on, or the list would not need the query deleted next. The
    // failure then comes after the progress has started with 4 rows, so the test covers closing
    // the progress on the error path.
    saveAppSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("3"));
    race->deleteQueryDef(QStringLiteral("pS_ZZ_By_WT_Ref"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintGesamteinlauf"));
    EXPECT_FALSE(print(1));
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("There was a problem printing to your printer."));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{4});
    EXPECT_FALSE(ui->progressOpen);
}

} // namespace

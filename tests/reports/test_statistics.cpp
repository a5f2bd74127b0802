#include "reportstesting.h"

#include "reports/statistics.h"

#include <algorithm>

namespace {

const QString kEur = QStringLiteral("EUR");

template <typename Row>
std::vector<QStringList> cells(const StatisticsCount<Row> &count, const QString &currency = kEur)
{
    std::vector<QStringList> rows;
    for (const Row &row : count.rows)
        rows.push_back(statisticsCells(row, currency));
    return rows;
}

using Rows = std::vector<QStringList>;

} // namespace

using StatisticsCounts = ReportsTest;

// Race day event 1: class 1 "Männer 30" (fee 10) with entries 1-3, all timed
// (entry 3 at one second); class 2 "Frauen 30" (fee 10) with entry 5 untimed;
// class 3 "Männer Hauptklasse" (fee 8.5) with entry 7 untimed (net time only).
TEST_F(StatisticsCounts, FinanceCountsEveryEntryPerClassInKeyOrderAndSumsTheFees)
{
    // A second "Männer 30" of the event, in the other race, after class 3 by key.
    addClass(5, 2, QStringLiteral("Männer 30"), 12.25);
    race.addEntry({.wt = 10, .la = 2, .kl = 5, .di = 4, .tn = 7, .startNr = 210, .platz = 0, .grossMs = 0, .netMs = 0});

    const auto count = countFinance(1);
    // The two "Männer 30" show their races.
    EXPECT_EQ(cells(count), (Rows{{"Männer 30 (10 km)", "3", "3", "3", "10,00 EUR", "30,00 EUR"},
                                  {"Frauen 30", "2", "2", "1", "10,00 EUR", "20,00 EUR"},
                                  {"Männer Hauptklasse", "3", "3", "2", "8,50 EUR", "25,50 EUR"},
                                  {"Männer 30 (5 km)", "1", "1", "0", "12,25 EUR", "12,25 EUR"}}));
    EXPECT_EQ(count.totals.entries, 9);
    EXPECT_EQ(count.totals.started, 9);
    EXPECT_EQ(count.totals.finished, 6);
    EXPECT_EQ(moneyText(count.totals.money, kEur), QStringLiteral("87,75 EUR"));
}

TEST_F(StatisticsCounts, AnEventWithoutEntriesOrOfNoRecordCountsNothing)
{
    run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (3, 'Leer', 2, 1, 'Ort')");
    for (const qint32 event : {0, 3, 77}) {
        SCOPED_TRACE(event);
        const auto finance = statisticsShown(countFinance(event), kEur, QStringLiteral("Altersklassen"), true);
        EXPECT_TRUE(finance.rows.empty());
        EXPECT_EQ(finance.caption, QStringLiteral("0 Altersklassen"));
        EXPECT_EQ(finance.totals, (QStringList{"0", "0", "0", ",00 EUR"}));
        EXPECT_TRUE(countClubs(event).rows.empty());
        EXPECT_TRUE(countDisciplines(event).rows.empty());
    }
}

TEST_F(StatisticsCounts, ClubsCountEachEntryOfTheirParticipantsWithTheClassFees)
{
    // Fees 10 and 15, one entry timed.
    addClub(4, QStringLiteral("SV Zwei"));
    addParticipant(8, QStringLiteral("Zander"), 4);
    addClass(5, 2, QStringLiteral("M40"), 15);
    race.addEntry(
        {.wt = 10, .la = 1, .kl = 1, .di = 1, .tn = 8, .startNr = 110, .platz = 4, .grossMs = 2900000, .netMs = 0});
    race.addEntry({.wt = 11, .la = 2, .kl = 5, .di = 4, .tn = 8, .startNr = 211, .platz = 0, .grossMs = 0, .netMs = 0});

    const auto count = countClubs(1);
    // Albers (club 2) runs both races and counts twice; "ohne Verein" is a club of its own.
    EXPECT_EQ(cells(count), (Rows{{"LG Nordheide", "4", "4", "3", "38,50 EUR"},
                                  {"ohne Verein", "1", "1", "1", "8,50 EUR"},
                                  {"SV Zwei", "2", "2", "1", "25,00 EUR"},
                                  {"TV Südstadt", "3", "3", "2", "28,50 EUR"}}));
    EXPECT_EQ(count.totals.entries, 10);
    EXPECT_EQ(count.totals.finished, 7);
    EXPECT_EQ(moneyText(count.totals.money, kEur), QStringLiteral("100,50 EUR"));
}

// Each entry counts once, under its own discipline, though its class has
// two: the counts add up to the event's entries.
TEST_F(StatisticsCounts, DisciplinesCountEachEntryOnceUnderItsOwnDisciplineAndOnlyPlacesAsFinished)
{
    // Event 2: M30 gets a second discipline; one more entry runs, one walks.
    run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (6, '10W', 4, '10 km Walking')");
    race.addEntry(
        {.wt = 10, .la = 3, .kl = 4, .di = 5, .tn = 1, .startNr = 102, .platz = 2, .grossMs = 2500000, .netMs = 0});
    race.addEntry({.wt = 11, .la = 3, .kl = 4, .di = 6, .tn = 3, .startNr = 103, .platz = 0, .grossMs = 0, .netMs = 0});
    const auto second = countDisciplines(2);
    EXPECT_EQ(cells(second), (Rows{{"10 km Lauf", "2", "2"}, {"10 km Walking", "1", "0"}}));
    EXPECT_EQ(second.totals.entries, 3);
    EXPECT_EQ(second.totals.started, 3);
    EXPECT_EQ(second.totals.finished, 2);

    // Event 1: "10 km Lauf" of classes 1 and 2 is one row; a description that
    // differs in case is a row of its own. Entry 3 walks with a time but no
    // place: at the start, not in the finish.
    run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (7, '5', 3, '5 KM Lauf')");
    race.addEntry(
        {.wt = 12, .la = 2, .kl = 3, .di = 7, .tn = 7, .startNr = 212, .platz = 1, .grossMs = 1700000, .netMs = 0});
    const auto firstCount = countDisciplines(1);
    auto first = cells(firstCount);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(
        first,
        (Rows{
            {"10 km Lauf", "4", "3"}, {"10 km Walking", "1", "0"}, {"5 KM Lauf", "1", "1"}, {"5 km Lauf", "3", "2"}}));
    EXPECT_EQ(firstCount.totals.entries, 9);
}

TEST(StatisticsMoney, AmountsShowTwoDecimalsWithACommaAndTheCurrency)
{
    const struct {
        qint64 units;
        const char *currency;
        const char *shown;
    } cases[] = {
        {0, "EUR", ",00 EUR"},        {5000, "EUR", ",50 EUR"},
        {125000, "€", "12,50 €"},     {123456789, "DM", "12345,68 DM"},
        {-85000, "EUR", "-8,50 EUR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(moneyText(c.units, QString::fromUtf8(c.currency)), QString::fromUtf8(c.shown)) << c.units;
}

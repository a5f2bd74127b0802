/*
 * Stores split times with split(), lets SumZwischenzeiten() total them for the current event, and
 * compares entries through times(). A total goes to both the gross and the net time, and the
 * places are set in the same call.
 */
#include "db/placement.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"

#include <gtest/gtest.h>

namespace {

class SplitTimeSum : public ::testing::Test {
protected:
    // Joins gross time, net time and place into one text, so a single comparison covers them all.
    QString times(int wtRef)
    {
        return row(
            file.db(),
            QStringLiteral("SELECT WT_Zeit, WT_Sekunden, CAST(WT_MillSek AS INTEGER), WT_ZeitNetto, WT_SekundenNetto, "
                           "WT_MillSekNetto, WT_Platz FROM Wertung WHERE WT_REF = ?"),
            {wtRef});
    }
    void split(int wtRef, double ms)
    {
        file->execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (?, ?)"), {wtRef, ms});
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
};

TEST_F(SplitTimeSum, TotalsBecomeGrossAndNetTimeOfEachEntryByItsKey)
{
    // Entry 4 gets the two split times of the worked example.
    split(4, 600250);
    split(4, 660500);
    // Entry 9 of event 2 carries the same start number as entry 1 and has no split time.
    const QString otherEvent = times(9);
    const QString withoutSplits = times(3);

    EXPECT_TRUE(SumZwischenzeiten().isEmpty());

    EXPECT_EQ(times(1), QStringLiteral("00:40:00|2400|2400000|00:40:00|2400|2400000|1"));
    EXPECT_EQ(times(2), QStringLiteral("00:20:50|1250|1250000|00:20:50|1250|1250000|2"));
    // 600250 + 660500 = 1260750 ms, or 1260.75 s, which rounds to 1261 s and so to 00:21:01. The
    // milliseconds keep the exact total.
    EXPECT_EQ(times(4), QStringLiteral("00:21:01|1261|1260750|00:21:01|1261|1260750|1"));
    EXPECT_EQ(times(3), withoutSplits);
    EXPECT_EQ(times(9), otherEvent);
}

TEST_F(SplitTimeSum, OnlyTheCurrentEventIsSummed)
{
    // Entry 9 belongs to event 2, so its 3000000 ms wait until that event is made the current one
    // below; then they read 00:50:00.
    split(9, 3000000);
    const QString before = times(9);
    SumZwischenzeiten();
    EXPECT_EQ(times(9), before);

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    const QString entry1 = times(1);
    SumZwischenzeiten();
    EXPECT_EQ(times(9), QStringLiteral("00:50:00|3000|3000000|00:50:00|3000|3000000|1"));
    EXPECT_EQ(times(1), entry1);
}

TEST_F(SplitTimeSum, ADayOrMoreIsLeftOutAndNamed)
{
    // The limit applies to the rounded seconds: 86399.499 gives 86399 and is stored, 86399.5 gives
    // 86400, a full day, and is left out. Entry 4 is reported as 104, not by its key.
    split(5, 86'399'499); // rounds to 23:59:59
    split(4, 86'399'500); // rounds to 24:00:00
    const QString entry4 = times(4);
    EXPECT_EQ(SumZwischenzeiten(), QList<qint32>{104});
    EXPECT_EQ(times(4), entry4);
    EXPECT_EQ(times(5), QStringLiteral("23:59:59|86399|86399499|23:59:59|86399|86399499|0"));
}

TEST_F(SplitTimeSum, AFailureWritesNothing)
{
    // Only the update of entry 2 is refused, yet entry 1 must stay unchanged too: the sums are
    // written together or not at all.
    file->execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Wertung WHEN OLD.WT_REF = 2 BEGIN "
                                 "SELECT RAISE(ABORT, 'nein'); END"));
    const QString entry1 = times(1);
    EXPECT_NE(errorOf([] { SumZwischenzeiten(); }), 0);
    EXPECT_EQ(times(1), entry1);
    EXPECT_EQ(file->transactionDepth(), 0);
}

} // namespace

/*
 * Exercises relay timing in three stages: the matrix of legs on its own, reading a stopwatch file
 * into it, and booking it into the race database. The reading tests write records to a temporary
 * file and let readRelayFile place them as cells, with one row per relay and one column per leg.
 * bookRelayLegs then takes the cells as they stand, edited or not, and stores their times by start
 * number. Both steps report through the same line log, so the tests compare cells, stored rows and
 * log lines. The last test repeats read, edit and book with random input.
 */
#include "imports/relayimport.h"
#include "support/RaceDayFixture.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "timingtesting.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>

namespace {

// 45000.4 days after 30.12.1899: the relay started 15.03.2023 at 09:36:00.
const QString kStart = QStringLiteral("15.03.2023 09:36:00");

// ---- the matrix on its own ---------------------------------------------------

TEST(StaffelMatrixModel, RowsAreAppendedAndDeletedInOrderAndOutsideCellsAreEmpty)
{
    // A new matrix already has 100 rows, so the appended one below gets index 100.
    StaffelMatrix matrix;
    EXPECT_EQ(matrix.rowCount(), 100);
    EXPECT_EQ(matrix.LetzteZeile(), 99);
    // Each row gets its own start number, row + 1, so that the survivors can be told apart after
    // the deletion.
    for (int row = 0; row < 4; ++row)
        matrix.setCell(row, 0, LegCell::leg(QString(), QString(), row + 1, 1000));
    matrix.appendRow();
    matrix.setCell(100, 4, LegCell::error(QString(), 77));
    EXPECT_EQ(matrix.LetzteZeile(), 100);

    // The indexes refer to the rows before the call. The doubled 2 counts once, and -1 and 500 are
    // ignored, so 101 rows become 99. Old rows 1 and 3 (numbers 2 and 4) move up to 0 and 1, and
    // old row 100 ends at 98.
    matrix.deleteRows({2, 0, 2, -1, 500});
    EXPECT_EQ(matrix.rowCount(), 99);
    EXPECT_EQ(matrix.cell(0, 0).startNr, 2);
    EXPECT_EQ(matrix.cell(1, 0).startNr, 4);
    EXPECT_EQ(matrix.cell(98, 4).kind, LegCell::Kind::Error);

    // Indexes from outside never reach past the matrix.
    matrix.setCell(99, 0, LegCell::leg(QString(), QString(), 5, 1));
    // Columns run from 0 to 4, so 5 is the first one outside.
    matrix.setCell(0, 5, LegCell::leg(QString(), QString(), 5, 1));
    matrix.setCell(-1, 0, LegCell::leg(QString(), QString(), 5, 1));
    // With 99 rows the last index is 98. Writing to row 99 was dropped and did not grow the
    // matrix; only appendRow adds a row.
    EXPECT_TRUE(matrix.cell(99, 0).isEmpty());
    EXPECT_TRUE(matrix.cell(0, -1).isEmpty());
    EXPECT_EQ(matrix.rowCount(), 99);

    // A reset also restores the size: the matrix returns to 100 rows, whatever was appended or
    // deleted before.
    matrix.reset();
    EXPECT_EQ(matrix.rowCount(), 100);
    EXPECT_TRUE(matrix.cell(0, 0).isEmpty());
}

// A leg has five fields parted by "|", an error cell four with ERROR at both ends. Fields are
// trimmed on reading, so the text shown afterwards can be tighter than the text typed. Text that
// fits neither form becomes an Invalid cell that keeps its text unchanged.
TEST(StaffelMatrixModel, ACellReadsBackFromItsGridText)
{
    struct Case {
        const char *text;
        LegCell::Kind kind;
        const char *shown; // the text the grid shows afterwards
    };
    // The number fields must be whole 32-bit values: 2147483648 is one above the largest and makes
    // the cell invalid, as do 6.5 and 1x. Seconds and milliseconds are not checked against each
    // other, so 7 beside -650 is still a leg.
    const Case cases[] = {
        {"15.03.2023 09:36:00|15.03.2023 09:46:00|11|600|600000", LegCell::Kind::Leg,
         "15.03.2023 09:36:00|15.03.2023 09:46:00|11|600|600000"},
        {" a | b | 12 | 7 | -650 ", LegCell::Kind::Leg, "a|b|12|7|-650"},
        {"ERROR|15.03.2023 10:00:00|22|ERROR", LegCell::Kind::Error, "ERROR|15.03.2023 10:00:00|22|ERROR"},
        {"  ", LegCell::Kind::Empty, ""},
        {"a|b|1x|600|600000", LegCell::Kind::Invalid, "a|b|1x|600|600000"},
        {"11|600|600000", LegCell::Kind::Invalid, "11|600|600000"},
        {"a|b|11|600|600000|x", LegCell::Kind::Invalid, "a|b|11|600|600000|x"},
        {"a|b|11|600|2147483648", LegCell::Kind::Invalid, "a|b|11|600|2147483648"},
        {"a|b|11|6.5|600000", LegCell::Kind::Invalid, "a|b|11|6.5|600000"},
        {"ERROR|x|zwei|ERROR", LegCell::Kind::Invalid, "ERROR|x|zwei|ERROR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const LegCell cell = LegCell::fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_EQ(cell.text(), QString::fromUtf8(c.shown));
    }
    // The seconds of a new leg are its milliseconds rounded, halves to the even second.
    EXPECT_EQ(LegCell::leg(QString(), QString(), 1, 12500).seconds, 12);
    EXPECT_EQ(LegCell::leg(QString(), QString(), 1, 13500).seconds, 14);
}

// Relay names are numbered from 1 in the order they first appear, and a known name gets its old
// number back. Batons are counted separately for each number. In both classes 0 is the answer for
// "no place", since valid results start at 1.
TEST(StaffelMatrixModel, RelayNamesAndBatonCountsStayWithinTheirBounds)
{
    StaffelNamen names;
    EXPECT_EQ(names.GetStaffelNr(QStringLiteral("Nordlichter")), 1);
    EXPECT_EQ(names.GetStaffelNr(QStringLiteral("nordlichter")), 2); // case counts
    EXPECT_EQ(names.GetStaffelNr(QStringLiteral("Nordlichter")), 1);
    // Two names are taken already, so n starts at 3 and the loop fills the table up to its limit
    // of 999.
    for (int n = 3; n <= 999; ++n)
        ASSERT_EQ(names.GetStaffelNr(QStringLiteral("Staffel %1").arg(n)), n);
    EXPECT_EQ(names.GetStaffelNr(QStringLiteral("die tausendste")), 0);
    // A full table refuses new names but still finds those it holds.
    EXPECT_EQ(names.GetStaffelNr(QStringLiteral("Staffel 999")), 999);

    // Baton 7 goes on to 3 although 0 and 999 were counted in between. The valid numbers are 0 to
    // 999, both ends included.
    StabZaehler batons;
    EXPECT_EQ(batons.GetNextWechsel(7), 1);
    EXPECT_EQ(batons.GetNextWechsel(7), 2);
    EXPECT_EQ(batons.GetNextWechsel(0), 1);
    EXPECT_EQ(batons.GetNextWechsel(999), 1);
    EXPECT_EQ(batons.GetNextWechsel(7), 3);
    for (qint64 outside : {qint64(-1), qint64(1000), qint64(1500), qint64(std::numeric_limits<qint32>::min())})
        EXPECT_EQ(batons.GetNextWechsel(outside), 0);
}

TEST(StaffelMatrixModel, TheEarlierLegsAreSummedOnly)
{
    StaffelMatrix matrix;
    matrix.setCell(3, 0, LegCell::leg(QString(), QString(), 41, 600000));
    matrix.setCell(3, 1, LegCell::leg(QString(), QString(), 42, 650000));
    matrix.setCell(3, 2, LegCell::leg(QString(), QString(), 43, 550000));
    // Leg 1 has nothing before it, so its sum is 0. That differs from nullopt, which means that an
    // earlier cell holds no usable time.
    EXPECT_EQ(matrix.SumStaffelZeiten(3, 0), 0);
    EXPECT_EQ(matrix.SumStaffelZeiten(3, 1), 600000);
    EXPECT_EQ(matrix.SumStaffelZeiten(3, 2), 1250000);      // leg 3 itself not counted
    EXPECT_EQ(matrix.SumStaffelZeiten(3, 4), std::nullopt); // leg 4 is empty
    // Free text makes leg 1 an Invalid cell. One such cell before the asked leg spoils the sum,
    // even though leg 2 still has its time.
    matrix.setCell(3, 0, LegCell::fromText(QStringLiteral("von Hand")));
    EXPECT_EQ(matrix.SumStaffelZeiten(3, 2), std::nullopt);
}

// ---- reading a relay file ----------------------------------------------------

// Relay runners in race 2 ("5 km", event 1) and one in race 3 (event 2).
class RelayImport : public ::testing::Test {
protected:
    // Keys count up from 20 in the order of entry, and the tests name runners by them: #11 to #13
    // are 20 to 22, #21 to #23 are 23 to 25, #41 and #42 are 26 and 27. A runner inserted in the
    // middle would shift the later keys.
    RelayImport()
    {
        int wt = 20;
        // The braces are evaluated from left to right, so tn already sees the raised key: the
        // first runner has key 20 and tn 1 + 21 % 7 = 1.
        const auto runner = [&](int la, int kl, int di, int startNr, const QVariant &attrib) {
            file.addEntry({.wt = wt++,
                           .la = la,
                           .kl = kl,
                           .di = di,
                           .tn = 1 + wt % 7,
                           .startNr = startNr,
                           .platz = 0,
                           .grossMs = 0,
                           .netMs = 0,
                           .attrib = attrib});
        };
        // The attribute text holds the leg, the relay name and the baton number, parted by commas.
        // The place and baton modes find a runner's relay through it; the start-number mode does
        // without it.
        for (int leg = 1; leg <= 3; ++leg)
            runner(2, 3, 4, 10 + leg, QStringLiteral("%1,Nordlichter,1,").arg(leg));
        for (int leg = 1; leg <= 3; ++leg)
            runner(2, 3, 4, 20 + leg, QStringLiteral("%1,Südwind,2,").arg(leg));
        // These two names differ only in case and must end up as two relays.
        runner(2, 3, 4, 41, QStringLiteral("1,Sprinter,4,"));
        runner(2, 3, 4, 42, QStringLiteral("1,sprinter,5,"));
        runner(2, 3, 4, 43, QStringLiteral("2,Sprinter,4,"));
        // From here on come runners whose relay data cannot be used: none at all, a blank name,
        // leg 0, and number 47 entered twice.
        runner(2, 3, 4, 44, QVariant());
        runner(2, 3, 4, 45, QStringLiteral("1,   ,6,"));
        runner(2, 3, 4, 46, QStringLiteral("0,Nullte,7,"));
        runner(2, 3, 4, 47, QStringLiteral("1,Doppelt,8,"));
        runner(2, 3, 4, 47, QStringLiteral("2,Doppelt,8,"));
        // Baton 7 has a runner for leg 1 and for leg 3 but none for leg 2, which leaves a gap in
        // the baton mode.
        runner(2, 3, 4, 71, QStringLiteral("1,Stabstaffel,7,"));
        runner(2, 3, 4, 73, QStringLiteral("3,Stabstaffel,7,"));
        runner(3, 4, 5, 11, QStringLiteral("1,Herbstwind,1,")); // wt 36, event 2
    }

    // Writes the records over the same file, clears the log and reads the file into the fixture's
    // matrix. The matrix is passed on as the previous call left it, so a test that reads twice
    // hands over filled cells.
    RelayReadRun read(std::initializer_list<StopwatchRecord> records, StaffelArt art, qint32 vaRef = 1)
    {
        const QString path = folder.file(QStringLiteral("staffel.dat"));
        writePlain(path, resultFile(records));
        log.lines.clear();
        return readRelayFile(path, art, vaRef, matrix, log);
    }
    // Fields 3 to 5 of the cell, or its whole text when it is no leg.
    QString booked(int row, int column) const
    {
        const LegCell &cell = matrix.cell(row, column);
        return cell.isLeg() ? QStringLiteral("%1|%2|%3").arg(cell.startNr).arg(cell.seconds).arg(cell.ms) : cell.text();
    }
    QString timesOf(int wt) { return entryTimes(file.db(), wt); }
    QStringList splitsOf(int wt) { return entrySplits(file.db(), wt); }
    // Counts error and invalid cells too, so a test can show that a skipped record left nothing
    // behind.
    int filledCells() const
    {
        int n = 0;
        for (int r = 0; r < matrix.rowCount(); ++r)
            for (int c = 0; c < AnzWechsel; ++c)
                n += matrix.cell(r, c).isEmpty() ? 0 : 1;
        return n;
    }

    TempFolder folder;
    RaceDayFixture file;
    StaffelMatrix matrix;
    LineLog log;
};

TEST_F(RelayImport, StartNumbersGiveRelayAndLegAndEachLegTimeItsOwnPart)
{
    // The file holds times since the start of the relay, so a leg's time is its record minus the
    // legs before: 1250000 - 600000 = 650000, then 1800000 - 1250000 = 550000. Each leg also
    // starts on the clock where the one before ended.
    const RelayReadRun run = read({{600000, 11}, {1250000, 12}, {1800000, 13}}, StaffelArt::Startnummer);
    EXPECT_TRUE(run.opened);
    EXPECT_EQ(run.placed, 3);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
    EXPECT_EQ(matrix.cell(0, 0).text(), kStart + QStringLiteral("|15.03.2023 09:46:00|11|600|600000"));
    EXPECT_EQ(matrix.cell(0, 1).text(), QStringLiteral("15.03.2023 09:46:00|15.03.2023 09:56:50|12|650|650000"));
    EXPECT_EQ(matrix.cell(0, 2).text(), QStringLiteral("15.03.2023 09:56:50|15.03.2023 10:06:00|13|550|550000"));
    EXPECT_EQ(filledCells(), 3);
}

TEST_F(RelayImport, StartNumbersAtTheEdgesOfTheirForm)
{
    // The last digit is the leg, the digits before it the relay: 12 is relay 1, leg 2. 10 has leg
    // 0 and 5 has no relay, so these two get a line and no cell.
    read({{600000, 12}, {900000, 15}, {700000, 1001}, {5000, 10}, {5000, 5}}, StaffelArt::Startnummer);
    // 12 and 15 have no leg before them: error cells, placed all the same.
    EXPECT_EQ(booked(0, 1), QStringLiteral("ERROR|15.03.2023 12:00:00|12|ERROR"));
    EXPECT_EQ(booked(0, 4), QStringLiteral("ERROR|15.03.2023 12:00:00|15|ERROR"));
    // 1001 is relay 100, leg 1, which falls into the last row of the matrix.
    EXPECT_EQ(booked(99, 0), QStringLiteral("1001|700|700000"));
    EXPECT_EQ(log.lines,
              (QStringList{"-E- Startnummer 10 Startnummer stimmt nicht! (z.B.: 11,12,13 Staffel 1, Starter 1,2,3)",
                           "-E- Startnummer 5 Startnummer stimmt nicht! (z.B.: 11,12,13 Staffel 1, Starter 1,2,3)"}));
    // Two error cells and one leg; the refused numbers 10 and 5 filled nothing.
    EXPECT_EQ(filledCells(), 3);
}

TEST_F(RelayImport, ALaterLegOneLeavesTheErrorCellAndALegAfterAnErrorCellIsOneToo)
{
    // Records are handled in file order and cells are not worked out again. #22 comes before its
    // leg 1 and becomes an error cell, the later #21 does not mend it, and so #23 has no valid sum
    // to subtract.
    read({{1300000, 22}, {600000, 21}, {1900000, 23}}, StaffelArt::Startnummer);
    EXPECT_EQ(booked(1, 0), QStringLiteral("21|600|600000"));
    EXPECT_EQ(booked(1, 1), QStringLiteral("ERROR|15.03.2023 12:00:00|22|ERROR"));
    EXPECT_EQ(booked(1, 2), QStringLiteral("ERROR|15.03.2023 12:00:00|23|ERROR"));
    // Only #23 is logged: it follows an error cell. #22 followed an empty cell, which gives an
    // error cell without a line.
    EXPECT_EQ(log.lines, (QStringList{"-E- Startnummer 23: ein Wechsel vor Wechsel 3 der Staffel 2 ist fehlerhaft, "
                                      "keine Laufzeit möglich!"}));
}

TEST_F(RelayImport, ARepeatedNumberReplacesItsCellAndLaterLegsSubtractOnlyTheLegsBefore)
{
    // The second #11 raises leg 1 to 700000, but leg 2 keeps the 650000 worked out from the old
    // value.
    read({{600000, 11}, {1250000, 12}, {700000, 11}, {1800000, 13}}, StaffelArt::Startnummer);
    EXPECT_EQ(booked(0, 0), QStringLiteral("11|700|700000"));
    EXPECT_EQ(booked(0, 2), QStringLiteral("13|450|450000")); // 1,800,000 - 700,000 - 650,000

    // Leg 2 read again after leg 3: leg 3 is not subtracted from it.
    read({{600000, 11}, {1250000, 12}, {1800000, 13}, {1300000, 12}}, StaffelArt::Startnummer);
    EXPECT_EQ(booked(0, 1), QStringLiteral("12|700|700000"));
    // Leg 3 keeps its value from before leg 2 was replaced: 1800000 - 600000 - 650000 = 550000.
    EXPECT_EQ(booked(0, 2), QStringLiteral("13|550|550000"));
}

TEST_F(RelayImport, RecordsOutsideTheMatrixAreSkippedWithTheirLine)
{
    // A number without leg (2000: leg 0) or below 11 keeps the line about the number's form.
    read({{600000, 16},
          {600000, 2001},
          {600000, 2000},
          {600000, -11},
          {600000, std::numeric_limits<qint32>::min()},
          {600000, std::numeric_limits<qint32>::max()},
          {1, 11}},
         StaffelArt::Startnummer);
    // This line is for numbers of valid form whose cell does not exist: 16 asks for leg 6, 2001
    // for relay 200, and 2147483647 ends in leg 7.
    const QString outside = QStringLiteral(" liegt außerhalb der Staffelmatrix!");
    const QString form = QStringLiteral(" Startnummer stimmt nicht! (z.B.: 11,12,13 Staffel 1, Starter 1,2,3)");
    EXPECT_EQ(log.lines, (QStringList{"-E- Startnummer 16" + outside, "-E- Startnummer 2001" + outside,
                                      "-E- Startnummer 2000" + form, "-E- Startnummer -11" + form,
                                      QStringLiteral("-E- Startnummer -2147483648") + form,
                                      QStringLiteral("-E- Startnummer 2147483647") + outside}));
    // The one cell is #11 from the last record, so the refused numbers before it did not stop the
    // reading.
    EXPECT_EQ(filledCells(), 1);

    // The count for baton 7 rises with each record, also for legs without a runner, so its sixth
    // record asks for a sixth column.
    read({{600000, 1500}, {600000, -1}, {600000, 7}, {600000, 7}, {600000, 7}, {600000, 7}, {600000, 7}, {600000, 7}},
         StaffelArt::Staffelstab);
    EXPECT_EQ(log.lines.first(), "-E- Startnummer 1500" + outside);
    EXPECT_EQ(log.lines.at(1), "-E- Startnummer -1" + outside);
    EXPECT_EQ(log.lines.last(), "-E- Startnummer 7" + outside); // its sixth record: a sixth leg
}

TEST_F(RelayImport, TheThousandthRelayNameFindsNoRow)
{
    // The 1000 entries share one transaction, which must be committed before the file is read.
    dao::Transaction t(file.db());
    QByteArray records;
    for (int n = 0; n < 1000; ++n) {
        file.addEntry({.wt = 1000 + n,
                       .la = 2,
                       .kl = 3,
                       .di = 4,
                       .tn = 1,
                       .startNr = 1000 + n,
                       .platz = 0,
                       .grossMs = 0,
                       .netMs = 0,
                       .attrib = QStringLiteral("1,Staffel %1,%2,").arg(n).arg(1000 + n)});
        // The time grows with n, so each cell shows which record it came from: row 99 must hold
        // 600099.
        records += recordBytes({600000 + n, 1000 + n});
    }
    t.commit();
    const QString path = folder.file(QStringLiteral("staffel.dat"));
    writePlain(path, records);
    const RelayReadRun run = readRelayFile(path, StaffelArt::Staffelplatz, 1, matrix, log);
    EXPECT_EQ(run.records, 1000);
    // Every runner is leg 1 of a relay of their own. The first 100 names fill the 100 rows, the
    // next 899 get numbers beyond them, and the thousandth gets 0. These last 900 records are all
    // refused with the same line.
    EXPECT_EQ(run.placed, 100);
    EXPECT_EQ(booked(99, 0), QStringLiteral("1099|600|600099"));
    EXPECT_EQ(log.lines.size(), 900);
    EXPECT_EQ(log.lines.last(), QStringLiteral("-E- Startnummer 1999 liegt außerhalb der Staffelmatrix!"));
}

TEST_F(RelayImport, TheRelayPlaceModeNumbersRelaysByTheirNamesAsTheyCome)
{
    // The row follows from the order in which names turn up and the leg from the runner's data,
    // not from the start number. "sprinter" comes first and takes row 0. #43 is leg 2 of
    // "Sprinter": 1300000 - 600000 = 700000.
    read({{500000, 42}, {600000, 41}, {1300000, 43}, {1, 44}, {1, 45}, {1, 46}, {1, 47}}, StaffelArt::Staffelplatz);
    EXPECT_EQ(booked(0, 0), QStringLiteral("42|500|500000")); // "sprinter"
    EXPECT_EQ(booked(1, 0), QStringLiteral("41|600|600000")); // "Sprinter"
    EXPECT_EQ(booked(1, 1), QStringLiteral("43|700|700000"));
    // #44 has no relay text, #45 a blank name, and #47 matches two entries, so neither can be
    // chosen. #46 does have a name, but leg 0 has no column, hence the other wording.
    EXPECT_EQ(
        log.lines,
        (QStringList{"-E- Startnummer 44 hat keine Staffeldaten!", "-E- Startnummer 45 hat keine Staffeldaten!",
                     "-E- Startnummer 46 keine Zuteilung möglich!", "-E- Startnummer 47 hat keine Staffeldaten!"}));

    // Without an event no runner is found; the start-number mode does not ask.
    read({{600000, 11}}, StaffelArt::Staffelplatz, 0);
    EXPECT_EQ(log.lines, (QStringList{"-E- Startnummer 11 hat keine Staffeldaten!"}));
    read({{600000, 11}}, StaffelArt::Startnummer, 0);
    EXPECT_EQ(booked(0, 0), QStringLiteral("11|600|600000"));
}

TEST_F(RelayImport, TheBatonModeCountsLegsAndWritesTheRunnersOwnNumber)
{
    // The records carry the baton number, which gives the row: baton 7 is row 6. The leg is the
    // count of records for that baton. The second record finds no runner and leaves its cell
    // empty, so the third, #73, has no valid leg before it and becomes an error cell.
    read({{600000, 7}, {1200000, 7}, {1800000, 7}, {100, 9}}, StaffelArt::Staffelstab);
    EXPECT_EQ(booked(6, 0), QStringLiteral("71|600|600000"));
    EXPECT_TRUE(matrix.cell(6, 1).isEmpty());
    EXPECT_EQ(booked(6, 2), QStringLiteral("ERROR|15.03.2023 12:00:00|73|ERROR"));
    EXPECT_EQ(log.lines,
              (QStringList{"-E- Staffelstab 7 hat keine Staffeldaten!", "-E- Staffelstab 9 hat keine Staffeldaten!"}));
}

// ---- booking the matrix ------------------------------------------------------

TEST_F(RelayImport, BookingGivesEachRunnerTheLegTimeAndOneSplitTimeAlsoWhenBookedTwice)
{
    read({{600000, 11}, {1250000, 12}, {1800000, 13}}, StaffelArt::Startnummer);
    // Booking again must give the same counts and times, and must not add a second split time for
    // a runner.
    for (int run = 0; run < 2; ++run) {
        log.lines.clear();
        const ImportCounts n = bookRelayLegs(matrix, {1, 2}, log);
        EXPECT_EQ(n.total, 3);
        EXPECT_EQ(n.ok, 3);
        EXPECT_EQ(n.errors, 0);
    }
    // The runner gets the time of the leg itself, not the time since the relay started: #13 holds
    // 550000, not 1800000.
    EXPECT_EQ(timesOf(20), QStringLiteral("600000|600|00:10:00|600000|600|00:10:00"));
    EXPECT_EQ(timesOf(21), QStringLiteral("650000|650|00:10:50|650000|650|00:10:50"));
    EXPECT_EQ(timesOf(22), QStringLiteral("550000|550|00:09:10|550000|550|00:09:10"));
    for (int wt : {20, 21, 22})
        EXPECT_EQ(splitsOf(wt).size(), 1) << wt;
    EXPECT_EQ(splitsOf(22), QStringList{"550000"});

    // The second run: the same lines but no split time, then the summary and the places.
    const QString dashes = QStringLiteral("-I- ") + QString(72, QLatin1Char('-'));
    ASSERT_GE(log.lines.size(), 9);
    // Four heading lines come first, so the lines about cells start at index 4; the other booking
    // tests count on this too.
    EXPECT_EQ(log.lines.mid(0, 9),
              (QStringList{dashes, "-I- -- Erfasste Zeiten werden eingebucht", dashes, " ",
                           "-I- Startnummer: 11 eingebucht!", "-I- Startnummer: 12 eingebucht!",
                           "-I- Startnummer: 13 eingebucht!", " ", "-I- 3 Wertung eingebucht - 3 OK. - 0 Fehler!"}));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("-I- Startnummer: 13 Platz zugeteilt!")));
    // #13 has the shortest of the three booked times and so takes first place.
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 22")).toInt(), 1);
}

TEST_F(RelayImport, CellsThatCannotBeBookedAreRefusedWhileTheOthersBook)
{
    // The cells are booked row by row and from left to right, which sets the order of the lines
    // expected below.
    matrix.setCell(0, 0, LegCell::fromText(QStringLiteral("a|b|11|600|600000")));
    matrix.setCell(0, 1, LegCell::fromText(QStringLiteral("a|b|1x|650|650000"))); // typed letters
    matrix.setCell(0, 2, LegCell::fromText(QStringLiteral("a|b|13|550|550000")));
    matrix.setCell(1, 0, LegCell::fromText(QStringLiteral("ERROR|x|21|ERROR")));
    matrix.setCell(1, 1, LegCell::fromText(QStringLiteral("a|b|22|-5|-5000")));
    matrix.setCell(1, 2, LegCell::fromText(QStringLiteral("a|b|0|60|60000")));
    matrix.setCell(2, 0, LegCell::fromText(QStringLiteral("a|b|999|60|60000"))); // no such runner
    // Typed seconds do not count: the milliseconds decide.
    matrix.setCell(2, 1, LegCell::fromText(QStringLiteral("a|b|23|1|61500")));
    const ImportCounts n = bookRelayLegs(matrix, {1, 2}, log);
    // The total counts the cells that got as far as the database: #11, #13, #23 and the unknown
    // #999. The errors add the four cells refused before that to the failed #999, which makes 5.
    EXPECT_EQ(n.total, 4);
    EXPECT_EQ(n.ok, 3);
    EXPECT_EQ(n.errors, 5);
    // Skips the four heading lines. Three booked cells with two lines each, five refusals and the
    // closing blank line make 12.
    const QStringList body = log.lines.mid(4, 12);
    EXPECT_EQ(body, (QStringList{"-I- Startnummer: 11 eingebucht!", "-I- Zwischenzeit eingebucht!",
                                 "-E- Staffel 1, Wechsel 2: Zelle ungültig!", "-I- Startnummer: 13 eingebucht!",
                                 "-I- Zwischenzeit eingebucht!", "-E- Staffel 2, Wechsel 1: Zelle ungültig!",
                                 "-E- Startnummer: 22 hat eine negative Laufzeit!",
                                 "-E- Startnummer: 0 wird nicht eingebucht!",
                                 "-E- Startnummer: 999 konnte nicht eingebucht werden!",
                                 "-I- Startnummer: 23 eingebucht!", "-I- Zwischenzeit eingebucht!", " "}));
    EXPECT_EQ(timesOf(20), QStringLiteral("600000|600|00:10:00|600000|600|00:10:00"));
    EXPECT_EQ(timesOf(21), QStringLiteral("0|0|00:00:00|0|0|00:00:00")); // the refused cell took nothing
    EXPECT_EQ(timesOf(22), QStringLiteral("550000|550|00:09:10|550000|550|00:09:10"));
    EXPECT_EQ(timesOf(24), QStringLiteral("0|0|00:00:00|0|0|00:00:00"));
    // 61500 ms is 61.5 seconds; the half goes to the even second, 62, and the typed 1 is ignored.
    EXPECT_EQ(timesOf(25), QStringLiteral("61500|62|00:01:02|61500|62|00:01:02"));
}

TEST_F(RelayImport, RaceZeroBooksTheRacesOfTheWindowsEventOnly)
{
    // #11 exists twice: key 20 in race 2 of event 1 and key 36 in race 3 of event 2. With race 0
    // the event alone must keep them apart.
    read({{600000, 11}}, StaffelArt::Startnummer);
    const ImportCounts n = bookRelayLegs(matrix, {1, 0}, log);
    EXPECT_EQ(n.ok, 1);
    EXPECT_EQ(timesOf(20), QStringLiteral("600000|600|00:10:00|600000|600|00:10:00"));
    EXPECT_EQ(timesOf(36), QStringLiteral("0|0|00:00:00|0|0|00:00:00")); // #11 of event 2
    EXPECT_TRUE(splitsOf(36).isEmpty());
}

TEST_F(RelayImport, RowsAppendedAndDeletedAreBookedAsTheyStand)
{
    read({{600000, 11}, {700000, 21}}, StaffelArt::Startnummer);
    matrix.appendRow();
    // The clock fields may be blank; the cell is still a leg because its three numbers are valid.
    matrix.setCell(100, 0, LegCell::fromText(QStringLiteral("|  |42|800|800000")));
    // Deleting row 0 removes #11 and moves the other rows up. Booking goes by the number in the
    // cell, so #21 and #42 are booked from their new rows.
    matrix.deleteRows({0});
    const ImportCounts n = bookRelayLegs(matrix, {1, 2}, log);
    EXPECT_EQ(n.ok, 2);
    EXPECT_EQ(timesOf(20), QStringLiteral("0|0|00:00:00|0|0|00:00:00"));
    EXPECT_EQ(timesOf(23), QStringLiteral("700000|700|00:11:40|700000|700|00:11:40"));
    EXPECT_EQ(timesOf(27), QStringLiteral("800000|800|00:13:20|800000|800|00:13:20"));
}

// Random record streams in every mode and random edits of the grid: every
// record is placed or has its line, every filled cell is booked or refused
// with its line, and what a cell books is its own time.
TEST_F(RelayImport, RandomFilesAndEditsNeverCrashAndLeaveNoCellUnaccounted)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(60);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const qint32 extremes[] = {0, -1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    const char *texts[] = {"",    "x|y|11|600|600000", "x|y|12|1|650000",       "ERROR|z|13|ERROR",   "Unsinn",
                           "|||", "a|b|41|3|-3000",    "a|b|2147483647|1|1000", "a|b|23|0|2147483647"};
    const QString path = folder.file(QStringLiteral("staffel.dat"));
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes;
        const int records = pick(0, 30);
        for (int i = 0; i < records; ++i) {
            StopwatchRecord r;
            const int kind = pick(0, 9);
            // One record in ten has an extreme number and three in ten a number from a wide range,
            // mostly without a runner. The rest use numbers from 11 to 33 and 41 to 47, so that
            // legs really follow each other.
            r.startNr = kind == 0  ? extremes[pick(0, 3)]
                        : kind < 4 ? pick(-20, 2000)
                        : kind < 7 ? pick(11, 13) + 10 * pick(0, 2)
                                   : pick(41, 47);
            r.gross = pick(0, 5) == 0 ? extremes[pick(0, 3)] : pick(-10000, 4'000'000);
            // NaN here and 1e300 below are clock values with no valid date; reading must cope with
            // them.
            r.clock = pick(0, 5) == 0 ? std::numeric_limits<double>::quiet_NaN() : 45000.0 + pick(0, 1000) / 7.0;
            r.startClock = pick(0, 5) == 0 ? 1e300 : 45000.4;
            r.filler = char(pick(0, 255));
            bytes += recordBytes(r);
        }
        // About one file in four ends in a fragment, which must get its own line and must not
        // count as a record.
        bytes += QByteArray(pick(0, 3) == 0 ? pick(1, 51) : 0, 'x');
        writePlain(path, bytes);
        log.lines.clear();
        const auto art = StaffelArt(pick(0, 2));
        const RelayReadRun run = readRelayFile(path, art, pick(0, 4) == 0 ? 0 : 1, matrix, log);
        ASSERT_EQ(run.records, records);
        // One line per skipped record, plus the lines of legs that follow a faulty one and of the fragment.
        const qsizetype followLines = log.lines.filter(QStringLiteral("keine Laufzeit möglich!")).size();
        const qsizetype fragmentLines = log.lines.filter(QStringLiteral("Unvollständiger Satz")).size();
        // A leg behind a faulty one is placed and logged as well, so its line comes on top of
        // those for the skipped records.
        EXPECT_EQ(log.lines.size(), run.records - run.placed + followLines + fragmentLines);
        for (const QString &line : log.lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("-E- "))) << line.toStdString();

        for (int edit = pick(0, 6); edit > 0; --edit) {
            switch (pick(0, 2)) {
            case 0:
                // The row may be one past the end, in which case the edit must have no effect.
                matrix.setCell(pick(0, matrix.rowCount()), pick(0, 4),
                               LegCell::fromText(QString::fromLatin1(texts[pick(0, 8)])));
                break;
            case 1:
                matrix.appendRow();
                matrix.setCell(matrix.LetzteZeile(), pick(0, 4), LegCell::fromText(QString::fromLatin1(texts[1])));
                break;
            default:
                matrix.deleteRows({pick(0, matrix.rowCount()), pick(0, matrix.rowCount())});
            }
        }

        log.lines.clear();
        // Foretells the result by walking the cells in booking order, so that a number found in
        // several cells keeps the time of the last one.
        std::map<qint64, qint64> lastBooked; // start number -> milliseconds of its last booked cell
        int cells = 0;
        for (int r = 0; r < matrix.rowCount(); ++r)
            for (int c = 0; c < AnzWechsel; ++c) {
                const LegCell &cell = matrix.cell(r, c);
                cells += cell.isEmpty() ? 0 : 1;
                // Cells without a positive number and a positive time that fits 32 bits are left
                // out, as no stored time is expected from them.
                if (cell.isLeg() && cell.startNr > 0 && cell.ms > 0 && cell.ms <= std::numeric_limits<qint32>::max())
                    lastBooked[cell.startNr] = cell.ms;
            }
        const ImportCounts n = bookRelayLegs(matrix, {1, 2}, log);
        // The heading itself ends in a blank line at index 3, so the search for the one that
        // closes the cell lines starts at 4.
        const qsizetype end = log.lines.indexOf(QStringLiteral(" "), 4);
        ASSERT_GT(end, 3);
        // Drops the split-time lines, which appear for some booked cells only; exactly one line
        // per filled cell is left.
        const QStringList perCell =
            log.lines.mid(4, end - 4).filter(QRegularExpression(QStringLiteral("^(-E- |-I- Startnummer: )")));
        EXPECT_EQ(perCell.size(), cells);
        EXPECT_EQ(n.ok + n.errors, cells);
        // A number without a runner in race 2 returns no rows and is passed over. #47 returns two,
        // and both must hold the booked time.
        for (const auto &[startNr, ms] : lastBooked) {
            const QStringList held = rows(file.db(),
                                          QStringLiteral("SELECT CAST(WT_MillSek AS INTEGER) FROM Wertung WHERE "
                                                         "LA_REF = 2 AND WT_StartNr = ?"),
                                          {startNr});
            for (const QString &stored : held)
                EXPECT_EQ(stored.toLongLong(), ms) << startNr;
            if (held.size() == 1) {
                const int wt =
                    value(file.db(), QStringLiteral("SELECT WT_REF FROM Wertung WHERE LA_REF = 2 AND WT_StartNr = ?"),
                          {startNr})
                        .toInt();
                // The list may also hold split times from earlier cells or rounds, so the test
                // looks for this one among them.
                EXPECT_TRUE(splitsOf(wt).contains(QString::number(ms))) << startNr;
            }
        }
    }
}

} // namespace

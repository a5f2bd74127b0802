/*
 * Runs stopwatch and time-file imports against a race-day database and checks the outcome from
 * three sides: the counts a run returns, the lines it logs, and the times and split times it
 * leaves in the tables. Each fixture test builds its input as bytes, has a helper write them to a
 * temporary file and import it, then reads the entries back. Reading a single text line is tested
 * without a database. The last test feeds random bytes to both imports and checks sums that must
 * hold whatever the input.
 */
#include "db/placement.h"
#include "imports/timebooking.h"
#include "support/RaceDayFixture.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "timingtesting.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// googletest builds a new fixture object for each test, so database, folder and log start fresh
// there. Within one test they are shared: a second import meets the times and split times the
// first one left, which several tests rely on.
class TimeBooking : public ::testing::Test {
protected:
    // The race comes before the event here, the other way round from the pair handed to the
    // import, because most calls stay in event 1. So stopwatch(bytes, 3, false, 2) imports into
    // race 3 of event 2.
    ImportRun stopwatch(const QByteArray &bytes, qint32 laRef, bool intermediate = false, qint32 vaRef = 1)
    {
        const QString path = folder.file(QStringLiteral("zeiten.dat"));
        writePlain(path, bytes);
        // The log is emptied before each run, so an expected list holds the lines of the latest
        // import and nothing from earlier ones in the same test.
        log.lines.clear();
        return importStopwatchFile(path, {vaRef, laRef}, intermediate, log);
    }
    ImportRun timeFile(const QByteArray &bytes, qint32 laRef)
    {
        const QString path = folder.file(QStringLiteral("zeiten.txt"));
        writePlain(path, bytes);
        log.lines.clear();
        return importTimeFile(path, {1, laRef}, log);
    }
    QString timesOf(int wt) { return entryTimes(file.db(), wt); }
    QStringList splitsOf(int wt) { return entrySplits(file.db(), wt); }
    // Checks that the file opened as well as the counts. Without that, a run that never started
    // could pass where 0, 0, 0 is expected, as it is for intermediate results.
    static void expectCounts(const ImportRun &run, qint64 total, qint64 ok, qint64 errors)
    {
        EXPECT_TRUE(run.opened);
        EXPECT_EQ(run.counts.total, total);
        EXPECT_EQ(run.counts.ok, ok);
        EXPECT_EQ(run.counts.errors, errors);
    }

    // The helpers reuse one file name per format in this folder, so each import replaces the input
    // of the previous one.
    TempFolder folder;
    RaceDayFixture file;
    LineLog log;
};

TEST_F(TimeBooking, TheRunOpensAndClosesItsLogAsTheUserKnowsIt)
{
    LineLog opening;
    openImportLog(opening);
    const QString dashes = QStringLiteral("-I- ") + QString(72, QLatin1Char('-'));
    // The opening ends with a line holding one space, not an empty string. The comparison is
    // exact, so that space counts.
    EXPECT_EQ(opening.lines,
              (QStringList{dashes, QStringLiteral("-I- -- Erfasste Zeiten werden eingebucht"), dashes, " "}));
    // The three numbers are total, OK and errors, in that order.
    EXPECT_EQ(importSummaryLine({3, 2, 1}), QStringLiteral("-I- 3 Wertung eingebucht - 2 OK. - 1 Fehler!"));
}

// 83,500 ms are 84 s and 84,500 ms are 84 s as well: halves go to the even second.
TEST_F(TimeBooking, AStopwatchRecordBooksGrossNetAndOneSplitTime)
{
    // Each triple is gross milliseconds, start number, net milliseconds. The first value of both
    // records ends in a half second, once below an even second and once above, which is what shows
    // the rounding rule.
    const QByteArray bytes = resultFile({{83500, 101, 84500}, {84500, 102, 3723500}});
    expectCounts(stopwatch(bytes, 1), 2, 2, 0);
    EXPECT_EQ(log.lines, (QStringList{"-I- Startnummer: 101 eingebucht!", "-I- Zwischenzeit eingebucht!",
                                      "-I- Startnummer: 102 eingebucht!", "-I- Zwischenzeit eingebucht!"}));
    EXPECT_EQ(timesOf(1), QStringLiteral("83500|84|00:01:24|84500|84|00:01:24"));
    // 3,723,500 ms are 3723.5 s. The even neighbour is 3724, and 3724 s read 01:02:04, so the
    // clock text follows the rounded seconds and not the milliseconds.
    EXPECT_EQ(timesOf(2), QStringLiteral("84500|84|00:01:24|3723500|3724|01:02:04"));
    // The first three values were there before the import. The run appends the gross time, 83500;
    // the net time 84500 does not become a split time.
    EXPECT_EQ(splitsOf(1), (QStringList{"790000", "810000", "800000", "83500"}));
    EXPECT_EQ(splitsOf(2), (QStringList{"1250000", "84500"}));

    // The same file again: the same times, no second split time.
    expectCounts(stopwatch(bytes, 1), 2, 2, 0);
    // A split time the entry already has is passed over without a log line, and the record still
    // counts as OK. That is why two lines remain of the four.
    EXPECT_EQ(log.lines, (QStringList{"-I- Startnummer: 101 eingebucht!", "-I- Startnummer: 102 eingebucht!"}));
    EXPECT_EQ(timesOf(1), QStringLiteral("83500|84|00:01:24|84500|84|00:01:24"));
    EXPECT_EQ(splitsOf(1).size(), 4);
    EXPECT_EQ(splitsOf(2).size(), 2);
}

TEST_F(TimeBooking, AnIntermediateResultOnlyAddsSplitTimesOnEveryRun)
{
    const QString before = timesOf(1);
    // Chosen to differ from a normal run: a gross time of 0 is accepted here, 790000 is already
    // among the split times of #101, and 999 belongs to no entry.
    const QByteArray bytes = resultFile({{0, 101, 5}, {790000, 101, 0}, {1000, 999, 0}});
    for (int run = 1; run <= 2; ++run) {
        // Intermediate records do not enter the counts. The unknown number 999 leaves no line
        // either, so three records give two log lines.
        expectCounts(stopwatch(bytes, 1, true), 0, 0, 0);
        EXPECT_EQ(log.lines, (QStringList{"-I- Zwischenzeit eingebucht!", "-I- Zwischenzeit eingebucht!"}));
    }
    EXPECT_EQ(timesOf(1), before);
    // No check for duplicates applies in this mode: 0 and 790000 are appended by both runs,
    // although 790000 was stored from the start. A normal run would skip the repeat.
    EXPECT_EQ(splitsOf(1), (QStringList{"790000", "810000", "800000", "0", "790000", "0", "790000"}));
}

// Each refused record has its line and its count; none reaches an entry.
TEST_F(TimeBooking, RecordsThatCannotBeBookedSayWhy)
{
    // An entry without a number must never take a record's time.
    file.addEntry({.wt = 20, .la = 1, .kl = 1, .di = 1, .tn = 5, .startNr = 0, .platz = 0, .grossMs = 0, .netMs = 0});
    // Entry 20 carries start number 0, so a record with number 0 would find it if the import
    // looked it up. Its times are kept here to prove that it does not.
    const QString noNumber = timesOf(20);
    const QByteArray bytes =
        resultFile({{0, 101, 1000},
                    {-5, 102, 1000},
                    {5000, 0, 5000},
                    {5000, -7, 5000},
                    {5000, 999, 5000},
                    {6000, 103, -1},
                    {std::numeric_limits<qint32>::max(), 104, std::numeric_limits<qint32>::max()}});
    // The total of 3 covers the records that got as far as looking for an entry: 999, 103 and 104.
    // The 6 errors are the two refused gross times, numbers 0 and -7, the unknown 999 and the 10
    // stray bytes. The negative net time of 103 has an error line but is not counted as an error,
    // since its gross time is booked.
    expectCounts(stopwatch(bytes + QByteArray(10, 'x'), 1), 3, 2, 6);
    EXPECT_EQ(
        log.lines,
        (QStringList{"-E- Startnummer: 101 hat eine negative Laufzeit!",
                     "-E- Startnummer: 102 hat eine negative Laufzeit!", "-E- Startnummer: 0 wird nicht eingebucht!",
                     "-E- Startnummer: -7 wird nicht eingebucht!",
                     "-E- Startnummer: 999 konnte nicht eingebucht werden!", "-I- Startnummer: 103 eingebucht!",
                     "-E- Startnummer: 103 hat eine negative Nettozeit, sie wird nicht eingebucht!",
                     "-I- Zwischenzeit eingebucht!", "-I- Startnummer: 104 eingebucht!", "-I- Zwischenzeit eingebucht!",
                     "-E- Unvollständiger Satz am Dateiende (10 Bytes) wird nicht eingelesen!"}));
    // A gross time of 0 is refused with the same words as a negative one, so #101 keeps its old
    // times even though its net value of 1000 was valid.
    EXPECT_EQ(timesOf(1), QStringLiteral("2400000|2400|00:40:00|2395000|2395|00:39:55"));
    EXPECT_EQ(timesOf(20), noNumber);
    EXPECT_EQ(timesOf(3), QStringLiteral("6000|6|00:00:06|0|0|00:00:00"));
    // The largest qint32 passes through unharmed: 2,147,483.647 s round to 2147484, and the hours
    // run on past 24 to 596:31:24 instead of wrapping into days.
    EXPECT_EQ(timesOf(4), QStringLiteral("2147483647|2147484|596:31:24|2147483647|2147484|596:31:24"));
    EXPECT_TRUE(splitsOf(20).isEmpty());
}

// Race 0 is every race of the window's event: event 2's #101 keeps its time.
TEST_F(TimeBooking, RaceZeroBooksByStartNumberWithinTheEventOnly)
{
    // Entry 9 also has start number 101 but belongs to event 2. A lookup by number alone could hit
    // it.
    const QString otherEvent = timesOf(9);
    // Race 0 lets one file reach two races: 101 is found in entry 1 and 201 in entry 6.
    expectCounts(stopwatch(resultFile({{1234000, 101, 1230000}, {1500000, 201, 1490000}}), 0), 2, 2, 0);
    EXPECT_EQ(timesOf(1), QStringLiteral("1234000|1234|00:20:34|1230000|1230|00:20:30"));
    EXPECT_EQ(timesOf(6), QStringLiteral("1500000|1500|00:25:00|1490000|1490|00:24:50"));
    EXPECT_EQ(timesOf(9), otherEvent);
    EXPECT_TRUE(splitsOf(9).isEmpty());

    // A race of the window's event books there only; its number in another race stays.
    expectCounts(stopwatch(resultFile({{1600000, 201, 0}}), 1), 1, 0, 1);
    // With race 1 chosen, number 201 counts as unknown and is an error. The times from the
    // previous run must still be there.
    EXPECT_EQ(timesOf(6), QStringLiteral("1500000|1500|00:25:00|1490000|1490|00:24:50"));
}

// A split time the database refuses takes the record's times back with it,
// and the next record books.
TEST_F(TimeBooking, ARefusedRecordLeavesItsEntryAsItWas)
{
    // The trigger fires for a split time of 777000, and the test relies on the insert inside it
    // failing. That inner row carries 0 milliseconds, so it does not meet the WHEN condition
    // itself, and the record with 888000 passes untouched.
    file->execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Zwischenzeit WHEN NEW.ZZ_MillSek = "
                                 "777000 BEGIN INSERT INTO Zwischenzeit (ZZ_REF, WT_REF, ZZ_MillSek) VALUES (1, 1, "
                                 "0); END"));
    const QString before = timesOf(2);
    // The refused record counts as one error although it writes two error lines.
    expectCounts(stopwatch(resultFile({{777000, 102, 777000}, {888000, 103, 888000}}), 1), 2, 1, 1);
    // Two lines for 102 and two for 103. This has to be an ASSERT, because the checks below index
    // into the list.
    ASSERT_EQ(log.lines.size(), 4);
    EXPECT_EQ(log.lines[0], QStringLiteral("-E- Startnummer: 102 konnte nicht eingebucht werden!"));
    // The second line carries the database's own message, so just its beginning is fixed here; the
    // text after it may change with the SQLite version.
    EXPECT_TRUE(log.lines[1].startsWith(QStringLiteral("-E- Startnummer: 102: "))) << log.lines[1].toStdString();
    EXPECT_EQ(log.lines[2], QStringLiteral("-I- Startnummer: 103 eingebucht!"));
    // The times are written and the split time refused in the same record, so unchanged times mean
    // that both were undone together.
    EXPECT_EQ(timesOf(2), before);
    EXPECT_EQ(splitsOf(2), QStringList{"1250000"});
    EXPECT_EQ(timesOf(3), QStringLiteral("888000|888|00:14:48|888000|888|00:14:48"));
    EXPECT_EQ(splitsOf(3), QStringList{"888000"});
}

// The run commits before the window ranks: a run ended in between leaves the
// class of its time owed in the file, also in an event that is not the
// current one; the ranking of the run's event clears it.
TEST_F(TimeBooking, ABookedRunLeavesTheClassesOfItsTimesOwedUntilItsEventIsRanked)
{
    const QString owed = QStringLiteral("SELECT VA_REF || ':' || KL_REF FROM PlatzierungOffen");
    // Event 2, race 3: number 101 is entry 9 there, and 999 finds no entry. The refused record
    // must not add a class to the owed list.
    expectCounts(stopwatch(resultFile({{2300000, 101, 2290000}, {2000000, 999, 0}}), 3, false, 2), 2, 1, 1);
    // Event 2, class 4. The row exists as soon as the import returns, before anything has been
    // ranked.
    EXPECT_EQ(rows(file.db(), owed), QStringList{QStringLiteral("2:4")});
    // Ranks race 3 of event 2, the same pair the import used.
    PRJ_SetPlatzierung(nullptr, false, rankingEvent({2, 3}));
    EXPECT_TRUE(rows(file.db(), owed).isEmpty());
}

TEST_F(TimeBooking, AFileThatCannotBeOpenedRunsNothing)
{
    const ImportRun binary = importStopwatchFile(folder.file(QStringLiteral("fehlt.dat")), {1, 1}, false, log);
    const ImportRun text = importTimeFile(folder.file(QStringLiteral("fehlt.txt")), {1, 1}, log);
    EXPECT_FALSE(binary.opened);
    EXPECT_FALSE(text.opened);
    // A file that does not open is reported through the opened flag alone; telling the user is
    // left to the caller, so the log must stay empty.
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(TimeLineReading, EachFieldIsCheckedBeforeAnythingIsBooked)
{
    // Covers the limits of both fields. 2147483647 still passes and 2147483648 is too large. A
    // fractional number is rounded first and checked afterwards, so 0.4 becomes 0 and is refused.
    // Both encodings of ü give the same message. A literal that goes on after a \x escape is split
    // in two, because digits and the letters a to f would otherwise be read as part of the escape.
    const struct {
        const char *line;
        qint64 ms;
        qint32 startNr;
        // Null means the line must read as a time. Otherwise this is the exact message, without
        // the line number and exclamation mark that the file import adds. It quotes the field as
        // written, control characters shown as question marks and overlong text cut off with an
        // ellipsis.
        const char *refusal;
    } cases[] = {
        {"12500;101", 12500, 101, nullptr},
        {"  0 ; 7 ;x;y", 0, 7, nullptr},
        {"2147483647;2147483647", 2147483647, 2147483647, nullptr},
        {"1000;101.5", 1000, 102, nullptr}, // halves to even
        {"1000;102.5", 1000, 102, nullptr},
        {";101", 0, 0, "Zeit '' ist keine ganze Zahl"},
        {"12.5;101", 0, 0, "Zeit '12.5' ist keine ganze Zahl"},
        {"1e3;101", 0, 0, "Zeit '1e3' ist keine ganze Zahl"},
        {"-5;101", 0, 0, "Zeit '-5' ist negativ"},
        {"2147483648;101", 0, 0, "Zeit '2147483648' ist zu groß"},
        {"99999999999999999999999;1", 0, 0, "Zeit '99999999999999999999…' ist zu groß"},
        {"1000", 0, 0, "Startnummer fehlt"},
        {"1000; ;5", 0, 0, "Startnummer fehlt"},
        {"1000;12abc", 0, 0, "Startnummer '12abc' ist keine Zahl"},
        {"1000;\x01\x02", 0, 0, "Startnummer '?\?' ist keine Zahl"},
        {"1000;0", 0, 0, "Startnummer '0' muss größer als 0 sein"},
        {"1000;0.4", 0, 0, "Startnummer '0.4' muss größer als 0 sein"},
        {"1000;-3", 0, 0, "Startnummer '-3' muss größer als 0 sein"},
        {"1000;2147483648", 0, 0, "Startnummer '2147483648' ist zu groß"},
        {"\xEF\xBB\xBF"
         "12500;101",
         12500, 101, nullptr}, // the mark of a file saved as UTF-8
        {"12500;\xEF\xBB\xBF"
         "101",
         12500, 101, nullptr},
        {"1000;12\xC3\xBC", 0, 0, "Startnummer '12ü' ist keine Zahl"},
        {"1000;12\xFC", 0, 0, "Startnummer '12ü' ist keine Zahl"},
    };
    for (const auto &c : cases) {
        const auto read = readTimeLine(QByteArray(c.line));
        if (c.refusal) {
            // Must stop the test on failure, since std::get on the wrong alternative throws.
            ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.line;
            EXPECT_EQ(std::get<QString>(read), QString::fromUtf8(c.refusal)) << c.line;
        } else {
            ASSERT_TRUE(std::holds_alternative<TimeLine>(read)) << c.line;
            EXPECT_EQ(std::get<TimeLine>(read).ms, c.ms) << c.line;
            EXPECT_EQ(std::get<TimeLine>(read).startNr, c.startNr) << c.line;
        }
    }
    // A line of blanks is a result of its own, neither a time nor a refusal, so the file import
    // can pass over it silently.
    EXPECT_TRUE(std::holds_alternative<BlankLine>(readTimeLine(" \t ")));
}

// The same lines give the same log and times whichever line end the file uses.
TEST_F(TimeBooking, ATimeFileBooksEachLineAsGrossAndNetTime)
{
    const QList<QByteArray> lines = {"12500;101", "13500;102;x;y", "0;103", "-5;104",   "",          "abc;104",
                                     "1000",      "1000;0",        "  ",    "5000;999", "20000;101 "};
    const QStringList expected = {"-I- Startnummer: 101 eingebucht!",
                                  "-I- Startnummer: 102 eingebucht!",
                                  "-I- Startnummer: 103 eingebucht!",
                                  "-E- Zeile 4: Zeit '-5' ist negativ!",
                                  "-E- Zeile 6: Zeit 'abc' ist keine ganze Zahl!",
                                  "-E- Zeile 7: Startnummer fehlt!",
                                  "-E- Zeile 8: Startnummer '0' muss größer als 0 sein!",
                                  "-E- Startnummer: 999 konnte nicht eingebucht werden!",
                                  "-I- Startnummer: 101 eingebucht!"};
    for (const char *end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        // The last line must be read whether or not a line end follows it. All six runs use the
        // same database, so they also show that booking again simply overwrites.
        for (const bool finalEnd : {true, false}) {
            QByteArray bytes = lines.join(end);
            if (finalEnd)
                bytes += end;
            // Five lines reach the booking and four succeed; 999 is the one error. The four lines
            // refused while reading are logged but appear in none of the counts.
            expectCounts(timeFile(bytes, 1), 5, 4, 1);
            EXPECT_EQ(log.lines, expected);
            EXPECT_EQ(timesOf(1), QStringLiteral("20000|20|00:00:20|20000|20|00:00:20"));
            EXPECT_EQ(timesOf(2), QStringLiteral("13500|14|00:00:14|13500|14|00:00:14"));
            EXPECT_EQ(timesOf(3), QStringLiteral("0|0|00:00:00|0|0|00:00:00"));
            // The one line for 104 with a negative time was refused, so the entry keeps the times
            // it had.
            EXPECT_EQ(timesOf(4), QStringLiteral("2700000|2700|00:45:00|2690000|2690|00:44:50"));
        }
    }
    // A time file adds no split time, and 12,500 ms are 12 s.
    EXPECT_EQ(splitsOf(2), QStringList{"1250000"});
    timeFile("12500;101", 1);
    EXPECT_EQ(timesOf(1), QStringLiteral("12500|12|00:00:12|12500|12|00:00:12"));
}

// Lines of one bad record each, from random bytes: every whole record has
// its line, nothing breaks, the counts add up.
TEST_F(TimeBooking, RandomFilesAreBookedOrRefusedRecordByRecord)
{
    // The seed is fixed, so a failing run can be repeated with the same bytes. Adding or removing
    // a draw shifts all the data after it.
    std::mt19937 random(51);
    const auto anyInt = [&] { return qint32(random()); };
    const qint32 extremes[] = {
        0, -1, 1, 101, 102, 201, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()};
    // About half the values come from the list of limits and known start numbers. Purely random
    // integers would hardly ever hit an existing entry.
    const auto pickValue = [&] { return random() % 2 ? extremes[random() % 8] : anyInt(); };
    // Matches the one line that settles a record. The line about a negative net time is left out
    // on purpose, because it comes in addition to a booking and would count that record twice.
    const QRegularExpression recordLine(QStringLiteral(
        "^-[IE]- Startnummer: -?\\d+ (eingebucht!|hat eine negative Laufzeit!|wird nicht eingebucht!|konnte nicht "
        "eingebucht werden!)$"));
    const QRegularExpression notBooked(QStringLiteral("^-E- Startnummer: -?\\d+ wird nicht eingebucht!$"));
    QList<int> sizes;
    for (int size = 0; size <= 51; ++size)
        sizes << size;
    // Sizes 0 to 51 hold no whole record. 130 is two records and 26 bytes, 364 is exactly seven,
    // and 367 is seven and 3 bytes.
    sizes << 130 << 52 * 7 << 52 * 7 + 3;
    for (int size : sizes) {
        QByteArray bytes;
        while (bytes.size() < size) {
            if (random() % 3 == 0) {
                for (int i = 0; i < kZeitmessSatzBytes; ++i)
                    bytes += char(random());
            } else {
                // The times are NaN or 1e308 here, values that no calendar date can represent, so
                // decoding them must not disturb the booking.
                bytes += recordBytes({pickValue(), pickValue(), pickValue(),
                                      random() % 2 ? std::numeric_limits<double>::quiet_NaN() : 1e308,
                                      std::numeric_limits<double>::quiet_NaN(), char(random())});
            }
        }
        // The loop adds whole records until the size is reached or passed; cutting back leaves the
        // wanted fragment at the end.
        bytes.truncate(size);
        const bool intermediate = random() % 4 == 0;
        const ImportRun run = stopwatch(bytes, random() % 2 ? 0 : 1, intermediate);
        ASSERT_TRUE(run.opened);
        // Errors also include the fragment, refused gross times and refused start numbers, none of
        // which enter the total, so they are taken off again. With the figures of the test for
        // refused records: 2 + 6 - 1 - 2 - 2 = 3.
        EXPECT_EQ(run.counts.total, run.counts.ok + run.counts.errors - (size % 52 != 0) -
                                        log.lines.filter(QStringLiteral("negative Laufzeit")).size() -
                                        log.lines.filter(notBooked).size());
        // An intermediate run passes over an unknown number without a line, so lines and records
        // need not match there.
        if (!intermediate) {
            EXPECT_EQ(log.lines.filter(recordLine).size(), size / 52) << size;
        }
        EXPECT_EQ(log.lines.filter(QStringLiteral("Unvollständiger Satz")).size(), size % 52 != 0 ? 1 : 0);
    }

    // Time files: garbage, very long lines, no final line end.
    for (int round = 0; round < 15; ++round) {
        QByteArray bytes;
        const int parts = 1 + int(random() % 20);
        for (int p = 0; p < parts; ++p) {
            switch (random() % 4) {
            case 0:
                for (int i = 0; i < 1 + int(random() % 40); ++i)
                    bytes += char(random());
                break;
            case 1:
                // A number of 100,000 digits, far beyond any integer type, checks that length
                // alone breaks nothing.
                bytes += QByteArray(100000, char('0' + random() % 10)) + ";101";
                break;
            case 2:
                bytes += QByteArray::number(anyInt()) + ';' + QByteArray::number(pickValue());
                break;
            default:
                // Start numbers 101 to 105 with times below 100 s, so that some lines are likely
                // to be booked.
                bytes += QByteArray::number(qint64(random() % 100000)) + ";10" + char('1' + random() % 5);
            }
            bytes += random() % 2 ? "\r\n" : (random() % 2 ? "\r" : "\n");
        }
        // Takes off one byte: a single line end disappears, while \r\n is left as a lone \r.
        if (random() % 2)
            bytes.chop(1);
        const ImportRun run = timeFile(bytes, 1);
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(run.counts.total, run.counts.ok + run.counts.errors);
        // Counts the lines that are not blank, independently of the import. Blank ones add 0, so
        // an extra split at a line end would not change the result.
        QByteArray unified = bytes;
        unified.replace("\r\n", "\n").replace('\r', '\n');
        qint64 used = 0;
        for (const QByteArray &line : unified.split('\n'))
            used += line.trimmed().isEmpty() ? 0 : 1;
        // Each line that is not blank is either refused while reading, with a "Zeile" message, or
        // handed to the booking and counted in the total. In the time-file test above that is 4 +
        // 5 = 9 of eleven lines.
        EXPECT_EQ(run.counts.total + log.lines.filter(QStringLiteral("-E- Zeile ")).size(), used);
    }
}

} // namespace

/*
 * Checks how milliseconds become ranking units and clock texts, plus the rules for scoring mode,
 * record note, time entry and two-digit years. In the resolution tables the column index is also
 * the index into kCodes. Two settings with the same key but different sections steer the two
 * conversions. A test that depends on settings creates its TempFolder first and checks an absent
 * setting before it writes one.
 */
#include "core/timetext.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kApp = appTitle();

// Sets the code that PRJ_MillSekToUnit reads; only the section LastUser keeps it apart from the
// one setListResolution writes.
void setRankingResolution(const QString &code)
{
    settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Auflösung"), code);
}

void setListResolution(const QString &code)
{
    settings::SaveSetting(kApp, QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), code);
}

// Each resolution column of the tables below.
const QStringList kCodes = {QStringLiteral("MillSek"), QStringLiteral("HundSek"), QStringLiteral("ZehnSek"),
                            QStringLiteral("Sek")};

// The loops index expected with r up to kCodes.size(), so the values must follow the order of
// kCodes, and a further code needs a further column here and in TextCase.
struct ReductionCase {
    qint64 ms;
    qint64 expected[4]; // MillSek, HundSek, ZehnSek, Sek
};

// Each column is rounded from the milliseconds, not from the finer column: 12501 ms is 12.501 s
// and gives 13, whereas its 125 tenths would give 12.5 and, to even, 12.
const ReductionCase kReductions[] = {
    {12345, {12345, 1234, 123, 12}}, // 1234.5 to even
    {12355, {12355, 1236, 124, 12}}, // 1235.5 to even
    {12500, {12500, 1250, 125, 12}}, // 12.5 to even
    {13500, {13500, 1350, 135, 14}}, // 13.5 to even
    {12350, {12350, 1235, 124, 12}}, // 123.5 to even
    {12499, {12499, 1250, 125, 12}}, {12501, {12501, 1250, 125, 13}}, {0, {0, 0, 0, 0}},
};

TEST(RankingReduction, RoundsHalvesToEvenAtEveryResolution)
{
    TempFolder folder;
    for (int r = 0; r < kCodes.size(); ++r) {
        setRankingResolution(kCodes[r]);
        for (const auto &c : kReductions)
            EXPECT_EQ(PRJ_MillSekToUnit(c.ms), c.expected[r]) << c.ms << " ms at " << kCodes[r].toStdString();
    }
}

TEST(RankingReduction, UnknownOrMissingCodeMeansWholeSeconds)
{
    TempFolder folder;
    // Has to run before the loop writes a code. The fallback still rounds: 13.5 goes to the even
    // 14, where cutting would give 13.
    EXPECT_EQ(PRJ_MillSekToUnit(13500), 14) << "setting absent";
    for (const QString &code : {QStringLiteral("millsek"), QStringLiteral("MILLSEK"), QString(),
                                QStringLiteral(" MillSek"), QStringLiteral("Zehntel")}) {
        setRankingResolution(code);
        EXPECT_EQ(PRJ_MillSekToUnit(12345), 12) << code.toStdString();
    }
}

// The two settings hold different codes, so the result tells which one was read: MillSek would
// give 12345.
TEST(RankingReduction, ReadsTheRankingSettingNotTheListSetting)
{
    TempFolder folder;
    setRankingResolution(QStringLiteral("HundSek"));
    setListResolution(QStringLiteral("MillSek"));
    EXPECT_EQ(PRJ_MillSekToUnit(12345), 1234);
    setRankingResolution(QStringLiteral("Sek"));
    EXPECT_EQ(PRJ_MillSekToUnit(12345), 12) << "a changed setting applies from the next call";
}

// The resolution is passed as an argument, so no setting or folder is needed.
TEST(RankingReduction, TimesBeyond32BitsStayExact)
{
    EXPECT_EQ(millSekToUnit(5'000'000'000LL, Resolution::Sek), 5'000'000);
    EXPECT_EQ(millSekToUnit(5'000'000'005LL, Resolution::HundSek), 500'000'000); // 500000000.5 to even
}

struct TextCase {
    QVariant ms;
    const char *expected[4]; // MillSek, HundSek, ZehnSek, Sek
};

// A null value gives 00:00:00 without a fraction at every resolution, while 0 gets the fraction of
// its column. Rounding can carry: 59985 ms is 599.85 tenths, which rounds to 600 and prints
// 00:01:00,0. Hours run on past 24: 3,000,000,000 ms is 833 hours and 1200 s, hence 833:20:00.
const TextCase kTexts[] = {
    {QVariant(), {"00:00:00", "00:00:00", "00:00:00", "00:00:00"}},
    {0, {"00:00:00,000", "00:00:00,00", "00:00:00,0", "00:00:00"}},
    {3723456, {"01:02:03,456", "01:02:03,46", "01:02:03,5", "01:02:03"}},
    {59996, {"00:00:59,996", "00:01:00,00", "00:01:00,0", "00:00:59"}},   // carry into the next second
    {59995, {"00:00:59,995", "00:01:00,00", "00:01:00,0", "00:00:59"}},   // 99.5 to even is 100: carry
    {59985, {"00:00:59,985", "00:00:59,98", "00:01:00,0", "00:00:59"}},   // 98.5 to even stays 98
    {3599950, {"00:59:59,950", "00:59:59,95", "01:00:00,0", "00:59:59"}}, // carry through minutes and hours
    {12025, {"00:00:12,025", "00:00:12,02", "00:00:12,0", "00:00:12"}},   // 2.5 to even
    {12035, {"00:00:12,035", "00:00:12,04", "00:00:12,0", "00:00:12"}},   // 3.5 to even
    {12250, {"00:00:12,250", "00:00:12,25", "00:00:12,2", "00:00:12"}},   // 2.5 tenths to even
    {12999, {"00:00:12,999", "00:00:13,00", "00:00:13,0", "00:00:12"}},   // whole seconds cut, never rounded
    {65007, {"00:01:05,007", "00:01:05,01", "00:01:05,0", "00:01:05"}},
    {90000000, {"25:00:00,000", "25:00:00,00", "25:00:00,0", "25:00:00"}},
    {360000000.0, {"100:00:00,000", "100:00:00,00", "100:00:00,0", "100:00:00"}}, // a double field
    {QStringLiteral("65007"), {"00:01:05,007", "00:01:05,01", "00:01:05,0", "00:01:05"}},
    {qint64(3'000'000'000LL), {"833:20:00,000", "833:20:00,00", "833:20:00,0", "833:20:00"}},
    // Whole numbers of every width and sign are times, not "no number".
    {QVariant::fromValue(long(59996)), {"00:00:59,996", "00:01:00,00", "00:01:00,0", "00:00:59"}},
    {QVariant::fromValue(qulonglong(59996)), {"00:00:59,996", "00:01:00,00", "00:01:00,0", "00:00:59"}},
};

// The ranking code stays at MillSek in all passes, so a text built from it would show three
// decimals and fail at the other codes.
TEST(TimeText, EveryResolutionFromTheListSetting)
{
    TempFolder folder;
    ScriptedUiGuard ui;                              // any error dialog fails the test
    setRankingResolution(QStringLiteral("MillSek")); // must not matter
    for (int r = 0; r < kCodes.size(); ++r) {
        setListResolution(kCodes[r]);
        for (const auto &c : kTexts)
            EXPECT_EQ(PRJ_GetTimeText(c.ms), QString::fromLatin1(c.expected[r]))
                << c.ms.toString().toStdString() << " at " << kCodes[r].toStdString();
    }
}

TEST(TimeText, UnknownCodeAndAbsentSettingGiveWholeSeconds)
{
    TempFolder folder;
    EXPECT_EQ(PRJ_GetTimeText(3723456), QStringLiteral("01:02:03"));
    setListResolution(QStringLiteral("millsek"));
    EXPECT_EQ(PRJ_GetTimeText(3723456), QStringLiteral("01:02:03"));
}

// Text that is no number is treated like 0, not like a null value: the result carries the two
// decimals of HundSek.
TEST(TimeText, NoNumberIsReportedAndCountsAsZero)
{
    TempFolder folder;
    setListResolution(QStringLiteral("HundSek"));
    ScriptedUiGuard ui;
    ui->answerError(QStringLiteral("w"), QStringLiteral("PRJ_GetTimeText"));
    EXPECT_EQ(PRJ_GetTimeText(QStringLiteral("zwölf")), QStringLiteral("00:00:00,00"));
    // Stops on a wrong count, because the next checks read errors()[0].
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler in Funktion!"));
    EXPECT_EQ(ui->errors()[0].number, 13);
}

// Hours are never wrapped and have at least two digits: 359999999 s is 99999 hours and 3599 s,
// hence 99999:59:59.
TEST(SecToTime, FieldsAndLeadingZeros)
{
    const struct {
        qint64 seconds;
        const char *expected;
    } cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {60, "00:01:00"},
        {3599, "00:59:59"},
        {3600, "01:00:00"},
        {3723, "01:02:03"},
        {90000, "25:00:00"},
        {360000, "100:00:00"},
        {359999999, "99999:59:59"},
        {360000000, "100000:00:00"},
        {-75, "00:-01:-15"}, // each field truncated
                             // toward zero, with its
                             // own sign
    };
    for (const auto &c : cases)
        EXPECT_EQ(PRJ_SecToTime(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

// The mode is compared as text, not as a number, so "01" is not gross. The absent key has to be
// checked before the first SaveSetting.
TEST(ScoringBasis, GrossExactlyWhenTheModeIsOne)
{
    TempFolder folder;
    EXPECT_TRUE(PRJ_IsBruttoWertung()) << "absent key means gross";
    const struct {
        const char *mode;
        bool gross;
    } cases[] = {{"1", true}, {"2", false}, {" 1", false}, {"", false}, {"01", false}};
    for (const auto &c : cases) {
        settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"),
                              QString::fromLatin1(c.mode));
        EXPECT_EQ(PRJ_IsBruttoWertung(), c.gross) << '"' << c.mode << '"';
    }
}

// Anything but a noted win gives an empty string. Times are compared by value: 0:35:10, with its
// single hour digit, is 2110 s and beats 2112 s, although as text it would sort after 00:35:12.
TEST(RecordNote, OnlyAWinnerStrictlyUnderAValidRecord)
{
    const QString note = QStringLiteral("Streckenrekord!");
    const struct {
        qint64 place;
        const char *time;
        const char *record;
        bool noted;
    } cases[] = {
        {1, "00:35:10", "00:35:12", true},    {1, "0:35:10", "00:35:12", true},
        {2, "00:35:10", "00:35:12", false},   // not the winner
        {1, "00:35:12", "00:35:12", false},   // equal is no record
        {1, "00:35:13", "00:35:12", false},   // slower
        {1, "00:35:10", " ", false},          // no record time
        {1, "00:35:10", "", false},           // no record time
        {1, "25:00:00", "26:00:00", false},   // 24 hours or more is no time of day
        {1, "00:35:10", "abc", false},        // record no time
        {1, "-", "00:35:12", false},          // time no time
        {1, "00:35:10,5", "00:35:12", false}, // a fraction is no time of day
        {0, "00:35:10", "00:35:12", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PRJ_GetMeisterText(c.place, QString::fromLatin1(c.time), QString::fromLatin1(c.record), note),
                  c.noted ? note : QString())
            << c.place << ' ' << c.time << " vs " << c.record;
}

TEST(ValidTime, OnlyCompleteTimesOfDayInRange)
{
    struct Case {
        const char *text;
        // Optional because 0 is a valid result: midnight gives 0 seconds, a refused text gives no
        // value.
        std::optional<int> seconds;
    };
    const Case cases[] = {
        {"00:00:00", 0},
        {"06:00:00", 21600},
        {"23:59:59", 86399},
        {"24:00:00", std::nullopt},
        {"12:60:00", std::nullopt},
        {"12:00:60", std::nullopt},
        {"12:3_:00", std::nullopt},
        {"__:__:__", std::nullopt},
        {"1:02:03", std::nullopt},
        {" 01:02:03", std::nullopt},
        {"01:02:03 ", std::nullopt},
        {"", std::nullopt},
        {"01.02.03", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(timeTextSeconds(QString::fromUtf8(c.text)), c.seconds);
        EXPECT_EQ(isValidTimeText(QString::fromUtf8(c.text)), c.seconds.has_value());
    }
}

// The limit is 6 * 3600 * 1000 = 21,600,000 ms. The last value guards the parameter's width: cut
// to 32 bits, 1 << 40 would be 0 and pass.
TEST(EntryTime, SixHoursPassAndAnythingAboveIsRefused)
{
    EXPECT_FALSE(exceedsEntryTime(0));
    EXPECT_FALSE(exceedsEntryTime(21'600'000));
    EXPECT_TRUE(exceedsEntryTime(21'600'001));
    EXPECT_TRUE(exceedsEntryTime(qint64(1) << 40));
}

} // namespace

// The reference year is an argument, so the results do not depend on the clock. Digits equal to
// its own stay in its century.
TEST(TwoDigitYears, AboveThisYearsDigitsIsTheLastCentury)
{
    EXPECT_EQ(fullYearOfTwoDigits(26, 2026), 2026);
    EXPECT_EQ(fullYearOfTwoDigits(27, 2026), 1927);
    EXPECT_EQ(fullYearOfTwoDigits(0, 2026), 2000);
    EXPECT_EQ(fullYearOfTwoDigits(99, 2026), 1999);
}

#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Times are whole milliseconds. A resolution decides how finely they are shown in
// lists (setting Auflösung of Listendruck) and how finely ties are decided in the
// ranking (setting Auflösung of LastUser). The two settings are independent.
enum class Resolution { MillSek, HundSek, ZehnSek, Sek };

// "MillSek", "HundSek", "ZehnSek" exactly as written; anything else (other letter
// case and the empty text included) is whole seconds.
Resolution resolutionFromCode(const QString &code);
Resolution rankingResolution(); // LastUser/Auflösung
Resolution listResolution();    // Listendruck/Auflösung

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14);
// AppError Overflow beyond 64 bits.
qint64 roundToWhole(double value);

// The time in units of the given resolution, rounded halves to even.
qint64 millSekToUnit(qint64 ms, Resolution resolution);

// The time in units of the ranking resolution; reads the setting on every call.
qint64 PRJ_MillSekToUnit(qint64 ms);

// Time text at the given resolution: "hh:mm:ss" plus ",f", ",ff" or ",fff".
// Whole seconds are cut off, never rounded; a rounded fraction that reaches the
// next second carries into it. Null gives "00:00:00" at every resolution. A value
// that is no number is reported through the common error dialog and counts as 0.
QString timeText(const QVariant &ms, Resolution resolution);

// Time text at the list resolution; reads the setting on every call.
QString PRJ_GetTimeText(const QVariant &ms);

// The full year of a two-digit year: above the current year's last two digits
// it lies in the last century (19yy), otherwise in this one (20yy).
int fullYearOfTwoDigits(int twoDigits, int currentYear);
// A typed birth year: two digits (blanks around them ignored) become the full
// year as text; any other text comes back unchanged.
QString fullBirthYearText(const QString &text, int currentYear);

// Hours, minutes and seconds, each at least two digits; hours do not wrap at 24.
QString PRJ_SecToTime(qint64 seconds);

// A time in the three forms an entry keeps it: milliseconds, whole seconds
// (halves to the even number) and "hh:mm:ss" of those seconds.
struct TimeForms {
    qint64 ms = 0;
    qint64 seconds = 0;
    QString text;
};
TimeForms timeForms(qint64 ms);

// A time of day written "hh:mm:ss": exactly eight characters, two digits each,
// hours 00 to 23, minutes and seconds 00 to 59. A text that still shows a
// prompt of a masked box or has any other form is no valid time.
bool isValidTimeText(const QString &text);
// Seconds from 00:00:00 of a valid time text; nullopt for any other text.
std::optional<int> timeTextSeconds(const QString &text);
// Milliseconds of a typed time: a valid time text, optionally followed by ","
// and a fraction of one (tenths), two (hundredths) or three (milliseconds)
// digits. A fraction of another length or with other characters counts as 0;
// anything after a second "," is ignored. nullopt when the part before the ","
// is no valid time text.
std::optional<qint64> timeTextMillSek(const QString &text);

// The longest time the results screen and quick entry take: six hours.
// 06:00:00 (21,600,000 ms) passes, anything above is refused with
// kEntryTimeTooLong.
inline constexpr qint64 kMaxEntryTimeMs = 21'600'000;
inline bool exceedsEntryTime(qint64 ms)
{
    return ms > kMaxEntryTimeMs;
}
inline const QString kEntryTimeTooLong =
    QStringLiteral("Ungültige Zeit! Es können nur Zeiten bis 6 Stunden erfasst werden!");

// True when places are decided on gross times (LastUser/Wertungsmodus is "1",
// the default); otherwise on net times.
bool PRJ_IsBruttoWertung();

// The note when a class winner (place 1) beat the record time: both texts must be
// valid times of day and the time strictly earlier than the record. Otherwise "".
QString PRJ_GetMeisterText(qint64 place, const QString &timeText, const QString &recordTimeText,
                           const QString &noteText);

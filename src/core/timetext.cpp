/*
 * Turns milliseconds into time texts and ranking units, and reads times, dates and birth years
 * back from text. For display, PRJ_GetTimeText picks the list resolution, timeText splits the
 * value into seconds and thousandths, and PRJ_SecToTime writes the seconds. The ranking takes a
 * separate path through millSekToUnit and roundToWhole, which rounds where the display cuts off:
 * at whole seconds 1,700 ms shows as "00:00:01" but counts as 2. Bad input ends as an AppError in
 * the number routines and as an empty optional in the text readers.
 */
#include "core/timetext.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// At least width digits; a negative value keeps its own minus sign in front.
QString fixedDigits(qint64 value, int width)
{
    // The sign is put on after the padding and does not count towards the width: -5 at width 3
    // gives "-005".
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(width, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

AppError typeMismatch()
{
    return AppError(err::TypeMismatch, appTitle(), QStringLiteral("Typen unverträglich"));
}

AppError overflow()
{
    return AppError(err::Overflow, appTitle(), QStringLiteral("Überlauf"));
}

// Whole milliseconds of a value that may be a number or a number written as text.
qint64 wholeMillSek(const QVariant &value)
{
    double v = 0;
    // Integer types bypass the double below, which holds whole numbers exactly only up to 2^53. A
    // type not listed, such as a date or a bool, is a type mismatch.
    switch (value.metaType().id()) {
    // The cells of the rows read: straight from the value, a grid formats tens of thousands.
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(value.constData());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Larger values would turn negative in the cast to a signed number.
        if (value.toULongLong() > qulonglong(std::numeric_limits<qint64>::max()))
            throw overflow();
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        v = value.toDouble();
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The C form goes first, so "1.500" is 1.5 and not 1500; the German form gets only what
        // that refuses, such as "1,5" or "1.500,5".
        v = text.toDouble(&ok);
        if (!ok)
            v = QLocale(QLocale::German).toDouble(text, &ok);
        if (!ok)
            throw typeMismatch();
        break;
    }
    default:
        throw typeMismatch();
    }
    // Must precede the cast, which is undefined for NaN, infinity and values outside 64 bits.
    if (!std::isfinite(v) || std::fabs(v) >= 9.0e18)
        throw overflow();
    // Cuts towards zero: 1999.9 gives 1999, -0.5 gives 0.
    return static_cast<qint64>(std::trunc(v));
}

// Dates and times as the platform's date test accepts them in German forms; a
// time alone lies on the zero date. Hours of 24 or more are no time of day.
std::optional<QDateTime> parseDateOrTime(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression timeRe(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    static const QRegularExpression dateRe(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?))?$"));
    static const QRegularExpression isoRe(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?))?$"));
    auto parseTime = [](const QString &t) -> std::optional<QTime> {
        const auto m = timeRe.match(t);
        if (!m.hasMatch())
            return std::nullopt;
        // The pattern admits any two digits; QTime is what refuses "24:00" or "12:60".
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(),
                         m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!time.isValid())
            return std::nullopt;
        return time;
    };
    // Bare times share one date, so comparing two of them compares the times of day.
    if (const auto t = parseTime(text))
        return QDateTime(QDate(1899, 12, 30), *t);
    auto withTime = [&](const QDate &date, const QString &timePart) -> std::optional<QDateTime> {
        if (!date.isValid())
            return std::nullopt;
        if (timePart.isEmpty())
            return QDateTime(date, QTime(0, 0));
        const auto t = parseTime(timePart);
        if (!t)
            return std::nullopt;
        return QDateTime(date, *t);
    };
    if (const auto m = dateRe.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Decided by the number of digits written, not by the value. The boundary is fixed, 29
        // gives 2029 and 30 gives 1930, unlike fullYearOfTwoDigits, which moves with the current
        // year.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        return withTime(QDate(year, m.captured(2).toInt(), m.captured(1).toInt()), m.captured(4));
    }
    if (const auto m = isoRe.match(text); m.hasMatch())
        return withTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()), m.captured(4));
    return std::nullopt;
}

} // namespace

Resolution resolutionFromCode(const QString &code)
{
    if (code == QLatin1String("MillSek"))
        return Resolution::MillSek;
    if (code == QLatin1String("HundSek"))
        return Resolution::HundSek;
    if (code == QLatin1String("ZehnSek"))
        return Resolution::ZehnSek;
    return Resolution::Sek;
}

Resolution rankingResolution()
{
    return resolutionFromCode(rankingResolutionCode());
}

Resolution listResolution()
{
    return resolutionFromCode(listResolutionCode());
}

qint64 roundToWhole(double value)
{
    const double result = roundHalfEven(value);
    // Written as a negated comparison so that NaN, for which every ordering test is false, throws
    // too. The limit lies just below 2^63, which keeps the cast in range.
    if (!(std::fabs(result) < 9.2e18))
        throw overflow();
    return static_cast<qint64>(result);
}

qint64 millSekToUnit(qint64 ms, Resolution resolution)
{
    // 12,345 ms gives 12345, 1234 (from 1234.5, half to even), 123 or 12 units, from the finest
    // resolution to the coarsest.
    switch (resolution) {
    case Resolution::MillSek:
        return ms;
    case Resolution::HundSek:
        return roundToWhole(static_cast<double>(ms) / 10.0);
    case Resolution::ZehnSek:
        return roundToWhole(static_cast<double>(ms) / 100.0);
    case Resolution::Sek:
        break;
    }
    return roundToWhole(static_cast<double>(ms) / 1000.0);
}

qint64 PRJ_MillSekToUnit(qint64 ms)
{
    return millSekToUnit(ms, rankingResolution());
}

QString timeText(const QVariant &ms, Resolution resolution)
{
    // Tested before the conversion, where an invalid variant would count as a type mismatch and
    // bring up the error dialog for a time that is merely absent.
    if (!ms.isValid() || ms.isNull())
        return QStringLiteral("00:00:00");

    qint64 seconds = 0;
    qint64 thousandths = 0;
    try {
        const qint64 value = wholeMillSek(ms);
        // Division and remainder both cut towards zero and share the sign: -1,500 ms gives -1 and
        // -500. That is why the carries below test both signs.
        seconds = value / 1000;
        thousandths = value % 1000;
    } catch (const AppError &e) {
        // The user is told; the text then shows 0 ms at the current resolution.
        PRJ_ShowError(e, QStringLiteral("Fehler in Funktion!"), QStringLiteral("PRJ_GetTimeText"));
    }

    switch (resolution) {
    case Resolution::MillSek:
        return PRJ_SecToTime(seconds) + QLatin1Char(',') + fixedDigits(thousandths, 3);
    case Resolution::HundSek: {
        // Only the fraction is rounded, so it can reach a full second: 59,996 ms gives 59 s and
        // 100 hundredths, which carry into "00:01:00,00".
        qint64 hundredths = roundToWhole(static_cast<double>(thousandths) / 10.0);
        if (hundredths == 100 || hundredths == -100) {
            seconds += hundredths / 100;
            hundredths = 0;
        }
        return PRJ_SecToTime(seconds) + QLatin1Char(',') + fixedDigits(hundredths, 2);
    }
    case Resolution::ZehnSek: {
        // 1,950 ms gives 9.5, rounded to 10 tenths and carried into "00:00:02,0"; 1,250 ms gives
        // 2.5, rounded to 2, hence "00:00:01,2".
        qint64 tenths = roundToWhole(static_cast<double>(thousandths) / 100.0);
        if (tenths == 10 || tenths == -10) {
            seconds += tenths / 10;
            tenths = 0;
        }
        return PRJ_SecToTime(seconds) + QLatin1Char(',') + fixedDigits(tenths, 1);
    }
    case Resolution::Sek:
        break;
    }
    return PRJ_SecToTime(seconds);
}

QString PRJ_GetTimeText(const QVariant &ms)
{
    // timeText would return the same text; testing here saves reading the setting for empty cells.
    if (!ms.isValid() || ms.isNull())
        return QStringLiteral("00:00:00");
    return timeText(ms, listResolution());
}

QString PRJ_SecToTime(qint64 seconds)
{
    // The limit is 100,000 hours, so the hours have at most five digits and the text at most 11 of
    // the 16 characters. Negative and larger values take the general way below.
    if (seconds >= 0 && seconds < 360'000'000) {
        // The common case, built in place in one allocation: the lists and the
        // results screen format tens of thousands of times.
        const int minutes = int(seconds / 60 % 60);
        const int rest = int(seconds % 60);
        char16_t text[16];
        int n = 0;
        char16_t hours[8];
        int digits = 0;
        // Digits come out lowest first and at least two are made; the next loop reverses them.
        // 3,725 s stores '1', '0' and so writes "01", then ":02:05".
        for (qint64 h = seconds / 3600; h > 0 || digits < 2; h /= 10)
            hours[digits++] = char16_t(u'0' + h % 10);
        while (digits > 0)
            text[n++] = hours[--digits];
        for (const int part : {minutes, rest}) {
            text[n++] = u':';
            text[n++] = char16_t(u'0' + part / 10);
            text[n++] = char16_t(u'0' + part % 10);
        }
        return QString(reinterpret_cast<const QChar *>(text), n);
    }
    const qint64 hours = seconds / 3600;
    // Minutes and seconds are what the larger units leave over: 360,003,725 s is 100001 hours, 2
    // minutes and 5 seconds.
    const qint64 minutes = seconds / 60 - 60 * hours;
    const qint64 rest = seconds - 60 * minutes - 3600 * hours;
    return fixedDigits(hours, 2) + QLatin1Char(':') + fixedDigits(minutes, 2) + QLatin1Char(':') + fixedDigits(rest, 2);
}

TimeForms timeForms(qint64 ms)
{
    TimeForms forms;
    forms.ms = ms;
    // Rounded, not cut off: 1,500 ms gives 2 s and "00:00:02", where timeText at whole seconds
    // shows "00:00:01". The text is built from these seconds so that the two agree.
    forms.seconds = millSekToUnit(ms, Resolution::Sek);
    forms.text = PRJ_SecToTime(forms.seconds);
    return forms;
}

bool PRJ_IsBruttoWertung()
{
    return scoringBasisSetting() == QLatin1String("1");
}

QString PRJ_GetMeisterText(qint64 place, const QString &timeText, const QString &recordTimeText,
                           const QString &noteText)
{
    if (place != 1 || recordTimeText.trimmed().isEmpty())
        return QString();
    const auto record = parseDateOrTime(recordTimeText);
    const auto time = parseDateOrTime(timeText);
    if (!record || !time)
        return QString();
    // Equalling the record earns no note. Both texts went through parseDateOrTime, so "1:02" means
    // one hour and two minutes, and a text with a fraction after a comma does not parse and gives
    // no note.
    return *time < *record ? noteText : QString();
}

int fullYearOfTwoDigits(int twoDigits, int currentYear)
{
    // With 2025 as the current year, 25 gives 2025 and 26 gives 1926.
    return twoDigits + (twoDigits > currentYear % 100 ? 1900 : 2000);
}

QString fullBirthYearText(const QString &text, int currentYear)
{
    const QString t = text.trimmed();
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    if (!twoDigits.match(t).hasMatch())
        return text;
    return QString::number(fullYearOfTwoDigits(t.toInt(), currentYear));
}

std::optional<int> timeTextSeconds(const QString &text)
{
    // The length test comes first because the fixed positions read here and in the loop need all
    // eight characters.
    if (text.size() != 8 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':'))
        return std::nullopt;
    int parts[3];
    for (int p = 0; p < 3; ++p) {
        const QChar a = text[p * 3];
        const QChar b = text[p * 3 + 1];
        // Compared with '0' and '9' instead of asking isDigit, since the subtraction below is
        // right for ASCII digits alone.
        if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9'))
            return std::nullopt;
        parts[p] = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    // "01:02:05" gives 3600 + 120 + 5 = 3725.
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

bool isValidTimeText(const QString &text)
{
    return timeTextSeconds(text).has_value();
}

std::optional<qint64> timeTextMillSek(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const std::optional<int> seconds = timeTextSeconds(comma < 0 ? text : text.left(comma));
    if (!seconds)
        return std::nullopt;
    qint64 fraction = 0;
    if (comma >= 0) {
        const QString digits = text.mid(comma + 1).section(QLatin1Char(','), 0, 0);
        // all_of is true for an empty text, so a trailing "," is caught by the length test that
        // follows.
        const bool allDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        // The scale follows the number of digits, leading zeros included: "5" is 500 ms, "05" is
        // 50 ms, "005" is 5 ms.
        if (allDigits && digits.size() >= 1 && digits.size() <= 3)
            fraction = digits.toLongLong() * (digits.size() == 1 ? 100 : digits.size() == 2 ? 10 : 1);
    }
    return 1000 * qint64(*seconds) + fraction;
}

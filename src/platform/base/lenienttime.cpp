/*
 * Reads a time or a date by trying fixed forms in turn and returning the first valid result.
 */
#include "platform/base/lenienttime.h"

QTime lenientTimeOfDay(const QString &text, SecondFraction fraction)
{
    static constexpr QStringView forms[] = {kTimeOfDayForm, u"H:mm:ss", u"HH:mm", u"H:mm"};
    for (const QStringView form : forms) {
        const QTime time = QTime::fromString(text, form);
        if (time.isValid())
            return time;
    }
    // Tried last and only on request; its result goes back unchecked, so it may be invalid.
    if (fraction == SecondFraction::Milliseconds)
        return QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
    return QTime();
}

QDate lenientDate(const QString &text)
{
    for (const QStringView form : kLenientDateForms) {
        const QDate date = QDate::fromString(text, form);
        if (date.isValid())
            return date;
    }
    return QDate();
}

#include "platform/base/lenienttime.h"

QTime lenientTimeOfDay(const QString &text, SecondFraction fraction)
{
    for (const char *form : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(text, QString::fromLatin1(form));
        if (time.isValid())
            return time;
    }
    if (fraction == SecondFraction::Milliseconds)
        return QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
    return QTime();
}

QDate lenientDate(const QString &text)
{
    for (const char *form : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(form));
        if (date.isValid())
            return date;
    }
    return QDate();
}

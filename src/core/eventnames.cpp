#include "core/eventnames.h"

QString eventNameWithPlace(const QString &name, const QString &place)
{
    return name + QLatin1Char(' ') + place;
}

QString eventNameWithDate(const QString &withPlace, const QString &day)
{
    return day.isEmpty() ? withPlace : QStringLiteral("%1 (%2)").arg(withPlace, day);
}

#include "core/eventnames.h"

#include <QHash>

QString eventNameWithPlace(const QString &name, const QString &place)
{
    return name + QLatin1Char(' ') + place;
}

QString eventNameWithDate(const QString &withPlace, const QString &day)
{
    return day.isEmpty() ? withPlace : QStringLiteral("%1 (%2)").arg(withPlace, day);
}

QStringList eventsApart(const std::vector<EventNaming> &events, EventsNamed least)
{
    const auto folded = [](const QString &text) { return text.toCaseFolded(); };
    QStringList names;
    QStringList withPlaces;
    QHash<QString, int> ofName;
    QHash<QString, int> ofPlace;
    for (const EventNaming &event : events) {
        names << event.name.trimmed();
        withPlaces << eventNameWithPlace(names.back(), event.place.trimmed()).trimmed();
        ++ofName[folded(names.back())];
        ++ofPlace[folded(withPlaces.back())];
    }
    QStringList texts;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const qsizetype at = qsizetype(i);
        if (least == EventsNamed::ByName && ofName.value(folded(names[at])) < 2)
            texts << names[at];
        else if (ofPlace.value(folded(withPlaces[at])) < 2)
            texts << withPlaces[at];
        else
            texts << eventNameWithDate(withPlaces[at], events[i].day);
    }
    return texts;
}

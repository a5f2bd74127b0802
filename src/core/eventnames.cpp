/*
 * Builds the texts that tell events apart, adding place and date where shorter texts would clash.
 * eventsApart first counts compare keys over the whole list, then picks each event's text from
 * those counts. placeKey gives the place part of those keys.
 */
#include "core/eventnames.h"

#include <QHash>

QString eventNameWithPlace(const QString &name, const QString &place)
{
    return name + QLatin1Char(' ') + place;
}

QString eventNameWithDate(const QString &withPlace, const QString &day)
{
    // One arg call fills both places, so a "%2" inside the name is not taken for a placeholder.
    return day.isEmpty() ? withPlace : QStringLiteral("%1 (%2)").arg(withPlace, day);
}

QString placeKey(const QString &place)
{
    // Only the first "/" splits: "21244 / Buchholz / Nord" becomes "21244/buchholz / nord".
    const qsizetype slash = place.indexOf(QLatin1Char('/'));
    const QString key =
        slash < 0 ? place.trimmed() : place.left(slash).trimmed() + QLatin1Char('/') + place.mid(slash + 1).trimmed();
    return key.toCaseFolded();
}

QStringList eventsApart(const std::vector<EventNaming> &events, EventsNamed least)
{
    QStringList names;
    QStringList withPlaces;
    QStringList nameKeys;
    QStringList nameAndPlaceKeys;
    QHash<QString, int> ofName;
    QHash<QString, int> ofPlace;
    for (const EventNaming &event : events) {
        names << event.name.trimmed();
        // The outer trim drops the blank left when name or place is empty.
        withPlaces << eventNameWithPlace(names.back(), event.place.trimmed()).trimmed();
        nameKeys << names.back().toCaseFolded();
        nameAndPlaceKeys << nameKeys.back() + QLatin1Char('\n') + placeKey(event.place);
        ++ofName[nameKeys.back()];
        ++ofPlace[nameAndPlaceKeys.back()];
    }
    QStringList texts;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const qsizetype at = qsizetype(i);
        // The counts include the event itself, so below 2 means no other bears it.
        if (least == EventsNamed::ByName && ofName.value(nameKeys[at]) < 2)
            texts << names[at];
        else if (ofPlace.value(nameAndPlaceKeys[at]) < 2)
            texts << withPlaces[at];
        else
            texts << eventNameWithDate(withPlaces[at], events[i].day);
    }
    return texts;
}

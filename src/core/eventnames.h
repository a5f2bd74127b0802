#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// How an event is named where another bears its name: the event lists and the
// messages that name a race of one of two events of one name say it alike.

// The event's name with its place: "Stadtlauf 21244/Buchholz".
QString eventNameWithPlace(const QString &name, const QString &place);
// Where the place tells two events of one name no apart, their dates do:
// "Stadtlauf 21244/Buchholz (12.05.2024)"; without a date the name with its
// place alone.
QString eventNameWithDate(const QString &withPlace, const QString &day);

// A place as events are told apart by it: postcode and town (the parts of
// "postcode/town") each without the white space at its ends, whatever its
// kind, letter case aside; a place without "/" as a whole. "21244 / Buchholz"
// is the place of "21244/buchholz". Every comparison of two events' places
// goes by it.
QString placeKey(const QString &place);

// An event as it is named among others: its name, place and date as stored.
struct EventNaming {
    QString name;
    QString place;
    QString day;
};
// What a text naming an event says at least: its name, or its name with its
// place (a list that shows the places anyway).
enum class EventsNamed { ByName, WithPlace };
// What names each of the events, in their order, where they stand together:
// its name, trimmed, where no other of them bears it; else its name with its
// place; where another bears that too, with its date as well. Names are
// compared trimmed, case ignored, places by placeKey.
QStringList eventsApart(const std::vector<EventNaming> &events, EventsNamed least = EventsNamed::ByName);

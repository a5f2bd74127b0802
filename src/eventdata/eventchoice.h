#pragma once

#include <QString>
#include <optional>

// The choice of an event that the event-structure windows share: the texts of
// their event combos and what an event key names. The combos' rows are the
// windows' EventList (gui/eventlist.h).

inline const QString kAllEvents = QStringLiteral("Alle Veranstaltungen");
// What a key of no record shows.
inline const QString kUnknownKey = QStringLiteral("-?\?\?-");

struct EventNames {
    QString name;  // VA_Name
    QString place; // VA_Ort
};
// The event with that key; nullopt when there is none.
std::optional<EventNames> eventNames(qint32 vaRef);

// The information box when the current event no longer exists, naming where
// an event is made the current one.
void showChooseEventMessage();
// The information box of a window that needs an event in a file without any,
// naming where one is made and chosen.
void showCreateEventMessage();

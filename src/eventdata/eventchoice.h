#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

namespace widgets {
class DataCombo;
}

// The choice of an event that the event-structure windows share: the event
// combos and what an event key names.

inline const QString kAllEvents = QStringLiteral("Alle Veranstaltungen");
// What a key of no record shows.
inline const QString kUnknownKey = QStringLiteral("-?\?\?-");

// Empties the combos (columns "Beschreibung" and "REF") and adds one row per
// event of pS_VA_GetAllValues in the order returned, after a first row "Alle
// Veranstaltungen" with key 0 when allEventsRow. The text is VA_Name, with one
// blank and VA_Ort after it when withPlace. Returns the number of events.
int fillEventCombos(std::initializer_list<widgets::DataCombo *> combos, bool allEventsRow, bool withPlace = false);

struct EventNames {
    QString name;  // VA_Name
    QString place; // VA_Ort
};
// The event with that key; nullopt when there is none.
std::optional<EventNames> eventNames(qint32 vaRef);

// The information box when the current event no longer exists.
void showChooseEventMessage();

#pragma once

#include <QString>
#include <optional>

class QLineEdit;
namespace widgets {
class RowSet;
}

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
// What a row of an event (a race, a team) is held to before each write: its
// event is one of the file's. Refused as a rule of the program (AppError
// 3317) in the words of the two boxes above: in a file without events one is
// to be made first, else one chosen.
void requireEventOfRow(qint32 vaRef);
// A new row typed while the window showed no event of the file (there was
// none, or all were shown) belongs to the event the user then chooses: its
// event box takes the chosen key before the choice stores the row.
void giveEventToNewRow(const widgets::RowSet &rows, QLineEdit *eventBox, const QString &key);

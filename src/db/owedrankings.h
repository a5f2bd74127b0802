#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace dao {
class Database;
}

// Rankings the file owes. A write that can move places (an entry with a time
// added or deleted; the time, class or race of an entry with a time changed)
// marks the entry's age class in the table PlatzierungOffen, inside the
// writer's own transaction: triggers on Wertung write the mark, so no booking
// path can forget it and a write that is rolled back leaves none. A ranking
// clears the marks of its event in the transaction that writes the places
// (placement.h). Marks go with their class or event when either is deleted.
// One row per class and event rather than per event: a single save ranks only
// its classes, and the marks tell it which other classes of the event owe
// their places too.

inline const QString kOwedRankingTable = QStringLiteral("PlatzierungOffen");

// Adds the table and its triggers where the file lacks any of them (the
// schema upgrade); a file that has them is not written. Throws AppError.
void addOwedRankingMarks(dao::Database &db);

// The events that owe a ranking, by key, in key order; none in a file without
// the table (one the upgrade could not reach).
QList<qint32> owedRankingEvents(dao::Database &db);
// The age classes of the event that owe their places.
QSet<qint32> owedRankingClasses(dao::Database &db, qint32 eventKey);
// Clears the event's marks; call it inside the transaction that ranks it.
void clearOwedRanking(dao::Database &db, qint32 eventKey);

// Whether the event owes any ranking: one read of the marks by their key, so a
// window may ask it each time it shows places. False in a file without the
// table, as owedRankingClasses finds no class there.
bool owesRanking(dao::Database &db, qint32 eventKey);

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

// Whether the file keeps its owed rankings: it has the table and its three
// triggers. A file without them (an older one, or one whose upgrade could not
// add them) has kept no marks, so what it owes is unknown.
bool owedRankingsKnown(dao::Database &db);

// The schema upgrade, at every start: makes what the file lacks of the table,
// its index and its triggers, and replaces an index or trigger whose stored
// text is not the program's, in one transaction (a kill leaves the old ones or
// the new ones); the table keeps its rows. A file that has them all as the
// program makes them is read once and not written. Where the marks were unknown
// and the last run did not end cleanly (lastEndUnclean), every class with a
// timed entry is marked in the same transaction: what that run left unranked
// is owed, even if this start is killed before it ranks. The connection takes
// what the file owes from the marks it has after the upgrade. Throws AppError.
void addOwedRankingMarks(dao::Database &db, bool lastEndUnclean);

// At the start: the events that owe a ranking, by key, in key order: those the
// file marks; in a file whose marks are unknown every event with a timed entry
// after an unclean end (lastEndUnclean), else none.
QList<qint32> owedRankingEvents(dao::Database &db, bool lastEndUnclean);

// During a run, what the windows and outputs rank before they read places:
// what the file marks, or in a file whose marks are unknown (its upgrade
// could not add them) every class with a timed entry, since a booking of this
// run leaves no mark there. Whether the file keeps its marks is read once per
// connection (and after addOwedRankingMarks), not at each ask.
//
// The events that owe a ranking, by key, in key order.
QList<qint32> eventsOwingRanking(dao::Database &db);
// The age classes of the event that owe their places.
QSet<qint32> owedRankingClasses(dao::Database &db, qint32 eventKey);
// Whether the event owes any ranking: where the file keeps its marks one read
// of them by their key, so a window may ask it each time it shows places.
bool owesRanking(dao::Database &db, qint32 eventKey);

// Clears the event's marks; call it inside the transaction that ranks it.
void clearOwedRanking(dao::Database &db, qint32 eventKey);

#pragma once

#include "core/logsink.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// Age classes by key, as a change hands over the classes it touched.
using ClassKeys = QSet<qint32>;

// Re-ranks every timed entry of the event (by default the current event,
// setting Default VA of LastUser) per age class and writes each place to
// WT_Platz. Times are those of the scoring basis (gross or net), compared at
// the ranking resolution; equal reduced times in a class share a place and the
// next time gets its position (1, 1, 3). Entries of 1000 ms or less are not
// ranked and keep their place. A place equal to the stored one is not written
// again, except in a verbose run, whose log reports every update.
//
// Runs in one transaction (a savepoint inside the caller's), which also clears
// the event's owed-ranking marks (owedrankings.h): a failure throws the
// database's AppError and leaves every place and mark as it was. With verbose,
// two lines per ranked entry go to log (which may be null).
void PRJ_SetPlatzierung(LogSink *log, bool verbose, std::optional<qint32> eventKey = std::nullopt);

// The same ranking for the entries of the event in the given age classes only:
// what a change of one entry's time or class alters lies within its class (old
// and new). Classes of another event rank nothing; no class ranks nothing.
// The classes of the event that owe their places (owedRankingClasses: in a
// file whose marks are unknown, every class with a timed entry) are ranked
// with them, and the event's marks cleared in the same transaction.
// When the event's places are not known to follow the ranking of now (their
// first ranking in this run of the program, or since the file, the scoring
// basis or the ranking resolution changed), the whole event is ranked instead,
// so that a place never mixes two rules.
void PRJ_SetPlatzierung(const ClassKeys &classes, LogSink *log, bool verbose,
                        std::optional<qint32> eventKey = std::nullopt);

// Ranks what the file says the event owes, so that a run or a window reading
// its stored places reads right ones: only the classes marked as owing their
// places (owedrankings.h), in one transaction that clears the event's marks;
// the whole event only where this run ranked it under another scoring basis or
// ranking resolution than now. In a file whose marks are unknown every class
// with a timed entry owes its places: the whole event is ranked. Call it
// before the reading, outside any transaction of its own. Nothing owed (one
// read), or a file that may not be written: nothing is done. A failure throws
// the database's AppError; the marks stay.
void rankOwedPlaces(qint32 eventKey);
// The same for every event that owes a ranking (a window of the entries of
// every event).
void rankEveryOwedEvent();

// The age class an entry has in the file now; 0 when there is no such entry.
qint32 entryClassKey(qint32 wtRef);

// Turns split times into finish times: every entry of the event (by default
// the current one) that has split times gets their total (rounded halves to
// even) as gross and net time, milliseconds, whole seconds (rounded halves to
// even) and "hh:mm:ss", each entry written by its key, all in one transaction. Entries without split times
// keep their times; places are left to PRJ_SetPlatzierung. A total of 24 hours
// or more is no time of day and is not written: the start numbers of those
// entries come back. A failure throws the database's AppError and writes nothing.
QList<qint32> SumZwischenzeiten(std::optional<qint32> eventKey = std::nullopt);

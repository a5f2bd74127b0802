#pragma once

#include "core/logsink.h"

#include <QList>
#include <QString>

// Re-ranks every timed entry of the current event (setting Default VA of LastUser)
// per age class and writes each place to WT_Platz. Times are those of the scoring
// basis (gross or net), compared at the ranking resolution; equal reduced times in
// a class share a place and the next time gets its position (1, 1, 3). Entries of
// 1000 ms or less are not ranked and keep their place.
//
// Runs in one transaction (a savepoint inside the caller's): a failure throws the
// database's AppError and leaves every place as it was. With verbose, two lines
// per ranked entry go to log (which may be null).
void PRJ_SetPlatzierung(LogSink *log, bool verbose);

// Turns split times into finish times: every entry of the current event that has
// split times gets their total (rounded halves to even) as gross and net time,
// milliseconds, whole seconds (rounded halves to even) and "hh:mm:ss", each
// entry written by its key, all in one transaction. Entries without split times
// keep their times; places are left to PRJ_SetPlatzierung. A total of 24 hours
// or more is no time of day and is not written: the start numbers of those
// entries come back. A failure throws the database's AppError and writes nothing.
QList<qint32> SumZwischenzeiten();

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The database information and the check that every entry refers to an age
// class, a race, a discipline and a participant that exist. The check only reads.

// "Größe: " and the file size in megabytes with three decimals and a decimal
// comma, then " MB" ("Größe: 3,500 MB" for 3670016 bytes).
QString databaseSizeText(qint64 bytes);

enum class CheckOutcome {
    NothingToCheck, // no entry in the database
    AllFound,       // every reference of every entry exists
    FaultFound,     // at least one reference is missing; every entry was checked
    StoppedAtFault, // stopped after the first entry with a missing reference
};

// Checks every entry in the order of pS_WT_GetAllValues. started gets the number
// of entries before the first; each entry's report cells (six: entry, class,
// race, discipline, participant, and an empty last one), whether one of its
// references is missing and its zero-based position go to row. With stopAtFault
// the check ends after the first faulty entry. A database failure passes to the
// caller.
CheckOutcome checkEntryReferences(bool stopAtFault, const std::function<void(int count)> &started,
                                  const std::function<void(const QStringList &cells, bool faulty, int position)> &row);

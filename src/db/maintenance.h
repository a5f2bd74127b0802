#pragma once

#include "core/logsink.h"

#include "platform/base/AppError.h"

#include <QDate>
#include <QString>
#include <optional>

// Maintenance of the working database file, run at start-up on the closed file
// named by gDatenbankPfad.

// Rewrites the file compacted, after the integrity check; shows the info window
// meanwhile. Any failure leaves the file's content as it was. A fault of the
// file itself (not ours, wrong key, cut short, damaged, read-only, in use) is
// passed over without a word: the opening of the file that follows at start-up
// names it. Any other failure (a full disk) is reported (a window shows it in a
// message box). True when the file was checked, found sound and compacted: an
// opening right after need not read its pages again (PageCheck::CheckedBefore).
bool DB_CompactDatabase(LogSink &report = userMessages());
// Checks the file, builds its indexes again from the rows when the check finds
// faults, and compacts it the same safe way; then reports "Reperatur der
// Datenbank abgeschlossen!". A failure is thrown to the caller (AppError) with
// the file's content unchanged and nothing reported.
void DB_RepairDatabase(LogSink &report = userMessages());
// The compaction of DB_CompactDatabase without a word, for a caller that says
// itself what could not be done: the failure that left the file as it was,
// whatever it is; nullopt when the file was checked, found sound and compacted.
std::optional<AppError> compactDatabaseFile();
// Puts a dated copy beside the file (one per day, a second copy on the same day
// replaces the first). A failed copy is reported (a window shows the common
// error dialog).
void DB_CopyDatabase(LogSink &report = userMessages());
// The dated copy of DB_CopyDatabase without a word: the failure that left no
// copy (and any copy of the day before it as it was); nullopt when it was made.
std::optional<AppError> copyDatabaseFile();

// The name of the dated copy of path: ".mdb" (any case) taken off the end,
// then "_", the date as dd.MM.yyyy, and ".mdb".
QString datedCopyPath(const QString &path, const QDate &date);

#pragma once

#include "platform/base/errors.h"
#include "platform/dao/dao.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Keeping a closed database file in shape: rewriting it compacted and checking
// it. The file is rewritten in place by the engine under a lock that keeps every
// other program out from the first page read to the last page written, and
// journaled: an interruption leaves the old file, which the next open restores.
// A program that merely has the file open keeps a valid file under its handle.
namespace dao {

// What the engine's integrity check reports for the open file; empty when sound.
// Throws DatabaseDamaged when the check itself cannot run.
QStringList integrityProblems(Database &db);

// Rows per table (the file's own tables included) and the key counters of the
// auto-increment tables, as they are stored in the open file.
struct ContentSummary {
    QHash<QString, qint64> rows;     // lower-case table name -> rows
    QHash<QString, qint64> counters; // lower-case table name -> last key handed out
    bool operator==(const ContentSummary &other) const = default;
};
ContentSummary contentSummary(Database &db);

// The file beside path that a routine builds before the result takes path's
// place: path with "_new" appended. A crash may leave it behind; it never holds
// anything the user made.
QString temporaryPath(const QString &path);

// How rebuildFile treats a file that fails the integrity check: Compact stops
// and leaves it alone; Repair first builds every index again from the rows.
enum class Rebuild { Compact, Repair };

// Rewrites the file open in db (outside any transaction) compacted: its content,
// stored queries, key counters and version marks stay. Returns the problems
// the integrity check found before (only a repair goes on past them). On any
// failure the file keeps its content and AppError is thrown: 3051 when it may
// not be written, 3045 when another program reads or writes it past
// lockWait(), 3049 when it fails the integrity check (after the index rebuild,
// for a repair), 61 when the disk is full.
QStringList rebuildFile(Database &db, Rebuild mode);

} // namespace dao

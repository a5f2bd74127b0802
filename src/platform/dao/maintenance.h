#pragma once

#include "platform/base/errors.h"
#include "platform/dao/dao.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Keeping a closed database file in shape: rewriting it compacted (which also
// rebuilds every index from the table rows) and checking it. Nothing here ever
// leaves the file half-written: the new content goes to a file beside it and
// replaces the old one in one rename, only after it was checked.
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

// The temporary file a rebuild of path writes: path with "_new" appended.
QString rebuildTargetPath(const QString &path);

// Rewrites the closed file at path: its content (tables, indexes, stored queries,
// key counters, version marks) is exported into rebuildTargetPath(path) with the
// same password; the new file must open with that password, pass the integrity
// check and hold the same rows and key counters; then it is renamed over path.
// No other connection can write to path meanwhile. Returns the problems the
// integrity check found in the old file (the rebuild mends index damage).
// On any failure the file at path is left byte for byte as it was, the temporary
// file is removed and AppError is thrown (3024/3044 missing, 3031 password or not
// a database, 3045 in use, 3049 damaged, 75 temporary file or rename refused).
QStringList rebuildFile(const QString &path, const QString &password);

} // namespace dao

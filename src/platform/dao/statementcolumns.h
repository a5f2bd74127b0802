#pragma once

// What the Recordset, which holds every row, and the Cursor, which reads one
// at a time, share: how values are bound, how a statement's columns are named
// and how its cells are read.

#include "platform/dao/dao.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace dao::detail {

struct ColumnNames {
    QStringList names;         // as Recordset::fieldName gives them
    QHash<QString, int> index; // lower-case name -> column
    std::vector<bool> isDate;  // declared DATETIME
};

ColumnNames columnNames(sqlite3_stmt *stmt);
// A stored text as it was written, every character kept: QString::fromUtf8
// would drop a leading U+FEFF, so a key read back would no longer match.
QString storedText(const char *utf8, int size);
QVariant cellValue(sqlite3_stmt *stmt, int column, bool isDate);
// Binds values to ?1, ?2 ... (a Null QVariant binds Null).
void bindValues(sqlite3_stmt *stmt, const QVariantList &values);
// The values of a stored query's parameters in their order; 3061 when one
// the statement uses is unset.
QVariantList boundValues(const std::vector<Parameter> &params, const QString &query);

} // namespace dao::detail

#pragma once

// How a statement's columns are named and its cells read: shared by the
// Recordset, which holds every row, and the Cursor, which reads one at a time.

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
QVariant cellValue(sqlite3_stmt *stmt, int column, bool isDate);

} // namespace dao::detail

#pragma once

#include "platform/dao/dao.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dao {

// A select read row by row, for readers of many rows: only the current row is
// at hand, none is copied into a set. Columns are found by name as
// Recordset::fieldIndex finds them, and a cell reads as a Recordset holds it
// (value) or straight as a number or text. Refusals are those of
// openRecordset. The cursor prepares a statement of its own, so any other
// select may run while it reads; it ends before its database.
class SharedTexts;

class Cursor {
public:
    Cursor(Database &db, const QString &sql, const QVariantList &values);
    // A stored query with its parameters as set (3061 when one is missing).
    Cursor(Database &db, const QueryDef &query);
    Cursor(Cursor &&other) noexcept;
    Cursor &operator=(Cursor &&) = delete;
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;
    ~Cursor();

    // Steps to the next row; false after the last, and from then on.
    bool next();
    // 3265 for an unknown name.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const;
    int fieldCount() const { return static_cast<int>(m_names.size()); }
    // The names as Recordset::fieldName gives them, in column order.
    const QStringList &fieldNames() const { return m_names; }

    bool isNull(int column) const;
    qint64 integer(int column) const; // Null reads 0
    double number(int column) const;  // Null reads 0, a text as the engine reads it
    QString text(int column) const;   // Null reads as an empty text
    QVariant value(int column) const; // as Recordset::field gives it; 3021 past the end

private:
    friend class SharedTexts;
    [[noreturn]] void refuse();

    Database *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    QVariantList m_values;
    QStringList m_names;
    QHash<QString, int> m_index;
    std::vector<bool> m_isDate;
    // The result of the step made when the cursor opened, for the first next().
    int m_firstStep = 0;
    bool m_stepPending = false;
    bool m_ended = false;
};

// The number of rows a stored query's select yields with its parameters as
// set, counted by the engine without making them: the length of a progress
// bar before a cursor steps the rows. Refusals as Cursor's.
int countRecords(Database &db, const QueryDef &query);

// The cells of one column whose texts repeat from row to row (a club, a class,
// a race): each text is made once and every cell holding it shares it, so a
// read of thousands of rows neither makes nor frees a string per cell. Cells
// read as Cursor::value gives them. Keep one per column.
class SharedTexts {
public:
    QVariant value(const Cursor &rows, int column);

private:
    QHash<QByteArray, QVariant> m_known;
    // The text read last and its cell, shared with the table.
    QByteArray m_lastKey;
    QVariant m_last;
};

} // namespace dao

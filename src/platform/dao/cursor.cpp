#include "platform/dao/dao.h"
#include "platform/dao/statementcolumns.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <climits>

namespace dao {

namespace detail {

ColumnNames columnNames(sqlite3_stmt *stmt)
{
    ColumnNames out;
    const int columns = sqlite3_column_count(stmt);
    out.isDate.assign(size_t(columns), false);
    QStringList tables;
    for (int c = 0; c < columns; ++c) {
        out.names << QString::fromUtf8(sqlite3_column_name(stmt, c));
        const char *table = sqlite3_column_table_name(stmt, c);
        tables << (table ? QString::fromUtf8(table) : QString());
        if (const char *decl = sqlite3_column_decltype(stmt, c))
            out.isDate[size_t(c)] = QByteArray(decl).toUpper() == "DATETIME";
    }
    // A name the row holds twice is read with its table's name in front.
    QHash<QString, int> seen;
    for (const QString &n : std::as_const(out.names))
        ++seen[n.toLower()];
    for (int c = 0; c < columns; ++c) {
        const QString bare = out.names.at(c).toLower();
        if (seen.value(bare) > 1 && !tables.at(c).isEmpty())
            out.names[c] = tables.at(c) + QLatin1Char('.') + out.names.at(c);
    }
    for (int c = 0; c < columns; ++c) {
        const QString key = out.names.at(c).toLower();
        if (!out.index.contains(key))
            out.index.insert(key, c);
    }
    // A name that a row holds twice only because one table's field is listed twice
    // (a query that selects all of a table again) stays readable by its bare name:
    // every copy holds the same value. Names shared by different tables stay
    // qualified-only.
    QHash<QString, QString> origin; // bare name -> "table.field" of its copies, empty when mixed
    for (int c = 0; c < columns; ++c) {
        const char *field = sqlite3_column_origin_name(stmt, c);
        const QString bare = QString::fromUtf8(sqlite3_column_name(stmt, c)).toLower();
        const QString from = field && !tables.at(c).isEmpty()
                                 ? (tables.at(c) + QLatin1Char('.') + QString::fromUtf8(field)).toLower()
                                 : QString();
        auto it = origin.find(bare);
        if (it == origin.end())
            origin.insert(bare, from);
        else if (*it != from)
            it->clear();
    }
    for (int c = 0; c < columns; ++c) {
        const QString bare = QString::fromUtf8(sqlite3_column_name(stmt, c)).toLower();
        if (seen.value(bare) > 1 && !origin.value(bare).isEmpty() && !out.index.contains(bare))
            out.index.insert(bare, c);
    }
    for (int c = 0; c < columns; ++c) {
        if (tables.at(c).isEmpty())
            continue;
        const QString qualified =
            (tables.at(c) + QLatin1Char('.') + QString::fromUtf8(sqlite3_column_name(stmt, c))).toLower();
        if (!out.index.contains(qualified))
            out.index.insert(qualified, c);
    }
    return out;
}

QVariant cellValue(sqlite3_stmt *stmt, int c, bool isDate)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, c);
        if (v >= INT_MIN && v <= INT_MAX)
            return static_cast<int>(v);
        return v;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
    case SQLITE_TEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                               sqlite3_column_bytes(stmt, c));
        if (isDate) {
            const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return d.isValid() ? QVariant(d) : QVariant(text);
        }
        return text;
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
    default:
        return QVariant(); // Null
    }
}

} // namespace detail

Cursor Database::cursor(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *stmt = prepare(sql);
    // The cursor holds the statement while it reads: a select of the same text
    // in between prepares one of its own instead of resetting this one.
    m_cache.remove(sql);
    sqlite3_clear_bindings(stmt);
    bindAll(stmt, values);
    return Cursor(this, stmt, sql);
}

Cursor::Cursor(Database *db, sqlite3_stmt *stmt, const QString &sql) : m_db(db), m_stmt(stmt), m_sql(sql)
{
    detail::ColumnNames columns = detail::columnNames(stmt);
    m_names = std::move(columns.names);
    m_index = std::move(columns.index);
    m_isDate = std::move(columns.isDate);
}

Cursor::Cursor(Cursor &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_names(std::move(other.m_names)),
      m_index(std::move(other.m_index)), m_isDate(std::move(other.m_isDate))
{
    other.m_stmt = nullptr;
}

Cursor::~Cursor()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    // Back into the cache for the next read of the same text, unless the
    // database closed or prepared another meanwhile.
    if (m_db->m_db && !m_db->m_cache.contains(m_sql))
        m_db->m_cache.insert(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

bool Cursor::next()
{
    // Past the end the cursor stays there: a step would start the select over.
    if (m_isDate.empty())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(m_stmt);
    m_isDate.clear(); // marks the end: every select has a column
    if (rc != SQLITE_DONE)
        m_db->fail(m_sql);
    return false;
}

int Cursor::fieldIndex(const QString &name) const
{
    const int c = m_index.value(name.toLower(), -1);
    if (c < 0)
        raise(err::ItemNotFound, name);
    return c;
}

bool Cursor::hasField(const QString &name) const
{
    return m_index.contains(name.toLower());
}

bool Cursor::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Cursor::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString Cursor::text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

QVariant Cursor::value(int column) const
{
    if (column < 0 || column >= fieldCount())
        raise(err::ItemNotFound, QString::number(column));
    if (m_isDate.empty())
        raise(err::NoCurrentRecord);
    return detail::cellValue(m_stmt, column, m_isDate[size_t(column)]);
}

} // namespace dao

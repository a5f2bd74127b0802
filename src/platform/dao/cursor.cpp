#include "platform/dao/cursor.h"
#include "platform/base/lenienttime.h"
#include "platform/dao/queryparser.h"
#include "platform/dao/statementcolumns.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QStringDecoder>
#include <climits>
#include <cstring>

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

namespace {

// A stored date as the rows give it: the date and time, or the text when it
// reads as none. Reading the format is costly and a column repeats few dates
// (the event's date on every row), so the values read last are kept.
QVariant dateValue(const QString &text)
{
    thread_local QHash<QString, QVariant> read;
    const auto found = read.constFind(text);
    if (found != read.constEnd())
        return *found;
    const QDateTime d = QDateTime::fromString(text, kStoredDateTimeForm);
    const QVariant value = d.isValid() ? QVariant(d) : QVariant(text);
    if (read.size() >= 256)
        read.clear();
    read.insert(text, value);
    return value;
}

} // namespace

QString storedText(const char *utf8, int size)
{
    if (size < 3 || std::memcmp(utf8, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(utf8, size);
    // Rare: the decoder that keeps a leading mark costs more than fromUtf8.
    QStringDecoder keepingMarks(QStringDecoder::Utf8,
                                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return keepingMarks(QByteArrayView(utf8, size));
}

// The text of a value taken with sqlite3_column_value.
QString utf8Text(sqlite3_value *value)
{
    return storedText(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

QVariant cellValue(sqlite3_stmt *stmt, int c, bool isDate)
{
    // One call into the connection per cell: each sqlite3_column_* call locks
    // its mutex, and a list reads tens of thousands of cells. The value is used
    // at once, on the one thread that uses the connection.
    sqlite3_value *value = sqlite3_column_value(stmt, c);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        if (v >= INT_MIN && v <= INT_MAX)
            return static_cast<int>(v);
        return v;
    }
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT: {
        const QString text = utf8Text(value);
        return isDate ? dateValue(text) : QVariant(text);
    }
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
        return QByteArray(bytes, sqlite3_value_bytes(value));
    }
    default:
        return QVariant(); // Null
    }
}

void bindValues(sqlite3_stmt *stmt, const QVariantList &values)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < values.size() && i < count; ++i) {
        const QVariant &v = values.at(i);
        const int n = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt, n);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, n, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char:
            sqlite3_bind_int64(stmt, n, v.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, n, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, n, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime: {
            const QByteArray t = convertValue(v, FieldType::Date).toString().toUtf8();
            sqlite3_bind_text(stmt, n, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, n, t.constData(), t.size(), SQLITE_TRANSIENT);
        }
        }
    }
}

QVariantList boundValues(const std::vector<Parameter> &params, const QString &query)
{
    QVariantList values;
    values.reserve(static_cast<qsizetype>(params.size()));
    int missing = 0;
    for (const Parameter &p : params) {
        if (p.referenced && !p.set)
            ++missing;
        values << p.value;
    }
    if (missing > 0)
        raise(err::TooFewParameters, QStringLiteral("expected %1 more (%2)").arg(missing).arg(query));
    return values;
}

} // namespace detail

Cursor::Cursor(Database &db, const QString &sql, const QVariantList &values) : m_db(&db), m_sql(sql), m_values(values)
{
    if (!db.handle())
        raise(err::InvalidArgument, QStringLiteral("database closed"));
    // A lock another program holds is waited for as long as for any statement.
    sqlite3_busy_timeout(db.handle(), static_cast<int>(lockWait().count()));
    m_stmt = db.takeCursorStatement(sql);
    if (m_stmt) {
        sqlite3_clear_bindings(m_stmt);
    } else {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), text.constData(), text.size(), &m_stmt, nullptr) != SQLITE_OK || !m_stmt)
            refuse();
    }
    detail::bindValues(m_stmt, values);
    // The first row is read now and the columns named after it: a statement
    // kept from an earlier cursor is prepared anew by the engine at its first
    // step when the schema changed since. A refusal shows at next().
    m_firstStep = sqlite3_step(m_stmt);
    m_stepPending = true;
    detail::ColumnNames columns = detail::columnNames(m_stmt);
    m_names = std::move(columns.names);
    m_index = std::move(columns.index);
    m_isDate = std::move(columns.isDate);
}

Cursor::Cursor(Database &db, const QueryDef &query)
    : Cursor(db, parseQuery(query.sql()).sql, detail::boundValues(query.parameters(), query.name()))
{
}

namespace {

// Where the select's own ORDER BY begins (outside parentheses, quotes and
// comments), or -1 when it has none or a LIMIT or OFFSET follows it: only then
// does the order not change which rows it yields.
qsizetype orderByAt(const QString &select)
{
    const auto wordAt = [&select](qsizetype at, QLatin1String word) {
        const auto boundary = [&select](qsizetype i) {
            return i < 0 || i >= select.size() || !(select.at(i).isLetterOrNumber() || select.at(i) == u'_');
        };
        return boundary(at - 1) && QStringView(select).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
               boundary(at + word.size());
    };
    qsizetype order = -1;
    int depth = 0;
    for (qsizetype i = 0; i < select.size(); ++i) {
        const QChar c = select.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = select.indexOf(close, i + 1);
            if (end < 0)
                return -1;
            i = end;
        } else if (c == u'-' && i + 1 < select.size() && select.at(i + 1) == u'-') {
            const qsizetype end = select.indexOf(u'\n', i);
            i = end < 0 ? select.size() : end;
        } else if (c == u'/' && i + 1 < select.size() && select.at(i + 1) == u'*') {
            const qsizetype end = select.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return -1;
            i = end + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && wordAt(i, QLatin1String("ORDER"))) {
            qsizetype by = i + 5;
            while (by < select.size() && select.at(by).isSpace())
                ++by;
            if (by > i + 5 && wordAt(by, QLatin1String("BY")))
                order = i;
        } else if (depth == 0 && order >= 0 &&
                   (wordAt(i, QLatin1String("LIMIT")) || wordAt(i, QLatin1String("OFFSET")))) {
            return -1;
        }
    }
    return order;
}

} // namespace

int countRecords(Database &db, const QueryDef &query)
{
    QString select = parseQuery(query.sql()).sql;
    while (select.endsWith(u';') || (!select.isEmpty() && select.back().isSpace()))
        select.chop(1);
    // Counted unsorted: a select that sorts inside the count would make and
    // sort every row first.
    if (const qsizetype order = orderByAt(select); order >= 0)
        select.truncate(order);
    Cursor count(db, QStringLiteral("SELECT COUNT(*) FROM (%1\n)").arg(select),
                 detail::boundValues(query.parameters(), query.name()));
    return count.next() ? int(count.integer(0)) : 0;
}

Cursor::Cursor(Cursor &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_values(std::move(other.m_values)),
      m_names(std::move(other.m_names)), m_index(std::move(other.m_index)), m_isDate(std::move(other.m_isDate)),
      m_firstStep(other.m_firstStep), m_stepPending(other.m_stepPending), m_ended(other.m_ended)
{
    other.m_stmt = nullptr;
    other.m_ended = true;
}

Cursor::~Cursor()
{
    if (m_stmt && m_db && m_db->handle())
        m_db->keepCursorStatement(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

void Cursor::refuse()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_ended = true;
    // The same select through the database names the refusal as every read
    // does; one that then succeeds was refused for a passing cause.
    m_db->select(m_sql, m_values);
    raise(err::Generic, m_sql.simplified().left(200));
}

bool Cursor::next()
{
    // Past the end the cursor stays there: a step would start the select over.
    if (m_ended)
        return false;
    const int rc = m_stepPending ? m_firstStep : sqlite3_step(m_stmt);
    m_stepPending = false;
    if (rc == SQLITE_ROW)
        return true;
    m_ended = true;
    if (rc != SQLITE_DONE)
        refuse();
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
    return m_ended || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Cursor::integer(int column) const
{
    return m_ended ? 0 : sqlite3_column_int64(m_stmt, column);
}

double Cursor::number(int column) const
{
    return m_ended ? 0 : sqlite3_column_double(m_stmt, column);
}

QString Cursor::text(int column) const
{
    if (m_ended)
        return QString();
    // As cellValue: one call into the connection.
    return detail::utf8Text(sqlite3_column_value(m_stmt, column));
}

QVariant Cursor::value(int column) const
{
    if (column < 0 || column >= fieldCount())
        raise(err::ItemNotFound, QString::number(column));
    if (m_ended)
        raise(err::NoCurrentRecord);
    return detail::cellValue(m_stmt, column, m_isDate[size_t(column)]);
}

QVariant SharedTexts::value(const Cursor &rows, int column)
{
    if (column < 0 || column >= rows.fieldCount() || rows.m_ended || rows.m_isDate[size_t(column)])
        return rows.value(column);
    // As cellValue: one call into the connection.
    sqlite3_value *value = sqlite3_column_value(rows.m_stmt, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return rows.value(column);
    const char *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    // Rows in order often hold the text of the row before (a race, a class).
    if (!m_lastKey.isNull() && m_lastKey.size() == size && std::memcmp(m_lastKey.constData(), bytes, size_t(size)) == 0)
        return m_last;
    // Looked up without a copy of the bytes.
    auto known = m_known.constFind(QByteArray::fromRawData(bytes, size));
    if (known == m_known.constEnd()) {
        const QVariant made = detail::storedText(bytes, size);
        // A column of all different texts (names) would only fill the table.
        if (m_known.size() >= 4096) {
            m_lastKey = QByteArray();
            return made;
        }
        known = m_known.insert(QByteArray(bytes, size), made);
    }
    m_lastKey = known.key();
    m_last = *known;
    return m_last;
}

} // namespace dao

/*
 * Holds the rows of a select in memory, keeps a current position in them, and writes changes back
 * to one base table of that select. Rows come in through refresh, open or setRows and end in load,
 * which finds the base table and its key by reading the SQL text and the table's column info.
 * Changes wait in m_pending after addNew or edit, or in m_changes when typed straight into a bound
 * editor, until writePending turns them into an INSERT or UPDATE. The moves, sort, addNew and
 * refresh call writePending first, so a refused write raises before the position or the rows
 * change. showCurrent carries values to the bound editors, and m_showing keeps that from being
 * taken for typing.
 */
#include "platform/widgets/RowSet.h"

#include "platform/base/errors.h"
#include "platform/base/lenienttime.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCollator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <numeric>

namespace widgets {

namespace {

const QString kSource = QStringLiteral("RowSet");

// Since it never returns, callers can test a condition, raise, and go on below without an else
// branch.
[[noreturn]] void raise(int number, const QString &description)
{
    throw AppError(number, kSource, description);
}

// Makes an SQL identifier of a name: inner double quotes are doubled, so a"b becomes "a""b" and
// cannot end the identifier early.
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The tables a SELECT names after FROM and JOIN, in their order.
QStringList tablesOf(const QString &sql)
{
    // One of four groups catches the name: in square brackets, double quotes, backticks, or bare.
    // The class before them skips blanks and opening parentheses, so "FROM (A INNER JOIN B" gives
    // A and then B.
    static const QRegularExpression table(
        QStringLiteral(
            "\\b(?:FROM|JOIN)\\s+[\\s(]*(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|`([^`]+)`|([A-Za-z0-9_\\x{00C0}-\\x{024F}]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto it = table.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        for (int i = 1; i <= 4; ++i) {
            if (!m.captured(i).isEmpty()) {
                // A table joined to itself counts once; its first place in the text decides its
                // order.
                if (!tables.contains(m.captured(i), Qt::CaseInsensitive))
                    tables.append(m.captured(i));
                break;
            }
        }
    }
    return tables;
}

// A column default as SQLite reports it: a literal becomes its value, anything
// else (an expression) gives an invalid variant with ok = false.
QVariant parseDefault(const QVariant &raw, bool &literal)
{
    literal = true;
    if (raw.isNull())
        return QVariant();
    QString text = raw.toString().trimmed();
    // Defaults may come wrapped in parentheses: "((5))" is peeled to "5" in two rounds.
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    // Inside an SQL string a quote is written twice, so 'it''s' becomes it's.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    // Whole numbers are tried before fractions, so "5" stays an integer and "1.5" falls through to
    // the double.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.toDouble(&ok);
    if (ok)
        return number;
    literal = false;
    return QVariant();
}

} // namespace

// Gives the text an editor shows for a value, which sort also compares. Null becomes empty text
// and a Boolean becomes -1 or 0.
QString valueText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A value on 30 December 1899 carries a time of day alone, so its date is left out. This
        // test comes before the midnight test: midnight on that day shows as a time, not as a
        // date.
        if (dt.date() == QDate(1899, 12, 30))
            return dt.toString(kTimeOfDayForm);
        if (dt.time() == QTime(0, 0))
            return dt.toString(kGermanDateForm);
        return dt.toString(kGermanDateTimeForm);
    }
    return v.toString();
}

// Runs the query to its end and returns names and values detached from the cursor. No RowSet is
// touched; the result can be handed to setRows later.
ReadRows readRows(dao::Database &db, const dao::QueryDef &query)
{
    dao::Cursor cursor(db, query);
    ReadRows read{cursor.fieldNames(), {}};
    const int columns = cursor.fieldCount();
    while (cursor.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(cursor.value(c));
        read.rows.push_back(std::move(row));
    }
    return read;
}

RowSet::RowSet(QObject *parent) : QObject(parent) {}

RowSet::~RowSet() = default;

// ---------------------------------------------------------------- opening

void RowSet::refresh()
{
    if (!m_db)
        raise(err::InvalidArgument, QStringLiteral("Dem Datensteuerelement ist keine Datenbank zugeordnet."));
    // What was typed is written before the rows are read again; a refused write
    // keeps the old rows and the typing.
    writePending();
    const QString source = m_source.trimmed();
    // The source is tried as SQL text, then as a saved query, then as a table, so a query wins
    // over a table of the same name.
    if (source.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) {
        load(m_db->openRecordset(source), source);
    } else if (m_db->hasQueryDef(source)) {
        dao::QueryDef query = m_db->queryDef(source);
        load(query.openRecordset(), query.sql());
    } else if (m_db->tableExists(source)) {
        // A bare table name is turned into a select because chooseBaseTable looks for the table
        // behind FROM in the SQL text.
        const QString sql = QStringLiteral("SELECT * FROM %1").arg(quoted(source));
        load(m_db->openRecordset(sql), sql);
    } else {
        raise(err::TableNotFound,
              QStringLiteral("Die Eingabetabelle oder -abfrage '%1' wurde nicht gefunden.").arg(source));
    }
}

// Unlike refresh, this does not write pending changes first; load drops them. A caller who wants
// them kept calls updateRecord before.
void RowSet::open(dao::QueryDef &query)
{
    load(query.openRecordset(), query.sql());
}

void RowSet::setRows(const dao::Recordset &rows, const QString &sql)
{
    load(rows, sql);
}

// keep sees each row in the recordset's column order; rows it answers with false are left out of
// memory and stay untouched in the database.
void RowSet::setRows(const dao::Recordset &rows, const QString &sql,
                     const std::function<bool(const std::vector<QVariant> &)> &keep)
{
    load(rows, sql, keep);
}

// Fixes the table that writes go to, in place of the one chosen from the SQL. An empty name lifts
// this: the rows then have no base table, and so cannot be written, until the next load chooses
// one.
void RowSet::setBaseTable(const QString &table)
{
    m_baseTable = table;
    m_baseTableFixed = !table.isEmpty();
    readTableInfo();
    // Forgetting what the table info was read for makes the next load read it again, even for the
    // same select.
    m_tableInfoFor.reset();
}

// Takes rows read earlier by readRows. An empty keep function means no filter, and the rows are
// then passed on whole.
void RowSet::setRows(const ReadRows &rows, const QString &sql, const std::function<bool(const QVariantList &)> &keep)
{
    if (!keep) {
        load(rows.fields, rows.rows, sql);
        return;
    }
    std::vector<QVariantList> kept;
    kept.reserve(rows.rows.size());
    for (const QVariantList &row : rows.rows)
        if (keep(row))
            kept.push_back(row);
    load(rows.fields, std::move(kept), sql);
}

// Brings a recordset into the form the other load takes: field names, and one list of values per
// row in the same column order.
void RowSet::load(const dao::Recordset &rows, const QString &sql,
                  const std::function<bool(const std::vector<QVariant> &)> &keep)
{
    QStringList fields;
    for (int i = 0; i < rows.fieldCount(); ++i)
        fields.append(rows.fieldName(i));
    std::vector<QVariantList> values;
    values.reserve(rows.rows().size());
    for (const auto &row : rows.rows()) {
        if (keep && !keep(row))
            continue;
        values.emplace_back(row.begin(), row.end());
    }
    load(fields, std::move(values), sql);
}

void RowSet::load(const QStringList &fields, std::vector<QVariantList> rows, const QString &sql)
{
    // A new set of rows replaces the old one; changes not yet written are dropped,
    // as a reload is meant to show what the database holds.
    m_sql = sql;
    // Must be set before chooseBaseTable runs, which scores the tables against these field names.
    m_fields = fields;
    m_rows = std::move(rows);
    // The tables behind a select do not change while the program runs: the
    // same select read again keeps its base table.
    const TableInfoFor infoFor{m_db, sql, fields, m_baseTableFixed ? m_baseTable : QString()};
    // The column info is read anew when the database, the SQL, the fields or a fixed base table
    // differ from the last load. For a chosen table the last part is empty, so the choice itself
    // does not count as a difference.
    if (m_tableInfoFor != infoFor) {
        if (!m_baseTableFixed)
            m_baseTable = chooseBaseTable(sql);
        readTableInfo();
        m_tableInfoFor = infoFor;
    }
    // The edit state is cleared before the signals go out: valueAt lays pending values over the
    // row at m_pos, and a listener would otherwise read old typing on a new row.
    m_mode = EditMode::None;
    m_pending.clear();
    m_changes.clear();
    m_onDeleted = false;
    m_pos = 0;
    emit rowsReset();
    showCurrent();
    emit currentChanged();
}

QString RowSet::chooseBaseTable(const QString &sql) const
{
    // The table behind most of the result's columns, its key among them: in
    // "SELECT Lauf.*, Veranstaltung.VA_Name ... FROM Veranstaltung INNER JOIN Lauf"
    // that is Lauf. A tie goes to the table named first.
    QString best;
    int bestScore = 0;
    if (!m_db)
        return best;
    for (const QString &table : tablesOf(sql)) {
        // A name after FROM that is not a table of this database cannot be written to and is
        // passed over.
        if (!m_db->tableExists(table))
            continue;
        dao::Recordset info = m_db->openRecordset(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
        int score = 0;
        bool keyShown = false;
        for (const auto &row : info.rows()) {
            const QString column = row.at(1).toString();
            bool shown = false;
            for (const QString &field : m_fields) {
                const int dot = field.indexOf(QLatin1Char('.'));
                // A plain field name counts for each table that has such a column, a qualified one
                // just for its own table: "ID" can score for two tables, "Lauf.ID" for Lauf alone.
                const bool match = dot < 0 ? field.compare(column, Qt::CaseInsensitive) == 0
                                           : field.left(dot).compare(table, Qt::CaseInsensitive) == 0 &&
                                                 field.mid(dot + 1).compare(column, Qt::CaseInsensitive) == 0;
                shown = shown || match;
            }
            if (shown)
                ++score;
            if (shown && row.at(5).toInt() != 0)
                keyShown = true;
        }
        // Without its key in the result a table is not chosen, as an UPDATE or DELETE could not
        // find the row. The strict comparison keeps the earlier table on a tie: with scores 5 and
        // 5 the first stays. If no table qualifies, the name stays empty and the rows cannot be
        // written.
        if (keyShown && score > bestScore) {
            best = table;
            bestScore = score;
        }
    }
    return best;
}

// Fills m_tableFields and m_keyField for the base table. Without a database or base table both
// stay empty, and baseFieldOf then finds no field to write.
void RowSet::readTableInfo()
{
    m_tableFields.clear();
    m_keyField.clear();
    if (!m_db || m_baseTable.isEmpty())
        return;
    dao::Recordset info = m_db->openRecordset(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_baseTable)));
    for (const auto &row : info.rows()) {
        // cid, name, type, notnull, dflt_value, pk
        TableField f;
        f.name = row.at(1).toString();
        // Upper case is needed by toStored, which looks for upper-case parts in the type name.
        f.type = row.at(2).toString().toUpper();
        f.notNull = row.at(3).toInt() != 0;
        bool literal = true;
        // The flag is not used further: a default that is an expression leaves an invalid variant,
        // so a new row shows that field empty.
        f.defaultValue = parseDefault(row.at(4), literal);
        f.primaryKey = row.at(5).toInt() != 0;
        if (f.primaryKey && m_keyField.isEmpty())
            m_keyField = f.name;
        m_tableFields.push_back(f);
    }
}

// ---------------------------------------------------------------- fields

int RowSet::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    // "Field" finds "Base.Field" when the join named it so.
    if (!field.contains(QLatin1Char('.')) && !m_baseTable.isEmpty()) {
        // With the base table Lauf, "ID" finds a column named "Lauf.ID". A column named plainly
        // "ID" has been found before this and wins.
        const QString qualified = m_baseTable + QLatin1Char('.') + field;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].compare(qualified, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

// Maps a result column to the base table's field, in the table's own spelling, or to empty text if
// it belongs elsewhere. With the base table Lauf, "Lauf.id" gives the field as the table spells
// it, while "Veranstaltung.VA_Name" gives nothing. Other methods compare the result with
// TableField names by ==, which relies on that spelling.
QString RowSet::baseFieldOf(int column) const
{
    if (column < 0 || column >= m_fields.size() || m_tableFields.empty())
        return QString();
    QString name = m_fields[column];
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (name.left(dot).compare(m_baseTable, Qt::CaseInsensitive) != 0)
            return QString();
        name = name.mid(dot + 1);
    }
    for (const TableField &f : m_tableFields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.name;
    }
    return QString();
}

// The key is refused because writePending finds the row by it. An unknown field has index -1, maps
// to no base field and is refused as well.
bool RowSet::isFieldUpdatable(const QString &field) const
{
    if (m_readOnly)
        return false;
    const QString base = baseFieldOf(fieldIndex(field));
    return !base.isEmpty() && base.compare(m_keyField, Qt::CaseInsensitive) != 0;
}

// An unknown field or a row out of range gives an invalid variant here, where field() raises.
QVariant RowSet::value(int row, const QString &field) const
{
    return valueAt(row, fieldIndex(field));
}

QVariant RowSet::valueAt(int row, int c) const
{
    if (c < 0 || row < 0 || row >= rowCount())
        return QVariant();
    // The current row shows its unsaved values. While a new row is being added, m_pos still names
    // the old row and m_pending belongs to the new one, so m_pending is laid over in Edit mode
    // alone. After a delete m_pos names the following row, which has no changes.
    if (row == m_pos && !m_onDeleted) {
        if (m_mode == EditMode::Edit)
            return m_pending.value(c);
        if (m_changes.contains(c))
            return m_changes.value(c);
    }
    return m_rows[static_cast<size_t>(row)].value(c);
}

void RowSet::requireCurrent() const
{
    // Tested first so that a caller standing on a deleted row gets that error and not the general
    // one.
    if (m_onDeleted)
        raise(err::RecordDeleted, QStringLiteral("Datensatz ist gelöscht."));
    if (!hasCurrent())
        raise(err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
}

QVariant RowSet::field(const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        raise(err::ItemNotFound, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(field));
    // Comes before requireCurrent because a new row has values in m_pending even when the set
    // holds no row at all.
    if (m_mode != EditMode::None)
        return m_pending.value(c);
    requireCurrent();
    return m_changes.contains(c) ? m_changes.value(c) : m_rows[static_cast<size_t>(m_pos)].value(c);
}

// Converts a value to what the field's declared type stores. Empty text becomes null, and
// dao::convertValue gets the qualified field name for the numeric, date and Boolean types. A
// column without a known type passes its value through unchanged.
QVariant RowSet::toStored(const QString &field, const QVariant &value) const
{
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    if (value.isNull())
        return QVariant();
    const QString base = baseFieldOf(fieldIndex(field));
    QString type;
    for (const TableField &f : m_tableFields) {
        if (f.name == base)
            type = f.type;
    }
    // Types are matched by a part of their name: VARCHAR(50) holds CHAR, DATETIME holds DATE,
    // INTEGER holds INT. The order of the tests below therefore decides when a name fits several.
    auto has = [&type](const char *part) { return type.contains(QLatin1String(part)); };
    // A refused value names its field ("Table.Field") for the message.
    const QString named = m_baseTable + QLatin1Char('.') + base;
    // Text and binary first: "LONGTEXT" must not read as a number.
    if (type.isEmpty() || has("CHAR") || has("TEXT") || has("CLOB") || has("BLOB") || has("MEMO"))
        return value;
    if (has("BOOL") || has("YESNO") || has("BIT"))
        return dao::convertValue(value, dao::FieldType::Boolean, named);
    if (has("DATE") || has("TIME"))
        return dao::convertValue(value, dao::FieldType::Date, named);
    if (has("INT") || has("LONG") || has("SHORT") || has("BYTE") || has("COUNTER"))
        return dao::convertValue(value, dao::FieldType::Long, named);
    if (has("REAL") || has("DOUB") || has("FLOA") || has("SINGLE") || has("CURRENCY") || has("NUMERIC") || has("DEC"))
        return dao::convertValue(value, dao::FieldType::Double, named);
    return value;
}

// Needs addNew or edit before it, unlike typing into a bound editor. The value is converted at
// once, so if the conversion raises, m_pending keeps its old value.
void RowSet::setField(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        raise(err::ItemNotFound, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(field));
    if (m_mode == EditMode::None)
        raise(err::UpdateWithoutEdit, QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."));
    if (!isFieldUpdatable(field))
        raise(err::FieldNotUpdatable, QStringLiteral("Das Feld '%1' kann nicht aktualisiert werden.").arg(field));
    m_pending[c] = toStored(field, value);
    showCurrent();
}

// ---------------------------------------------------------------- writing

bool RowSet::isDirty() const
{
    // A begun addNew or edit counts as dirty even before a field has changed.
    return m_mode != EditMode::None || !m_changes.isEmpty();
}

// Begins a new row that lives in m_pending until writePending inserts it. m_pos does not move, so
// cancelUpdate leads back to the row that was current before.
void RowSet::addNew()
{
    if (m_readOnly || m_baseTable.isEmpty())
        raise(err::NotUpdatable,
              QStringLiteral("Die Daten können nicht aktualisiert werden; sie sind schreibgeschützt."));
    // Earlier changes are stored first; if that raises, no new row is begun and the typing
    // remains.
    writePending();
    m_pending = QVariantList();
    for (int c = 0; c < m_fields.size(); ++c) {
        const QString base = baseFieldOf(c);
        QVariant v;
        for (const TableField &f : m_tableFields) {
            // The key stays null, which tells writePending to leave it out of the INSERT and ask
            // for the id afterwards. Each column gets an entry, null or not, since m_pending is
            // indexed by column.
            if (f.name == base && !f.primaryKey)
                v = f.defaultValue;
        }
        m_pending.append(v);
    }
    m_mode = EditMode::Add;
    showCurrent();
    emit currentChanged();
}

void RowSet::edit()
{
    if (m_readOnly || m_baseTable.isEmpty())
        raise(err::NotUpdatable,
              QStringLiteral("Die Daten können nicht aktualisiert werden; sie sind schreibgeschützt."));
    // A second call, or one during addNew, keeps what is already in m_pending instead of starting
    // over from the stored row.
    if (m_mode != EditMode::None)
        return;
    requireCurrent();
    m_pending = m_rows[static_cast<size_t>(m_pos)];
    // What was typed before edit() moves into m_pending, and m_changes is emptied, so a change is
    // held in one place alone.
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it)
        m_pending[it.key()] = it.value();
    m_changes.clear();
    m_mode = EditMode::Edit;
}

// Raises when neither addNew nor edit was called, even if typed changes wait in m_changes;
// updateRecord writes those and does nothing when there are none.
void RowSet::update()
{
    if (m_mode == EditMode::None)
        raise(err::UpdateWithoutEdit, QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."));
    writePending();
}

void RowSet::updateRecord()
{
    writePending();
}

void RowSet::cancelUpdate()
{
    // Remembered before the mode is reset: leaving a new row makes the old row current again,
    // which listeners must hear, while leaving an edit stays on the same row.
    const bool wasAdding = m_mode == EditMode::Add;
    m_mode = EditMode::None;
    m_pending.clear();
    m_changes.clear();
    showCurrent();
    if (hasCurrent())
        emit rowChanged(m_pos);
    if (wasAdding)
        emit currentChanged();
}

// Brings the row in memory in line with what the database stored, such as defaults it filled in.
// Columns from other tables keep their values, as just the base table is read. Without a key, or
// if the row is not found, the row stays as it is.
void RowSet::rereadRow(int row, const QVariant &key)
{
    if (m_keyField.isEmpty() || key.isNull())
        return;
    dao::Recordset stored = m_db->openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(m_baseTable), quoted(m_keyField)), {key});
    if (stored.eof())
        return;
    QVariantList &values = m_rows[static_cast<size_t>(row)];
    for (int c = 0; c < m_fields.size(); ++c) {
        const QString base = baseFieldOf(c);
        if (!base.isEmpty() && stored.hasField(base))
            values[c] = stored.field(base);
    }
}

// Stores a new row, an edit or typed changes, and returns at once when there are none. The pending
// state is cleared after the statement has succeeded; an exception from the check, a conversion or
// the statement itself leaves it as typed.
void RowSet::writePending()
{
    if (m_mode == EditMode::None && m_changes.isEmpty())
        return;
    if (!m_db || m_baseTable.isEmpty() || m_readOnly)
        raise(err::NotUpdatable,
              QStringLiteral("Die Daten können nicht aktualisiert werden; sie sind schreibgeschützt."));
    // Runs before any SQL; throwing from it stops the write.
    if (m_writeCheck)
        m_writeCheck();
    const int keyColumn = fieldIndex(m_keyField);

    if (m_mode == EditMode::Add) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < m_fields.size(); ++c) {
            const QString base = baseFieldOf(c);
            if (base.isEmpty() || names.contains(base, Qt::CaseInsensitive))
                continue;
            if (base.compare(m_keyField, Qt::CaseInsensitive) == 0 && m_pending.value(c).isNull())
                continue; // the engine gives the key
            names.append(quoted(base));
            marks.append(QStringLiteral("?"));
            // Editors leave raw text in m_pending, so the conversion happens here, ahead of the
            // statement; a refused value means no INSERT runs.
            values.append(toStored(m_fields[c], m_pending.value(c)));
        }
        // With no column to name, an empty column list would not be valid SQL, so the row is made
        // of defaults.
        const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_baseTable))
                                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(quoted(m_baseTable), names.join(QStringLiteral(", ")),
                                                       marks.join(QStringLiteral(", ")));
        m_db->execute(sql, values);
        QVariantList row = m_pending;
        // The copy kept in memory gets the same conversions as the values sent, so both agree even
        // where rereadRow finds no row.
        for (int c = 0; c < row.size(); ++c) {
            if (!baseFieldOf(c).isEmpty())
                row[c] = toStored(m_fields[c], row[c]);
        }
        QVariant key = keyColumn >= 0 ? row.value(keyColumn) : QVariant();
        if (key.isNull() && !m_keyField.isEmpty())
            key = m_db->lastInsertId();
        // The result may not show the key; the id then serves rereadRow alone.
        if (keyColumn >= 0)
            row[keyColumn] = key;
        // The new row goes to the end, whatever order a sort gave the others.
        m_rows.push_back(row);
        const int newRow = rowCount() - 1;
        rereadRow(newRow, key);
        // State and position are settled before the signals, so a listener that moves or writes
        // finds nothing pending and the new row current.
        m_mode = EditMode::None;
        m_pending.clear();
        m_changes.clear();
        m_pos = newRow;
        m_onDeleted = false;
        emit rowInserted(newRow);
        showCurrent();
        emit currentChanged();
        return;
    }

    requireCurrent();
    QVariantList &stored = m_rows[static_cast<size_t>(m_pos)];
    QHash<int, QVariant> changed;
    if (m_mode == EditMode::Edit) {
        for (int c = 0; c < m_fields.size(); ++c) {
            // Nullness is compared separately so that a change between null and a value counts
            // even if the two compare as equal.
            if (!(m_pending.value(c) == stored.value(c)) || m_pending.value(c).isNull() != stored.value(c).isNull())
                changed.insert(c, m_pending.value(c));
        }
    } else {
        changed = m_changes;
    }
    QStringList sets;
    QVariantList values;
    QStringList seen;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        const QString base = baseFieldOf(it.key());
        // Columns of other tables and the key are passed over, and a base field shown in two
        // columns is set once, since an UPDATE may not rely on naming it twice.
        if (base.isEmpty() || base.compare(m_keyField, Qt::CaseInsensitive) == 0 ||
            seen.contains(base, Qt::CaseInsensitive))
            continue;
        seen.append(base);
        sets.append(quoted(base) + QStringLiteral(" = ?"));
        values.append(toStored(m_fields[it.key()], it.value()));
    }
    // If no changed column can be written, no SQL runs and the pending state is simply dropped
    // below.
    if (!sets.isEmpty()) {
        if (keyColumn < 0)
            raise(err::NotUpdatable,
                  QStringLiteral("Die Daten können nicht aktualisiert werden: der Schlüssel der Zeile fehlt."));
        const QVariant key = stored.value(keyColumn);
        // The key is the row's stored one and comes last, because its mark stands after those of
        // SET: two changed fields give the values first, second, key.
        values.append(key);
        const int written =
            m_db->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(quoted(m_baseTable), sets.join(QStringLiteral(", ")), quoted(m_keyField)),
                          values);
        // Another window deleted the row meanwhile: nothing was stored, and the
        // changes stay pending as typed.
        if (written < 1)
            raise(err::RecordDeleted,
                  QStringLiteral("Der Datensatz wurde inzwischen gelöscht; die Änderungen sind nicht gespeichert."));
        // The row in memory changes after the UPDATE has reached a row, so a failed write leaves
        // it as it was loaded.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            if (!baseFieldOf(it.key()).isEmpty())
                stored[it.key()] = toStored(m_fields[it.key()], it.value());
        }
        rereadRow(m_pos, key);
    }
    m_mode = EditMode::None;
    m_pending.clear();
    m_changes.clear();
    emit rowChanged(m_pos);
}

void RowSet::deleteRecord()
{
    if (m_readOnly || m_baseTable.isEmpty())
        raise(err::NotUpdatable,
              QStringLiteral("Die Daten können nicht aktualisiert werden; sie sind schreibgeschützt."));
    if (m_mode == EditMode::Add) {
        m_mode = EditMode::None;
        m_pending.clear();
    }
    requireCurrent();
    const int keyColumn = fieldIndex(m_keyField);
    if (keyColumn < 0)
        raise(err::NotUpdatable,
              QStringLiteral("Die Daten können nicht aktualisiert werden: der Schlüssel der Zeile fehlt."));
    // The key is read from the stored row; pending values are not consulted.
    const QVariant key = m_rows[static_cast<size_t>(m_pos)].value(keyColumn);
    m_db->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_baseTable), quoted(m_keyField)), {key});
    removeCurrentRow();
}

// Takes the row out of memory without any SQL. deleteRecord calls it once its DELETE has gone
// through.
void RowSet::removeCurrentRow()
{
    if (m_mode == EditMode::Add) {
        m_mode = EditMode::None;
        m_pending.clear();
    }
    requireCurrent();
    m_mode = EditMode::None;
    m_pending.clear();
    m_changes.clear();
    const int removed = m_pos;
    m_rows.erase(m_rows.begin() + removed);
    // m_pos keeps its number, which now belongs to the row that followed. The flag marks that this
    // row is not yet current: requireCurrent raises until a move calls setPosition.
    m_onDeleted = true;
    emit rowRemoved(removed);
    emit currentChanged();
}

// ---------------------------------------------------------------- moving

void RowSet::setPosition(int pos)
{
    // Last step of each move. The position may be -1, before the first row, or rowCount(), after
    // the last. m_changes is dropped without being written, so callers run writePending first.
    m_pos = pos;
    m_onDeleted = false;
    m_changes.clear();
    showCurrent();
    emit currentChanged();
}

void RowSet::moveFirst()
{
    writePending();
    if (m_rows.empty())
        raise(err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    setPosition(0);
}

void RowSet::moveLast()
{
    writePending();
    if (m_rows.empty())
        raise(err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    // The count is read after writePending, since storing a new row lengthens the list.
    setPosition(rowCount() - 1);
}

void RowSet::moveNext()
{
    writePending();
    if (m_onDeleted) {
        // The row after the deleted one has already slid into m_pos: after deleting row 2 of five,
        // 2 names the former row 3. If the last row was deleted, m_pos equals the new count, which
        // is the end.
        setPosition(std::min(m_pos, rowCount()));
        return;
    }
    if (eof())
        raise(err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    // From the last row this steps to rowCount(); a further call finds eof and raises.
    setPosition(m_pos + 1);
}

void RowSet::movePrevious()
{
    writePending();
    if (m_onDeleted) {
        // Deleting row 0 and stepping back gives -1, the place before the first row, from which a
        // further step back raises.
        setPosition(m_pos - 1);
        return;
    }
    if (m_pos < 0 || m_rows.empty())
        raise(err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    setPosition(m_pos - 1);
}

void RowSet::move(int row)
{
    writePending();
    // Checked after writing, so a row just inserted is a valid target.
    if (row < 0 || row >= rowCount())
        raise(err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    setPosition(row);
}

void RowSet::sort(const QString &field)
{
    const int c = fieldIndex(field);
    if (c < 0)
        raise(err::ItemNotFound, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(field));
    // Comes before the sort because pending changes belong to m_pos, which names another row once
    // the order changes.
    writePending();
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // Row numbers are sorted, not the rows, so the long value lists are not moved about in each
    // step. The stable sort leaves rows with equal values in their former order.
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const QVariant &x = m_rows[a].at(c);
        const QVariant &y = m_rows[b].at(c);
        // Nulls come first. Two nulls count as equal, which the strict ordering of the sort
        // requires.
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        // Numbers compare by value, putting 9 before 10; as text with numeric mode off, "10" would
        // come first.
        if (dao::isNumber(x) && dao::isNumber(y))
            return x.toDouble() < y.toDouble();
        return collator.compare(valueText(x), valueText(y)) < 0;
    });
    std::vector<QVariantList> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i : order)
        sorted.push_back(m_rows[i]);
    m_rows.swap(sorted);
    m_onDeleted = false;
    // The position goes to the first row and does not follow the row that was current.
    m_pos = 0;
    emit rowsReset();
    showCurrent();
    emit currentChanged();
}

// ---------------------------------------------------------------- bound editors

void RowSet::bind(QLineEdit *editor, const QString &field)
{
    // Binding an editor again replaces its old field; without this it would have two bindings and
    // each signal would arrive twice.
    unbind(editor);
    m_bindings.push_back(Binding{editor, field, false});
    // textChanged also fires when code sets the text, and onEditorChanged records it. textEdited
    // fires for the user's typing alone, which is what may start a new row.
    connect(editor, &QLineEdit::textChanged, this, [this, editor] { onEditorChanged(editor); });
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { onEditorTyped(editor); });
    connect(editor, &QObject::destroyed, this, [this, editor] { unbind(editor); });
    showCurrent();
}

std::vector<std::pair<QLineEdit *, QString>> RowSet::boundTextBoxes() const
{
    std::vector<std::pair<QLineEdit *, QString>> boxes;
    for (const Binding &b : m_bindings)
        if (auto *box = qobject_cast<QLineEdit *>(b.widget.data()); box && !b.checkBox)
            boxes.emplace_back(box, b.field);
    return boxes;
}

void RowSet::bind(QAbstractButton *checkBox, const QString &field)
{
    unbind(checkBox);
    m_bindings.push_back(Binding{checkBox, field, true});
    // As with text boxes, toggled reports each change of state and clicked reports a click, which
    // setChecked does not cause.
    connect(checkBox, &QAbstractButton::toggled, this, [this, checkBox] { onEditorChanged(checkBox); });
    connect(checkBox, &QAbstractButton::clicked, this, [this, checkBox] { onEditorTyped(checkBox); });
    connect(checkBox, &QObject::destroyed, this, [this, checkBox] { unbind(checkBox); });
    showCurrent();
}

void RowSet::unbind(QWidget *editor)
{
    // Bindings whose widget is already gone are cleared out along the way, so the list does not
    // gather dead entries.
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [editor](const Binding &b) { return b.widget.isNull() || b.widget == editor; }),
                     m_bindings.end());
    disconnect(editor, nullptr, this, nullptr);
}

QVariant RowSet::editorValue(const Binding &binding) const
{
    // Yes is -1 and no is 0, matching the text valueText gives for Booleans.
    if (binding.checkBox)
        return static_cast<QAbstractButton *>(binding.widget.data())->isChecked() ? -1 : 0;
    return static_cast<QLineEdit *>(binding.widget.data())->text();
}

void RowSet::onEditorChanged(QWidget *editor)
{
    // showCurrent is filling the editors; recording that would mark the row as changed just by
    // showing it.
    if (m_showing)
        return;
    for (const Binding &b : m_bindings) {
        if (b.widget != editor)
            continue;
        const int c = fieldIndex(b.field);
        if (c < 0 || !isFieldUpdatable(b.field))
            return;
        // Kept as typed; the write converts it and refuses what is no value of the field.
        const QVariant v = editorValue(b);
        // After addNew or edit the value joins m_pending. Otherwise it goes to m_changes, so
        // typing into a current row needs no edit() call. With no current row it is not recorded
        // here, and onEditorTyped may start a row for it.
        if (m_mode != EditMode::None) {
            m_pending[c] = v;
        } else if (hasCurrent()) {
            m_changes.insert(c, v);
            emit rowChanged(m_pos);
        }
        return;
    }
}

// Lets the user begin a row by typing where none is current: it calls m_rowStarter and then puts
// the typed value into the new row. With a row or an edit under way it does nothing.
void RowSet::onEditorTyped(QWidget *editor)
{
    if (m_showing || m_startingRow || !m_rowStarter || m_mode != EditMode::None || hasCurrent())
        return;
    const auto binding =
        std::find_if(m_bindings.cbegin(), m_bindings.cend(), [editor](const Binding &b) { return b.widget == editor; });
    if (binding == m_bindings.cend() || fieldIndex(binding->field) < 0 || !isFieldUpdatable(binding->field))
        return;
    const bool checkBox = binding->checkBox;
    // Taken before the starter runs, because showCurrent then overwrites the editor with the new
    // row's values.
    const QVariant typed = checkBox ? QVariant(static_cast<QAbstractButton *>(editor)->isChecked())
                                    : QVariant(static_cast<QLineEdit *>(editor)->text());
    const QPointer<QWidget> typedInto = editor;
    // A pick from a list leaves the focus in the list, not in the hidden box it fills.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    {
        // Keeps the starter from being called again by signals it causes itself; the flag is
        // restored even if the starter throws.
        const QScopedValueRollback<bool> starting(m_startingRow, true);
        m_rowStarter();
    }
    // The new row showed its defaults over the typing: it is put back, now a
    // change of the new row. A start that failed told why and keeps the typing shown.
    if (!typedInto)
        return;
    // Setting the value fires the change signal, and onEditorChanged then records it for the new
    // row.
    if (checkBox)
        static_cast<QAbstractButton *>(editor)->setChecked(typed.toBool());
    else
        static_cast<QLineEdit *>(editor)->setText(typed.toString());
    if (editor->isVisible())
        editor->setFocus();
    else if (focused && focused->isVisible())
        focused->setFocus();
}

void RowSet::enterChoice(QLineEdit *box, const QString &value)
{
    // setText fires textChanged, which records the value if a row is current, but not textEdited;
    // the call below stands in for that and can start a row.
    box->setText(value);
    onEditorTyped(box);
}

// Sets a field from code as if it had been typed: it needs no edit() call, and the value stays
// unconverted until writePending. Use setField to have a value converted at once.
void RowSet::setBoundValue(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        raise(err::ItemNotFound, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(field));
    if (!isFieldUpdatable(field))
        raise(err::FieldNotUpdatable, QStringLiteral("Das Feld '%1' kann nicht aktualisiert werden.").arg(field));
    const QVariant v = value;
    if (m_mode != EditMode::None) {
        m_pending[c] = v;
    } else {
        requireCurrent();
        m_changes.insert(c, v);
        emit rowChanged(m_pos);
    }
    showCurrent();
}

void RowSet::showCurrent()
{
    // The old state is put back at the end, so a nested call from a change handler does not lift
    // the guard while the outer call is still filling editors.
    const bool wasShowing = m_showing;
    m_showing = true;
    const bool current = m_mode != EditMode::None || hasCurrent();
    const auto bindings = m_bindings; // a change handler may bind or unbind
    for (const Binding &b : bindings) {
        if (b.widget.isNull())
            continue;
        QVariant v;
        // An editor bound to a field the rows lack is shown empty, since field() would raise for
        // it. With no current row v stays invalid too, which clears the editors.
        if (current && fieldIndex(b.field) >= 0)
            v = field(b.field);
        if (b.checkBox) {
            auto *box = static_cast<QAbstractButton *>(b.widget.data());
            // Null shows as unchecked; any number but 0 shows as checked, so both -1 and 1 do.
            const bool on = !v.isNull() && (v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0);
            box->setChecked(on);
        } else {
            static_cast<QLineEdit *>(b.widget.data())->setText(valueText(v));
        }
    }
    m_showing = wasShowing;
}

} // namespace widgets

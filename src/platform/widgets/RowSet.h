#pragma once

#include "platform/base/errors.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace dao {
class Database;
class QueryDef;
class Recordset;
} // namespace dao

namespace widgets {

// Rows read for row sets: a set made from them shares their cells (each row
// is implicitly shared) until a row of it is changed.
struct ReadRows {
    QStringList fields;
    std::vector<QVariantList> rows;
};
// Reads a stored query whose parameters the caller has set, row by row, each
// cell as a Recordset holds it. Refusals are those of openRecordset.
ReadRows readRows(dao::Database &db, const dao::QueryDef &query);

// The data control: the rows of a record source (a stored query, a table or a
// SELECT) with a current row, updatable through the one base table of the source
// (the table behind most of its columns, with its key); columns of joined tables
// are read-only. Editors bound to
// fields show the current row; what is typed into them is a pending change of the
// row, written by update()/updateRecord() or when the current row changes. A write
// the engine refuses throws AppError with its number and keeps the row current; so
// does a change of a row deleted meanwhile (3167), whose changes stay pending.
class RowSet : public QObject {
    Q_OBJECT
public:
    enum class EditMode { None, Edit, Add };

    explicit RowSet(QObject *parent = nullptr);
    ~RowSet() override;

    void setDatabase(dao::Database *db) { m_db = db; }
    dao::Database *database() const { return m_db; }

    // A stored query's name, a table's name or a SELECT text; read by refresh().
    void setRecordSource(const QString &source) { m_source = source; }
    QString recordSource() const { return m_source; }
    // Reads the record source again (pending changes are written first).
    void refresh();
    // Takes the rows of a stored query whose parameters the caller has set.
    void open(dao::QueryDef &query);
    // Takes rows the caller has read; sql is the text they came from (it names
    // the base table).
    void setRows(const dao::Recordset &rows, const QString &sql);
    // The same for the rows of a read that keep() accepts, in their order: a
    // narrower search shown from a wider one without reading again.
    void setRows(const dao::Recordset &rows, const QString &sql,
                 const std::function<bool(const std::vector<QVariant> &)> &keep);
    // The same for rows read by readRows, without copying a cell: those keep()
    // accepts, or all of them.
    void setRows(const ReadRows &rows, const QString &sql, const std::function<bool(const QVariantList &)> &keep = {});
    // Overrides the base table found in the SQL.
    void setBaseTable(const QString &table);
    QString baseTable() const { return m_baseTable; }
    // The base table's primary key field ("" when it has none).
    QString keyField() const { return m_keyField; }
    // A read-only row set refuses every write with 3027.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // --- rows
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int recordCount() const { return rowCount(); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const; // -1 when unknown
    bool isFieldUpdatable(const QString &field) const;
    // A stored value (the current row shows its pending changes).
    QVariant value(int row, const QString &field) const;
    // The same by the field's position (fieldIndex), for readers of many cells.
    QVariant valueAt(int row, int column) const;
    // A row as read or written, without the current row's pending changes;
    // a row set made from the rows of another shares them until one changes.
    const QVariantList &storedRow(int row) const { return m_rows[static_cast<size_t>(row)]; }

    // --- position: -1 before the first row (BOF), rowCount() after the last (EOF)
    int position() const { return m_pos; }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    bool eof() const { return m_pos >= rowCount(); }
    bool hasCurrent() const { return !m_onDeleted && m_pos >= 0 && m_pos < rowCount(); }
    // Each move writes the pending changes first; a refused write throws and the
    // row stays current. Moving past either end is allowed once (EOF/BOF); a
    // further move that way throws 3021.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int row);

    // --- the current row
    // Field of the current row, pending changes included (3021 without a current
    // row, 3265 for an unknown field, 3167 on a deleted row).
    QVariant field(const QString &field) const;
    // Writes a field of the row being edited or added (3020 otherwise).
    void setField(const QString &field, const QVariant &value);
    EditMode editMode() const { return m_mode; }
    // Starts a new row holding the base table's defaults; bound editors show it.
    void addNew();
    // Starts an edit of the current row (3021 without one).
    void edit();
    // Writes the row being added or edited; 3020 when neither is pending.
    void update();
    // Drops the pending changes; bound editors show the stored row again.
    void cancelUpdate();
    // Writes whatever is pending (the bound editors' changes included) without
    // needing addNew or edit; nothing pending writes nothing.
    void updateRecord();
    // Deletes the current row; the position stays on the gap, so moveNext goes to
    // the row after it.
    void deleteRecord();
    // Takes the current row out of the set after the caller deleted it from the
    // database by its own routine; pending changes go with it and the position
    // stays on the gap, as after deleteRecord (3021 without a current row).
    void removeCurrentRow();
    // Sorts the rows ascending by a field (numbers by value, texts in German order
    // without regard to case, Null first); as after reading the source again, the
    // first row becomes current.
    void sort(const QString &field);

    // --- bound editors
    void bind(QLineEdit *editor, const QString &field);
    void bind(QAbstractButton *checkBox, const QString &field);
    void unbind(QWidget *editor);
    // The text boxes bound to fields, with their field names.
    std::vector<std::pair<QLineEdit *, QString>> boundTextBoxes() const;
    // A change of a field of the current row made by a bound control (the grid).
    void setBoundValue(const QString &field, const QVariant &value);
    // True when changes wait to be written.
    bool isDirty() const;
    // A rule the window holds the row to before each write, beside the
    // database's own: it reads the row by field() and throws AppError to
    // refuse, and then nothing is written and the changes stay pending.
    void setWriteCheck(std::function<void()> check) { m_writeCheck = std::move(check); }
    // What the user types or ticks in a bound editor while no row is current and
    // none is pending would belong to no row: it starts one through start (the
    // window's own new-row command), and the typing is kept in the new row, the
    // focus where it was. Without a starter such typing changes no row.
    void setRowStarter(std::function<void()> start) { m_rowStarter = std::move(start); }
    // A value the user gave a bound box another way than typing into it: a
    // pick from a list or a button that fills the (often hidden) box. It is
    // written into the box and counts as typed there, so with no row current
    // and none pending it starts one that keeps the value.
    void enterChoice(QLineEdit *box, const QString &value);

signals:
    void currentChanged();
    void rowsReset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        bool checkBox = false;
    };
    struct TableField {
        QString name;
        QString type;
        bool notNull = false;
        bool primaryKey = false;
        QVariant defaultValue;
    };

    void load(const dao::Recordset &rows, const QString &sql,
              const std::function<bool(const std::vector<QVariant> &)> &keep = {});
    void load(const QStringList &fields, std::vector<QVariantList> rows, const QString &sql);
    void readTableInfo();
    QString chooseBaseTable(const QString &sql) const;
    QString baseFieldOf(int column) const; // base table field behind a result column, "" when none
    void writePending();
    void requireCurrent() const;
    void setPosition(int pos);
    void showCurrent();
    void onEditorChanged(QWidget *editor);
    void onEditorTyped(QWidget *editor);
    QVariant editorValue(const Binding &binding) const;
    QVariant toStored(const QString &field, const QVariant &value) const;
    void rereadRow(int row, const QVariant &key);

    dao::Database *m_db = nullptr;
    std::function<void()> m_writeCheck;
    std::function<void()> m_rowStarter;
    bool m_startingRow = false;
    QString m_source;
    QString m_sql;
    QString m_baseTable;
    bool m_baseTableFixed = false;
    bool m_readOnly = false;
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    std::vector<TableField> m_tableFields;
    QString m_keyField; // the base table's primary key
    // What the base table and its fields were last read for: a set read again
    // from the same select keeps them.
    struct TableInfoFor {
        dao::Database *db = nullptr;
        QString sql;
        QStringList fields;
        QString fixedTable;
        bool operator==(const TableInfoFor &) const = default;
    };
    std::optional<TableInfoFor> m_tableInfoFor;
    int m_pos = -1;
    bool m_onDeleted = false;
    EditMode m_mode = EditMode::None;
    QVariantList m_pending;         // the row being added or edited
    QHash<int, QVariant> m_changes; // bound changes of the current row, by column
    std::vector<Binding> m_bindings;
    bool m_showing = false;
};

// The text a bound box or a grid cell shows for a stored value.
QString valueText(const QVariant &value);

} // namespace widgets

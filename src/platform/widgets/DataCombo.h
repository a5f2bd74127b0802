#pragma once

#include <QComboBox>
#include <QStringList>

#include <vector>

class QCompleter;
class QTableView;

namespace widgets {

class ComboRows;

// A drop-down list of rows of named cells (for instance "Beschreibung" shown and
// "REF" hidden). Its text is free: writing it shows a text such as "-???-" or
// "Alle Läufe anzeigen" without choosing a row. chosen() is emitted only when the
// user picks a row (mouse or keyboard), never when code fills the list or writes
// the text. The cells of the last chosen row stay readable until the list is
// emptied.
class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget *parent = nullptr);

    // Column names, in order. Resets the rows.
    void setColumns(const QStringList &names);
    QStringList columns() const { return m_columns; }
    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent
    void setColumnVisible(const QString &name, bool visible);
    bool isColumnVisible(const QString &name) const;
    // The column whose cell becomes the text when a row is chosen (default: the first).
    void setDisplayColumn(const QString &name);

    void removeAll();
    // Cells in column order; missing cells are empty, extra cells are dropped.
    void addRow(const QStringList &cells);
    // Replaces every row at once and ends as removeAll() and addRow() for each
    // would: the text stays, no row is chosen. A list of many rows is filled in
    // one step, and rows equal to the ones shown leave the list as it is.
    void setRows(std::vector<QStringList> rows);
    // The rows are read by `read` when first needed: the list opens, a key
    // or the wheel reaches the box, the user types, or code asks for a row.
    // A list the user may never open costs the window nothing. A read that
    // throws AppError leaves the list empty. setRows and removeAll drop a read
    // not yet done; addRow adds after it.
    void setRowsWhenNeeded(std::function<std::vector<QStringList>()> read);
    int rows() const;
    QString cellAt(int row, const QString &column) const;

    // The free text of the box.
    QString text() const { return currentText(); }
    void setText(const QString &text);

    // The row chosen last (by the user or by choose()), -1 when none.
    int chosenRow() const { return m_chosen; }
    // A cell of the chosen row; empty when no row is chosen.
    QString cell(const QString &column) const;
    // Chooses a row from code: text and cells follow, chosen() is not emitted.
    void choose(int row);

    // The list shows every visible column at the width of its longest cell.
    void showPopup() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // For a combo whose text the user types: while typing, a list below the
    // box offers the rows whose text holds what is typed (none: no list), and
    // the keys keep going into the text. Picking a row there chooses it; the
    // mouse passing over a row changes nothing, and a click beside the list
    // only closes it.
    void setListWhileTyping(bool on);
    // The texts the list offers while it is open; empty when it is closed.
    QStringList typingList() const;

signals:
    void chosen(int row);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void readPendingRows() const;
    void showFromStart();
    void onActivated(int row);
    int displayColumn() const;
    void showColumn(int column);
    void applyHiddenColumns();

    QStringList m_columns;
    QList<bool> m_visible;
    QString m_displayColumn;
    int m_chosen = -1;
    ComboRows *m_model;
    QTableView *m_view;
    QCompleter *m_typing = nullptr;
    bool m_typingListMade = false;
    bool m_losingFocus = false;
    bool m_fixedWidthHint = false;
    mutable std::function<std::vector<QStringList>()> m_pendingRows;
};

} // namespace widgets

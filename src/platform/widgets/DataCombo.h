#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>
#include <vector>

class QCompleter;
class QTableView;

namespace widgets {

class ComboRows;
class CommandWatch;

// A drop-down list of rows of named cells (for instance "Beschreibung" shown and
// "REF" hidden). Code may write any text: "-???-" or "Alle Läufe anzeigen" is
// shown without choosing a row. What the user types names a row: it is settled
// by the box itself (see settleTyping), so the box never shows one row while
// its window works with another; only a box whose text is input of its own
// says so (setFreeText). chosen() is emitted only when the user picks a row
// (mouse, keyboard or a typed name), never when code fills the list or writes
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
    // Takes the user's last pick back, for a window that cannot leave the row
    // it shows yet: the box shows again what it showed before the pick (in a
    // box of free text what was typed, else the text shown before the typing
    // that named the row) and the row chosen before is chosen again.
    // chosen() is not emitted.
    void undoChoice();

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

    // For a box whose text is input of its own (a new club's name, a
    // description, a filter code, a field bound to its text): what the user
    // types stays as typed and chooses no row. Said when the box is made.
    void setFreeText(bool on);
    bool isFreeText() const { return m_freeText; }
    // Texts besides the shown cell by which the user names a row (an event
    // shown by its name in a list of names with their places).
    void setFurtherRowNames(std::function<QStringList(int row)> names);
    // Where rows show one text (case and outer blanks ignored), each of them
    // shows, in the list and in the box once chosen, what tellApart gives for
    // it (an event's name with its place) instead: typed, that text names its
    // row; the text they share names none. Asked when the rows change, and at
    // retellApart() when what tells them apart changed but the rows did not.
    // An empty text leaves the row as it is.
    void setTellApart(std::function<QString(int row)> tellApart);
    void retellApart();
    // True once the list has what tells its rows apart.
    bool tellsApart() const;
    // The text a row shows in the list: its shown cell, or what tells it apart.
    QString rowText(int row) const;
    // The row's shown cell as filled, whatever tells it apart.
    QString shownCell(int row) const;
    // True while the user's typing is not settled yet.
    bool holdsTyping() const { return m_typed; }
    // Settles the typing now. The box does so itself at Enter, at the focus
    // leaving it, and at a click elsewhere or a shortcut (a button's Alt key,
    // the menu) while it keeps the focus, before the command acts. A text that
    // names exactly one row, by its shown cell or a further name, case and
    // outer blanks ignored, chooses that row as a pick from the list does;
    // any other text gives way to the text shown before the typing. Esc drops
    // the typing. Nothing to settle in a box of free text.
    void settleTyping();

signals:
    void chosen(int row);
    // The list has opened, whatever opened it (a key, a click, Alt+Down).
    void listOpened();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class CommandWatch;
    // Writes the text as setText does, keeping what the user types.
    void showText(const QString &text);
    // The box, its list, or the list shown while typing.
    bool ownsWidget(const QWidget *widget) const;
    void readPendingRows() const;
    void showFromStart();
    void onActivated(int row);
    int displayColumn() const;
    void showColumn(int column);
    void applyHiddenColumns();
    int rowNamedBy(const QString &typed) const;
    void keepTyping(const QString &typed);
    // What a pick replaces: the text, free text included, that no pick wrote.
    QString textBeforePick() const { return m_typed ? m_shownText : m_restingText; }
    // Remembers what the pick just made replaced, for undoChoice.
    void notePick(int chosenBefore, const QString &textBefore);
    void watchTyping(bool on);
    void endTyping();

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
    bool m_freeText = false;
    bool m_typed = false;
    bool m_settling = false;
    // The text shown before the user began typing.
    QString m_shownText;
    // The text the box shows as code or the user's typing left it; a pick
    // from the list does not change it until it has been made.
    QString m_restingText;
    QString m_textBeforeChoice;
    int m_chosenBeforeChoice = -1;
    std::function<QStringList(int)> m_furtherNames;
    QObject *m_commandWatch = nullptr;
};

} // namespace widgets

#include "platform/widgets/DataCombo.h"

#include "platform/base/AppError.h"
#include "platform/widgets/typingbox.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <utility>

namespace widgets {

// The rows of the list: texts only, every row as many cells as there are
// columns. A whole list is put in with one reset instead of a signal per row.
class ComboRows : public QAbstractTableModel {
public:
    explicit ComboRows(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        if (index.column() == m_shownColumn && m_tellApart)
            return shownText(index.row());
        return m_rows[size_t(index.row())][index.column()];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void setColumns(const QStringList &names)
    {
        beginResetModel();
        m_columns = names;
        m_rows.clear();
        m_toldKnown = false;
        endResetModel();
    }
    // The row cut or padded to the columns.
    QStringList fitted(QStringList cells) const
    {
        cells.resize(m_columns.size());
        return cells;
    }
    void append(const QStringList &cells)
    {
        const int row = int(m_rows.size());
        beginInsertRows({}, row, row);
        m_rows.push_back(fitted(cells));
        m_toldKnown = false;
        endInsertRows();
    }
    void setRows(std::vector<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_toldKnown = false;
        endResetModel();
    }
    const std::vector<QStringList> &rows() const { return m_rows; }

    // The column the box shows, and what tells apart rows that show one text.
    void setShownColumn(int column)
    {
        m_shownColumn = column;
        retell();
    }
    void setTellApart(std::function<QString(int)> tellApart)
    {
        m_tellApart = std::move(tellApart);
        retell();
    }
    bool tells() const { return bool(m_tellApart); }
    void retell()
    {
        m_toldKnown = false;
        if (!m_rows.empty() && m_shownColumn < m_columns.size())
            emit dataChanged(index(0, m_shownColumn), index(rowCount() - 1, m_shownColumn));
    }
    // The shown cell, or what tells the row apart from another that shows the same.
    QString shownText(int row) const
    {
        if (m_tellApart) {
            tellRowsApart();
            if (!m_told[size_t(row)].isEmpty())
                return m_told[size_t(row)];
        }
        return m_rows[size_t(row)].value(m_shownColumn);
    }

private:
    // Asked when first wanted after a change, so that a list filled row by
    // row is looked through once.
    void tellRowsApart() const
    {
        if (m_toldKnown)
            return;
        m_toldKnown = true;
        m_told.assign(m_rows.size(), QString());
        QHash<QString, int> firstOfText;
        std::vector<int> shared;
        for (int r = 0; r < int(m_rows.size()); ++r) {
            const QString text = m_rows[size_t(r)].value(m_shownColumn).trimmed().toCaseFolded();
            if (text.isEmpty())
                continue;
            const auto first = firstOfText.constFind(text);
            if (first == firstOfText.cend()) {
                firstOfText.insert(text, r);
                continue;
            }
            if (*first >= 0) {
                shared.push_back(*first);
                firstOfText[text] = -1;
            }
            shared.push_back(r);
        }
        for (const int r : shared)
            m_told[size_t(r)] = m_tellApart(r);
    }

    QStringList m_columns;
    std::vector<QStringList> m_rows;
    int m_shownColumn = 0;
    std::function<QString(int)> m_tellApart;
    mutable std::vector<QString> m_told;
    mutable bool m_toldKnown = false;
};

namespace {

// A text box that brings a completer keeps the combo box from making its
// default one, which the box would drop again at once: one idle completer
// stands in for all of them while the box is set up.
QCompleter *standInCompleter()
{
    static QPointer<QCompleter> standIn;
    if (!standIn)
        standIn = new QCompleter(qApp);
    return standIn;
}

} // namespace

// While the user types into a box whose text must name a row: a command can
// start without the box losing the focus (a button's Alt key, a tool or a
// menu entry clicked). The typing is settled before the command acts.
class CommandWatch : public QObject {
public:
    explicit CommandWatch(DataCombo *combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress: {
            // The press reaches the window system's window first, then the widget.
            const auto *widget = qobject_cast<const QWidget *>(watched);
            if (!widget || m_combo->ownsWidget(widget))
                return false;
            break;
        }
        default:
            return false;
        }
        m_combo->settleTyping();
        return false;
    }

private:
    DataCombo *m_combo;
};

DataCombo::DataCombo(QWidget *parent) : QComboBox(parent), m_model(new ComboRows(this)), m_view(nullptr)
{
    // Editable through a text box of its own: setEditable() and a size policy
    // would each build the drop-down's container at once, a good part of the
    // time a window with many boxes takes to open; it is made when the list
    // first opens.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(standInCompleter());
    setLineEdit(edit);
    adjustSize();
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(12);
    m_fixedWidthHint = true;
    // Typing must not jump to a row; only a real choice does.
    setCompleter(nullptr);
    setModel(m_model);
    connect(this, &QComboBox::activated, this, &DataCombo::onActivated);
    // textEdited comes before textChanged: the text shown before the first
    // key is still the one kept.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_restingText = text;
        if (m_freeText || m_typed)
            return;
        m_typed = true;
        watchTyping(true);
    });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_typed)
            m_shownText = text;
    });
}

// The box is as wide as its window lays it out, not as its longest row: a
// long club or race name must not push a window beyond the screen. The open
// list shows every row whole (showPopup). The size is the one of a box sized
// by its minimum contents length with room for an icon.
QSize DataCombo::sizeHint() const
{
    if (!m_fixedWidthHint)
        return QComboBox::sizeHint();
    const QFontMetrics &metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize text(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
               std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    text.setHeight(std::max(text.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

QSize DataCombo::minimumSizeHint() const
{
    return m_fixedWidthHint ? sizeHint() : QComboBox::minimumSizeHint();
}

void DataCombo::setColumns(const QStringList &names)
{
    m_columns = names;
    m_visible = QList<bool>(names.size(), true);
    removeAll();
    {
        const QString kept = text();
        const QSignalBlocker block(this);
        m_model->setColumns(names);
        showText(kept);
    }
    applyHiddenColumns();
    showColumn(displayColumn());
}

void DataCombo::showColumn(int column)
{
    m_model->setShownColumn(column);
    // Setting the column builds the drop-down's container; the first column
    // is shown without.
    if (modelColumn() != column)
        setModelColumn(column);
}

void DataCombo::applyHiddenColumns()
{
    // A reset of the rows shows every column of the list again.
    if (!m_view)
        return;
    for (int c = 0; c < m_visible.size(); ++c)
        m_view->setColumnHidden(c, !m_visible[c]);
}

int DataCombo::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataCombo::setColumnVisible(const QString &name, bool visible)
{
    const int c = columnIndex(name);
    if (c < 0)
        return;
    m_visible[c] = visible;
    if (m_view)
        m_view->setColumnHidden(c, !visible);
}

bool DataCombo::isColumnVisible(const QString &name) const
{
    const int c = columnIndex(name);
    return c >= 0 && m_visible[c];
}

void DataCombo::setDisplayColumn(const QString &name)
{
    m_displayColumn = name;
    const QString kept = text();
    showColumn(displayColumn());
    showText(kept);
}

int DataCombo::displayColumn() const
{
    const int c = columnIndex(m_displayColumn);
    return c >= 0 ? c : 0;
}

void DataCombo::removeAll()
{
    m_pendingRows = nullptr;
    const QString kept = text();
    const QSignalBlocker block(this);
    if (m_model->rowCount() > 0) {
        m_model->setRows({});
        applyHiddenColumns();
    }
    m_chosen = -1;
    showText(kept);
}

void DataCombo::setRows(std::vector<QStringList> list)
{
    m_pendingRows = nullptr;
    for (QStringList &row : list)
        row = m_model->fitted(std::move(row));
    const QString kept = text();
    const QSignalBlocker block(this);
    if (list != m_model->rows()) {
        m_model->setRows(std::move(list));
        applyHiddenColumns();
    }
    m_chosen = -1;
    // As after the rows one by one: the first row stays current only when it
    // shows the text kept.
    const int current = rows() > 0 && !kept.isEmpty() && itemText(0) == kept ? 0 : -1;
    if (currentIndex() != current)
        setCurrentIndex(current);
    setEditText(kept);
    showFromStart();
}

void DataCombo::addRow(const QStringList &cells)
{
    readPendingRows();
    const QString kept = text();
    const QSignalBlocker block(this);
    m_model->append(cells);
    // Adding the first row makes it current and replaces the text; the rows
    // after it leave the text alone, and a list of many rows is filled
    // without writing the text again for each.
    if (currentIndex() != -1 || currentText() != kept)
        showText(kept);
}

void DataCombo::setRowsWhenNeeded(std::function<std::vector<QStringList>()> read)
{
    removeAll();
    m_pendingRows = std::move(read);
}

void DataCombo::readPendingRows() const
{
    if (!m_pendingRows)
        return;
    const auto read = std::exchange(m_pendingRows, nullptr);
    // Reading the rows is part of asking for them: a const question may do it.
    // It may come while the user types: the text box stays as it was.
    QLineEdit *edit = lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selected = edit ? edit->selectionStart() : -1;
    const int selectedLength = edit ? edit->selectionLength() : 0;
    std::vector<QStringList> rows;
    try {
        rows = read();
    } catch (const AppError &) {
        // As a refill that failed: the list stays empty. The read may run
        // inside a key or paint event, where nothing may throw.
    }
    const_cast<DataCombo *>(this)->setRows(std::move(rows));
    if (!edit)
        return;
    if (selected >= 0)
        edit->setSelection(selected, selectedLength);
    else
        edit->setCursorPosition(cursor);
}

int DataCombo::rows() const
{
    readPendingRows();
    return m_model->rowCount();
}

QString DataCombo::cellAt(int row, const QString &column) const
{
    readPendingRows();
    const int c = columnIndex(column);
    if (row < 0 || row >= m_model->rowCount() || c < 0)
        return QString();
    return m_model->rows()[size_t(row)][c];
}

void DataCombo::setText(const QString &text)
{
    showText(text);
    endTyping();
}

void DataCombo::showText(const QString &text)
{
    const QSignalBlocker block(this);
    if (currentIndex() != -1 && (text.isEmpty() || QComboBox::itemText(currentIndex()) != text))
        setCurrentIndex(-1);
    setEditText(text);
    m_restingText = currentText();
    showFromStart();
}

void DataCombo::showFromStart()
{
    // A text longer than the box shows its beginning, not its end, except
    // while the user types in it.
    if (lineEdit() && !hasFocus())
        lineEdit()->setCursorPosition(0);
}

void DataCombo::focusOutEvent(QFocusEvent *event)
{
    // The box's own list taking the focus, the list shown while typing or a
    // context menu opening is no leaving.
    const QWidget *next = QApplication::focusWidget();
    if (event->reason() != Qt::PopupFocusReason && !(next && ownsWidget(next)))
        settleTyping();
    // Qt activates the row whose text the box shows when the text box loses the
    // focus, also when the list opens: that is no choice of the user.
    {
        const QScopedValueRollback<bool> leaving(m_losingFocus, true);
        QComboBox::focusOutEvent(event);
    }
    // The list shown while typing takes the focus only for a moment.
    if (lineEdit() && event->reason() != Qt::PopupFocusReason)
        lineEdit()->setCursorPosition(0);
}

QString DataCombo::cell(const QString &column) const
{
    return cellAt(m_chosen, column);
}

void DataCombo::choose(int row)
{
    if (row < 0 || row >= rows())
        return;
    const QSignalBlocker block(this);
    m_chosen = row;
    setCurrentIndex(row);
    m_restingText = currentText();
    showFromStart();
    endTyping();
}

void DataCombo::undoChoice()
{
    m_chosen = m_chosenBeforeChoice < rows() ? m_chosenBeforeChoice : -1;
    showText(m_textBeforeChoice);
    endTyping();
}

void DataCombo::notePick(int chosenBefore, const QString &textBefore)
{
    m_chosenBeforeChoice = chosenBefore;
    m_textBeforeChoice = textBefore;
    m_restingText = currentText();
}

void DataCombo::keyPressEvent(QKeyEvent *event)
{
    readPendingRows();
    if (m_typed && (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Settled here, the box does not activate its current row once more.
            settleTyping();
            event->accept();
            return;
        case Qt::Key_Escape:
            // The typing is the innermost thing open: it goes before the window does.
            setText(m_shownText);
            event->accept();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Where the focus cannot move on, Tab still settles.
            settleTyping();
            break;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DataCombo::wheelEvent(QWheelEvent *event)
{
    readPendingRows();
    QComboBox::wheelEvent(event);
}

void DataCombo::showPopup()
{
    readPendingRows();
    // The list is made when it first opens: most lists of a window never do,
    // and a window with many of them opens faster without.
    if (!m_view) {
        m_view = new QTableView(this);
        m_view->horizontalHeader()->hide();
        m_view->verticalHeader()->hide();
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setShowGrid(false);
        m_view->setWordWrap(false);
        m_view->setTextElideMode(Qt::ElideNone);
        setView(m_view);
        applyHiddenColumns();
    }
    m_view->resizeColumnsToContents();
    m_view->resizeRowsToContents();
    int width = 2 * m_view->frameWidth();
    for (int c = 0; c < m_columns.size(); ++c)
        if (!m_view->isColumnHidden(c))
            width += m_view->columnWidth(c);
    if (m_model->rowCount() > maxVisibleItems())
        width += m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_view->setMinimumWidth(width);
    QComboBox::showPopup();
    // The list opens on the row the box shows, also when the box shows it by
    // its name alone (an event without its place), so that Enter in the list
    // keeps it rather than taking the first.
    const int shown = currentIndex() >= 0 ? currentIndex() : rowNamedBy(text());
    if (shown >= 0)
        view()->selectionModel()->setCurrentIndex(model()->index(shown, modelColumn()),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit listOpened();
}

void DataCombo::onActivated(int row)
{
    if (m_losingFocus || row < 0 || row >= rows())
        return;
    const int before = m_chosen;
    const QString textBefore = textBeforePick();
    m_chosen = row;
    if (lineEdit())
        lineEdit()->setCursorPosition(0);
    endTyping();
    notePick(before, textBefore);
    emit chosen(row);
}

} // namespace widgets

namespace widgets {

void DataCombo::setListWhileTyping(bool on)
{
    if (!on) {
        delete m_typing;
        m_typing = nullptr;
        return;
    }
    if (m_typing || !lineEdit())
        return;
    // The completer works beside the text box, not inside it: a row the mouse
    // passes over in the list never replaces what was typed.
    m_typing = new QCompleter(m_model, this);
    m_typing->setWidget(lineEdit());
    m_typing->setCompletionColumn(displayColumn());
    m_typing->setCaseSensitivity(Qt::CaseInsensitive);
    m_typing->setFilterMode(Qt::MatchContains);
    m_typing->setCompletionMode(QCompleter::PopupCompletion);
    m_typingListMade = false;
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (!m_typing)
            return;
        readPendingRows();
        m_typing->setCompletionPrefix(typed);
        // Typed into the box's whole list, open by a click or Alt+Down: that
        // list stays the one open, none is laid over it.
        const bool wholeListOpen = m_view && m_view->isVisible();
        if (wholeListOpen || typed.trimmed().isEmpty() || m_typing->completionCount() == 0) {
            if (m_typingListMade)
                m_typing->popup()->hide();
            return;
        }
        // The list is made when first offered. A click beside it only closes
        // it; it reaches nothing under it.
        if (!m_typingListMade) {
            m_typing->popup()->setAttribute(Qt::WA_NoMouseReplay);
            m_typingListMade = true;
        }
        m_typing->complete();
    });
    connect(m_typing, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this](const QModelIndex &index) {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
        const int row = proxy ? proxy->mapToSource(index).row() : index.row();
        if (row < 0 || row >= rows())
            return;
        const int before = m_chosen;
        const QString textBefore = textBeforePick();
        choose(row);
        notePick(before, textBefore);
        emit chosen(row);
    });
}

QStringList DataCombo::typingList() const
{
    QStringList shown;
    if (!m_typing || !m_typingListMade || !m_typing->popup()->isVisible())
        return shown;
    const QAbstractItemModel *rows = m_typing->completionModel();
    for (int r = 0; r < rows->rowCount(); ++r)
        shown << rows->index(r, m_typing->completionColumn()).data().toString();
    return shown;
}

void DataCombo::setFreeText(bool on)
{
    m_freeText = on;
    if (!on)
        return;
    endTyping();
    // The text is the user's: a list opened by a click or Alt+Down takes
    // further typing into the box, and Enter there keeps the text.
    typeIntoTheBox(this, KeysOpenTheList::No);
}

void DataCombo::setFurtherRowNames(std::function<QStringList(int row)> names)
{
    m_furtherNames = std::move(names);
}

void DataCombo::setTellApart(std::function<QString(int row)> tellApart)
{
    const QString typed = text();
    m_model->setTellApart(std::move(tellApart));
    keepTyping(typed);
}

void DataCombo::retellApart()
{
    const QString typed = text();
    m_model->retell();
    keepTyping(typed);
}

bool DataCombo::tellsApart() const
{
    return m_model->tells();
}

void DataCombo::keepTyping(const QString &typed)
{
    // The box shows its row's new text, unless the user types in it.
    if (m_typed && lineEdit() && text() != typed)
        lineEdit()->setText(typed);
}

QString DataCombo::rowText(int row) const
{
    if (row < 0 || row >= rows())
        return QString();
    return m_model->shownText(row);
}

QString DataCombo::shownCell(int row) const
{
    return cellAt(row, m_columns.value(displayColumn()));
}

int DataCombo::rowNamedBy(const QString &typed) const
{
    const QString wanted = typed.trimmed();
    const int column = displayColumn();
    const int count = rows();
    int named = -1;
    for (int r = 0; r < count; ++r) {
        QStringList names{m_model->rows()[size_t(r)].value(column)};
        // What tells the row apart names it too.
        if (const QString shown = m_model->shownText(r); shown != names.front())
            names << shown;
        if (m_furtherNames)
            names << m_furtherNames(r);
        const bool matches = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            return name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (!matches)
            continue;
        // Two rows of that name: the text names neither.
        if (named >= 0)
            return -1;
        named = r;
    }
    return named;
}

void DataCombo::settleTyping()
{
    if (!m_typed || m_settling)
        return;
    const QScopedValueRollback<bool> settling(m_settling, true);
    if (m_typing && m_typingListMade)
        m_typing->popup()->hide();
    const QString before = m_shownText;
    const QString typed = text();
    // The text shown again, only retyped, is no new choice.
    const int row = typed.trimmed().compare(before.trimmed(), Qt::CaseInsensitive) == 0 ? -1 : rowNamedBy(typed);
    if (row < 0) {
        setText(before);
        return;
    }
    const int chosenBefore = m_chosen;
    choose(row);
    notePick(chosenBefore, before);
    emit chosen(row);
}

void DataCombo::endTyping()
{
    m_typed = false;
    watchTyping(false);
    m_shownText = currentText();
}

void DataCombo::watchTyping(bool on)
{
    if (!on) {
        if (m_commandWatch)
            qApp->removeEventFilter(m_commandWatch);
        return;
    }
    if (!m_commandWatch)
        m_commandWatch = new CommandWatch(this);
    qApp->installEventFilter(m_commandWatch);
}

bool DataCombo::ownsWidget(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    if (m_typing && m_typingListMade) {
        const QWidget *list = m_typing->popup();
        return widget == list || list->isAncestorOf(widget);
    }
    return false;
}

} // namespace widgets

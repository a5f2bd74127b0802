#include "platform/widgets/DataCombo.h"

#include <QAbstractProxyModel>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

namespace widgets {

DataCombo::DataCombo(QWidget *parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this)), m_view(new QTableView(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box is as wide as its window lays it out, not as its longest row:
    // a long club or race name must not push a window beyond the screen. The
    // open list shows every row whole (showPopup).
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // Typing must not jump to a row; only a real choice does.
    setCompleter(nullptr);
    setModel(m_model);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideNone);
    setView(m_view);
    connect(this, &QComboBox::activated, this, &DataCombo::onActivated);
}

void DataCombo::setColumns(const QStringList &names)
{
    m_columns = names;
    m_visible = QList<bool>(names.size(), true);
    removeAll();
    m_model->setColumnCount(names.size());
    m_model->setHorizontalHeaderLabels(names);
    setModelColumn(displayColumn());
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
    setModelColumn(displayColumn());
    setText(kept);
}

int DataCombo::displayColumn() const
{
    const int c = columnIndex(m_displayColumn);
    return c >= 0 ? c : 0;
}

void DataCombo::removeAll()
{
    const QString kept = text();
    const QSignalBlocker block(this);
    m_model->removeRows(0, m_model->rowCount());
    m_chosen = -1;
    setText(kept);
}

void DataCombo::addRow(const QStringList &cells)
{
    QList<QStandardItem *> items;
    for (int c = 0; c < m_columns.size(); ++c) {
        auto *item = new QStandardItem(c < cells.size() ? cells[c] : QString());
        item->setEditable(false);
        items.append(item);
    }
    const QString kept = text();
    const QSignalBlocker block(this);
    m_model->appendRow(items);
    // Adding the first row would otherwise make it current and replace the text.
    setText(kept);
}

int DataCombo::rows() const
{
    return m_model->rowCount();
}

QString DataCombo::cellAt(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (row < 0 || row >= m_model->rowCount() || c < 0)
        return QString();
    return m_model->item(row, c)->text();
}

void DataCombo::setText(const QString &text)
{
    const QSignalBlocker block(this);
    if (currentIndex() != -1 && (text.isEmpty() || QComboBox::itemText(currentIndex()) != text))
        setCurrentIndex(-1);
    setEditText(text);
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
    QComboBox::focusOutEvent(event);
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
    showFromStart();
}

void DataCombo::showPopup()
{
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
}

void DataCombo::onActivated(int row)
{
    if (row < 0 || row >= rows())
        return;
    m_chosen = row;
    if (lineEdit())
        lineEdit()->setCursorPosition(0);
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
    // A click beside the list only closes it; it reaches nothing under it.
    m_typing->popup()->setAttribute(Qt::WA_NoMouseReplay);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (!m_typing)
            return;
        m_typing->setCompletionPrefix(typed);
        if (typed.trimmed().isEmpty() || m_typing->completionCount() == 0) {
            m_typing->popup()->hide();
            return;
        }
        m_typing->complete();
    });
    connect(m_typing, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this](const QModelIndex &index) {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
        const int row = proxy ? proxy->mapToSource(index).row() : index.row();
        if (row < 0 || row >= rows())
            return;
        choose(row);
        emit chosen(row);
    });
}

QStringList DataCombo::typingList() const
{
    QStringList shown;
    if (!m_typing || !m_typing->popup()->isVisible())
        return shown;
    const QAbstractItemModel *rows = m_typing->completionModel();
    for (int r = 0; r < rows->rowCount(); ++r)
        shown << rows->index(r, m_typing->completionColumn()).data().toString();
    return shown;
}

} // namespace widgets

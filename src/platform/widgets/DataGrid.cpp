/*
 * Shows a table whose cells come either from rows kept here or from a bound row set, and keeps
 * three things in step: the view's current row, the marked rows and the row set's position.
 * GridModel holds no cells and asks DataGrid for them; edits return through setData to
 * setCellValue. GridView puts presses and navigation keys before mayLeaveRow first, and what
 * passes reaches onCurrentChanged, which moves the row set; a move made by the row set comes back
 * through onRowSetMoved. The flags m_syncing and m_settingWidths mark changes made by the code
 * itself so that they are not taken for the user's, and m_fills counts refills so that a caller
 * can tell that row numbers have changed meaning.
 */
#include "platform/widgets/DataGrid.h"

#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/widgets/RowSet.h"
#include "platform/widgets/units.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace widgets {

// ---------------------------------------------------------------- model and view

class GridModel : public QAbstractTableModel {
public:
    // The model keeps no copy of the grid's data, so a change to rows or columns must be followed
    // by reset(), a refresh or a row notice, or the view goes on drawing what it knew.
    explicit GridModel(DataGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent asks for the children of a cell; a flat table has none, so the answer is
        // 0.
        return parent.isValid() ? 0 : m_grid->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_grid->columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const int r = index.row();
        const int c = index.column();
        const auto &column = m_grid->col(c);
        switch (role) {
        case Qt::DisplayRole:
            // A check box column gives no text, or the stored value, such as -1, would be drawn
            // beside the box.
            return column.checkBox ? QVariant() : QVariant(m_grid->cellText(r, c));
        case Qt::EditRole:
            // An edit starts from the text the cell shows.
            return column.textOf ? QVariant(m_grid->cellText(r, c)) : m_grid->cellValue(r, c);
        case Qt::CheckStateRole:
            if (!column.checkBox)
                return QVariant();
            return m_grid->isChecked(m_grid->cellValue(r, c)) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            switch (column.alignment) {
            case Alignment::Right:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            case Alignment::Center:
                return int(Qt::AlignCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        case Qt::BackgroundRole: {
            const QColor color = m_grid->effectiveBackColor(r, c);
            // An invalid colour is passed on as an empty QVariant, which leaves the choice to the
            // view's palette.
            return color.isValid() ? QVariant(color) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor color = m_grid->effectiveForeColor(r, c);
            return color.isValid() ? QVariant(color) : QVariant();
        }
        default:
            return QVariant();
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The flags are asked again here because a value can arrive from an editor that was opened
        // before the column was locked or updating was switched off.
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        QVariant stored = value;
        // A ticked box is stored as -1 and an unticked one as 0. isChecked takes a nonzero number
        // as ticked, so -1 reads back as checked.
        if (role == Qt::CheckStateRole)
            stored = value.toInt() == Qt::Checked ? -1 : 0;
        else if (role != Qt::EditRole)
            return false;
        // A refused value ends here with a message: an exception must not travel on through Qt's
        // event handling. The false result also skips cellEdited.
        try {
            m_grid->setCellValue(index.row(), index.column(), stored);
        } catch (const AppError &e) {
            ui::MsgBox(e.description, ui::Critical);
            return false;
        }
        // Emitted after the value is stored, so a handler reads the new cell. It is sent from here
        // and not from setCellValue, so a write by the program raises no cellEdited.
        emit m_grid->cellEdited(index.row(), index.column());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const auto &column = m_grid->col(index.column());
        // Three conditions must hold for an edit: the grid allows updates, the column is not
        // locked, and a bound row set can be written in this field. The row plays no part.
        bool editable = m_grid->m_allowUpdate && !column.locked;
        if (editable && m_grid->m_rowSet)
            editable = !m_grid->m_rowSet->isReadOnly() && m_grid->m_rowSet->isFieldUpdatable(column.field);
        // A check box column gets the checkable flag in place of the editable one, so a click
        // toggles it and no text editor opens over it.
        if (editable)
            f |= column.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section >= 0 && section < m_grid->columnCount()) {
            if (role == Qt::DisplayRole)
                return m_grid->col(section).caption;
            if (role == Qt::FontRole)
                return m_grid->m_headFont;
        }
        // Row labels come from Qt's default, which counts from 1: row 0 is labelled 1.
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Makes the view drop its current cell and its selection. resetModel relies on this and puts
    // the row set's row back afterwards; for a change of looks refreshAll is enough and keeps
    // both.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Redraws cells and captions without touching the current row or the selection. With no rows
    // the cell notice is left out, as there is no last row to name, while the captions are still
    // renewed.
    void refreshAll()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    void refreshColumn(int column)
    {
        if (rowCount() > 0 && column >= 0 && column < columnCount())
            emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }
    // Rows out of range are ignored, -1 included, so callers may pass the last or the new current
    // row without checking whether there was one.
    void refreshRow(int row)
    {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void rowAppended(int row)
    {
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
    }
    // A row put in the middle needs the same notice as one at the end: Qt shifts the current cell
    // and the selection below it by itself.
    void rowInserted(int row) { rowAppended(row); }
    void rowRemoved(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        endRemoveRows();
    }

private:
    DataGrid *m_grid;
};

// The current row is drawn in the active-row style even while it is marked, so
// the colour chosen for it shows after a plain click too; other marked rows keep
// the highlight.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString active = m_grid->activeRowStyle();
        // The selected state is removed from the drawing option alone; the selection model still
        // has the row marked. If the active style has no valid back colour, the highlight stays,
        // or nothing would set the row apart.
        if (index.row() == m_grid->currentRow() && !active.isEmpty() && m_grid->styleSet(active).backColor.isValid())
            option->state &= ~QStyle::State_Selected;
    }

private:
    DataGrid *m_grid;
};

// The column a row chosen by the program is current in: the current one,
// else the first shown. A current cell in a hidden column takes no arrow key.
static int currentColumnOf(const QTableView *view)
{
    const int current = view->currentIndex().column();
    if (current >= 0 && !view->isColumnHidden(current))
        return current;
    int column = 0;
    // Stops at the last column even if that is hidden too, so the result is a usable index. With
    // columns 0 and 1 hidden out of four it gives 2; with no columns it gives 0.
    while (column < view->model()->columnCount() - 1 && view->isColumnHidden(column))
        ++column;
    return column;
}

// Scrolls the view so that the row shows.
static void showRow(QTableView *view, int row)
{
    if (row < 0 || row >= view->model()->rowCount())
        return;
    // A hidden column cannot be scrolled to.
    int column = 0;
    while (column < view->model()->columnCount() && view->isColumnHidden(column))
        ++column;
    // A persistent index follows its row when others are inserted or removed before the timer
    // fires, and turns invalid when the row goes or the model is reset. The delayed scroll tests
    // for that.
    const QPersistentModelIndex index(view->model()->index(row, column));
    view->scrollTo(index);
    // Rows just read have no place in the view until its layout has run.
    QPointer<QTableView> guarded(view);
    QTimer::singleShot(0, view, [guarded, index] {
        if (guarded && index.isValid())
            guarded->scrollTo(index);
    });
}

// The record selectors show row numbers. Qt sizes their column by measuring
// the labels of a hundred rows from each end, after every fill; the widest
// labels are the last ones, with the most digits, so a few of them are measured
// instead, once per number of rows.
class RowHeader : public QHeaderView {
public:
    explicit RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

    QSize sizeHint() const override
    {
        // The cached size holds while the number of rows is the same; changeEvent makes it invalid
        // when font or style changes. An empty header caches 0 by 0, which counts as valid as
        // well.
        if (m_hint.isValid() && m_rows == count())
            return m_hint;
        m_rows = count();
        QSize hint(0, 0);
        int measured = 0;
        // Walks back from the last row and measures at most ten that are not hidden. With 12345
        // rows these are the labels 12345 down to 12336; with three rows just those three.
        for (int section = m_rows - 1; section >= 0 && measured < 10; --section)
            if (!isSectionHidden(section)) {
                hint = hint.expandedTo(sectionSizeFromContents(section));
                ++measured;
            }
        m_hint = hint;
        return m_hint;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        // The cache is dropped before the base class reacts, since its own handling may ask for
        // the size hint with the new font.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_hint = QSize();
        QHeaderView::changeEvent(event);
    }

private:
    mutable QSize m_hint;
    mutable int m_rows = -1;
};

// The one rule for the rows' height: the height asked for, but never lower
// than the cells' text drawn whole. A cell clips its text to the row less the
// grid line and centres the font's line in it; in some fonts at some sizes
// the marks over capitals (the dots of Ö and Ü) rise above the font's ascent,
// so what the letters reach beyond the line is left free on both sides.
static void fitRowHeight(QTableView *view, int twips)
{
    // The sample holds letters with marks above capitals and letters reaching below the line, so
    // that one measurement covers both directions.
    static const QString farReaching = QStringLiteral("ÀÁÂÃÄÅÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝŠŸŽgjpqyÇ");
    const int gridLine = 1;
    const QFontMetrics metrics(view->font());
    const QRect ink = metrics.tightBoundingRect(farReaching);
    const int beyond = std::max({0, -ink.top() - metrics.ascent(), ink.bottom() + 1 - metrics.descent()});
    const int textHeight = std::max(metrics.lineSpacing(), metrics.height() + 2 * beyond) + gridLine;
    // The asked height is applied to the view without being changed itself, so a later smaller
    // font lets the rows shrink back to it.
    view->verticalHeader()->setDefaultSectionSize(std::max({1, twipsToPixels(twips), textHeight}));
}

// Stands between the user's input and Qt's handling of it. A press, a double click, a click on a
// record selector and a navigation key are first settled with the grid; they reach QTableView when
// the row may be left and the rows stand as they did.
class GridView : public QTableView {
public:
    explicit GridView(DataGrid *grid) : QTableView(grid), m_grid(grid)
    {
        auto *rows = new RowHeader(this);
        // As the header Qt makes itself: numbered rows that can be clicked.
        rows->setSectionsClickable(true);
        rows->setHighlightSections(true);
        setVerticalHeader(rows);
        // Presses on the record selectors go to the header's viewport and not to this view, so
        // they have to be caught by a filter.
        verticalHeader()->viewport()->installEventFilter(this);
    }

protected:
    // The cells' font, set on the grid or taken from its window.
    void changeEvent(QEvent *event) override
    {
        // The base class goes first. A larger font may need higher rows than were asked for, and
        // the height is worked out anew from the asked one.
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fitRowHeight(this, m_grid->rowHeight());
    }
    // The view makes its first row current when it gets the focus without
    // one (a question closing, Tab): that is no choice of the user, and would
    // pass by the window's question about the row it shows. A grid without a
    // current row keeps none until a click or a key chooses one.
    void focusInEvent(QFocusEvent *event) override
    {
        // With a current cell Qt has no reason to choose one, so the event goes through as it is.
        if (currentIndex().isValid() || !selectionModel()) {
            QTableView::focusInEvent(event);
            return;
        }
        {
            // Blocking the selection model keeps its currentRowChanged from the grid; otherwise
            // onCurrentChanged would move the row set to the first row just because the focus
            // came. The current cell Qt set is then taken back without changing the marks.
            const QSignalBlocker quiet(selectionModel());
            QTableView::focusInEvent(event);
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        // The view did not hear of the changes made while the signals were blocked, so it is told
        // to paint.
        viewport()->update();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const QModelIndex target = indexAt(event->position().toPoint());
        const QPoint at = event->position().toPoint();
        // The position is kept apart from the event because settleClick looks under the pointer a
        // second time, after the guard has run and the rows may have moved. A press on the empty
        // area below the rows chooses no row and is not put to the guard.
        m_kept = target.isValid() && settleClick(target.row(), [&] { return indexAt(at).row(); });
        if (m_kept) {
            event->accept();
            return;
        }
        QTableView::mousePressEvent(event);
    }
    // A press kept from moving drags no marking over other rows either.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_kept) {
            event->accept();
            return;
        }
        QTableView::mouseMoveEvent(event);
    }
    // The rest of a click whose press was kept from moving is no click.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Clears the mark as it reads it, so the next click starts afresh. Qt sends clicked at the
        // release; swallowing the release keeps it from being sent for a click that was refused or
        // already reported by settleClick.
        if (std::exchange(m_kept, false)) {
            event->accept();
            return;
        }
        QTableView::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The second press of a double click comes as this event and not as a press, so it needs
        // the same check, and its release is swallowed through m_kept as well.
        const QModelIndex target = indexAt(event->position().toPoint());
        const QPoint at = event->position().toPoint();
        if (target.isValid() && settleClick(target.row(), [&] { return indexAt(at).row(); })) {
            m_kept = true;
            event->accept();
            return;
        }
        QTableView::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Asks where the key would lead before anything moves. For keys that do not change the row
        // by navigation the target is invalid and the guard is not asked.
        const QModelIndex target = keyTarget(event);
        if (target.isValid()) {
            int row = target.row();
            // The counter is read before the guard runs: settling can store a record and read the
            // rows again, after which Qt's step would start from a different row.
            const int fills = m_grid->m_fills;
            // When the guard refuses, the key is used up: neither keyDown nor Qt's movement
            // follows.
            if (!m_grid->mayLeaveRow(row)) {
                event->accept();
                return;
            }
            // The settling read the rows again: the record the key was
            // meant for is chosen where it stands now, not a step from the
            // row the reading made current.
            if (fills != m_grid->m_fills) {
                // A row of -1 means the record is no longer among the rows; then the key does
                // nothing more.
                if (row >= 0)
                    m_grid->chooseRow(row);
                event->accept();
                return;
            }
        }
        // Listeners hear of the key before Qt acts on it, so they still see the old current row.
        // keyUp, in contrast, comes after Qt's handling.
        emit m_grid->keyDown(event->key(), event->modifiers());
        QTableView::keyPressEvent(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A click on a row's record selector chooses that row as well.
        if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const int row = verticalHeader()->logicalIndexAt(at);
            // Returning true keeps the press from the header, which would otherwise select
            // whatever row now lies under the pointer. False lets the header choose the row as
            // usual.
            if (row >= 0 && settleClick(row, [&] { return verticalHeader()->logicalIndexAt(at); }))
                return true;
        }
        return QTableView::eventFilter(watched, event);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QTableView::keyReleaseEvent(event);
        // A key held down sends repeated releases; these are left out, so keyUp marks the moment
        // the key is really let go, while keyDown is sent for the repeats too.
        if (!event->isAutoRepeat())
            emit m_grid->keyUp(event->key(), event->modifiers());
    }

public:
    // Stores what an open editor holds and closes it, as leaving the cell would.
    void finishEditing()
    {
        // Qt places cell editors directly in the viewport. A hidden child is skipped, as an editor
        // already closed may still be waiting for its deletion. commitData leads through the
        // model's setData, so a refused value shows its message from here as well.
        for (QWidget *child : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                commitData(child);
                closeEditor(child, QAbstractItemDelegate::NoHint);
            }
        }
    }

private:
    // Settles the typed row before a click leaves it for the clicked row. True
    // when the click is done with: refused, or the settling moved the rows
    // (read again, scrolled to a stored row) and the record clicked is chosen
    // where it stands now rather than whatever lies under the pointer.
    bool settleClick(int clicked, const std::function<int()> &underPointer)
    {
        int row = clicked;
        // The guard may change row to the record's new place or to -1, so the clicked number is
        // kept separately for the comparison below.
        if (!m_grid->mayLeaveRow(row))
            return true;
        // Qt may handle the click itself when the record kept its number and still lies under the
        // pointer. If a click on row 7 finds its record at 9 after a refill, 9 is chosen here; if
        // the view merely scrolled and the pointer is now over 5, 7 is chosen.
        if (row == clicked && underPointer() == clicked)
            return false;
        if (row >= 0) {
            m_grid->chooseRow(row);
            // The press will not reach Qt, so its clicked signal will not come; the grid reports
            // the click itself.
            emit m_grid->clicked();
        }
        return true;
    }
    // Where a navigation key would move the current cell; invalid for any other key.
    QModelIndex keyTarget(const QKeyEvent *event)
    {
        CursorAction action;
        switch (event->key()) {
        case Qt::Key_Up:
            action = MoveUp;
            break;
        case Qt::Key_Down:
            action = MoveDown;
            break;
        case Qt::Key_PageUp:
            action = MovePageUp;
            break;
        case Qt::Key_PageDown:
            action = MovePageDown;
            break;
        case Qt::Key_Home:
            action = MoveHome;
            break;
        case Qt::Key_End:
            action = MoveEnd;
            break;
        case Qt::Key_Tab:
            if (!tabKeyNavigation())
                return QModelIndex();
            action = MoveNext;
            break;
        case Qt::Key_Backtab:
            if (!tabKeyNavigation())
                return QModelIndex();
            action = MovePrevious;
            break;
        default:
            return QModelIndex();
        }
        // moveCursor works out the target without making it current, so asking has no effect on
        // the row.
        return moveCursor(action, event->modifiers());
    }

    DataGrid *m_grid;
    // True from a press that was kept from Qt until its release, so that the moves and the release
    // in between are dropped with it.
    bool m_kept = false;
};

// ---------------------------------------------------------------- columns

QString GridColumn::name() const
{
    // A GridColumn is a handle of grid and column number and stores no properties itself. The
    // getters and setters go through col(), so a handle whose number no longer exists raises
    // AppError.
    return m_grid->col(m_index).name;
}
QString GridColumn::caption() const
{
    return m_grid->col(m_index).caption;
}
QString GridColumn::field() const
{
    return m_grid->col(m_index).field;
}
int GridColumn::width() const
{
    return m_grid->col(m_index).width;
}
bool GridColumn::isSizedByUser() const
{
    return m_grid->col(m_index).sizedByUser;
}
bool GridColumn::isSized() const
{
    return m_grid->col(m_index).sized;
}
bool GridColumn::isVisible() const
{
    return m_grid->col(m_index).visible;
}
bool GridColumn::isLocked() const
{
    return m_grid->col(m_index).locked;
}
Alignment GridColumn::alignment() const
{
    return m_grid->col(m_index).alignment;
}
QColor GridColumn::backColor() const
{
    return m_grid->col(m_index).backColor;
}
bool GridColumn::isCheckBox() const
{
    return m_grid->col(m_index).checkBox;
}

GridColumn &GridColumn::setName(const QString &name)
{
    // The name is not drawn, so no refresh is needed. columnIndex looks at names before fields and
    // captions.
    m_grid->col(m_index).name = name;
    return *this;
}
GridColumn &GridColumn::setCaption(const QString &caption)
{
    m_grid->col(m_index).caption = caption;
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setField(const QString &field)
{
    m_grid->col(m_index).field = field;
    // Other cells: what was measured tells nothing of them.
    m_grid->fitter().forget(m_index);
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setWidth(int twips)
{
    // The false says that the program set this width; a border dragged by the user is recorded
    // with true in onSectionResized. The new width reaches the header through applyColumn.
    m_grid->fitter().setWidth(m_index, twips, false);
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setSizedByUser(bool byUser)
{
    m_grid->fitter().setSizedByUser(m_index, byUser);
    return *this;
}
GridColumn &GridColumn::setVisible(bool visible)
{
    // Has to be worked out before the next line overwrites the old state; it is true just for the
    // step from hidden to shown.
    const bool shown = visible && !m_grid->col(m_index).visible;
    m_grid->col(m_index).visible = visible;
    m_grid->applyColumn(m_index);
    // A hidden column is not widened with the rows; shown, it catches up.
    if (shown && m_grid->col(m_index).fitted)
        m_grid->fitter().remeasure(m_index);
    return *this;
}
GridColumn &GridColumn::setLocked(bool locked)
{
    m_grid->col(m_index).locked = locked;
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setAlignment(Alignment alignment)
{
    m_grid->col(m_index).alignment = alignment;
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setBackColor(const QColor &color)
{
    m_grid->col(m_index).backColor = color;
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setCheckBox(bool checkBox)
{
    m_grid->col(m_index).checkBox = checkBox;
    m_grid->applyColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setTextOf(std::function<QString(const QVariant &)> textOf)
{
    // The function must be in place before the measuring below, or the width would be taken from
    // the old texts.
    m_grid->col(m_index).textOf = std::move(textOf);
    m_grid->fitter().forget(m_index);
    // Other texts: the widths measured tell nothing of them. A column widened
    // for them is redrawn already.
    const bool widened =
        m_grid->col(m_index).fitted && m_grid->col(m_index).visible && m_grid->fitter().remeasure(m_index);
    if (!widened)
        m_grid->m_model->refreshColumn(m_index);
    return *this;
}
GridColumn &GridColumn::setWidensWithRows(bool widens)
{
    m_grid->fitter().setWidensWithRows(m_index, widens);
    return *this;
}

// ---------------------------------------------------------------- fitting

// The grid's columns and rows as its column fitter reads them.
class GridFitting : public FittedGrid {
public:
    explicit GridFitting(DataGrid &grid) : fitter(*this), m_grid(grid) {}

    int columnCount() const override { return m_grid.columnCount(); }
    FitColumn &fitColumn(int column) override { return m_grid.col(column); }
    int rowCount() const override { return m_grid.rowCount(); }
    // Translates a column into a position within the list that cells() returns. Rows kept by hand
    // are stored in column order, so it is the column itself; in a row set it is the place of the
    // field, and -1 for a column bound to no field.
    int cellIndex(int column) const override
    {
        if (!m_grid.m_rowSet)
            return column;
        const QString &field = m_grid.m_columns[static_cast<size_t>(column)].field;
        return field.isEmpty() ? -1 : m_grid.m_rowSet->fieldIndex(field);
    }
    const QVariantList &cells(int row) const override
    {
        // Hands out a reference, so measuring many rows copies none of them. Adding rows can move
        // the stored lists, so the reference must not be kept beyond that.
        return m_grid.m_rowSet ? m_grid.m_rowSet->storedRow(row) : m_grid.m_rows[static_cast<size_t>(row)];
    }
    bool rowsShared() const override { return m_grid.m_rowSet != nullptr; }
    // Gives the row set's current row, whose cells are to be read through pendingCell. -1 stands
    // for a grid without a row set and for a row set without a current row.
    int pendingRow() const override
    {
        return m_grid.m_rowSet && m_grid.m_rowSet->hasCurrent() ? m_grid.m_rowSet->position() : -1;
    }
    // Reads the row set without testing for it, so it may be called just for a row that pendingRow
    // has named.
    QVariant pendingCell(int row, int index) const override { return m_grid.m_rowSet->valueAt(row, index); }
    // The way back from the fitter: a width it has changed in the column is carried over to the
    // view.
    void widthChanged(int column) override { m_grid.applyColumn(column); }

    // Declared before m_grid and therefore built first: while it is being constructed it must not
    // call back into this object, as the reference to the grid is not bound yet.
    ColumnFitter fitter;

private:
    DataGrid &m_grid;
};

// ---------------------------------------------------------------- grid

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_captionLabel(new QLabel(this)), m_view(new GridView(this)), m_model(new GridModel(this)),
      m_fitting(std::make_unique<GridFitting>(*this)), m_fitter(&m_fitting->fitter)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_captionLabel->setObjectName(QStringLiteral("caption"));
    m_captionLabel->hide();
    layout->addWidget(m_captionLabel);
    layout->addWidget(m_view);

    // The view creates its selection model here, so the connections to selectionModel() further
    // down must come after this line.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // A click on a caption is passed on as headClicked and sorts nothing, since the row numbers
    // here must match those of the row set.
    m_view->setSortingEnabled(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    // Qt's own minimum depends on the style and could be higher than the height fitRowHeight works
    // out; with 1 that height is what counts.
    m_view->verticalHeader()->setMinimumSectionSize(1);
    applyRowHeight();
    // The fonts the view really uses are handed to the fitter, so the widths it measures match
    // what is drawn before setHeadFont or setCellFont is called.
    m_headFont = m_view->horizontalHeader()->font();
    m_cellFont = m_view->font();
    m_fitter->setHeadFont(m_headFont);
    m_fitter->setCellFont(m_cellFont);

    connect(m_view, &QTableView::clicked, this, [this] { emit clicked(); });
    connect(m_view, &QTableView::doubleClicked, this, [this] { emit doubleClicked(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit headClicked(section); });
    // This signal comes for widths set by code as well; onSectionResized tells them apart by
    // m_settingWidths.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int index, int, int newSize) { onSectionResized(index, newSize); });
    // Row -1 stands for no row on either side, the same convention as in currentRow().
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                onCurrentChanged(current.isValid() ? current.row() : -1, previous.isValid() ? previous.row() : -1);
            });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onSelectionChanged(); });
}

DataGrid::~DataGrid()
{
    // A grid shown as a window of its own is closed by QWidget's destructor,
    // and its view asks the model for captions and cells while it hides: by
    // then the columns and rows are gone. The view goes while they stand.
    delete m_view;
}

QTableView *DataGrid::view() const
{
    return m_view;
}

void DataGrid::finishEditing()
{
    m_view->finishEditing();
}

DataGrid::Column &DataGrid::col(int index)
{
    if (index < 0 || index >= columnCount())
        throw AppError(err::ItemNotFound, QStringLiteral("DataGrid"),
                       QStringLiteral("Element in dieser Auflistung nicht gefunden: Spalte %1").arg(index));
    return m_columns[static_cast<size_t>(index)];
}

const DataGrid::Column &DataGrid::col(int index) const
{
    // Borrows the range check and the error of the other overload. The cast is harmless because
    // that function changes nothing and the result is const again.
    return const_cast<DataGrid *>(this)->col(index);
}

void DataGrid::removeColumns()
{
    m_columns.clear();
    fitter().forget();
    // Rows of a row set belong to it and stay; rows kept by hand have no meaning without their
    // columns.
    if (!m_rowSet)
        m_rows.clear();
    m_rowStyles.clear();
    m_cellStyles.clear();
    m_marked.clear();
    resetModel();
}

GridColumn DataGrid::addColumn(const QString &caption, const QString &field)
{
    Column c;
    c.caption = caption;
    c.field = field;
    m_columns.push_back(c);
    fitter().forget();
    // Rows already present get an empty cell, so a stored row has as many cells as there are
    // columns. setCellValue indexes the cells directly and depends on this.
    for (auto &row : m_rows)
        row.append(QVariant());
    resetModel();
    return GridColumn(this, columnCount() - 1);
}

void DataGrid::addColumns(const std::vector<ColumnSpec> &columns)
{
    for (const ColumnSpec &spec : columns) {
        Column c;
        c.caption = spec.caption;
        c.field = spec.field;
        c.alignment = spec.alignment;
        c.visible = spec.visible;
        m_columns.push_back(c);
    }
    // Forgetting and resetting happen once for the whole batch, whereas addColumn does both for
    // its single column.
    fitter().forget();
    for (auto &row : m_rows)
        row.resize(columnCount());
    resetModel();
}

void DataGrid::setColumnCount(int count)
{
    count = std::max(0, count);
    m_columns.resize(static_cast<size_t>(count));
    fitter().forget();
    for (auto &row : m_rows) {
        // Short rows are filled with empty cells, and resize then cuts the long ones. For a count
        // of 3, a row of 2 cells gains one and a row of 5 loses its last two.
        while (row.size() < count)
            row.append(QVariant());
        row.resize(count);
    }
    resetModel();
}

GridColumn DataGrid::column(int index)
{
    col(index); // range check
    return GridColumn(this, index);
}

int DataGrid::columnIndex(const QString &name) const
{
    // Three passes give names priority over fields and fields over captions. If column 0 has the
    // caption REF and column 3 the name REF, the result is 3. Within a pass the first match wins,
    // and empty entries are skipped, so an empty name finds nothing.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < columnCount(); ++i) {
            const Column &c = m_columns[static_cast<size_t>(i)];
            const QString &candidate = pass == 0 ? c.name : pass == 1 ? c.field : c.caption;
            if (!candidate.isEmpty() && candidate.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

void DataGrid::applyColumn(int index)
{
    const Column &c = col(index);
    // Showing a hidden column resizes its section too; that is no user's dragging.
    m_settingWidths = true;
    m_view->setColumnHidden(index, !c.visible);
    // The width is set for a hidden column too: Qt keeps it and uses it when the section is shown.
    m_view->horizontalHeader()->resizeSection(index, twipsToPixels(c.width));
    m_settingWidths = false;
    m_model->refreshAll();
}

void DataGrid::onSectionResized(int index, int newPixels)
{
    // Hiding a section reports a size of 0, which must not be stored as the column's width.
    if (m_settingWidths || index < 0 || index >= columnCount() || newPixels <= 0)
        return;
    // The user dragged the border: the width follows in twips and is the user's.
    fitter().setWidth(index, pixelsToTwips(newPixels), true);
}

void DataGrid::fitColumns()
{
    fitter().fitColumns(false);
}

void DataGrid::fitUnsizedColumns()
{
    fitter().fitUnsizedColumns();
}

int DataGrid::keyColumn() const
{
    // A key column that was set explicitly comes first. Otherwise a bound grid looks for the
    // column showing the row set's key field, hidden or not; -1 means that records cannot be
    // recognised again after a refill.
    if (m_keyColumn >= 0 || !m_rowSet || m_rowSet->keyField().isEmpty())
        return m_keyColumn;
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[static_cast<size_t>(c)].field.compare(m_rowSet->keyField(), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Returns false when the guard refuses to let the current row go. On success target may have been
// rewritten, so callers have to use it in place of the number they passed in.
bool DataGrid::mayLeaveRow(int &target)
{
    // A new row being added is not the highlighted one: a click on that row leaves it too.
    const bool adding = m_rowSet && m_rowSet->editMode() == RowSet::EditMode::Add;
    if (!m_rowGuard || target < 0 || (target == currentRow() && !adding))
        return true;
    const int key = keyColumn();
    // Taken before the guard runs, because the guard may cause the rows to be read again and the
    // number alone would then point to another record.
    const QString wanted = key >= 0 ? cellText(target, key) : QString();
    const int fills = m_fills;
    if (!m_rowGuard())
        return false;
    // After a refill the record is searched for by its key text. If key 42 stood in row 5 and now
    // stands in row 3, target becomes 3; if it is gone, target is -1. Without a key column the
    // number is left as it was.
    if (fills != m_fills && key >= 0) {
        target = -1;
        for (int r = 0; r < rowCount() && target < 0; ++r)
            if (cellText(r, key) == wanted)
                target = r;
    }
    return true;
}

void DataGrid::chooseRow(int row)
{
    // The old marks go first, because clearing later would remove the new one too. setCurrentRow
    // marks nothing, so the row has to be marked separately.
    clearSelection();
    setCurrentRow(row);
    selectRow(row);
}

void DataGrid::keepRowSetRow()
{
    // Without the flag, onCurrentChanged would take this return for a move by the user and put it
    // to the guard once more.
    m_syncing = true;
    setCurrentRow(m_rowSet && m_rowSet->hasCurrent() ? m_rowSet->position() : -1);
    // The flag is a plain bool and not a count: clearSelection and selectRow set it and leave it
    // false, so they are called after this block and not within it.
    m_syncing = false;
    clearSelection();
    if (m_rowSet && m_rowSet->hasCurrent())
        selectRow(m_rowSet->position());
}

void DataGrid::resetModel()
{
    // Counted up at a refill so that mayLeaveRow and keyPressEvent can notice that row numbers
    // they remember are out of date.
    ++m_fills;
    m_syncing = true;
    m_model->reset();
    m_settingWidths = true;
    // Visibility and widths are kept in m_columns and given to the header again after the reset,
    // under the flag that stops them being recorded as the user's dragging.
    for (int i = 0; i < columnCount(); ++i) {
        const Column &c = m_columns[static_cast<size_t>(i)];
        m_view->setColumnHidden(i, !c.visible);
        m_view->horizontalHeader()->resizeSection(i, twipsToPixels(c.width));
    }
    m_settingWidths = false;
    m_marked.clear();
    m_syncing = false;
    // Runs with m_syncing off, so rowColChanged is sent for the row set's row. The row set already
    // stands there, so onCurrentChanged does not move it.
    if (m_rowSet && m_rowSet->hasCurrent())
        setCurrentRow(m_rowSet->position());
    m_lastRow = currentRow();
}

// ---------------------------------------------------------------- rows

int DataGrid::rowCount() const
{
    return m_rowSet ? m_rowSet->rowCount() : static_cast<int>(m_rows.size());
}

void DataGrid::removeAll()
{
    // The rows of a bound grid belong to the row set. Clearing is quietly ignored, whereas adding
    // a row by hand raises an error.
    if (m_rowSet)
        return;
    m_rows.clear();
    m_rowStyles.clear();
    m_cellStyles.clear();
    resetModel();
}

void DataGrid::addRow(const QVariantList &cells)
{
    if (m_rowSet)
        throw AppError(err::NotUpdatable, QStringLiteral("DataGrid"),
                       QStringLiteral("Ein gebundenes Gitter nimmt keine Zeilen von Hand auf."));
    QVariantList row = cells;
    // Missing cells become empty and surplus cells are dropped, so the row matches the columns.
    row.resize(columnCount());
    m_rows.push_back(row);
    const int r = static_cast<int>(m_rows.size()) - 1;
    // The view learns of the row before rowLoaded is sent, so a handler can already read and style
    // it; the widths are looked at last.
    m_model->rowAppended(r);
    emit rowLoaded(r);
    fitter().rowsCame(r, r + 1);
}

void DataGrid::addRows(std::vector<QVariantList> rows)
{
    if (m_rowSet)
        throw AppError(err::NotUpdatable, QStringLiteral("DataGrid"),
                       QStringLiteral("Ein gebundenes Gitter nimmt keine Zeilen von Hand auf."));
    // The new rows start here. With 100 rows present and 50 added, rowLoaded is sent for 100 to
    // 149 and the fitter is told of the same range.
    const int first = static_cast<int>(m_rows.size());
    m_rows.reserve(m_rows.size() + rows.size());
    for (QVariantList &row : rows) {
        row.resize(columnCount());
        m_rows.push_back(std::move(row));
    }
    // Current row and marks are saved before resetModel clears them. Rows are added at the end, so
    // the old numbers are still right afterwards.
    const int current = currentRow();
    QList<int> marked = m_marked;
    resetModel();
    // Under the flag onSelectionChanged stays out of it; it would rebuild the marks sorted by row.
    // The saved list put back below keeps the order in which they were marked.
    m_syncing = true;
    for (int r : marked)
        m_view->selectionModel()->select(m_model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_syncing = false;
    m_marked = marked;
    if (current >= 0)
        setCurrentRow(current);
    emitRowsLoaded(first);
    fitter().rowsCame(first, static_cast<int>(m_rows.size()));
}

void DataGrid::addRow(const QStringList &cells)
{
    QVariantList values;
    values.reserve(cells.size());
    for (const QString &c : cells)
        values.append(c);
    addRow(values);
}

QVariant DataGrid::cellValue(int row, int column) const
{
    // A place outside the grid gives an empty value and no error, unlike setCellValue, which
    // throws.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    if (m_rowSet) {
        const QString &field = m_columns[static_cast<size_t>(column)].field;
        return field.isEmpty() ? QVariant() : m_rowSet->value(row, field);
    }
    return m_rows[static_cast<size_t>(row)].value(column);
}

QString DataGrid::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    const auto &textOf = m_columns[static_cast<size_t>(column)].textOf;
    // textOf is given the raw value, empty ones included, and has the last word on the text;
    // without it valueText formats the value.
    return textOf ? textOf(cellValue(row, column)) : valueText(cellValue(row, column));
}

QString DataGrid::cellText(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw AppError(err::ItemNotFound, QStringLiteral("DataGrid"),
                       QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(column));
    return cellText(row, c);
}

void DataGrid::setCellValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rowCount())
        throw AppError(err::NoCurrentRecord, QStringLiteral("DataGrid"), QStringLiteral("Kein aktueller Datensatz."));
    const Column &c = col(column);
    if (m_rowSet) {
        // The row set writes into its current record, so it has to stand on the row first. If the
        // move fails, its error goes to the caller and nothing is written.
        if (m_rowSet->position() != row)
            m_rowSet->move(row);
        m_rowSet->setBoundValue(c.field, value);
        m_model->refreshRow(row);
        return;
    }
    m_rows[static_cast<size_t>(row)][column] = value;
    m_model->refreshRow(row);
    fitter().rowsCame(row, row + 1);
}

bool DataGrid::isChecked(const QVariant &value) const
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
        text.compare(QStringLiteral("wahr"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    // Text that is no number counts as unticked. So -1 and 1 are ticked, 0 and abc are not, and
    // true and wahr were accepted above.
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

// ---------------------------------------------------------------- binding

void DataGrid::setRowSet(RowSet *rowSet)
{
    if (m_rowSet == rowSet)
        return;
    // The old row set may live on; still connected, its signals would go on changing this grid.
    if (m_rowSet)
        disconnect(m_rowSet, nullptr, this, nullptr);
    m_rowSet = rowSet;
    // Rows entered by hand are dropped, as a bound grid reads its cells from the row set.
    m_rows.clear();
    fitter().forget();
    if (m_rowSet) {
        connect(m_rowSet, &RowSet::rowsReset, this, &DataGrid::onRowSetReset);
        connect(m_rowSet, &RowSet::currentChanged, this, &DataGrid::onRowSetMoved);
        connect(m_rowSet, &RowSet::rowChanged, this, [this](int row) {
            m_model->refreshRow(row);
            fitter().rowsCame(row, row + 1);
        });
        connect(m_rowSet, &RowSet::rowInserted, this, [this](int row) {
            m_model->rowInserted(row);
            emit rowLoaded(row);
            fitter().rowsCame(row, row + 1);
        });
        connect(m_rowSet, &RowSet::rowRemoved, this, [this](int row) {
            // Removing the row can make Qt move the current cell to a neighbour. The flag keeps
            // that from moving the row set, and onRowSetMoved then takes over the row the row set
            // really stands on.
            m_syncing = true;
            // Marks are row numbers, so those below move up by one: with 2, 5 and 7 marked,
            // removing row 5 leaves 2 and 6.
            m_marked.removeAll(row);
            for (int &m : m_marked) {
                if (m > row)
                    --m;
            }
            dropRowStyles(row);
            m_model->rowRemoved(row);
            m_syncing = false;
            onRowSetMoved();
        });
        connect(m_rowSet, &QObject::destroyed, this, [this] {
            // Has to be cleared first: the reset below asks for rows, and by the time of this
            // signal the row set is already being destroyed.
            m_rowSet = nullptr;
            fitter().forget();
            resetModel();
        });
        bindColumnsToFields();
    }
    rebind();
}

void DataGrid::bindColumnsToFields()
{
    // Columns set up by the program win; a grid without columns gets one for each field, with the
    // field's name as its caption.
    if (!m_rowSet || columnCount() > 0)
        return;
    for (const QString &field : m_rowSet->fieldNames())
        addColumn(field, field);
}

void DataGrid::rebind()
{
    // Tried again at a reset of the row set, which covers one that had no field names yet when it
    // was bound.
    bindColumnsToFields();
    // Styles hang on row numbers, which may mean other records after a refill. They are cleared
    // before rowLoaded is sent, so that its handlers can set them anew.
    m_rowStyles.clear();
    m_cellStyles.clear();
    resetModel();
    emitRowsLoaded();
    fitter().rowsCame(0, rowCount());
}

void DataGrid::onRowSetReset()
{
    rebind();
}

void DataGrid::emitRowsLoaded(int first)
{
    // A fill of thousands of rows need not say so row by row to nobody.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowLoaded)))
        return;
    for (int r = first; r < rowCount(); ++r)
        emit rowLoaded(r);
}

void DataGrid::onRowSetMoved()
{
    if (!m_rowSet)
        return;
    const int row = m_rowSet->hasCurrent() ? m_rowSet->position() : -1;
    // Stops the echo: when the grid itself has moved the row set, the view already stands on this
    // row and onCurrentChanged does the reporting.
    if (row == currentRow())
        return;
    m_syncing = true;
    if (row < 0)
        m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    else
        m_view->selectionModel()->setCurrentIndex(m_model->index(row, currentColumnOf(m_view)),
                                                  QItemSelectionModel::NoUpdate);
    m_syncing = false;
    // The row the data moved to is the one the user looks at.
    showRow(m_view, row);
    // onCurrentChanged was kept silent by the flag, so its closing steps are done here: remember
    // the row, redraw the old and the new one, report the old one.
    const int last = m_lastRow;
    m_lastRow = row;
    m_model->refreshRow(last);
    m_model->refreshRow(row);
    emit rowColChanged(last);
}

// ---------------------------------------------------------------- current and marked rows

int DataGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    // A row out of range means no current row; the marks are not touched.
    if (row < 0 || row >= rowCount()) {
        m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // m_syncing is not set here, so on a bound grid this moves the row set as well. A caller that
    // does not want that sets the flag around the call.
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, currentColumnOf(m_view)),
                                              QItemSelectionModel::NoUpdate);
    showRow(m_view, row);
}

void DataGrid::onCurrentChanged(int row, int previous)
{
    Q_UNUSED(previous);
    if (m_syncing)
        return;
    // Losing the current row leaves the row set where it is, and a row it already stands on needs
    // no move.
    if (m_rowSet && row >= 0 && row != m_rowSet->position()) {
        // A move no press or key announced (a drag, a program's move) still
        // settles the typed row first; refused, the row set's row stays.
        if (m_rowSet->isDirty() && m_rowGuard && !m_rowGuard()) {
            keepRowSetRow();
            return;
        }
        try {
            m_rowSet->move(row);
        } catch (const AppError &e) {
            // The row set kept its row: the grid goes back to it.
            m_syncing = true;
            // Done under the flag, or going back would start another attempt to move the row set.
            setCurrentRow(m_rowSet->position());
            m_syncing = false;
            ui::MsgBox(e.source + QLatin1Char('\r') + e.description + QLatin1Char('\r') + QString::number(e.number),
                       ui::Critical);
            // The view marks the row it was sent to once this returns (a click
            // marks it after its move); the mark goes back afterwards, so the
            // highlighted row is the one the boxes show.
            QMetaObject::invokeMethod(
                this, [this] { keepRowSetRow(); }, Qt::QueuedConnection);
            return;
        }
    }
    // The active row's colours depend on which row is current, so both rows are redrawn. A step
    // from row 3 to row 8 redraws these two and sends rowColChanged(3).
    const int last = m_lastRow;
    m_lastRow = row;
    m_model->refreshRow(last);
    m_model->refreshRow(row);
    emit rowColChanged(last);
}

void DataGrid::onSelectionChanged()
{
    if (m_syncing)
        return;
    QList<int> now;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        now.append(i.row());
    // Keep the marking order: drop what is no longer marked, append what is new.
    QList<int> kept;
    // With 5 and 2 marked in that order and 7 and 8 added by a drag, the result is 5, 2, 7, 8: old
    // marks keep their order, new ones follow sorted by row.
    for (int r : std::as_const(m_marked)) {
        if (now.contains(r))
            kept.append(r);
    }
    QList<int> added;
    for (int r : std::as_const(now)) {
        if (!kept.contains(r))
            added.append(r);
    }
    // The selection model promises no order for its rows, so the new ones are sorted to give a
    // stable result.
    std::sort(added.begin(), added.end());
    m_marked = kept + added;
}

void DataGrid::selectRow(int row)
{
    // A row already marked is left alone, so it appears once in m_marked and keeps its place in
    // the order.
    if (row < 0 || row >= rowCount() || m_marked.contains(row))
        return;
    m_syncing = true;
    m_view->selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_syncing = false;
    m_marked.append(row);
}

void DataGrid::deselectRow(int row)
{
    if (!m_marked.contains(row))
        return;
    // The flag keeps onSelectionChanged out, so the list is changed by hand below and the order of
    // the other marks stays as it is.
    m_syncing = true;
    m_view->selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    m_syncing = false;
    m_marked.removeAll(row);
}

void DataGrid::clearSelection()
{
    m_syncing = true;
    m_view->selectionModel()->clearSelection();
    m_syncing = false;
    m_marked.clear();
}

QList<int> DataGrid::rowsInRange(int rangeFlags) const
{
    QList<int> rows;
    const int current = currentRow();
    for (int r = 0; r < rowCount(); ++r) {
        const bool marked = m_marked.contains(r);
        // The flags add up, and a row that meets several of them is listed once. With row 3
        // current and 3 and 6 marked, CurrentRow and MarkedRows together give 3, 6. The result is
        // in row order, not in marking order.
        if (((rangeFlags & CurrentRow) && r == current) || ((rangeFlags & MarkedRows) && marked) ||
            ((rangeFlags & UnmarkedRows) && !marked))
            rows.append(r);
    }
    return rows;
}

// ---------------------------------------------------------------- look

void DataGrid::setCaption(const QString &caption)
{
    m_caption = caption;
    m_captionLabel->setText(caption);
    m_captionLabel->setVisible(!caption.isEmpty());
}

void DataGrid::setHeadFont(const QFont &font)
{
    m_headFont = font;
    fitter().setHeadFont(font);
    m_view->horizontalHeader()->setFont(font);
    m_captionLabel->setFont(font);
    m_model->refreshAll();
}

void DataGrid::setCellFont(const QFont &font)
{
    m_cellFont = font;
    // The view answers the new font through its changeEvent, which also fits the row height;
    // nothing more is needed for that here.
    m_view->setFont(font);
    fitter().setCellFont(font);
}

void DataGrid::applyLook()
{
    QPalette palette = m_view->palette();
    // The grid's own colour fills the area below the last row too.
    if (m_backColor.isValid()) {
        palette.setColor(QPalette::Window, m_backColor);
        palette.setColor(QPalette::Base, m_backColor);
    }
    // The palette is the last resort for the text: a valid colour from effectiveForeColor reaches
    // the view through the model and goes before it.
    if (m_foreColor.isValid())
        palette.setColor(QPalette::Text, m_foreColor);
    m_view->setPalette(palette);
    m_model->refreshAll();
}

void DataGrid::setBackColor(const QColor &color)
{
    m_backColor = color;
    applyLook();
}
void DataGrid::setBackColorEven(const QColor &color)
{
    m_backEven = color;
    applyLook();
}
void DataGrid::setBackColorOdd(const QColor &color)
{
    m_backOdd = color;
    applyLook();
}
void DataGrid::setForeColor(const QColor &color)
{
    m_foreColor = color;
    applyLook();
}
void DataGrid::setForeColorEven(const QColor &color)
{
    m_foreEven = color;
    applyLook();
}
void DataGrid::setForeColorOdd(const QColor &color)
{
    m_foreOdd = color;
    applyLook();
}

void DataGrid::setRowHeight(int twips)
{
    // At least 1 is kept; fitRowHeight may still draw the rows higher if the text needs it.
    m_rowHeight = std::max(1, twips);
    applyRowHeight();
}

void DataGrid::applyRowHeight()
{
    fitRowHeight(m_view, m_rowHeight);
}

void DataGrid::addStyleSet(const QString &name, const StyleSet &style)
{
    if (hasStyleSet(name))
        throw AppError(err::KeyAlreadyUsed, QStringLiteral("DataGrid"),
                       QStringLiteral("Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet."));
    // Looked up in lower case, so names that differ in case are the same style. The order list
    // keeps the spelling first given.
    m_styles.insert(name.toLower(), style);
    m_styleOrder.append(name);
    m_model->refreshAll();
}

bool DataGrid::hasStyleSet(const QString &name) const
{
    return m_styles.contains(name.toLower());
}

StyleSet DataGrid::styleSet(const QString &name) const
{
    // An unknown name gives a default StyleSet and no error, so a row may carry a style name
    // before that style is defined.
    return m_styles.value(name.toLower());
}

void DataGrid::setStyleSet(const QString &name, const StyleSet &style)
{
    // Replacing a style leaves its place and spelling in the list unchanged; a new name goes to
    // the end.
    if (!hasStyleSet(name))
        m_styleOrder.append(name);
    m_styles.insert(name.toLower(), style);
    m_model->refreshAll();
}

QStringList DataGrid::styleSetNames() const
{
    return m_styleOrder;
}

void DataGrid::setActiveRowStyle(const QString &name)
{
    m_activeRowStyle = name;
    m_model->refreshAll();
}

void DataGrid::setRowStyle(int row, const QString &name)
{
    m_rowStyles.insert(row, name);
    m_model->refreshRow(row);
}

void DataGrid::setCellStyle(int row, int column, const QString &name)
{
    // Row and column are packed into one key: row 3, column 2 gives 3 * 65536 + 2 = 196610. Column
    // numbers must stay below 65536, and cellStyle and dropRowStyles depend on the same packing.
    m_cellStyles.insert(qint64(row) * 65536 + column, name);
    m_model->refreshRow(row);
}

void DataGrid::dropRowStyles(int row)
{
    // The styles of the rows below move up with their rows.
    QHash<int, QString> rows;
    // Built as a new table, because changing keys in place could overwrite a style not moved yet.
    // With styles on rows 2 and 4, dropping row 3 leaves them on 2 and 3.
    for (auto it = m_rowStyles.cbegin(); it != m_rowStyles.cend(); ++it)
        if (it.key() != row)
            rows.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    m_rowStyles.swap(rows);
    QHash<qint64, QString> cells;
    for (auto it = m_cellStyles.cbegin(); it != m_cellStyles.cend(); ++it) {
        // The division gives back the row of the packed key, and taking 65536 off moves the style
        // up one row in the same column: 196610 for row 3 becomes 131074 for row 2.
        const qint64 cellRow = it.key() / 65536;
        if (cellRow != row)
            cells.insert(cellRow > row ? it.key() - 65536 : it.key(), it.value());
    }
    m_cellStyles.swap(cells);
}

QString DataGrid::rowStyle(int row) const
{
    return m_rowStyles.value(row);
}

QString DataGrid::cellStyle(int row, int column) const
{
    return m_cellStyles.value(qint64(row) * 65536 + column);
}

QColor DataGrid::effectiveBackColor(int row, int column) const
{
    // The first valid colour wins, in this order: active row style, cell style, row style, column,
    // even or odd row, whole grid. A style without a back colour is passed over, so a row style
    // that sets just the text colour lets the column's background through.
    if (row == currentRow() && !m_activeRowStyle.isEmpty()) {
        const QColor c = styleSet(m_activeRowStyle).backColor;
        if (c.isValid())
            return c;
    }
    const QString cell = cellStyle(row, column);
    if (!cell.isEmpty() && styleSet(cell).backColor.isValid())
        return styleSet(cell).backColor;
    const QString rowName = rowStyle(row);
    if (!rowName.isEmpty() && styleSet(rowName).backColor.isValid())
        return styleSet(rowName).backColor;
    if (column >= 0 && column < columnCount() && m_columns[static_cast<size_t>(column)].backColor.isValid())
        return m_columns[static_cast<size_t>(column)].backColor;
    // Rows count from 0, so the topmost row of the grid takes the even colour.
    const QColor evenOdd = row % 2 == 0 ? m_backEven : m_backOdd;
    return evenOdd.isValid() ? evenOdd : m_backColor;
}

QColor DataGrid::effectiveForeColor(int row, int column) const
{
    // The same order as for the background, except that columns have no text colour of their own
    // and that step is missing.
    if (row == currentRow() && !m_activeRowStyle.isEmpty()) {
        const QColor c = styleSet(m_activeRowStyle).foreColor;
        if (c.isValid())
            return c;
    }
    const QString cell = cellStyle(row, column);
    if (!cell.isEmpty() && styleSet(cell).foreColor.isValid())
        return styleSet(cell).foreColor;
    const QString rowName = rowStyle(row);
    if (!rowName.isEmpty() && styleSet(rowName).foreColor.isValid())
        return styleSet(rowName).foreColor;
    const QColor evenOdd = row % 2 == 0 ? m_foreEven : m_foreOdd;
    return evenOdd.isValid() ? evenOdd : m_foreColor;
}

// ---------------------------------------------------------------- behaviour

void DataGrid::setAllowUpdate(bool allow)
{
    m_allowUpdate = allow;
    m_model->refreshAll();
}

void DataGrid::setMultiSelect(bool multi)
{
    m_multiSelect = multi;
    m_view->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool DataGrid::recordSelectors() const
{
    // Asks whether the header was hidden on purpose. isVisible() would also say no while the
    // window has not been shown yet.
    return !m_view->verticalHeader()->isHidden();
}
void DataGrid::setRecordSelectors(bool on)
{
    m_view->verticalHeader()->setVisible(on);
}
bool DataGrid::columnHeaders() const
{
    return !m_view->horizontalHeader()->isHidden();
}
void DataGrid::setColumnHeaders(bool on)
{
    m_view->horizontalHeader()->setVisible(on);
}

void DataGrid::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    // Painting is not held back: the rows are replaced between two paints
    // anyway, and a message shown during a refill must find the grid painted.
    if (on)
        m_view->viewport()->update();
}

// ---------------------------------------------------------------- log colouring

void installLogColouring(DataGrid &grid)
{
    // setStyleSet replaces a style of that name, where addStyleSet would throw if the grid already
    // had one.
    grid.setStyleSet(QStringLiteral("Green"), StyleSet{QColor(0, 128, 0), QColor()});
    grid.setStyleSet(QStringLiteral("Red"), StyleSet{QColor(255, 0, 0), QColor()});
    DataGrid *g = &grid;
    // Colours rows as they are loaded, so it has to be installed before the grid is filled; rows
    // already present stay as they are until they are loaded again. The grid is the context as
    // well, so the connection ends with it.
    QObject::connect(g, &DataGrid::rowLoaded, g, [g](int row) {
        // The text of the first column decides: one that begins with -E- gets Red, and other
        // texts, empty ones included, get Green.
        const bool error = g->cellText(row, 0).startsWith(QLatin1String("-E-"));
        g->setRowStyle(row, error ? QStringLiteral("Red") : QStringLiteral("Green"));
    });
}

} // namespace widgets

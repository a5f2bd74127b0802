#include "gui/controls.h"

#include "core/nz.h"
#include "db/getters.h"
#include "platform/base/AppError.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

class DropDownOnKey : public QObject {
public:
    explicit DropDownOnKey(QComboBox *combo) : QObject(combo), m_combo(combo)
    {
        if (QLineEdit *edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this] {
                // Typing again after moving: Enter is for the text once more.
                m_movedInList = false;
            });
        // A list that a click or Alt+Down opens takes the keys as one that a
        // key opened, also the first time it opens. A DataCombo makes its
        // list when it first opens; another combo's is made now.
        if (auto *rows = qobject_cast<widgets::DataCombo *>(combo))
            connect(rows, &widgets::DataCombo::listOpened, this, [this] {
                watchList();
                m_movedInList = false;
            });
        else
            watchList();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && !m_passing) {
            // Whatever opens the list (a key, a click, Alt+Down), Enter in it
            // keeps what the box shows until a key moves its row (typedIntoTheList).
            if (event->type() == QEvent::Show)
                m_movedInList = false;
            // The list takes Enter before it is pressed, as a shortcut is.
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
                return typedIntoTheList(static_cast<QKeyEvent *>(event));
        }
        if (event->type() == QEvent::KeyPress && watched != m_list) {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            // Alt or Ctrl on its own or with a key is a shortcut of the window
            // (a button's "&Export", the menu): it must reach it, not open the list.
            const bool shortcut = (press->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) ||
                                  key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Meta ||
                                  key == Qt::Key_Shift || key == Qt::Key_AltGr;
            const bool keepsItsUse = shortcut || key == Qt::Key_Return || key == Qt::Key_Enter ||
                                     key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
            if (!keepsItsUse && !m_combo->view()->isVisible() && hasRows()) {
                // The box losing the focus to its list loses what was marked
                // in it; the key is to replace that, as in a box without a list.
                QLineEdit *edit = m_combo->lineEdit();
                const int marked = edit ? edit->selectionStart() : -1;
                const int markedLength = edit ? int(edit->selectedText().size()) : 0;
                const int cursor = edit ? edit->cursorPosition() : 0;
                m_combo->showPopup();
                watchList();
                m_movedInList = false;
                if (edit && marked >= 0)
                    edit->setSelection(marked, markedLength);
                else if (edit)
                    edit->setCursorPosition(cursor);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The open list takes the keyboard; what the user goes on typing belongs to
    // the box all the same, as the first key did.
    void watchList()
    {
        if (m_list == m_combo->view())
            return;
        m_list = m_combo->view();
        m_list->installEventFilter(this);
    }

    // Text and the keys that edit it or move in it (Home and End as well) go
    // to the box, the list staying open. Enter keeps what the box shows,
    // whatever opened the list, unless a key moved the list's row since:
    // typing is settled as a name, the text of a box of free text stays as it
    // stands (typed or not), and in any other box the row the list opened on,
    // the one the box shows, is taken again. After a move Enter takes the row
    // reached. Tab leaves the box. The list keeps its other keys (arrows, page
    // keys, Esc).
    bool typedIntoTheList(QKeyEvent *press)
    {
        QLineEdit *edit = m_combo->lineEdit();
        if (!edit || !m_list->isVisible())
            return false;
        const int key = press->key();
        const bool command = press->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_movedInList) {
            auto *rows = qobject_cast<widgets::DataCombo *>(m_combo);
            if (rows && rows->holdsTyping()) {
                m_combo->hidePopup();
                rows->settleTyping();
                return true;
            }
            if (rows && rows->isFreeText()) {
                m_combo->hidePopup();
                return true;
            }
        }
        if (press->type() != QEvent::KeyPress)
            return false;
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !command) {
            // Tab leaves the box as from a box whose list is shut (which settles the typing).
            m_combo->hidePopup();
            QKeyEvent forwarded(QEvent::KeyPress, key, press->modifiers(), press->text());
            QCoreApplication::sendEvent(m_combo, &forwarded);
            return true;
        }
        const bool text = !command && !press->text().isEmpty() && press->text().front().isPrint();
        // Home and End move in the text, as in a box whose list is shut; with
        // Ctrl they are the list's.
        const bool editing = key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left ||
                             key == Qt::Key_Right || ((key == Qt::Key_Home || key == Qt::Key_End) && !command);
        if (text || editing) {
            QKeyEvent forwarded(QEvent::KeyPress, key, press->modifiers(), press->text(), press->isAutoRepeat());
            QCoreApplication::sendEvent(edit, &forwarded);
            // Back in the text after moving: Enter is for the text once more.
            m_movedInList = false;
            return true;
        }
        return passToTheList(press);
    }

    // The list handles the key now; only a key after which it shows another
    // row (not the last row's Down, nor PageUp at the top) makes Enter a pick.
    bool passToTheList(QKeyEvent *press)
    {
        const int before = m_list->currentIndex().row();
        const std::unique_ptr<QEvent> copy(press->clone());
        {
            const QScopedValueRollback<bool> passing(m_passing, true);
            QCoreApplication::sendEvent(m_list, copy.get());
        }
        if (m_list && m_list->isVisible() && m_list->currentIndex().row() != before)
            m_movedInList = true;
        press->setAccepted(copy->isAccepted());
        return true;
    }

    // A list read when first needed is read now.
    bool hasRows() const
    {
        const auto *rows = qobject_cast<const widgets::DataCombo *>(m_combo);
        return rows ? rows->rows() > 0 : m_combo->count() > 0;
    }

    QComboBox *m_combo;
    QPointer<QAbstractItemView> m_list;
    // A key moved the list's row since the list opened or the last typing.
    bool m_movedInList = false;
    // A key handed on to the list by this filter.
    bool m_passing = false;
};

} // namespace

void dropDownOnKey(QComboBox *combo)
{
    auto *filter = new DropDownOnKey(combo);
    combo->installEventFilter(filter);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

widgets::DataCombo *keyCombo(const QString &name, QWidget *parent, int minimumWidth, OpensOnKey opens)
{
    auto *combo = new widgets::DataCombo(parent);
    combo->setObjectName(name);
    combo->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
    combo->setColumnVisible(QStringLiteral("REF"), false);
    combo->setMinimumWidth(minimumWidth);
    if (opens == OpensOnKey::Yes)
        dropDownOnKey(combo);
    return combo;
}

void tellApartBy(widgets::DataCombo *combo, std::function<QString(int row)> further)
{
    const QPointer<widgets::DataCombo> guarded(combo);
    combo->setTellApart([guarded, further = std::move(further)](int row) {
        const QString more = guarded ? further(row).trimmed() : QString();
        if (more.isEmpty())
            return QString();
        return QStringLiteral("%1 (%2)").arg(guarded->shownCell(row).trimmed(), more);
    });
}

void tellClassesApartByRace(widgets::DataCombo *combo)
{
    const QPointer<widgets::DataCombo> guarded(combo);
    tellApartBy(combo, [guarded](int row) {
        const qint32 classKey = guarded->cellAt(row, QStringLiteral("REF")).toInt();
        if (classKey <= 0)
            return QString();
        try {
            const dao::Recordset ageClass = DB_KL_GetByIndex(classKey);
            if (ageClass.eof())
                return QString();
            const dao::Recordset race = DB_LA_GetByIndex(PRJ_NzLong(ageClass.field(QStringLiteral("LA_REF"))));
            return race.eof() ? QString() : PRJ_NzStr(race.field(QStringLiteral("LA_Name")));
        } catch (const AppError &) {
            // Asked while the list is drawn: a row of the file unread shows its bare text.
            return QString();
        }
    });
}

void tellAssociationsApart(widgets::DataCombo *combo)
{
    const QPointer<widgets::DataCombo> guarded(combo);
    tellApartBy(combo, [guarded](int row) { return guarded->cellAt(row, QStringLiteral("REF")); });
}

QSet<qint32> listedKeys(const widgets::DataCombo *combo)
{
    QSet<qint32> keys;
    for (int row = 0; row < combo->rows(); ++row)
        keys.insert(PRJ_NzLong(combo->cellAt(row, QStringLiteral("REF"))));
    return keys;
}

QString textOfKey(const widgets::DataCombo *combo, const QString &key, const QString &fallback)
{
    for (int row = 0; row < combo->rows(); ++row)
        if (combo->cellAt(row, QStringLiteral("REF")) == key)
            return combo->rowText(row);
    return fallback;
}

widgets::KeyBox *hiddenKeyBox(int index, QWidget *parent)
{
    auto *box = new widgets::KeyBox(index, parent);
    box->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
    box->setLocked(true);
    box->hide();
    return box;
}

QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QRadioButton *namedOption(const QString &name, const QString &caption, QWidget *parent)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QLineEdit *namedLineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QButtonGroup *optionGroup(QWidget *parent, QBoxLayout *layout, const QString &prefix, const QStringList &captions)
{
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = namedOption(QStringLiteral("%1_%2").arg(prefix).arg(i), captions[i], parent);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    if (group->button(0))
        group->button(0)->setChecked(true);
    return group;
}

std::vector<QPushButton *> buttonRow(QWidget *parent, QBoxLayout *layout,
                                     const std::vector<std::pair<QString, QString>> &buttons)
{
    std::vector<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        made.push_back(namedButton(name, caption, parent));
        layout->addWidget(made.back());
    }
    return made;
}

void fillCombo(widgets::DataCombo *combo, const dao::Recordset &rows, const QStringList &fields,
               const std::vector<QStringList> &firstRows)
{
    std::vector<QStringList> list(firstRows);
    list.reserve(firstRows.size() + size_t(rows.recordCount()));
    std::vector<int> columns;
    if (!rows.eof())
        for (const QString &field : fields)
            columns.push_back(rows.fieldIndex(field));
    for (int r = std::max(rows.absolutePosition(), 0); r < rows.recordCount(); ++r) {
        const std::vector<QVariant> &row = rows.rows()[size_t(r)];
        QStringList cells;
        cells.reserve(fields.size());
        for (const int c : columns) {
            const QVariant &value = row[size_t(c)];
            cells << (value.isNull() ? QString() : value.toString());
        }
        list.push_back(std::move(cells));
    }
    combo->setRows(std::move(list));
}

std::vector<QStringList> comboRows(dao::Cursor &rows, const QStringList &fields,
                                   const std::vector<QStringList> &firstRows)
{
    std::vector<QStringList> list(firstRows);
    std::vector<int> columns;
    for (const QString &field : fields)
        columns.push_back(rows.fieldIndex(field));
    while (rows.next()) {
        QStringList cells;
        cells.reserve(fields.size());
        for (const int c : columns)
            cells << rows.text(c);
        list.push_back(std::move(cells));
    }
    return list;
}

QVBoxLayout *makePopupPanel(QFrame *panel, const QString &name, const QString &caption)
{
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    auto *box = new QVBoxLayout(panel);
    auto *title = new QLabel(caption, panel);
    title->setObjectName(name + QStringLiteral("_Caption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    box->addWidget(title);
    panel->hide();
    return box;
}

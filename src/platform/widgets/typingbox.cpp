#include "platform/widgets/typingbox.h"

#include "platform/widgets/DataCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <memory>

namespace widgets {

namespace {

class TypingBox : public QObject {
public:
    explicit TypingBox(QComboBox *combo) : QObject(combo), m_combo(combo)
    {
        if (QLineEdit *edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this] {
                // Typing again after moving: Enter is for the text once more.
                m_movedInList = false;
            });
        // A list that a click or Alt+Down opens takes the keys as one that a
        // key opened, also the first time it opens. A DataCombo makes its
        // list when it first opens; another combo's is made now.
        if (auto *rows = qobject_cast<DataCombo *>(combo))
            connect(rows, &DataCombo::listOpened, this, [this] {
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
        if (event->type() == QEvent::KeyPress && watched != m_list && m_keysOpen) {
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

public:
    // Any key typed into the box opens its list first, from now on.
    void openOnKeys()
    {
        if (m_keysOpen)
            return;
        m_keysOpen = true;
        m_combo->installEventFilter(this);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->installEventFilter(this);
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
            auto *rows = qobject_cast<DataCombo *>(m_combo);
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
        const auto *rows = qobject_cast<const DataCombo *>(m_combo);
        return rows ? rows->rows() > 0 : m_combo->count() > 0;
    }

    QComboBox *m_combo;
    QPointer<QAbstractItemView> m_list;
    // A key moved the list's row since the list opened or the last typing.
    bool m_movedInList = false;
    // A key handed on to the list by this filter.
    bool m_passing = false;
    // Keys typed into the box open its list.
    bool m_keysOpen = false;
};

} // namespace

void typeIntoTheBox(QComboBox *combo, KeysOpenTheList keysOpen)
{
    TypingBox *box = nullptr;
    for (QObject *child : combo->children())
        if (auto *made = dynamic_cast<TypingBox *>(child))
            box = made;
    if (!box)
        box = new TypingBox(combo);
    if (keysOpen == KeysOpenTheList::Yes)
        box->openOnKeys();
}

} // namespace widgets

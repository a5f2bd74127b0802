/*
 * Watches the application's shortcut events and settles ambiguous ones in favour of the active MDI
 * child. ownersIn collects, as callable actions, what the key would do in that child. The filter
 * runs the action and swallows the event when there is exactly one; otherwise the event goes on to
 * Qt's own handling.
 */
#include "gui/activemnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <functional>
#include <vector>

namespace {

// What the key does in the window in front; empty when the window has no owner of it.
std::vector<std::function<void()>> ownersIn(QWidget *window, const QKeySequence &key)
{
    std::vector<std::function<void()>> owners;
    // Qt derives a button's shortcut from the & in its text, so this one comparison covers
    // mnemonics and shortcuts set explicitly.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() && button->shortcut() == key)
            owners.push_back([button] { button->click(); });
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!bar->isVisible() || !bar->isEnabled())
            continue;
        // Only the titles on the bar are compared, not the entries inside their menus.
        for (QAction *action : bar->actions())
            if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == key)
                owners.push_back([bar, action] { bar->setActiveAction(action); });
    }
    // A label does nothing itself: its key moves the focus to its buddy, so the label must be
    // visible and the buddy enabled.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (buddy && label->isVisible() && buddy->isEnabled() && QKeySequence::mnemonic(label->text()) == key)
            owners.push_back([buddy] { buddy->setFocus(Qt::ShortcutFocusReason); });
    }
    return owners;
}

class ActiveWindowMnemonics : public QObject {
public:
    ActiveWindowMnemonics(QMdiArea *area) : QObject(area), m_area(area) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !m_area)
            return false;
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        auto *receiver = qobject_cast<QWidget *>(watched);
        QMdiSubWindow *front = m_area->activeSubWindow();
        // A key with a single owner needs no help, and one pressed in another top-level window,
        // such as a dialog, is not the child's to take.
        if (!shortcut->isAmbiguous() || !receiver || !front || !front->widget() ||
            receiver->window() != m_area->window())
            return false;
        const auto owners = ownersIn(front->widget(), shortcut->key());
        // Two owners inside the window itself: Qt's cycling is what the user
        // gets in any dialog too.
        if (owners.size() != 1)
            return false;
        owners.front()();
        // Swallowing the event keeps Qt from also moving the focus to one of the other owners.
        return true;
    }

private:
    // Reads null once the area is being destroyed, and eventFilter then lets everything pass.
    QPointer<QMdiArea> m_area;
};

} // namespace

void preferActiveWindowMnemonics(QMdiArea *area)
{
    qApp->installEventFilter(new ActiveWindowMnemonics(area));
}

/*
 * Gives an open pop-up panel first claim on Esc and turns the key into a decision about what was
 * typed there. event claims the key, keyPressEvent passes it to escape, and escape hands MdiChild
 * callbacks built on holdsTyping, takeTyping and cancel, which derived panels can override.
 */
#include "gui/PopupPanel.h"

#include "gui/MdiChild.h"
#include "gui/controls.h"
#include "gui/formlook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

PopupPanel::PopupPanel(const QString &name, const QString &caption, QWidget *window)
    : QFrame(window), m_box(makePopupPanel(this, name, caption))
{
}

void PopupPanel::showPanel()
{
    // The size has to be settled first, because PRJ_ShowPanel centres the panel by it.
    adjustSize();
    PRJ_ShowPanel(this, parentWidget());
}

void PopupPanel::cancel()
{
    PRJ_HidePanel(this);
}

void PopupPanel::giveKeysToWindow()
{
    // Focus that already sits on a control outside the panel is left alone.
    const QWidget *focus = QApplication::focusWidget();
    if (parentWidget() && (!focus || focus == this || isAncestorOf(focus)))
        parentWidget()->setFocus();
}

void PopupPanel::escape()
{
    MdiChild::TypedInput typing;
    typing.pending = [this] { return holdsTyping(); };
    typing.save = [this] {
        giveKeysToWindow();
        return takeTyping();
    };
    typing.discard = [this] {
        giveKeysToWindow();
        cancel();
    };
    if (!MdiChild::askAboutTyping(typing, objectName() + QStringLiteral(" - Esc")))
        return;
    // The callbacks may have closed the panel already; without this test cancel would run a second
    // time after Nein.
    if (!isHidden()) {
        giveKeysToWindow();
        cancel();
    }
}

bool PopupPanel::event(QEvent *event)
{
    // Esc belongs to the open panel before any shortcut of its window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isVisible()) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press, which then
            // reaches keyPressEvent, instead of trying shortcuts.
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void PopupPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escape();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

#include "gui/PopupPanel.h"

#include "gui/controls.h"
#include "gui/formlook.h"

#include <QKeyEvent>
#include <QVBoxLayout>

PopupPanel::PopupPanel(const QString &name, const QString &caption, QWidget *window)
    : QFrame(window), m_box(makePopupPanel(this, name, caption))
{
}

void PopupPanel::showPanel()
{
    adjustSize();
    PRJ_ShowPanel(this, parentWidget());
}

void PopupPanel::cancel()
{
    PRJ_HidePanel(this);
}

bool PopupPanel::event(QEvent *event)
{
    // Esc belongs to the open panel before any shortcut of its window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isVisible()) {
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void PopupPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        if (parentWidget())
            parentWidget()->setFocus();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

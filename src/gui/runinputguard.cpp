#include "gui/runinputguard.h"

#include "db/workingdatabase.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The top-level widget a window of the window system shows.
QWidget *widgetOf(const QWindow *window)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

} // namespace

RunInputGuard::RunInputGuard(QWidget *frame, const std::vector<QWidget *> &stops) : m_frame(frame)
{
    for (QWidget *stop : stops)
        m_stops.emplace_back(stop);
    qApp->installEventFilter(this);
}

RunInputGuard::~RunInputGuard()
{
    qApp->removeEventFilter(this);
}

bool RunInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event->type()) || workingDatabaseFree() || takesInput(watched, event))
        return false;
    const bool press = event->type() == QEvent::MouseButtonPress ||
                       (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat());
    if (press)
        QApplication::beep();
    return true;
}

bool RunInputGuard::isStop(const QWidget *widget) const
{
    if (!widget)
        return false;
    if (widget == m_frame)
        return true;
    // A stop's menu opens in a window of its own, its child all the same.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        for (const QPointer<QWidget> &stop : m_stops)
            if (w == stop)
                return true;
    return false;
}

bool RunInputGuard::takesInput(QObject *receiver, QEvent *event) const
{
    // An open menu of a stop takes every click, also the one that closes it.
    if (isStop(QApplication::activePopupWidget()))
        return true;
    if (const auto *widget = qobject_cast<const QWidget *>(receiver)) {
        // A box takes its answer (none is shown inside a transaction, but none
        // may wait for an answer it cannot get).
        const QWidget *modal = QApplication::activeModalWidget();
        return isStop(widget) || (modal && (widget == modal || modal->isAncestorOf(widget)));
    }
    if (const auto *window = qobject_cast<const QWindow *>(receiver)) {
        // A press reaches the window before the widget under it and would
        // give that widget the focus, and its window the front, first.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return true; // the widget it goes on to decides
        QWidget *top = widgetOf(window);
        if (!top)
            return true;
        QWidget *under = top->childAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        return takesInput(under ? under : top, event);
    }
    if (event->type() == QEvent::Shortcut) {
        if (const auto *shortcut = qobject_cast<const QShortcut *>(receiver))
            return isStop(qobject_cast<const QWidget *>(shortcut->parent()));
        if (const auto *action = qobject_cast<const QAction *>(receiver)) {
            for (const QObject *owner : action->associatedObjects())
                if (isStop(qobject_cast<const QWidget *>(owner)))
                    return true;
        }
        return false;
    }
    return true;
}

#include "gui/runinputguard.h"

#include "db/workingdatabase.h"
#include "gui/windowlist.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>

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

// The window a close request asks to close, when the user sees it as one: a
// window of the program's own (not a menu, a tip, nor a box, whose close is
// its answer) or a window in the main window's area. A request of the window
// system reaches the window's handle first.
QWidget *windowClosing(QObject *receiver)
{
    QWidget *widget = nullptr;
    if (const auto *window = qobject_cast<const QWindow *>(receiver))
        widget = widgetOf(window);
    else
        widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return nullptr;
    if (widget->isWindow()) {
        const Qt::WindowType type = widget->windowType();
        if ((type != Qt::Window && type != Qt::Dialog) || widget->windowModality() != Qt::NonModal)
            return nullptr;
        return widget;
    }
    if (qobject_cast<QMdiSubWindow *>(widget) || qobject_cast<QMdiSubWindow *>(widget->parentWidget()))
        return widget;
    return nullptr;
}

} // namespace

RunInputGuard::RunInputGuard(QWidget *frame, const std::vector<QWidget *> &stops, std::function<void()> stop)
    : m_frame(frame), m_stop(std::move(stop))
{
    for (QWidget *s : stops)
        m_stops.emplace_back(s);
    qApp->installEventFilter(this);
}

RunInputGuard::~RunInputGuard()
{
    qApp->removeEventFilter(this);
    // The run has ended and said so. Queued: the run's window is still on its
    // way out of the run, and would refuse to close.
    for (const QPointer<QWidget> &window : m_heldCloses)
        if (window)
            QMetaObject::invokeMethod(
                window, [window] { window->close(); }, Qt::QueuedConnection);
}

bool RunInputGuard::holdsClose(QObject *receiver, QEvent *event)
{
    QWidget *window = windowClosing(receiver);
    // The run's own window: its close is a stop, which the run takes itself.
    if (!window || (m_frame && (window == m_frame || m_frame->isAncestorOf(window))))
        return false;
    // The window the run's window lives in, or the main window, whose close
    // ends the program: either would end the run, which is asked to stop.
    const QMdiArea *workspace = windowHostArea();
    const bool endsTheRun = (m_frame && window->isAncestorOf(m_frame)) || (workspace && window == workspace->window());
    // Any other window waits only while the file is held, and the run goes on.
    if (!endsTheRun && workingDatabaseFree())
        return false;
    event->ignore();
    if (std::find(m_heldCloses.begin(), m_heldCloses.end(), window) == m_heldCloses.end())
        m_heldCloses.emplace_back(window);
    if (endsTheRun && m_stop)
        m_stop();
    return true;
}

bool RunInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close)
        return holdsClose(watched, event);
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

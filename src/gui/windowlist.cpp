#include "gui/windowlist.h"

#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QShortcut>

namespace {

// The three fixed tools of the window band (arrangement and centring commands).
constexpr int kFixedTools = 3;

struct Host {
    QPointer<QMdiArea> area;
    QPointer<menu::CommandBar> bar;
    QMetaObject::Connection activation;
};

Host &host()
{
    static Host h;
    return h;
}

QMdiSubWindow *subWindowOf(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window))
        return sub;
    for (QWidget *w = window ? window->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

// Which window each entry of the band stands for. Raw pointers: they are only
// compared, never used, after the window has gone.
QHash<int, QObject *> &entries()
{
    static QHash<int, QObject *> e;
    return e;
}

void removeEntriesOf(QObject *window)
{
    QList<int> ids;
    for (auto it = entries().begin(); it != entries().end();)
        if (it.value() == window) {
            ids << it.key();
            it = entries().erase(it);
        } else {
            ++it;
        }
    menu::CommandBar *bar = host().bar;
    if (!bar || !bar->band(kWindowBand))
        return;
    for (int id : ids)
        bar->removeTool(kWindowBand, QString::number(id));
}

// Whichever way a child window closes, its entries leave the list at once (its
// deletion comes later). The close event is handed on from the filter so that the
// window's own handler decides first; a refused close keeps the entries.
class CloseWatcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || m_inside.contains(watched))
            return false;
        m_inside.insert(watched);
        QPointer<QObject> alive = watched;
        QCoreApplication::sendEvent(watched, event);
        if (alive)
            m_inside.remove(watched);
        if (event->isAccepted())
            removeEntriesOf(watched);
        return true;
    }

private:
    QSet<QObject *> m_inside;
};

void watchClosing(QWidget *window)
{
    if (window->property("windowListWatched").toBool())
        return;
    window->setProperty("windowListWatched", true);
    static CloseWatcher *watcher = new CloseWatcher;
    window->installEventFilter(watcher);
    QObject::connect(window, &QObject::destroyed, [](QObject *gone) { removeEntriesOf(gone); });
}

// Ctrl+F4 closes a child window, as users of MDI programs expect, on every
// platform by this one shortcut: the frame's own close key is Ctrl+F4 only on
// some (Ctrl+W on Linux), and is taken off there so that the key is not
// ambiguous. The window's close handling still decides (its questions, a
// running run).
void closeByCtrlF4(QMdiSubWindow *sub)
{
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QAction *action : sub->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(ctrlF4) > 0)
            action->setShortcuts(keys);
    }
    new QShortcut(ctrlF4, sub, sub, &QWidget::close, Qt::WidgetWithChildrenShortcut);
}

QMdiSubWindow *loadAsChild(QWidget *window)
{
    QMdiSubWindow *sub = subWindowOf(window);
    if (!sub) {
        QMdiArea *area = host().area;
        if (!area)
            throw AppError(err::ObjectNotSet, QStringLiteral("PRJ_ShowDialogWindow"),
                           QStringLiteral("Kein Hauptfenster für das Fenster vorhanden."));
        sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        closeByCtrlF4(sub);
    }
    if (!sub->isVisible())
        sub->show();
    return sub;
}

void bringToFront(QMdiSubWindow *sub)
{
    if (sub->isMinimized())
        sub->showNormal();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    sub->raise();
}

} // namespace

void setWindowHost(QMdiArea *area, menu::CommandBar *bar)
{
    Host &h = host();
    QObject::disconnect(h.activation);
    h.area = area;
    h.bar = bar;
    if (area)
        h.activation = QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow *sub) {
            if (sub && sub->widget())
                PRJ_ShowFormInfo(sub->widget());
        });
}

QMdiArea *windowHostArea()
{
    return host().area;
}

void PRJ_ShowDialogWindow(int windowId, QWidget *window)
{
    if (!window)
        return;
    ui::BusyCursor busy;
    PRJ_SetFormStyle(window);
    // A window being loaded knows its id before its first activation (info panel).
    if (!subWindowOf(window))
        setControlTag(window, QString::number(windowId));
    QMdiSubWindow *sub = loadAsChild(window);
    watchClosing(window);

    menu::CommandBar *bar = host().bar;
    if (!bar)
        throw AppError(err::ObjectNotSet, QStringLiteral("PRJ_ShowDialogWindow"),
                       QStringLiteral("Keine Fensterliste vorhanden."));
    menu::Band &band = bar->addBand(kWindowBand, kWindowBand, menu::BandType::Popup);
    if (band.tool(windowId)) {
        // An entry left over from a window that has gone now stands for this one.
        if (entries().value(windowId) != window) {
            entries().insert(windowId, window);
            setControlTag(window, QString::number(windowId));
            bar->setToolCaption(kWindowBand, windowId, window->windowTitle());
        }
        bringToFront(sub);
        return;
    }
    const int before = int(band.tools.size());
    setControlTag(window, QString::number(windowId));
    menu::Tool tool;
    tool.id = windowId;
    tool.name = QStringLiteral("Dialog_%1").arg(windowId);
    tool.caption = window->windowTitle();
    tool.icon = window->windowIcon();
    tool.category = QStringLiteral("Window");
    tool.beginGroup = before <= kFixedTools;
    entries().insert(windowId, window);
    bar->addTool(kWindowBand, tool);
    bringToFront(sub);
}

void PRJ_CenterForm(QMdiArea *area, QWidget *child)
{
    QMdiSubWindow *sub = subWindowOf(child);
    if (!area || !sub || sub->isMinimized() || sub->isMaximized())
        return;
    const QSize usable = area->viewport()->size();
    int left = (usable.width() - sub->width()) / 2;
    int top = (usable.height() - sub->height()) / 2;
    if (QScreen *screen = area->screen()) {
        const QSize s = screen->geometry().size();
        if (left + sub->width() > s.width())
            left -= left + sub->width() - s.width();
        if (top + sub->height() > s.height())
            top -= top + sub->height() - s.height();
    }
    sub->move(qMax(0, left), qMax(0, top));
}

namespace {

bool keepsItsSize(const QMdiSubWindow *sub)
{
    const QWidget *w = sub->widget();
    return sub->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) || (w && w->minimumSize() == w->maximumSize());
}

} // namespace

void keepInsideWorkspace(QWidget *child)
{
    QMdiSubWindow *sub = subWindowOf(child);
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMinimized() || sub->isMaximized())
        return;
    const QSize room = area->viewport()->size();
    // A window that can be resized is made to fit, so its command row is not
    // cut off on a small screen; never below what its controls need.
    if (!keepsItsSize(sub)) {
        const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        const QSize fit = sub->size().boundedTo(room).expandedTo(least);
        if (fit != sub->size())
            sub->resize(fit);
    }
    const auto inside = [](int at, int length, int space) {
        return length >= space ? 0 : qBound(0, at, space - length);
    };
    const QPoint to(inside(sub->x(), sub->width(), room.width()), inside(sub->y(), sub->height(), room.height()));
    if (to != sub->pos())
        sub->move(to);
}

bool closeEveryWindow(QMdiArea *area)
{
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder)) {
        const QPointer<QMdiSubWindow> window(sub);
        if (!window->close() && window && window->isVisible())
            return false;
    }
    return true;
}

void tileChildWindows(QMdiArea *area)
{
    if (!area)
        return;
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> stacked = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized())
            windows << *it;
    if (windows.isEmpty())
        return;
    for (QMdiSubWindow *sub : windows)
        if (sub->isMaximized())
            sub->showNormal();
    const QRect room = area->viewport()->rect();
    int fixedHeight = 0;
    int sharing = 0;
    for (QMdiSubWindow *sub : windows) {
        if (keepsItsSize(sub))
            fixedHeight += sub->height();
        else
            ++sharing;
    }
    // The windows that follow the strips share what the fixed ones leave; when
    // that is too little, each gets an equal share of the area and they overlap.
    const int left = room.height() - fixedHeight;
    const int strip = sharing == 0 ? 0 : left >= sharing * 60 ? left / sharing : room.height() / int(windows.size());
    int top = room.top();
    int shared = 0;
    for (QMdiSubWindow *sub : windows) {
        if (keepsItsSize(sub)) {
            const int y = qMax(room.top(), qMin(top, room.bottom() + 1 - sub->height()));
            sub->move(room.left(), y);
            top = y + sub->height();
            continue;
        }
        ++shared;
        // The last one takes what the division left over.
        const int height = shared == sharing && left >= sharing * 60 ? left - strip * (sharing - 1) : strip;
        const int y = qMax(room.top(), qMin(top, room.bottom() + 1 - height));
        sub->setGeometry(room.left(), y, room.width(), height);
        top = y + height;
    }
}

void PRJ_CheckMouseOver(QWidget *control)
{
    PRJ_CheckMouseOver(control, QCursor::pos());
}

void PRJ_CheckMouseOver(QWidget *control, const QPoint &cursor)
{
    if (!control)
        return;
    QWidget *parent = control->parentWidget();
    const QPoint p = parent ? parent->mapFromGlobal(cursor) : cursor;
    const QRect r = control->geometry();
    if (p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() && p.y() <= r.y() + r.height())
        gHoverControlName = control->objectName();
}

bool PRJ_PrinterInstalled()
{
    return true;
}

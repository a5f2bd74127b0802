/*
 * Turns the command bar's model into Qt menus and toolbars on the main window and sends clicks
 * back to the bar. Each layoutChanged runs rebuild, which makes the menus anew but touches a
 * toolbar only if its signature changed, so the others keep their widgets and places. The docking
 * state travels both ways: storeDockState hands it to the bar before a save, and rebuild applies a
 * state it has not yet applied.
 */
#include "platform/menu/MenuPresenter.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

namespace menu {
namespace {

// Text of what a toolbar shows, compared to decide whether it needs refilling. A Tool property
// that becomes visible on toolbars must be added here, or changes to it won't appear.
QString signatureOf(const Band &band)
{
    QString s = band.caption + QLatin1Char('\n') + (band.visible ? QLatin1Char('1') : QLatin1Char('0'));
    for (const Tool &t : band.tools)
        s += QStringLiteral("\n%1|%2|%3|%4|%5|%6")
                 .arg(t.id)
                 .arg(t.caption, t.toolTip)
                 .arg(t.beginGroup)
                 .arg(t.visible)
                 .arg(t.icon.cacheKey());
    return s;
}

// Lower-case, because the bar also finds bands without regard to case.
QString bandKey(const QString &name)
{
    return name.toLower();
}

} // namespace

MenuPresenter::MenuPresenter(CommandBar *bar, QMainWindow *window) : QObject(window), m_bar(bar), m_window(window)
{
    connect(m_bar, &CommandBar::layoutChanged, this, &MenuPresenter::rebuild);
    connect(m_bar, &CommandBar::aboutToSave, this, &MenuPresenter::storeDockState);
    rebuild();
}

QMenu *MenuPresenter::menuOf(const QString &bandName) const
{
    return m_menus.value(bandKey(bandName));
}

QToolBar *MenuPresenter::toolBarOf(const QString &bandName) const
{
    return m_toolBars.value(bandKey(bandName));
}

QList<QAction *> MenuPresenter::actionsOf(const QString &bandName) const
{
    QList<QAction *> list;
    // The QPointers turn null when Qt deletes an action, so dead entries are skipped.
    for (const QPointer<QAction> &a : m_actions.value(bandKey(bandName)))
        if (a)
            list.append(a);
    return list;
}

QAction *MenuPresenter::makeAction(const Band &band, const Tool &tool, QObject *owner)
{
    auto *action = new QAction(tool.icon, tool.caption, owner);
    action->setObjectName(tool.name.isEmpty() ? QStringLiteral("%1_%2").arg(band.name).arg(tool.id) : tool.name);
    // Without a tip of its own a tool shows its caption minus the mnemonic mark: "&Datei" gives
    // "Datei".
    action->setToolTip(tool.toolTip.isEmpty() ? QString(tool.caption).remove(QLatin1Char('&')) : tool.toolTip);
    action->setVisible(tool.visible);
    action->setData(tool.id);
    const int id = tool.id;
    QPointer<CommandBar> bar = m_bar;
    // Captures the id by value, not the Tool, which may be gone from the model by the time of the
    // click.
    connect(action, &QAction::triggered, this, [bar, id] {
        if (bar)
            bar->click(id);
    });
    m_actions[bandKey(band.name)].append(action);
    return action;
}

QMenu *MenuPresenter::buildMenu(const Band &band, QWidget *parent, int depth)
{
    auto *m = new QMenu(band.caption, parent);
    m->setObjectName(band.name);
    m_menus.insert(bandKey(band.name), m);
    for (const Tool &t : band.tools) {
        if (t.beginGroup && !m->isEmpty())
            m->addSeparator();
        const Band *sub = t.subBand.isEmpty() ? nullptr : m_bar->band(t.subBand);
        // The depth limit ends bands that open each other or themselves; at depth 8 such a tool
        // becomes a plain action.
        if (sub && depth < 8) {
            QMenu *subMenu = buildMenu(*sub, m, depth + 1);
            // The title comes from the tool that opens the menu, replacing the band's caption set
            // by buildMenu.
            subMenu->setTitle(t.caption);
            subMenu->menuAction()->setVisible(t.visible);
            m->addMenu(subMenu);
        } else {
            m->addAction(makeAction(band, t, m));
        }
    }
    return m;
}

void MenuPresenter::rebuild()
{
    // The old menus may be the sender of the click that changed the model: they go
    // later, never during their own signal.
    if (m_owner)
        m_owner->deleteLater();
    m_owner = new QObject(this);
    m_menus.clear();
    // Toolbar entries stay, since an unchanged toolbar is skipped below and keeps its actions.
    for (const Band &b : m_bar->bands())
        if (b.type != BandType::Toolbar)
            m_actions.remove(bandKey(b.name));

    QMenuBar *menuBar = m_window->menuBar();
    menuBar->clear();
    for (const Band &b : m_bar->bands()) {
        if (b.type != BandType::MenuBar || !b.visible)
            continue;
        for (const Tool &t : b.tools) {
            const Band *sub = t.subBand.isEmpty() ? nullptr : m_bar->band(t.subBand);
            if (sub) {
                QMenu *m = buildMenu(*sub, menuBar, 0);
                m->setTitle(t.caption);
                m->menuAction()->setVisible(t.visible);
                // Disposed of through m_owner at the next rebuild.
                connect(m_owner, &QObject::destroyed, m, &QObject::deleteLater);
                menuBar->addMenu(m);
            } else {
                // Owned by m_owner, because addAction does not take ownership; the action goes
                // with it at the next rebuild.
                menuBar->addAction(makeAction(b, t, m_owner));
            }
        }
    }
    // Pop-up bands not reachable from the menu bar still get a menu (context menus).
    for (const Band &b : m_bar->bands())
        if (b.type == BandType::Popup && !m_menus.contains(bandKey(b.name))) {
            QMenu *m = buildMenu(b, nullptr, 0);
            connect(m_owner, &QObject::destroyed, m, &QObject::deleteLater);
        }

    QSet<QString> present;
    for (const Band &b : m_bar->bands()) {
        if (b.type != BandType::Toolbar)
            continue;
        const QString key = bandKey(b.name);
        present.insert(key);
        const QString signature = signatureOf(b);
        QPointer<QToolBar> tb = m_toolBars.value(key);
        // Leaving the toolbar alone here keeps its actions, and with them any pointer others got
        // from actionsOf.
        if (tb && m_toolBarSignature.value(key) == signature)
            continue;
        if (!tb) {
            tb = new QToolBar(b.caption, m_window);
            // saveState and restoreState recognise toolbars by object name, so it must stay the
            // same between runs.
            tb->setObjectName(b.name);
            m_window->addToolBar(tb);
            m_toolBars.insert(key, tb);
        }
        // clear() only detaches the actions. They are deleted later because one of them may be
        // sending the click that led here.
        for (const QPointer<QAction> &a : m_actions.value(key))
            if (a)
                a->deleteLater();
        m_actions.remove(key);
        tb->clear();
        tb->setWindowTitle(b.caption);
        for (const Tool &t : b.tools) {
            if (t.beginGroup && !tb->actions().isEmpty())
                tb->addSeparator();
            tb->addAction(makeAction(b, t, tb));
        }
        tb->setVisible(b.visible);
        m_toolBarSignature.insert(key, signature);
    }
    // Removes toolbars whose band has vanished or is no longer of type Toolbar; erase returns the
    // next entry, so only the other branch advances.
    for (auto it = m_toolBars.begin(); it != m_toolBars.end();) {
        if (!present.contains(it.key())) {
            if (*it) {
                m_window->removeToolBar(*it);
                (*it)->deleteLater();
            }
            m_toolBarSignature.remove(it.key());
            m_actions.remove(it.key());
            it = m_toolBars.erase(it);
        } else {
            ++it;
        }
    }

    const QByteArray state = m_bar->dockState();
    // Comes last, as restoreState can only place toolbars that exist. Comparing with the last
    // applied state keeps a mere caption change from undoing moves the user has made since.
    if (!state.isEmpty() && state != m_appliedDockState) {
        m_window->restoreState(state);
        m_appliedDockState = state;
    }
}

void MenuPresenter::storeDockState()
{
    // Counts as applied already, so the next rebuild does not restore what the window itself just
    // reported.
    m_appliedDockState = m_window->saveState();
    m_bar->setDockState(m_appliedDockState);
}

} // namespace menu

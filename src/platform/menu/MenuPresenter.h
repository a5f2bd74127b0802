#pragma once

#include "platform/menu/CommandBar.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace menu {

// Shows a CommandBar as the menu bar and toolbars of a main window. Menus are
// built anew whenever the model changes; a toolbar is rebuilt only when its own
// band changed, so it keeps its place. Every action's trigger reaches
// CommandBar::click with the tool's id.
class MenuPresenter : public QObject {
    Q_OBJECT
public:
    MenuPresenter(CommandBar *bar, QMainWindow *window);

    // The menu showing a pop-up band, the toolbar showing a toolbar band; nullptr
    // when the band is not shown.
    QMenu *menuOf(const QString &bandName) const;
    QToolBar *toolBarOf(const QString &bandName) const;
    // The actions showing the tools of a band, in band order (separators left out).
    QList<QAction *> actionsOf(const QString &bandName) const;

    void rebuild();

private:
    QMenu *buildMenu(const Band &band, QWidget *parent, int depth);
    QAction *makeAction(const Band &band, const Tool &tool, QObject *owner);
    void storeDockState();

    CommandBar *m_bar;
    QMainWindow *m_window;
    QPointer<QObject> m_owner; // parent of the current menus and menu actions
    QHash<QString, QPointer<QMenu>> m_menus;
    QHash<QString, QPointer<QToolBar>> m_toolBars;
    QHash<QString, QString> m_toolBarSignature;
    QHash<QString, QList<QPointer<QAction>>> m_actions;
    QByteArray m_appliedDockState;
};

} // namespace menu

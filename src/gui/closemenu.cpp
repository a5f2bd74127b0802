#include "gui/closemenu.h"

#include "core/commandids.h"
#include "gui/MdiChild.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

menu::CommandBar *addCloseMenu(MdiChild *window)
{
    auto *bar = new menu::CommandBar(window);
    bar->setObjectName(QStringLiteral("ActiveBar1"));
    const QString band = QStringLiteral("popSystem");
    bar->addBand(QStringLiteral("Menus"), QString(), menu::BandType::MenuBar);
    bar->addBand(band, QStringLiteral("&Datei"), menu::BandType::Popup);
    menu::addTools(*bar, band, QStringLiteral("Datei"), {{cmd::ChildClose, "&Ende", "Dialog beenden"}});

    auto *menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("mnuBar"));
    menuBar->setNativeMenuBar(false);
    QMenu *popup = menuBar->addMenu(QStringLiteral("&Datei"));
    popup->setObjectName(band);
    for (const menu::Tool &tool : bar->band(band)->tools) {
        QAction *action = popup->addAction(tool.caption);
        action->setObjectName(QStringLiteral("mnuSystemEnde"));
        action->setToolTip(tool.toolTip);
        const int id = tool.id;
        QObject::connect(action, &QAction::triggered, bar, [bar, id] { bar->click(id); });
    }
    if (auto *outer = qobject_cast<QVBoxLayout *>(window->layout()))
        outer->setMenuBar(menuBar);
    return bar;
}

menu::CommandBar *addClosingMenu(MdiChild *window)
{
    menu::CommandBar *bar = addCloseMenu(window);
    QObject::connect(bar, &menu::CommandBar::toolClick, window, [window](int id) {
        if (id == cmd::ChildClose)
            window->close();
        else
            ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
    });
    return bar;
}

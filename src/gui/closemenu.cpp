/*
 * Builds the small "&Datei" menu twice over: as tools of a CommandBar and as a visible QMenuBar. A
 * chosen menu entry only calls the bar's click with its id, so the window handles commands in one
 * place, the bar's toolClick. addFileMenu does the building; the other functions choose the
 * entries, and addClosingMenu also connects the handler.
 */
#include "gui/closemenu.h"

#include "core/commandids.h"
#include "gui/MdiChild.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <initializer_list>

namespace {

// One menu entry. The caption and tip are read as UTF-8 because they can hold umlauts, the name as
// Latin-1.
struct MenuTool {
    int id;
    const char *name;
    const char *caption;
    const char *tip;
};

menu::CommandBar *addFileMenu(MdiChild *window, std::initializer_list<MenuTool> tools)
{
    auto *bar = new menu::CommandBar(window);
    bar->setObjectName(QStringLiteral("ActiveBar1"));
    const QString band = QStringLiteral("popSystem");
    bar->addBand(QStringLiteral("Menus"), QString(), menu::BandType::MenuBar);
    bar->addBand(band, QStringLiteral("&Datei"), menu::BandType::Popup);

    auto *menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("mnuBar"));
    // Keeps the menu inside the child window on platforms that would otherwise move it to a global
    // menu bar.
    menuBar->setNativeMenuBar(false);
    QMenu *popup = menuBar->addMenu(QStringLiteral("&Datei"));
    popup->setObjectName(band);
    for (const MenuTool &tool : tools) {
        menu::Tool t;
        t.id = tool.id;
        t.name = QString::fromLatin1(tool.name);
        t.caption = QString::fromUtf8(tool.caption);
        t.toolTip = QString::fromUtf8(tool.tip);
        t.category = QStringLiteral("Datei");
        bar->addTool(band, t);
        QAction *action = popup->addAction(t.caption);
        action->setObjectName(t.name);
        action->setToolTip(t.toolTip);
        // The lambda runs long after this loop has ended, so it captures a plain copy of the id
        // and no reference to the tool.
        const int id = tool.id;
        QObject::connect(action, &QAction::triggered, bar, [bar, id] { bar->click(id); });
    }
    // The window needs its QVBoxLayout before this call: the layout is what reserves the room for
    // the menu above its contents.
    if (auto *outer = qobject_cast<QVBoxLayout *>(window->layout()))
        outer->setMenuBar(menuBar);
    return bar;
}

const MenuTool kEnd{cmd::ChildClose, "mnuSystemEnde", "&Ende", "Dialog beenden"};

} // namespace

menu::CommandBar *addCloseMenu(MdiChild *window)
{
    return addFileMenu(window, {kEnd});
}

menu::CommandBar *addGridCloseMenu(MdiChild *window)
{
    return addFileMenu(window, {{cmd::ChildFitColumns, "mnuChecgeGridWidth", "&Gridgröße anpassen", ""}, kEnd});
}

menu::CommandBar *addClosingMenu(MdiChild *window)
{
    menu::CommandBar *bar = addCloseMenu(window);
    // With the window as context object the connection ends when the window is destroyed, so the
    // captured pointer is not used afterwards.
    QObject::connect(bar, &menu::CommandBar::toolClick, window, [window](int id) {
        if (id == cmd::ChildClose)
            window->close();
        else
            ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
    });
    return bar;
}

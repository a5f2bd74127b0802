#include "core/commandids.h"
#include "gui/MdiChild.h"
#include "gui/closemenu.h"
#include "platform/menu/CommandBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// The one "&Datei / &Ende" menu of windows without a command row: the menu bar
// shows it and choosing it reaches the bar as tool 10090, so every way of
// closing runs through the window's own tool handler.
TEST(CloseMenu, TheMenuShowsEndeAndChoosingItClicksTheCloseTool)
{
    auto window = std::make_unique<MdiChild>();
    menu::CommandBar *bar = addCloseMenu(window.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("ActiveBar1"));

    auto *menuBar = window->findChild<QMenuBar *>(QStringLiteral("mnuBar"));
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->actions().size(), 1);
    QMenu *datei = menuBar->actions().first()->menu();
    ASSERT_NE(datei, nullptr);
    EXPECT_EQ(datei->title(), QStringLiteral("&Datei"));
    ASSERT_EQ(datei->actions().size(), 1);
    QAction *ende = datei->actions().first();
    EXPECT_EQ(ende->text(), QStringLiteral("&Ende"));
    EXPECT_EQ(ende->objectName(), QStringLiteral("mnuSystemEnde"));
    EXPECT_EQ(ende->toolTip(), QStringLiteral("Dialog beenden"));

    QSignalSpy clicks(bar, &menu::CommandBar::toolClick);
    ende->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first().first().toInt(), cmd::ChildClose);
}

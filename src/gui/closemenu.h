#pragma once

class MdiChild;

namespace menu {
class CommandBar;
}

// The toolbar of a child window that has no command row of its own: the menu
// "&Datei" with "&Ende" (10090, "Dialog beenden"), shown as the window's menu
// bar. What a click does is the window's: it connects the bar's toolClick.
menu::CommandBar *addCloseMenu(MdiChild *window);

// The same menu with "&Gridgröße anpassen" (10030) before "&Ende", for a
// window around one data grid.
menu::CommandBar *addGridCloseMenu(MdiChild *window);

// The same menu for a window whose toolbar does nothing else: "&Ende" closes
// the window, any other id shows "ToolID nicht definiert!".
menu::CommandBar *addClosingMenu(MdiChild *window);

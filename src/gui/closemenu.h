#pragma once

class MdiChild;

namespace menu {
class CommandBar;
}

// The toolbar of a child window that has no command row of its own: the menu
// "&Datei" with "&Ende" (10090, "Dialog beenden"), shown as the window's menu
// bar. What a click does is the window's: it connects the bar's toolClick.
menu::CommandBar *addCloseMenu(MdiChild *window);

// The same menu for a window whose toolbar does nothing else: "&Ende" closes
// the window, any other id shows "ToolID nicht definiert!".
menu::CommandBar *addClosingMenu(MdiChild *window);

#pragma once

#include <QString>

class QMdiArea;
class QPoint;
class QWidget;

namespace menu {
class CommandBar;
}

// The Window menu's list of open child windows. The main window registers its MDI
// area and its command bar (band "bndWindow") once; every child window opens
// through PRJ_ShowDialogWindow with the id of the command that opened it.

inline const QString kWindowBand = QStringLiteral("bndWindow");

// Where child windows live and where they are listed; nullptrs unregister.
void setWindowHost(QMdiArea *area, menu::CommandBar *bar);
QMdiArea *windowHostArea();

// Opens the window as a child of the main window, or brings it to the front when
// it is listed under that id already (a minimised one is restored first). A new
// entry: id windowId, name "Dialog_<id>", the window's caption and icon, and a
// separator before it when only the band's fixed tools precede it. The window's
// tag becomes the id. When the window closes, all its entries leave the list.
void PRJ_ShowDialogWindow(int windowId, QWidget *window);

// Centres a child window (the widget inside the MDI frame, or the frame) in the
// MDI area; a minimised or maximised child stays where it is; a child larger than
// the area ends at 0,0.
void PRJ_CenterForm(QMdiArea *area, QWidget *child);

// Moves a child window's frame (the frame or the widget inside it) into its MDI
// area: a frame reaching past the right or bottom edge moves back in, one larger
// than the area in a direction starts at the area's left or top edge. A
// minimised or maximised child stays where it is.
void keepInsideWorkspace(QWidget *child);

// "Alle anordnen": one strip per visible window across the area's whole width,
// the front window on top; minimised windows keep their place. A window of
// fixed size keeps its size in its strip (at the strip's left edge, moved up
// when it would reach past the bottom); the others share the height left.
void tileChildWindows(QMdiArea *area);

// The program's end: closes the area's windows one by one, each asking about
// its own typing; the first that stays open (its user answered "Abbrechen")
// ends the round, so no later window asks or drops anything. True when every
// window closed.
bool closeEveryWindow(QMdiArea *area);

// The name of the control under the mouse, kept for the status-bar hover help.
inline QString gHoverControlName;
// Sets gHoverControlName to the control's name when the cursor (screen pixels)
// lies over the control, edges included; otherwise leaves it unchanged.
void PRJ_CheckMouseOver(QWidget *control);
void PRJ_CheckMouseOver(QWidget *control, const QPoint &cursor);

// True when printing has a target. It always has: without a system printer the
// print target writes a PDF file the user chooses, so the windows that print must
// still open.
bool PRJ_PrinterInstalled();

#pragma once

class QMdiArea;

// An Alt key that the main menu and the window in front both use belongs to the
// window the user works in: Alt+S on a mask with "&Speichern" saves instead of
// only moving the focus (Qt treats a key with two owners as ambiguous and cycles
// through them, so the main menu, or a button of a window behind, could take it).
// Installed once by the main window; the window in front is the area's active child.
void preferActiveWindowMnemonics(QMdiArea *area);

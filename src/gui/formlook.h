#pragma once

#include <QDateTime>
#include <QIcon>
#include <QString>

class QFrame;
class QObject;
class QWidget;

// The common look of every window and the small behaviours all windows share.

// A control's tag: the dynamic property "Tag". A control tagged "#" keeps its
// designed look; a window's tag holds its help-topic number (its command id).
QString controlTag(const QObject *control);
void setControlTag(QObject *control, const QString &tag);

// Styles the window and its controls by kind (program icon, cmdBeenden answers
// Esc, fonts and colours of buttons, frames, labels, panels, grids, menus). Never
// fails: whatever a window lacks is passed over.
void PRJ_SetFormStyle(QWidget *window);
// Gives a part made after its window was styled (a pop-up panel made when
// first needed) the look the window's other controls have; a part of a window
// not styled yet stays as made.
void styleLatePart(QWidget *part, QWidget *window);

// Builds the info panel of a working window: the white frame fraInfo holding the
// picture Picture1 and the read-only text box edtInfo. The caller puts it at the
// window's top.
QFrame *createInfoPanel(QWidget *window);
// Fills the info panel with the help text of the window's tag; a topic without
// text gives "Keine Hilfe vorhanden!"; when the look-up fails the text stays.
void PRJ_ShowFormInfo(QWidget *window);
// The same with a topic of the caller's, for a window whose tag means something else.
void PRJ_ShowFormInfo(QWidget *window, const QString &topic);

// Shows a pop-up panel (a child of window placed freely, not in a layout) centred
// in the window. The export panel sspExport preselects "Textdatei" and offers
// "HTML Datei" only when the program folder holds "Template.html".
void PRJ_ShowPanel(QWidget *panel, QWidget *window);
// Hides the panel; the panel of the progress window closes that window as well.
void PRJ_HidePanel(QWidget *panel);

void PRJ_SetHourglass(bool on);
bool PRJ_IsCtrlDown();
bool PRJ_IsShiftDown();
// False only inside a development environment; this program always runs as its
// own executable.
bool PRJ_IsCompiled();

// The program's icon ("A00").
QIcon programIcon();
// Puts the named icon of the program on the window and on its topmost owner; an
// unknown name leaves the icons as they were.
void PRJ_SetWindowIcon(QWidget *window, const QString &iconName);

// The last-write time of a file in local time, to the second; the zero date
// (30.12.1899 00:00:00) when the file cannot be opened for reading.
QDateTime PRJ_GetFileDate(const QString &path);
QDateTime zeroDate();

#pragma once

#include "gui/windowregistry.h"

#include <QString>
#include <vector>

class MdiChild;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataGrid;
}

// The database windows the command dispatcher opens: master-data export
// (20030, also 1), master-data import (20040, also 2) and the database
// information with its consistency check (20050, also 3).
std::vector<WindowEntry> exchangeWindows();

// What the three windows share.

// The window's toolbar: the menu "&Datei" with "&Ende" (10090), which closes the
// window; any other id shows "ToolID nicht definiert!".
menu::CommandBar *addExchangeCloseMenu(MdiChild *window);

// The export and import windows: the choice of file and the record counter
// (frame "Stammdaten"), the folder box with its chooser (frame folderCaption),
// the log grid and the bottom buttons (runName/runCaption and "&Beenden").
struct ExchangeControls {
    menu::CommandBar *bar = nullptr;
    QRadioButton *participants = nullptr; // ssoTNmitVE
    QRadioButton *clubsOnly = nullptr;    // ssoNurVereine
    QLineEdit *counter = nullptr;         // edtCounter
    QLineEdit *folder = nullptr;          // Dir1
    widgets::DataGrid *log = nullptr;     // dbgOutput
    QPushButton *run = nullptr;
    QPushButton *close = nullptr; // cmdBeenden
};
ExchangeControls buildExchangeWindow(MdiChild *window, const QString &folderCaption, const QString &runName,
                                     const QString &runCaption);

// Appends a row to a grid with the log colouring (widgets::installLogColouring),
// shown red when faulty, green otherwise.
void addReportRow(widgets::DataGrid &grid, const QStringList &cells, bool faulty);

// The folder of the settings key, or the user's documents folder.
QString storedExchangeFolder(const QString &section, const QString &key);
// Saves the window's position and the folder; failures while closing are ignored.
void saveExchangeWindow(const MdiChild *window, const QString &section, const QString &key, const QString &folder);

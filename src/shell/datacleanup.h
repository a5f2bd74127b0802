#pragma once

// The main window's two clean-up commands as the user gives them: each asks
// first (Yes/No, critical icon); only Yes runs the clean-up of db/deleteall.h,
// which tells the user how it ended.

// "Wirkliche alle Daten löschen?", then deleteAllData.
void DB_DeleteAllData();
// "Wirkliche unnötige Daten aus den Stammdaten löschen?", then deleteUnusedData.
void DB_DeleteUnusedData();

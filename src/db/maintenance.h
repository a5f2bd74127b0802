#pragma once

#include <QDate>
#include <QString>

// Maintenance of the working database file, run at start-up on the closed file
// named by gDatenbankPfad.

// Rewrites the file compacted. Shows the info window meanwhile. A failure is
// reported in a message box and leaves the file exactly as it was.
void DB_CompactDatabase();
// Checks the file and rebuilds it the same safe way, then says
// "Reperatur der Datenbank abgeschlossen!". A failure is thrown to the caller
// (AppError) with the file unchanged and no message shown.
void DB_RepairDatabase();
// Puts a dated copy beside the file (one per day, a second copy on the same day
// replaces the first). A failed copy is reported through the common error dialog.
void DB_CopyDatabase();

// The name of the dated copy of path: ".mdb" (any case) taken off the end,
// then "_", the date as dd.MM.yyyy, and ".mdb".
QString datedCopyPath(const QString &path, const QDate &date);

#pragma once

#include "platform/dao/dao.h"

#include <QString>

// The working database: the one file the program works on, opened at start-up
// with its password and kept open until the program ends. This module owns it;
// every routine reaches it through workingDatabase(). Tests point gDatenbank at a
// file of their own.

// The open working database, or nullptr.
inline dao::Database *gDatenbank = nullptr;
// Full path of the working database file (setting Datenbank of LastUser).
inline QString gDatenbankPfad;

// gDatenbank; AppError ObjectNotSet when no database is open.
dao::Database &workingDatabase();
// The stored query of that name on the working database.
dao::QueryDef storedQuery(const char *name);

// Opens gDatenbankPfad with the program password as gDatenbank (closing a
// database this routine opened before).
void openWorkingDatabase();
// Closes the database opened by openWorkingDatabase; gDatenbank becomes null.
void closeWorkingDatabase();

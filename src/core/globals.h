#pragma once

namespace dao {
class Database;
}

#include <QString>

// The program's few globals. They live at the bottom of the application layers
// because the database routines, the shared services and the windows all use them.

// The working database, open from start-up to the end of the run.
inline dao::Database *gDatenbank = nullptr;
// Full path of the working database file.
inline QString gDatenbankPfad;
// Name of the organiser's club (setting Veranstalter of LastUser).
inline QString gVeranstalterVerein;

#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <memory>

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

// False while a transaction is open on the working database, whoever opened
// it. A pass that writes on a timer waits for its next tick then: a progress
// window or a box runs the event loop inside another run's transaction, and
// what the pass booked would be undone with that run. True when no file is
// open (the pass then fails on its own).
bool workingDatabaseFree();

// Opens the file at path with the program password as a database of this
// program, ready for work. Throws AppError, one number for each kind of fault:
// those of dao::Database::open (3024, 3044, 3031 an encrypted file our key does
// not open, 321 no encrypted database at all, 3343 empty or cut short, 3045
// locked by another program, 3049 unreadable, 61 a full disk), 321 when our key opens it but it
// lacks the tables of a database of this program, 3049 when the integrity
// check finds a fault (PageCheck::Whole), 3045 when another program writes it
// past dao::lockWait(); one that only reads it is no hindrance. A read-only
// file opens (see isReadOnly()). Nothing of a faulty file is written; a sound
// one is switched to the write-ahead mode once (see
// dao::Database::useWriteAheadLog).
//
// Whole: every page is read and every index held against its rows.
// CheckedBefore: the file was closed, checked whole and found sound by this
// start's maintenance (a compaction or repair) just before, so its pages are
// not read a second time; it counts as sound. Skipped: for a rewrite that
// checks on its own; the file is not counted as sound and stays in its mode.
enum class PageCheck { Whole, CheckedBefore, Skipped };
std::unique_ptr<dao::Database> openProgramDatabase(const QString &path, PageCheck check);

// Opens gDatenbankPfad through openProgramDatabase as gDatenbank (closing a
// database this routine opened before).
void openWorkingDatabase(PageCheck check = PageCheck::Whole);
// Closes the database opened by openWorkingDatabase; gDatenbank becomes null.
void closeWorkingDatabase();

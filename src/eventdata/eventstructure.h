#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Work on the whole structure of an event: copying its races, classes and
// disciplines into another event, moving all its birth-year ranges, and the
// lines of its structure tree.

enum class CopyOutcome {
    Copied, // every row was gone through (a row a routine refused stays undone, named in the log)
    NoData, // the source has no class with a discipline
    Failed, // a database error: everything this copy made or changed is undone
};

// What a copy came to: its outcome and its rows.
struct StructureCopy {
    CopyOutcome outcome = CopyOutcome::NoData;
    int read = 0;             // rows of the source gone through
    int copied = 0;           // rows copied whole and kept
    QStringList refusedLines; // the "-E-" line of each refused row, as logged
    int refused() const { return outcome == CopyOutcome::Copied ? read - copied : 0; }
};

// Carries every race, class and discipline of the source event into the target
// event, row by row of pS_KL_GetBy_VARef2, through CheckLauf (a race of the same
// name is used as it is), DB_CheckAltersklasse (a class of the same description
// and code is rewritten with the source's values) and DB_CheckDisziplin. Each
// copied discipline is logged as "<race>, <class>, <discipline> angelegt.", a
// row a routine refused as "-E- <race>, <class>, <discipline>: <why>": one line
// and no message of its own, however many rows are refused. The copy runs in
// one transaction: on a database error, and on a fault of the file a routine
// reports, it is rolled back, the log gets "-E- <race>, <class>, <discipline>:
// <error>" and the error goes to the common error dialog under
// "frmPrefsKL - cmdKopieren", once, after the rollback.
StructureCopy copyEventStructure(qint32 sourceEvent, qint32 targetEvent,
                                 const std::function<void(const QString &line)> &log);

// Moves the birth years (from and to) of every class of the event by step, in
// one transaction: all of them or, when the database refuses one, none (the
// AppError passes to the caller). An event key of no event changes nothing.
void shiftBirthYears(qint32 vaRef, int step);

// One line of the structure tree: its text and its level (1 event, 2 race,
// 3 class, 4 discipline).
struct StructureLine {
    QString text;
    int level = 1;
};
// The lines of an event's structure (0: of every event), depth first: events as
// pS_VA_GetBy_VARef returns them ("<name> <place>"), their races, the classes of
// each race by sort index ("<description> von: <from> bis: <to>", years as
// stored) and the disciplines of each class.
std::vector<StructureLine> eventStructureLines(qint32 vaRef);

#pragma once

#include "platform/base/AppError.h"

#include <QString>
#include <optional>

namespace dao {
class Database;
}
namespace schema {
struct FieldDef;
}

// The schema upgrade from 1.0 to 1.4. Each step adds what a file lacks and
// leaves what it has, so the steps can run at every start; a single action that
// fails is passed over and the next one runs.

// Step 1: block shift of certificate layouts and the table of certificate fields.
void DB_UpgradeUrkundefeld(dao::Database &db);
// Step 2: relay attribute of an entry.
void DB_UpgradeAttribExt(dao::Database &db);
// Step 3: special-ranking codes and record time of an age class.
void DB_UpgradeSonderKz(dao::Database &db);
// Step 4: net times of an entry and record time of a team definition.
void DB_UpgradeNetto(dao::Database &db);

// The start-up sequence: reads the version row (inserting 1.0 when the table is
// empty), runs the four steps, adds the indexes the look-ups of race day and
// of bulk runs need (an entry by race and start number, a participant by pass
// number, an association by code) and the table of owed rankings with its
// triggers (addOwedRankingMarks, owedrankings.h: lastEndUnclean says that the
// last run of the program did not end cleanly) and the table of the stopwatch
// lines the live link booked (addLiveLineMarks, livemarks.h; a failure is
// passed over, kept for the start and the link to name: liveLineMarksFault),
// and writes 1.4, keeping
// the row's date. Writes
// 1.4 only when every table and field of 1.4 is present afterwards and the row
// does not read 1.4 already (a file that needs nothing is not written); otherwise
// throws AppError naming what is missing and leaves the row as it was. Errors of
// the version row pass to the caller. The table of owed rankings is not part of
// 1.4: when it or its triggers cannot be added or put right, the upgrade goes on
// and owedMarksFailure, when given, receives the error.
void DB_UpgradeSchema(dao::Database &db, bool lastEndUnclean = false,
                      std::optional<AppError> *owedMarksFailure = nullptr);

// A field the upgrade adds to a table of an older file (the table of
// certificate fields included); nullptr for any other.
const schema::FieldDef *upgradeField(const QString &table, const QString &field);

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "support/benchdatabase.h"
#include "support/benchraceday.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A benchmark's file is in the journal mode the program keeps its working file
// in: with a rollback journal every save would pay syncs real use does not.

namespace {

std::string journalMode(dao::Database &db)
{
    return db.openRecordset(QStringLiteral("PRAGMA journal_mode")).field(0).toString().toLower().toStdString();
}

TEST(BenchDatabase, OwnFileIsInTheProgramsJournalMode)
{
    QTemporaryDir dir;
    const std::unique_ptr<dao::Database> db = bench::openBenchDatabase(dir);
    EXPECT_EQ(journalMode(*db), "wal");
    EXPECT_EQ(gDatenbank, db.get());
    gDatenbank = nullptr;
}

TEST(BenchDatabase, RaceDayIsInTheProgramsJournalMode)
{
    qputenv("MERIX_BENCH_ENTRIES", "60");
    bench::RaceDay &day = bench::raceDay();
    ASSERT_EQ(day.entries(), 60);
    EXPECT_EQ(journalMode(day.db()), "wal");
}

} // namespace

#include "db/workingdatabase.h"
#include "platform/base/settings.h"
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

// Benchmarks of two databases in one executable: each takes its database and
// its settings back before it runs, whichever ran before it.
TEST(BenchDatabase, EachTakesItsOwnDatabaseAndSettingsBack)
{
    const QString storeBefore = settings::storeFolder();
    const QString app = QStringLiteral("Bench"), section = QStringLiteral("LastUser"),
                  key = QStringLiteral("Default VA");
    QTemporaryDir firstDir, secondDir;
    const std::unique_ptr<dao::Database> first = bench::openBenchDatabase(firstDir);
    settings::SaveSetting(app, section, key, QStringLiteral("7"));
    const std::unique_ptr<dao::Database> second = bench::openBenchDatabase(secondDir);
    EXPECT_EQ(settings::GetSetting(app, section, key), QString());

    bench::useBenchDatabase(*first);
    EXPECT_EQ(gDatenbank, first.get());
    EXPECT_EQ(settings::GetSetting(app, section, key), QStringLiteral("7"));
    bench::useBenchDatabase(*second);
    EXPECT_EQ(gDatenbank, second.get());
    EXPECT_EQ(settings::GetSetting(app, section, key), QString());

    gDatenbank = nullptr;
    settings::setStoreFolder(storeBefore);
}

TEST(BenchDatabase, RaceDayIsInTheProgramsJournalMode)
{
    qputenv("MERIX_BENCH_ENTRIES", "60");
    bench::RaceDay &day = bench::raceDay();
    ASSERT_EQ(day.entries(), 60);
    EXPECT_EQ(journalMode(day.db()), "wal");
}

} // namespace

#include "db/createdatabase.h"
#include "db/placement.h"
#include "db/querydefs.h"
#include "platform/base/settings.h"
#include "support/benchdatabase.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QApplication>
#include <QTemporaryDir>
#include <vector>

// The stored-query installer runs at every start of the program.

static void BM_CreateQueryDefsUnchanged(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mdb"));
    auto db = bench::createProgramFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateQueryDefs(*db));
}
BENCHMARK(BM_CreateQueryDefsUnchanged)->Unit(benchmark::kMillisecond);

static void BM_CreateQueryDefsIntoEmptyFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mdb"));
    auto db = bench::createProgramFile(path);
    for (auto _ : state) {
        state.PauseTiming();
        db->execute(QStringLiteral("DELETE FROM MSysQueryDefs"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(CreateQueryDefs(*db));
    }
}
BENCHMARK(BM_CreateQueryDefsIntoEmptyFile)->Unit(benchmark::kMillisecond);

// A new file, the catalogue installed, and every stored query read back.
static void BM_CreateDatabaseAndReadBack(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.mdb"));
        auto db = bench::createProgramFile(path);
        for (const QString &name : db->queryDefNames())
            benchmark::DoNotOptimize(db->queryDef(name).sql());
    }
}
BENCHMARK(BM_CreateDatabaseAndReadBack)->Unit(benchmark::kMillisecond);

// Place assignment runs after every saved time on race day. These re-rank the
// race day's event (or one class of it) and compare that with a baseline that
// reads the same rows and writes the same places through bare prepared SQLite
// statements in one transaction.

namespace {

using bench::raceDay;

// Every place changes: the first ranking of the day, or a re-rank after the
// ranking resolution or basis was switched.
void BM_PlaceAssignment(benchmark::State &state)
{
    bench::RaceDay &day = raceDay();
    for (auto _ : state) {
        state.PauseTiming();
        day.clearPlaces();
        state.ResumeTiming();
        PRJ_SetPlatzierung(nullptr, false);
    }
    state.SetItemsProcessed(state.iterations() * day.entries());
}
BENCHMARK(BM_PlaceAssignment)->Unit(benchmark::kMillisecond);

void BM_PlaceAssignmentBaseline(benchmark::State &state)
{
    bench::measureBareReRank(state);
}
BENCHMARK(BM_PlaceAssignmentBaseline)->Unit(benchmark::kMillisecond);

// One entry's time moves by a millisecond, back and forth, so that every round
// has a changed time; the first entry of the event, in the first class.
void changeOneTime(bench::RaceDay &day, int round)
{
    day.db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = WT_MillSek + ?1 WHERE WT_REF = 1"),
                     QVariantList{round % 2 == 0 ? 1 : -1});
}

// The usual race-day call: one new time arrived; its class is ranked.
void BM_PlaceAssignmentAfterOneNewTime(benchmark::State &state)
{
    bench::RaceDay &day = raceDay();
    PRJ_SetPlatzierung(nullptr, false);
    const ClassKeys classes{entryClassKey(1)};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeOneTime(day, round++);
        state.ResumeTiming();
        PRJ_SetPlatzierung(classes, nullptr, false);
    }
}
BENCHMARK(BM_PlaceAssignmentAfterOneNewTime)->Unit(benchmark::kMillisecond);

// The same class ranked bare, as a save ranks it: in one transaction the
// event's owed classes read (the one the change marked), their rows read,
// each place that differs written and the event's marks cleared, so the next
// change marks its class again as it does for the program.
void BM_PlaceAssignmentAfterOneNewTimeBaseline(benchmark::State &state)
{
    bench::RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    bench::Statement owed(db, "SELECT KL_REF FROM PlatzierungOffen WHERE VA_REF = ?1");
    bench::Statement select(db, bench::kRankedClassRows);
    bench::Statement update(db, bench::kPlaceUpdate);
    bench::Statement clear(db, "DELETE FROM PlatzierungOffen WHERE VA_REF = ?1");
    // Where the program's run starts: the event ranked, nothing owed.
    PRJ_SetPlatzierung(nullptr, false);
    const qint64 klRef = entryClassKey(1);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeOneTime(day, round++);
        state.ResumeTiming();
        bench::exec(db, "BEGIN");
        sqlite3_bind_int64(owed, 1, day.event());
        std::vector<qint64> classes;
        while (sqlite3_step(owed) == SQLITE_ROW)
            classes.push_back(sqlite3_column_int64(owed, 0));
        sqlite3_reset(owed);
        if (classes != std::vector<qint64>{klRef}) {
            bench::exec(db, "ROLLBACK");
            state.SkipWithError("the change did not mark its class alone");
            break;
        }
        for (const qint64 owedClass : classes) {
            sqlite3_bind_int64(select, 1, day.event());
            sqlite3_bind_int64(select, 2, owedClass);
            bench::bareRank(db, select, update);
        }
        sqlite3_bind_int64(clear, 1, day.event());
        bench::check(sqlite3_step(clear), SQLITE_DONE, db);
        sqlite3_reset(clear);
        bench::exec(db, "COMMIT");
    }
}
BENCHMARK(BM_PlaceAssignmentAfterOneNewTimeBaseline)->Unit(benchmark::kMillisecond);

// For comparison: the whole event ranked after one new time, as every save did
// before a save ranked its own classes.
void BM_PlaceAssignmentWholeEventAfterOneNewTime(benchmark::State &state)
{
    bench::RaceDay &day = raceDay();
    PRJ_SetPlatzierung(nullptr, false);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeOneTime(day, round++);
        state.ResumeTiming();
        PRJ_SetPlatzierung(nullptr, false);
    }
}
BENCHMARK(BM_PlaceAssignmentWholeEventAfterOneNewTime)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

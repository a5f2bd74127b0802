// Place assignment runs after every saved time on race day. These benchmarks
// re-rank an event of 20,000 timed entries in 100 age classes and compare it with
// a baseline that reads the same rows and writes the same places through bare
// prepared SQLite statements in one transaction.

#include "core/ergebnis.h"
#include "db/placement.h"
#include "support/benchmain.h"
#include "support/racedaybench.h"

#include <random>

namespace {

using namespace racedaybench;

// Every place changes: the first ranking of the day, or a re-rank after the
// ranking resolution or basis was switched.
void BM_PlaceAssignment(benchmark::State &state)
{
    RaceDay &day = raceDay();
    for (auto _ : state) {
        state.PauseTiming();
        day.clearPlaces();
        state.ResumeTiming();
        PRJ_SetPlatzierung(nullptr, false);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlaceAssignment)->Unit(benchmark::kMillisecond);

void BM_PlaceAssignmentBaseline(benchmark::State &state)
{
    measureBareReRank(state);
}
BENCHMARK(BM_PlaceAssignmentBaseline)->Unit(benchmark::kMillisecond);

// The usual race-day call: one new time arrived, almost every place stays.
void BM_PlaceAssignmentAfterOneNewTime(benchmark::State &state)
{
    RaceDay &day = raceDay();
    PRJ_SetPlatzierung(nullptr, false);
    for (auto _ : state) {
        state.PauseTiming();
        day.db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = WT_MillSek + 1 WHERE WT_REF = "
                                        "(SELECT MIN(WT_REF) FROM Wertung)"));
        state.ResumeTiming();
        PRJ_SetPlatzierung(nullptr, false);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlaceAssignmentAfterOneNewTime)->Unit(benchmark::kMillisecond);

// The overall finish list sorts every row of the event by ranking time.
void BM_SortOverallFinishList(benchmark::State &state)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> seconds(1800, 3600);
    TeilnehmerErgebnisse rows(kEntries);
    for (auto &r : rows)
        r.ZeitReduziert = seconds(random);
    for (auto _ : state) {
        state.PauseTiming();
        TeilnehmerErgebnisse copy = rows;
        state.ResumeTiming();
        QS_SortWertungen(copy, 0, kEntries - 1, 1);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortOverallFinishList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

// The rules over values that the race day's lists run over every entry.

#include "core/ergebnis.h"
#include "support/benchmain.h"
#include "support/benchsize.h"

#include <random>

namespace {

// The overall finish list sorts every row of the event by ranking time.
void BM_SortOverallFinishList(benchmark::State &state)
{
    const int entries = bench::entryCount();
    std::mt19937 random(17);
    std::uniform_int_distribution<int> seconds(1800, 3600);
    TeilnehmerErgebnisse rows(entries);
    for (auto &r : rows)
        r.ZeitReduziert = seconds(random);
    for (auto _ : state) {
        state.PauseTiming();
        TeilnehmerErgebnisse copy = rows;
        state.ResumeTiming();
        QS_SortWertungen(copy, 0, entries - 1, 1);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortOverallFinishList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

// ---------------------------------------------------------------- statistics and the finish-order view
// Each statistics count of the race day's 20,000 entries against a bare read
// of its query (opened and every row touched), and a reload of the
// finish-order view, grid and tree, against a bare read of its query.

#include "reports/finishorder.h"
#include "reports/frmStatEinlauf.h"
#include "reports/statistics.h"

namespace {

using bench::raceDay;

// Opens the query for the race day's event and reads every field of every row.
void statsBareRead(benchmark::State &state, const char *name, const char *eventParameter, bool finishOrder)
{
    raceDay();
    for (auto _ : state) {
        dao::QueryDef query = storedQuery(name);
        query.setParameter(QString::fromLatin1(eventParameter), qint32(raceDay().event()));
        if (finishOrder) {
            query.setParameter(QStringLiteral("iLA_REF"), 0);
            query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
        }
        const dao::Recordset rows = query.openRecordset();
        qint64 fields = 0;
        for (const std::vector<QVariant> &row : rows.rows())
            for (const QVariant &value : row)
                fields += value.isNull() ? 0 : 1;
        benchmark::DoNotOptimize(fields);
    }
}

void BM_StatsFinanceBare(benchmark::State &state)
{
    statsBareRead(state, "pS_WT_by_VA_Ref", "iVA_Ref", false);
}
BENCHMARK(BM_StatsFinanceBare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatsFinanceCount(benchmark::State &state)
{
    raceDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(countFinance(qint32(raceDay().event())));
}
BENCHMARK(BM_StatsFinanceCount)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatsClubsBare(benchmark::State &state)
{
    statsBareRead(state, "pS_WT_by_VA_Ref2", "iVA_Ref", false);
}
BENCHMARK(BM_StatsClubsBare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatsClubsCount(benchmark::State &state)
{
    raceDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(countClubs(qint32(raceDay().event())));
}
BENCHMARK(BM_StatsClubsCount)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatsDisciplinesBare(benchmark::State &state)
{
    statsBareRead(state, "pS_StatDisziplin", "iVA_REF", false);
}
BENCHMARK(BM_StatsDisciplinesBare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatsDisciplinesCount(benchmark::State &state)
{
    raceDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(countDisciplines(qint32(raceDay().event())));
}
BENCHMARK(BM_StatsDisciplinesCount)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FinishOrderBare(benchmark::State &state)
{
    statsBareRead(state, "pS_GetGesEinlB", "iVA_REF", true);
}
BENCHMARK(BM_FinishOrderBare)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows and tree lines alone, without the window.
void BM_FinishOrderRows(benchmark::State &state)
{
    raceDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadFinishOrder(qint32(raceDay().event()), 0, false, true));
}
BENCHMARK(BM_FinishOrderRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the timer does: the window's grid and tree rebuilt.
void BM_FinishOrderReload(benchmark::State &state)
{
    raceDay();
    frmStatEinlauf view;
    for (auto _ : state)
        view.tmrRefresh_Timer();
}
BENCHMARK(BM_FinishOrderReload)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

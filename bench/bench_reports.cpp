// The reports on the race day of MERIX_BENCH_ENTRIES entries, each beside a
// baseline of bare prepared SQLite statements doing the same reads.

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "reports/eventreport.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

namespace {

using namespace bench;

// ---------------------------------------------------------------- event report

// The event report's count of entrants and finishers by sex and band.
void BM_EventReportCount(benchmark::State &state)
{
    raceDay();
    const Jahrgangsbaender bands = berichtJahrgaenge(2026);
    for (auto _ : state) {
        const BerichtZaehlung count = countTeilnehmer(qint32(RaceDay::kEvent), bands);
        if (count.rows != raceDay().entries())
            state.SkipWithError("not every entry was read");
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_EventReportCount)->Unit(benchmark::kMillisecond);

// The same stored query stepped through by hand, every column read.
void BM_EventReportCountBaseline(benchmark::State &state)
{
    raceDay();
    QString sql = storedQuery("pS_VABerichtCounter").sql();
    sql = sql.mid(sql.indexOf(QLatin1Char(';')) + 1).replace(QStringLiteral("iVA_REF"), QStringLiteral("?1"));
    const QByteArray text = sql.toUtf8();
    sqlite3 *db = raceDay().db().handle();
    Statement select(db, text.constData());
    for (auto _ : state) {
        sqlite3_reset(select);
        sqlite3_bind_int64(select, 1, RaceDay::kEvent);
        qint64 sum = 0;
        const int columns = sqlite3_column_count(select);
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                sum += sqlite3_column_bytes(select, c) + sqlite3_column_int64(select, c);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventReportCountBaseline)->Unit(benchmark::kMillisecond);

} // namespace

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

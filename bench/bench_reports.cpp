// The reports on the race day of MERIX_BENCH_ENTRIES entries, each beside a
// baseline of bare prepared SQLite statements doing the same reads.

#include "db/workingdatabase.h"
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

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

// The race-day screens on an event of 20,000 entries: each hot path is measured
// beside a baseline of bare prepared SQLite statements doing the same reads and
// writes, in the same run.

#include "db/placement.h"
#include "db/workingdatabase.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/EntryMask.h"
#include "support/benchmain.h"
#include "support/racedaybench.h"

#include <QLineEdit>

namespace {

using namespace racedaybench;

// Saving a changed time in the results screen's mask: checks, the three writes
// in one transaction and the re-rank of the event; the grid refill of the
// window is not part of it. The time alternates so that every save re-ranks.
void BM_SaveChangedTime(benchmark::State &state)
{
    RaceDay &day = raceDay();
    const qint64 entry =
        day.db().openRecordset(QStringLiteral("SELECT MIN(WT_REF) FROM Wertung")).field(0).toLongLong();
    EntryMask mask;
    mask.setSelWTRef(qint32(entry));
    mask.GridRowToMask();
    auto *gross = mask.findChild<widgets::MaskedEdit *>(QStringLiteral("mskWT_Zeit_0"));
    const QString times[] = {QStringLiteral("00:41:07"), QStringLiteral("00:29:58")};
    int n = 0;
    // The first ranking of the day is not part of a save.
    PRJ_SetPlatzierung(nullptr, false);
    for (auto _ : state) {
        gross->setText(times[n++ % 2]);
        mask.SaveWertung();
    }
}
BENCHMARK(BM_SaveChangedTime)->Unit(benchmark::kMillisecond);

// A bare re-rank of the same event as bench_core measures it.
void BM_SaveChangedTimeBaseline(benchmark::State &state)
{
    measureBareReRank(state);
}
BENCHMARK(BM_SaveChangedTimeBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

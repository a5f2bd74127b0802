#include "db/workingdatabase.h"
#include "people/frmPrefsTN.h"
#include "people/frmPrefsWT.h"
#include "people/participants.h"
#include "platform/widgets/RowSet.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

// The windows of the people data on the race day of 20,000 participants with
// one entry each, each against a bare read of the same rows by the window's own
// query.

namespace {

// The typed search texts: everyone (as the window reads its rows when it
// opens), and the 11,111 whose surnames begin "Mustermann-1". The bare read of
// the first is the baseline of opening the window as well.
const char *const kSearches[] = {"*", "Mustermann-1"};

void BM_ParticipantsWindowOpen(benchmark::State &state)
{
    bench::raceDay();
    for (auto _ : state) {
        auto w = std::make_unique<frmPrefsTN>();
        state.counters["rows"] = w->participants()->rowCount();
    }
}
BENCHMARK(BM_ParticipantsWindowOpen)->Unit(benchmark::kMillisecond);

void BM_ParticipantsSearchBareRead(benchmark::State &state)
{
    bench::raceDay();
    const QString pattern = participantSearchPattern(QString::fromLatin1(kSearches[state.range(0)]));
    for (auto _ : state) {
        dao::QueryDef query = storedQuery("pS_frmPrefsSearchTN");
        query.setParameter(QStringLiteral("iTN_Vorname"), pattern);
        dao::Recordset rs = query.openRecordset();
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_ParticipantsSearchBareRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParticipantsWindowSearch(benchmark::State &state)
{
    bench::raceDay();
    frmPrefsTN w;
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    auto *search = w.findChild<QPushButton *>(QStringLiteral("cmdSuchen"));
    for (auto _ : state) {
        box->setText(QString::fromLatin1(kSearches[state.range(0)]));
        search->click();
        state.counters["rows"] = w.participants()->rowCount();
    }
}
BENCHMARK(BM_ParticipantsWindowSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the entry-record editor reads every entry; its baseline is the bare
// read of the editor's query.
void BM_EntriesBareRead(benchmark::State &state)
{
    bench::raceDay();
    for (auto _ : state) {
        dao::Recordset rs = storedQuery("pS_WT_GetAllValues").openRecordset();
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_EntriesBareRead)->Unit(benchmark::kMillisecond);

void BM_EntryEditorOpen(benchmark::State &state)
{
    bench::raceDay();
    for (auto _ : state) {
        auto w = std::make_unique<frmPrefsWT>();
        state.counters["rows"] = w->entries()->rowCount();
    }
}
BENCHMARK(BM_EntryEditorOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataGrid.h"
#include "printcenter/ParticipantPicker.h"
#include "printcenter/frmDruckerei.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QLineEdit>
#include <QSignalBlocker>

// The print window over one event of 20,000 finishers: loading every pick
// list and the picker's grid, and one picker search, each against the same
// stored queries read bare in the same run.

namespace {

using bench::raceDay;

// Opens a query with its parameters and reads every field of every row, as a
// list would.
qint64 readBare(const char *name, std::initializer_list<std::pair<const char *, QVariant>> parameters)
{
    dao::QueryDef query = storedQuery(name);
    for (const auto &[parameter, value] : parameters)
        query.setParameter(QString::fromLatin1(parameter), value);
    const dao::Recordset rs = query.openRecordset();
    qint64 cells = 0;
    for (const std::vector<QVariant> &row : rs.rows())
        for (const QVariant &value : row)
            cells += value.isNull() ? 0 : 1;
    return cells;
}

// The queries the window's load runs, each read once.
void BM_PrintWindowLoadBareQueries(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        qint64 cells = 0;
        cells += readBare("pS_VA_GetAllValues", {});
        cells += readBare("pS_VE_GetBy_VARef", {{"iVA_REF", 1}});
        cells += readBare("pS_LA_GetBy_VARef", {{"iVA_REF", 1}});
        cells += readBare("pS_KLGetByLARefAndWT", {{"iLA_REF", 0}});
        cells += readBare("pS_LVA_GetAllValues", {});
        cells += readBare("pS_UK_GetAllValues", {});
        cells += readBare("pS_MA_GetBy_VARef", {{"iVA_REF", 1}});
        cells += readBare("pS_LABEL_AllValues", {});
        cells += readBare("pS_KL_SonderKz_GetBy_LARef", {{"iVA_REF", 1}});
        cells += readBare("pS_TN_Urkundendruck", {{"iVA_Ref", 1}, {"iLA_REF", 0}, {"iKL_REF", 0}});
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_PrintWindowLoadBareQueries)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window made and loaded: every list filled, the cascade of the current
// event run, the picker's grid filled with the event's 20,000 finishers.
void BM_PrintWindowLoad(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        frmDruckerei window;
        state.counters["finishers"] = window.picker()->dbgTN()->rowCount();
    }
}
BENCHMARK(BM_PrintWindowLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

const QString kSearch = QStringLiteral("Mustermann-1");

void BM_PickerSearchBareQuery(benchmark::State &state)
{
    raceDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(readBare("pS_TN_Search_UK", {{"iVA_Ref", 0},
                                                              {"iLA_REF", 0},
                                                              {"iKL_REF", 0},
                                                              {"iTN_Vorname", kSearch + QLatin1Char('*')},
                                                              {"iTN_Zuname", QStringLiteral("**")}}));
}
BENCHMARK(BM_PickerSearchBareQuery)->Unit(benchmark::kMillisecond)->Iterations(10);

// One search as a keystroke runs it: the pattern, the query, the grid refilled.
void BM_PickerSearch(benchmark::State &state)
{
    raceDay();
    frmDruckerei window;
    ParticipantPicker *picker = window.picker();
    {
        const QSignalBlocker quiet(picker->edtVorname());
        picker->edtVorname()->setText(kSearch);
    }
    for (auto _ : state) {
        picker->search();
        state.counters["rows"] = picker->dbgTN()->rowCount();
    }
}
BENCHMARK(BM_PickerSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

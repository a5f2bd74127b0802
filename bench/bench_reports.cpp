// The reports on the race day of MERIX_BENCH_ENTRIES entries, each beside a
// baseline of bare prepared SQLite statements doing the same reads.

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "reports/eventreport.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QTreeWidget>
#include <cctype>
#include <cstring>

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

// The same stored query stepped through by hand: the three cells the count
// needs read straight from the statement, and the same counts made from sex
// code, birth year and gross time (checked once against the program's).
BerichtZaehlung bareCount(sqlite3_stmt *select, const Jahrgangsbaender &bands)
{
    sqlite3_reset(select);
    sqlite3_bind_int64(select, 1, RaceDay::kEvent);
    int year = -1, sex = -1, gross = -1;
    const int columns = sqlite3_column_count(select);
    for (int c = 0; c < columns; ++c) {
        const char *name = sqlite3_column_name(select, c);
        if (std::strcmp(name, "TN_Jahrgang") == 0)
            year = c;
        else if (std::strcmp(name, "KL_Geschlecht") == 0)
            sex = c;
        else if (std::strcmp(name, "WT_MillSek") == 0)
            gross = c;
    }
    BerichtZaehlung count;
    while (sqlite3_step(select) == SQLITE_ROW) {
        ++count.rows;
        // The sex code without blanks, in any case.
        const char *code = reinterpret_cast<const char *>(sqlite3_column_text(select, sex));
        while (code && *code == ' ')
            ++code;
        const char letter = code ? char(std::toupper(static_cast<unsigned char>(*code))) : 0;
        const bool single = letter && (code[1] == 0 || code[1] == ' ');
        const bool man = single && letter == 'M';
        if (!man && !(single && (letter == 'W' || letter == 'F'))) {
            ++count.unassignable;
            continue;
        }
        const int born = sqlite3_column_int(select, year);
        int band = -1;
        for (int b = 0; b < int(bands.size()) && band < 0; ++b)
            if (bands[std::size_t(b)].lower <= born && born <= bands[std::size_t(b)].upper)
                band = b;
        if (band < 0) {
            ++count.outsideBands;
            continue;
        }
        ++(man ? count.maennerGemeldet : count.frauenGemeldet)[std::size_t(band)];
        if (sqlite3_column_int64(select, gross) > 0)
            ++(man ? count.maennerImZiel : count.frauenImZiel)[std::size_t(band)];
    }
    return count;
}

bool sameCount(const BerichtZaehlung &a, const BerichtZaehlung &b)
{
    return a.maennerGemeldet == b.maennerGemeldet && a.maennerImZiel == b.maennerImZiel &&
           a.frauenGemeldet == b.frauenGemeldet && a.frauenImZiel == b.frauenImZiel && a.rows == b.rows &&
           a.unassignable == b.unassignable && a.outsideBands == b.outsideBands;
}

void BM_EventReportCountBaseline(benchmark::State &state)
{
    raceDay();
    QString sql = storedQuery("pS_VABerichtCounter").sql();
    sql = sql.mid(sql.indexOf(QLatin1Char(';')) + 1).replace(QStringLiteral("iVA_REF"), QStringLiteral("?1"));
    const QByteArray text = sql.toUtf8();
    sqlite3 *db = raceDay().db().handle();
    Statement select(db, text.constData());
    const Jahrgangsbaender bands = berichtJahrgaenge(2026);
    if (!sameCount(bareCount(select, bands), countTeilnehmer(qint32(RaceDay::kEvent), bands))) {
        state.SkipWithError("the bare count differs from the program's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bareCount(select, bands));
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

// The table the plain reload shows its rows in.
class PlainTextRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void reset(std::vector<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows[size_t(index.row())].value(index.column())) : QVariant();
    }

private:
    std::vector<QStringList> m_rows;
};

// The reload done plainly: the same stored query read, each row's seven cells
// made as texts straight from its fields and handed to a plain table model,
// and a tree widget of the race, a line per class where the class changes and
// a line per entry, expanded. The program's window does the same through its
// grid and tree and fits no columns on a reload either.
void BM_FinishOrderReloadBaseline(benchmark::State &state)
{
    raceDay();
    QTableView table;
    auto *model = new PlainTextRows(&table);
    table.setModel(model);
    QTreeWidget tree;
    for (auto _ : state) {
        tree.clear();
        dao::QueryDef query = storedQuery("pS_GetGesEinlB");
        query.setParameter(QStringLiteral("iVA_REF"), qint32(raceDay().event()));
        query.setParameter(QStringLiteral("iLA_REF"), 0);
        query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
        const dao::Recordset rs = query.openRecordset();
        const auto at = [&rs](const char *name) { return rs.fieldIndex(QString::fromLatin1(name)); };
        const int race = at("LA_Name"), place = at("WT_Platz"), time = at("WT_Zeit"), number = at("WT_StartNr"),
                  surname = at("TN_Vorname"), firstName = at("TN_Zuname"), year = at("TN_Jahrgang"),
                  className = at("KL_Beschreibung"), classKey = at("KL_REF"), sex = at("TN_Geschlecht"),
                  club = at("VE_Name");
        std::vector<QStringList> rows;
        rows.reserve(rs.rows().size());
        QTreeWidgetItem *raceItem = nullptr, *classItem = nullptr;
        QVariant lastClass;
        for (const std::vector<QVariant> &row : rs.rows()) {
            const auto text = [&row](int c) { return row[size_t(c)].toString(); };
            if (!raceItem)
                raceItem = new QTreeWidgetItem(&tree, {text(race)});
            const QString placeText = text(place) + QStringLiteral(" (") + text(time) + QLatin1Char(')');
            const QString name = text(surname) + QStringLiteral(", ") + text(firstName);
            rows.push_back({placeText, text(className), text(number), name, text(sex), text(year), text(club)});
            if (!classItem || row[size_t(classKey)] != lastClass) {
                classItem = new QTreeWidgetItem(raceItem, {text(className)});
                lastClass = row[size_t(classKey)];
            }
            new QTreeWidgetItem(classItem, {placeText + QLatin1Char(' ') + text(number) + QStringLiteral(" - ") + name +
                                            QStringLiteral(" - ") + text(year) + QStringLiteral(" - ") + text(club)});
        }
        model->reset(std::move(rows));
        tree.expandAll();
    }
}
BENCHMARK(BM_FinishOrderReloadBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

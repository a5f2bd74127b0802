#include "core/lastuser.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "platform/widgets/DataGrid.h"
#include "printcenter/ParticipantPicker.h"
#include "printcenter/frmDruckerei.h"
#include "printcenter/receipts.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <array>

// The print window over one event of 20,000 finishers: loading every pick
// list and the picker's grid, and one picker search, each against the same
// stored queries read bare in the same run; the receipts of every one of the
// 500 clubs against the same per-club rows read bare and the same texts drawn
// straight into a document.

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

// The receipts of every club of the event, one page per club.
void BM_ReceiptsAllClubs(benchmark::State &state)
{
    raceDay();
    ListPrintState listState;
    const ReceiptOptions options{false, QStringLiteral("€")};
    for (auto _ : state) {
        vsp::Document doc;
        bool printed = false;
        PL_PrintQuittung(doc, listState, options, 0, 1, printed);
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_ReceiptsAllClubs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: each club's rows read by the same query, the receipt's texts
// and lines drawn straight at their places, the footer with the clock read
// for each club, and one table row per entry of the same cells in the same
// table format, made straight from the values. The pages' texts are checked
// once against the program's before the timing, with the clock stopped.
void drawBareReceipts(vsp::Document &doc, const QString &organiser)
{
    const QString format = QStringLiteral(">900|<3000|<1000|<1000|<1500|>1100|<1000;");
    auto text = [&](const QString &t, qint32 x, qint32 y, int size, bool underline) {
        doc.setCurrentX(x);
        doc.setCurrentY(y);
        doc.setFontName(QStringLiteral("Arial"));
        doc.setFontSize(size);
        doc.setFontUnderline(underline);
        doc.setText(t);
    };
    // Hundredths as "whole,hh", no whole part below one.
    auto amountText = [](qint64 hundredths) {
        return (hundredths >= 100 ? QString::number(hundredths / 100) : QString()) + QLatin1Char(',') +
               QLatin1Char(char('0' + hundredths % 100 / 10)) + QLatin1Char(char('0' + hundredths % 10));
    };
    doc.StartDoc();
    doc.setTableLineWidth(0);
    doc.setTableCellPadding(0.1);
    doc.setOrientation(0);
    doc.setTableAlign(0);
    dao::QueryDef clubsQuery = storedQuery("pS_VE_GetBy_VARef");
    clubsQuery.setParameter(QStringLiteral("iVA_REF"), 1);
    const dao::Recordset clubs = clubsQuery.openRecordset();
    const std::size_t clubKey = std::size_t(clubs.fieldIndex(QStringLiteral("VE_REF")));
    const QString footerEnd = QLatin1Char('|') + vsp::richTextLiteral(organiser) + QStringLiteral("|Seite %d");
    bool first = true;
    for (const std::vector<QVariant> &club : clubs.rows()) {
        if (!first)
            doc.NewPage();
        first = false;
        dao::QueryDef query = storedQuery("pS_GetQuittung");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iVE_REF"), club[clubKey]);
        const dao::Recordset rows = query.openRecordset();
        auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
        const std::size_t number = column("WT_StartNr"), paid = column("WT_Bezahlt"), surname = column("TN_Vorname"),
                          firstName = column("TN_Zuname"), year = column("TN_Jahrgang"), classCode = column("KL_Kz"),
                          fee = column("KL_Startgeld"), discipline = column("DI_Besch");
        qint64 amount = 0;
        for (const std::vector<QVariant> &row : rows.rows())
            if (!row[fee].isNull() && row[paid].toInt() == 0)
                amount += qRound64(row[fee].toDouble() * 100);
        doc.setFooter(ui::services().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + footerEnd);
        text(QStringLiteral("Quittung"), 4200, 750, 40, true);
        for (const auto &[x1, y1, x2, y2] : {std::array{1300, 730, 10000, 730}, std::array{1300, 4450, 10000, 4450},
                                             std::array{1300, 730, 1300, 4450}, std::array{10000, 730, 10000, 4450},
                                             std::array{6800, 4000, 9700, 4000}})
            doc.DrawLine(x1, y1, x2, y2);
        const std::vector<QVariant> &head = rows.rows().front();
        text(QStringLiteral("Unterschrift/Stempel"), 7000, 4075, 14, false);
        text(QStringLiteral("von ") + head[column("Verein_1.VE_Name")].toString(), 1450, 1800, 14, false);
        text(QStringLiteral("für ") + head[column("VA_Name")].toString(), 1450, 2200, 14, false);
        text(QStringLiteral("an Startgeld € ") + amountText(amount) + QStringLiteral(" erhalten."), 1450, 3000, 16,
             false);
        text(organiser, 1450, 3400, 12, false);
        text(head[column("VA_Ort")].toString() + QStringLiteral(", ") + head[column("VA_Datum")].toString(), 1450, 3900,
             16, false);
        doc.setCurrentX(1000);
        doc.setCurrentY(5300);
        doc.setFontSize(12);
        doc.setTableBorder(5);
        for (const std::vector<QVariant> &row : rows.rows())
            doc.AddTableRows(format, {},
                             {{row[number].toString(), row[surname].toString() + QStringLiteral(", ") +
                                                           row[firstName].toString(),
                               row[year].toString(), row[classCode].toString(), row[discipline].toString(),
                               row[fee].isNull() ? QString() : amountText(qRound64(row[fee].toDouble() * 100)),
                               row[paid].toInt() == 0 ? QStringLiteral("€*") : QStringLiteral("€ ")}});
    }
    doc.EndDoc();
}

QStringList documentTexts(const vsp::Document &doc)
{
    QStringList texts;
    for (int p = 1; p <= doc.PageCount(); ++p)
        texts += doc.pageTexts(p);
    return texts;
}

void BM_ReceiptsAllClubsBaseline(benchmark::State &state)
{
    raceDay();
    const QString organiser = organiserClubName(organiserSetting());
    bool same = false;
    {
        const StoppedClock clock;
        vsp::Document program, bare;
        ListPrintState listState;
        bool printed = false;
        PL_PrintQuittung(program, listState, ReceiptOptions{false, QStringLiteral("€")}, 0, 1, printed);
        drawBareReceipts(bare, organiser);
        same = documentTexts(program) == documentTexts(bare);
    }
    if (!same) {
        state.SkipWithError("the bare receipts differ from the program's");
        return;
    }
    for (auto _ : state) {
        vsp::Document doc;
        drawBareReceipts(doc, organiser);
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_ReceiptsAllClubsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

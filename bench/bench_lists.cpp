#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/classoverview.h"
#include "lists/listfilter.h"
#include "lists/startlists.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/renderer.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QTemporaryDir>

// The printed lists over one event of 20,000 entries, each against a bare
// document of the same rows built as the printing control's own benchmark
// builds its list: one-row tables, the heading repeated on every page.

namespace {

using bench::raceDay;

// A start list's query for every race of the event, opened as it stands.
dao::Recordset openBare(const char *name)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QStringLiteral("iVA_REF"), 1);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    return query.openRecordset();
}

// The rows of the start list by class as finished cells, with their group
// titles, read once outside the measurement.
struct PreparedRow {
    QString title; // a group's title on its first row, else empty
    QStringList cells;
};

std::vector<PreparedRow> startListRows()
{
    raceDay();
    const dao::Recordset rows = openBare("pS_GetStartlisteAK");
    auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
    const std::size_t description = column("KL_Beschreibung"), number = column("WT_StartNr"),
                      surname = column("TN_Vorname"), firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                      club = column("VE_Name");
    std::vector<PreparedRow> prepared;
    QString group;
    for (const auto &row : rows.rows()) {
        PreparedRow r;
        if (prepared.empty() || row[description].toString() != group) {
            group = row[description].toString();
            r.title = group;
        }
        r.cells = {row[number].toString(), row[surname].toString() + QStringLiteral(", ") + row[firstName].toString(),
                   row[year].toString(), row[club].toString(), QString()};
        prepared.push_back(std::move(r));
    }
    return prepared;
}

const QString kStartFormat = QStringLiteral("^1000|<2500|^800|<3100|<2700;");
const QString kStartHeadings = QStringLiteral("StNr.|Name, Vorname|JG|Verein|Info;");

// The baseline: the same rows as one-row tables with the heading on every page.
void buildBare(vsp::Document &doc, const std::vector<PreparedRow> &rows)
{
    bool suppress = true;
    QString title;
    doc.setNewPageHandler([&](int) {
        if (suppress)
            return;
        doc.AddTableRows(QStringLiteral("^10100"), {}, {QStringList{title}}, 0, 0xC0C0C0);
        doc.AddTable(kStartFormat, QString(), kStartHeadings, 0, 0xE0E0E0);
    });
    doc.setTag(QStringLiteral("StartlisteKL"));
    doc.setTableBorder(5); // no grid lines, as the lists draw without "Gitter"
    doc.setTableAlign(1);
    doc.StartDoc();
    for (const PreparedRow &row : rows) {
        if (!row.title.isEmpty()) {
            title = row.title;
            doc.AddTableRows(QStringLiteral("^10100"), {}, {QStringList{QStringLiteral(" ")}}, 0, 0xC0C0C0);
            doc.AddTableRows(QStringLiteral("^10100"), {}, {QStringList{title}}, 0, 0xC0C0C0);
            doc.AddTable(kStartFormat, QString(), kStartHeadings, 0, 0xE0E0E0);
            suppress = false;
        }
        doc.AddTableRows(kStartFormat, {}, {row.cells}, 0, 0);
    }
    doc.EndDoc();
    doc.setNewPageHandler({});
}

void BM_StartListBareDocument(benchmark::State &state)
{
    const std::vector<PreparedRow> rows = startListRows();
    for (auto _ : state) {
        vsp::Document doc;
        buildBare(doc, rows);
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_StartListBareDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// A start list generator over all 20,000 entries: query, filter, header and
// footer per row, group headings and rows.
using StartListPrinter = bool (*)(vsp::Document &, ListPrintState &, qint32, const ListFilter &, bool &);
void runStartList(benchmark::State &state, StartListPrinter print)
{
    raceDay();
    for (auto _ : state) {
        vsp::Document doc;
        ListPrintState list;
        list.installPageHeading(doc);
        bool printed = false;
        if (!print(doc, list, 0, ListFilter(), printed) || !printed)
            state.SkipWithError("the start list was not drawn");
        state.counters["pages"] = doc.PageCount();
    }
}

void BM_StartListByClass(benchmark::State &state)
{
    runStartList(state, PL_PrintStartlisteAK);
}
BENCHMARK(BM_StartListByClass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the overview: the same rows read by the bare query, each
// added as a one-row table of one fixed format, the document written to PDF.
void BM_OverviewBareDocumentToPdf(benchmark::State &state)
{
    raceDay();
    QTemporaryDir dir;
    const QString format = QStringLiteral("<500|<1700|<600|<1900|^1200|^550;");
    for (auto _ : state) {
        dao::QueryDef query = storedQuery("pS_GetGesEinlKlB");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iLA_REF"), 0);
        query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
        const dao::Recordset rows = query.openRecordset();
        auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
        const std::size_t surname = column("TN_Vorname"), firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                          club = column("VE_Name"), time = column("WT_Zeit"), place = column("WT_Platz");
        vsp::Document doc;
        doc.setOrientation(1);
        doc.setTableBorder(5); // no grid lines, as the lists draw without "Gitter"
        doc.StartDoc();
        int position = 0;
        for (const auto &row : rows.rows())
            doc.AddTableRows(
                format, {},
                {{QString::number(++position),
                  row[surname].toString() + QStringLiteral(", ") + row[firstName].toString(), row[year].toString(),
                  row[club].toString(), row[time].toString(), row[place].toString()}});
        doc.EndDoc();
        vsp::writePdf(doc, dir.filePath(QStringLiteral("bare.pdf")));
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_OverviewBareDocumentToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The landscape class overview of all 20,000 finishers in 100 classes, written to PDF.
void BM_ClassOverviewLandscapeToPdf(benchmark::State &state)
{
    raceDay();
    QTemporaryDir dir;
    for (auto _ : state) {
        vsp::Document doc;
        ListPrintState list;
        list.installPageHeading(doc);
        bool printed = false;
        if (!PL_PrintGesamteinlaufAlles(doc, list, 0, QStringLiteral("-"), ListFilter(), printed) || !printed)
            state.SkipWithError("the overview was not drawn");
        vsp::writePdf(doc, dir.filePath(QStringLiteral("overview.pdf")));
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_ClassOverviewLandscapeToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The baseline of the start list by club: the same rows read by the bare
// query, each added as a one-row table.
void BM_ClubListBareDocument(benchmark::State &state)
{
    raceDay();
    const QString format = QStringLiteral("^1000|<2500|^800|<2000|<1500|<2300;");
    for (auto _ : state) {
        const dao::Recordset rows = openBare("pS_GetStartlisteVE");
        auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
        const std::size_t number = column("WT_StartNr"), surname = column("TN_Vorname"),
                          firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                          description = column("KL_Beschreibung"), discipline = column("DI_Besch");
        vsp::Document doc;
        doc.setTableBorder(5);
        doc.setTableAlign(1);
        doc.StartDoc();
        for (const auto &row : rows.rows())
            doc.AddTableRows(
                format, {},
                {{row[number].toString(), row[surname].toString() + QStringLiteral(", ") + row[firstName].toString(),
                  row[year].toString(), row[description].toString(), row[discipline].toString(), QString()}});
        doc.EndDoc();
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_ClubListBareDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start list by club of all 20,000 entries in 500 clubs.
void BM_StartListByClub(benchmark::State &state)
{
    runStartList(state, PL_PrintStartlisteVE);
}
BENCHMARK(BM_StartListByClub)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

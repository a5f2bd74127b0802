/*
 * Times the making of a long list in a vsp::Document: alone, inside the print control, and
 * followed by a PDF write; a last benchmark draws one page of it in a preview. All four fill their
 * document through buildList, so the control's and the PDF writer's share shows as the difference
 * from the plain build. The building benchmarks start from an empty document in each round, while
 * the preview one builds once, before its timed loop.
 */
#include "platform/vsp/Document.h"
#include "platform/vsp/PreviewWidget.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/vsp/renderer.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

const QString kFormat = QStringLiteral("^1000|<3500|^700|<3300|>1500;");

// A start list of 20,000 rows grouped by club, each row its own table as the
// list generators add them, with the heading repeated on every page.
void buildList(vsp::Document &doc, int rows)
{
    bool suppress = true;
    QString title;
    // The handler holds suppress and title by reference, so a page begun later repeats the club
    // current at that moment. Until the first heading stands, title is empty and the handler adds
    // nothing.
    doc.setNewPageHandler([&](int) {
        if (suppress)
            return;
        doc.AddTable(QStringLiteral("^10000"), QString(), title, 0, 0xC0C0C0);
        doc.AddTable(kFormat, QString(), QStringLiteral("StNr.|Name, Vorname|JG|Verein|Zeit;"), 0, 0xE0E0E0);
    });
    doc.setTag(QStringLiteral("StartlisteVE"));
    doc.setFooter(QStringLiteral("01.05.2026 10:00|Stadtlauf|Seite %d"));
    doc.StartDoc();
    doc.setFontSize(12.5); // forty rows a page: 500 pages
    for (int i = 0; i < rows; ++i) {
        // A new club every 400 rows: i = 0 gives "Verein 1", i = 400 "Verein 2", and 20,000 rows
        // make 50 clubs.
        if (i % 400 == 0) {
            title = QStringLiteral("Verein %1").arg(i / 400 + 1);
            doc.AddTable(QStringLiteral("^10000"), QString(), title, 0, 0xC0C0C0);
            doc.AddTable(kFormat, QString(), QStringLiteral("StNr.|Name, Vorname|JG|Verein|Zeit;"), 0, 0xE0E0E0);
            suppress = false;
        }
        // For i = 61 the row has number 62 and time 00:41:01, from 20 + 21 and 61 % 60 padded to
        // two digits.
        doc.AddTable(kFormat, QString(),
                     QStringLiteral("%1|Mustermann-%1, Erika|1987|%2|00:%3:%4")
                         .arg(i + 1)
                         .arg(title)
                         .arg(20 + i % 40)
                         .arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    doc.EndDoc();
    // The document outlives this call, but the locals the handler refers to do not, so it must be
    // taken out here.
    doc.setNewPageHandler({});
}

constexpr int kRows = 20000;

void BM_BuildList(benchmark::State &state)
{
    for (auto _ : state) {
        vsp::Document doc;
        buildList(doc, kRows);
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same list built in the print window's control, whose preview is told of
// every step.
void BM_BuildListInPrintControl(benchmark::State &state)
{
    for (auto _ : state) {
        vsp::VSPrinter printer;
        printer.resize(900, 700);
        printer.show();
        buildList(printer, kRows);
        state.counters["pages"] = printer.PageCount();
    }
}
BENCHMARK(BM_BuildListInPrintControl)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildAndWritePdf(benchmark::State &state)
{
    // One folder serves all rounds, so each writes to the same path.
    QTemporaryDir dir;
    for (auto _ : state) {
        vsp::Document doc;
        buildList(doc, kRows);
        vsp::writePdf(doc, dir.filePath(QStringLiteral("liste.pdf")));
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_BuildAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// Showing page 1 of the finished document draws that page alone.
void BM_PreviewFirstPage(benchmark::State &state)
{
    vsp::Document doc;
    buildList(doc, kRows);
    for (auto _ : state) {
        // A new widget each round, so that renderCount covers this one grab.
        vsp::PreviewWidget preview;
        preview.resize(900, 700);
        preview.setDocument(&doc);
        (void)preview.grab();
        if (preview.renderCount() != 1)
            state.SkipWithError("the preview drew more than the page shown");
    }
    state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

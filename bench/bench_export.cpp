#include "core/lastuser.h"
#include "core/listfilesettings.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "export/csvfinishlists.h"
#include "export/csvstartlists.h"
#include "export/htmlfinishlists.h"
#include "export/htmlstartlists.h"
#include "lists/classcolumns.h"
#include "lists/finishers.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/codec1252.h"
#include "printcenter/listfiles.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

// The list files over one event of 20,000 entries.

namespace {

using bench::raceDay;

// --- HTML start lists ------------------------------------------------------
// Each start list as the print window writes it, against a bare writer in
// the same run: the same query, the same rows through the same reader and
// filter, the same lines, but written as they come, unescaped, into a plain
// file.

struct HtmlStartListBench {
    const char *query;
    bool (*write)(const ListFileRequest &);
    QString TeilnehmerErgebnis::*group; // a new table where it changes
};

const HtmlStartListBench kHtmlByClass{"pS_GetStartlisteAK", HTML_GenStartlisteAK, &TeilnehmerErgebnis::KL_Beschreibung};
const HtmlStartListBench kHtmlByClub{"pS_GetStartlisteVE", HTML_GenStartlisteVE, &TeilnehmerErgebnis::VE_Name};
const HtmlStartListBench kHtmlByNumber{"pS_GetStartlisteSTN", HTML_GenStartlisteSTN, &TeilnehmerErgebnis::LA_Name};
const HtmlStartListBench kHtmlByName{"pS_GetStartlisteTN", HTML_GenStartlisteTN, &TeilnehmerErgebnis::LA_Name};

QString htmlBenchFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("start.html"));
}

void writeBareHtmlStartList(const HtmlStartListBench &list, const QString &path)
{
    QByteArray out;
    auto line = [&out](const QString &text) {
        out += files::toWindows1252(text);
        out += "\r\n";
    };
    const dao::Recordset rows = openListQuery(list.query, currentEventKey(), 0);
    for (const char *head :
         {"<HTML>", "<HEAD>", "<TITLE>Merix - Startliste</TITLE>", "</HEAD>", "<BODY bgcolor=#FFFFFF text=#000000>"})
        line(QString::fromLatin1(head));
    QString group;
    bool inTable = false;
    forEachStarter(rows, ListFilter(), [&](const TeilnehmerErgebnis &r) {
        if (!inTable || r.*list.group != group) {
            if (inTable) {
                for (int i = 0; i < 10; ++i)
                    line(QStringLiteral("</TABLE>"));
            }
            inTable = true;
            group = r.*list.group;
            line(QStringLiteral("<A Name=-></A>"));
            line(QStringLiteral("<CENTER><TABLE border=1 cellpadding=3 width=\"90%\" bgcolor = FFFFFF>"));
            line(QStringLiteral("<CAPTION><H2>") + r.KL_Beschreibung.trimmed() + QStringLiteral(" / ") +
                 r.DI_Besch.trimmed() + QStringLiteral("</H2></CAPTION>"));
            for (int i = 0; i < 6; ++i)
                line(QStringLiteral("<TH bgcolor=#FFFFFF><I>Name, Vorname</I></TH>"));
        }
        line(QStringLiteral("<TR>"));
        for (const QString &cell : {QString::number(r.WT_StartNr), r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname,
                                    QString::number(r.TN_Jahrgang), r.VE_Name, r.KL_Kz, QStringLiteral("-")})
            line(QStringLiteral("<TD>") + cell + QStringLiteral("</TD>"));
        line(QStringLiteral("</TR>"));
    });
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        throw std::runtime_error("the bare page was not written");
}

void runHtmlStartListBare(benchmark::State &state, const HtmlStartListBench &list)
{
    raceDay();
    QTemporaryDir dir;
    for (auto _ : state)
        writeBareHtmlStartList(list, htmlBenchFile(dir));
    state.counters["bytes"] = double(QFile(htmlBenchFile(dir)).size());
}

void runHtmlStartList(benchmark::State &state, const HtmlStartListBench &list)
{
    raceDay();
    QTemporaryDir dir;
    ListFileRequest request;
    request.path = htmlBenchFile(dir);
    for (auto _ : state) {
        // A new file each time: an existing one would be asked about.
        QFile::remove(request.path);
        if (!list.write(request))
            state.SkipWithError("the page was not written");
    }
    state.counters["bytes"] = double(QFile(request.path).size());
}

// The bare writer and the page writer of each list side by side.
BENCHMARK_CAPTURE(runHtmlStartListBare, ByClass, kHtmlByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByClass, kHtmlByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartListBare, ByClub, kHtmlByClub)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByClub, kHtmlByClub)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartListBare, ByNumber, kHtmlByNumber)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByNumber, kHtmlByNumber)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartListBare, ByName, kHtmlByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByName, kHtmlByName)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- HTML finish lists -----------------------------------------------------
// The finish list by age class and the overall list as the print window
// writes them, against bare writers in the same run: the same queries and rows
// (readFinishers, the class columns, the sort by reduced time), the same lines,
// written as they come, unescaped, into a plain file.

QString finishBenchFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("einlauf.html"));
}

class BareFinishPage {
public:
    void line(const QString &text)
    {
        m_out += files::toWindows1252(text);
        m_out += "\r\n";
    }
    void cells(const QStringList &values)
    {
        line(QStringLiteral("<TR>"));
        for (const QString &v : values)
            line(QStringLiteral("<TD>") + v + QStringLiteral("</TD>"));
        line(QStringLiteral("</TR>"));
    }
    void save(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_out) != m_out.size())
            throw std::runtime_error("the bare page was not written");
    }

private:
    QByteArray m_out;
};

void writeBareFinishByClass(const QString &path)
{
    const bool gross = PRJ_IsBruttoWertung();
    const TeilnehmerErgebnisse rows =
        readFinishers(openListQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN", currentEventKey(), 0),
                      ListFilter(), gross);
    const Resolution shown = listResolution();
    BareFinishPage page;
    const QString *table = nullptr;
    for (const TeilnehmerErgebnis &r : rows) {
        if (!table || *table != r.KL_Beschreibung) {
            table = &r.KL_Beschreibung;
            page.line(QStringLiteral("<CAPTION><H2>") + r.KL_Beschreibung + QStringLiteral(" - ") + r.DI_Besch +
                      QStringLiteral("</H2></CAPTION>"));
        }
        page.cells({QString::number(r.WT_Platz).leftJustified(5, QLatin1Char(' '), true),
                    listName(r).leftJustified(30, QLatin1Char(' '), true), QString::number(r.TN_Jahrgang),
                    r.VE_Name.trimmed().leftJustified(35, QLatin1Char(' '), true),
                    timeText(r.MillSekBasis, shown).leftJustified(12, QLatin1Char(' '), true)});
    }
    page.save(path);
}

void writeBareOverall(const QString &path)
{
    const qint32 vaRef = currentEventKey();
    const ClassColumns columns = ClassColumns::read(vaRef, 0, QStringLiteral("-"));
    const bool gross = PRJ_IsBruttoWertung();
    dao::QueryDef query = storedQuery(gross ? "pS_GetGesEinlKlB" : "pS_GetGesEinlKlN");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
    TeilnehmerErgebnisse rows = readFinishers(query.openRecordset(), ListFilter(), gross, true);
    std::stable_sort(rows.begin(), rows.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return a.ZeitReduziert < b.ZeitReduziert;
    });
    const Resolution shown = listResolution();
    BareFinishPage page;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &r = rows[i];
        page.cells(QStringList{QString::number(i + 1), listName(r), QString::number(r.TN_Jahrgang), r.VE_Name.trimmed(),
                               timeText(r.MillSekBasis, shown)} +
                   columns.cells(r.KL_Kz, QString::number(r.WT_Platz)));
    }
    page.save(path);
}

void runHtmlFinishBare(benchmark::State &state, void (*write)(const QString &))
{
    raceDay();
    QTemporaryDir dir;
    for (auto _ : state)
        write(finishBenchFile(dir));
    state.counters["bytes"] = double(QFile(finishBenchFile(dir)).size());
}

void runHtmlFinish(benchmark::State &state, bool (*write)(const ListFileRequest &))
{
    raceDay();
    QTemporaryDir dir;
    ListFileRequest request;
    request.path = finishBenchFile(dir);
    request.sex = QStringLiteral("-");
    for (auto _ : state) {
        QFile::remove(request.path);
        if (!write(request))
            state.SkipWithError("the page was not written");
    }
    state.counters["bytes"] = double(QFile(request.path).size());
}

BENCHMARK_CAPTURE(runHtmlFinishBare, ByClass, writeBareFinishByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlFinish, ByClass, HTML_Gesamteinlauf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlFinishBare, Overall, writeBareOverall)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlFinish, Overall, HTML_GenEinlaufliste)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- CSV lists ---------------------------------------------------------------
// The overall list, the finish list by age class and the start list by class
// as the print window writes them, against bare writers in the same run: the
// same queries and rows, the same lines joined by ";" as they come, unquoted,
// into a plain file.

QString csvBenchFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("liste.csv"));
}

class BareCsvFile {
public:
    void line(const QStringList &cells)
    {
        m_out += files::toWindows1252(cells.join(QLatin1Char(';')));
        m_out += "\r\n";
    }
    void save(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_out) != m_out.size())
            throw std::runtime_error("the bare file was not written");
    }

private:
    QByteArray m_out;
};

void writeBareCsvOverall(const QString &path)
{
    const qint32 vaRef = currentEventKey();
    const ClassColumns columns = ClassColumns::read(vaRef, 0, QStringLiteral("-"));
    const bool gross = PRJ_IsBruttoWertung();
    dao::QueryDef query = storedQuery(gross ? "pS_GetGesEinlKlB" : "pS_GetGesEinlKlN");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
    TeilnehmerErgebnisse rows = readFinishers(query.openRecordset(), ListFilter(), gross, true);
    std::stable_sort(rows.begin(), rows.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return a.ZeitReduziert < b.ZeitReduziert;
    });
    const Resolution shown = listResolution();
    BareCsvFile file;
    file.line(QStringList{QStringLiteral("Platz"), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                          QStringLiteral("Verein"), QStringLiteral("Zeit")} +
              columns.codes());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &r = rows[i];
        file.line(QStringList{QString::number(i + 1), listName(r), QString::number(r.TN_Jahrgang), r.VE_Name.trimmed(),
                              timeText(r.MillSekBasis, shown)} +
                  columns.cells(r.KL_Kz, QString::number(r.WT_Platz)));
    }
    file.save(path);
}

void writeBareCsvByClass(const QString &path)
{
    const bool gross = PRJ_IsBruttoWertung();
    const TeilnehmerErgebnisse rows =
        readFinishers(openListQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN", currentEventKey(), 0),
                      ListFilter(), gross);
    const Resolution shown = listResolution();
    BareCsvFile file;
    const QString *group = nullptr;
    QString title;
    for (const TeilnehmerErgebnis &r : rows) {
        if (!group || *group != r.KL_Beschreibung) {
            group = &r.KL_Beschreibung;
            title = r.KL_Beschreibung + QStringLiteral(" - ") + r.DI_Besch;
            file.line({QStringLiteral("AK lang/Diziplin"), QStringLiteral("Platz"), QStringLiteral("Name"),
                       QStringLiteral("Jahrgang"), QStringLiteral("Verein"), QStringLiteral("Zeit")});
        }
        file.line({title, QString::number(r.WT_Platz), listName(r), QString::number(r.TN_Jahrgang), r.VE_Name.trimmed(),
                   timeText(r.MillSekBasis, shown)});
    }
    file.save(path);
}

void writeBareCsvStartByClass(const QString &path)
{
    const dao::Recordset rows = openListQuery("pS_GetStartlisteAK", currentEventKey(), 0);
    BareCsvFile file;
    QString group;
    QString title;
    bool inGroup = false;
    forEachStarter(rows, ListFilter(), [&](const TeilnehmerErgebnis &r) {
        if (!inGroup || r.KL_Beschreibung != group) {
            inGroup = true;
            group = r.KL_Beschreibung;
            title = r.KL_Beschreibung.trimmed() + QLatin1Char('/') + r.DI_Besch.trimmed();
            file.line({QStringLiteral("AK lang/Diziplin"), QStringLiteral("StNr."), QStringLiteral("Name, Vorname"),
                       QStringLiteral("JG"), QStringLiteral("Verein"), QStringLiteral("Info")});
        }
        file.line({title, QString::number(r.WT_StartNr), r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname,
                   QString::number(r.TN_Jahrgang), r.VE_Name,
                   r.WT_Titelverteidiger ? QStringLiteral("Titelverteidiger") : QStringLiteral(" ")});
    });
    file.save(path);
}

void runCsvBare(benchmark::State &state, void (*write)(const QString &))
{
    raceDay();
    QTemporaryDir dir;
    for (auto _ : state)
        write(csvBenchFile(dir));
    state.counters["bytes"] = double(QFile(csvBenchFile(dir)).size());
}

void runCsvList(benchmark::State &state, bool (*write)(const ListFileRequest &))
{
    raceDay();
    // The heading line before every group, as the bare writers write it.
    saveAppSetting(kCsvListsSection, kHeadingKeyName, QStringLiteral("-1"));
    QTemporaryDir dir;
    ListFileRequest request;
    request.path = csvBenchFile(dir);
    request.sex = QStringLiteral("-");
    for (auto _ : state) {
        QFile::remove(request.path);
        if (!write(request))
            state.SkipWithError("the file was not written");
    }
    state.counters["bytes"] = double(QFile(request.path).size());
}

BENCHMARK_CAPTURE(runCsvBare, Overall, writeBareCsvOverall)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runCsvList, Overall, CSV_GenEinlaufliste)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runCsvBare, ByClass, writeBareCsvByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runCsvList, ByClass, CSV_Gesamteinlauf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runCsvBare, StartByClass, writeBareCsvStartByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runCsvList, StartByClass, CSV_GenStartlisteAK)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

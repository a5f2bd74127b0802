#include "core/lastuser.h"
#include "core/listfilesettings.h"
#include "core/timetext.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "export/csvfinishlists.h"
#include "export/csvstartlists.h"
#include "export/finishfilerows.h"
#include "export/htmlfinishlists.h"
#include "export/htmllistfile.h"
#include "export/htmlstartlists.h"
#include "lists/ResultRowReader.h"
#include "lists/classcolumns.h"
#include "lists/finishers.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/codec1252.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

// The list files over one event of 20,000 entries.

namespace {

using bench::raceDay;

// --- HTML pages --------------------------------------------------------------
// Each HTML list as the print window writes it, against a bare writer in the
// same run: the same query and rows through the same reader and filter, the
// same bytes (checked once before the timing), but appended straight to one
// buffer as they come (markup as it stands, a text escaped character by
// character, numbers and padding in place) and written in one go.

// The page bytes, built as plainly as they can be.
class BarePage {
public:
    // Written to path as it grows, in chunks of 64 KB: a page of 100,000 rows
    // is never held whole.
    explicit BarePage(const QString &path) : m_file(std::make_unique<QFile>(path))
    {
        if (!m_file->open(QIODevice::WriteOnly))
            throw std::runtime_error("the bare page was not opened");
    }
    // Lines kept in memory, to be put into a page.
    BarePage() = default;
    void raw(const char *ascii) { m_out.append(ascii); }
    void line(const char *ascii)
    {
        m_out.append(ascii);
        m_out.append("\r\n", 2);
        if (m_file && m_out.size() >= kChunk)
            flush();
    }
    void end() { m_out.append("\r\n", 2); }
    // A text as the page holds it: "&<>\"" as entities, a character outside
    // Windows-1252 as "&#N;", a control character as a blank.
    void text(QStringView t)
    {
        const qsizetype n = t.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = t[i].unicode();
            if (c >= 0x20 && c < 0x7F) {
                switch (c) {
                case '&':
                    m_out.append("&amp;", 5);
                    break;
                case '<':
                    m_out.append("&lt;", 4);
                    break;
                case '>':
                    m_out.append("&gt;", 4);
                    break;
                case '"':
                    m_out.append("&quot;", 6);
                    break;
                default:
                    m_out.append(char(c));
                }
                continue;
            }
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && i + 1 < n && t[i + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(c, t[++i].unicode());
            else if (QChar::isSurrogate(c))
                code = 0xFFFD;
            if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
                m_out.append(' ');
                continue;
            }
            const int byte = files::windows1252Byte(code);
            if (byte >= 0) {
                m_out.append(char(byte));
            } else {
                m_out.append("&#", 2);
                number(code);
                m_out.append(';');
            }
        }
    }
    void number(qint64 n)
    {
        char digits[24];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, n);
        m_out.append(digits, last - digits);
    }
    void blanks(qsizetype n) { m_out.append(n, ' '); }
    // A number cut to or filled up to a width with blanks.
    void number(qint64 n, qsizetype width)
    {
        char digits[24];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, n);
        const qsizetype size = last - digits;
        m_out.append(digits, std::min(size, width));
        blanks(width - std::min(size, width));
    }
    void text(QStringView t, qsizetype width)
    {
        if (t.size() <= width) {
            text(t);
            blanks(width - t.size());
            return;
        }
        qsizetype cut = width;
        if (cut > 0 && t[cut - 1].isHighSurrogate())
            --cut;
        text(t.left(cut));
        blanks(width - cut);
    }
    // "HH:MM:SS" of whole milliseconds, at least two digits of hours.
    void clock(qint64 ms)
    {
        const qint64 seconds = ms / 1000;
        if (seconds / 3600 < 10)
            m_out.append('0');
        number(seconds / 3600);
        m_out.append(':');
        twoDigits(seconds / 60 % 60);
        m_out.append(':');
        twoDigits(seconds % 60);
    }
    void twoDigits(qint64 n)
    {
        m_out.append(char('0' + n / 10));
        m_out.append(char('0' + n % 10));
    }
    // A table cell; a blank one holds "-".
    void cell(QStringView t)
    {
        m_out.append("<TD>", 4);
        if (t.trimmed().isEmpty())
            m_out.append('-');
        else
            text(t);
        m_out.append("</TD>\r\n", 7);
    }
    void cellStart() { m_out.append("<TD>", 4); }
    void cellEnd() { m_out.append("</TD>\r\n", 7); }
    void numberCell(qint64 n)
    {
        cellStart();
        number(n);
        cellEnd();
    }

    // The frame every page shares.
    void head(QStringView title)
    {
        line("<HTML>");
        line("<HEAD>");
        line("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
        raw("<TITLE>");
        text(title);
        line("</TITLE>");
        if (htmlStyleSheetSetting())
            line("<LINK HREF=Classic.css REL=stylesheet TYPE=text/css>");
        line("</HEAD>");
        raw("<BODY bgcolor=#");
        text(HTML_GetColor(kPageColourKeyName));
        raw(" text=#");
        text(HTML_GetColor(kTextColourKeyName));
        line(">");
        m_tableColour = HTML_GetColor(kTableColourKeyName).toLatin1();
        m_headColour = HTML_GetColor(kTableHeadColourKeyName).toLatin1();
    }
    void frame(const char *anchor, const QStringList &cells)
    {
        line(anchor);
        line("<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">");
        line("<TR>");
        static const char *const starts[] = {"<TD ALIGN=left width=\"33%\"><H3>", "<TD ALIGN=center width=\"33%\"><H3>",
                                             "<TD ALIGN=right width=\"33%\"><H3>"};
        for (int i = 0; i < 3; ++i) {
            raw(starts[i]);
            text(cells.value(i));
            line("</H3></TD>");
        }
        line("</TR>");
        line("</TABLE></CENTER>");
        line("<BR>");
    }
    // A table's start up to its headings, already escaped.
    void beginTable(QStringView caption, const QByteArray &headings)
    {
        line("<A Name=-></A>");
        raw("<CENTER><TABLE border=1 cellpadding=3 width=\"90%\" bgcolor = ");
        m_out.append(m_tableColour);
        line(">");
        raw("<CAPTION><H2>");
        text(caption);
        line("</H2></CAPTION>");
        m_out.append(headings);
    }
    // The heading lines of a table's columns.
    QByteArray headings(const QStringList &columns)
    {
        BarePage lines;
        for (const QString &heading : columns) {
            lines.raw("<TH bgcolor=#");
            lines.m_out.append(m_headColour);
            lines.raw("><I>");
            lines.text(heading);
            lines.line("</I></TH>");
        }
        return lines.m_out;
    }
    void endTable()
    {
        for (const char *l : {"</TABLE>", "</CENTER>", "<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">", "<TR>",
                              "<TD ALIGN=\"CENTER\">", "<UL>", "</TD>", "</TR>", "</TABLE></CENTER>", "<BR>"})
            line(l);
    }
    void finish()
    {
        line("</BODY>");
        line("</HTML>");
    }

    void save()
    {
        flush();
        m_file->close();
    }

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    void flush()
    {
        if (m_file->write(m_out) != m_out.size())
            throw std::runtime_error("the bare page was not written");
        m_out.resize(0);
    }

    std::unique_ptr<QFile> m_file;
    QByteArray m_out;
    QByteArray m_tableColour, m_headColour;
};

QString dateAndTime()
{
    const QDateTime now = ui::services().now();
    return now.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm:ss"));
}

QString organiserCell()
{
    return organiserClubName(organiserSetting());
}

// A page writer and its bare writer, each writing the file at a path.
using PageWriter = std::function<void(const QString &)>;

// Writes the page with both writers and compares the bytes. The clock
// stands still meanwhile: a large page takes longer than the footer's
// second, and a ticking clock would make equal pages differ.
bool sameBytes(const PageWriter &program, const PageWriter &bare, const QTemporaryDir &dir)
{
    const QString a = dir.filePath(QStringLiteral("program.html")), b = dir.filePath(QStringLiteral("bare.html"));
    const StoppedClock stopped;
    QFile::remove(a);
    program(a);
    bare(b);
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

// The program's page writer as a writer of a path.
PageWriter programPage(bool (*write)(const ListFileRequest &))
{
    return [write](const QString &path) {
        ListFileRequest request;
        request.path = path;
        request.sex = QStringLiteral("-");
        if (!write(request))
            throw std::runtime_error("the page was not written");
    };
}

QString htmlBenchFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("liste.html"));
}

void runBarePage(benchmark::State &state, bool (*write)(const ListFileRequest &), const PageWriter &bare)
{
    raceDay();
    QTemporaryDir dir;
    if (!sameBytes(programPage(write), bare, dir)) {
        state.SkipWithError("the bare page differs from the program's");
        return;
    }
    for (auto _ : state)
        bare(htmlBenchFile(dir));
    state.counters["bytes"] = double(QFile(htmlBenchFile(dir)).size());
}

void runProgramPage(benchmark::State &state, bool (*write)(const ListFileRequest &))
{
    raceDay();
    QTemporaryDir dir;
    const PageWriter program = programPage(write);
    for (auto _ : state) {
        // A new file each time: an existing one would be asked about.
        QFile::remove(htmlBenchFile(dir));
        program(htmlBenchFile(dir));
    }
    state.counters["bytes"] = double(QFile(htmlBenchFile(dir)).size());
}

// --- HTML start lists

struct HtmlStartListBench {
    const char *query;
    bool (*write)(const ListFileRequest &);
    const char *title;
    QString TeilnehmerErgebnis::*group; // a new table where it changes
    bool byRace;                        // the columns of the race lists
    QStringList headings;
};

const HtmlStartListBench kHtmlByClass{"pS_GetStartlisteAK",
                                      HTML_GenStartlisteAK,
                                      "Startliste nach Altersklassen",
                                      &TeilnehmerErgebnis::KL_Beschreibung,
                                      false,
                                      {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                       QStringLiteral("Verein"), QStringLiteral("Info")}};
const HtmlStartListBench kHtmlByClub{"pS_GetStartlisteVE",
                                     HTML_GenStartlisteVE,
                                     "Startliste nach Vereinen",
                                     &TeilnehmerErgebnis::VE_Name,
                                     false,
                                     {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                      QStringLiteral("AK"), QStringLiteral("Disziplin"), QStringLiteral("Info")}};
const QStringList kRaceHeadings{QStringLiteral("StNr."), QStringLiteral("Name, Vorname"),
                                QStringLiteral("JG"),    QStringLiteral("Verein"),
                                QStringLiteral("AK"),    QStringLiteral("Info")};
const HtmlStartListBench kHtmlByNumber{
    "pS_GetStartlisteSTN", HTML_GenStartlisteSTN, "Startliste nach Startnummer", &TeilnehmerErgebnis::LA_Name, true,
    kRaceHeadings};
const HtmlStartListBench kHtmlByName{
    "pS_GetStartlisteTN", HTML_GenStartlisteTN, "Startliste nach Teilnehmern", &TeilnehmerErgebnis::LA_Name, true,
    kRaceHeadings};

// The trimmed "Vorname, Zuname" cell of the start and finish lists.
void nameCell(BarePage &page, const TeilnehmerErgebnis &r)
{
    page.cellStart();
    page.text(QStringView(r.TN_Vorname).trimmed());
    page.raw(", ");
    page.text(QStringView(r.TN_Zuname).trimmed());
    page.cellEnd();
}

void writeBareHtmlStartList(const HtmlStartListBench &list, const QString &path)
{
    const dao::Recordset rows = openListQuery(list.query, currentEventKey(), 0);
    BarePage page(path);
    page.head(QString(QStringLiteral("Merix - ") + QString::fromUtf8(list.title)));
    const TeilnehmerErgebnis first = ResultRowReader(rows, 0, ResultRowReader::Texts::AsStored).read(rows.rows()[0]);
    page.frame("<A Name=\"Anfang\"></A>",
               {first.VA_Name + QStringLiteral(" - ") + first.VA_Ort, QString(), organiserCell()});
    const QByteArray headings = page.headings(list.headings);
    const bool byClass = list.group == &TeilnehmerErgebnis::KL_Beschreibung;
    QString group;
    bool inTable = false;
    forEachStarter(rows, ListFilter(), [&](const TeilnehmerErgebnis &r) {
        if (!inTable || r.*list.group != group) {
            if (inTable)
                page.endTable();
            inTable = true;
            group = r.*list.group;
            page.beginTable(byClass ? r.KL_Beschreibung.trimmed() + QStringLiteral(" / ") + r.DI_Besch.trimmed()
                                    : QString(group.trimmed()),
                            headings);
        }
        page.line("<TR>");
        if (r.noStartNr)
            page.cell(QStringView());
        else
            page.numberCell(r.WT_StartNr);
        if (list.byRace) {
            nameCell(page, r);
            page.numberCell(r.TN_Jahrgang);
            page.cell(QStringView(r.VE_Name).trimmed());
            page.cell(QStringView(r.KL_Kz).trimmed());
            const QStringView info = QStringView(r.TN_Zusatzinfo).trimmed();
            if (info.isEmpty() && !r.WT_Titelverteidiger) {
                page.cell(QStringView());
            } else {
                page.cellStart();
                page.text(info);
                page.raw(r.WT_Titelverteidiger ? " Titelverteidiger" : " ");
                page.cellEnd();
            }
        } else {
            page.cellStart();
            page.text(r.TN_Vorname);
            page.raw(", ");
            page.text(r.TN_Zuname);
            page.cellEnd();
            page.numberCell(r.TN_Jahrgang);
            if (byClass) {
                page.cell(r.VE_Name);
            } else {
                page.cell(r.KL_Beschreibung);
                page.cell(r.DI_Besch);
            }
            page.cell(r.WT_Titelverteidiger ? QStringView(u"Titelverteidiger") : QStringView());
        }
        page.line("</TR>");
    });
    if (inTable)
        page.endTable();
    page.frame("<A Name=\"Ende\"></A>", {QString::fromUtf8(list.title), QString(), dateAndTime()});
    page.finish();
    page.save();
}

void runHtmlStartListBare(benchmark::State &state, const HtmlStartListBench &list)
{
    runBarePage(state, list.write, [&list](const QString &path) { writeBareHtmlStartList(list, path); });
}

void runHtmlStartList(benchmark::State &state, const HtmlStartListBench &list)
{
    runProgramPage(state, list.write);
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

// --- HTML finish lists
// The finish list by age class and the overall list: the same queries and rows
// (readFinishers, the class columns, the sort by reduced time) as the page
// writers read them.

void writeBareFinishByClass(const QString &path)
{
    const bool gross = PRJ_IsBruttoWertung();
    const TeilnehmerErgebnisse rows =
        readFinishers(openListQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN", currentEventKey(), 0),
                      ListFilter(), gross);
    if (listResolution() != Resolution::Sek || splitTimeCount() > 0)
        throw std::runtime_error("the bare page writes whole seconds and no split times");
    BarePage page(path);
    page.head(u"Merix - Einlaufliste");
    page.frame("<A Name=\"Anfang\"></A>",
               {rows.front().VA_Name + QStringLiteral(" - ") + rows.front().VA_Ort, QString(), organiserCell()});
    const QByteArray headings =
        page.headings({QStringLiteral("Platz"), QStringLiteral("Name").leftJustified(30), QStringLiteral("Jahrgang"),
                       QStringLiteral("Verein").leftJustified(35), QStringLiteral("Zeit").leftJustified(12)});
    const QString *table = nullptr;
    for (const TeilnehmerErgebnis &r : rows) {
        if (!table || *table != r.KL_Beschreibung) {
            if (table)
                page.endTable();
            table = &r.KL_Beschreibung;
            page.beginTable(QString(r.KL_Beschreibung + QStringLiteral(" - ") + r.DI_Besch), headings);
        }
        page.line("<TR>");
        page.cellStart();
        page.number(r.WT_Platz, 5);
        page.cellEnd();
        page.cellStart();
        const QStringView surname = QStringView(r.TN_Vorname).trimmed(), firstName = QStringView(r.TN_Zuname).trimmed();
        if (surname.size() + 2 + firstName.size() <= 30) {
            page.text(surname);
            page.raw(", ");
            page.text(firstName);
            page.blanks(30 - (surname.size() + 2 + firstName.size()));
        } else {
            page.text(listName(r), 30);
        }
        page.cellEnd();
        page.cellStart();
        page.number(r.TN_Jahrgang, 4);
        page.cellEnd();
        page.cellStart();
        page.text(QStringView(r.VE_Name).trimmed(), 35);
        page.cellEnd();
        page.cellStart();
        page.clock(r.MillSekBasis);
        page.blanks(4);
        page.cellEnd();
        page.line("</TR>");
    }
    page.endTable();
    page.frame("<A Name=\"Ende\"></A>", {QStringLiteral("Gesamteinlauf"), QString(),
                                         ui::services().now().toString(QStringLiteral("dd.MM.yyyy"))});
    page.finish();
    page.save();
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
    if (listResolution() != Resolution::Sek || splitTimeCount() > 0)
        throw std::runtime_error("the bare page writes whole seconds and no split times");
    // The column of each class code, looked up once per row.
    const QStringList codes = columns.codes();
    QHash<QString, qsizetype> columnOf;
    for (qsizetype c = 0; c < codes.size(); ++c)
        columnOf.emplace(codes[c], c);
    BarePage page(path);
    page.head(u"Merix - Einlaufliste");
    page.frame("<A Name=\"Anfang\"></A>",
               {rows.front().VA_Name + QStringLiteral(" - ") + rows.front().VA_Ort, QString(), organiserCell()});
    page.beginTable(rows.front().LA_Name,
                    page.headings(QStringList{QStringLiteral(" "), QStringLiteral("Name, Vorname"),
                                              QStringLiteral("JG"), QStringLiteral("Verein"), QStringLiteral("Zeit")} +
                                  codes));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &r = rows[i];
        if (leftOutOfOverallList(r))
            continue;
        page.line("<TR>");
        page.numberCell(qint64(i + 1));
        nameCell(page, r);
        page.numberCell(r.TN_Jahrgang);
        page.cell(QStringView(r.VE_Name).trimmed());
        page.cellStart();
        page.clock(r.MillSekBasis);
        page.cellEnd();
        const qsizetype own = columnOf.value(r.KL_Kz, -1);
        for (qsizetype c = 0; c < codes.size(); ++c) {
            if (c != own) {
                page.cell(QStringView());
                continue;
            }
            page.cellStart();
            page.number(r.WT_Platz);
            if (c != codes.size() - 1)
                page.raw(" ");
            page.cellEnd();
        }
        page.line("</TR>");
    }
    page.endTable();
    page.frame("<A Name=\"Ende\"></A>", {QStringLiteral("Gesamteinlauf"), QString(), dateAndTime()});
    page.finish();
    page.save();
}

void runHtmlFinishBare(benchmark::State &state, bool (*write)(const ListFileRequest &), void (*bare)(const QString &))
{
    runBarePage(state, write, bare);
}

void runHtmlFinish(benchmark::State &state, bool (*write)(const ListFileRequest &), void (*)(const QString &))
{
    runProgramPage(state, write);
}

BENCHMARK_CAPTURE(runHtmlFinishBare, ByClass, HTML_Gesamteinlauf, writeBareFinishByClass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runHtmlFinish, ByClass, HTML_Gesamteinlauf, writeBareFinishByClass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runHtmlFinishBare, Overall, HTML_GenEinlaufliste, writeBareOverall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runHtmlFinish, Overall, HTML_GenEinlaufliste, writeBareOverall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
        if (leftOutOfOverallList(r))
            continue;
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

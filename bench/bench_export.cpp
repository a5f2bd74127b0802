/*
 * Times the program's HTML and CSV list writers on the shared race day, each next to a bare writer
 * that produces the same file with as little work as possible. A bare run first writes the file
 * with both writers and compares the bytes; if they differ it is skipped, so its time always
 * stands for equal output. The HTML writers and the CSV finish list by age class build their
 * output in BarePage, the other CSV writers in BareCsvFile. The finish lists by age class take
 * their rows from one direct SQLite select, the remaining lists from the program's own queries.
 * The race day has to be set up before any writer runs, since they ask for the current event and
 * the list settings.
 */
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
// same run: the same rows (the start and overall lists through the same query,
// reader and filter; the finish list by age class through a select of its
// own), the same bytes (checked once before the timing), but appended straight
// to one buffer as they come (markup as it stands, a text escaped character by
// character, numbers and padding in place) and written in chunks.

// The page bytes, built as plainly as they can be.
class BarePage {
public:
    // Written to path as it grows, in chunks of 64 KB: a page of 100,000 rows
    // is never held whole.
    explicit BarePage(const QString &path) : m_file(std::make_unique<QFile>(path))
    {
        // Opening for writing empties an existing file, so a bare writer can write the same path
        // round after round.
        if (!m_file->open(QIODevice::WriteOnly))
            throw std::runtime_error("the bare page was not opened");
    }
    // Lines kept in memory, to be put into a page.
    BarePage() = default;
    // Takes markup as it stands and never flushes, so it may only be given text that needs no
    // escaping. The buffer is looked at again at the next line().
    void raw(const char *ascii) { m_out.append(ascii); }
    void line(const char *ascii)
    {
        m_out.append(ascii);
        m_out.append("\r\n", 2);
        // The one place where a growing page is written out. A page without a file, as headings()
        // uses it, just keeps its bytes. The buffer can pass 64 KB by what was added since the
        // last line.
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
            // The quick path for printable ASCII, which is most of a list. 0x7F is left out of it
            // because it counts as a control character below.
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
            // Joins a surrogate pair into one code point and steps over its second half: D83D DE00
            // becomes 128512 and is written as "&#128512;". Without the extra step the second half
            // would be written again as a lone surrogate.
            if (QChar::isHighSurrogate(c) && i + 1 < n && t[i + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(c, t[++i].unicode());
            else if (QChar::isSurrogate(c))
                code = 0xFFFD;
            // Tests code points, not Windows-1252 bytes. The euro sign is U+20AC and passes,
            // although its byte, 0x80, lies in this range.
            if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
                m_out.append(' ');
                continue;
            }
            // A negative result means the character has no byte in Windows-1252, which leads to
            // the numeric entity.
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
        // 24 characters hold any 64-bit number: 19 digits and a sign at most. The result is not
        // zero-terminated, hence the length in the append.
        char digits[24];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, n);
        m_out.append(digits, last - digits);
    }
    void blanks(qsizetype n) { m_out.append(n, ' '); }
    // A text in Windows-1252 as it stands, for a CSV line.
    void plain(const QString &t) { m_out.append(files::toWindows1252(t)); }
    // A number cut to or filled up to a width with blanks.
    void number(qint64 n, qsizetype width)
    {
        char digits[24];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, n);
        const qsizetype size = last - digits;
        // Keeps the leading digits when the number is too long. Width 5 turns 12 into "12" and
        // three blanks, and 123456 into "12345".
        m_out.append(digits, std::min(size, width));
        blanks(width - std::min(size, width));
    }
    // The width counts the characters of the text before escaping, so "&" takes one place although
    // it is written as five bytes.
    void text(QStringView t, qsizetype width)
    {
        if (t.size() <= width) {
            text(t);
            blanks(width - t.size());
            return;
        }
        // The cut must not fall inside a surrogate pair. If the last unit that fits is a first
        // half, it is dropped and a blank fills its place: at width 30, that is 29 units and one
        // blank.
        qsizetype cut = width;
        if (cut > 0 && t[cut - 1].isHighSurrogate())
            --cut;
        text(t.left(cut));
        blanks(width - cut);
    }
    // "HH:MM:SS" of whole milliseconds, at least two digits of hours.
    void clock(qint64 ms)
    {
        // Fractions of a second are cut, not rounded: 3,725,999 ms gives 3725 seconds and is
        // written as "01:02:05".
        const qint64 seconds = ms / 1000;
        // Only hours below 10 need the added zero; 100 hours and more are written with all their
        // digits.
        if (seconds / 3600 < 10)
            m_out.append('0');
        number(seconds / 3600);
        m_out.append(':');
        twoDigits(seconds / 60 % 60);
        m_out.append(':');
        twoDigits(seconds % 60);
    }
    // Valid for 0 to 99 only. The callers pass remainders of 60.
    void twoDigits(qint64 n)
    {
        m_out.append(char('0' + n / 10));
        m_out.append(char('0' + n % 10));
    }
    // A table cell; a blank one holds "-".
    void cell(QStringView t)
    {
        m_out.append("<TD>", 4);
        // The trimmed text only decides whether the cell counts as blank; what is written is the
        // text as given, outer blanks included. A caller whose list shows trimmed texts has to
        // trim first.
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
        // Writes everything up to the open body tag. It must come before headings() and
        // beginTable(), which use the table colours read at its end.
        line("<HTML>");
        line("<HEAD>");
        line("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
        raw("<TITLE>");
        text(title);
        line("</TITLE>");
        // The style sheet line depends on a setting that the program's page follows too, so it is
        // asked for here and not assumed.
        if (htmlStyleSheetSetting())
            line("<LINK HREF=Classic.css REL=stylesheet TYPE=text/css>");
        line("</HEAD>");
        raw("<BODY bgcolor=#");
        text(HTML_GetColor(kPageColourKeyName));
        raw(" text=#");
        text(HTML_GetColor(kTextColourKeyName));
        line(">");
        // The table colours are read once per page and kept as bytes, since a list by class or
        // club may start hundreds of tables.
        m_tableColour = HTML_GetColor(kTableColourKeyName).toLatin1();
        m_headColour = HTML_GetColor(kTableHeadColourKeyName).toLatin1();
    }
    void frame(const char *anchor, const QStringList &cells)
    {
        // Used twice per page, at the top and at the bottom, with a different anchor and different
        // cells.
        line(anchor);
        line("<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">");
        line("<TR>");
        static const char *const starts[] = {"<TD ALIGN=left width=\"33%\"><H3>", "<TD ALIGN=center width=\"33%\"><H3>",
                                             "<TD ALIGN=right width=\"33%\"><H3>"};
        for (int i = 0; i < 3; ++i) {
            raw(starts[i]);
            // An index past the end of the list yields an empty text, so fewer than three cells
            // still make three columns.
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
        // The caption is escaped here, whereas the headings are appended untouched; escaping them
        // a second time would turn "&amp;" into "&amp;amp;".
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
        // Collects the lines in a second page that has no file, so nothing is flushed. Its own
        // colours are empty; the head colour comes from the page this is called on.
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
        // Closes the list's table and writes a small table after it, line for line in the order
        // the byte comparison demands.
        for (const char *l : {"</TABLE>", "</CENTER>", "<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">", "<TR>",
                              "<TD ALIGN=\"CENTER\">", "<UL>", "</TD>", "</TR>", "</TABLE></CENTER>", "<BR>"})
            line(l);
    }
    void finish()
    {
        line("</BODY>");
        line("</HTML>");
    }

    // Writes what is left in the buffer. Without this call the end of the page, less than a chunk,
    // would be missing from the file. Only for a page that was made with a path.
    void save()
    {
        flush();
        m_file->close();
    }

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    // A short write counts as a failure too, since a truncated page would otherwise be timed as a
    // whole one.
    void flush()
    {
        if (m_file->write(m_out) != m_out.size())
            throw std::runtime_error("the bare page was not written");
        m_out.resize(0);
    }

    // Null for a page kept in memory; line() takes that as the sign never to flush.
    std::unique_ptr<QFile> m_file;
    QByteArray m_out;
    QByteArray m_tableColour, m_headColour;
};

// Asks the clock once and formats both parts from that moment, so date and time cannot fall on
// different sides of midnight.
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
    // Has to live until both writers are done, as both put the time into the footer.
    const StoppedClock stopped;
    // The program's writer would ask about an existing file. The bare writer simply overwrites its
    // own, so only this one is removed.
    QFile::remove(a);
    program(a);
    bare(b);
    QFile fa(a), fb(b);
    // A file that cannot be opened counts as a difference, which makes the caller skip the
    // benchmark.
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

// The program's page writer as a writer of a path.
PageWriter programPage(bool (*write)(const ListFileRequest &))
{
    // Only the path changes from call to call. The sex is "-", the same value the bare overall
    // lists pass to their query, so both sides ask for the same rows.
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
    // Sets up the event before the comparison, because the writers read the current event
    // themselves.
    raceDay();
    QTemporaryDir dir;
    // Runs both writers once, outside the timing. A difference ends the benchmark with an error
    // instead of a time for some other page.
    if (!sameBytes(programPage(write), bare, dir)) {
        state.SkipWithError("the bare page differs from the program's");
        return;
    }
    for (auto _ : state)
        bare(htmlBenchFile(dir));
    // The size of the file the last round left behind, for setting the time against the amount
    // written.
    state.counters["bytes"] = double(QFile(htmlBenchFile(dir)).size());
}

void runProgramPage(benchmark::State &state, bool (*write)(const ListFileRequest &))
{
    // Built before the loop for the same reason as in runBarePage(). No comparison is made here;
    // that is the bare partner's part.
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
    // The pointer picks the field whose value opens a new table. writeBareHtmlStartList() also
    // compares it with KL_Beschreibung to tell the list by age class from the list by club.
    QString TeilnehmerErgebnis::*group; // a new table where it changes
    bool byRace;                        // the columns of the race lists
    QStringList headings;
};

// Here byRace is false and the group is the class, so each row shows the club. Five headings match
// the five cells written per row.
const HtmlStartListBench kHtmlByClass{"pS_GetStartlisteAK",
                                      HTML_GenStartlisteAK,
                                      "Startliste nach Altersklassen",
                                      &TeilnehmerErgebnis::KL_Beschreibung,
                                      false,
                                      {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                       QStringLiteral("Verein"), QStringLiteral("Info")}};
// Also without race columns, but grouped by club: the club moves into the caption, and class and
// discipline take its place in the row, which makes six cells.
const HtmlStartListBench kHtmlByClub{"pS_GetStartlisteVE",
                                     HTML_GenStartlisteVE,
                                     "Startliste nach Vereinen",
                                     &TeilnehmerErgebnis::VE_Name,
                                     false,
                                     {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                      QStringLiteral("AK"), QStringLiteral("Disziplin"), QStringLiteral("Info")}};
// Has to stand above the two lists that copy it. Objects at this level are built in the order they
// are written, and a copy taken earlier would not see the headings.
const QStringList kRaceHeadings{QStringLiteral("StNr."), QStringLiteral("Name, Vorname"),
                                QStringLiteral("JG"),    QStringLiteral("Verein"),
                                QStringLiteral("AK"),    QStringLiteral("Info")};
// Sorted by start number but grouped by race name, so a new table starts with a new race.
// kHtmlByName differs only in its query, writer and title.
const HtmlStartListBench kHtmlByNumber{
    "pS_GetStartlisteSTN", HTML_GenStartlisteSTN, "Startliste nach Startnummer", &TeilnehmerErgebnis::LA_Name, true,
    kRaceHeadings};
const HtmlStartListBench kHtmlByName{
    "pS_GetStartlisteTN", HTML_GenStartlisteTN, "Startliste nach Teilnehmern", &TeilnehmerErgebnis::LA_Name, true,
    kRaceHeadings};

// The trimmed "Vorname, Zuname" cell of the start and finish lists.
void nameCell(BarePage &page, const TeilnehmerErgebnis &r)
{
    // Needs no test for a blank cell as cell() does: the comma is always there, so the content is
    // never empty. The pieces are written one by one, which saves joining them into a new string.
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
    // The event's name and place stand above the first table, so they are taken from the first row
    // before the walk begins. The list therefore needs at least one row.
    const TeilnehmerErgebnis first = ResultRowReader(rows, 0, ResultRowReader::Texts::AsStored).read(rows.rows()[0]);
    page.frame("<A Name=\"Anfang\"></A>",
               {first.VA_Name + QStringLiteral(" - ") + first.VA_Ort, QString(), organiserCell()});
    // Built once and reused for each table. It has to come after head(), which reads the colour
    // the headings carry.
    const QByteArray headings = page.headings(list.headings);
    const bool byClass = list.group == &TeilnehmerErgebnis::KL_Beschreibung;
    QString group;
    bool inTable = false;
    forEachStarter(rows, ListFilter(), [&](const TeilnehmerErgebnis &r) {
        // inTable is needed besides the comparison: a first group with an empty name would equal
        // the initial empty group, and its rows would stand outside a table. Names are compared as
        // stored and trimmed only for the caption.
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
        // A runner without a start number gets the blank cell, which is written as "-".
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
            // Three outcomes: neither info nor title gives "-"; info alone is followed by a single
            // blank; a title holder gets " Titelverteidiger" after the info, with the leading
            // blank even when the info is empty.
            if (info.isEmpty() && !r.WT_Titelverteidiger) {
                page.cell(QStringView());
            } else {
                page.cellStart();
                page.text(info);
                page.raw(r.WT_Titelverteidiger ? " Titelverteidiger" : " ");
                page.cellEnd();
            }
        } else {
            // The lists by class and by club write names and clubs untrimmed, unlike the race
            // lists above. Using nameCell() here would change the bytes wherever a name has outer
            // blanks.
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
    // Closes the last table, which no following group closes.
    if (inTable)
        page.endTable();
    page.frame("<A Name=\"Ende\"></A>", {QString::fromUtf8(list.title), QString(), dateAndTime()});
    page.finish();
    page.save();
}

void runHtmlStartListBare(benchmark::State &state, const HtmlStartListBench &list)
{
    // Binds the list to the writer, giving the path-only form runBarePage() works with. The
    // reference stays valid because the lists live as long as the program.
    runBarePage(state, list.write, [&list](const QString &path) { writeBareHtmlStartList(list, path); });
}

void runHtmlStartList(benchmark::State &state, const HtmlStartListBench &list)
{
    runProgramPage(state, list.write);
}

// The bare writer and the page writer of each list side by side.
BENCHMARK_CAPTURE(runHtmlStartListBare, ByClass, kHtmlByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
// Carries the same case name as its bare partner, so the two results can be read as a pair. Both
// run a fixed three rounds instead of a number the library picks from the speed.
BENCHMARK_CAPTURE(runHtmlStartList, ByClass, kHtmlByClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartListBare, ByClub, kHtmlByClub)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByClub, kHtmlByClub)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartListBare, ByNumber, kHtmlByNumber)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByNumber, kHtmlByNumber)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartListBare, ByName, kHtmlByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(runHtmlStartList, ByName, kHtmlByName)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- HTML finish lists
// The overall list: the same query and rows (readFinishers, the class columns,
// the sort by reduced time) as the page writer reads them.

// The finish list by age class read with a select of its own, straight from
// the engine: only the columns the list writes, the places counted inline by
// the ranking rule (per class, on whole seconds, a tie sharing the place).
// Nothing of the program's reading is shared, so a reader that grows faster
// than its rows shows against it.
const char *const kBareFinishByClassRows = R"(SELECT Wertung.KL_REF, Wertung.WT_MillSek,
Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Verein.VE_Name,
Altersklasse.KL_Beschreibung, Disziplin.DI_Besch, Veranstaltung.VA_Name, Veranstaltung.VA_Ort
FROM Wertung
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF
WHERE Lauf.VA_REF = ?1 AND Wertung.WT_MillSek > 0
ORDER BY Wertung.LA_REF, Wertung.KL_REF, Wertung.WT_MillSek)";

// One object is reused for all rows. The place of the previous row is still in it when a tie is
// settled, and the event's name and place are set only at the first row.
struct BareFinisher {
    qint64 place = 0, ms = 0, year = 0;
    QString firstName, surname, club, classText, discipline, eventName, eventPlace;
};

QString columnText(sqlite3_stmt *row, int column)
{
    // Takes the length from the engine instead of searching for the end. A NULL column has a null
    // pointer and length 0, which gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                             sqlite3_column_bytes(row, column));
}

// Every finisher of the current event, gross time as the basis, in list order,
// handed to take with whether it opens a group (a new class description).
void forEachBareFinisher(const std::function<void(const BareFinisher &, bool newGroup)> &take)
{
    // The select reads and sorts by the gross time only. Under the net basis the list would be in
    // another order, so it refuses to run.
    if (!PRJ_IsBruttoWertung())
        throw std::runtime_error("the bare list reads gross times");
    bench::Statement select(raceDay().db().handle(), kBareFinishByClassRows);
    sqlite3_bind_int64(select, 1, currentEventKey());
    BareFinisher r;
    qint64 previousClass = -1, position = 0, previousReduced = 0;
    bool any = false;
    while (sqlite3_step(select) == SQLITE_ROW) {
        const qint64 classKey = sqlite3_column_int64(select, 0);
        r.ms = sqlite3_column_int64(select, 1);
        // The query sorts by race, class and time, so the rows of a class follow one another and a
        // look at the previous row is enough.
        const bool sameClass = any && classKey == previousClass;
        position = sameClass ? position + 1 : 1;
        // Ties are judged on this reduced time, not on the milliseconds: two runners some
        // milliseconds apart share a place if both come out at the same second.
        const qint64 reduced = roundToWhole(double(r.ms) / 1000.0);
        // On a tie r.place keeps the value of the row before, while position has already moved on.
        // Reduced times of 1800, 1800 and 1801 seconds give the places 1, 1 and 3. A new class
        // starts again at 1, even with an equal time.
        r.place = sameClass && reduced == previousReduced ? r.place : position;
        previousClass = classKey;
        previousReduced = reduced;
        r.firstName = columnText(select, 2);
        r.surname = columnText(select, 3);
        r.year = sqlite3_column_int64(select, 4);
        r.club = columnText(select, 5);
        QString classText = columnText(select, 6);
        // Groups follow the description while places follow the class key. Two neighbouring
        // classes with the same description share one table, though the places begin again at 1
        // inside it. The comparison has to come before the new text is moved into r.
        const bool newGroup = !any || classText != r.classText;
        r.classText = std::move(classText);
        r.discipline = columnText(select, 7);
        // The event is the same in all rows, so its two texts are decoded just once.
        if (!any) {
            r.eventName = columnText(select, 8);
            r.eventPlace = columnText(select, 9);
        }
        any = true;
        // The row is handed over by reference and overwritten by the next one; a receiver that
        // wants to keep something must copy it.
        take(r, newGroup);
    }
}

void writeBareFinishByClass(const QString &path)
{
    // The bare layout is fixed to one time format and has no split columns. Other settings would
    // give a different page, so it stops here with a plain message.
    if (listResolution() != Resolution::Sek || splitTimeCount() > 0)
        throw std::runtime_error("the bare page writes whole seconds and no split times");
    BarePage page(path);
    page.head(u"Merix - Einlaufliste");
    QByteArray headings;
    bool inTable = false;
    forEachBareFinisher([&](const BareFinisher &r, bool newGroup) {
        // The top frame has to wait for the first row, which brings the event's name. Until then
        // only the head has been written.
        if (!inTable) {
            page.frame("<A Name=\"Anfang\"></A>",
                       {r.eventName + QStringLiteral(" - ") + r.eventPlace, QString(), organiserCell()});
            // The headings are padded like the cells below them: "Name" is filled up to 30
            // characters, the club to 35 and the time to 12.
            headings = page.headings({QStringLiteral("Platz"), QStringLiteral("Name").leftJustified(30),
                                      QStringLiteral("Jahrgang"), QStringLiteral("Verein").leftJustified(35),
                                      QStringLiteral("Zeit").leftJustified(12)});
        }
        if (newGroup) {
            // At the first group no table is open yet, so there is nothing to close.
            if (inTable)
                page.endTable();
            inTable = true;
            page.beginTable(QString(r.classText + QStringLiteral(" - ") + r.discipline), headings);
        }
        page.line("<TR>");
        page.cellStart();
        page.number(r.place, 5);
        page.cellEnd();
        page.cellStart();
        const QStringView first = QStringView(r.firstName).trimmed(), second = QStringView(r.surname).trimmed();
        // The usual case, written in pieces without building a joined string. Names of 4 and 5
        // characters make 11 with the comma and its blank, so 19 blanks follow.
        if (first.size() + 2 + second.size() <= 30) {
            page.text(first);
            page.raw(", ");
            page.text(second);
            page.blanks(30 - (first.size() + 2 + second.size()));
        } else {
            // Too long for the column: the name is joined first, because the cut may fall in
            // either part or in the separator.
            page.text(first.toString() + QStringLiteral(", ") + second.toString(), 30);
        }
        page.cellEnd();
        page.cellStart();
        page.number(r.year, 4);
        page.cellEnd();
        page.cellStart();
        page.text(QStringView(r.club).trimmed(), 35);
        page.cellEnd();
        page.cellStart();
        page.clock(r.ms);
        // "HH:MM:SS" is 8 characters, and 4 blanks fill it up to the 12 of the heading.
        page.blanks(4);
        page.cellEnd();
        page.line("</TR>");
    });
    // Without a row the frame was never written either, so the page would be an incomplete one.
    if (!inTable)
        throw std::runtime_error("the bare page found no finisher");
    page.endTable();
    // This footer holds the date alone, while the other pages use dateAndTime().
    page.frame("<A Name=\"Ende\"></A>", {QStringLiteral("Gesamteinlauf"), QString(),
                                         ui::services().now().toString(QStringLiteral("dd.MM.yyyy"))});
    page.finish();
    page.save();
}

void writeBareOverall(const QString &path)
{
    const qint32 vaRef = currentEventKey();
    // Decides which class columns the list has and in what order; headings and cells both follow
    // its codes.
    const ClassColumns columns = ClassColumns::read(vaRef, 0, QStringLiteral("-"));
    const bool gross = PRJ_IsBruttoWertung();
    // The ranking basis chooses the query. The same flag goes to readFinishers() below, so rows
    // and times rest on one basis.
    dao::QueryDef query = storedQuery(gross ? "pS_GetGesEinlKlB" : "pS_GetGesEinlKlN");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
    TeilnehmerErgebnisse rows = readFinishers(query.openRecordset(), ListFilter(), gross, true);
    // A stable sort leaves runners with the same reduced time in the order they were read. With a
    // plain sort their order, and thus the bytes of the page, could change.
    std::stable_sort(rows.begin(), rows.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return a.ZeitReduziert < b.ZeitReduziert;
    });
    if (listResolution() != Resolution::Sek || splitTimeCount() > 0)
        throw std::runtime_error("the bare page writes whole seconds and no split times");
    // The column of each class code, looked up once per row.
    const QStringList codes = columns.codes();
    // Saves searching all codes for each cell: one lookup per row finds the column, and the loop
    // over the columns then compares numbers only.
    QHash<QString, qsizetype> columnOf;
    for (qsizetype c = 0; c < codes.size(); ++c)
        columnOf.emplace(codes[c], c);
    BarePage page(path);
    page.head(u"Merix - Einlaufliste");
    // Takes the event and race names from the first sorted row, so the list must not be empty.
    page.frame("<A Name=\"Anfang\"></A>",
               {rows.front().VA_Name + QStringLiteral(" - ") + rows.front().VA_Ort, QString(), organiserCell()});
    page.beginTable(rows.front().LA_Name,
                    page.headings(QStringList{QStringLiteral(" "), QStringLiteral("Name, Vorname"),
                                              QStringLiteral("JG"), QStringLiteral("Verein"), QStringLiteral("Zeit")} +
                                  codes));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &r = rows[i];
        // Skipped rows still use up a number, because the place is the index plus one. If the
        // second row is left out, the list shows 1 and then 3.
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
        // -1 if the class has no column; no index equals it, so all class cells of that row are
        // written as "-".
        const qsizetype own = columnOf.value(r.KL_Kz, -1);
        for (qsizetype c = 0; c < codes.size(); ++c) {
            if (c != own) {
                page.cell(QStringView());
                continue;
            }
            page.cellStart();
            // The runner's place in the class stands in the class's own column. A blank follows it
            // except in the last column.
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

// Does not use the bare writer, but takes it as an unnamed parameter so that both registrations of
// a case can list the same arguments.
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
// same lines joined by ";" as they come, into a plain file. The overall and
// start lists read the same queries and rows as the program; the finish list
// by age class reads with its own select (forEachBareFinisher). The bytes are
// compared once before the timing.

QString csvBenchFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("liste.csv"));
}

// Holds the whole file in memory and writes it in one go, unlike BarePage with its chunks.
class BareCsvFile {
public:
    void line(const QStringList &cells)
    {
        // Joins the cells first and converts the line to Windows-1252 once, not cell by cell.
        m_out += files::toWindows1252(cells.join(QLatin1Char(';')));
        m_out += "\r\n";
    }
    void save(const QString &path)
    {
        QFile file(path);
        // Opening and writing are checked together; the write is tried only if the file is open.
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
    // Same order as in writeBareOverall(): by reduced time, ties as read.
    std::stable_sort(rows.begin(), rows.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return a.ZeitReduziert < b.ZeitReduziert;
    });
    // The time is formatted in whatever resolution the settings ask for, so this list needs no
    // check for whole seconds.
    const Resolution shown = listResolution();
    const QStringList codes = columns.codes();
    QHash<QString, qsizetype> columnOf;
    for (qsizetype c = 0; c < codes.size(); ++c)
        columnOf.emplace(codes[c], c);
    BareCsvFile file;
    file.line(QStringList{QStringLiteral("Platz"), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                          QStringLiteral("Verein"), QStringLiteral("Zeit")} +
              codes);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &r = rows[i];
        if (leftOutOfOverallList(r))
            continue;
        // The place is again the index plus one, so rows left out above leave gaps in the
        // numbering.
        QStringList line{QString::number(i + 1), listName(r), QString::number(r.TN_Jahrgang), r.VE_Name.trimmed(),
                         timeText(r.MillSekBasis, shown)};
        // A class column ends in a blank but the last; the row's own holds its place first.
        const qsizetype own = columnOf.value(r.KL_Kz, -1);
        // With three classes and a runner placed 7th in the second, the cells are " ", "7 " and an
        // empty one.
        for (qsizetype c = 0; c < codes.size(); ++c) {
            QString cell = c == own ? QString::number(r.WT_Platz) : QString();
            if (c != codes.size() - 1)
                cell += QLatin1Char(' ');
            line << cell;
        }
        file.line(line);
    }
    file.save(path);
}

void writeBareCsvByClass(const QString &path)
{
    if (listResolution() != Resolution::Sek || splitTimeCount() > 0)
        throw std::runtime_error("the bare file writes whole seconds and no split times");
    // Uses the page class only as a buffer that writes in chunks. The HTML parts are not called,
    // and texts go through plain(), since a CSV line holds no entities.
    BarePage file(path);
    QByteArray title;
    forEachBareFinisher([&](const BareFinisher &r, bool newGroup) {
        if (newGroup) {
            // Converted once per group and repeated in front of each row. raw() reads it up to the
            // terminating zero, so it is passed as a plain C string.
            title = files::toWindows1252(r.classText + QStringLiteral(" - ") + r.discipline);
            file.line("AK lang/Diziplin;Platz;Name;Jahrgang;Verein;Zeit");
        }
        file.raw(title.constData());
        file.raw(";");
        file.number(r.place);
        file.raw(";");
        file.plain(QStringView(r.firstName).trimmed().toString());
        file.raw(", ");
        file.plain(QStringView(r.surname).trimmed().toString());
        file.raw(";");
        file.number(r.year);
        file.raw(";");
        file.plain(QStringView(r.club).trimmed().toString());
        file.raw(";");
        file.clock(r.ms);
        // Adds only the line end, but this is also where the chunk size is checked; ending rows
        // any other way would let the buffer grow to the whole file.
        file.line("");
    });
    file.save();
}

void writeBareCsvStartByClass(const QString &path)
{
    const dao::Recordset rows = openListQuery("pS_GetStartlisteAK", currentEventKey(), 0);
    BareCsvFile file;
    QString group;
    QString title;
    bool inGroup = false;
    forEachStarter(rows, ListFilter(), [&](const TeilnehmerErgebnis &r) {
        // inGroup makes the first row open a group even if its class description is empty.
        if (!inGroup || r.KL_Beschreibung != group) {
            inGroup = true;
            group = r.KL_Beschreibung;
            title = r.KL_Beschreibung.trimmed() + QLatin1Char('/') + r.DI_Besch.trimmed();
            file.line({QStringLiteral("AK lang/Diziplin"), QStringLiteral("StNr."), QStringLiteral("Name, Vorname"),
                       QStringLiteral("JG"), QStringLiteral("Verein"), QStringLiteral("Info")});
        }
        // Names and club are written as stored, only the title is trimmed. A runner without a
        // title gets a single blank as info, not an empty cell.
        file.line({title, QString::number(r.WT_StartNr), r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname,
                   QString::number(r.TN_Jahrgang), r.VE_Name,
                   r.WT_Titelverteidiger ? QStringLiteral("Titelverteidiger") : QStringLiteral(" ")});
    });
    file.save(path);
}

// The program's CSV writer as a writer of a path, the heading line before
// every group, as the bare writers write it.
PageWriter programCsv(bool (*write)(const ListFileRequest &))
{
    // Takes effect when the wrapper is made, not at each call, so the setting is in place before
    // the first file and its saving is not timed.
    saveAppSetting(kCsvListsSection, kHeadingKeyName, QStringLiteral("-1"));
    return programPage(write);
}

void runCsvBare(benchmark::State &state, bool (*program)(const ListFileRequest &), void (*write)(const QString &))
{
    // Must come before programCsv(), which is called in the comparison below and writes a setting.
    raceDay();
    QTemporaryDir dir;
    if (!sameBytes(programCsv(program), write, dir)) {
        state.SkipWithError("the bare file differs from the program's");
        return;
    }
    for (auto _ : state)
        write(csvBenchFile(dir));
    state.counters["bytes"] = double(QFile(csvBenchFile(dir)).size());
}

void runCsvList(benchmark::State &state, bool (*write)(const ListFileRequest &), void (*)(const QString &))
{
    raceDay();
    QTemporaryDir dir;
    // Made outside the loop, so the timed rounds hold just the removal of the old file and the
    // writing of the new one.
    const PageWriter program = programCsv(write);
    for (auto _ : state) {
        // A new file each time: an existing one would be asked about.
        QFile::remove(csvBenchFile(dir));
        program(csvBenchFile(dir));
    }
    state.counters["bytes"] = double(QFile(csvBenchFile(dir)).size());
}

BENCHMARK_CAPTURE(runCsvBare, Overall, CSV_GenEinlaufliste, writeBareCsvOverall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCsvList, Overall, CSV_GenEinlaufliste, writeBareCsvOverall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCsvBare, ByClass, CSV_Gesamteinlauf, writeBareCsvByClass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCsvList, ByClass, CSV_Gesamteinlauf, writeBareCsvByClass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCsvBare, StartByClass, CSV_GenStartlisteAK, writeBareCsvStartByClass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCsvList, StartByClass, CSV_GenStartlisteAK, writeBareCsvStartByClass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

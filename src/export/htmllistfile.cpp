/*
 * Builds an HTML page in a byte buffer and passes it to the target file in chunks. The writing
 * methods add markup with put and texts with putText, and endLine ends each line and flushes the
 * buffer once it is large enough. HTML_WriteHead notes whether the page links the style sheet, and
 * HTML_CloseFile acts on that note before it commits the rest of the buffer. The methods check no
 * order among themselves, so the caller has to write head, tables and end in page order.
 */
#include "export/htmllistfile.h"

#include "core/listfilesettings.h"
#include "core/programfolder.h"
#include "export/listfiletarget.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/colornumber.h"
#include "platform/base/escaping.h"
#include "platform/base/filereasons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSource = QStringLiteral("modHTML");

// The page links the sheet by its bare name, so it must lie beside the page: the
// shipped one is copied there unless a sheet of that name is there already (the
// user's own is kept).
void putStyleSheetBeside(const QString &pagePath)
{
    const QString shipped = programFile(kStyleSheetFileName);
    const QString beside = QFileInfo(pagePath).absoluteDir().filePath(kStyleSheetFileName);
    // A missing shipped sheet is no error: the page is still written, without a copy beside it.
    if (QFileInfo::exists(beside) || !QFileInfo(shipped).isFile())
        return;
    if (QFileInfo(shipped).canonicalFilePath() == QFileInfo(beside).canonicalFilePath())
        return;
    QFile source(shipped);
    if (!source.copy(beside))
        throw AppError(err::PathFileAccess, kSource,
                       QStringLiteral("Das Style-Sheet %1 konnte nicht nach %2 kopiert werden: %3")
                           .arg(kStyleSheetFileName, QDir::toNativeSeparators(beside), files::systemReason(source)));
}

// Trimming makes a cell that was filled up with blanks alone count as blank too.
bool isBlank(const QString &cell)
{
    return cell.trimmed().isEmpty();
}

} // namespace

QString htmlColourDigits(qint32 number)
{
    const QColor colour = colors::colorFromNumber(number);
    // Each channel takes two hex digits with a leading zero where needed, so the result has six:
    // red 255, green 160, blue 0 gives "FFA000". The "#" is not part of it.
    return QStringLiteral("%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString HTML_GetColor(const QString &key)
{
    return htmlColourDigits(htmlColourSetting(key));
}

HtmlListFile::HtmlListFile() = default;
HtmlListFile::~HtmlListFile() = default;

bool HtmlListFile::HTML_OpenFile(const QString &path)
{
    m_file.reset();
    m_buffer.clear();
    // Cleared for each page; otherwise a page without the link would still have the sheet copied
    // because an earlier page had linked it.
    m_linksStyleSheet = false;
    m_file = openListFileTarget(path, QStringLiteral("HTML"));
    if (!m_file)
        return false;
    m_path = path;
    // Leaves room for a full chunk plus the line that crosses the limit, since endLine tests the
    // size only after a line is complete. A longer line merely makes the buffer grow.
    m_buffer.reserve(kListFileChunk + 4096);
    return true;
}

void HtmlListFile::HTML_CloseFile()
{
    // Closed whatever happens: the temporary file never outlives this call.
    if (!m_file)
        return;
    if (m_linksStyleSheet) {
        // The sheet is copied before the page is committed. If that throws, the page is dropped
        // and the error passed on, so the old page stays in place.
        try {
            putStyleSheetBeside(m_path);
        } catch (...) {
            m_file.reset();
            throw;
        }
    }
    commitListFile(std::move(m_file), m_buffer);
}

// The one place a text becomes page bytes.
void HtmlListFile::putText(const QString &text)
{
    files::appendHtml(m_buffer, text, files::HtmlText::Value);
}

void HtmlListFile::endLine()
{
    m_buffer.append("\r\n");
    // Below a full chunk the line simply stays in the buffer; HTML_CloseFile hands the remainder
    // to commitListFile.
    if (m_buffer.size() < kListFileChunk)
        return;
    if (!m_file)
        throw AppError(err::PathFileAccess, kSource, QStringLiteral("Es ist keine HTML-Datei geöffnet."));
    flushListFileChunk(*m_file, m_buffer);
}

void HtmlListFile::HTML_WriteHead(const QString &title)
{
    put("<HTML>");
    endLine();
    put("<HEAD>");
    endLine();
    // Umlauts show right whatever the browser would guess.
    put("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    endLine();
    put("<TITLE>");
    putText(title);
    put("</TITLE>");
    endLine();
    if (htmlStyleSheetSetting()) {
        put("<LINK HREF=");
        putText(kStyleSheetFileName);
        put(" REL=stylesheet TYPE=text/css>");
        endLine();
        // Set only where the link is written, so a page without it leaves the folder's style sheet
        // alone.
        m_linksStyleSheet = true;
    }
    put("</HEAD>");
    endLine();
    put("<BODY bgcolor=#");
    putText(HTML_GetColor(kPageColourKeyName));
    put(" text=#");
    putText(HTML_GetColor(kTextColourKeyName));
    put(">");
    endLine();
}

// Header and footer share this three-cell table and differ only in the anchor. cells.value(i)
// gives an empty text past the end of the list, so two cells leave the right one empty, and a
// fourth would be ignored.
void HtmlListFile::pageFrame(const char *anchor, const QStringList &cells)
{
    put(anchor);
    endLine();
    put("<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">");
    endLine();
    put("<TR>");
    endLine();
    static const char *const cellStarts[] = {"<TD ALIGN=left width=\"33%\"><H3>", "<TD ALIGN=center width=\"33%\"><H3>",
                                             "<TD ALIGN=right width=\"33%\"><H3>"};
    for (int i = 0; i < 3; ++i) {
        put(cellStarts[i]);
        putText(cells.value(i));
        put("</H3></TD>");
        endLine();
    }
    put("</TR>");
    endLine();
    put("</TABLE></CENTER>");
    endLine();
    put("<BR>");
    endLine();
}

void HtmlListFile::HTML_WriteHeader(const QStringList &cells)
{
    pageFrame("<A Name=\"Anfang\"></A>", cells);
}

void HtmlListFile::HTML_WriteFooter(const QStringList &cells)
{
    pageFrame("<A Name=\"Ende\"></A>", cells);
}

// Leaves the table and its centring open for the rows that follow; HTML_EndTable has to be called
// before the next table or the footer.
void HtmlListFile::HTML_BeginTable(const QStringList &columns, const QString &anchor, const QString &caption)
{
    put("<A Name=");
    putText(anchor);
    put("></A>");
    endLine();
    put("<CENTER><TABLE border=1 cellpadding=3 width=\"90%\" bgcolor = ");
    putText(HTML_GetColor(kTableColourKeyName));
    put(">");
    endLine();
    put("<CAPTION><H2>");
    putText(caption);
    put("</H2></CAPTION>");
    endLine();
    const QString headColour = HTML_GetColor(kTableHeadColourKeyName);
    // An empty list still yields one heading cell without text.
    const QStringList headings = columns.isEmpty() ? QStringList{QString()} : columns;
    for (const QString &heading : headings) {
        put("<TH bgcolor=#");
        putText(headColour);
        put("><I>");
        putText(heading);
        put("</I></TH>");
        endLine();
    }
}

void HtmlListFile::HTML_WriteRow(const QStringList &cells)
{
    put("<TR>");
    endLine();
    // An empty list becomes a row with a single cell, which then shows "-" like any blank cell.
    // Only the test for blank trims; other cells keep the blanks they were filled with.
    const QStringList written = cells.isEmpty() ? QStringList{QString()} : cells;
    for (const QString &cell : written) {
        put("<TD>");
        if (isBlank(cell))
            put("-");
        else
            putText(cell);
        put("</TD>");
        endLine();
    }
    put("</TR>");
    endLine();
}

void HtmlListFile::HTML_EndTable()
{
    // The first two lines close what HTML_BeginTable opened. The others put a separate borderless
    // table and a line break below it as spacing.
    static const char *const lines[] = {"</TABLE>",
                                        "</CENTER>",
                                        "<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">",
                                        "<TR>",
                                        "<TD ALIGN=\"CENTER\">",
                                        "<UL>",
                                        "</TD>",
                                        "</TR>",
                                        "</TABLE></CENTER>",
                                        "<BR>"};
    for (const char *line : lines) {
        put(line);
        endLine();
    }
}

// Ends the elements that HTML_WriteHead opened. The page takes its place at the target only with
// HTML_CloseFile.
void HtmlListFile::HTML_WriteEnd()
{
    put("</BODY>");
    endLine();
    put("</HTML>");
    endLine();
}

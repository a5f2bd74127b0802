// Print and export of a grid's rows.
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/errors.h"
#include "platform/base/escaping.h"
#include "platform/base/lenienttime.h"
#include "platform/base/outsidetext.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/widgets/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace widgets {

namespace {

// Turns a grid's visible columns and the rows chosen by range flags into an HTML page, separated
// text or a print document. Each of these outputs takes its columns and cell texts from the
// helpers here, so hidden columns are left out and check boxes read the same everywhere. An export
// builds its whole content in memory before the file is written in one atomic step. Printing fills
// a document first and then hands it to the one shared print target, whose output file is switched
// only for the length of a PDF print.
QList<int> visibleColumns(const DataGrid &grid)
{
    QList<int> columns;
    // The cast only serves to call column(); nothing is changed through it.
    auto &g = const_cast<DataGrid &>(grid);
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (g.column(c).isVisible())
            columns.append(c);
    }
    return columns;
}

QString exportedCell(const DataGrid &grid, int row, int column)
{
    auto &g = const_cast<DataGrid &>(grid);
    if (g.column(column).isCheckBox()) {
        const QString text = grid.cellText(row, column).trimmed();
        bool ok = false;
        const double n = text.toDouble(&ok);
        // A tick is any non-zero number or the word true in any case: "-1" and "True" give Ja,
        // while "0", an empty cell and other words give Nein.
        const bool on = (ok && n != 0) || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        return on ? QStringLiteral("Ja") : QStringLiteral("Nein");
    }
    return grid.cellText(row, column);
}

// The leading space belongs to the result, because htmlTable puts it directly after "<td"; the
// default case adds nothing to the tag.
const char *alignAttribute(Alignment a)
{
    switch (a) {
    case Alignment::Right:
        return " align=\"right\"";
    case Alignment::Center:
        return " align=\"center\"";
    default:
        return "";
    }
}

// Used when no template is given or it cannot be opened. exportRows fills the placeholders, and
// the title goes into both of its places.
constexpr const char *kPlainPage = "<!DOCTYPE html>\n<html>\n<head>\n"
                                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
                                   "<title>{TITLE}</title>\n</head>\n<body>\n<h1>{TITLE}</h1>\n{TABLE}\n"
                                   "</body>\n</html>\n";

// The page is written in Windows-1252 whatever code its template was saved in,
// so every charset its meta tags declare becomes that one: a page that said
// utf-8 over bytes of Windows-1252 would show its umlauts as "�".
QString declaredWindows1252(QString page)
{
    // Group 1 keeps everything up to the value, an opening quote included, and [^>] holds the
    // match inside one tag. So charset="utf-8" becomes charset="windows-1252" with its closing
    // quote untouched.
    static const QRegularExpression charset(QStringLiteral("(<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?)[^\"'\\s;/>]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    return page.replace(charset, QStringLiteral("\\1windows-1252"));
}

} // namespace

// Returns only the table element, for exportRows to place in a page. The heading row is there even
// when the range holds no rows.
QString DataGrid::htmlTable(int rangeFlags) const
{
    const QList<int> columns = visibleColumns(*this);
    auto &g = const_cast<DataGrid &>(*this);
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (int c : columns)
        html += QStringLiteral("<th>%1</th>").arg(files::htmlEscaped(g.column(c).caption()));
    html += QStringLiteral("</tr>\n");
    for (int r : rowsInRange(rangeFlags)) {
        html += QStringLiteral("<tr>");
        for (int c : columns) {
            const QString text = exportedCell(*this, r, c);
            // Both values go into one arg() call: with chained calls, a "%2" inside a cell's text
            // would be taken for a placeholder. The &nbsp; bypasses the escaping, which would turn
            // it into visible text.
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(QLatin1String(alignAttribute(g.column(c).alignment())),
                             text.isEmpty() ? QStringLiteral("&nbsp;") : files::htmlEscaped(text));
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

// The result tells the caller which encoding the file was written in: fixed for HTML, dependent on
// the collected text otherwise. A blank file name throws before anything is built.
files::TextCode DataGrid::exportRows(int kind, int rangeFlags, const QString &fileName,
                                     const QString &templatePath) const
{
    if (fileName.trimmed().isEmpty())
        throw AppError(err::PathFileAccess, QStringLiteral("DataGrid"), QStringLiteral("Kein Dateiname angegeben."));
    QByteArray bytes;
    if (kind == ExportHtml) {
        QString page = QString::fromLatin1(kPlainPage);
        QFile templateFile(templatePath);
        if (!templatePath.isEmpty() && templateFile.open(QIODevice::ReadOnly))
            page = declaredWindows1252(decodeOutsideText(templateFile.readAll()));
        // Without a caption the file name serves, less its last suffix: "Liste.A.html" gives
        // "Liste.A".
        const QString title =
            files::htmlEscaped(m_caption.isEmpty() ? QFileInfo(fileName).completeBaseName() : m_caption);
        const QString table = htmlTable(rangeFlags);
        page.replace(QStringLiteral("{TITLE}"), title);
        page.replace(QStringLiteral("{DATE}"), ui::services().now().toString(kGermanDateTimeForm));
        if (page.contains(QStringLiteral("{TABLE}"))) {
            // The table goes in after the title and date, so a cell that holds the text {DATE} or
            // {TITLE} is exported as it stands.
            page.replace(QStringLiteral("{TABLE}"), table);
        } else {
            // A template without {TABLE} gets the table before its last closing body tag, or at
            // its very end when it has none.
            const int body = page.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
            page.insert(body >= 0 ? body : page.size(), table + QLatin1Char('\n'));
        }
        files::appendHtml(bytes, files::toCrLf(page), files::HtmlText::Markup);
        files::writeFileAtomically(fileName, bytes);
        return files::TextCode::Windows1252;
    }
    const QString separator = kind == ExportTabs ? QStringLiteral("\t") : QStringLiteral(";");
    const QList<int> columns = visibleColumns(*this);
    auto &g = const_cast<DataGrid &>(*this);
    files::TextFileBytes text;
    QString row;
    // A line break inside a quoted cell stays as it was; only rows end in CR LF.
    auto line = [&](const auto &cell) {
        // One buffer serves all lines, so it must be emptied before each.
        row.clear();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                row.append(separator);
            files::appendCsvCell(row, cell(columns[i]), separator);
        }
        row.append(QStringLiteral("\r\n"));
        text.append(row);
    };
    // Captions take the same path as cells, so they are separated and quoted alike.
    line([&](int c) { return g.column(c).caption(); });
    for (int r : rowsInRange(rangeFlags))
        line([&](int c) { return exportedCell(*this, r, c); });
    const files::TextCode code = text.code();
    files::writeFileAtomically(fileName, text.take());
    return code;
}

// Both texts stay in force for later prints; an empty one makes fillPrintDocument fall back to its
// own default.
void DataGrid::setPrintFrame(const QString &header, const QString &footer)
{
    m_printHeader = header;
    m_printFooter = footer;
}

// Shared by both print methods. Font, header and footer are set before StartDoc; with no visible
// column the document is still started and ended, but without a table.
void DataGrid::fillPrintDocument(vsp::Document &document, int rangeFlags) const
{
    const QList<int> columns = visibleColumns(*this);
    auto &g = const_cast<DataGrid &>(*this);
    document.setFontName(m_cellFont.family());
    // Qt reports -1 for a font sized in pixels; the document then keeps its own size.
    if (m_cellFont.pointSizeF() > 0)
        document.setFontSize(m_cellFont.pointSizeF());
    if (!m_printHeader.isEmpty())
        document.setHeader(m_printHeader);
    else if (!m_caption.isEmpty())
        document.setHeader(QStringLiteral("|") + m_caption + QStringLiteral("|"));
    document.setFooter(m_printFooter.isEmpty() ? QStringLiteral("||Seite %d") : m_printFooter);
    document.StartDoc();
    // The grid's widths, narrowed together when they do not fit the page.
    double total = 0;
    for (int c : columns)
        total += std::max(1, g.column(c).width());
    const double room = document.PageWidth() - document.MarginLeft() - document.MarginRight();
    // Only shrinks, never stretches: widths totalling 12000 in a room of 9000 give 0.75, so a
    // column of 2000 prints at 1500.
    const double scale = total > room && total > 0 ? room / total : 1.0;
    QString format;
    QStringList heading;
    for (int c : columns) {
        const Alignment a = g.column(c).alignment();
        format += a == Alignment::Right    ? QLatin1Char('>')
                  : a == Alignment::Center ? QLatin1Char('^')
                                           : QLatin1Char('<');
        // The cast rounds down, which keeps the scaled widths from adding up to more than the
        // room. The same minimum of 1 is used here as in the total, so the scale fits.
        format += QString::number(static_cast<int>(std::max(1, g.column(c).width()) * scale)) + QLatin1Char('|');
        heading.append(g.column(c).caption());
    }
    // Drops the bar after the last column: a left column of 1500 and a right one of 900 give
    // "<1500|>900;".
    if (!format.isEmpty())
        format.chop(1);
    format += QLatin1Char(';');
    QList<QStringList> body;
    for (int r : rowsInRange(rangeFlags)) {
        QStringList cells;
        for (int c : columns)
            cells.append(exportedCell(*this, r, c));
        body.append(cells);
    }
    document.setTableBorder(1);
    if (!columns.isEmpty())
        document.AddTableRows(format, heading, body, 0xC0C0C0, 0);
    document.EndDoc();
}

void DataGrid::printRowsToPdf(int rangeFlags, const QString &pdfPath) const
{
    vsp::Document document;
    fillPrintDocument(document, rangeFlags);
    vsp::PrintTarget &target = vsp::PrintTarget::instance();
    // The target is shared, so its output file is put back on success and on failure alike;
    // otherwise later prints would go to this PDF. The document is filled beforehand, so an error
    // there leaves the target untouched.
    const QString before = target.outputFile();
    target.setOutputFile(pdfPath);
    try {
        target.print(document);
    } catch (...) {
        target.setOutputFile(before);
        throw;
    }
    target.setOutputFile(before);
}

// Prints to whatever output the shared target is set to at that moment.
void DataGrid::printRows(int rangeFlags, bool showDialog, bool noHeadings) const
{
    Q_UNUSED(showDialog);
    Q_UNUSED(noHeadings);
    vsp::Document document;
    fillPrintDocument(document, rangeFlags);
    // Without a printer the target asks for a PDF file; a cancelled choice prints nothing.
    vsp::PrintTarget::instance().print(document);
}

} // namespace widgets

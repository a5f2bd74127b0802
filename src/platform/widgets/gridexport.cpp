// Print and export of a grid's rows.
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/widgets/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace widgets {

namespace {

// HTML in Windows-1252: a character the code page cannot hold becomes a numeric
// reference.
QByteArray htmlToWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t cp : text.toUcs4()) {
        const int b = files::windows1252Byte(cp);
        if (b >= 0)
            out.append(static_cast<char>(b));
        else
            out.append("&#" + QByteArray::number(static_cast<uint>(cp)) + ';');
    }
    return out;
}

QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A cell quoted when it holds the separator, a quote or a line break.
QString separatedCell(const QString &cell, QChar separator)
{
    if (!cell.contains(separator) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QList<int> visibleColumns(const DataGrid &grid)
{
    QList<int> columns;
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
        const bool on = (ok && n != 0) || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        return on ? QStringLiteral("Ja") : QStringLiteral("Nein");
    }
    return grid.cellText(row, column);
}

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

constexpr const char *kPlainPage = "<!DOCTYPE html>\n<html>\n<head>\n"
                                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
                                   "<title>{TITLE}</title>\n</head>\n<body>\n<h1>{TITLE}</h1>\n{TABLE}\n"
                                   "</body>\n</html>\n";

} // namespace

QString DataGrid::htmlTable(int rangeFlags) const
{
    const QList<int> columns = visibleColumns(*this);
    auto &g = const_cast<DataGrid &>(*this);
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (int c : columns)
        html += QStringLiteral("<th>%1</th>").arg(escapeHtml(g.column(c).caption()));
    html += QStringLiteral("</tr>\n");
    for (int r : rowsInRange(rangeFlags)) {
        html += QStringLiteral("<tr>");
        for (int c : columns) {
            const QString text = exportedCell(*this, r, c);
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(QLatin1String(alignAttribute(g.column(c).alignment())),
                             text.isEmpty() ? QStringLiteral("&nbsp;") : escapeHtml(text));
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

void DataGrid::exportRows(int kind, int rangeFlags, const QString &fileName, const QString &templatePath) const
{
    if (fileName.trimmed().isEmpty())
        throw AppError(err::PathFileAccess, QStringLiteral("DataGrid"), QStringLiteral("Kein Dateiname angegeben."));
    QByteArray bytes;
    if (kind == ExportHtml) {
        QString page = QString::fromLatin1(kPlainPage);
        QFile templateFile(templatePath);
        if (!templatePath.isEmpty() && templateFile.open(QIODevice::ReadOnly))
            page = files::fromWindows1252(templateFile.readAll());
        const QString title = escapeHtml(m_caption.isEmpty() ? QFileInfo(fileName).completeBaseName() : m_caption);
        const QString table = htmlTable(rangeFlags);
        page.replace(QStringLiteral("{TITLE}"), title);
        page.replace(QStringLiteral("{DATE}"), ui::services().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        if (page.contains(QStringLiteral("{TABLE}"))) {
            page.replace(QStringLiteral("{TABLE}"), table);
        } else {
            const int body = page.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
            page.insert(body >= 0 ? body : page.size(), table + QLatin1Char('\n'));
        }
        bytes = htmlToWindows1252(files::toCrLf(page));
    } else {
        const QChar separator = kind == ExportTabs ? QLatin1Char('\t') : QLatin1Char(';');
        const QList<int> columns = visibleColumns(*this);
        auto &g = const_cast<DataGrid &>(*this);
        QStringList lines;
        QStringList heading;
        for (int c : columns)
            heading.append(separatedCell(g.column(c).caption(), separator));
        lines.append(heading.join(separator));
        for (int r : rowsInRange(rangeFlags)) {
            QStringList cells;
            for (int c : columns)
                cells.append(separatedCell(exportedCell(*this, r, c), separator));
            lines.append(cells.join(separator));
        }
        // A line break inside a quoted cell stays as it was; only rows end in CR LF.
        bytes = files::toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    files::writeFileAtomically(fileName, bytes);
}

void DataGrid::setPrintFrame(const QString &header, const QString &footer)
{
    m_printHeader = header;
    m_printFooter = footer;
}

void DataGrid::fillPrintDocument(vsp::Document &document, int rangeFlags) const
{
    const QList<int> columns = visibleColumns(*this);
    auto &g = const_cast<DataGrid &>(*this);
    document.setFontName(m_cellFont.family());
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
    const double scale = total > room && total > 0 ? room / total : 1.0;
    QString format;
    QStringList heading;
    for (int c : columns) {
        const Alignment a = g.column(c).alignment();
        format += a == Alignment::Right    ? QLatin1Char('>')
                  : a == Alignment::Center ? QLatin1Char('^')
                                           : QLatin1Char('<');
        format += QString::number(static_cast<int>(std::max(1, g.column(c).width()) * scale)) + QLatin1Char('|');
        heading.append(g.column(c).caption());
    }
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

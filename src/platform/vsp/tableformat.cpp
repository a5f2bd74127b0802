/*
 * Turns table strings into column descriptions and rows of cells. parseTableText() cuts a text at
 * its first semicolon and passes the rest to splitTableRows(); the format keeps its semicolon,
 * which parseTableFormat() accepts and cuts off along with whatever follows. Odd input raises no
 * error but falls back to defaults.
 */
#include "platform/vsp/tableformat.h"

namespace vsp {

QList<TableColumn> parseTableFormat(const QString &format)
{
    QString f = format.trimmed();
    const int semicolon = f.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        f.truncate(semicolon);
    QList<TableColumn> columns;
    const QStringList parts = f.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        // The part after a trailing "|" is empty and makes no column; an empty
        // part between two "|" still stands for a column of default width.
        if (part.isEmpty() && (i == parts.size() - 1 || parts.size() == 1))
            continue;
        TableColumn column;
        QString digits;
        // Order does not matter and other characters are skipped; the last alignment sign wins, so
        // "<^1100" is centred and 1100 wide.
        for (const QChar c : part) {
            if (c == QLatin1Char('<'))
                column.align = Align::Left;
            else if (c == QLatin1Char('^'))
                column.align = Align::Center;
            else if (c == QLatin1Char('>'))
                column.align = Align::Right;
            else if (c.isDigit() || c == QLatin1Char('.'))
                digits += c;
        }
        bool ok = false;
        const double width = digits.toDouble(&ok);
        // No digits, a zero or a second dot as in "1.2.3" all end in the default width.
        column.width = ok && width > 0 ? width : kDefaultColumnWidth;
        columns.append(column);
    }
    return columns;
}

QList<QStringList> splitTableRows(const QString &body)
{
    QList<QStringList> rows;
    if (body.isEmpty())
        return rows;
    QStringList lines = body.split(QLatin1Char(';'));
    // "a|b;c;" gives two rows; "a;;" also gives two, the second with one empty cell.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    rows.reserve(lines.size());
    for (const QString &line : lines)
        rows.append(line.split(QLatin1Char('|')));
    return rows;
}

TableText parseTableText(const QString &text)
{
    TableText result;
    const int semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        result.format = text;
        return result;
    }
    result.format = text.left(semicolon + 1);
    result.rows = splitTableRows(text.mid(semicolon + 1));
    return result;
}

} // namespace vsp

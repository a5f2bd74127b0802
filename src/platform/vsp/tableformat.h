#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Table format strings: one cell description per column, an alignment character
// ("<" left, "^" centred, ">" right) followed by the width in twips, columns joined
// by "|" and the whole ended by ";" ("<1100|^800|>900;"). A "|" before the closing
// ";" adds no column.
namespace vsp {

enum class Align { Left, Center, Right };

struct TableColumn {
    Align align = Align::Left;
    double width = 0; // twips

    bool operator==(const TableColumn &) const = default;
};

// Columns of a format string. A description without a readable width gets
// kDefaultColumnWidth; one without an alignment character is left aligned.
QList<TableColumn> parseTableFormat(const QString &format);

inline constexpr double kDefaultColumnWidth = 1440;

// Rows split at ";" (one closing ";" adds no row), cells at "|".
QList<QStringList> splitTableRows(const QString &body);

// "Table from one text": the format up to the first ";", then the rows.
struct TableText {
    QString format;
    QList<QStringList> rows;
};
TableText parseTableText(const QString &text);

} // namespace vsp

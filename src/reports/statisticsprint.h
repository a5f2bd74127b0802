#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct ListendruckEinstellungen;
namespace vsp {
class Document;
}

// The printout of a statistics window: a heading table, each grid row as a
// table of its own in the same columns, an empty paragraph and the totals
// table, in portrait, headed by the title and the time of printing and footed
// by the page number.
struct StatisticsPrintout {
    QString title;
    QString rowFormat; // a table format such as "<2900|<1250|>1750;"
    QStringList rowHeading;
    QString totalsFormat;
    QStringList totalsHeading;
};

// Starts a new document on printer and ends it. Fonts: the list settings'
// header-and-footer font at 16 points and their small list font at 12 points;
// headings shaded with "Color Listenkopf"; table lines drawn when "Gitter" is
// on. Cells travel as lists, so a ";" or "|" in a name stays in its cell.
void printStatistics(vsp::Document &printer, const ListendruckEinstellungen &look, const StatisticsPrintout &layout,
                     const std::vector<QStringList> &rows, const QStringList &totals, const QDateTime &printedAt);

// "Seite n/m".
QString statisticsPageLabel(int page, int pageCount);

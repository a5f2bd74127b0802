/*
 * Prints one statistics report as a single document. Page setup, fonts, header and footer are set
 * first; the tables then go out between StartDoc and EndDoc in reading order. The rows and totals
 * arrive as finished text, so nothing is calculated here.
 */
#include "reports/statisticsprint.h"

#include "gui/listprint.h"
#include "platform/base/lenienttime.h"
#include "platform/vsp/Document.h"

void printStatistics(vsp::Document &printer, const ListendruckEinstellungen &look, const StatisticsPrintout &layout,
                     const std::vector<QStringList> &rows, const QStringList &totals, const QDateTime &printedAt)
{
    printer.KillDoc();
    printer.setOrientation(0);
    PRJ_SetPrintMargins(printer);
    // 0 draws every line of a table, 5 none.
    printer.setTableBorder(look.Gitter ? 0 : 5);
    printer.setTableAlign(0);
    printer.setHdrFontName(look.FooterFontname);
    printer.setHdrFontSize(16);
    printer.setHdrFontBold(false);
    printer.setHdrFontItalic(false);
    printer.setHeaderRichText(false);
    printer.setHeader(layout.title + QStringLiteral("||") + printedAt.toString(kGermanDateTimeForm));
    printer.setFooter(QStringLiteral("|Seite %d|"));
    printer.setFontName(look.ListenFontnameKlein);
    printer.setFontSize(12);
    printer.setFontBold(false);
    printer.setFontItalic(false);
    printer.StartDoc();

    // The heading is a shaded row of its own, as the stored colour text gives it.
    printer.AddTableRows(layout.rowFormat, {}, {layout.rowHeading}, 0, look.ColorListenkopf);
    // Each row is a table of its own, but shares rowFormat with the heading, which keeps the
    // columns aligned. Without rows, the heading is followed directly by the empty paragraph and
    // the totals.
    for (const QStringList &row : rows)
        printer.AddTableRows(layout.rowFormat, {}, {row});
    printer.setParagraph(QString());
    printer.AddTableRows(layout.totalsFormat, {}, {layout.totalsHeading}, 0, look.ColorListenkopf);
    printer.AddTableRows(layout.totalsFormat, {}, {totals});
    printer.EndDoc();
}

QString statisticsPageLabel(int page, int pageCount)
{
    // The page number fills the first place and the count the second: 2 and 5 give "Seite 2/5".
    return QStringLiteral("Seite %1/%2").arg(page).arg(pageCount);
}

/*
 * Prints the finishers as one table, in landscape with a column per class code or in portrait with
 * fixed columns; the two public functions differ only in the flag they pass. The rows are selected
 * and sorted before the document starts, so an empty result ends with a message and no document.
 * Headings and widths are put into the shared ListPrintState first, because the title row and the
 * column headings are drawn from it before the rows follow.
 */
#include "lists/classoverview.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/timetext.h"
#include "gui/listprint.h"
#include "lists/ListPrintState.h"
#include "lists/classcolumns.h"
#include "lists/classplaces.h"
#include "lists/finishers.h"
#include "lists/finisherselection.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

namespace {

constexpr int kMaxClassColumns = 19;

bool printClassOverview(bool landscape, vsp::Document &printer, ListPrintState &state, qint32 laRef, const QString &sex,
                        const ListFilter &filter, bool &printed)
{
    beginList(state, printer,
              landscape ? QStringLiteral("Klassenübersicht") : QStringLiteral("Klassenübersicht(Hochformat)"));
    bool result = false;
    try {
        FinisherSelection selection = FinisherSelection::ofList(FinisherSelection::Kind::BySex, laRef, filter);
        selection.sex = sex;
        selection.storedPlaces = listShowsStoredPlaces(filter);
        QStringList codes;
        if (landscape) {
            // Format and heading text are parallel lists split by "|": a column added to one needs
            // its entry in the other, and a matching cell in the row loop.
            state.mHeadingFormat = QStringLiteral("<500|<1700|<600|<1900|^1200");
            state.mHeadingText = QStringLiteral(" |Name, Vorname|JG|Verein|Zeit");
            state.mGroupTitleWidth = 5900;
            // The first 19 codes get a column.
            codes = classCodesOf(selection.event, laRef, sex).mid(0, kMaxClassColumns);
            // The codes are not made unique here, so with several races the same code can head
            // more than one column.
            for (const QString &code : codes) {
                state.mHeadingFormat += QStringLiteral("|^550");
                state.mHeadingText += QLatin1Char('|') + code;
                state.mGroupTitleWidth += 500;
            }
        } else {
            state.mHeadingFormat = QStringLiteral("<600|<700|<2300|<520|<2400|<1000|<700|<2000");
            state.mHeadingText = QStringLiteral("Ges.|St-Nr|Name, Vorname|JG|Verein|Zeit|Platz|AK");
            state.mGroupTitleWidth = 10120;
        }

        TeilnehmerErgebnisse rows = selection.rows();
        if (rows.empty()) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Gesamteinlaufliste gefunden!"), ui::Information);
            return false;
        }
        // The class places are already in WT_Platz, so putting the rows in overall order does not
        // disturb them. The printed position is the index after this sort.
        QS_SortWertungen(rows, 0, qsizetype(rows.size()) - 1, 1);

        ui::Progress progress(int(rows.size()));
        // The grid lines as stored now, also when the window's copy is older.
        ListendruckEinstellungen stored;
        PRJ_GetListSettings(stored);
        startListDocument(state, printer, landscape ? 1 : 0, 0, stored.Gitter);
        // The rows are known not to be empty here, so front() is valid; it is the first row in
        // sorted order.
        state.mGroupTitleKlassen = rows.front().LA_Name;
        // With three class codes the width is 5900 + 3 * 500 = 7400, which gives the format
        // "^7400".
        state.addTitleRow(printer, QStringLiteral("^") + QString::number(state.mGroupTitleWidth),
                          state.mGroupTitleKlassen);
        state.addColumnHeadings(printer);
        const ListPageFrame frame(state, selection.event);
        const Resolution shown = listResolution();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TeilnehmerErgebnis &r = rows[i];
            progress.step();
            frame.setForEvent(printer, r.VA_Name, r.VA_Ort);
            state.mSuppressPageHeading = false;
            // Rows of classes outside the ranking and times below one unit keep
            // their positions but are not printed.
            if (r.KL_SortIndex > 100 || r.ZeitReduziert < 1)
                continue;
            // Counted from the index, so skipped rows leave gaps: if the second of three rows is
            // skipped, 1 and 3 are printed.
            QStringList cells{QString::number(i + 1)};
            if (!landscape)
                cells << QString::number(r.WT_StartNr);
            // The time is shown at the list resolution, while the test above uses the time reduced
            // at the ranking resolution.
            cells << listName(r) << QString::number(r.TN_Jahrgang) << r.VE_Name.trimmed()
                  << timeText(r.MillSekBasis, shown);
            if (landscape) {
                // The place stands under the first column of the row's code; a
                // class without a column shows none.
                const qsizetype column = codes.indexOf(r.KL_Kz);
                // Empty cells push the place to its column: for column 2, five fixed cells and two
                // empty ones come first, so the place is the eighth cell. Nothing is added after
                // it.
                if (column >= 0) {
                    for (qsizetype c = 0; c < column; ++c)
                        cells << QString();
                    cells << QString::number(r.WT_Platz);
                }
            } else {
                cells << QString::number(r.WT_Platz)
                      << r.KL_Beschreibung.trimmed() + QStringLiteral(" (") + r.KL_Kz.trimmed() + QStringLiteral(")");
            }
            state.addRow(printer, cells);
            // Set only after a row is drawn, so a list whose rows are all skipped still returns
            // true but leaves the flag as it was.
            printed = true;
        }
        printer.EndDoc();
        // Reached only when EndDoc has returned; an AppError from any earlier step leaves the
        // result false.
        result = true;
    } catch (const AppError &error) {
        PRJ_ShowError(error,
                      landscape ? QStringLiteral("There was a problem printing to your printer.")
                                : QStringLiteral("Fehler in der Funktion"),
                      QStringLiteral("PL_PrintGesamteinlaufAlles"));
    }
    return result;
}

} // namespace

bool PL_PrintGesamteinlaufAlles(vsp::Document &printer, ListPrintState &state, qint32 laRef, const QString &sex,
                                const ListFilter &filter, bool &printed)
{
    return printClassOverview(true, printer, state, laRef, sex, filter, printed);
}

bool PL_PrintGesamteinlaufAllesHoch(vsp::Document &printer, ListPrintState &state, qint32 laRef, const QString &sex,
                                    const ListFilter &filter, bool &printed)
{
    return printClassOverview(false, printer, state, laRef, sex, filter, printed);
}

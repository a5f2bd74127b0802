/*
 * Writes the finishers to CSV files, once grouped by age class and once as an overall list with a
 * column per class. Both functions make their selection first, open the file, write line by line
 * and close it last. Closing puts the new file in place, so an early return or an exception before
 * it leaves the old one standing. An AppError ends in the error dialog and the answer false.
 */
#include "export/csvfinishlists.h"

#include "core/errordialog.h"
#include "core/timetext.h"
#include "export/csvlistfile.h"
#include "export/finishfilerows.h"
#include "lists/classcolumns.h"
#include "lists/finishers.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"

namespace {

const QString kFailure = QStringLiteral("Fehler beim Erstellen der CSV-Liste");

} // namespace

bool CSV_Gesamteinlauf(const ListFileRequest &request)
{
    try {
        const qint32 vaRef = listEventKey(request.race);
        const FinisherSelection finishers = classListSelection(request, vaRef);
        // The count allows an exit before any file is opened and sets the length of the progress
        // display. It is a separate read from the visit below, which is why the visit keeps its
        // own flag.
        const int count = finishers.count();
        if (count == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die CSV-Liste gefunden!"), ui::Information);
            return false;
        }
        CsvListFile file;
        if (!file.CSV_OpenFile(request.path))
            return false;
        const QStringList headings{
            QStringLiteral("AK lang/Diziplin"), QStringLiteral("Platz"),  QStringLiteral("Name"),
            QStringLiteral("Jahrgang"),         QStringLiteral("Verein"), QStringLiteral("Zeit")};
        const Resolution shown = listResolution();
        const SplitTimeSuffix splits(vaRef);
        bool any = false;
        {
            ui::Progress progress(count);
            QString group;
            QString title;
            finishers.visit([&](const TeilnehmerErgebnis &r) {
                progress.step();
                // A group per class description; the places restart per class key.
                if (!any || r.KL_Beschreibung != group) {
                    // The flag is tested ahead of the description because a first class with an
                    // empty description would equal the initial empty group, and would then get no
                    // heading and no title.
                    any = true;
                    group = r.KL_Beschreibung;
                    title = r.KL_Beschreibung + QStringLiteral(" - ") + r.DI_Besch;
                    if (file.heading())
                        file.CSV_WriteLine(headings);
                }
                // The split times are joined to the time inside one cell, so the line keeps the
                // six cells of the heading.
                file.CSV_WriteLine({title, QString::number(r.WT_Platz), listName(r), QString::number(r.TN_Jahrgang),
                                    r.VE_Name.trimmed(), timeText(r.MillSekBasis, shown) + splits.of(r.WT_REF)});
            });
        }
        if (!any) {
            // The rows went between the count and the reading: nothing is put in place.
            ui::MsgBox(QStringLiteral("Keine Daten für die CSV-Liste gefunden!"), ui::Information);
            return false;
        }
        file.CSV_CloseFile();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, kFailure, QStringLiteral("CSV_Gesamteinlauf"));
        return false;
    }
}

bool CSV_GenEinlaufliste(const ListFileRequest &request)
{
    try {
        const std::optional<OverallListRows> list = overallListRows(request);
        if (!list)
            return false;
        const auto &[vaRef, columns, rows] = *list;
        CsvListFile file;
        if (!file.CSV_OpenFile(request.path))
            return false;
        if (file.heading())
            file.CSV_WriteLine(QStringList{QStringLiteral("Platz"), QStringLiteral("Name, Vorname"),
                                           QStringLiteral("JG"), QStringLiteral("Verein"), QStringLiteral("Zeit")} +
                               columns.codes());
        // Read once before the loop, so that all times of the file have the same resolution.
        const Resolution shown = listResolution();
        const SplitTimeSuffix splits(vaRef);
        const qsizetype columnCount = columns.codes().size();
        // Every column but the last ends in a blank, the place or not.
        QStringList blanks(columnCount, QStringLiteral(" "));
        // Guarded because back() on an empty list is undefined, and a list without class codes has
        // no blanks.
        if (columnCount > 0)
            blanks.back() = QString();
        {
            ui::Progress progress(int(rows.size()));
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const TeilnehmerErgebnis &r = rows[i];
                progress.step();
                // The progress has already been stepped, so it still reaches the full row count.
                // The place comes from the row index: with the second of three rows left out, the
                // file shows 1 and 3.
                if (leftOutOfOverallList(r))
                    continue;
                QStringList line{QString::number(i + 1), listName(r), QString::number(r.TN_Jahrgang),
                                 r.VE_Name.trimmed(), timeText(r.MillSekBasis, shown) + splits.of(r.WT_REF)};
                line += blanks;
                // The class columns start after five fixed cells. With three codes, place 4 in the
                // second gives " ", "4 " and an empty cell; in the third it gives " ", " " and
                // "4". A class without a column yields a negative index and no place.
                if (const qsizetype own = columns.columnOf(r.KL_Kz); own >= 0)
                    line[5 + own].prepend(QString::number(r.WT_Platz));
                file.CSV_WriteLine(line);
            }
        }
        file.CSV_CloseFile();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, kFailure, QStringLiteral("CSV_GenEinlaufliste"));
        return false;
    }
}

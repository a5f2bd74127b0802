/*
 * Writes the start lists as CSV files through one shared routine, writeStartList. Each public
 * function only picks a constant that holds the list, the procedure name reported on failure and
 * the heading of the group column. The routine queries the entries, opens the file, writes the
 * entries that pass the filter and closes the file; an AppError on the way becomes a dialog and
 * the result false.
 */
#include "export/csvstartlists.h"

#include "core/errordialog.h"
#include "export/csvlistfile.h"
#include "export/startlistrows.h"
#include "lists/finishers.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"

namespace {

struct CsvStartList {
    StartList list;
    const char *procedure;
    const char *groupHeading;
};

const CsvStartList kByClass{StartList::ByClass, "CSV_GenStartlisteAK", "AK lang/Diziplin"};
const CsvStartList kByClub{StartList::ByClub, "CSV_GenStartlisteVE", "Verein"};
const CsvStartList kByNumber{StartList::ByNumber, "CSV_GenStartlisteSTN", "Lauf"};
const CsvStartList kByName{StartList::ByName, "CSV_GenStartlisteTN", "Lauf"};

bool writeStartList(const CsvStartList &kind, const ListFileRequest &request)
{
    try {
        const dao::Recordset rows = openStartList(kind.list, request.race);
        // The filter plays no part here: a list it empties is an empty file.
        if (rows.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        // Lives inside the try block, so an exception destroys the unclosed file before the
        // handler shows its dialog.
        CsvListFile file;
        if (!file.CSV_OpenFile(request.path))
            return false;
        const QStringList headings = QStringList{QString::fromUtf8(kind.groupHeading)} + startListHeadings(kind.list);
        {
            // The block ends the progress display before CSV_CloseFile, which may have a message
            // to show.
            ui::Progress progress(rows.recordCount());
            bool inGroup = false;
            QString key;
            QString text;
            forEachStarter(rows, request.filter, [&](const TeilnehmerErgebnis &r) {
                progress.step();
                const QString &value = startListGroupKey(kind.list, r);
                // Only the previous row's key is compared, so the rows have to arrive grouped:
                // keys A, A, B, A would give three groups. inGroup lets the first row open a group
                // even when its key is empty and equals the initial one.
                if (!inGroup || value != key) {
                    inGroup = true;
                    key = value;
                    text = startListGroupText(kind.list, r, QStringLiteral("/"));
                    if (file.heading())
                        file.CSV_WriteLine(headings);
                }
                file.CSV_WriteLine(QStringList{text} + startListCells(kind.list, r));
            });
        }
        file.CSV_CloseFile();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler beim Erstellen der CSV-Liste"), QString::fromUtf8(kind.procedure));
        return false;
    }
}

} // namespace

bool CSV_GenStartlisteAK(const ListFileRequest &request)
{
    return writeStartList(kByClass, request);
}

bool CSV_GenStartlisteVE(const ListFileRequest &request)
{
    return writeStartList(kByClub, request);
}

bool CSV_GenStartlisteSTN(const ListFileRequest &request)
{
    return writeStartList(kByNumber, request);
}

bool CSV_GenStartlisteTN(const ListFileRequest &request)
{
    return writeStartList(kByName, request);
}

/*
 * Writes the four start lists as HTML pages through one shared routine, writeStartList, which the
 * public functions call with a fixed descriptor each. The routine queries the entries, opens the
 * page only if there are some, and starts a new table whenever the group value changes from one
 * row to the next. Columns, cells and group texts come from the shared start list functions. The
 * result is true only after the page has been closed into its target.
 */
#include "export/htmlstartlists.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "db/layoutsdefaults.h"
#include "export/htmllistfile.h"
#include "export/startlistrows.h"
#include "lists/ResultRowReader.h"
#include "lists/finishers.h"
#include "lists/listframe.h"
#include "lists/startlistkind.h"
#include "platform/base/AppError.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"

namespace {

// Ties a list kind to its two texts: procedure is the source named in an error report, listName
// appears in the page title and the footer. Both are UTF-8 and are converted on use.
struct StartListFile {
    StartList list;
    const char *procedure;
    const char *listName;
};

const StartListFile kByClass{StartList::ByClass, "HTML_GenStartlisteAK", "Startliste nach Altersklassen"};
const StartListFile kByClub{StartList::ByClub, "HTML_GenStartlisteVE", "Startliste nach Vereinen"};
const StartListFile kByNumber{StartList::ByNumber, "HTML_GenStartlisteSTN", "Startliste nach Startnummer"};
const StartListFile kByName{StartList::ByName, "HTML_GenStartlisteTN", "Startliste nach Teilnehmern"};

bool writeStartList(const StartListFile &kind, const ListFileRequest &request)
{
    const QString listName = QString::fromUtf8(kind.listName);
    try {
        const qint32 vaRef = listEventKey(request.race);
        const dao::Recordset rows = openListQuery(startListQuery(kind.list), vaRef, request.race);
        // Leaving here keeps an existing file untouched and asks no question about replacing it.
        // It also guarantees that row 0, read below for the header, exists.
        if (rows.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        // Lives inside the try block, so an AppError drops the unfinished page before the handler
        // shows its message.
        HtmlListFile page;
        if (!page.HTML_OpenFile(request.path))
            return false;
        page.HTML_WriteHead(QStringLiteral("Merix - ") + listName);
        ui::Progress progress(rows.recordCount());
        // The event of the first row read, whether the filter keeps it or not.
        const TeilnehmerErgebnis first =
            ResultRowReader(rows, 0, ResultRowReader::Texts::AsStored).read(rows.rows()[0]);
        const ListPageTexts texts = listPageTexts(vaRef, request.settings);
        page.HTML_WriteHeader({first.VA_Name + QStringLiteral(" - ") + first.VA_Ort, texts.header,
                               organiserClubName(organiserSetting())});
        // A table is open from its first row on, also for a group value that is empty.
        bool inTable = false;
        QString group;
        forEachStarter(rows, request.filter, [&](const TeilnehmerErgebnis &r) {
            progress.step();
            const QString &value = startListGroupKey(kind.list, r);
            // Only neighbouring rows are compared, so the row order decides the tables: values A,
            // A, B give two, but A, B, A would give three. Without inTable, a first row with an
            // empty value would equal the initial group and be written outside a table.
            if (!inTable || value != group) {
                if (inTable)
                    page.HTML_EndTable();
                inTable = true;
                group = value;
                page.HTML_BeginTable(startListHeadings(kind.list), QStringLiteral("-"),
                                     startListGroupText(kind.list, r, QStringLiteral(" / ")));
            }
            page.HTML_WriteRow(startListCells(kind.list, r));
        });
        // Closes the last group. If no row passed the filter, no table is open, and the page still
        // gets its footer and counts as written.
        if (inTable)
            page.HTML_EndTable();
        // One reading serves both date and time, so the two cannot fall on different sides of
        // midnight.
        const QDateTime now = ui::services().now();
        page.HTML_WriteFooter(
            {listName, texts.footer, now.toString(kGermanDateForm) + QLatin1Char(' ') + now.toString(kTimeOfDayForm)});
        page.HTML_WriteEnd();
        page.HTML_CloseFile();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler beim erstellen des HTML-Reports"),
                      QString::fromUtf8(kind.procedure));
        return false;
    }
}

} // namespace

bool HTML_GenStartlisteAK(const ListFileRequest &request)
{
    return writeStartList(kByClass, request);
}

bool HTML_GenStartlisteVE(const ListFileRequest &request)
{
    return writeStartList(kByClub, request);
}

bool HTML_GenStartlisteSTN(const ListFileRequest &request)
{
    return writeStartList(kByNumber, request);
}

bool HTML_GenStartlisteTN(const ListFileRequest &request)
{
    return writeStartList(kByName, request);
}

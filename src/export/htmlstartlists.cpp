#include "export/htmlstartlists.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "db/layoutsdefaults.h"
#include "export/htmllistfile.h"
#include "lists/ResultRowReader.h"
#include "lists/finishers.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"

namespace {

enum class StartList { ByClass, ByClub, ByNumber, ByName };

struct StartListFile {
    StartList list;
    const char *procedure;
    const char *query;
    const char *listName;
    QStringList headings;
};

const StartListFile kByClass{StartList::ByClass,
                             "HTML_GenStartlisteAK",
                             "pS_GetStartlisteAK",
                             "Startliste nach Altersklassen",
                             {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                              QStringLiteral("Verein"), QStringLiteral("Info")}};
const StartListFile kByClub{StartList::ByClub,
                            "HTML_GenStartlisteVE",
                            "pS_GetStartlisteVE",
                            "Startliste nach Vereinen",
                            {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                             QStringLiteral("AK"), QStringLiteral("Disziplin"), QStringLiteral("Info")}};
const QStringList kRaceHeadings{QStringLiteral("StNr."), QStringLiteral("Name, Vorname"),
                                QStringLiteral("JG"),    QStringLiteral("Verein"),
                                QStringLiteral("AK"),    QStringLiteral("Info")};
const StartListFile kByNumber{StartList::ByNumber, "HTML_GenStartlisteSTN", "pS_GetStartlisteSTN",
                              "Startliste nach Startnummer", kRaceHeadings};
const StartListFile kByName{StartList::ByName, "HTML_GenStartlisteTN", "pS_GetStartlisteTN",
                            "Startliste nach Teilnehmern", kRaceHeadings};

// The class and club lists write their values as stored; the race lists
// without outer blanks, with the additional info before the title mark.
QStringList rowCells(const StartListFile &kind, const TeilnehmerErgebnis &r)
{
    const QString startNr = r.noStartNr ? QString() : QString::number(r.WT_StartNr);
    const QString year = QString::number(r.TN_Jahrgang);
    if (kind.list == StartList::ByClass || kind.list == StartList::ByClub) {
        const QString name = r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname;
        const QString info = r.WT_Titelverteidiger ? QStringLiteral("Titelverteidiger") : QStringLiteral(" ");
        if (kind.list == StartList::ByClass)
            return {startNr, name, year, r.VE_Name, info};
        return {startNr, name, year, r.KL_Beschreibung, r.DI_Besch, info};
    }
    return {startNr,
            listName(r),
            year,
            r.VE_Name.trimmed(),
            r.KL_Kz.trimmed(),
            r.TN_Zusatzinfo.trimmed() +
                (r.WT_Titelverteidiger ? QStringLiteral(" Titelverteidiger") : QStringLiteral(" "))};
}

// The value a new table starts at, compared as stored.
const QString &groupOf(const StartListFile &kind, const TeilnehmerErgebnis &r)
{
    switch (kind.list) {
    case StartList::ByClass:
        return r.KL_Beschreibung;
    case StartList::ByClub:
        return r.VE_Name;
    default:
        return r.LA_Name;
    }
}

QString captionOf(const StartListFile &kind, const TeilnehmerErgebnis &r)
{
    if (kind.list == StartList::ByClass)
        return r.KL_Beschreibung.trimmed() + QStringLiteral(" / ") + r.DI_Besch.trimmed();
    return groupOf(kind, r).trimmed();
}

bool writeStartList(const StartListFile &kind, const ListFileRequest &request)
{
    const QString listName = QString::fromUtf8(kind.listName);
    try {
        const dao::Recordset rows = openListQuery(kind.query, listEventKey(request.race), request.race);
        if (rows.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        HtmlListFile page;
        if (!page.HTML_OpenFile(request.path))
            return false;
        page.HTML_WriteHead(QStringLiteral("Merix - ") + listName);
        ui::Progress progress(rows.recordCount());
        // The event of the first row read, whether the filter keeps it or not.
        const TeilnehmerErgebnis first =
            ResultRowReader(rows, 0, ResultRowReader::Texts::AsStored).read(rows.rows()[0]);
        page.HTML_WriteHeader({first.VA_Name + QStringLiteral(" - ") + first.VA_Ort, request.settings.Headertext,
                               organiserClubName(organiserSetting())});
        // A table is open from its first row on, also for a group value that is empty.
        bool inTable = false;
        QString group;
        forEachStarter(rows, request.filter, [&](const TeilnehmerErgebnis &r) {
            progress.step();
            const QString &value = groupOf(kind, r);
            if (!inTable || value != group) {
                if (inTable)
                    page.HTML_EndTable();
                inTable = true;
                group = value;
                page.HTML_BeginTable(kind.headings, QStringLiteral("-"), captionOf(kind, r));
            }
            page.HTML_WriteRow(rowCells(kind, r));
        });
        if (inTable)
            page.HTML_EndTable();
        const QDateTime now = ui::services().now();
        page.HTML_WriteFooter(
            {listName, request.settings.Footertext,
             now.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm:ss"))});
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

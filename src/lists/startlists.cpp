/*
 * Draws the start lists row by row into the print window's document. The four individual lists
 * share printStartList and differ in a constant description of columns, title, alignment and error
 * texts, which their PL_ functions pass in. The path is to tag the document, resolve the event,
 * open the query, leave with a message when it is empty, set up document, column texts and page
 * frame, draw the rows with a title where the group changes, and end the document. The relay list
 * takes the same path in its own function, with its rows collected beforehand and a filter of its
 * own.
 */
#include "lists/startlists.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "lists/ListPrintState.h"
#include "lists/finishers.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "lists/startlistkind.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

namespace {

// What sets one list apart from another. The columns in format, the texts in headings and the
// cells from rowCells are matched by position alone, so they must agree in number and order. title
// points to the member of ListPrintState that holds the current group's title, which lets one
// routine write a different member for each list.
struct PrintedStartList {
    StartList list;
    const char *procedure;
    const char *tag;
    const char *format;
    const char *headings;
    QString ListPrintState::*title;
    const char *titleFormat;
    int tableAlign;
    const char *failure;
};

// The title cell is as wide as the columns together: 1000 + 2500 + 800 + 3100 + 2700 = 10100. A
// changed column width needs the same change in titleFormat, or title and table no longer have the
// same width.
const PrintedStartList kByClass{StartList::ByClass,
                                "PL_PrintStartlisteAK",
                                "StartlisteKL",
                                "^1000|<2500|^800|<3100|<2700;",
                                "StNr.|Name, Vorname|JG|Verein|Info;",
                                &ListPrintState::mGroupTitleStartlisteKL,
                                "^10100",
                                1,
                                "Fehler in Funktion PL_PrintStartlisteAK"};
// These columns add up to 10550, again the width of the title: 1000 + 2300 + 2450 + 2000 + 2800.
const PrintedStartList kByNumber{StartList::ByNumber,
                                 "PL_PrintStartlisteSTN",
                                 "StartlisteSTN",
                                 "<1000|<2300|<2450|<2000|<2800;",
                                 "StNr.|Name, Vorname|Verein|AK|Info;",
                                 &ListPrintState::mGroupTitleStartlisteSTN,
                                 "^10550",
                                 0,
                                 "There was a problem printing to your printer."};
// The column for the birth year takes its 1000 from Info, which has 1800 here against 2800 in the
// list by number, so the total stays 10550.
const PrintedStartList kByName{StartList::ByName,
                               "PL_PrintStartlisteTN",
                               "StartlisteTN",
                               "^1000|<2300|<1000|<2450|<2000|<1800;",
                               "StNr.|Name, Vorname|JG|Verein|AK|Info;",
                               &ListPrintState::mGroupTitleStartlisteTN,
                               "^10550",
                               0,
                               "There was a problem printing to your printer."};

const PrintedStartList kByClub{StartList::ByClub,
                               "PL_PrintStartlisteVE",
                               "StartlisteVE",
                               "^1000|<2500|^800|<2000|<1500|<2300;",
                               "StNr.|Name, Vorname|JG|AK|Disziplin|Info;",
                               &ListPrintState::mGroupTitleStartlisteVE,
                               "^10100",
                               1,
                               "Fehler in Funktion PL_PrintStartlisteVE"};

// Builds the cells of one row in the order of kind.headings. A cell added here also needs a column
// in format and a text in headings.
QStringList rowCells(const PrintedStartList &kind, const TeilnehmerErgebnis &r)
{
    const QString name = listName(r);
    const QString startNr = r.noStartNr ? QString() : QString::number(r.WT_StartNr);
    const QString birthYear = QString::number(r.TN_Jahrgang);
    const QString club = r.VE_Name.trimmed();
    const QString info = r.TN_Zusatzinfo.trimmed();
    // The class stands in the group's title and gets no cell. For a title holder the mark takes
    // the place of the info text, which is then not printed.
    if (kind.list == StartList::ByClass)
        return {startNr, name, birthYear, club, r.WT_Titelverteidiger ? QStringLiteral("Titelverteidiger") : info};
    // A description "Männer" with the code "M" gives "Männer (M)".
    const QString classCell =
        r.KL_Beschreibung.trimmed() + QStringLiteral(" (") + r.KL_Kz.trimmed() + QStringLiteral(")");
    if (kind.list == StartList::ByClub) {
        return {startNr,
                name,
                birthYear,
                classCell,
                r.DI_Besch.trimmed(),
                r.WT_Titelverteidiger ? QStringLiteral("Titelverteidiger") : info};
    }
    // In these two lists the mark follows the info text instead of replacing it: "Gast" becomes
    // "Gast Titelverteidiger", and "Gast " without the mark.
    const QString infoCell = info + (r.WT_Titelverteidiger ? QStringLiteral(" Titelverteidiger") : QStringLiteral(" "));
    if (kind.list == StartList::ByNumber)
        return {startNr, name, club, classCell, infoCell};
    return {startNr, name, birthYear, club, classCell, infoCell};
}

bool printStartList(const PrintedStartList &kind, vsp::Document &printer, ListPrintState &state, qint32 laRef,
                    const ListFilter &filter, bool &printed)
{
    beginList(state, printer, QString::fromUtf8(kind.tag));
    try {
        // Resolved once for both the query and the page frame, so that header and footer texts
        // belong to the event whose rows are drawn.
        const qint32 vaRef = listEventKey(laRef);
        const dao::Recordset rs = openListQuery(startListQuery(kind.list), vaRef, laRef);
        // Tested before startListDocument, so nothing has been started when the function returns
        // here.
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        ui::Progress progress(rs.recordCount());
        startListDocument(state, printer, 0, kind.tableAlign, state.mListSettings.Gitter);
        // addRow is handed cells but no column format, so format and headings must be in the state
        // before the first row is drawn.
        state.mHeadingFormat = QString::fromUtf8(kind.format);
        state.mHeadingText = QString::fromUtf8(kind.headings);
        const ListPageFrame frame(state, vaRef);
        const QString titleFormat = QString::fromUtf8(kind.titleFormat);
        bool anyGroup = false;
        QString groupKey;
        // Each row drawn as it is read: a list of many thousand entries keeps
        // none of them.
        forEachStarter(rs, filter, [&](const TeilnehmerErgebnis &r) {
            progress.step();
            frame.setForEvent(printer, r.VA_Name, r.VA_Ort);
            const QString &key = startListGroupKey(kind.list, r);
            // The flag is needed beside the comparison: a first row with an empty key equals the
            // still empty groupKey and would otherwise get no title.
            if (!anyGroup || key != groupKey) {
                const bool first = !anyGroup;
                anyGroup = true;
                // key refers into the row at hand; groupKey takes a copy that lasts until the next
                // row is compared.
                groupKey = key;
                if (kind.list == StartList::ByClass) {
                    state.*kind.title = r.KL_Beschreibung.trimmed() + QStringLiteral(" (") + r.KL_Kz.trimmed() +
                                        QStringLiteral(") / ") + r.DI_Besch.trimmed();
                    state.addGroupHeading(printer, titleFormat, state.*kind.title, true);
                } else if (kind.list == StartList::ByClub) {
                    state.*kind.title = r.VE_Name.trimmed();
                    state.addGroupHeading(printer, titleFormat, state.*kind.title, true);
                } else {
                    // The title is stored before the page changes, because the new page's heading
                    // is drawn from it. The first race has no page to leave and gets its heading
                    // directly.
                    state.*kind.title = r.LA_Name.trimmed();
                    if (!first)
                        printer.NewPage(); // its page heading shows the new race
                    else
                        state.addGroupHeading(printer, titleFormat, state.*kind.title, false);
                }
            }
            state.addRow(printer, rowCells(kind, r));
            // Set after addRow, so a failure in the very first row leaves the caller's flag as it
            // was.
            printed = true;
        });
        printer.EndDoc();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QString::fromUtf8(kind.failure), QString::fromUtf8(kind.procedure));
        return false;
    }
}

} // namespace

bool PL_PrintStartlisteAK(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                          bool &printed)
{
    return printStartList(kByClass, printer, state, laRef, filter, printed);
}

bool PL_PrintStartlisteSTN(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                           bool &printed)
{
    return printStartList(kByNumber, printer, state, laRef, filter, printed);
}

bool PL_PrintStartlisteTN(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                          bool &printed)
{
    return printStartList(kByName, printer, state, laRef, filter, printed);
}

bool PL_PrintStartlisteVE(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                          bool &printed)
{
    return printStartList(kByClub, printer, state, laRef, filter, printed);
}

bool PL_PrintStartlisteStaffel(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                               bool &printed)
{
    beginList(state, printer, QStringLiteral("StartlisteStaffel"));
    try {
        const qint32 vaRef = listEventKey(laRef);
        const dao::Recordset rs = openListQuery("pS_GetStartlisteStaffel", vaRef, laRef);
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        // The rows are collected here because they are drawn in the order of relay number and leg,
        // not as the query delivers them. If the query has rows but no runner comes out of them,
        // the loop is passed over and an empty document ends with True.
        const TeilnehmerErgebnisse runners = readRelayRunners(rs);
        ui::Progress progress(int(runners.size()));
        startListDocument(state, printer, 0, 1, state.mListSettings.Gitter);
        state.mHeadingFormat = QStringLiteral("^1000|<2500|^800|<2000|<1500|<2300;");
        state.mHeadingText = QStringLiteral("StNr.|Name, Vorname|JG|Staffelname|Starter|Info;");
        const ListPageFrame frame(state, vaRef);
        const QString &code = filter.specialCode;
        QString relay;
        for (const TeilnehmerErgebnis &r : runners) {
            progress.step();
            // The progress has already stepped, so skipped runners count too and the bar reaches
            // its end. With the code "W" an attribute "SW" is kept and "S" skipped; a code "w"
            // keeps neither.
            if (!code.isEmpty() && !r.StaffelSoWe.trimmed().contains(code, Qt::CaseSensitive))
                continue;
            frame.setWithoutEvent(printer);
            const QString name = r.StaffelName.trimmed();
            // Compares with the runner drawn before, so the rows must arrive grouped by relay: the
            // names A, A, B give two titles, but A, B, A would give three.
            if (name != relay) {
                relay = name;
                state.addGroupHeading(printer, QStringLiteral("^10100"),
                                      name + QStringLiteral(" (Staffelnummer ") + QString::number(r.StaffelStartNr) +
                                          QStringLiteral(")"),
                                      true);
            }
            state.addRow(printer, {QString::number(r.WT_StartNr), listName(r), QString::number(r.TN_Jahrgang), name,
                                   QString::number(r.StaffelPosition), r.TN_Zusatzinfo.trimmed()});
            printed = true;
        }
        printer.EndDoc();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler in Funktion PL_PrintStartlisteStaffel"),
                      QStringLiteral("PL_PrintStartlisteStaffel"));
        return false;
    }
}

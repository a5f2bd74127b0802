#include "lists/finishlists.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "lists/ListPrintState.h"
#include "lists/finishers.h"
#include "lists/finisherselection.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

#include <functional>

namespace {

// What both lists of the race's finishers by class share: the finishers
// (race 0: of the current event) that pass the filter, by the scoring basis,
// or noData and no document when there are none; the document with the list's
// headings (and the settings they read); each row drawn by draw with the row
// drawn before it (none for the first); a failure reported under the list's
// procedure.
bool printFinishersByClass(
    vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter, bool &printed,
    const QString &tag, const QString &noData, const QString &procedure, const std::function<void()> &headings,
    const std::function<void(const ListPageFrame &, const TeilnehmerErgebnis *, const TeilnehmerErgebnis &)> &draw)
{
    beginList(state, printer, tag);
    try {
        const FinisherSelection selection = FinisherSelection::ofList(FinisherSelection::Kind::ByClass, laRef, filter);
        const TeilnehmerErgebnisse rows = selection.rows();
        if (rows.empty()) {
            ui::MsgBox(noData, ui::Information);
            return false;
        }
        ui::Progress progress(int(rows.size()));
        startListDocument(state, printer, 0, 0, state.mListSettings.Gitter);
        headings();
        const ListPageFrame frame(state, selection.event);
        const TeilnehmerErgebnis *previous = nullptr;
        for (const TeilnehmerErgebnis &r : rows) {
            progress.step();
            draw(frame, previous, r);
            printed = true;
            previous = &r;
        }
        printer.EndDoc();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("There was a problem printing to your printer."), procedure);
        return false;
    }
}

} // namespace

bool PL_PrintGesamteinlauf(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                           bool &printed)
{
    Resolution shown = Resolution::Sek;
    int splitCount = 0;
    qint64 gapReference = 0;
    const auto headings = [&] {
        shown = listResolution();
        splitCount = splitTimeCount();
        // Times with fractions of a second need wider columns; the club gives
        // the room, so that no time runs into its neighbour.
        state.mHeadingFormat = shown == Resolution::Sek ? QStringLiteral("^700|^700|<2000|^600|<3280|<1000|<1270|;")
                                                        : QStringLiteral("^700|^700|<2000|^600|<2680|<1300|<1570|;");
        state.mHeadingText = QStringLiteral("Platz|Stnr|Name, Vorname|JG|Verein|Zeit|Abst;");
    };
    const auto draw = [&](const ListPageFrame &frame, const TeilnehmerErgebnis *previous, const TeilnehmerErgebnis &r) {
        frame.setForEvent(printer, r.VA_Name, r.VA_Ort);
        if (!previous || r.KL_Beschreibung != previous->KL_Beschreibung) {
            state.mGroupTitleEinlauf =
                r.KL_Beschreibung + QStringLiteral(" (") + r.KL_Kz + QStringLiteral(") / ") + r.DI_Besch;
            state.addGroupHeading(printer, QStringLiteral("^10260"), state.mGroupTitleEinlauf, true);
        }
        // Gaps are measured within the class, where its places restart: two
        // classes under one heading never show a negative gap.
        if (!previous || r.KL_REF != previous->KL_REF)
            gapReference = r.MillSekBasis;
        QString gap = timeText(qint64(r.MillSekBasis) - gapReference, shown);
        if (splitCount > 0) {
            QStringList splits;
            DB_ZZ_GetByWTRef(r.WT_REF, splits);
            gap += QStringLiteral(" (") + splits.mid(0, splitCount).join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        state.addRow(printer,
                     {QString::number(r.WT_Platz), QString::number(r.WT_StartNr), listName(r),
                      QString::number(r.TN_Jahrgang), r.VE_Name.trimmed(), timeText(r.MillSekBasis, shown), gap});
    };
    return printFinishersByClass(printer, state, laRef, filter, printed, QStringLiteral("Gesamteinlauf"),
                                 QStringLiteral("Keine Daten für die Klassenliste gefunden!"),
                                 QStringLiteral("PL_PrintGesamteinlauf"), headings, draw);
}

bool PL_PrintKlassenListeLVA(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                             bool &printed)
{
    // This list knows no special ranking.
    ListFilter withoutCode = filter;
    withoutCode.specialCode.clear();
    Resolution shown = Resolution::Sek;
    const auto headings = [&] {
        shown = listResolution();
        state.mHeadingFormat = QStringLiteral("^1000|<2100|^900|^900|<2100|<1680|<1480;");
        state.mHeadingText = QStringLiteral("Platz|Name, Vorname|JG|M/W|Verein|Disziplin|Zeit;");
    };
    const auto draw = [&](const ListPageFrame &frame, const TeilnehmerErgebnis *previous, const TeilnehmerErgebnis &r) {
        if (!previous || r.KL_Beschreibung != previous->KL_Beschreibung) {
            state.mGroupTitleEinlauf = r.KL_Beschreibung;
            if (previous)
                printer.NewPage(); // its page heading shows the new class
            else
                state.addGroupHeading(printer, QStringLiteral("^10160"), state.mGroupTitleEinlauf, false);
        }
        // After a class's new page: the page before keeps the header of its
        // own race.
        frame.setForRace(printer, r.VA_Name, r.VA_Ort, r.LA_Name);
        state.addRow(printer, {QString::number(r.WT_Platz), listName(r), QString::number(r.TN_Jahrgang),
                               r.TN_Geschlecht.trimmed(), r.VE_Name.trimmed(), r.DI_Besch.trimmed(),
                               timeText(r.MillSekBasis, shown)});
    };
    return printFinishersByClass(printer, state, laRef, withoutCode, printed, QStringLiteral("PL_PrintKlassenListeLVA"),
                                 QStringLiteral("Keine Daten für die Landesverbands-Wertung gefunden!"),
                                 QStringLiteral("PL_PrintKlassenListeLVA"), headings, draw);
}

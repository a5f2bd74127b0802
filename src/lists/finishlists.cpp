#include "lists/finishlists.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "lists/ListPrintState.h"
#include "lists/finishers.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

namespace {

const QString kNoFinishers = QStringLiteral("Keine Daten für die Klassenliste gefunden!");

// The finishers of the race (race 0: of the event) that pass the filter.
TeilnehmerErgebnisse loadFinishers(qint32 vaRef, qint32 laRef, const ListFilter &filter)
{
    const bool gross = PRJ_IsBruttoWertung();
    return readFinishers(openListQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN", vaRef, laRef), filter,
                         gross);
}

} // namespace

bool PL_PrintGesamteinlauf(vsp::Document &printer, ListPrintState &state, qint32 laRef, bool &printed,
                           qint32 startPassFlag, qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                           const QString &association)
{
    beginList(state, printer, QStringLiteral("Gesamteinlauf"));
    try {
        // Race 0 without a current event would list every event of the file.
        const qint32 vaRef = listEventKey(laRef);
        const TeilnehmerErgebnisse rows =
            vaRef == 0 ? TeilnehmerErgebnisse()
                       : loadFinishers(vaRef, laRef,
                                       ListFilter::fromArguments(startPassFlag, districtFlag, countyFlag, specialCode,
                                                                 association, state.mRefClubNumber));
        if (rows.empty()) {
            ui::MsgBox(kNoFinishers, ui::Information);
            return false;
        }
        ui::Progress progress(int(rows.size()));
        startListDocument(state, printer, 0, 0, state.mListSettings.Gitter);
        state.mHeadingFormat = QStringLiteral("^700|^700|<2000|^600|<3280|<1000|<1270|;");
        state.mHeadingText = QStringLiteral("Platz|Stnr|Name, Vorname|JG|Verein|Zeit|Abst;");
        const ListPageFrame frame(state);
        const Resolution shown = listResolution();
        const int splitCount = splitTimeCount();
        const TeilnehmerErgebnis *previous = nullptr;
        qint64 gapReference = 0;
        for (const TeilnehmerErgebnis &r : rows) {
            progress.step();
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
                gap +=
                    QStringLiteral(" (") + splits.mid(0, splitCount).join(QStringLiteral(", ")) + QStringLiteral(")");
            }
            state.addRow(printer,
                         {QString::number(r.WT_Platz), QString::number(r.WT_StartNr),
                          r.TN_Vorname.trimmed() + QStringLiteral(", ") + r.TN_Zuname.trimmed(),
                          QString::number(r.TN_Jahrgang), r.VE_Name.trimmed(), timeText(r.MillSekBasis, shown), gap});
            printed = true;
            previous = &r;
        }
        printer.EndDoc();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("There was a problem printing to your printer."),
                      QStringLiteral("PL_PrintGesamteinlauf"));
        return false;
    }
}

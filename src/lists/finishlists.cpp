#include "lists/finishlists.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "lists/ListPrintState.h"
#include "lists/classplaces.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

namespace {

const QString kNoFinishers = QStringLiteral("Keine Daten für die Klassenliste gefunden!");

QString textAt(const std::vector<QVariant> &row, int column)
{
    const QVariant &value = row[std::size_t(column)];
    return value.isNull() ? QString() : value.toString();
}

// The finishers of the race (race 0: of the event) that pass the filter, in
// query order (race, class, time), with their class places counted among them.
TeilnehmerErgebnisse loadFinishers(qint32 vaRef, qint32 laRef, const ListFilter &filter)
{
    const bool gross = PRJ_IsBruttoWertung();
    const dao::Recordset rs = openListQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN", vaRef, laRef);
    auto column = [&rs](const char *name) { return rs.fieldIndex(QString::fromUtf8(name)); };
    const ListFilterColumns filterColumns(rs);
    const int wtRef = column("Wertung.WT_REF"), startNr = column("Wertung.WT_StartNr"),
              timeText = column("Wertung.WT_Zeit"),
              time = column(gross ? "Wertung.WT_MillSek" : "Wertung.WT_MillSekNetto"), surname = column("TN_Vorname"),
              firstName = column("TN_Zuname"), sex = column("TN_Geschlecht"), birthYear = column("TN_Jahrgang"),
              club = column("VE_Name"), classKey = column("Wertung.KL_REF"), sortIndex = column("KL_SortIndex"),
              classCode = column("KL_Kz"), classDescription = column("KL_Beschreibung"),
              discipline = column("DI_Besch"), eventName = column("VA_Name"), eventPlace = column("VA_Ort"),
              eventDate = column("VA_Datum"), raceName = column("LA_Name");
    const Resolution ranking = rankingResolution();
    ClassPlaceCounter places;
    TeilnehmerErgebnisse rows;
    rows.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &row : rs.rows()) {
        if (!passesListFilter(filter, filterColumns.fieldsOf(row)))
            continue;
        TeilnehmerErgebnis r;
        r.WT_REF = PRJ_NzLong(row[std::size_t(wtRef)]);
        r.WT_StartNr = PRJ_NzLong(row[std::size_t(startNr)]);
        r.WT_Zeit = textAt(row, timeText);
        r.MillSekBasis = PRJ_NzLong(row[std::size_t(time)]);
        r.ZeitReduziert = qint32(millSekToUnit(r.MillSekBasis, ranking));
        r.TN_Vorname = textAt(row, surname);
        r.TN_Zuname = textAt(row, firstName);
        r.TN_Geschlecht = textAt(row, sex);
        r.TN_Jahrgang = PRJ_NzLong(row[std::size_t(birthYear)]);
        r.VE_Name = textAt(row, club);
        r.KL_REF = QString::number(PRJ_NzLong(row[std::size_t(classKey)]));
        r.KL_SortIndex = PRJ_NzLong(row[std::size_t(sortIndex)]);
        r.KL_Kz = textAt(row, classCode);
        r.KL_Beschreibung = textAt(row, classDescription);
        r.DI_Besch = textAt(row, discipline);
        r.VA_Name = textAt(row, eventName);
        r.VA_Ort = textAt(row, eventPlace);
        r.VA_Datum = row[std::size_t(eventDate)].toDateTime();
        r.LA_Name = textAt(row, raceName);
        r.WT_Platz = places.next(r.KL_REF, r.ZeitReduziert);
        rows.push_back(std::move(r));
    }
    return rows;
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

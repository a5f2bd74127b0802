/*
 * Loads the legs of a race's relays, gathers them into ranked relays and sends these to one
 * output: printed list, file or certificates. Control runs through PL_Staffelwertung, which calls
 * PL_GetStaffelDaten, then buildRelays, and opens a document or file only once both have
 * succeeded. The leg rows keep an empty row at index 0, so sorting and gathering start at 1. An
 * error during output is reported, and the document or file is then still closed.
 */
#include "teams/relayscoring.h"

#include "certificates/teamcertificates.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "lists/ListPrintState.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "teams/entryrows.h"
#include "teams/rankinglists.h"
#include "teams/rankingoutput.h"

#include <QDir>
#include <algorithm>

namespace {

const QString kProcedure = QStringLiteral("PL_Staffelwertung");
const QString kFailure = QStringLiteral("Fehler bei der Staffelwertung.");

// The path the user chose for the relay file; "" when the dialog was cancelled.
QString chooseRelayFile(const QString &mode, const RankingPageValues &page, QString &fileName)
{
    const bool html = mode == QLatin1String("H");
    // fileName is set before the dialog opens, so after a cancel the caller still holds the
    // proposed name, without a folder and as it was before PRJ_ValidFileName.
    fileName = page.raceText + QStringLiteral(" - Staffelliste");
    const QString proposal = documentsFile(PRJ_ValidFileName(fileName));
    // The writer asks before it replaces a file, so the dialog does not.
    const QString chosen = ui::services().saveFileName(
        html ? QStringLiteral("HTML Datei speichern unter ...") : QStringLiteral("CSV Datei speichern unter ..."),
        proposal, html ? QStringLiteral("HTML (*.html)") : QStringLiteral("CSV (*.csv)"), false);
    if (chosen.trimmed().isEmpty())
        return QString();
    fileName = chosen;
    return chosen;
}

// Certificates per relay by the chosen option: -1 one per leg, 1, the typed
// number, or 0 with no option; nothing when the typed box holds no number.
std::optional<qint32> certificatesPerRelay(const RankingPageValues &page)
{
    switch (page.copies) {
    case RankingPageValues::Copies::EachMember:
        return -1;
    case RankingPageValues::Copies::OnePerTeam:
        return 1;
    case RankingPageValues::Copies::Typed:
        return leadingWholeNumber(page.copiesText);
    case RankingPageValues::Copies::None:
        break;
    }
    return 0;
}

} // namespace

bool PL_GetStaffelDaten(qint32 laRef, const ListFilter &filter, TeilnehmerErgebnisse &rows)
{
    const qint32 vaRef = listEventKey(laRef);
    if (vaRef == 0)
        return false;
    const dao::Recordset entries = openListQuery("pS_GetStaffelLauf", vaRef, laRef);
    if (entries.recordCount() == 0)
        return false;
    const bool gross = PRJ_IsBruttoWertung();
    const QString code = filter.specialCode.trimmed();
    const ResultRowReader reader = teamRowReader(entries, gross);
    TeilnehmerErgebnisse selected;
    for (const std::vector<QVariant> &row : entries.rows()) {
        TeilnehmerErgebnis r = reader.read(row);
        // The query selects by the gross time; on the net basis a leg needs its net time.
        if (!gross && r.WT_MillSekNetto <= 0)
            continue;
        // The code test below reads StaffelSoWe, which is filled from the relay attribute here, so
        // this has to come first.
        takeRelayParts(r);
        if (!code.isEmpty() && !r.StaffelSoWe.trimmed().contains(code, Qt::CaseInsensitive))
            continue;
        // The digits are joined without padding: start number 12 with leg 3 and start number 1
        // with leg 23 both give "123". buildRelays orders by the two numbers themselves, not by
        // this text.
        r.Sortierschluessel = QString::number(r.StaffelStartNr) + QString::number(r.StaffelPosition);
        selected.push_back(std::move(r));
    }
    return appendLoaded(rows, std::move(selected));
}

MannschaftsErgebnisse buildRelays(TeilnehmerErgebnisse &legs)
{
    MannschaftsErgebnisse relays;
    // Row 0 is the empty one, so fewer than two rows means no leg; the check also keeps begin() +
    // 1 within the array.
    if (legs.size() < 2)
        return relays;
    std::stable_sort(legs.begin() + 1, legs.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return a.StaffelStartNr != b.StaffelStartNr ? a.StaffelStartNr < b.StaffelStartNr
                                                    : a.StaffelPosition < b.StaffelPosition;
    });
    QString previousName;
    for (std::size_t i = 1; i < legs.size(); ++i) {
        const TeilnehmerErgebnis &leg = legs[i];
        const QString name = leg.StaffelName.trimmed();
        // The emptiness test is needed for a first leg with a blank name: it equals the still
        // empty previousName, and back() below would have no relay to return. Legs named A, A, B
        // give two relays, the first with two legs.
        if (relays.empty() || name != previousName)
            relays.emplace_back();
        previousName = name;
        MannschaftsErgebnis &relay = relays.back();
        // Title and event fields are rewritten by every leg and keep the last one's values, while
        // the sums grow: legs of 600000 and 630000 ms give a ZeitSumme of 1230000.
        relay.Titel = name;
        relay.Mitglieder.push_back(memberRowOf(leg));
        relay.VA_Name = leg.VA_Name;
        relay.VA_Ort = leg.VA_Ort;
        relay.VA_Datum = shortDateText(leg.VA_Datum);
        relay.PlatzSumme += leg.WT_Platz;
        relay.ZeitSumme += leg.MillSekBasis;
        relay.Anzahl = qint32(relay.Mitglieder.size());
    }
    QS_SortMannschaftenZeit(relays, 0, qsizetype(relays.size()) - 1);
    return relays;
}

void PL_Staffelwertung(vsp::Document &printer, ListPrintState &state, const RankingPageValues &page, qint32 laRef,
                       const ListFilter &filter, bool &done, const QString &mode, QString &fileName,
                       RelayFileWriter *writer)
{
    MannschaftsErgebnisse relays;
    qint32 vaRef = 0;
    // Loading and ranking come before any output is opened, so the early returns here have nothing
    // to close.
    try {
        vaRef = listEventKey(laRef);
        TeilnehmerErgebnisse legs;
        if (!PL_GetStaffelDaten(laRef, filter, legs)) {
            ui::MsgBox(QStringLiteral("Keine Daten gefunden!"), ui::Information);
            return;
        }
        relays = buildRelays(legs);
    } catch (const AppError &error) {
        PRJ_ShowError(error, kFailure, kProcedure);
        return;
    }

    if (mode == QLatin1String("H") || mode == QLatin1String("C")) {
        const QString path = chooseRelayFile(mode, page, fileName);
        if (path.isEmpty() || !writer || !writer->open(path))
            return;
        // The error is caught here so that close() below runs in either case.
        try {
            writer->writeRelays(relays, state.mListSettings);
            if (mode == QLatin1String("H"))
                writer->writeFooter(rankingFileFooter(state.mListSettings, vaRef));
            done = true;
        } catch (const AppError &error) {
            PRJ_ShowError(error, kFailure, kProcedure);
        }
        // A file that could not be put in place does not count as written, even if done was set
        // above.
        if (!writer->close())
            done = false;
        return;
    }

    printer.StartDoc();
    try {
        if (mode == QLatin1String("-")) {
            PL_PrintStaffelwertung(printer, state, vaRef, relays, page.maxBlocks);
            done = true;
        } else {
            std::optional<qint32> copies = certificatesPerRelay(page);
            const std::optional<qint32> layout = leadingWholeNumber(mode);
            // Both numbers are needed; if one is missing, no certificate is printed and done stays
            // unchanged.
            if (copies && layout)
                PU_PrintUrkundenStaffel(printer, *layout, relays, done, *copies, placeBoxValue(page.placeFrom),
                                        placeBoxValue(page.placeTo));
        }
    } catch (const AppError &error) {
        PRJ_ShowError(error, kFailure, kProcedure);
    }
    printer.EndDoc();
}

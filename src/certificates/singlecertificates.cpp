#include "certificates/singlecertificates.h"

#include "certificates/certificatepage.h"
#include "certificates/feldkatalog.h"
#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/ranking.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "lists/finishers.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"
#include "platform/vsp/Document.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The entries of the event's races, or of the one race chosen: at least as
// many as the run has finishers.
std::size_t entriesOfRun(qint32 eventKey, qint32 laRef)
{
    dao::Cursor count(workingDatabase(),
                      QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE Wertung.LA_REF IN (SELECT Lauf.LA_REF FROM "
                                     "Lauf WHERE Lauf.VA_REF = ?1 AND (Lauf.LA_REF = ?2 OR ?2 = 0))"),
                      {eventKey, laRef});
    return count.next() ? std::size_t(std::max<qint64>(0, count.integer(0))) : 0;
}

// The finishers of the race that pass the list filter, in the query's order,
// with their class places among those finishers. Room for them is made once:
// growing step by step would move every finisher read so far each time.
TeilnehmerErgebnisse loadFinishers(qint32 eventKey, qint32 laRef, const ListFilter &filter)
{
    const bool gross = PRJ_IsBruttoWertung();
    dao::QueryDef def = storedQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN");
    def.setParameter(QStringLiteral("iVA_REF"), eventKey);
    def.setParameter(QStringLiteral("iLA_REF"), laRef);
    const std::size_t expected = entriesOfRun(eventKey, laRef);
    dao::Cursor rows(workingDatabase(), def);
    return readFinisherDetails(rows, filter, gross, expected);
}

// Overall, men's and women's places: the finish order by the time of the
// scoring basis, equal reduced times sharing a place. The rows keep their
// order.
void assignOverallPlaces(TeilnehmerErgebnisse &rows)
{
    // The times beside their positions: the sort reads no row, and equal
    // times keep the rows' order.
    std::vector<std::pair<qint32, std::size_t>> order;
    order.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order.emplace_back(rows[i].MillSekBasis, i);
    std::sort(order.begin(), order.end());
    Ranking<> overall, men, women;
    for (const auto &[time, i] : order) {
        TeilnehmerErgebnis &r = rows[i];
        r.PlatzGesamt = qint32(overall.place(r.ZeitReduziert));
        if (r.TN_Geschlecht == QLatin1String("m"))
            r.PlatzMaennlich = qint32(men.place(r.ZeitReduziert));
        else if (r.TN_Geschlecht == QLatin1String("w"))
            r.PlatzWeiblich = qint32(women.place(r.ZeitReduziert));
    }
}

// The pages' order. The sort by initial reads TN_Zuname, which the other
// builders fill with the first name: the names change places for the sort so
// that it goes by the surname, and change back for the values.
void sortPages(TeilnehmerErgebnisse &rows, qint32 sortKey)
{
    if (rows.size() < 2)
        return;
    const qsizetype high = qsizetype(rows.size()) - 1;
    switch (sortKey) {
    case 2:
    case 3:
    case 6:
        QS_SortWertungen(rows, 0, high, sortKey);
        return;
    case 4:
        for (TeilnehmerErgebnis &r : rows)
            std::swap(r.TN_Vorname, r.TN_Zuname);
        QS_SortWertungen(rows, 0, high, 4);
        for (TeilnehmerErgebnis &r : rows)
            std::swap(r.TN_Vorname, r.TN_Zuname);
        return;
    default:
        return;
    }
}

bool chosen(const TeilnehmerErgebnis &r, qint32 tnRef, qint32 klRef, qint32 placeFrom, qint32 placeTo,
            const QString &sexCode)
{
    if (tnRef != 0 && tnRef != r.TN_REF)
        return false;
    if ((placeFrom != 0 || placeTo != 0) && (r.WT_Platz < placeFrom || r.WT_Platz > placeTo))
        return false;
    if (klRef != 0 && QString::number(klRef) != r.KL_REF)
        return false;
    if (sexCode != QLatin1String("a") && sexCode != r.TN_Geschlecht)
        return false;
    return true;
}

QString overallPlaceBySex(const TeilnehmerErgebnis &r, const QString &sexCode)
{
    qint32 place = 0;
    if (sexCode == QLatin1String("a"))
        place = r.PlatzGesamt;
    else if (sexCode == QLatin1String("m"))
        place = r.PlatzMaennlich;
    else if (sexCode == QLatin1String("w"))
        place = r.PlatzWeiblich;
    else
        return QString();
    return QString::number(place) + QLatin1Char('.');
}

// What a line prints on a single certificate: the catalogue's rules with the
// run's own differences; a name without a rule is a user field.
QString lineValue(const Urkundenzeile &line, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                  const QString &sexCode, UserFieldTemplates &templates)
{
    const QString &item = line.UKZ_DBField;
    if (isNothingLine(line) || isPictureLine(line))
        return QString();
    if (item == QLatin1String("Text"))
        return line.UKZ_DefaultText;
    if (item == QLatin1String("Meister Text"))
        return PRJ_GetMeisterText(row.WT_Platz, PRJ_SecToTime(roundToWhole(row.MillSekBasis / 1000.0)),
                                  row.KL_MeisterZeit, line.UKZ_DefaultText);
    if (item == QLatin1String("WT Platz Ges. Einlauf"))
        return overallPlaceBySex(row, sexCode);
    if (item == QLatin1String("Gesamtname"))
        return QString(); // a team item: nothing for one participant
    if (hasValueRule(item))
        return PU_GetFeldWert(item, row, splits);
    return PU_GetUrkundeFeldText(item, row, splits, &templates);
}

// The event whose finishers a run reads: a chosen race's own event, else the
// current event; 0 when there is none.
qint32 eventOfRun(qint32 laRef)
{
    if (laRef == 0)
        return currentEventKey();
    const dao::Recordset race = DB_LA_GetByIndex(laRef);
    return race.eof() ? 0 : PRJ_NzLong(race.field(QStringLiteral("VA_REF")));
}

} // namespace

void PU_PrintUrkunde(vsp::Document &document, qint32 laRef, qint32 klRef, qint32 tnRef, qint32 ukRef,
                     const ListFilter &filter, qint32 placeFrom, qint32 placeTo, qint32 sortKey, const QString &sexCode,
                     bool &printed)
{
    const bool printedBefore = printed;
    bool started = false;
    std::optional<ui::Progress> progress;
    try {
        // The lines first: a layout without lines starts no document.
        std::vector<Urkundenzeile> lines;
        const bool haveLines = readLayoutLines(ukRef, lines);
        const UrkundeLayout layout = haveLines ? readLayout(ukRef) : UrkundeLayout{};

        const qint32 eventKey = eventOfRun(laRef);
        TeilnehmerErgebnisse rows = eventKey == 0 ? TeilnehmerErgebnisse() : loadFinishers(eventKey, laRef, filter);
        if (rows.empty()) {
            ui::MsgBox(QStringLiteral("Keine Teilnehmer gefunden!"), ui::Information | ui::OkOnly);
            return;
        }
        if (!haveLines) {
            showNoLinesMessage();
            return;
        }
        assignOverallPlaces(rows);
        sortPages(rows, sortKey);

        progress.emplace(int(std::min<std::size_t>(rows.size(), std::size_t(INT_MAX))));
        setUpCertificatePage(document, layout);
        document.StartDoc();
        started = true;
        // Certificates print regular, whatever an earlier output left set.
        document.setFontBold(false);
        document.setFontItalic(false);
        document.setFontUnderline(false);

        UserFieldTemplates templates;
        CertificatePictures pictures;
        bool drawn = false;
        for (TeilnehmerErgebnis &row : rows) {
            if (!chosen(row, tnRef, klRef, placeFrom, placeTo, sexCode)) {
                progress->step();
                continue;
            }
            printed = true;
            if (drawn)
                document.NewPage();
            drawn = true;
            PU_PrintUrkundeHintergrund(document, layout.background, &pictures);
            const SplitTimes splits(row.WT_REF);
            progress->step();
            for (const Urkundenzeile &line : lines) {
                row.ZeilenText = line.UKZ_DefaultText;
                PU_PrintUrkundeZeile(document, line, lineValue(line, row, splits, sexCode, templates), layout.blockX,
                                     layout.blockY, &pictures);
            }
        }
        if (drawn)
            document.EndDoc();
        else
            document.KillDoc();
    } catch (const AppError &e) {
        // Nothing half-built reaches the preview or the printer.
        if (started)
            document.KillDoc();
        document.setTextColor(0);
        printed = printedBefore;
        progress.reset();
        PRJ_ShowError(e, QStringLiteral("Fehler beim Urkundendruck!"), QStringLiteral("PU_PrintUrkunde"));
    }
}

#include "certificates/singlecertificates.h"

#include "certificates/certificatepage.h"
#include "certificates/feldkatalog.h"
#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "lists/classplaces.h"
#include "lists/listfilter.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>

namespace {

// Column positions of the finish query, looked up once for all rows.
class FinishColumns {
public:
    explicit FinishColumns(const dao::Recordset &rs) : m_rs(rs) {}
    int operator()(const char *name) const { return m_rs.fieldIndex(QString::fromUtf8(name)); }

private:
    const dao::Recordset &m_rs;
};

// A fee as the currency field holds it, in ten-thousandths; Null or blank is 0.
qint64 currencyOf(const QVariant &value)
{
    const QString text = PRJ_NzZero(value);
    if (text == QLatin1String("0"))
        return 0;
    return roundToWhole(value.toDouble() * 10000.0);
}

bool flagOf(const QVariant &value)
{
    return !value.isNull() && value.toBool();
}

// The finishers of the race that pass the list filter, in the query's order,
// with their class places among those finishers.
TeilnehmerErgebnisse loadFinishers(qint32 eventKey, qint32 laRef, const ListFilter &filter)
{
    TeilnehmerErgebnisse rows;
    const bool gross = PRJ_IsBruttoWertung();
    dao::QueryDef def = storedQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN");
    def.setParameter(QStringLiteral("iVA_REF"), eventKey);
    def.setParameter(QStringLiteral("iLA_REF"), laRef);
    const dao::Recordset rs = def.openRecordset();
    if (rs.recordCount() == 0)
        return rows;

    const ListFilterColumns filterColumns(rs);
    const FinishColumns c(rs);
    const int wtRef = c("Wertung.WT_REF"), startNr = c("Wertung.WT_StartNr"), zeit = c("Wertung.WT_Zeit");
    const int millSek = c("Wertung.WT_MillSek"), millSekNetto = c("Wertung.WT_MillSekNetto");
    const int bezahlt = c("Wertung.WT_Bezahlt"), porto = c("Wertung.WT_PortoBezahlt");
    const int titel = c("Wertung.WT_Titelverteidiger"), laKey = c("Wertung.LA_REF");
    const int tnRef = c("Teilnehmer.TN_REF"), vorname = c("Teilnehmer.TN_Vorname"), zuname = c("Teilnehmer.TN_Zuname");
    const int geschlecht = c("Teilnehmer.TN_Geschlecht"), jahrgang = c("Teilnehmer.TN_Jahrgang");
    const int strasse = c("Teilnehmer.TN_Straße"), plz = c("Teilnehmer.TN_Plz"), ort = c("Teilnehmer.TN_Ort");
    const int tel = c("Teilnehmer.TN_Tel"), startpass = c("Teilnehmer.TN_StartpassNr");
    const int zusatz = c("Teilnehmer.TN_Zusatzinfo");
    const int veNummer = c("Verein.VE_Nummer"), veName = c("Verein.VE_Name"), veLv = c("Verein.VE_Landesverbände");
    const int veAnsprech = c("Verein.VE_Ansprechpartner"), veStrasse = c("Verein.VE_Straße");
    const int vePlz = c("Verein.VE_Plz"), veOrt = c("Verein.VE_Ort"), veTel = c("Verein.VE_Tel");
    const int veFax = c("Verein.VE_Fax"), veMail = c("Verein.VE_EMail"), veHttp = c("Verein.VE_Http");
    const int klRef = c("Altersklasse.KL_REF"), klSort = c("Altersklasse.KL_SortIndex"), klKz = c("Altersklasse.KL_Kz");
    const int klBesch = c("Altersklasse.KL_Beschreibung"), klSex = c("Altersklasse.KL_Geschlecht");
    const int klVon = c("Altersklasse.KL_JGvon"), klBis = c("Altersklasse.KL_JGbis");
    const int klGeld = c("Altersklasse.KL_Startgeld"), klMeister = c("Altersklasse.KL_MeisterZeit");
    const int diKz = c("Disziplin.DI_Kz"), diBesch = c("Disziplin.DI_Besch");
    const int vaName = c("Veranstaltung.VA_Name"), vaOrt = c("Veranstaltung.VA_Ort");
    const int vaDatum = c("Veranstaltung.VA_Datum"), laName = c("Lauf.LA_Name");
    const int laAuto = c("Lauf.LA_AutoStartNr"), laVon = c("Lauf.LA_NKG_von"), laBis = c("Lauf.LA_NKG_bis");

    const Resolution ranking = rankingResolution();
    ClassPlaceCounter classPlaces;
    rows.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &f : rs.rows()) {
        if (!passesListFilter(filter, filterColumns.fieldsOf(f)))
            continue;
        TeilnehmerErgebnis r;
        r.WT_REF = PRJ_NzLong(f[std::size_t(wtRef)]);
        r.WT_StartNr = PRJ_NzLong(f[std::size_t(startNr)]);
        r.WT_Zeit = f[std::size_t(zeit)].toString();
        r.WT_MillSek = PRJ_NzLong(f[std::size_t(millSek)]);
        r.WT_MillSekNetto = PRJ_NzLong(f[std::size_t(millSekNetto)]);
        r.MillSekBasis = gross ? r.WT_MillSek : r.WT_MillSekNetto;
        r.ZeitReduziert = qint32(millSekToUnit(r.MillSekBasis, ranking));
        r.WT_Bezahlt = flagOf(f[std::size_t(bezahlt)]);
        r.WT_PortoBezahlt = flagOf(f[std::size_t(porto)]);
        r.WT_Titelverteidiger = flagOf(f[std::size_t(titel)]);
        r.TN_REF = PRJ_NzLong(f[std::size_t(tnRef)]);
        r.TN_Vorname = PRJ_NzStr(f[std::size_t(vorname)]);
        r.TN_Zuname = PRJ_NzStr(f[std::size_t(zuname)]);
        r.TN_Geschlecht = PRJ_NzStr(f[std::size_t(geschlecht)]);
        r.TN_Jahrgang = PRJ_NzLong(f[std::size_t(jahrgang)]);
        r.TN_Straße = PRJ_NzStr(f[std::size_t(strasse)]);
        r.TN_Plz = PRJ_NzStr(f[std::size_t(plz)]);
        r.TN_Ort = PRJ_NzStr(f[std::size_t(ort)]);
        r.TN_Tel = PRJ_NzStr(f[std::size_t(tel)]);
        r.TN_StartpassNr = PRJ_NzStr(f[std::size_t(startpass)]);
        r.TN_Zusatzinfo = PRJ_NzStr(f[std::size_t(zusatz)]);
        r.VE_Nummer = PRJ_NzLong(f[std::size_t(veNummer)]);
        r.VE_Name = PRJ_NzStr(f[std::size_t(veName)]);
        r.VE_Landesverbände = PRJ_NzStr(f[std::size_t(veLv)]);
        r.VE_Ansprechpartner = PRJ_NzStr(f[std::size_t(veAnsprech)]);
        r.VE_Straße = PRJ_NzStr(f[std::size_t(veStrasse)]);
        r.VE_Plz = PRJ_NzStr(f[std::size_t(vePlz)]);
        r.VE_Ort = PRJ_NzStr(f[std::size_t(veOrt)]);
        r.VE_Tel = PRJ_NzStr(f[std::size_t(veTel)]);
        r.VE_Fax = PRJ_NzStr(f[std::size_t(veFax)]);
        r.VE_EMail = PRJ_NzStr(f[std::size_t(veMail)]);
        r.VE_Http = PRJ_NzStr(f[std::size_t(veHttp)]);
        r.KL_REF = QString::number(PRJ_NzLong(f[std::size_t(klRef)]));
        r.KL_SortIndex = PRJ_NzLong(f[std::size_t(klSort)]);
        r.KL_Kz = PRJ_NzStr(f[std::size_t(klKz)]);
        r.KL_Beschreibung = PRJ_NzStr(f[std::size_t(klBesch)]);
        r.KL_Geschlecht = PRJ_NzStr(f[std::size_t(klSex)]);
        r.KL_JGvon = PRJ_NzLong(f[std::size_t(klVon)]);
        r.KL_JGbis = PRJ_NzLong(f[std::size_t(klBis)]);
        r.KL_Startgeld = currencyOf(f[std::size_t(klGeld)]);
        r.KL_MeisterZeit = PRJ_NzStr(f[std::size_t(klMeister)]);
        r.DI_Kz = PRJ_NzStr(f[std::size_t(diKz)]);
        r.DI_Besch = PRJ_NzStr(f[std::size_t(diBesch)]);
        r.VA_Name = PRJ_NzStr(f[std::size_t(vaName)]);
        r.VA_Ort = PRJ_NzStr(f[std::size_t(vaOrt)]);
        r.VA_Datum = f[std::size_t(vaDatum)].toDateTime();
        r.LA_REF = PRJ_NzLong(f[std::size_t(laKey)]);
        r.LA_Name = PRJ_NzStr(f[std::size_t(laName)]);
        r.LA_AutoStartNr = flagOf(f[std::size_t(laAuto)]);
        r.LA_NKG_von = PRJ_NzLong(f[std::size_t(laVon)]);
        r.LA_NKG_bis = PRJ_NzLong(f[std::size_t(laBis)]);
        r.WT_Platz = classPlaces.next(r.KL_REF, r.ZeitReduziert);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Overall, men's and women's places: the finish order by the time of the
// scoring basis, equal reduced times sharing a place. The rows keep their
// order.
void assignOverallPlaces(TeilnehmerErgebnisse &rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].MillSekBasis < rows[b].MillSekBasis; });
    ClassPlaceCounter overall, men, women;
    for (const std::size_t i : order) {
        TeilnehmerErgebnis &r = rows[i];
        r.PlatzGesamt = overall.next(QString(), r.ZeitReduziert);
        if (r.TN_Geschlecht == QLatin1String("m"))
            r.PlatzMaennlich = men.next(QString(), r.ZeitReduziert);
        else if (r.TN_Geschlecht == QLatin1String("w"))
            r.PlatzWeiblich = women.next(QString(), r.ZeitReduziert);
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
                     const QString &association, bool startPass, bool district, bool county, const QString &specialCode,
                     qint32 placeFrom, qint32 placeTo, qint32 sortKey, const QString &sexCode, bool &printed,
                     const QString &refClubNumber)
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
        const ListFilter filter =
            ListFilter::fromArguments(startPass, district, county, specialCode, association, refClubNumber);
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
            PU_PrintUrkundeHintergrund(document, layout.background);
            const SplitTimes splits(row.WT_REF);
            progress->step();
            for (const Urkundenzeile &line : lines) {
                row.ZeilenText = line.UKZ_DefaultText;
                PU_PrintUrkundeZeile(document, line, lineValue(line, row, splits, sexCode, templates), layout.blockX,
                                     layout.blockY);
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

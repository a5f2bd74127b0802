#include "lists/ResultRowReader.h"

#include "core/nz.h"
#include "db/entryroutines.h"
#include "platform/dao/dao.h"

namespace {

// A fee as the currency field holds it, in ten-thousandths; Null or blank is 0.
qint64 currencyOf(const QVariant &value)
{
    if (PRJ_NzZero(value) == QLatin1String("0"))
        return 0;
    return roundToWhole(value.toDouble() * 10000.0);
}

bool flagOf(const QVariant &value)
{
    return !value.isNull() && value.toBool();
}

QString storedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

ResultRowReader::ResultRowReader(const dao::Recordset &rs, unsigned fields, Texts texts, bool gross)
    : m_fields(fields), m_texts(texts)
{
    auto c = [&rs](const char *name) { return rs.fieldIndex(QString::fromUtf8(name)); };
    m_startNr = c("Wertung.WT_StartNr");
    m_surname = c("Teilnehmer.TN_Vorname");
    m_firstName = c("Teilnehmer.TN_Zuname");
    m_birthYear = c("Teilnehmer.TN_Jahrgang");
    m_club = c("Verein.VE_Name");
    m_classCode = c("Altersklasse.KL_Kz");
    m_classDescription = c("Altersklasse.KL_Beschreibung");
    m_discipline = c("Disziplin.DI_Besch");
    m_eventName = c("Veranstaltung.VA_Name");
    m_eventPlace = c("Veranstaltung.VA_Ort");
    m_raceName = c("Lauf.LA_Name");
    if (fields & Finish) {
        m_timeText = c("Wertung.WT_Zeit");
        m_place = c("Wertung.WT_Platz");
        m_basis = c(gross ? "Wertung.WT_MillSek" : "Wertung.WT_MillSekNetto");
        if (fields & WholeSeconds)
            m_seconds = c("Wertung.WT_Sekunden");
        else
            m_ranking = rankingResolution();
        m_sex = c("Teilnehmer.TN_Geschlecht");
        m_classKey = c("Altersklasse.KL_REF");
        m_sortIndex = c("Altersklasse.KL_SortIndex");
        m_eventDate = c("Veranstaltung.VA_Datum");
    }
    if (fields & EntryKey)
        m_entryKey = c("Wertung.WT_REF");
    if (fields & StartInfo) {
        m_titleDefender = c("Wertung.WT_Titelverteidiger");
        m_info = c("Teilnehmer.TN_Zusatzinfo");
    }
    if (fields & Details) {
        m_grossMs = c("Wertung.WT_MillSek");
        m_netMs = c("Wertung.WT_MillSekNetto");
        m_paid = c("Wertung.WT_Bezahlt");
        m_postage = c("Wertung.WT_PortoBezahlt");
        m_street = c("Teilnehmer.TN_Straße");
        m_postcode = c("Teilnehmer.TN_Plz");
        m_town = c("Teilnehmer.TN_Ort");
        m_phone = c("Teilnehmer.TN_Tel");
        m_startPass = c("Teilnehmer.TN_StartpassNr");
        m_clubNumber = c("Verein.VE_Nummer");
        m_associations = c("Verein.VE_Landesverbände");
        m_contact = c("Verein.VE_Ansprechpartner");
        m_clubStreet = c("Verein.VE_Straße");
        m_clubPostcode = c("Verein.VE_Plz");
        m_clubTown = c("Verein.VE_Ort");
        m_clubPhone = c("Verein.VE_Tel");
        m_clubFax = c("Verein.VE_Fax");
        m_clubMail = c("Verein.VE_EMail");
        m_clubWeb = c("Verein.VE_Http");
        m_classSex = c("Altersklasse.KL_Geschlecht");
        m_yearFrom = c("Altersklasse.KL_JGvon");
        m_yearTo = c("Altersklasse.KL_JGbis");
        m_fee = c("Altersklasse.KL_Startgeld");
        m_disciplineCode = c("Disziplin.DI_Kz");
        m_raceKey = c("Wertung.LA_REF");
    }
    if (fields & Certificate) {
        m_participantKey = c("Teilnehmer.TN_REF");
        m_recordTime = c("Altersklasse.KL_MeisterZeit");
        m_autoStartNr = c("Lauf.LA_AutoStartNr");
        m_startNrFrom = c("Lauf.LA_NKG_von");
        m_startNrTo = c("Lauf.LA_NKG_bis");
    }
    if (fields & ClubKey)
        m_clubKey = c("Verein.VE_REF");
    if (fields & Attribute)
        m_attribute = c("Wertung.WT_AttribExt");
}

QString ResultRowReader::text(const std::vector<QVariant> &row, int column) const
{
    const QVariant &value = row[std::size_t(column)];
    return m_texts == Texts::Trimmed ? PRJ_NzStr(value) : storedText(value);
}

TeilnehmerErgebnis ResultRowReader::read(const std::vector<QVariant> &f) const
{
    auto at = [&f](int column) -> const QVariant & { return f[std::size_t(column)]; };
    TeilnehmerErgebnis r;
    r.WT_StartNr = PRJ_NzLong(at(m_startNr));
    r.noStartNr = at(m_startNr).isNull();
    r.TN_Vorname = text(f, m_surname);
    r.TN_Zuname = text(f, m_firstName);
    r.TN_Jahrgang = PRJ_NzLong(at(m_birthYear));
    r.VE_Name = text(f, m_club);
    r.KL_Kz = text(f, m_classCode);
    r.KL_Beschreibung = text(f, m_classDescription);
    r.DI_Besch = text(f, m_discipline);
    r.VA_Name = text(f, m_eventName);
    r.VA_Ort = text(f, m_eventPlace);
    r.LA_Name = text(f, m_raceName);
    if (m_fields & Finish) {
        r.WT_Zeit = storedText(at(m_timeText));
        r.WT_Platz = PRJ_NzLong(at(m_place));
        r.MillSekBasis = PRJ_NzLong(at(m_basis));
        r.ZeitReduziert = m_seconds >= 0 ? PRJ_NzLong(at(m_seconds)) : qint32(millSekToUnit(r.MillSekBasis, m_ranking));
        r.TN_Geschlecht = text(f, m_sex);
        r.KL_REF = QString::number(PRJ_NzLong(at(m_classKey)));
        r.KL_SortIndex = PRJ_NzLong(at(m_sortIndex));
        r.VA_Datum = at(m_eventDate).isNull() ? QDateTime() : at(m_eventDate).toDateTime();
    }
    if (m_fields & EntryKey)
        r.WT_REF = PRJ_NzLong(at(m_entryKey));
    if (m_fields & StartInfo) {
        r.WT_Titelverteidiger = flagOf(at(m_titleDefender));
        r.TN_Zusatzinfo = text(f, m_info);
    }
    if (m_fields & Details) {
        r.WT_MillSek = PRJ_NzLong(at(m_grossMs));
        r.WT_MillSekNetto = PRJ_NzLong(at(m_netMs));
        r.WT_Bezahlt = flagOf(at(m_paid));
        r.WT_PortoBezahlt = flagOf(at(m_postage));
        r.TN_Straße = text(f, m_street);
        r.TN_Plz = text(f, m_postcode);
        r.TN_Ort = text(f, m_town);
        r.TN_Tel = text(f, m_phone);
        r.TN_StartpassNr = text(f, m_startPass);
        r.VE_Nummer = PRJ_NzLong(at(m_clubNumber));
        r.VE_Landesverbände = text(f, m_associations);
        r.VE_Ansprechpartner = text(f, m_contact);
        r.VE_Straße = text(f, m_clubStreet);
        r.VE_Plz = text(f, m_clubPostcode);
        r.VE_Ort = text(f, m_clubTown);
        r.VE_Tel = text(f, m_clubPhone);
        r.VE_Fax = text(f, m_clubFax);
        r.VE_EMail = text(f, m_clubMail);
        r.VE_Http = text(f, m_clubWeb);
        r.KL_Geschlecht = text(f, m_classSex);
        r.KL_JGvon = PRJ_NzLong(at(m_yearFrom));
        r.KL_JGbis = PRJ_NzLong(at(m_yearTo));
        r.KL_Startgeld = currencyOf(at(m_fee));
        r.DI_Kz = text(f, m_disciplineCode);
        r.LA_REF = PRJ_NzLong(at(m_raceKey));
    }
    if (m_fields & Certificate) {
        r.TN_REF = PRJ_NzLong(at(m_participantKey));
        r.KL_MeisterZeit = text(f, m_recordTime);
        r.LA_AutoStartNr = flagOf(at(m_autoStartNr));
        r.LA_NKG_von = PRJ_NzLong(at(m_startNrFrom));
        r.LA_NKG_bis = PRJ_NzLong(at(m_startNrTo));
    }
    if (m_fields & ClubKey)
        r.VE_REF = PRJ_NzLong(at(m_clubKey));
    if (m_fields & Attribute)
        r.WT_AttribExt = storedText(at(m_attribute));
    return r;
}

void takeRelayParts(TeilnehmerErgebnis &row)
{
    const AttribExtWerte relay = PRJ_ParseAttribExt(row.WT_AttribExt);
    row.StaffelPosition = relay.StaffelPosition;
    row.StaffelName = relay.StaffelName;
    row.StaffelStartNr = relay.StaffelStartNr;
    row.StaffelSoWe = relay.StaffelSoWe;
}

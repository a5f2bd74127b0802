#include "teams/entryrows.h"

#include "core/nz.h"
#include "core/timetext.h"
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

} // namespace

EntryRowReader::EntryRowReader(const dao::Recordset &rs)
{
    auto c = [&rs](const char *name) { return std::size_t(rs.fieldIndex(QString::fromUtf8(name))); };
    m_startNr = c("Wertung.WT_StartNr");
    m_zeit = c("Wertung.WT_Zeit");
    m_sekunden = c("Wertung.WT_Sekunden");
    m_millSek = c("Wertung.WT_MillSek");
    m_millSekNetto = c("Wertung.WT_MillSekNetto");
    m_platz = c("Wertung.WT_Platz");
    m_bezahlt = c("Wertung.WT_Bezahlt");
    m_porto = c("Wertung.WT_PortoBezahlt");
    m_titel = c("Wertung.WT_Titelverteidiger");
    m_attrib = c("Wertung.WT_AttribExt");
    m_tnVorname = c("TN_Vorname");
    m_tnZuname = c("TN_Zuname");
    m_tnGeschlecht = c("TN_Geschlecht");
    m_tnJahrgang = c("TN_Jahrgang");
    m_tnStrasse = c("TN_Straße");
    m_tnPlz = c("TN_Plz");
    m_tnOrt = c("TN_Ort");
    m_tnTel = c("TN_Tel");
    m_tnPass = c("TN_StartpassNr");
    m_tnInfo = c("TN_Zusatzinfo");
    m_veRef = c("Verein.VE_REF");
    m_veNummer = c("VE_Nummer");
    m_veName = c("VE_Name");
    m_veVerbaende = c("VE_Landesverbände");
    m_veAnsprech = c("VE_Ansprechpartner");
    m_veStrasse = c("VE_Straße");
    m_vePlz = c("VE_Plz");
    m_veOrt = c("VE_Ort");
    m_veTel = c("VE_Tel");
    m_veFax = c("VE_Fax");
    m_veMail = c("VE_EMail");
    m_veHttp = c("VE_Http");
    m_klRef = c("Wertung.KL_REF");
    m_klSort = c("KL_SortIndex");
    m_klKz = c("KL_Kz");
    m_klBesch = c("KL_Beschreibung");
    m_klGeschlecht = c("KL_Geschlecht");
    m_klVon = c("KL_JGvon");
    m_klBis = c("KL_JGbis");
    m_klGeld = c("KL_Startgeld");
    m_diKz = c("DI_Kz");
    m_diBesch = c("DI_Besch");
    m_vaName = c("VA_Name");
    m_vaOrt = c("VA_Ort");
    m_vaDatum = c("VA_Datum");
    m_laRef = c("Lauf.LA_REF");
    m_laName = c("LA_Name");
}

TeilnehmerErgebnis EntryRowReader::read(const std::vector<QVariant> &f, bool gross) const
{
    TeilnehmerErgebnis r;
    r.WT_StartNr = PRJ_NzLong(f[m_startNr]);
    r.WT_Zeit = f[m_zeit].isNull() ? QString() : f[m_zeit].toString();
    r.WT_MillSek = PRJ_NzLong(f[m_millSek]);
    r.WT_MillSekNetto = PRJ_NzLong(f[m_millSekNetto]);
    r.MillSekBasis = gross ? r.WT_MillSek : r.WT_MillSekNetto;
    r.ZeitReduziert = PRJ_NzLong(f[m_sekunden]);
    r.WT_Platz = PRJ_NzLong(f[m_platz]);
    r.WT_Bezahlt = flagOf(f[m_bezahlt]);
    r.WT_PortoBezahlt = flagOf(f[m_porto]);
    r.WT_Titelverteidiger = flagOf(f[m_titel]);
    r.WT_AttribExt = f[m_attrib].isNull() ? QString() : f[m_attrib].toString();
    r.TN_Vorname = PRJ_NzStr(f[m_tnVorname]);
    r.TN_Zuname = PRJ_NzStr(f[m_tnZuname]);
    r.TN_Geschlecht = PRJ_NzStr(f[m_tnGeschlecht]);
    r.TN_Jahrgang = PRJ_NzLong(f[m_tnJahrgang]);
    r.TN_Straße = PRJ_NzStr(f[m_tnStrasse]);
    r.TN_Plz = PRJ_NzStr(f[m_tnPlz]);
    r.TN_Ort = PRJ_NzStr(f[m_tnOrt]);
    r.TN_Tel = PRJ_NzStr(f[m_tnTel]);
    r.TN_StartpassNr = PRJ_NzStr(f[m_tnPass]);
    r.TN_Zusatzinfo = PRJ_NzStr(f[m_tnInfo]);
    r.VE_REF = PRJ_NzLong(f[m_veRef]);
    r.VE_Nummer = PRJ_NzLong(f[m_veNummer]);
    r.VE_Name = PRJ_NzStr(f[m_veName]);
    r.VE_Landesverbände = PRJ_NzStr(f[m_veVerbaende]);
    r.VE_Ansprechpartner = PRJ_NzStr(f[m_veAnsprech]);
    r.VE_Straße = PRJ_NzStr(f[m_veStrasse]);
    r.VE_Plz = PRJ_NzStr(f[m_vePlz]);
    r.VE_Ort = PRJ_NzStr(f[m_veOrt]);
    r.VE_Tel = PRJ_NzStr(f[m_veTel]);
    r.VE_Fax = PRJ_NzStr(f[m_veFax]);
    r.VE_EMail = PRJ_NzStr(f[m_veMail]);
    r.VE_Http = PRJ_NzStr(f[m_veHttp]);
    r.KL_REF = QString::number(PRJ_NzLong(f[m_klRef]));
    r.KL_SortIndex = PRJ_NzLong(f[m_klSort]);
    r.KL_Kz = PRJ_NzStr(f[m_klKz]);
    r.KL_Beschreibung = PRJ_NzStr(f[m_klBesch]);
    r.KL_Geschlecht = PRJ_NzStr(f[m_klGeschlecht]);
    r.KL_JGvon = PRJ_NzLong(f[m_klVon]);
    r.KL_JGbis = PRJ_NzLong(f[m_klBis]);
    r.KL_Startgeld = currencyOf(f[m_klGeld]);
    r.DI_Kz = PRJ_NzStr(f[m_diKz]);
    r.DI_Besch = PRJ_NzStr(f[m_diBesch]);
    r.VA_Name = PRJ_NzStr(f[m_vaName]);
    r.VA_Ort = PRJ_NzStr(f[m_vaOrt]);
    r.VA_Datum = f[m_vaDatum].isNull() ? QDateTime() : f[m_vaDatum].toDateTime();
    r.LA_REF = PRJ_NzLong(f[m_laRef]);
    r.LA_Name = PRJ_NzStr(f[m_laName]);
    return r;
}

TeilnehmerErgebnis memberRowOf(const TeilnehmerErgebnis &row)
{
    TeilnehmerErgebnis m = row;
    m.Sortierschluessel.clear();
    m.VE_REF = 0;
    m.KL_REF.clear();
    m.VA_Name.clear();
    m.VA_Ort.clear();
    m.VA_Datum = QDateTime();
    m.LA_REF = 0;
    m.LA_Name.clear();
    m.StaffelName.clear();
    m.StaffelPosition = 0;
    m.StaffelStartNr = 0;
    return m;
}

QString shortDateText(const QDateTime &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

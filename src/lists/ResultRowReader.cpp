/*
 * Turns one row of query values into a TeilnehmerErgebnis by tables that pair a column name with a
 * member pointer. The constructors look up the names once and keep, per value type, the slots that
 * the requested field sets call for; columns whose values need more than a plain conversion are
 * held as separate indexes. readInto then works by position alone, so it must be given rows of the
 * result that the reader was made with. Both sides walk the text slots in the same order, because
 * the texts of the previous row are remembered by that order.
 */
#include "lists/ResultRowReader.h"

#include "core/nz.h"
#include "db/entryroutines.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <algorithm>

namespace {

using Row = TeilnehmerErgebnis;

// Which column fills which member, and with which field set (0: every reader).
template <typename T> struct Column {
    // UTF-8, since some names hold ß or ä; both public constructors convert with
    // QString::fromUtf8.
    const char *name;
    T Row::*member;
    unsigned fields;
};

// As 0 shares no bit with any field set, slotsOf has to test for it separately.
constexpr unsigned kAll = 0;
constexpr unsigned kFinish = ResultRowReader::Finish;
constexpr unsigned kStartInfo = ResultRowReader::StartInfo;
constexpr unsigned kDetails = ResultRowReader::Details;
constexpr unsigned kCertificate = ResultRowReader::Certificate;

// Texts read as the reader's text reading says.
const Column<QString> kTexts[] = {
    {"Teilnehmer.TN_Vorname", &Row::TN_Vorname, kAll},
    {"Teilnehmer.TN_Zuname", &Row::TN_Zuname, kAll},
    {"Verein.VE_Name", &Row::VE_Name, kAll},
    {"Altersklasse.KL_Kz", &Row::KL_Kz, kAll},
    {"Altersklasse.KL_Beschreibung", &Row::KL_Beschreibung, kAll},
    {"Disziplin.DI_Besch", &Row::DI_Besch, kAll},
    {"Veranstaltung.VA_Name", &Row::VA_Name, kAll},
    {"Veranstaltung.VA_Ort", &Row::VA_Ort, kAll},
    {"Lauf.LA_Name", &Row::LA_Name, kAll},
    {"Teilnehmer.TN_Geschlecht", &Row::TN_Geschlecht, kFinish},
    {"Teilnehmer.TN_Zusatzinfo", &Row::TN_Zusatzinfo, kStartInfo},
    {"Teilnehmer.TN_Straße", &Row::TN_Straße, kDetails},
    {"Teilnehmer.TN_Plz", &Row::TN_Plz, kDetails},
    {"Teilnehmer.TN_Ort", &Row::TN_Ort, kDetails},
    {"Teilnehmer.TN_Tel", &Row::TN_Tel, kDetails},
    {"Teilnehmer.TN_StartpassNr", &Row::TN_StartpassNr, kDetails},
    {"Verein.VE_Landesverbände", &Row::VE_Landesverbände, kDetails},
    {"Verein.VE_Ansprechpartner", &Row::VE_Ansprechpartner, kDetails},
    {"Verein.VE_Straße", &Row::VE_Straße, kDetails},
    {"Verein.VE_Plz", &Row::VE_Plz, kDetails},
    {"Verein.VE_Ort", &Row::VE_Ort, kDetails},
    {"Verein.VE_Tel", &Row::VE_Tel, kDetails},
    {"Verein.VE_Fax", &Row::VE_Fax, kDetails},
    {"Verein.VE_EMail", &Row::VE_EMail, kDetails},
    {"Verein.VE_Http", &Row::VE_Http, kDetails},
    {"Altersklasse.KL_Geschlecht", &Row::KL_Geschlecht, kDetails},
    {"Disziplin.DI_Kz", &Row::DI_Kz, kDetails},
    {"Altersklasse.KL_MeisterZeit", &Row::KL_MeisterZeit, kCertificate},
};

// Texts read as stored whatever the reader's text reading: Null "".
const Column<QString> kStoredTexts[] = {
    {"Wertung.WT_Zeit", &Row::WT_Zeit, kFinish},
    {"Wertung.WT_AttribExt", &Row::WT_AttribExt, ResultRowReader::Attribute},
};

// Numbers through PRJ_NzLong: Null 0.
const Column<qint32> kNumbers[] = {
    {"Wertung.WT_StartNr", &Row::WT_StartNr, kAll},
    {"Teilnehmer.TN_Jahrgang", &Row::TN_Jahrgang, kAll},
    {"Wertung.WT_Platz", &Row::WT_Platz, kFinish},
    {"Altersklasse.KL_SortIndex", &Row::KL_SortIndex, kFinish},
    {"Wertung.WT_REF", &Row::WT_REF, ResultRowReader::EntryKey},
    {"Wertung.WT_MillSek", &Row::WT_MillSek, kDetails},
    {"Wertung.WT_MillSekNetto", &Row::WT_MillSekNetto, kDetails},
    {"Verein.VE_Nummer", &Row::VE_Nummer, kDetails},
    {"Altersklasse.KL_JGvon", &Row::KL_JGvon, kDetails},
    {"Altersklasse.KL_JGbis", &Row::KL_JGbis, kDetails},
    {"Wertung.LA_REF", &Row::LA_REF, kDetails},
    {"Teilnehmer.TN_REF", &Row::TN_REF, kCertificate},
    {"Lauf.LA_NKG_von", &Row::LA_NKG_von, kCertificate},
    {"Lauf.LA_NKG_bis", &Row::LA_NKG_bis, kCertificate},
    {"Verein.VE_REF", &Row::VE_REF, ResultRowReader::ClubKey},
};

// Yes/No fields: Null False.
const Column<bool> kFlags[] = {
    {"Wertung.WT_Titelverteidiger", &Row::WT_Titelverteidiger, kStartInfo},
    {"Wertung.WT_Bezahlt", &Row::WT_Bezahlt, kDetails},
    {"Wertung.WT_PortoBezahlt", &Row::WT_PortoBezahlt, kDetails},
    {"Lauf.LA_AutoStartNr", &Row::LA_AutoStartNr, kCertificate},
};

// Looks up only the entries it keeps, so a query may lack the columns of field sets nobody asked
// for. The slots keep the order of the table.
template <typename T, std::size_t N, typename ColumnOf>
std::vector<ResultRowReader::Slot<T>> slotsOf(const ColumnOf &columnOf, const Column<T> (&table)[N], unsigned fields)
{
    std::vector<ResultRowReader::Slot<T>> found;
    // With Finish | EntryKey (1 | 2 = 3), TN_Geschlecht (1) is kept because 3 & 1 is not 0, while
    // TN_Zusatzinfo (4) is left out because 3 & 4 is 0.
    for (const Column<T> &c : table)
        if (c.fields == kAll || (fields & c.fields))
            found.push_back({columnOf(c.name), c.member});
    return found;
}

template <typename T>
void addColumns(std::vector<std::size_t> &columns, const std::vector<ResultRowReader::Slot<T>> &found)
{
    for (const ResultRowReader::Slot<T> &s : found)
        columns.push_back(s.column);
}

// Unlike the trimmed reading, this leaves outer blanks in place, and a Null becomes a null
// QString.
QString storedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A text equal to the one its column held in the row read before is taken as
// a copy of that one: rows come grouped by race and class, and a reader of a
// whole event then holds one race, class and club text for a group instead of
// one for every row.
const QString &sharedText(QString &last, QString &&text)
{
    // QString compares a null and an empty text as equal, so isNull is compared too; otherwise a
    // null text could come back as an empty one or the reverse.
    if (text != last || text.isNull() != last.isNull())
        last = std::move(text);
    // Assigning this to a member shares the character data of `last` through QString's implicit
    // sharing, and the newly made equal text is dropped.
    return last;
}

} // namespace

// The lambda holds rs by reference, but it is used only while the constructor runs; the reader
// keeps column positions, not the recordset.
ResultRowReader::ResultRowReader(const dao::Recordset &rs, unsigned fields, Texts texts, bool gross)
    : ResultRowReader([&rs](const char *name) { return std::size_t(rs.fieldIndex(QString::fromUtf8(name))); }, fields,
                      texts, gross)
{
}

ResultRowReader::ResultRowReader(const dao::Cursor &rows, unsigned fields, Texts texts, bool gross)
    : ResultRowReader([&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); },
                      fields, texts, gross)
{
}

// WT_StartNr is looked up twice: the number slot turns Null into 0, and m_startNr lets readInto
// still tell a Null from a stored 0.
ResultRowReader::ResultRowReader(const ColumnOf &c, unsigned fields, Texts texts, bool gross)
    : m_fields(fields), m_texts(texts), m_textSlots(slotsOf(c, kTexts, fields)),
      m_storedTextSlots(slotsOf(c, kStoredTexts, fields)), m_numberSlots(slotsOf(c, kNumbers, fields)),
      m_flagSlots(slotsOf(c, kFlags, fields)), m_startNr(c("Wertung.WT_StartNr"))
{
    // Without Finish these indexes stay 0, which is also a valid column, so every later use of
    // them must test the same field bits.
    if (fields & Finish) {
        m_basis = c(gross ? "Wertung.WT_MillSek" : "Wertung.WT_MillSekNetto");
        m_classKey = c("Altersklasse.KL_REF");
        m_eventDate = c("Veranstaltung.VA_Datum");
        // Either m_seconds or m_ranking is set, never both. The ranking resolution is taken once
        // here, so all rows of this reader are reduced alike.
        if (fields & WholeSeconds)
            m_seconds = c("Wertung.WT_Sekunden");
        else
            m_ranking = rankingResolution();
    }
    if (fields & Details)
        m_fee = c("Altersklasse.KL_Startgeld");
    addColumns(m_columns, m_textSlots);
    addColumns(m_columns, m_storedTextSlots);
    addColumns(m_columns, m_numberSlots);
    addColumns(m_columns, m_flagSlots);
    m_columns.push_back(m_startNr);
    if (fields & Finish)
        m_columns.insert(m_columns.end(), {m_basis, m_classKey, m_eventDate});
    // The same condition as for the lookup above, else the unset index would add column 0.
    if ((fields & Finish) && (fields & WholeSeconds))
        m_columns.push_back(m_seconds);
    if (fields & Details)
        m_columns.push_back(m_fee);
    // std::unique drops only neighbouring duplicates, hence the sort. Duplicates do occur: if
    // WT_StartNr is column 3, it comes from its number slot and from m_startNr, and 3, 1, 3
    // becomes 1, 3.
    std::sort(m_columns.begin(), m_columns.end());
    m_columns.erase(std::unique(m_columns.begin(), m_columns.end()), m_columns.end());
    // One text per slot and one more for the class key. Finish | EntryKey gives 10 text slots and
    // 1 stored slot, so 12 texts with the class key at index 11.
    m_lastTexts.resize(m_textSlots.size() + m_storedTextSlots.size() + 1);
}

TeilnehmerErgebnis ResultRowReader::read(const std::vector<QVariant> &row) const
{
    TeilnehmerErgebnis r;
    readInto(row, r);
    return r;
}

// Although const, this updates m_lastTexts, so two threads must not read through the same reader
// at once.
TeilnehmerErgebnis &ResultRowReader::readInto(const std::vector<QVariant> &f, TeilnehmerErgebnis &r) const
{
    // Runs on through both text loops and ends at the place of the class key. A new text loop must
    // come in here and in the size set by the constructor alike.
    std::size_t last = 0;
    for (const Slot<QString> &s : m_textSlots)
        r.*s.member = sharedText(m_lastTexts[last++],
                                 m_texts == Texts::Trimmed ? PRJ_NzStr(f[s.column]) : storedText(f[s.column]));
    for (const Slot<QString> &s : m_storedTextSlots)
        r.*s.member = sharedText(m_lastTexts[last++], storedText(f[s.column]));
    for (const Slot<qint32> &s : m_numberSlots)
        r.*s.member = PRJ_NzLong(f[s.column]);
    for (const Slot<bool> &s : m_flagSlots)
        r.*s.member = !f[s.column].isNull() && f[s.column].toBool();
    r.noStartNr = f[m_startNr].isNull();
    if (m_fields & Finish) {
        // The basis must be set first, because the reduced time is worked out from it unless
        // WholeSeconds takes the stored seconds.
        r.MillSekBasis = PRJ_NzLong(f[m_basis]);
        r.ZeitReduziert =
            m_fields & WholeSeconds ? PRJ_NzLong(f[m_seconds]) : qint32(millSekToUnit(r.MillSekBasis, m_ranking));
        // Through a number to text, so a Null class key becomes "0" and all such rows share one
        // key.
        r.KL_REF = sharedText(m_lastTexts[last], QString::number(PRJ_NzLong(f[m_classKey])));
        r.VA_Datum = f[m_eventDate].isNull() ? QDateTime() : f[m_eventDate].toDateTime();
    }
    if (m_fields & Details)
        r.KL_Startgeld = currencyUnits(f[m_fee]);
    return r;
}

// Needs WT_AttribExt in the row already, so the row has to be read with Attribute first. All four
// relay members are overwritten.
void takeRelayParts(TeilnehmerErgebnis &row)
{
    const AttribExtWerte relay = PRJ_ParseAttribExt(row.WT_AttribExt);
    row.StaffelPosition = relay.StaffelPosition;
    row.StaffelName = relay.StaffelName;
    row.StaffelStartNr = relay.StaffelStartNr;
    row.StaffelSoWe = relay.StaffelSoWe;
}

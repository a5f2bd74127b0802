/*
 * Counts an event's entries by sex and birth-year band, gathers its header texts, and reads and
 * writes saved reports through stored queries. For a count, berichtJahrgaenge supplies the bands,
 * countTeilnehmer sorts the entries into them and countMessage words what was left out. Before
 * saving, berichtFehler has to be asked, because insertBericht and updateBericht do not check the
 * texts themselves. No state is kept here between calls, and database errors are passed on to the
 * caller.
 */
#include "reports/eventreport.h"

#include "core/nz.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Compared with QString::size(), so it counts UTF-16 units, line breaks included: 255 is accepted,
// 256 refused.
constexpr int kRemarksWidth = 255;

QString fieldText(const dao::Recordset &rs, const QString &name)
{
    return valueText(rs.field(name));
}

// The stored form of a box text: never empty, as every field is required.
QString stored(QString text)
{
    return DB_SpaceIfEmpty(text);
}

// Sets the parameters that inserting and updating share; the description and, for an update, the
// report's key are left to the callers. The three numbers are converted from their box texts here,
// so their range must have been checked before.
void setReportParameters(dao::QueryDef &query, const BerichtSatz &s)
{
    const auto set = [&](const char *name, const QVariant &value) {
        query.setParameter(QString::fromLatin1(name), value);
    };
    set("iVA_Ref", s.vaRef);
    set("iVB_Logo", stored(s.logo));
    set("iVB_Adresse", stored(s.adresse));
    set("iVB_Begin", stored(s.begin));
    set("iVB_Bezirk", stored(s.bezirk));
    set("iVB_Kreis", stored(s.kreis));
    set("iVB_Vereinsnummer", stored(s.vereinsnummer));
    set("iVB_Mitarbeiter", DB_ValLong(s.mitarbeiter));
    set("iVB_Kampfrichter", DB_ValLong(s.kampfrichter));
    set("iVB_Teilnehmer", DB_ValLong(s.teilnehmer));
    set("iVB_Laufart", s.laufart);
    set("iVB_Text1", stored(s.text1));
    set("iVB_Text2", stored(s.text2));
    set("iVB_Text3", stored(s.text3));
    set("iVB_Text4", stored(s.text4));
    set("iVB_Text5", stored(s.text5));
}

} // namespace

// Each pair is {upper, lower}, in the field order of Jahrgangsband, so the later year stands
// first. The bands join without gap or overlap: for 2000 they are 2000 to 1985, 1984 to 1981, 1980
// to 1971, 1970 to 1951 and 1950 to 1900.
Jahrgangsbaender berichtJahrgaenge(int year)
{
    return {{{year, year - 15},
             {year - 16, year - 19},
             {year - 20, year - 29},
             {year - 30, year - 49},
             {year - 50, year - 100}}};
}

// With the bands for 2000, birth year 1984 gives row 1, while 1899 and 2001 give -1. The result
// must be tested for -1 before it serves as an index.
int jahrgangsband(const Jahrgangsbaender &bands, int birthYear)
{
    for (int row = 0; row < int(bands.size()); ++row)
        if (bands[std::size_t(row)].lower <= birthYear && birthYear <= bands[std::size_t(row)].upper)
            return row;
    return -1;
}

// Works in two steps: the rows are read into a compact list, whose size then gives the progress
// window its range, and the list is sorted into the bands. An entry ends either as unassignable,
// outside the bands or as an entrant of one band, so these counters add up to rows.
BerichtZaehlung countTeilnehmer(qint32 vaRef, const Jahrgangsbaender &bands)
{
    dao::QueryDef query = storedQuery("pS_VABerichtCounter");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    // What the count needs of an entry, read row by row: no row is held whole.
    enum class Sex : char { Unassignable, Man, Woman };
    struct Entry {
        int year;
        Sex sex;
        bool finished;
    };
    std::vector<Entry> entries;
    {
        // The inner block destroys the cursor once reading is done, before the progress window
        // opens. Column positions are looked up once, outside the loop.
        dao::Cursor rows(workingDatabase(), query);
        const int year = rows.fieldIndex(QStringLiteral("TN_Jahrgang"));
        const int sex = rows.fieldIndex(QStringLiteral("KL_Geschlecht"));
        const int gross = rows.fieldIndex(QStringLiteral("WT_MillSek"));
        // The codes repeat from class to class: each is told apart once.
        dao::SharedTexts sexCodes;
        QString lastCode;
        Sex lastSex = Sex::Unassignable;
        // Makes the first row decode its code even when that code equals the empty start value of
        // lastCode.
        bool known = false;
        while (rows.next()) {
            const QVariant code = sexCodes.value(rows, sex);
            // The raw texts are compared, before trimming and upper-casing, so a run of equal
            // codes is decoded once.
            if (!known || code.toString() != lastCode) {
                lastCode = code.toString();
                const QString letter = lastCode.trimmed().toUpper();
                lastSex = letter == QLatin1String("M")                                   ? Sex::Man
                          : letter == QLatin1String("W") || letter == QLatin1String("F") ? Sex::Woman
                                                                                         : Sex::Unassignable;
                known = true;
            }
            // A birth year that cannot be converted becomes 0 and later falls outside the bands of
            // any ordinary year; a time that cannot be converted becomes 0 and counts as not
            // finished.
            entries.push_back({rows.value(year).toInt(), lastSex, rows.value(gross).toLongLong() > 0});
        }
    }
    BerichtZaehlung count;
    count.rows = int(entries.size());
    // Leaves before a progress window with an empty range is made. All counters are still 0, which
    // countMessage reports as no data.
    if (count.rows == 0)
        return count;
    ui::Progress progress(count.rows);
    for (const Entry &entry : entries) {
        progress.step();
        if (entry.sex == Sex::Unassignable) {
            ++count.unassignable;
            continue;
        }
        const int band = jahrgangsband(bands, entry.year);
        if (band < 0) {
            ++count.outsideBands;
            continue;
        }
        const bool man = entry.sex == Sex::Man;
        // The references pick the arrays of one sex. With the bands for 2000, a woman born in 1984
        // who finished adds one to frauenGemeldet[1] and one to frauenImZiel[1].
        auto &entrants = man ? count.maennerGemeldet : count.frauenGemeldet;
        auto &finishers = man ? count.maennerImZiel : count.frauenImZiel;
        ++entrants[std::size_t(band)];
        if (entry.finished)
            ++finishers[std::size_t(band)];
    }
    return count;
}

QString countMessage(const BerichtZaehlung &count)
{
    QStringList lines;
    if (count.unassignable > 0)
        lines << QString::number(count.unassignable) + QStringLiteral(" Wertungen konnten nicht zugeteilt werden!\r") +
                     QStringLiteral("Möglicherweise ist die Altersklasse unbekannt!");
    // Not reported, they would make the printed totals fall short unnoticed.
    if (count.outsideBands > 0)
        lines << QString::number(count.outsideBands) + QStringLiteral(" Wertungen liegen in keinem Jahrgangsband!");
    // The list is also empty when every entry was counted; the test of rows tells that case from
    // an event without entries.
    if (lines.isEmpty() && count.rows == 0)
        return QStringLiteral("Keine Daten gefunden!");
    return lines.join(QLatin1Char('\r'));
}

// The answer is the number of rows, not a field's value, so the query has to yield one row for
// each club.
qint32 GetAnzVereine(qint32 vaRef)
{
    dao::QueryDef query = storedQuery("pS_GetAnzVereine");
    query.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    return query.openRecordset().recordCount();
}

// The map's keys are box numbers as in BerichtWerte::box. They have gaps, such as 3, so a box has
// to be filled by its key and not by its position in the map.
std::optional<std::map<int, QString>> berichtHeader(qint32 vaRef)
{
    dao::QueryDef query = storedQuery("pS_VABerichtHeader");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    const dao::Recordset rs = query.openRecordset();
    if (rs.eof())
        return std::nullopt;
    const auto nz = [&](const char *field) { return PRJ_NzStr(rs.field(QString::fromLatin1(field))); };
    const QString gap(5, QLatin1Char(' '));
    // Puts two fields into one box with five blanks between them. PRJ_NzStr runs over the joined
    // text, so two empty parts end as a single blank, like any other empty value.
    const auto joined = [&](const char *first, const char *second) {
        return PRJ_NzStr(fieldText(rs, QString::fromLatin1(first)) + gap + fieldText(rs, QString::fromLatin1(second)));
    };
    // VE_Straße is not read through nz(), whose fromLatin1() would split the UTF-8 bytes of the ß
    // into two characters and miss the field.
    return std::map<int, QString>{{0, nz("VA_Name")},
                                  {1, nz("VE_Name")},
                                  {2, nz("VE_Ansprechpartner")},
                                  {4, PRJ_NzStr(rs.field(QStringLiteral("VE_Straße")))},
                                  {5, joined("VE_Plz", "VE_Ort")},
                                  {6, joined("VE_Tel", "VE_Fax")},
                                  {59, nz("VE_EMail")},
                                  {64, nz("VE_Http")},
                                  {7, nz("VA_Datum")},
                                  {8, nz("VA_Ort")}};
}

// Returns at the first box that fails, so a user with several wrong boxes is told of them one at a
// time.
QString berichtFehler(const BerichtSatz &satz)
{
    const std::pair<const QString *, const char *> boxes[] = {
        {&satz.teilnehmer, "Weiter Teilnehmer (Wanderer, Biker, Inline-Skater, Rollstuhlfahrer):"},
        {&satz.mitarbeiter, "Anzahl der eingesetzten Mitarbeiter / Helfer:"},
        {&satz.kampfrichter, "davon DLV-Kampfrichter (mit Ausweis):"},
    };
    for (const auto &[text, caption] : boxes) {
        // Rounded before the range test: 32767.4 passes as 32767, while 32767.5 becomes 32768 and
        // is refused.
        const double value = std::nearbyint(readLeadingNumber(*text));
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            return QString::fromUtf8(caption) + QLatin1Char(' ') + text->trimmed() +
                   QStringLiteral("\rDie Zahl muss zwischen -32768 und 32767 liegen!");
    }
    // The remarks box takes line breaks and has no width of its own.
    if (satz.text3.size() > kRemarksWidth)
        return QStringLiteral("Bemerkungen: höchstens %1 Zeichen!").arg(kRemarksWidth);
    return QString();
}

qint32 insertBericht(const BerichtSatz &satz)
{
    dao::QueryDef query = storedQuery("pI_VB_Import");
    setReportParameters(query, satz);
    query.setParameter(QStringLiteral("iVB_Beschreibung"), satz.beschreibung);
    // The key is asked for after a row was really added; otherwise it could be that of an earlier
    // insert.
    if (query.execute(true) < 1)
        return 0;
    return qint32(workingDatabase().lastInsertId());
}

// Every parameter is set anew, so satz must be complete. One fresh from loadBericht has no
// description, and the caller has to fill it in first or the saved one is replaced by a blank.
int updateBericht(qint32 vbRef, const BerichtSatz &satz)
{
    dao::QueryDef query = storedQuery("pU_VB_byVB_Ref");
    setReportParameters(query, satz);
    query.setParameter(QStringLiteral("iVB_Ref"), vbRef);
    query.setParameter(QStringLiteral("iVB_Beschreibung"), stored(satz.beschreibung));
    return query.execute(true);
}

// Texts come back as they were saved, including the filler that stored() put in for an empty box,
// and the three numbers become box texts again.
std::optional<BerichtSatz> loadBericht(qint32 vbRef)
{
    dao::QueryDef query = storedQuery("pS_VB_byVB_Ref");
    query.setParameter(QStringLiteral("iVB_Ref"), vbRef);
    const dao::Recordset rs = query.openRecordset();
    if (rs.eof())
        return std::nullopt;
    const auto f = [&](const char *field) { return fieldText(rs, QString::fromLatin1(field)); };
    BerichtSatz s;
    s.vaRef = PRJ_NzLong(rs.field(QStringLiteral("VA_REF")));
    s.logo = f("VB_Logo");
    s.adresse = f("VB_Adresse");
    s.begin = f("VB_Begin");
    s.bezirk = f("VB_Bezirk");
    s.kreis = f("VB_Kreis");
    s.vereinsnummer = f("VB_Vereinsnummer");
    s.mitarbeiter = f("VB_Mitarbeiter");
    s.kampfrichter = f("VB_Kampfrichter");
    s.teilnehmer = f("VB_Teilnehmer");
    s.text1 = f("VB_Text1");
    s.text2 = f("VB_Text2");
    s.text3 = f("VB_Text3");
    s.text4 = f("VB_Text4");
    s.text5 = f("VB_Text5");
    s.laufart = PRJ_NzLong(rs.field(QStringLiteral("VB_Laufart")));
    return s;
}

// A result of 0 means that nothing was deleted, which a caller can tell from a thrown failure.
int deleteBericht(qint32 vbRef)
{
    dao::QueryDef query = storedQuery("pD_VB_byVB_Ref");
    query.setParameter(QStringLiteral("iVB_Ref"), vbRef);
    return query.execute(true);
}

/*
 * Builds the lists of items that a certificate line or a user field's text can name, and turns
 * such an item plus one result row into printable text. The lists come from fixed groups, joined
 * by split items and stored user field names. The values come from a separate table keyed by the
 * same item texts, with split items recognised by their form before that table is asked. A user
 * field's text is expanded by running each item between two "§" through the same lookup. Split
 * times are read on first use and kept in their object, as are templates when the caller passes a
 * cache.
 */
#include "certificates/feldkatalog.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"

#include <QVariant>
#include <utility>

namespace {

// Both members are UTF-8 literals, decoded when a row is built. The text is also the lookup key in
// valueRules(), so a spelling changed here alone leaves the item without its rule.
struct Item {
    const char *text;
    const char *kind;
};

// An empty item list is allowed and yields a heading with nothing beneath it, as for "***
// Triathlon ***".
struct Group {
    const char *heading;
    std::vector<Item> items;
};

// The groups before the split times, in the designer's order.
const std::vector<Group> &leadingGroups()
{
    static const std::vector<Group> groups{
        {"*** Teilnehmer ***",
         {{"TN Name", "A"},
          {"TN Vorname", "A"},
          {"TN Gesamtname (N,V)", "A"},
          {"TN Gesamtname (V,N)", "A"},
          {"TN Jahrgang", "A"},
          {"TN Geschlecht", "A"},
          {"TN Straße", "A"},
          {"TN PLZ", "A"},
          {"TN Ort", "A"},
          {"TN Telefon", "A"},
          {"TN Startpass Nr.", "A"},
          {"TN Zusatzinfo", "A"}}},
        {"*** Altersklasse ***",
         {{"KL Altersklasse", "A"},
          {"KL Kurzzeichen", "A"},
          {"KL Startgeld", "A"},
          {"KL Geschlecht", "A"},
          {"KL Jahrgang (von)", "A"},
          {"KL Jahrgang (bis)", "A"}}},
        {"*** Verein ***",
         {{"VE Name (Teilnehmer)", "A"},
          {"VE Nummer", "A"},
          {"VE Landesverbände", "A"},
          {"VE Ansprechpartner", "A"},
          {"VE Straße", "A"},
          {"VE PLZ", "A"},
          {"VE Ort", "A"},
          {"VE Telefon", "A"},
          {"VE Fax", "A"},
          {"VE E-Mail", "A"},
          {"VE Http", "A"}}},
        {"*** Disziplin ***", {{"DI Disziplin", "A"}, {"DI Kurzzeichen", "A"}}},
        {"*** Wertung ***",
         {{"WT Zeit", "A"},
          {"WT Zeit (netto)", "A"},
          {"WT Zeit (brutto)", "A"},
          {"WT Startnummer", "A"},
          {"WT Platzierung AK", "A"},
          {"WT Platz Ges. Einlauf", "A"},
          {"WT Bezahlt", "A"},
          {"WT Porto bezahlt", "A"},
          {"WT Titelverteidiger", "A"}}},
        {"*** Triathlon ***", {}},
    };
    return groups;
}

// Kept apart from the leading groups because the split items, whose number varies, go between the
// two.
const Group &eventGroup()
{
    static const Group group{
        "*** Veranstaltung ***",
        {{"VA Veranstaltungsdatum", "A"}, {"VA Veranstaltungsname", "A"}, {"VA Veranstaltungsort", "A"}}};
    return group;
}

// The groups after the event items, which the placeholder list leaves out.
const std::vector<Group> &trailingGroups()
{
    // "Gesamtname" carries no kind, unlike its neighbours. The relay and series items, "Bitmap
    // Datei" and "Meister Text" have no entry in valueRules(), so hasValueRule() is false for
    // them.
    static const std::vector<Group> groups{
        {"*** Mannschaftswertung ***",
         {{"Gesamtname", ""},
          {"Gesamtname + Punkte", "M"},
          {"Gesamtname + Zeit", "M"},
          {"Punkte Mannschaft", "M"},
          {"Gesamtzeit Mannschaft", "M"},
          {"Platz Mannschaft", "M"},
          {"Beschreibung Mannschaft", "M"}}},
        {"*** Staffel ***",
         {{"STA Name", "A"},
          {"STA Zeit", "A"},
          {"STA Athlet", "A"},
          {"STA Athlet (ohne Zeit)", "A"},
          {"STA Platz", "A"},
          {"STA SoWe", "A"}}},
        {"*** Serie (Internet) ***", {{"SE Name", "A"}, {"SE Platz", "A"}, {"SE Punkte", "A"}}},
        {"*** sonstige ***", {{"Text", "A"}, {"Bitmap Datei", "A"}, {"Meister Text", "A"}}},
    };
    return groups;
}

// The Ja/Nein items, which a user field's text does not offer.
bool isFlagItem(const char *text)
{
    // Reading the UTF-8 bytes as Latin-1 is enough here: the three names are plain ASCII, and a
    // text with an umlaut cannot equal any of them.
    const QLatin1String t(text);
    return t == QLatin1String("WT Bezahlt") || t == QLatin1String("WT Porto bezahlt") ||
           t == QLatin1String("WT Titelverteidiger");
}

// The heading is added even when no item follows; placeholders drops the Ja/Nein items only.
void appendGroup(std::vector<CatalogueRow> &rows, const Group &group, bool placeholders)
{
    rows.push_back({QString::fromUtf8(group.heading), QString(), true});
    for (const Item &item : group.items) {
        if (placeholders && isFlagItem(item.text))
            continue;
        rows.push_back({QString::fromUtf8(item.text), QString::fromUtf8(item.kind), false});
    }
}

void appendSplitGroup(std::vector<CatalogueRow> &rows, int splitCount)
{
    // Without split times the heading is left out too, unlike the fixed groups.
    if (splitCount <= 0)
        return;
    rows.push_back({QStringLiteral("*** Zwischenzeiten ***"), QString(), true});
    // With splitCount 2 this adds six rows: "WT Zeit1", "WT Zeit1 (netto)", "WT Zeit1 (brutto)"
    // and the same three for 2. The form must stay in step with splitItemNumber(), which parses it
    // back.
    for (int i = 1; i <= splitCount; ++i) {
        const QString base = QStringLiteral("WT Zeit") + QString::number(i);
        rows.push_back({base, QStringLiteral("A"), false});
        rows.push_back({base + QStringLiteral(" (netto)"), QStringLiteral("A"), false});
        rows.push_back({base + QStringLiteral(" (brutto)"), QStringLiteral("A"), false});
    }
}

// The part shared by the designer's catalogue and the placeholder list, so both keep the same
// order. The split rows need no placeholders flag because none of them is a Ja/Nein item.
std::vector<CatalogueRow> rowsThroughEvent(int splitCount, bool placeholders)
{
    std::vector<CatalogueRow> rows;
    for (const Group &group : leadingGroups())
        appendGroup(rows, group, placeholders);
    appendSplitGroup(rows, splitCount);
    appendGroup(rows, eventGroup(), placeholders);
    return rows;
}

// Names keep the order in which the query delivers them; no sorting or removal of duplicates
// happens here.
QStringList storedUserFieldNames()
{
    QStringList names;
    dao::Recordset rs = storedQuery("pS_UKF_GetAllValues").openRecordset();
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(QStringLiteral("UKF_Name")).toString();
    return names;
}

// --- value rules ---

using Rule = QString (*)(const TeilnehmerErgebnis &, const SplitTimes &);

QString number(qint64 value)
{
    return QString::number(value);
}

// TN_Vorname comes first, the same field that the "TN Name" rule prints, so the combined and the
// single items agree.
QString surnameFirst(const TeilnehmerErgebnis &r)
{
    return r.TN_Vorname + QLatin1Char(' ') + r.TN_Zuname;
}

// A place of 3 becomes "3."; zero is not suppressed and becomes "0.".
QString placeWithDot(qint64 place)
{
    return number(place) + QLatin1Char('.');
}

// The fee in the fixed German form: decimal comma, no grouping, no trailing zeros.
QString feeText(qint64 tenThousandths)
{
    // The amount is stored in ten-thousandths, so 125000 becomes 12.5 and prints as "12,5".
    // Dividing by a double keeps the fraction.
    return valueText(QVariant(double(tenThousandths) / 10000.0));
}

QString dateText(const QDateTime &date)
{
    return date.isValid() ? valueText(QVariant(date)) : QString();
}

// Marks an item as known but without a value on an entry row. Leaving it out of the table would
// print the same "", but hasValueRule() would then turn false and printers would look for a user
// field of that name.
QString emptyValue(const TeilnehmerErgebnis &, const SplitTimes &)
{
    return QString();
}

const QHash<QString, Rule> &valueRules()
{
    using R = const TeilnehmerErgebnis &;
    using S = const SplitTimes &;
    // Built once on first use and matched by exact text. The lambdas capture nothing, which lets
    // them convert to the plain function pointer Rule. "TN Gesamtname" is answered here although
    // the catalogue does not offer it; split items are absent because PU_GetFeldWert() handles
    // them first.
    static const QHash<QString, Rule> rules{
        {QStringLiteral("TN Name"), [](R r, S) { return r.TN_Vorname; }},
        {QStringLiteral("TN Vorname"), [](R r, S) { return r.TN_Zuname; }},
        {QStringLiteral("TN Gesamtname (N,V)"), [](R r, S) { return surnameFirst(r); }},
        {QStringLiteral("TN Gesamtname (V,N)"), [](R r, S) { return r.TN_Zuname + QLatin1Char(' ') + r.TN_Vorname; }},
        {QStringLiteral("TN Gesamtname"), [](R r, S) { return surnameFirst(r); }},
        {QStringLiteral("TN Jahrgang"), [](R r, S) { return number(r.TN_Jahrgang); }},
        {QStringLiteral("TN Geschlecht"), [](R r, S) { return r.TN_Geschlecht; }},
        {QStringLiteral("TN Straße"), [](R r, S) { return r.TN_Straße; }},
        {QStringLiteral("TN PLZ"), [](R r, S) { return r.TN_Plz; }},
        {QStringLiteral("TN Ort"), [](R r, S) { return r.TN_Ort; }},
        {QStringLiteral("TN Telefon"), [](R r, S) { return r.TN_Tel; }},
        {QStringLiteral("TN Startpass Nr."), [](R r, S) { return r.TN_StartpassNr; }},
        {QStringLiteral("TN Zusatzinfo"), [](R r, S) { return r.TN_Zusatzinfo; }},
        {QStringLiteral("KL Altersklasse"), [](R r, S) { return r.KL_Beschreibung; }},
        {QStringLiteral("KL Kurzzeichen"), [](R r, S) { return r.KL_Kz; }},
        {QStringLiteral("KL Startgeld"), [](R r, S) { return feeText(r.KL_Startgeld); }},
        {QStringLiteral("KL Geschlecht"), [](R r, S) { return r.KL_Geschlecht; }},
        {QStringLiteral("KL Jahrgang (von)"), [](R r, S) { return number(r.KL_JGvon); }},
        {QStringLiteral("KL Jahrgang (bis)"), [](R r, S) { return number(r.KL_JGbis); }},
        {QStringLiteral("VE Name (Teilnehmer)"), [](R r, S) { return r.VE_Name; }},
        {QStringLiteral("VE Nummer"), [](R r, S) { return number(r.VE_Nummer); }},
        {QStringLiteral("VE Landesverbände"), [](R r, S) { return r.VE_Landesverbände; }},
        {QStringLiteral("VE Ansprechpartner"), [](R r, S) { return r.VE_Ansprechpartner; }},
        {QStringLiteral("VE Straße"), [](R r, S) { return r.VE_Straße; }},
        {QStringLiteral("VE PLZ"), [](R r, S) { return r.VE_Plz; }},
        {QStringLiteral("VE Ort"), [](R r, S) { return r.VE_Ort; }},
        {QStringLiteral("VE Telefon"), [](R r, S) { return r.VE_Tel; }},
        {QStringLiteral("VE Fax"), [](R r, S) { return r.VE_Fax; }},
        {QStringLiteral("VE E-Mail"), [](R r, S) { return r.VE_EMail; }},
        {QStringLiteral("VE Http"), [](R r, S) { return r.VE_Http; }},
        {QStringLiteral("DI Disziplin"), [](R r, S) { return r.DI_Besch; }},
        {QStringLiteral("DI Kurzzeichen"), [](R r, S) { return r.DI_Kz; }},
        {QStringLiteral("WT Zeit"), [](R r, S) { return PRJ_GetTimeText(r.MillSekBasis); }},
        {QStringLiteral("WT Zeit (brutto)"), [](R r, S) { return PRJ_GetTimeText(r.WT_MillSek); }},
        {QStringLiteral("WT Zeit (netto)"), [](R r, S) { return PRJ_GetTimeText(r.WT_MillSekNetto); }},
        {QStringLiteral("WT Platzierung AK"), [](R r, S) { return placeWithDot(r.WT_Platz); }},
        {QStringLiteral("WT Startnummer"), [](R r, S) { return number(r.WT_StartNr); }},
        {QStringLiteral("WT Bezahlt"), [](R r, S) { return PRJ_BoolToJaNein(r.WT_Bezahlt); }},
        {QStringLiteral("WT Porto bezahlt"), [](R r, S) { return PRJ_BoolToJaNein(r.WT_PortoBezahlt); }},
        {QStringLiteral("WT Titelverteidiger"), [](R r, S) { return PRJ_BoolToJaNein(r.WT_Titelverteidiger); }},
        {QStringLiteral("WT Platz Ges. Einlauf"),
         [](R r, S) {
             // The row's own TN_Geschlecht picks which of the three places is printed. The match
             // is exact and in lower case; any other value prints nothing, not even the dot.
             if (r.TN_Geschlecht == QLatin1String("m"))
                 return placeWithDot(r.PlatzMaennlich);
             if (r.TN_Geschlecht == QLatin1String("w"))
                 return placeWithDot(r.PlatzWeiblich);
             if (r.TN_Geschlecht == QLatin1String("a"))
                 return placeWithDot(r.PlatzGesamt);
             return QString();
         }},
        {QStringLiteral("VA Veranstaltungsdatum"), [](R r, S) { return dateText(r.VA_Datum); }},
        {QStringLiteral("VA Veranstaltungsname"), [](R r, S) { return r.VA_Name; }},
        {QStringLiteral("VA Veranstaltungsort"), [](R r, S) { return r.VA_Ort; }},
        {QStringLiteral("Gesamtname"), [](R r, S) { return surnameFirst(r); }},
        // Team items have no value on an entry row; the team and relay printers compute them.
        {QStringLiteral("Gesamtname + Punkte"), emptyValue},
        {QStringLiteral("Gesamtname + Zeit"), emptyValue},
        {QStringLiteral("Platz Mannschaft"), emptyValue},
        {QStringLiteral("Punkte Mannschaft"), emptyValue},
        {QStringLiteral("Gesamtzeit Mannschaft"), emptyValue},
        {QStringLiteral("Beschreibung Mannschaft"), emptyValue},
        {QStringLiteral("Text"), [](R r, S) { return r.ZeilenText; }},
    };
    return rules;
}

// Split item i: its time text as loaded.
QString splitText(const SplitTimes &splits, int i)
{
    const QStringList &texts = splits.texts();
    // Items count from 1 and the list from 0; a split beyond the loaded elements gives "".
    return i - 1 < texts.size() ? texts.at(i - 1) : QString();
}

// The time from split i-1 (the start for i = 1) to split i in whole seconds, as
// the two time texts at whole-second resolution would give it; "" when either
// split is missing or the later one lies before the earlier.
QString splitDifference(const SplitTimes &splits, int i)
{
    const std::optional<qint64> end = splits.millSek(i);
    // The first split is measured from zero, so it needs no predecessor.
    const std::optional<qint64> start = i == 1 ? std::optional<qint64>(0) : splits.millSek(i - 1);
    if (!end || !start)
        return QString();
    // Each time is cut to whole seconds before subtracting. With 125100 ms and 60900 ms this gives
    // 125 - 60 = 65 seconds, whereas cutting the difference of 64200 ms would give 64 and disagree
    // with the two printed times.
    const qint64 seconds = *end / 1000 - *start / 1000;
    if (seconds < 0)
        return QString();
    return PRJ_GetTimeText(seconds * 1000);
}

} // namespace

std::vector<CatalogueRow> fieldCatalogue(int splitCount, const QStringList &userFieldNames)
{
    // The first row holds a single blank, not an empty string.
    std::vector<CatalogueRow> rows{{QStringLiteral(" "), QString(), false}};
    for (CatalogueRow &row : rowsThroughEvent(splitCount, false))
        rows.push_back(std::move(row));
    for (const Group &group : trailingGroups())
        appendGroup(rows, group, false);
    // User fields are appended as given, even if a name repeats or equals a fixed item; kind "F"
    // tells them apart.
    for (const QString &name : userFieldNames)
        rows.push_back({name, QStringLiteral("F"), false});
    return rows;
}

std::vector<CatalogueRow> fieldCatalogue()
{
    return fieldCatalogue(splitTimeCount(), storedUserFieldNames());
}

std::vector<CatalogueRow> placeholderList(int splitCount)
{
    return rowsThroughEvent(splitCount, true);
}

std::vector<CatalogueRow> placeholderList()
{
    return placeholderList(splitTimeCount());
}

// The returned reference points into this object, so it must not outlive it. The method is const
// but fills the cache on the first call.
const QStringList &SplitTimes::texts() const
{
    if (!m_texts) {
        QStringList texts;
        DB_ZZ_GetByWTRef(m_wtRef, texts);
        m_texts = std::move(texts);
    }
    return *m_texts;
}

// Uses its own cache and its own read, separate from texts(), because the differences need
// milliseconds rather than formatted text.
std::optional<qint64> SplitTimes::millSek(int split) const
{
    if (!m_millSek) {
        QStringList values;
        // Throwing before the cache is set means a later call tries the read again.
        if (!DB_ZZ_GetByWTRefText(m_wtRef, values))
            throw AppError(err::Generic, QStringLiteral("DB_ZZ_GetByWTRef"),
                           QStringLiteral("Die Zwischenzeiten konnten nicht gelesen werden."));
        std::vector<std::optional<qint64>> ms;
        ms.reserve(std::size_t(values.size()));
        for (const QString &value : std::as_const(values)) {
            // An empty value stays distinct from a stored 0, so splitDifference() can tell a
            // missing split from a time of zero.
            if (value.isEmpty())
                ms.emplace_back();
            else
                ms.emplace_back(value.toLongLong());
        }
        m_millSek = std::move(ms);
    }
    // The test for values below 1 must come first, since a negative number cast to size_t would
    // become huge.
    if (split < 1 || std::size_t(split) > m_millSek->size())
        return std::nullopt;
    return m_millSek->at(std::size_t(split - 1));
}

int splitItemNumber(const QString &item)
{
    static const QString prefix = QStringLiteral("WT Zeit");
    // Requiring at least one character after the prefix keeps at() in range and leaves plain "WT
    // Zeit" to the rule table.
    if (!item.startsWith(prefix) || item.size() <= prefix.size())
        return 0;
    const QChar digit = item.at(prefix.size());
    // "WT Zeit (netto)" ends here, because a blank and not a digit follows the prefix.
    if (digit < QLatin1Char('1') || digit > QLatin1Char('9'))
        return 0;
    const QStringView rest = QStringView(item).mid(prefix.size() + 1);
    if (rest.isEmpty() || rest == QLatin1String(" (netto)") || rest == QLatin1String(" (brutto)"))
        return digit.unicode() - '0';
    return 0;
}

bool hasValueRule(const QString &item)
{
    return splitItemNumber(item) > 0 || valueRules().contains(item);
}

QString PU_GetFeldWert(const QString &item, const TeilnehmerErgebnis &row, const SplitTimes &splits)
{
    if (const int split = splitItemNumber(item)) {
        // Seven characters of prefix plus one digit make 8, so only the bare form prints the split
        // time itself. Both suffixed forms print the time since the previous split, with no
        // distinction between netto and brutto.
        if (item.size() == 8) // "WT Zeit<i>"
            return splitText(splits, split);
        return splitDifference(splits, split);
    }
    const auto rule = valueRules().constFind(item);
    return rule == valueRules().constEnd() ? QString() : (*rule)(row, splits);
}

QString UserFieldTemplates::templateOf(const QString &name)
{
    const auto found = m_read.constFind(name);
    if (found != m_read.constEnd())
        return *found;
    const QString text = DB_UKF_GetByName(name);
    // An empty result is cached as well, so an unknown name is looked up only once. A field edited
    // later is not seen by this object.
    m_read.insert(name, text);
    return text;
}

QString PU_GetUrkundeFeldText(const QString &name, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                              UserFieldTemplates *templates)
{
    const QString templateText = templates ? templates->templateOf(name) : DB_UKF_GetByName(name);
    if (templateText.isEmpty())
        return kUnknownField;

    // One pass pairs the "§" from the left; every value is taken before any
    // replacement, so a value holding "§" cannot open a placeholder of its own.
    const QChar mark(u'§');
    std::vector<std::pair<QString, QString>> found;
    // -1 means that no "§" is open; otherwise this is the index of the first character after it.
    qsizetype start = -1;
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        if (templateText.at(i) != mark)
            continue;
        if (start < 0) {
            start = i + 1;
            continue;
        }
        const QString item = templateText.mid(start, i - start);
        // An item without a rule yields "", so its placeholder disappears from the text. "§§"
        // encloses an empty item and vanishes the same way.
        found.emplace_back(item, PU_GetFeldWert(item, row, splits));
        start = -1;
    }
    // Also reached with a single unpaired "§", which then stays in the text as an ordinary
    // character.
    if (found.empty())
        return templateText;
    QString text = templateText;
    // With WT_Platz 3, "Platz §WT Platzierung AK§" becomes "Platz 3.". An item used twice is
    // listed twice, but the first replace already covers all its occurrences.
    for (const auto &[item, value] : found)
        text.replace(mark + item + mark, value);
    return text;
}

/*
 * Pins down how the item names of a certificate layout turn into text for one finisher, and which
 * names the selection lists offer. Value checks pass a hand-filled result row and a SplitTimes
 * object to PU_GetFeldWert, or a user field name to PU_GetUrkundeFeldText, which fills the
 * "§name§" placeholders of a template stored in Urkundefeld. Resolution and split count come from
 * stored settings, so a test has to store them before it builds the SplitTimes or the list that
 * depends on them. The catalogue checks compare rows by position, because order is part of the
 * expected result.
 */
#include "certificates/feldkatalog.h"
#include "core/lastuser.h"
#include "support/RaceDayFixture.h"
#include "support/testhelpers.h"

#include <gtest/gtest.h>

namespace {

// One finisher as the certificate printer fills it: TN_Vorname holds the surname.
TeilnehmerErgebnis finisher()
{
    TeilnehmerErgebnis r;
    r.TN_Vorname = QStringLiteral("Albers");
    // The given name sits here, so the items read crosswise: "TN Name" yields TN_Vorname
    // ("Albers") and "TN Vorname" yields TN_Zuname ("Jan").
    r.TN_Zuname = QStringLiteral("Jan");
    r.TN_Geschlecht = QStringLiteral("m");
    r.TN_Jahrgang = 1990;
    r.TN_StartpassNr = QStringLiteral("4711");
    r.KL_Beschreibung = QStringLiteral("Männer 30");
    r.KL_Kz = QStringLiteral("M30");
    r.KL_Startgeld = 125000; // 12,50
    r.KL_JGvon = 1985;
    r.VE_Name = QStringLiteral("LG Nordheide");
    r.VE_Nummer = 2101;
    r.VE_Landesverbände = QStringLiteral("/NLV");
    r.DI_Besch = QStringLiteral("10 km Lauf");
    // 2'395'000 ms is 39:55 and the gross time below is 40:00, so a mix-up of net and gross shows
    // in the text.
    r.MillSekBasis = 2'395'000;
    r.WT_MillSek = 2'400'000;
    r.WT_MillSekNetto = 2'395'000;
    r.WT_StartNr = 101;
    r.WT_Platz = 3;
    // The overall, male and female ranks all differ, so the expected "5." can only come from the
    // male rank.
    r.PlatzGesamt = 7;
    r.PlatzMaennlich = 5;
    r.PlatzWeiblich = 0;
    r.WT_Bezahlt = true;
    r.VA_Name = QStringLiteral("Stadtlauf");
    r.VA_Ort = QStringLiteral("Buchholz");
    // Midnight stands for "no time of day": the date item then prints 12.05.2024 alone.
    r.VA_Datum = QDateTime(QDate(2024, 5, 12), QTime(0, 0));
    r.ZeilenText = QStringLiteral("Urkunde für %");
    return r;
}

// GoogleTest builds a new object of this class for each test, so rows added by one test go through
// that test's own day. The day member is constructed before the constructor body runs and is
// therefore in place when the two settings are stored.
class FieldValues : public ::testing::Test {
protected:
    FieldValues()
    {
        storeSetting(QStringLiteral("Listendruck"), kResolutionKeyName, QStringLiteral("Sek"));
        storeSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("2"));
    }
    void addUserField(const QString &name, const QString &text)
    {
        // Name and text are bound as parameters, so quotes or "§" in a template need no escaping
        // in the SQL.
        day->execute(QStringLiteral("INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES (?1, ?2)"), {name, text});
    }
    void addSplit(int zzRef, int wtRef, qint64 ms)
    {
        // The milliseconds are bound as a double, which holds whole numbers exactly up to 2^53,
        // far beyond any race time.
        day->execute(QStringLiteral("INSERT INTO Zwischenzeit (ZZ_REF, WT_REF, ZZ_MillSek) VALUES (?1, ?2, ?3)"),
                     {zzRef, wtRef, double(ms)});
    }
    // The default row is built anew on each call, so changes a test makes to its own row don't
    // reach calls that omit it. The SplitTimes is empty here; split items need a direct call with
    // loaded splits.
    QString value(const QString &item, const TeilnehmerErgebnis &row = finisher())
    {
        return PU_GetFeldWert(item, row, SplitTimes());
    }

    RaceDayFixture day;
};

} // namespace

TEST_F(FieldValues, ItemValuesOfOneFinisher)
{
    struct Case {
        const char *item;
        const char *expected;
    };
    // Fees are stored in ten-thousandths and print without trailing zeros: 125000 / 10000 gives
    // "12,5". Items without a value expect "", and since QString treats null and empty as equal,
    // either one passes.
    const Case cases[] = {
        {"TN Name", "Albers"},
        {"TN Vorname", "Jan"},
        {"TN Gesamtname (N,V)", "Albers Jan"},
        {"TN Gesamtname (V,N)", "Jan Albers"},
        {"TN Gesamtname", "Albers Jan"}, // not offered, still resolved
        {"Gesamtname", "Albers Jan"},
        {"TN Jahrgang", "1990"},
        {"TN Startpass Nr.", "4711"},
        {"KL Altersklasse", "Männer 30"},
        {"KL Startgeld", "12,5"},
        {"KL Jahrgang (von)", "1985"},
        {"VE Nummer", "2101"},
        {"VE Landesverbände", "/NLV"},
        {"DI Disziplin", "10 km Lauf"},
        {"WT Zeit", "00:39:55"},
        {"WT Zeit (brutto)", "00:40:00"},
        {"WT Startnummer", "101"},
        {"WT Platzierung AK", "3."},
        {"WT Platz Ges. Einlauf", "5."}, // by the row's own sex
        {"WT Bezahlt", "Ja"},
        {"WT Porto bezahlt", "Nein"},
        {"VA Veranstaltungsdatum", "12.05.2024"},
        {"VA Veranstaltungsname", "Stadtlauf"},
        {"Text", "Urkunde für %"},
        // Team items have no value on an entry row; relay, series and the rest no rule at all.
        {"Platz Mannschaft", ""},
        {"Gesamtname + Punkte", ""},
        {"STA Name", ""},
        {"SE Punkte", ""},
        {"Meister Text", ""},
        {"*** Teilnehmer ***", ""},
        {"", ""},
        // Names are compared exactly: no trimming, no case folding.
        {"TN Name ", ""},
        {"tn name", ""},
    };
    // The literals hold umlauts, so they are converted as UTF-8; the item name is streamed to
    // identify the failing case.
    for (const Case &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.item)), QString::fromUtf8(c.expected)) << c.item;
}

TEST_F(FieldValues, RowDependentRules)
{
    TeilnehmerErgebnis row = finisher();
    // A whole amount loses its decimals and the comma too: 80000 / 10000 prints as "8".
    row.KL_Startgeld = 80000;
    EXPECT_EQ(value(QStringLiteral("KL Startgeld"), row), QStringLiteral("8"));

    // MillSekBasis still holds 39:55, so the zero text shows that the net item reads its own field
    // and doesn't fall back to another time.
    row.WT_MillSekNetto = 0; // no net time
    EXPECT_EQ(value(QStringLiteral("WT Zeit (netto)"), row), QStringLiteral("00:00:00"));

    // A rank of 0 is printed like any other rank, not left blank.
    row.WT_Platz = 0;
    EXPECT_EQ(value(QStringLiteral("WT Platzierung AK"), row), QStringLiteral("0."));

    struct Sex {
        const char *code;
        const char *expected;
    };
    // Three different ranks reveal which one is picked: "w" takes the female, "m" the male and "a"
    // the overall rank. The code is matched by case, so "W" gives an empty text, as does a blank.
    row.PlatzGesamt = 9;
    row.PlatzMaennlich = 6;
    row.PlatzWeiblich = 4;
    for (const Sex &s : {Sex{"w", "4."}, Sex{"m", "6."}, Sex{"a", "9."}, Sex{"W", ""}, Sex{" ", ""}}) {
        row.TN_Geschlecht = QString::fromLatin1(s.code);
        EXPECT_EQ(value(QStringLiteral("WT Platz Ges. Einlauf"), row), QString::fromLatin1(s.expected)) << s.code;
    }

    // A time other than midnight is appended to the date with its seconds.
    row.VA_Datum = QDateTime(QDate(2024, 5, 12), QTime(10, 30));
    EXPECT_EQ(value(QStringLiteral("VA Veranstaltungsdatum"), row), QStringLiteral("12.05.2024 10:30:00"));
    row.VA_Datum = QDateTime(); // Null date
    EXPECT_EQ(value(QStringLiteral("VA Veranstaltungsdatum"), row), QString());
}

TEST_F(FieldValues, ItemsWithAndWithoutRule)
{
    // Having a rule is not the same as having a value: "Platz Mannschaft" counts here although it
    // gives "" on an entry row. Split items are recognised by pattern, even for numbers beyond the
    // stored split count.
    for (const char *item : {"TN Name", "Gesamtname", "Platz Mannschaft", "Text", "WT Zeit1", "WT Zeit9 (brutto)"})
        EXPECT_TRUE(hasValueRule(QString::fromUtf8(item))) << item;
    // The split number is a single digit from 1 to 9, so 0 and 10 fall outside, and the suffix
    // must match in case: "(Netto)" is not "(netto)".
    for (const char *item : {"STA Name", "SE Name", "Meister Text", "Bitmap Datei", "nichts", "WT Zeit10", "WT Zeit0",
                             "WT Zeit1 (Netto)", "Nichts", "Urkundentext"})
        EXPECT_FALSE(hasValueRule(QString::fromUtf8(item))) << item;
}

TEST_F(FieldValues, SplitItemsFromTheStoredMilliseconds)
{
    // Entry 4 (no splits in the fixture): 10:00.250 and 25:30.900, no third split.
    addSplit(10, 4, 600'250);
    addSplit(11, 4, 1'530'900);
    TeilnehmerErgebnis row = finisher();
    const SplitTimes splits(4);
    struct Case {
        const char *item;
        const char *whole;   // resolution "Sek"
        const char *millSek; // resolution "MillSek"
    };
    // The plain item is the time since the start, while "(netto)" and "(brutto)" give the leg
    // since the previous split. For split 2 that is 25:30.900 - 10:00.250 = 15:30.650, shown as
    // 00:15:30,000 because legs carry whole seconds only. Fractions are cut, not rounded:
    // 25:30.900 stays 00:25:30 at "Sek".
    const Case cases[] = {
        {"WT Zeit1", "00:10:00", "00:10:00,250"},
        {"WT Zeit2", "00:25:30", "00:25:30,900"},
        {"WT Zeit1 (netto)", "00:10:00", "00:10:00,000"},
        {"WT Zeit2 (netto)", "00:15:30", "00:15:30,000"},
        {"WT Zeit2 (brutto)", "00:15:30", "00:15:30,000"},
        {"WT Zeit3", "", ""},          // missing split
        {"WT Zeit3 (netto)", "", ""},  // missing split
        {"WT Zeit4 (brutto)", "", ""}, // predecessor missing too
        {"WT Zeit9", "", ""},          // beyond the loaded splits (AnzZZ 2)
        {"WT Zeit9 (netto)", "", ""},
    };
    for (const char *resolution : {"Sek", "MillSek"}) {
        // Has to come before the splits are loaded; otherwise the second pass would compare "Sek"
        // texts with the "MillSek" column.
        storeSetting(QStringLiteral("Listendruck"), kResolutionKeyName, QString::fromLatin1(resolution));
        const SplitTimes fresh(4); // texts are read at the resolution of their loading
        for (const Case &c : cases) {
            // Wrapping in QByteArray compares the characters; == on two char pointers would
            // compare addresses.
            const char *expected = QByteArray(resolution) == "Sek" ? c.whole : c.millSek;
            EXPECT_EQ(PU_GetFeldWert(QString::fromUtf8(c.item), row, fresh), QString::fromUtf8(expected))
                << c.item << " at " << resolution;
        }
    }
    // A later split before the earlier one has no difference.
    addSplit(12, 4, 1'000'000);
    // With the count still at 2, item 3 would be empty merely for lying beyond the loaded splits.
    // At 3 it is loaded, and 16:40 minus 25:30.900 is negative, hence no text. It also shows that
    // splits are not numbered by time, since sorting would have given a positive leg.
    storeSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("3"));
    EXPECT_EQ(PU_GetFeldWert(QStringLiteral("WT Zeit3 (netto)"), row, SplitTimes(4)), QString());
}

TEST_F(FieldValues, UserFieldPlaceholders)
{
    addUserField(QStringLiteral("Anrede"), QStringLiteral("Liebe(r) §TN Vorname§, herzlichen Glückwunsch"));
    addUserField(QStringLiteral("Zweimal"), QStringLiteral("§TN Name§ / §TN Name§"));
    addUserField(QStringLiteral("Zwei"), QStringLiteral("§TN Vorname§ §TN Name§ (§WT Platzierung AK§)"));
    addUserField(QStringLiteral("Offen"), QStringLiteral("§TN Name§ und § Rest"));
    addUserField(QStringLiteral("Leer"), QStringLiteral("A§§B"));
    addUserField(QStringLiteral("Blank"), QStringLiteral("Name: § TN Name§"));
    addUserField(QStringLiteral("Ohne"), QStringLiteral("Nur Text"));
    addUserField(QStringLiteral("Unbekannt"), QStringLiteral("x§Gibt es nicht§y"));
    addUserField(QStringLiteral("Zeile"), QStringLiteral("[§Text§]"));
    struct Case {
        const char *field;
        const char *expected;
    };
    const Case cases[] = {
        {"Anrede", "Liebe(r) Jan, herzlichen Glückwunsch"},
        {"Zweimal", "Albers / Albers"},
        {"Zwei", "Jan Albers (3.)"},
        {"Offen", "Albers und § Rest"}, // an unpaired "§" stays with the text after it
        {"Leer", "AB"},                 // "§§" is a pair with the empty name
        {"Blank", "Name: "},            // a blank after "§" is part of the name
        {"Ohne", "Nur Text"},           // no placeholder: the template unchanged
        {"Unbekannt", "xy"},            // a name without rule gives ""
        {"Zeile", "[Urkunde für %]"},   // "Text" is the line's default text
        {"Gelöscht", "-?\?\?-"},        // no such user field
        {"Nichts", "-?\?\?-"},          // not the keyword, and no field of that name
    };
    // One cache serves the whole loop, so a template kept for one name must not turn up for
    // another, and missing fields must give the same marker as without a cache.
    UserFieldTemplates cache;
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.field);
        EXPECT_EQ(PU_GetUrkundeFeldText(name, finisher(), SplitTimes()), QString::fromUtf8(c.expected)) << c.field;
        EXPECT_EQ(PU_GetUrkundeFeldText(name, finisher(), SplitTimes(), &cache), QString::fromUtf8(c.expected))
            << c.field << " through the cache";
    }
}

TEST_F(FieldValues, AValueHoldingALaterPlaceholderIsReplacedAgain)
{
    // "TN Name" is filled first and yields "§TN Vorname§", making the text "§TN Vorname§-§TN
    // Vorname§"; filling "TN Vorname" then replaces both. Resolving all placeholders in one pass
    // would give "§TN Vorname§-Jan" instead.
    addUserField(QStringLiteral("Kette"), QStringLiteral("§TN Name§-§TN Vorname§"));
    TeilnehmerErgebnis row = finisher();
    row.TN_Vorname = QStringLiteral("§TN Vorname§");
    EXPECT_EQ(PU_GetUrkundeFeldText(QStringLiteral("Kette"), row, SplitTimes()), QStringLiteral("Jan-Jan"));
}

TEST(FieldCatalogue, GroupsInOrderWithSplitsAndUserFields)
{
    auto texts = [](const std::vector<CatalogueRow> &rows) {
        QStringList t;
        for (const CatalogueRow &r : rows)
            t << r.text;
        return t;
    };
    const std::vector<CatalogueRow> none = fieldCatalogue(0, {});
    const QStringList noneTexts = texts(none);
    EXPECT_EQ(none.front(), (CatalogueRow{QStringLiteral(" "), QString(), false}));
    EXPECT_EQ(none.at(1), (CatalogueRow{QStringLiteral("*** Teilnehmer ***"), QString(), true}));
    EXPECT_EQ(none.at(2), (CatalogueRow{QStringLiteral("TN Name"), QStringLiteral("A"), false}));
    // Without splits the triathlon heading has no items below it and the next heading follows at
    // once. The split group is inserted exactly here when the count is above 0.
    const qsizetype triathlon = noneTexts.indexOf(QStringLiteral("*** Triathlon ***"));
    EXPECT_EQ(noneTexts.at(triathlon + 1), QStringLiteral("*** Veranstaltung ***"));
    EXPECT_EQ(none.back(), (CatalogueRow{QStringLiteral("Meister Text"), QStringLiteral("A"), false}));
    // Adding or removing a fixed item changes this sum. The split heading is not among the 11, as
    // it is left out at a count of 0.
    EXPECT_EQ(none.size(), 1u + 11 + 62); // blank row, 11 headings, 62 items

    const qsizetype gesamtname = noneTexts.indexOf(QStringLiteral("Gesamtname"));
    // If the item were missing, indexOf would return -1, the cast would make it a huge index, and
    // at() would throw rather than read outside the vector.
    EXPECT_EQ(none.at(std::size_t(gesamtname)).kind, QString()) << "offered without a kind code";
    EXPECT_EQ(none.at(std::size_t(gesamtname + 1)).kind, QStringLiteral("M"));

    const std::vector<CatalogueRow> two = fieldCatalogue(2, {QStringLiteral("Anrede"), QStringLiteral("Gruß")});
    const QStringList twoTexts = texts(two);
    const qsizetype splits = twoTexts.indexOf(QStringLiteral("*** Zwischenzeiten ***"));
    EXPECT_EQ(splits, triathlon + 1);
    // Each split adds three rows, so two splits give six; the seventh checks that the next group
    // follows directly.
    EXPECT_EQ(twoTexts.mid(splits + 1, 7),
              (QStringList{"WT Zeit1", "WT Zeit1 (netto)", "WT Zeit1 (brutto)", "WT Zeit2", "WT Zeit2 (netto)",
                           "WT Zeit2 (brutto)", "*** Veranstaltung ***"}));
    EXPECT_EQ(two.at(two.size() - 2), (CatalogueRow{QStringLiteral("Anrede"), QStringLiteral("F"), false}));
    EXPECT_EQ(two.back(), (CatalogueRow{QStringLiteral("Gruß"), QStringLiteral("F"), false}));

    // The placeholder list is narrower than the catalogue: it has no leading blank row, ends with
    // the event group and omits names such as "WT Bezahlt" and "Gesamtname", although
    // PU_GetFeldWert resolves both.
    const QStringList placeholders = texts(placeholderList(1));
    EXPECT_EQ(placeholders.front(), QStringLiteral("*** Teilnehmer ***"));
    EXPECT_EQ(placeholders.back(), QStringLiteral("VA Veranstaltungsort"));
    const qsizetype lastRanking = placeholders.indexOf(QStringLiteral("WT Platz Ges. Einlauf"));
    EXPECT_EQ(placeholders.at(lastRanking + 1), QStringLiteral("*** Triathlon ***"));
    EXPECT_FALSE(placeholders.contains(QStringLiteral("WT Bezahlt")));
    EXPECT_TRUE(placeholders.contains(QStringLiteral("WT Zeit1 (brutto)")));
    EXPECT_FALSE(placeholders.contains(QStringLiteral("Gesamtname")));
}

TEST(FieldCatalogue, StoredSplitCountAndUserFields)
{
    RaceDayFixture day;
    storeSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("1"));
    day->execute(QStringLiteral("INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Anrede', 'Hallo')"));
    // Without arguments, the split count comes from the setting and the user field names from
    // Urkundefeld, so the result must equal the call that passes 1 and "Anrede" explicitly.
    const std::vector<CatalogueRow> rows = fieldCatalogue();
    EXPECT_EQ(rows.back(), (CatalogueRow{QStringLiteral("Anrede"), QStringLiteral("F"), false}));
    EXPECT_EQ(rows, fieldCatalogue(1, {QStringLiteral("Anrede")}));
    EXPECT_EQ(placeholderList(), placeholderList(1));
    // Must stay behind the comparisons, since placeholderList() without an argument reads this
    // count and would no longer match placeholderList(1).
    storeSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("0"));
}

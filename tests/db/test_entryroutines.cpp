/*
 * Checks helpers that split an entry's relay attribute into four values, turn a gender code into a
 * letter, list and add up split times, and find the highest start number of an event. The first
 * two work on plain values; the others read a database that the fixtures SplitTimes and
 * MaxStartNumber fill first. The format of split times and the choice of the current event come
 * from settings, so a test has to store these before it calls the helper.
 */
#include "db/entryroutines.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/TestDatabase.h"

#include <array>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The parsed texts have a fixed length of 80 characters, so a missing text is expected as 80
// blanks and not as an empty string.
QString padded(const char *text)
{
    return QString::fromUtf8(text).leftJustified(80, u' ');
}

TEST(ParseAttribExt, FourPartsWithFixedLengthTexts)
{
    // Number parts are read leniently: "  1 2x" gives 12 because blanks are skipped and the letter
    // ends the number, and "abc" gives 0. "1e30" is held at 2147483647 instead of raising an
    // error. Dropped NUL characters don't count towards the length, so the padding still brings
    // the text to 80.
    const struct {
        const char *name;
        QVariant attribute;
        qint32 leg;
        QString relayName;
        qint32 relayNumber;
        QString code;
    } cases[] = {
        {"a relay leg", QStringLiteral("3,Die Flotten,12,LM"), 3, padded("Die Flotten"), 12, padded("LM")},
        {"no relay leg", QStringLiteral("0,keine Staffel,0,"), 0, padded("keine Staffel"), 0, padded("")},
        {"parts beyond the fourth", QStringLiteral("2,Team A,7,X,überzählig,9"), 2, padded("Team A"), 7, padded("X")},
        {"leading numbers", QStringLiteral(" 4b,Name,  1 2x,"), 4, padded("Name"), 12, padded("")},
        {"no leading number", QStringLiteral("x,Name,abc,K"), 0, padded("Name"), 0, padded("K")},
        {"halves to even", QStringLiteral("2.5,N,3.5,"), 2, padded("N"), 4, padded("")},
        {"blanks kept in the texts", QStringLiteral("1, Mitte ,5, c"), 1, padded(" Mitte "), 5, padded(" c")},
        {"long texts cut to 80",
         QString(QStringLiteral("1,") + QString(100, u'n') + QStringLiteral(",2,") + QString(90, u'k')), 1,
         QString(80, u'n'), 2, QString(80, u'k')},
        {"absurd number held at the limit", QStringLiteral("1e30,N,5,"), 2147483647, padded("N"), 5, padded("")},
        {"NUL characters in the field are dropped",
         QStringLiteral("1,Sta") + QChar(0) + QStringLiteral("ffel,5,C") + QChar(0) + QChar(0), 1, padded("Staffel"), 5,
         padded("C")},
    };
    for (const auto &c : cases) {
        const AttribExtWerte w = PRJ_ParseAttribExt(c.attribute);
        EXPECT_EQ(w.StaffelPosition, c.leg) << c.name;
        EXPECT_EQ(w.StaffelName, c.relayName) << c.name;
        EXPECT_EQ(w.StaffelStartNr, c.relayNumber) << c.name;
        EXPECT_EQ(w.StaffelSoWe, c.code) << c.name;
    }
}

TEST(ParseAttribExt, ShortNullOrBlankGivesBlankTextsWithoutNulCharacters)
{
    // Fewer than four parts discard the whole field: "3,Staffel,4" gives position 0 although its
    // first part is readable. The last comma matters, since "0,keine Staffel,0," counts as four
    // parts with an empty fourth.
    const QVariant inputs[] = {QVariant(), QStringLiteral("3,Staffel"), QStringLiteral("3,Staffel,4"), QString(),
                               QStringLiteral("   ")};
    for (const auto &input : inputs) {
        const AttribExtWerte w = PRJ_ParseAttribExt(input);
        EXPECT_EQ(w.StaffelPosition, 0) << input.toString().toStdString();
        EXPECT_EQ(w.StaffelStartNr, 0) << input.toString().toStdString();
        EXPECT_EQ(w.StaffelName, QString(80, u' ')) << input.toString().toStdString();
        EXPECT_EQ(w.StaffelSoWe, QString(80, u' ')) << input.toString().toStdString();
        EXPECT_FALSE(w.StaffelName.contains(QChar(0)));
        EXPECT_FALSE(w.StaffelSoWe.contains(QChar(0)));
    }
}

TEST(GeschlechtKz, PortalCodes)
{
    EXPECT_EQ(PRJ_GeschlechtKz(0), QStringLiteral("w"));
    EXPECT_EQ(PRJ_GeschlechtKz(1), QStringLiteral("m"));
    // Codes other than 0 and 1 give the text "0", not an empty string.
    EXPECT_EQ(PRJ_GeschlechtKz(2), QStringLiteral("0"));
    EXPECT_EQ(PRJ_GeschlechtKz(-1), QStringLiteral("0"));
}

class SplitTimes : public ::testing::Test {
protected:
    // The milliseconds are a double because the rounding test stores fractions such as 1000.25.
    // Rows go in one at a time, and the order of the calls is the recording order expected back.
    void addSplit(qint64 wt, double ms)
    {
        m_db->execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (?1, ?2)"),
                      QVariantList{wt, ms});
    }

    TestDatabase m_db;
};

TEST_F(SplitTimes, InRecordingOrderAsTextsValuesAndSum)
{
    // This resolution gives the texts their two decimals after the comma.
    settings::SaveSetting(appTitle(), QStringLiteral("Listendruck"), QStringLiteral("Auflösung"),
                          QStringLiteral("HundSek"));
    // Recorded out of time order; another entry's split in between.
    addSplit(10, 65007);
    addSplit(11, 1234);
    addSplit(10, 3723456);
    addSplit(10, 59996);

    // The old element must not survive: when there are split times, element 0 is emptied and the
    // texts start at index 1.
    QStringList texts{QStringLiteral("alt")};
    PRJ_GetZZTexte(10, texts);
    // Times are rounded to hundredths: 65007 ms is 1 min 5.007 s and becomes ",01". 59996 ms is
    // 59.996 s, which rounds up to 60.00 and carries into the minutes as "00:01:00,00".
    EXPECT_EQ(texts, (QStringList{QString(), QStringLiteral("00:01:05,01"), QStringLiteral("01:02:03,46"),
                                  QStringLiteral("00:01:00,00")}));

    QVariantList values{QStringLiteral("alt")};
    EXPECT_TRUE(PRJ_GetZZMillSek(10, values));
    // Unlike the texts, the values start at index 0 and replace whatever the list held before.
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0].toDouble(), 65007);
    EXPECT_EQ(values[1].toDouble(), 3723456);
    EXPECT_EQ(values[2].toDouble(), 59996);

    EXPECT_EQ(PRJ_GetZZSumme(10), 65007 + 3723456 + 59996);
    EXPECT_EQ(PRJ_GetZZSumme(11), 1234);
}

TEST_F(SplitTimes, AnEntryWithoutSplitTimes)
{
    addSplit(11, 1234);

    // Without split times the first element keeps its content and the rest is cut off. An empty
    // list is brought to one empty element, so index 0 exists in either case.
    QStringList texts{QStringLiteral("bleibt"), QStringLiteral("weg"), QStringLiteral("weg")};
    PRJ_GetZZTexte(10, texts);
    EXPECT_EQ(texts, QStringList{QStringLiteral("bleibt")}) << "cut to its first element";
    QStringList none;
    PRJ_GetZZTexte(10, none);
    EXPECT_EQ(none, QStringList{QString()});

    QVariantList values{1, 2};
    EXPECT_FALSE(PRJ_GetZZMillSek(10, values));
    EXPECT_EQ(values, (QVariantList{1, 2})) << "left as it was passed";

    EXPECT_EQ(PRJ_GetZZSumme(10), 0);
}

TEST_F(SplitTimes, SumRoundsHalvesToEven)
{
    // Quarters are exact in binary, so the sums are exactly 2000.5 and 3.5 and the test meets the
    // rule for halves, not an inexact sum.
    addSplit(20, 1000.25);
    addSplit(20, 1000.25); // 2000.5 -> 2000
    addSplit(21, 0.75);
    addSplit(21, 2.75); // 3.5 -> 4
    EXPECT_EQ(PRJ_GetZZSumme(20), 2000);
    EXPECT_EQ(PRJ_GetZZSumme(21), 4);
}

// The highest start number of the current event only, with its two special cases.
class MaxStartNumber : public ::testing::Test {
protected:
    // Builds two events with two races each, and for each race one class and one discipline,
    // because an entry refers to all three. Parents are inserted first, as each child row needs
    // the key of its parent.
    void SetUp() override
    {
        const qint64 club = insert("INSERT INTO Verein (VE_Name) VALUES ('LG')");
        const qint64 layout =
            insert("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('U', 'U', 0)");
        for (int e = 0; e < 2; ++e) {
            m_event[e] =
                insert(QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF) VALUES ('V', %1, %2)")
                           .arg(club)
                           .arg(layout));
            for (int r = 0; r < 2; ++r) {
                const qint64 race = insert(QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, "
                                                          "LA_NKG_von, LA_NKG_bis) VALUES ('L', %1, 0, 1, 999)")
                                               .arg(m_event[e]));
                const qint64 kl = insert(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, "
                                                        "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES "
                                                        "(%1, 'K', 'K', 'm', 1900, 2020, 0)")
                                             .arg(race));
                const qint64 di = insert(
                    QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('D', %1, 'D')").arg(kl));
                m_race[e][r] = {race, kl, di};
            }
        }
        m_participant = insert(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) "
                                              "VALUES ('M', %1, 'M', 1980)")
                                   .arg(club));
    }

    // The key has to be fetched straight after the insert, since the next insert replaces it.
    qint64 insert(const QString &sql)
    {
        m_db->execute(sql);
        return m_db->lastInsertId();
    }

    // Event and race are indexes from 0 into m_race, not database keys. Start number 0 stands for
    // an entry without a number. All entries share one participant, so only the numbers tell them
    // apart.
    void addEntry(int event, int race, int startNr)
    {
        const auto &[la, kl, di] = m_race[event][race];
        m_db->execute(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                     "WT_Sekunden, WT_MillSek) VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, 0)"),
                      QVariantList{di, la, kl, startNr, m_participant});
    }

    // The key is taken as text so that a test can also store something that is no number.
    void setCurrentEvent(const QString &key)
    {
        settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"), key);
    }

    TestDatabase m_db;
    qint64 m_event[2] = {};
    // Indexed by event, then race. Each tuple holds the keys of race, class and discipline in the
    // order in which addEntry() unpacks them.
    std::array<std::array<std::tuple<qint64, qint64, qint64>, 2>, 2> m_race{};
    qint64 m_participant = 0;
};

TEST_F(MaxStartNumber, HighestOverAllRacesOfTheCurrentEvent)
{
    setCurrentEvent(QString::number(m_event[0]));
    EXPECT_EQ(PRJ_GetMaxStartNr(), 0) << "no entries";

    addEntry(0, 0, 0);
    addEntry(0, 1, 0);
    addEntry(0, 0, 0);
    addEntry(1, 0, 500); // another event
    // Entries that all have number 0 give 1, while an event without entries gives 0. The 500 of
    // the other event is not counted.
    EXPECT_EQ(PRJ_GetMaxStartNr(), 1) << "entries without numbers: the first number handed out is 2";

    addEntry(0, 0, 7);
    addEntry(0, 1, 12);
    addEntry(0, 0, 3);
    // The highest number lies in the second race, so the search must cover all races of the event
    // and not just the first.
    EXPECT_EQ(PRJ_GetMaxStartNr(), 12);

    setCurrentEvent(QString::number(m_event[1]));
    EXPECT_EQ(PRJ_GetMaxStartNr(), 500);
}

TEST_F(MaxStartNumber, NeverFails)
{
    addEntry(0, 0, 7);
    // A key that is no number gives 0 instead of an error.
    setCurrentEvent(QStringLiteral("kein Schlüssel"));
    EXPECT_EQ(PRJ_GetMaxStartNr(), 0);
    setCurrentEvent(QString::number(m_event[0]));
    // This event holds number 7, so the 0 that comes back is due to the failed query and not to
    // missing entries.
    m_db->deleteQueryDef(QStringLiteral("pS_GetNextStartNr"));
    EXPECT_EQ(PRJ_GetMaxStartNr(), 0) << "the query cannot run";
}

} // namespace

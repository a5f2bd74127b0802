#include "db/getters.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "support/RaceDayFixture.h"

#include <functional>
#include <gtest/gtest.h>

// Reading records by key on the shared race day (rows in RaceDayFixture.h).

namespace {

void saveEvent(const QString &key)
{
    settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"), key);
}

void addTeam(dao::Database &db, int ma, int va, const QString &description, const QString &classes)
{
    db.execute(QStringLiteral("INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung,"
                              " MA_Wertungsmodus, MA_AnzTeilnehmer, MA_SortIndex, MA_MeisterZeit)"
                              " VALUES (?,?,?,?,1,3,?,?)"),
               QVariantList{ma, va, classes, description, ma * 10, QVariant()});
}

QList<int> keysOf(dao::Recordset rs, const char *field)
{
    QList<int> keys;
    for (; !rs.eof(); rs.moveNext())
        keys << rs.field(QString::fromLatin1(field)).toInt();
    return keys;
}

struct KeyCase {
    const char *getter;
    std::function<dao::Recordset(qint32)> read;
    qint32 key;
    const char *field;
    const char *expected;
};

class RecordGetters : public ::testing::Test {
protected:
    RaceDayFixture day;
};

TEST_F(RecordGetters, EachGetterReadsItsRowByKeyAndAnEmptySetForAMissingKey)
{
    const KeyCase cases[] = {
        {"club", DB_VE_GetByIndex, 3, "VE_Name", "TV Südstadt"},
        {"layout", DB_UK_GetByIndex, 1, "UK_Name", "Default Urkunde"},
        {"age class", DB_KL_GetByIndex, 3, "KL_Kz", "MHK"},
        {"event", DB_VA_GetByIndex, 2, "VA_Name", "Herbstlauf"},
        {"organiser of event", DB_VA_GetVE_Name, 2, "VE_Name", "TV Südstadt"},
        {"discipline", DB_DI_GetByIndex, 2, "DI_Besch", "10 km Walking"},
        {"race", DB_LA_GetByIndex, 2, "LA_Name", "5 km"},
        {"participant", DB_TN_GetByIndex, 4, "TN_Vorname", "Dahl"},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.getter);
        dao::Recordset found = c.read(c.key);
        ASSERT_EQ(found.recordCount(), 1);
        EXPECT_EQ(found.field(QString::fromLatin1(c.field)).toString(), QString::fromUtf8(c.expected));

        const dao::Recordset missing = c.read(999);
        EXPECT_EQ(missing.recordCount(), 0);
        EXPECT_TRUE(missing.eof());
        EXPECT_THROW(missing.field(QString::fromLatin1(c.field)), AppError);
    }
}

TEST_F(RecordGetters, DisciplinesOfAClassOrOfEveryClass)
{
    EXPECT_EQ(keysOf(DB_DI_GetBy_KLRef(1), "DI_REF"), (QList<int>{1, 2}));
    EXPECT_EQ(keysOf(DB_DI_GetBy_KLRef(0), "DI_REF").size(), 5);
    EXPECT_TRUE(DB_DI_GetBy_KLRef(77).eof());
}

TEST_F(RecordGetters, TeamDefinitionsAreThoseOfTheCurrentEventOnly)
{
    addTeam(day.db(), 1, 1, QStringLiteral("Männer"), QStringLiteral("/1/"));
    addTeam(day.db(), 2, 1, QStringLiteral("Frauen"), QStringLiteral("/2/"));
    addTeam(day.db(), 3, 2, QStringLiteral("Herbst"), QStringLiteral("/4/"));

    dao::Recordset teams;
    EXPECT_TRUE(DB_MA_GetByIndex(0, teams));
    EXPECT_EQ(keysOf(teams, "MA_REF"), (QList<int>{1, 2}));
    EXPECT_TRUE(DB_MA_GetByIndex(2, teams));
    EXPECT_EQ(keysOf(teams, "MA_REF"), (QList<int>{2}));

    // A definition of another event is never returned.
    EXPECT_FALSE(DB_MA_GetByIndex(3, teams));
    EXPECT_TRUE(teams.eof());

    saveEvent(QStringLiteral("2"));
    EXPECT_TRUE(DB_MA_GetByIndex(3, teams));

    settings::DeleteSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"));
    EXPECT_FALSE(DB_MA_GetByIndex(0, teams));
}

TEST_F(RecordGetters, CertificateLinesComeInLineOrder)
{
    day->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation,"
                                " UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (2, 'Leer', ' ', 0, 0, 0)"));
    for (int line : {3, 1, 2})
        day->execute(QStringLiteral("INSERT INTO Urkundezeilen (UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname,"
                                    " UKZ_Fontbold, UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText)"
                                    " VALUES (1, 'TN Name', ?, 'Arial', 0, 12, 0, 100, ?, ' ')"),
                     QVariantList{line, line * 500});
    dao::Recordset lines;
    ASSERT_TRUE(DB_UKZ_GetBy_UKRef(1, lines));
    EXPECT_EQ(keysOf(lines, "UKZ_Zeile"), (QList<int>{1, 2, 3}));

    EXPECT_FALSE(DB_UKZ_GetBy_UKRef(2, lines));
    EXPECT_TRUE(lines.eof());
}

TEST_F(RecordGetters, RaceRecordIsFilledOrLeftAsItWas)
{
    LaufSatz race;
    ASSERT_TRUE(DB_LA_GetBy_LARef(2, race));
    EXPECT_EQ(race.LA_Ref, 2);
    EXPECT_EQ(race.LA_Name, QStringLiteral("5 km") + QString(76, QLatin1Char(' ')));
    EXPECT_TRUE(race.LA_AutoStartNr);
    EXPECT_EQ(race.LA_NKG_von, 200);
    EXPECT_EQ(race.LA_NKG_bis, 299);
    EXPECT_EQ(race.VA_Ref, 1);

    ASSERT_TRUE(DB_LA_GetBy_LARef(3, race));
    EXPECT_FALSE(race.LA_AutoStartNr);

    LaufSatz untouched{42, QStringLiteral("alt"), true, 7, 8};
    EXPECT_FALSE(DB_LA_GetBy_LARef(999, untouched));
    EXPECT_EQ(untouched.LA_Ref, 42);
    EXPECT_EQ(untouched.LA_Name, QStringLiteral("alt"));
    EXPECT_TRUE(untouched.LA_AutoStartNr);
    EXPECT_EQ(untouched.LA_NKG_von, 7);
    EXPECT_EQ(untouched.LA_NKG_bis, 8);

    // A name longer than the record holds is cut.
    day->execute(QStringLiteral("UPDATE Lauf SET LA_Name = ? WHERE LA_REF = 1"), QVariantList{QString(80, u'x')});
    ASSERT_TRUE(DB_LA_GetBy_LARef(1, race));
    EXPECT_EQ(race.LA_Name.size(), 80);
}

TEST_F(RecordGetters, CertificateFieldTextByNameOrEmpty)
{
    day->execute(QStringLiteral("INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES ('Sponsor', 'Stadtwerke')"));
    EXPECT_EQ(DB_UKF_GetByName(QStringLiteral("Sponsor")), QStringLiteral("Stadtwerke"));
    EXPECT_EQ(DB_UKF_GetByName(QStringLiteral("sponsor")), QStringLiteral("Stadtwerke"));
    EXPECT_EQ(DB_UKF_GetByName(QStringLiteral("Unbekannt")), QString());
    EXPECT_EQ(DB_UKF_GetByName(QVariant()), QString());
}

TEST_F(RecordGetters, TeamDefinitionsListingAClassMatchWholeKeysOnly)
{
    addTeam(day.db(), 1, 1, QStringLiteral("Erste"), QStringLiteral("/7/9/"));
    addTeam(day.db(), 2, 1, QStringLiteral("Zweite"), QStringLiteral("/17/"));
    addTeam(day.db(), 3, 1, QStringLiteral("Dritte"), QStringLiteral("/9/7/"));
    addTeam(day.db(), 4, 2, QStringLiteral("Andere"), QStringLiteral("/7/"));
    addTeam(day.db(), 5, 1, QStringLiteral("Fünfte"), QStringLiteral("/71/"));

    std::vector<MannschaftsDefinition> found(5);
    ASSERT_TRUE(DB_MA_GetBy_VARef(1, 7, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].MA_REF, 1);
    EXPECT_EQ(found[1].MA_REF, 3);
    EXPECT_EQ(found[1].VA_REF, 1);
    EXPECT_EQ(found[1].MA_Beschreibung, QStringLiteral("Dritte").leftJustified(80, u' '));
    EXPECT_EQ(found[1].MA_Altersklassen, QStringLiteral("/9/7/").leftJustified(255, u' '));
    EXPECT_EQ(found[1].MA_Wertungsmodus, 1);
    EXPECT_EQ(found[1].MA_AnzTeilnehmer, 3);
    EXPECT_EQ(found[1].MA_SortIndex, 30);
    EXPECT_EQ(found[1].MA_MeisterZeit, QStringLiteral(" "));

    // No match: the caller's list stays exactly as it was.
    std::vector<MannschaftsDefinition> kept(1);
    kept[0].MA_REF = 99;
    EXPECT_FALSE(DB_MA_GetBy_VARef(1, 1, kept));
    EXPECT_FALSE(DB_MA_GetBy_VARef(3, 7, kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].MA_REF, 99);
}

TEST(RecordGettersWithoutDatabase, FailWithTheMissingObjectError)
{
    TempFolder folder;
    try {
        DB_VA_GetByIndex(1);
        FAIL() << "no error without a database";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 91);
    }
}

} // namespace

/*
 * Runs the start-up defaults, the certificate layout and line writers and two value converters,
 * then compares what they return with what the tables hold. Both fixtures pair a database with a
 * scripted user interface: a test queues the dialogs it expects, calls the function and reads the
 * rows back as texts joined by "|". The organiser name reaches the code either as an argument or
 * through a setting and a global, and the global is put back after each test. Failure cases drop
 * writes or remove a stored query, so the reported message and the untouched key can be checked.
 */
#include "db/layoutsdefaults.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/tablereads.h"

#include <gtest/gtest.h>

// The records every start makes sure of, certificate layouts and lines by
// natural key, and the two value conversions.

namespace {

// This setting is what ensureDefaultRecords() takes the organiser from; DB_CheckDefaults() is
// handed the name as its argument instead, so tests of that function don't need it.
void setOrganiser(const QString &text)
{
    settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Veranstalter"), text);
}

// Keeps the organiser global of the run as it was before the test.
class OrganiserKept {
public:
    // The copy is made while the fixture is built, before the test body runs, so the value put
    // back is untouched by anything the test does.
    OrganiserKept() : m_saved(gVeranstalterVerein) {}
    ~OrganiserKept() { gVeranstalterVerein = m_saved; }

private:
    QString m_saved;
};

// Both queries sort by key because SQL promises no row order without it, and the expected lists
// are compared position by position.
const char *const kClubs = "SELECT VE_REF, VE_Name FROM Verein ORDER BY VE_REF";
const char *const kLayouts = "SELECT UK_REF, UK_Name FROM Urkunde ORDER BY UK_REF";

// GoogleTest builds a new fixture for each test. The tests count on club and layout tables that
// start empty: the first records they cause to be made get the keys 1 and 2.
class DefaultRecords : public ::testing::Test {
protected:
    TestDatabase file{TestDatabase::Schema::Upgraded};
    ScriptedUiGuard ui;
    OrganiserKept kept;

    // Each row arrives as one text with its columns joined by "|", such as "1|ohne Verein".
    QStringList clubs() { return rows(file.db(), QString::fromLatin1(kClubs)); }
    QStringList layouts() { return rows(file.db(), QString::fromLatin1(kLayouts)); }
};

TEST_F(DefaultRecords, NewFileGetsTheThreeRecordsInOrderAndASecondStartAddsNothing)
{
    // A variable is needed, not a literal: DB_CheckDefaults() can write to its argument, as the
    // tests with an empty organiser show.
    QString organiser = QStringLiteral("LG Veranstalter");
    DB_CheckDefaults(organiser);
    EXPECT_EQ(layouts(), QStringList{QStringLiteral("1|Default Urkunde")});
    // The keys prove the order of creation: the record for people without a club comes before the
    // organiser.
    EXPECT_EQ(clubs(), (QStringList{QStringLiteral("1|ohne Verein"), QStringLiteral("2|LG Veranstalter")}));
    // The background shows as a single blank between the bars, not as nothing: text fields without
    // a value are stored as " ".
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT UK_Beschreibung, UK_Hintergrund, UK_Orientation,"
                                             " UK_BlockVerschiebungX, UK_BlockVerschiebungY FROM Urkunde")),
              QStringList{QStringLiteral("Hier kommt die Beschreibung hin| |0|0|0")});
    // Both clubs are expected to look alike, number 0 followed by nine blank texts, so the list is
    // one row repeated twice.
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT VE_Nummer, VE_Landesverbände, VE_Ansprechpartner, VE_Straße,"
                                             " VE_Plz, VE_Ort, VE_Tel, VE_Fax, VE_EMail, VE_Http FROM Verein")),
              (QStringList(2, QStringLiteral("0| | | | | | | | | "))));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen")), QStringList{QStringLiteral("0")});

    // The second call must find all three records by name; a failed look-up would show as a second
    // layout or a third club.
    DB_CheckDefaults(organiser);
    EXPECT_EQ(layouts().size(), 1);
    EXPECT_EQ(clubs().size(), 2);
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(DefaultRecords, OrganiserComesFromTheSettingsAndANewOneIsAddedWhenItChanges)
{
    struct Step {
        const char *setting; // nullptr: not set
        const char *organiser;
        QStringList clubs;
    };
    // The steps share one database, so each list of clubs builds on the step before. A blank
    // setting counts as not set. "tsv ausrichter" finds club 3 despite its case, so no club is
    // added, yet the global takes the spelling of the setting. "ohne Verein" is accepted as
    // organiser and reuses club 1.
    const Step steps[] = {
        {nullptr, "Default Verein", {"1|ohne Verein", "2|Default Verein"}},
        {nullptr, "Default Verein", {"1|ohne Verein", "2|Default Verein"}},
        {"   ", "Default Verein", {"1|ohne Verein", "2|Default Verein"}},
        {"TSV Ausrichter", "TSV Ausrichter", {"1|ohne Verein", "2|Default Verein", "3|TSV Ausrichter"}},
        {"TSV Ausrichter", "TSV Ausrichter", {"1|ohne Verein", "2|Default Verein", "3|TSV Ausrichter"}},
        {"tsv ausrichter", "tsv ausrichter", {"1|ohne Verein", "2|Default Verein", "3|TSV Ausrichter"}},
        {"ohne Verein", "ohne Verein", {"1|ohne Verein", "2|Default Verein", "3|TSV Ausrichter"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.setting ? s.setting : "unset");
        // No step removes the setting again, so the steps with nullptr have to stand first in the
        // table.
        if (s.setting)
            setOrganiser(QString::fromUtf8(s.setting));
        ensureDefaultRecords();
        EXPECT_EQ(gVeranstalterVerein, QString::fromUtf8(s.organiser));
        EXPECT_EQ(clubs(), s.clubs);
        EXPECT_EQ(layouts().size(), 1);
    }
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(DefaultRecords, DefaultsAreFoundByNameWhateverTheirKeys)
{
    // The keys differ from those a new file would get, and "Ohne Verein" is written with a
    // capital, so a look-up by fixed key or exact case would fail here.
    file->execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'LG Nordheide'), (5, 'Ohne Verein'),"
                                 " (9, 'Default Verein')"));
    file->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation,"
                                 " UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (1, 'Sieger', ' ', 0, 0, 0),"
                                 " (4, 'Default Urkunde', 'eigene', 1, 5, 5)"));
    // An empty organiser is replaced by "Default Verein" in the caller's variable. Since that club
    // already exists, as do the other two defaults, the row counts stay at 3 and 2.
    QString organiser;
    DB_CheckDefaults(organiser);
    EXPECT_EQ(organiser, QStringLiteral("Default Verein"));
    EXPECT_EQ(clubs().size(), 3);
    EXPECT_EQ(layouts().size(), 2);
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT UK_Beschreibung FROM Urkunde WHERE UK_REF = 4")),
              QStringList{QStringLiteral("eigene")})
        << "a stored default layout keeps what was made of it";

    EXPECT_EQ(noClubKey(), 5);
    // An empty name stands for the default organiser, which is club 9 here. Other names are
    // matched without regard to case, and a name that no club has gives 0.
    EXPECT_EQ(organiserClubKey(QString()), 9);
    EXPECT_EQ(organiserClubKey(QStringLiteral("lg nordheide")), 1);
    EXPECT_EQ(organiserClubKey(QStringLiteral("Unbekannt")), 0);
    EXPECT_EQ(defaultLayoutKey(), 4);
}

TEST_F(DefaultRecords, MissingDefaultLayoutIsMadeOnlyWhenAsked)
{
    // Without the argument the call is a pure look-up, and 0 means there is no such layout. With
    // true, the first call creates it and the second returns the same key.
    EXPECT_EQ(defaultLayoutKey(), 0);
    EXPECT_TRUE(layouts().isEmpty());
    EXPECT_EQ(defaultLayoutKey(true), 1);
    EXPECT_EQ(defaultLayoutKey(true), 1);
    EXPECT_EQ(layouts().size(), 1);
}

TEST_F(DefaultRecords, WhatCannotBeCreatedIsReportedAndTheRestGoesOn)
{
    // Dropped inserts raise no database error, so only the plain messages are scripted and no
    // error dialog. The code has to notice by itself that no record came into being.
    ignoreWrites(file.db(), "Urkunde", "INSERT");
    ignoreWrites(file.db(), "Verein", "INSERT");
    // One message for each record: a failed layout does not keep the clubs from being tried, nor a
    // failed first club the second.
    ui->answerMessage(ui::Ok, QStringLiteral("Urkunde (Default Urkunde) konnte nicht angelegt werden!"))
        .answerMessage(ui::Ok, QStringLiteral("Verein (ohne Verein) konnte nicht angelegt werden!"))
        .answerMessage(ui::Ok, QStringLiteral("Verein (Default Verein) konnte nicht angelegt werden!"));
    QString organiser;
    DB_CheckDefaults(organiser);
    // The default name is filled in although the club of that name could not be stored.
    EXPECT_EQ(organiser, QStringLiteral("Default Verein"));
    for (const auto &shown : ui->shown())
        EXPECT_EQ(shown.style, ui::OkOnly | ui::Critical);
}

TEST_F(DefaultRecords, DatabaseErrorOfTheLayoutGoesToTheErrorDialogFirst)
{
    // Without its stored query the layout insert fails with a real database error, which brings up
    // the error dialog in addition to the message. Both clubs are still created afterwards.
    file->deleteQueryDef(QStringLiteral("pI_UK_Import"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_InsertUrkunde"))
        .answerMessage(ui::Ok, QStringLiteral("Urkunde (Default Urkunde) konnte nicht angelegt werden!"));
    QString organiser = QStringLiteral("LG Veranstalter");
    DB_CheckDefaults(organiser);
    EXPECT_EQ(ui->errors().front().message, QString());
    EXPECT_EQ(clubs(), (QStringList{QStringLiteral("1|ohne Verein"), QStringLiteral("2|LG Veranstalter")}));
}

// ---- certificate layouts and lines

class CertificateLayouts : public ::testing::Test {
protected:
    // The race day already holds "Default Urkunde" as layout 1, which is why the first new layout
    // below gets key 2.
    RaceDayFixture day;
    ScriptedUiGuard ui;

    QStringList layout(qint32 ukRef)
    {
        return rows(day.db(),
                    QStringLiteral("SELECT UK_Name, UK_Beschreibung, UK_Hintergrund, UK_Orientation,"
                                   " UK_BlockVerschiebungX, UK_BlockVerschiebungY FROM Urkunde WHERE UK_REF = %1")
                        .arg(ukRef));
    }
    // The line's own key is left out of the text; the first column is the key of the layout it
    // belongs to.
    QStringList line(qint32 ukzRef)
    {
        return rows(day.db(), QStringLiteral("SELECT UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, UKZ_Fontbold,"
                                             " UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText"
                                             " FROM Urkundezeilen WHERE UKZ_REF = %1")
                                  .arg(ukzRef));
    }
};

TEST_F(CertificateLayouts, LayoutIsFoundByNameAndRewritten)
{
    qint32 key = 0;
    // The description is stored without its outer blanks, and the empty background becomes " ".
    ASSERT_TRUE(DB_CheckUrkunde(QStringLiteral("Sieger"), QStringLiteral("  Für Sieger "), QString(), 1, 10, 20, key));
    EXPECT_EQ(key, 2);
    EXPECT_EQ(layout(2), QStringList{QStringLiteral("Sieger|Für Sieger| |1|10|20")});

    qint32 again = 0;
    // "sieger" finds "Sieger", so key 2 comes back. The whole row is rewritten, the spelling of
    // the name included, and the empty description replaces the old one instead of leaving it
    // alone.
    ASSERT_TRUE(DB_CheckUrkunde(QStringLiteral("sieger"), QString(), QStringLiteral("bild.jpg"), 0, -5, 0, again));
    EXPECT_EQ(again, 2);
    EXPECT_EQ(layout(2), QStringList{QStringLiteral("sieger| |bild.jpg|0|-5|0")});

    ASSERT_TRUE(DB_CheckUrkunde(QStringLiteral("Default Urkunde"), QStringLiteral("-"), QString(), 0, 0, 0, again));
    EXPECT_EQ(again, 1);
    EXPECT_EQ(rows(day.db(), QStringLiteral("SELECT COUNT(*) FROM Urkunde")), QStringList{QStringLiteral("2")});
}

TEST_F(CertificateLayouts, LayoutWritesThatStoreNothingOrFail)
{
    // The value -1 is a marker: it must survive every failing call below, which shows that the key
    // is written only on success.
    qint32 key = -1;
    // A name of 31 characters ends in an exception and not in a message with a false result,
    // unlike the dropped writes that follow.
    EXPECT_THROW(DB_CheckUrkunde(QString(31, u'x'), QString(), QString(), 0, 0, 0, key), AppError);
    EXPECT_EQ(key, -1);

    ignoreWrites(day.db(), "Urkunde", "INSERT");
    ignoreWrites(day.db(), "Urkunde", "UPDATE");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Urkunde: Neu nicht einfügen!"));
    EXPECT_FALSE(DB_CheckUrkunde(QStringLiteral("Neu"), QString(), QString(), 0, 0, 0, key));
    EXPECT_EQ(key, -1);
    // This name exists, so the call takes the update path and reports a different text from the
    // insert of "Neu" above.
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Urkunde: Default Urkunde kann nicht modifiziert einfügen!"));
    EXPECT_FALSE(DB_CheckUrkunde(QStringLiteral("Default Urkunde"), QString(), QString(), 0, 0, 0, key));
}

TEST_F(CertificateLayouts, LineIsFoundByLayoutAndNumberAndRewrittenWhole)
{
    qint32 key = 0;
    // The colour is passed as text but stored as a number, so "255" comes back as 255.
    ASSERT_TRUE(DB_CheckUrkundeZeile(1, 3, QStringLiteral("TN Name"), QStringLiteral("Arial"), -1, 12,
                                     QStringLiteral("255"), 100, 200, QStringLiteral("Name"), key));
    const qint32 first = key;
    EXPECT_EQ(line(first), QStringList{QStringLiteral("1|3|TN Name|Arial|-1|12|255|100|200|Name")});

    ASSERT_TRUE(
        DB_CheckUrkundeZeile(1, 3, QString(), QString(), 0, 20, QStringLiteral(" 16711680 "), 5, 6, QString(), key));
    EXPECT_EQ(key, first);
    EXPECT_EQ(line(first), QStringList{QStringLiteral("1|3| ||0|20|16711680|5|6| ")});

    // Rewritten with the same values: still a success.
    ASSERT_TRUE(
        DB_CheckUrkundeZeile(1, 3, QString(), QString(), 0, 20, QStringLiteral("16711680"), 5, 6, QString(), key));

    qint32 other = 0;
    ASSERT_TRUE(DB_CheckUrkundeZeile(1, 4, QStringLiteral("WT Zeit"), QStringLiteral("Arial"), 0, 12,
                                     QStringLiteral("0"), 100, 900, QStringLiteral("-"), other));
    EXPECT_NE(other, first);
}

TEST_F(CertificateLayouts, LineFailures)
{
    qint32 key = -1;
    // Only whole decimal numbers are taken as colours. An empty text, a fraction and hexadecimal
    // notation all raise error 13.
    for (const char *colour : {"rot", "", "12.5", "0x00FF00"}) {
        SCOPED_TRACE(colour);
        try {
            DB_CheckUrkundeZeile(1, 3, QStringLiteral("TN Name"), QStringLiteral("Arial"), 0, 12,
                                 QString::fromLatin1(colour), 1, 1, QStringLiteral("x"), key);
            ADD_FAILURE() << "a colour that is no number was taken";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, 13);
        }
    }
    // Layout 99 does not exist, so the line is refused with an exception. The empty table below
    // also proves that none of the refused colours left a row.
    EXPECT_THROW(DB_CheckUrkundeZeile(99, 3, QStringLiteral("TN Name"), QStringLiteral("Arial"), 0, 12,
                                      QStringLiteral("0"), 1, 1, QStringLiteral("x"), key),
                 AppError);
    EXPECT_EQ(key, -1);
    EXPECT_EQ(rows(day.db(), QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen")), QStringList{QStringLiteral("0")});

    ASSERT_TRUE(DB_CheckUrkundeZeile(1, 3, QStringLiteral("TN Name"), QStringLiteral("Arial"), 0, 12,
                                     QStringLiteral("0"), 1, 1, QStringLiteral("x"), key));
    ignoreWrites(day.db(), "Urkundezeilen", "INSERT");
    ignoreWrites(day.db(), "Urkundezeilen", "UPDATE");
    qint32 untouched = -1;
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Urkundezeile: 7 nicht einfügen!"));
    EXPECT_FALSE(DB_CheckUrkundeZeile(1, 7, QStringLiteral("TN Name"), QStringLiteral("Arial"), 0, 12,
                                      QStringLiteral("0"), 1, 1, QStringLiteral("x"), untouched));
    EXPECT_EQ(untouched, -1);
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Urkundezeile: 3 nicht ändern!"));
    EXPECT_FALSE(DB_CheckUrkundeZeile(1, 3, QStringLiteral("TN Name"), QStringLiteral("Arial"), 0, 12,
                                      QStringLiteral("0"), 1, 1, QStringLiteral("x"), untouched));
}

// ---- value conversions

TEST(ValueConversions, SpaceIfEmpty)
{
    struct Case {
        const char *in, *out;
    };
    // Only a truly empty text is changed. A blank stays one blank, and "  a " keeps its outer
    // blanks, so nothing is trimmed.
    for (const Case &c : {Case{"", " "}, Case{"x", "x"}, Case{" ", " "}, Case{"  a ", "  a "}}) {
        QString value = QString::fromLatin1(c.in);
        // The result is given twice, as the return value and in the variable passed in, and both
        // are checked.
        EXPECT_EQ(DB_SpaceIfEmpty(value), QString::fromLatin1(c.out));
        EXPECT_EQ(value, QString::fromLatin1(c.out));
    }
}

TEST(ValueConversions, WholeNumberAtTheStartOfTheText)
{
    struct Case {
        QVariant in;
        qint32 out;
    };
    // Reading stops at the first character that can't belong to the number: "12a" gives 12 and
    // "1,5" gives 1, as the comma is no decimal sign here. Blanks are skipped even between digits,
    // so " 1 2 " gives 12. Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
    const Case cases[] = {
        {QStringLiteral("1985"), 1985},
        {QString(), 0},
        {QStringLiteral("12a"), 12},
        {QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), 4},
        {QStringLiteral("1,5"), 1},
        {QStringLiteral("abc"), 0},
        {QVariant(), 0},
        {2.5, 2},
        {3.5, 4},
        {-7, -7},
        {QStringLiteral(" 1 2 "), 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(DB_ValLong(c.in), c.out);
    }
    // The value exceeds 2147483647, the largest 32-bit integer, and must raise an error instead of
    // wrapping round.
    EXPECT_THROW(DB_ValLong(QStringLiteral("99999999999")), AppError);
}

} // namespace

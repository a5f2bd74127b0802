/*
 * Runs the find-or-create functions for people data against seeded tables and checks the key they
 * hand back, the row they leave and the number of rows. A test scripts the dialog it expects,
 * makes the call and then reads the table directly, so a wrong write shows even when the return
 * value is right. Literal keys such as 1, 2 and 3 and totals such as seven participants and three
 * clubs refer to the seeded rows and have to change with them. The last test covers the way back,
 * removing a participant with its chip.
 */
#include "db/checkpeople.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"

#include <gtest/gtest.h>

// Find-or-create of participants, registrations, clubs and associations on the
// shared race day (rows in RaceDayFixture.h).

namespace {

// GoogleTest builds a new object of this class for each TEST_F, so both members start afresh and
// no test sees rows or scripted answers of another.
class PeopleChecks : public ::testing::Test {
protected:
    RaceDayFixture day;
    ScriptedUiGuard ui;

    // Joins the fields with "|" in the order of the SELECT, so the start pass is at index 9,
    // counted from 0. A NULL field appears as "<null>", apart from a blank or a dash. The surname
    // argument of CheckTeilnehmer comes back as TN_Vorname, the first name as TN_Zuname.
    QString participant(qint32 tnRef)
    {
        return row(day.db(),
                   QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_REF, TN_Straße, TN_Plz,"
                                  " TN_Ort, TN_Tel, TN_StartpassNr, TN_Zusatzinfo FROM Teilnehmer WHERE TN_REF = ?"),
                   {tnRef});
    }
};

// ---- participants

TEST_F(PeopleChecks, ParticipantIsFoundByTrimmedNamesAndRewritten)
{
    day->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Tel = '040 123', TN_Ort = 'Buchholz' WHERE TN_REF = 1"));
    struct Case {
        const char *surname, *firstName, *startPass, *info;
        const char *expected;
    };
    // The cases run in turn on the same row, so the second must find what the first has rewritten.
    // The search ignores case, but the new spelling is stored. The start pass becomes a whole
    // number: "0123" gives 123, "A17" gives 0 and "17.5" gives 18. The phone passed in is not
    // written to a found row.
    const Case cases[] = {
        {" Albers ", "Jan  ", "0123", "Info", "Albers|Jan|1990|m|2|<null>|<null>|Buchholz|040 123|123|Info"},
        {"albers", "JAN", "A17", "", "albers|JAN|1990|m|2|<null>|<null>|Buchholz|040 123|0| "},
        {"Albers", "Jan", "17.5", " ", "Albers|Jan|1990|m|2|<null>|<null>|Buchholz|040 123|18| "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startPass);
        qint32 key = 0;
        ASSERT_TRUE(CheckTeilnehmer(QString::fromLatin1(c.surname), QString::fromLatin1(c.firstName),
                                    QStringLiteral("1990"), QStringLiteral("m"), QStringLiteral("0999 unused"),
                                    QString::fromLatin1(c.startPass), 2, QString::fromLatin1(c.info), key));
        EXPECT_EQ(key, 1);
        EXPECT_EQ(participant(1), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(count(day.db(), "Teilnehmer"), 7);
}

TEST_F(PeopleChecks, AsTypedAFoundParticipantStaysAndANewOneKeepsItsPassText)
{
    // By default a found row is rewritten and the pass turned into a number; here both are
    // switched off.
    const ParticipantWrite asTyped{.rewriteFound = false, .passAsText = true};
    const QString before = participant(1);
    qint32 key = 0;
    ASSERT_TRUE(CheckTeilnehmer(QStringLiteral("albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                                QStringLiteral("m"), QString(), QStringLiteral("A17"), 2, QStringLiteral("neu"), key,
                                asTyped));
    EXPECT_EQ(key, 1);
    EXPECT_EQ(participant(1), before);

    // The two passes go to different first names, Eva and Ida. With one name the second call would
    // find the first row and, without a rewrite, keep its pass.
    for (const char *pass : {" A17 ", ""}) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(CheckTeilnehmer(QStringLiteral("Neu"), QString::fromLatin1(pass).isEmpty() ? "Ida" : "Eva",
                                    QStringLiteral("1990"), QStringLiteral("w"), QString(), QString::fromLatin1(pass),
                                    2, QString(), key, asTyped));
        // Position 9 is the pass: " A17 " is stored trimmed, an empty one as "-". As numbers both
        // would be 0.
        EXPECT_EQ(participant(key).section(QLatin1Char('|'), 9, 9),
                  QString::fromLatin1(pass).isEmpty() ? QStringLiteral("-") : QStringLiteral("A17"));
    }
}

TEST_F(PeopleChecks, ParticipantKeyIncludesYearSexAndClub)
{
    struct Case {
        const char *label;
        const char *year, *sex;
        qint32 club;
    };
    const Case cases[] = {
        {"other year", "1991", "m", 2},
        {"other sex", "1990", "w", 2},
        {"other club", "1990", "m", 3},
    };
    // Each case differs from participant 1 in one part of the key, so it must insert. After seven
    // seeded rows the new keys are 8, 9 and 10.
    qint32 expected = 8;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        qint32 key = 0;
        ASSERT_TRUE(CheckTeilnehmer(QStringLiteral("Albers"), QStringLiteral("Jan"), QString::fromLatin1(c.year),
                                    QString::fromLatin1(c.sex), QString(), QString(), c.club, QString(), key));
        EXPECT_EQ(key, expected++);
    }
}

TEST_F(PeopleChecks, NewParticipantGetsItsDefaults)
{
    struct Case {
        const char *surname, *firstName, *year, *phone, *startPass, *info;
        const char *expected;
    };
    // Defaults depend on the field: an empty first name or info becomes one blank, an empty phone
    // becomes "-", while a phone of one blank is kept. The year is trimmed and rounded, so " 1985
    // " gives 1985 and "2001.5" gives 2002.
    const Case cases[] = {
        {"Neumann", "Anna", " 1985 ", "", "0042", "", "Neumann|Anna|1985|w|3|-|-|-|-|42| "},
        {"Ohm", "", "1970", " ", "", "Läuft mit", "Ohm| |1970|w|3|-|-|-| |0|Läuft mit"},
        {"Petersen", "Ida", "2001.5", "0171 55", "x", " ", "Petersen|Ida|2002|w|3|-|-|-|0171 55|0| "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.surname);
        qint32 key = -1;
        ASSERT_TRUE(CheckTeilnehmer(QString::fromUtf8(c.surname), QString::fromUtf8(c.firstName),
                                    QString::fromUtf8(c.year), QStringLiteral("w"), QString::fromUtf8(c.phone),
                                    QString::fromUtf8(c.startPass), 3, QString::fromUtf8(c.info), key));
        ASSERT_GT(key, 7);
        EXPECT_EQ(participant(key), QString::fromUtf8(c.expected));

        // Found again with the same arguments, nothing added.
        qint32 again = 0;
        // The phone is left empty this time and the row is still found, so it takes no part in the
        // search. The year has to be converted before the search too, or "2001.5" would not match
        // the stored 2002.
        ASSERT_TRUE(CheckTeilnehmer(QString::fromUtf8(c.surname), QString::fromUtf8(c.firstName),
                                    QString::fromUtf8(c.year), QStringLiteral("w"), QString(),
                                    QString::fromUtf8(c.startPass), 3, QString::fromUtf8(c.info), again));
        EXPECT_EQ(again, key);
    }
    EXPECT_EQ(count(day.db(), "Teilnehmer"), 10);
}

TEST_F(PeopleChecks, ParticipantFailuresAnswerFalseAndLeaveTheKey)
{
    // The start value -1 is no real key, so a later -1 shows that a failed call has left the
    // variable alone.
    qint32 key = -1;
    // A year that is no number: error dialog.
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckTeilnehmer"));
    EXPECT_FALSE(CheckTeilnehmer(QStringLiteral("Neu"), QStringLiteral("Anna"), QStringLiteral("neunzehn"),
                                 QStringLiteral("w"), QString(), QString(), 2, QString(), key));
    EXPECT_EQ(ui->errors().back().message, QString());

    // A sex code with a blank does not find "m" and does not fit the field.
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckTeilnehmer"));
    EXPECT_FALSE(CheckTeilnehmer(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                                 QStringLiteral(" m"), QString(), QString(), 2, QString(), key));
    EXPECT_EQ(key, -1);

    // The update of a found participant fails: no success, the key is handed back.
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckTeilnehmer"));
    // The info of 300 characters makes the update fail after the search has succeeded, so key is 1
    // although the call answers false. Callers must go by the return value.
    EXPECT_FALSE(CheckTeilnehmer(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                                 QStringLiteral("m"), QString(), QString(), 2, QString(300, u'i'), key));
    EXPECT_EQ(key, 1);
    // Nothing of the failed update remains: the empty start pass would have replaced 1001 by 0.
    EXPECT_EQ(participant(1), QStringLiteral("Albers|Jan|1990|m|2|<null>|<null>|<null>|<null>|1001| "));

    // With the writes ignored no error is raised, and the function has to notice by itself that no
    // row was changed. It then shows a message box instead of the error dialog.
    ignoreWrites(day.db(), "Teilnehmer", "UPDATE");
    ignoreWrites(day.db(), "Teilnehmer", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Teilnehmer:  Neu, Anna nicht einfügen!"));
    key = -1;
    EXPECT_FALSE(CheckTeilnehmer(QStringLiteral(" Neu"), QStringLiteral(" Anna"), QStringLiteral("1990"),
                                 QStringLiteral("w"), QString(), QString(), 2, QString(), key));
    EXPECT_EQ(key, -1);
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Teilnehmer: Albers,Jan nicht ändern!"));
    EXPECT_FALSE(CheckTeilnehmer(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                                 QStringLiteral("m"), QString(), QString(), 2, QString(), key));
}

// ---- registrations

TEST_F(PeopleChecks, RegistrationIsFoundByItsUntrimmedTextsInTheEvent)
{
    auto check = [&](const char *name, const char *club, qint32 event) {
        qint32 key = -1;
        EXPECT_TRUE(CheckAnmeldung(QString::fromUtf8(name), QStringLiteral("Hanna"), QStringLiteral("1999"),
                                   QStringLiteral("w"), QString::fromUtf8(club), QStringLiteral("ignored"), event,
                                   key));
        return key;
    };
    const qint32 first = check("Huzl", "LG Nordheide", 1);
    EXPECT_GT(first, 0);
    // The start pass "ignored" is not stored: AM_StartpassNr holds one blank.
    EXPECT_EQ(row(day.db(),
                  QStringLiteral("SELECT VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, AM_Verein,"
                                 " AM_StartpassNr, AM_Chipnummer, AM_EMail, AM_Lauf FROM Anmeldung WHERE AM_REF = ?"),
                  {first}),
              QStringLiteral("1|Huzl|Hanna|1999|w|LG Nordheide| |0| | "));

    EXPECT_EQ(check("huzl", "lg nordheide", 1), first);
    // Unlike the participant search, this one keeps leading blanks, so " Huzl" is a registration
    // of its own.
    EXPECT_NE(check(" Huzl", "LG Nordheide", 1), first);
    EXPECT_NE(check("Huzl", "LG Nordheide", 2), first);
    const qint32 noClub = check("Huzl", "", 1);
    EXPECT_NE(noClub, first);
    EXPECT_EQ(check("Huzl", "", 1), noClub);
    EXPECT_EQ(count(day.db(), "Anmeldung"), 4);
}

TEST_F(PeopleChecks, RegistrationFailures)
{
    qint32 key = -1;
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckAnmeldung"));
    EXPECT_FALSE(CheckAnmeldung(QStringLiteral("Huzl"), QStringLiteral("Hanna"), QStringLiteral("x"),
                                QStringLiteral("w"), QStringLiteral("Club"), QString(), 1, key));
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckAnmeldung"));
    EXPECT_FALSE(CheckAnmeldung(QStringLiteral("Huzl"), QStringLiteral("Hanna"), QStringLiteral("1999"),
                                QStringLiteral("w"), QStringLiteral("Club"), QString(), 99, key));
    ignoreWrites(day.db(), "Anmeldung", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Anmeldung: Huzl,Hanna nicht einfügen!"));
    EXPECT_FALSE(CheckAnmeldung(QStringLiteral("Huzl"), QStringLiteral("Hanna"), QStringLiteral("1999"),
                                QStringLiteral("w"), QStringLiteral("Club"), QString(), 1, key));
    EXPECT_EQ(key, -1);
}

// ---- clubs

TEST_F(PeopleChecks, ClubIsFoundByNameAndLeftAsItIs)
{
    struct Case {
        const char *name;
        qint32 expectedKey; // 0: a new one
    };
    // The order matters: the first "SV Nord" creates club 4, " SV Nord" counts as another name and
    // creates club 5, and the last "SV Nord" finds 4 again.
    const Case cases[] = {{"LG Nordheide", 2}, {"lg nordheide", 2}, {"TV Südstadt", 3},
                          {"SV Nord", 0},      {" SV Nord", 0},     {"SV Nord", 4}};
    qint32 next = 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint32 key = 0;
        ASSERT_TRUE(CheckVerein(QString::fromUtf8(c.name), QStringLiteral("4711"), QString(), key));
        EXPECT_EQ(key, c.expectedKey ? c.expectedKey : next++);
    }
    EXPECT_EQ(row(day.db(), QStringLiteral("SELECT VE_Nummer, VE_Landesverbände FROM Verein WHERE VE_REF = 2"), {}),
              QStringLiteral("2101|/NLV"));
    EXPECT_EQ(row(day.db(),
                  QStringLiteral("SELECT VE_Nummer, VE_Name, VE_Landesverbände, VE_Ansprechpartner, VE_Straße, VE_Plz,"
                                 " VE_Ort, VE_Tel, VE_Fax, VE_EMail, VE_Http FROM Verein WHERE VE_REF = 4"),
                  {}),
              QStringLiteral("4711|SV Nord| |-|-|-|-|-|-|-|-"));
}

TEST_F(PeopleChecks, ClubFailures)
{
    qint32 key = -1;
    ui->answerError(QStringLiteral("w"), QStringLiteral("CheckVerein"));
    EXPECT_FALSE(CheckVerein(QStringLiteral("Groß"), QStringLiteral("40000"), QStringLiteral("/NLV"), key));
    EXPECT_EQ(ui->errors().back().number, 3349);
    ignoreWrites(day.db(), "Verein", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("-E- Kann Verein: Groß nicht einfügen!"));
    EXPECT_FALSE(CheckVerein(QStringLiteral("Groß"), QStringLiteral("1"), QStringLiteral("/NLV"), key));
    EXPECT_EQ(key, -1);
    EXPECT_EQ(count(day.db(), "Verein"), 3);
}

TEST_F(PeopleChecks, ClubByNameAloneForTheDefaults)
{
    struct Case {
        const char *name;
        const char *after;
        int clubs;
    };
    // The rows build on each other. An empty or blank name is replaced in the caller's string by
    // "Default Verein"; the first call raises three clubs to four and the next two find that club.
    // A given name keeps the caller's spelling.
    const Case cases[] = {
        {"", "Default Verein", 4},           {"   ", "Default Verein", 4}, {"default verein", "default verein", 4},
        {"LG Nordheide", "LG Nordheide", 4}, {"SV Nord", "SV Nord", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString name = QString::fromUtf8(c.name);
        EXPECT_TRUE(DB_InsertVerein(name));
        EXPECT_EQ(name, QString::fromUtf8(c.after));
        EXPECT_EQ(count(day.db(), "Verein"), c.clubs);
    }
    // Here the unset fields hold 0 and blanks, where CheckVerein stores "-": the two ways of
    // adding a club leave different rows.
    EXPECT_EQ(row(day.db(),
                  QStringLiteral("SELECT VE_Nummer, VE_Landesverbände, VE_Ansprechpartner, VE_Straße, VE_Plz, VE_Ort,"
                                 " VE_Tel, VE_Fax, VE_EMail, VE_Http FROM Verein WHERE VE_Name = 'SV Nord'"),
                  {}),
              QStringLiteral("0| | | | | | | | | "));

    ui->answerError(QStringLiteral("w"), QStringLiteral("DB_InsertVerein"));
    QString tooLong(81, u'x');
    EXPECT_FALSE(DB_InsertVerein(tooLong));
}

// ---- associations

TEST_F(PeopleChecks, AssociationsAreAddedEveryTimeAndNeverFail)
{
    EXPECT_TRUE(DB_InsertLandesverband(QStringLiteral(" Niedersachsen "), QStringLiteral(" NLV ")));
    EXPECT_TRUE(DB_InsertLandesverband(QStringLiteral("Niedersachsen"), QStringLiteral("NLV")));
    EXPECT_TRUE(DB_InsertLandesverband(QString(), QString()));
    // A description of 90 characters is not stored, yet the call answers true: the list below has
    // three rows for four calls.
    EXPECT_TRUE(DB_InsertLandesverband(QString(90, u'x'), QStringLiteral("ZU")));
    dao::Recordset rs = day->openRecordset(
        QStringLiteral("SELECT LVA_Kz || '|' || LVA_Beschreibung FROM Landesverband ORDER BY LVA_REF"));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.field(0).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("NLV|Niedersachsen"), QStringLiteral("NLV|Niedersachsen"),
                                 QStringLiteral(" | ")}));

    // Even without its stored query the function answers true, so its result does not tell whether
    // a row was added.
    day->deleteQueryDef(QStringLiteral("pI_LVA_OhneReferenz"));
    EXPECT_TRUE(DB_InsertLandesverband(QStringLiteral("Bayern"), QStringLiteral("BLV")));
}

// ---- deleting a participant

TEST_F(PeopleChecks, ParticipantGoesWithItsChipNumbers)
{
    day->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang)"
                                " VALUES (8, 'Ohne', 1, 'Start', 2000)"));
    day->execute(QStringLiteral("INSERT INTO Chip (TN_REF, CH_ChipNummer) VALUES (8, 'A108')"));

    EXPECT_TRUE(deleteParticipant(8));
    EXPECT_EQ(value(day.db(), QStringLiteral("SELECT COUNT(*) FROM Chip WHERE TN_REF = 8")).toInt(), 0);
    EXPECT_EQ(count(day.db(), "Teilnehmer"), 7);

    EXPECT_FALSE(deleteParticipant(99));

    // A participant with entries is refused, and keeps its chip.
    try {
        deleteParticipant(1);
        FAIL() << "a participant with entries was deleted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 3200);
    }
    // The chip must survive the refusal, so its removal and that of the participant have to
    // succeed or fail together.
    EXPECT_EQ(value(day.db(), QStringLiteral("SELECT CH_ChipNummer FROM Chip WHERE TN_REF = 1")).toString(),
              QStringLiteral("A100"));
    // The exception must not leave a transaction open, or later writes on this connection would
    // sit inside it.
    EXPECT_EQ(day->transactionDepth(), 0);
}

} // namespace

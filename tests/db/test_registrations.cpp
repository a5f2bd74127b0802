/*
 * Reads, deletes and stores rows of Anmeldung through pS_Anmeldung, pD_Anmeldung and pI_Anmeldung,
 * starting each test from the same three rows. The mode passed first to the reading and deleting
 * routines chooses which fields of the key record count: 0 and 1 for both, and 2, the person, for
 * deleting. Success is answered as a bool and the row count goes to the caller's variable, which
 * keeps its old value in the refused calls checked here. The transaction depth is compared
 * throughout, because the routines must neither leave a transaction open nor end the caller's.
 */
#include "db/registrations.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"

#include <gtest/gtest.h>

namespace {

// Three registrations: two of event 1 (one stored trimmed, one at full width,
// as the registration files store them) and one of event 2.
class Registrations : public ::testing::Test {
protected:
    // The inserts name no AM_REF, so the order of these calls gives the keys: Meyer gets 1 and
    // Bauer 2. The tests that read or delete by key rely on it.
    Registrations()
    {
        add(1, QStringLiteral("Meyer"), QStringLiteral("Anna"), 1990, QStringLiteral("w"),
            QStringLiteral("LG Nordheide"));
        add(1, QStringLiteral("Bauer").leftJustified(80), QStringLiteral("Tim").leftJustified(80), 1985,
            QStringLiteral("m"), QStringLiteral("TV Südstadt").leftJustified(80));
        add(2, QStringLiteral("Adler"), QStringLiteral("Uwe"), 1970, QStringLiteral("m"),
            QStringLiteral("TV Südstadt"));
    }
    void add(int event, const QString &name, const QString &firstName, int year, const QString &sex,
             const QString &club)
    {
        file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                     "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                     "(?, ?, ?, ?, ?, ?, 17, 'P-1', ' ', '10 km')"),
                      {event, name, firstName, year, sex, club});
    }
    // TRIM lets the padded Bauer compare equal to a plain name, and the sorting makes the expected
    // lists independent of the insert order.
    QStringList left() { return rows(file.db(), QStringLiteral("SELECT TRIM(AM_Name) FROM Anmeldung ORDER BY 1")); }

    // Declared before the file, so the scripted dialogs are in place while the file is set up and
    // outlive it when the members are destroyed in reverse order.
    ScriptedUiGuard ui;
    RaceDayFixture file;
};

TEST_F(Registrations, AllOfEveryEventAreReadByNameAtFullWidth)
{
    std::vector<AnmeldeSatz> read;
    qint32 count = 0;
    ASSERT_TRUE(pS_Anmeldung(0, AnmeldeSatz{}, read, count));
    ASSERT_EQ(count, 3);
    ASSERT_EQ(read.size(), 4u); // one more, empty, element after the last
    EXPECT_EQ(read[0].AM_Name, QStringLiteral("Adler").leftJustified(80));
    EXPECT_EQ(read[0].VA_REF, 2);
    EXPECT_EQ(read[1].AM_Name.trimmed(), QStringLiteral("Bauer"));
    // Meyer's club was inserted without padding, so the full width seen here comes from the
    // reading and not from the table.
    EXPECT_EQ(read[2].AM_Verein, QStringLiteral("LG Nordheide").leftJustified(80));
    EXPECT_EQ(read[2].AM_Geschlecht, QStringLiteral("w"));
    EXPECT_EQ(read[2].AM_Jahrgang, 1990);
    EXPECT_EQ(read[2].AM_Chipnummer, 17);
    // The start pass is 25 characters wide, unlike the 80 of the names and the club.
    EXPECT_EQ(read[2].AM_StartpassNr, QStringLiteral("P-1").leftJustified(25));
    EXPECT_EQ(read[3].AM_REF, 0);
}

TEST_F(Registrations, OneIsReadByItsKeyWithinItsEvent)
{
    AnmeldeSatz key;
    key.VA_REF = 1;
    key.AM_REF = 2;
    std::vector<AnmeldeSatz> read;
    qint32 count = 0;
    ASSERT_TRUE(pS_Anmeldung(1, key, read, count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(read[0].AM_Name, QStringLiteral("Bauer").leftJustified(80));
    EXPECT_EQ(read[0].AM_REF, 2);

    // Key 2 still exists, but under event 1, so event and key must both match. The failed read
    // leaves count at 7 and the array at the two elements of the read before: one row and the
    // empty one.
    key.VA_REF = 2; // the key belongs to event 1
    count = 7;
    EXPECT_FALSE(pS_Anmeldung(1, key, read, count));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(read.size(), 2u);
}

TEST_F(Registrations, ReadingNothingOrFailingLeavesTheCallersArray)
{
    std::vector<AnmeldeSatz> read(2);
    qint32 count = 5;
    // Mode 7 ends in the error dialog, whose answer has to be scripted before the call. The read
    // of the emptied table further down gets no script, as finding nothing is answered with false
    // alone.
    ui->answerError(QStringLiteral("w"), QStringLiteral("pS_Anmeldung"));
    EXPECT_FALSE(pS_Anmeldung(7, AnmeldeSatz{}, read, count));
    EXPECT_EQ(ui->errors().back().message, QStringLiteral("Fehler beim SELECT!"));
    file->execute(QStringLiteral("DELETE FROM Anmeldung"));
    EXPECT_FALSE(pS_Anmeldung(0, AnmeldeSatz{}, read, count));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(file->transactionDepth(), 0);
}

TEST_F(Registrations, DeletesByEventByKeyAndByPerson)
{
    // One delete and its outcome: deleted is the expected answer, left the names that remain, in
    // alphabetical order.
    struct Case {
        const char *name;
        qint32 mode;
        AnmeldeSatz key;
        bool deleted;
        QStringList left;
    };
    // Registration 1 is Meyer's in event 1, so asking for it under event 2 must delete nothing.
    AnmeldeSatz byKeyOtherEvent;
    byKeyOtherEvent.VA_REF = 2;
    byKeyOtherEvent.AM_REF = 1;
    AnmeldeSatz byKey = byKeyOtherEvent;
    byKey.VA_REF = 1;
    AnmeldeSatz trimmedPerson;
    // Differs from the stored Bauer row by the small first letter, the leading blank, the capital
    // M and the missing padding, and must match all the same.
    trimmedPerson.VA_REF = 1;
    trimmedPerson.AM_Name = QStringLiteral("bauer");
    trimmedPerson.AM_Vorname = QStringLiteral(" Tim");
    trimmedPerson.AM_Jahrgang = 1985;
    trimmedPerson.AM_Geschlecht = QStringLiteral("M");
    trimmedPerson.AM_Verein = QStringLiteral("TV Südstadt");
    AnmeldeSatz otherYear = trimmedPerson;
    otherYear.AM_Jahrgang = 1986;
    AnmeldeSatz event1;
    event1.VA_REF = 1;
    const Case cases[] = {
        {"key of another event", 1, byKeyOtherEvent, false, {"Adler", "Bauer", "Meyer"}},
        {"key within its event", 1, byKey, true, {"Adler", "Bauer"}},
        {"person matched without blanks or letter case", 2, trimmedPerson, true, {"Adler", "Meyer"}},
        {"person with another birth year", 2, otherYear, false, {"Adler", "Bauer", "Meyer"}},
        {"every registration of the event", 0, event1, true, {"Adler"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scope is never committed, so its end rolls the delete back. The depth of 1 checked
        // below shows that the routine did not end it.
        dao::Transaction scope(file.db()); // each case starts from the three rows
        qint32 count = -1;
        EXPECT_EQ(pD_Anmeldung(c.mode, c.key, count, true), c.deleted);
        // Event 1 has two rows, a key or a person meets one, and a delete that finds nothing
        // leaves the -1 set above.
        EXPECT_EQ(count, c.deleted ? (c.mode == 0 ? 2 : 1) : -1);
        EXPECT_EQ(left(), c.left);
        EXPECT_EQ(file->transactionDepth(), 1);
    }
}

TEST_F(Registrations, InsideTheCallersTransactionNothingIsEndedAndFailuresAreReported)
{
    AnmeldeSatz event1;
    event1.VA_REF = 1;
    qint32 count = 0;
    {
        dao::Transaction caller(file.db());
        EXPECT_TRUE(pD_Anmeldung(0, event1, count, false));
        EXPECT_EQ(file->transactionDepth(), 1);
        // The caller's rollback takes the delete back.
    }
    // The rollback restores the rows but not the caller's variable, which still holds the 2 rows
    // deleted at the time.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(left(), (QStringList{"Adler", "Bauer", "Meyer"}));

    ui->answerError(QStringLiteral("w"), QStringLiteral("pD_Anmeldung"));
    EXPECT_FALSE(pD_Anmeldung(3, event1, count, true));
    EXPECT_EQ(ui->errors().back().message, QStringLiteral("Fehler beim DELETE!"));

    // From here on each delete from Anmeldung is aborted, so the failure comes from the database
    // and not from the arguments.
    file->execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Anmeldung BEGIN "
                                 "SELECT RAISE(ABORT, 'nein'); END"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("pD_Anmeldung"));
    EXPECT_FALSE(pD_Anmeldung(0, event1, count, true));
    // The routine opened its own transaction here, and a failure must close it again.
    EXPECT_EQ(file->transactionDepth(), 0);
    EXPECT_EQ(left().size(), 3);
    // The same failure reaches the caller of deleteRegistrations as an error, while pD_Anmeldung
    // turned it into a dialog and false.
    EXPECT_NE(errorOf([&] { deleteRegistrations(0, event1); }), 0);
}

// Stores a registration: each text at its full width, the numbers as given.
TEST_F(Registrations, AStoredRegistrationKeepsItsTextsAtFullWidth)
{
    AnmeldeSatz r;
    r.VA_REF = 1;
    r.AM_Name = QStringLiteral("Muster");
    r.AM_Vorname = QStringLiteral("Anna");
    r.AM_Jahrgang = 1990;
    r.AM_Geschlecht = QStringLiteral("w");
    r.AM_Verein = QStringLiteral("SV Ost");
    // The rows of the fixture all carry chip number 17, so 4711 finds just the new row in the
    // query below.
    r.AM_Chipnummer = 4711;
    r.AM_StartpassNr = QStringLiteral("P-7");
    r.AM_Lauf = QStringLiteral("10 km");
    qint32 count = 0;
    ASSERT_TRUE(pI_Anmeldung(r, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(file->transactionDepth(), 0);
    // AM_EMail was never set and still comes out 80 characters long, so empty texts are padded
    // too.
    EXPECT_EQ(
        row(file.db(),
            QStringLiteral("SELECT VA_REF, length(AM_Name), length(AM_Vorname), AM_Jahrgang, AM_Geschlecht, "
                           "length(AM_Verein), AM_Chipnummer, length(AM_StartpassNr), length(AM_EMail), "
                           "length(AM_Lauf), TRIM(AM_Name), TRIM(AM_Lauf) FROM Anmeldung WHERE AM_Chipnummer = ?"),
            {4711}),
        QStringLiteral("1|80|80|1990|w|80|4711|25|80|80|Muster|10 km"));
}

// A registration the table refuses stores nothing and answers False without a
// word; the caller's transaction goes on.
TEST_F(Registrations, ARefusedRegistrationStoresNothingAndSaysNothing)
{
    AnmeldeSatz bauer; // stored at full width already
    bauer.VA_REF = 1;
    // Only the letter case differs from the stored row, and that is not enough to make it another
    // person.
    bauer.AM_Name = QStringLiteral("BAUER");
    bauer.AM_Vorname = QStringLiteral("Tim");
    bauer.AM_Jahrgang = 1985;
    bauer.AM_Geschlecht = QStringLiteral("m");
    bauer.AM_Verein = QStringLiteral("TV Südstadt");
    // The new name rules out a duplicate, which leaves event 9 as the reason for the refusal.
    AnmeldeSatz noEvent = bauer;
    noEvent.VA_REF = 9;
    noEvent.AM_Name = QStringLiteral("Neu");
    // Back in event 1 and still under the new name, so that only the year 40000 can be refused.
    AnmeldeSatz yearTooLarge = noEvent;
    yearTooLarge.VA_REF = 1;
    yearTooLarge.AM_Jahrgang = 40000;

    dao::Transaction caller(file.db());
    for (const AnmeldeSatz &refused : {bauer, noEvent, yearTooLarge}) {
        qint32 stored = -1;
        EXPECT_FALSE(pI_Anmeldung(refused, stored));
        EXPECT_EQ(stored, -1);
        EXPECT_EQ(file->transactionDepth(), 1);
    }
    EXPECT_EQ(count(file.db(), "Anmeldung"), 3);
    EXPECT_TRUE(ui->shown().empty());
    // A fault of the file itself is no refusal of the registration: it is thrown.
    file->execute(QStringLiteral("CREATE TEMP TRIGGER broken BEFORE INSERT ON Anmeldung BEGIN "
                                 "SELECT RAISE(ABORT, 'kaputt'); END"));
    qint32 stored = 0;
    // The record refused quietly above now throws, because the trigger aborts the insert before
    // the year is judged. The caller's transaction survives this as well.
    EXPECT_NE(errorOf([&] { pI_Anmeldung(yearTooLarge, stored); }), 0);
    EXPECT_EQ(file->transactionDepth(), 1);
}

} // namespace

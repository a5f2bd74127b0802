/*
 * Tests the pass that turns the waiting registrations of one event into race entries, run against
 * a small race-day database. A test fills the Anmeldung table, calls the fixture's book() and
 * compares the log lines, the counts in outcome and the rows left in the tables. The fixture is
 * built anew for each test, so keys and start numbers can be written as constants; a test with
 * several cases can put the tables back by leaving a dao::Transaction uncommitted. A refusal may
 * concern one registration, which then waits while the pass goes on, or a database error may take
 * the whole pass back.
 */
#include "imports/registrationbooking.h"
#include "imports/registrationfiles.h"
#include "registrationtesting.h"
#include "support/queryplans.h"

#include <gtest/gtest.h>

namespace {

// The constructor body runs after the members are built, so addCitylauf() finds the database open.
// The keys the tests rely on follow from the data stored at that point: LG Nordheide is club 2, TV
// Südstadt is club 3, and the first participant added by a booking gets key 8.
class Booking : public ::testing::Test {
protected:
    Booking() { addCitylauf(file.db()); }

    // Runs one pass, keeps its result in outcome for the checks that follow and returns the log
    // lines. booked turns false when the whole pass was taken back; it stays true where single
    // registrations were refused. The depth check holds the pass to closing whatever transaction
    // it opened, on success and on failure, also when a test has one open around it.
    QStringList book(qint32 event, const StartNumberRule &rule = fixedWidthStartNumber)
    {
        LineLog log;
        const int depth = file->transactionDepth();
        outcome = BookAnmeldungen(event, rule, log);
        booked = !outcome.takenBack;
        EXPECT_EQ(file->transactionDepth(), depth);
        return log.lines;
    }
    QString participant(const QString &surname)
    {
        return row(file.db(),
                   QStringLiteral("SELECT TN_REF, TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_REF, TN_Tel, "
                                  "TN_StartpassNr, TN_Zusatzinfo, TN_Straße FROM Teilnehmer WHERE TN_Vorname = ?"),
                   {surname});
    }
    // Every row of the tables a booking writes.
    QStringList everything()
    {
        // Sorting by the first column makes two snapshots comparable as lists, and SELECT * lets a
        // changed value show as well as an added or missing row.
        QStringList all;
        for (const char *table : {"Verein", "Teilnehmer", "Wertung", "Anmeldung"})
            all += rows(file.db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)));
        return all;
    }

    // Built before file and destroyed after it, so the guard is in place for the whole life of the
    // database.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    bool booked = false;
    RegistrationBooking outcome;
};

TEST_F(Booking, TheSurnameGoesIntoTnVornameAndTheLinesNameTheFirstNameFirst)
{
    // Anna's club exists, so the pass has to find club 2 and not add another; the number of clubs
    // is compared for that reason. 106 is the next number to hand out in 10 km with this data.
    addRegistration(file.db(), 1, QStringLiteral("Muster"), QStringLiteral("Anna"), 1990, QStringLiteral("w"),
                    QStringLiteral("LG Nordheide"));
    const int clubs = count(file.db(), "Verein");
    EXPECT_EQ(book(1), (QStringList{QStringLiteral("-I- Für Teilnehmer Anna, Muster wurde ein Lauf gefunden!"),
                                    QStringLiteral("-I- Teilnehmer Anna, Muster mit Startnummer: 106 in Lauf: 10 km "
                                                   "eingebucht!")}));
    EXPECT_TRUE(booked);
    EXPECT_EQ(participant(QStringLiteral("Muster")), QStringLiteral("8|Muster|Anna|1990|w|2|-|-| |-"));
    // Race 1, class 2 and discipline 3 are the row that fits women of 1990. The entry starts
    // without a result: place 0 and both times zero.
    EXPECT_EQ(row(file.db(),
                  QStringLiteral("SELECT LA_REF, KL_REF, DI_REF, WT_StartNr, WT_Platz, WT_Zeit, WT_ZeitNetto, "
                                 "WT_MillSek, WT_Bezahlt, WT_AttribExt, WT_SonderKz FROM Wertung WHERE TN_REF = 8"),
                  {}),
              QStringLiteral("1|2|3|106|0|00:00:00|00:00:00|0|0| | "));
    EXPECT_EQ(count(file.db(), "Verein"), clubs);
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

TEST_F(Booking, ANewClubAndParticipantGetTheBookingsValues)
{
    // Neither the club nor the person is stored yet. The new club gets key 4, and the
    // participant's row has to carry that 4, which ties the two inserts together.
    addRegistration(file.db(), 1, QStringLiteral("Neu"), QStringLiteral("Nina"), 1988, QStringLiteral("w"),
                    QStringLiteral("SV Neustadt"), QString(), 0,
                    QStringLiteral("nina.neu@eine-sehr-lange-adresse.example"));
    book(1);
    // The registration brings nothing of the club but its name. The other text columns therefore
    // get the placeholder -, VE_Landesverbände gets / and the club number is 0.
    EXPECT_EQ(row(file.db(),
                  QStringLiteral("SELECT VE_Nummer, VE_Landesverbände, VE_Ansprechpartner, VE_Straße, VE_Plz, VE_Ort, "
                                 "VE_Tel, VE_Fax, VE_EMail, VE_Http, VE_REF FROM Verein WHERE VE_Name = ?"),
                  {QStringLiteral("SV Neustadt")}),
              QStringLiteral("0|/|-|-|-|-|-|-|-|-|4"));
    // The e-mail address in the telephone field, cut to its 25 characters.
    EXPECT_EQ(participant(QStringLiteral("Neu")),
              QStringLiteral("8|Neu|Nina|1988|w|4|nina.neu@eine-sehr-lange-|-| |-"));
}

TEST_F(Booking, AKnownParticipantIsReusedInItsClubOnly)
{
    // Key 20 is set by hand, so a participant added by the booking gets 21 and the two are easy to
    // tell apart. Pass number, note and telephone differ from what the registration brings, which
    // makes an overwrite visible.
    file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                 "TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo, TN_Tel) "
                                 "VALUES (20, 'Igel', 2, 'Ina', 1990, 'w', '77', 'bekannt', '040 1')"));
    // The same name, year and sex come twice, once in club 2 where she is known and once in club 3
    // where she is not. The first has to use row 20 and leave the telephone 040 1 alone in spite
    // of the e-mail address; the second has to add row 21.
    addRegistration(file.db(), 1, QStringLiteral("Igel"), QStringLiteral("Ina"), 1990, QStringLiteral("w"),
                    QStringLiteral("LG Nordheide"), QString(), 0, QStringLiteral("ina@example.de"));
    addRegistration(file.db(), 1, QStringLiteral("Igel"), QStringLiteral("Ina"), 1990, QStringLiteral("w"),
                    QStringLiteral("TV Südstadt"));
    book(1);
    // The known one keeps what it had.
    EXPECT_EQ(row(file.db(),
                  QStringLiteral("SELECT TN_REF, TN_StartpassNr, TN_Zusatzinfo, TN_Tel FROM Teilnehmer "
                                 "WHERE VE_REF = 2 AND TN_Vorname = 'Igel'"),
                  {}),
              QStringLiteral("20|77|bekannt|040 1"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_REF, VE_REF FROM Teilnehmer WHERE TN_Vorname = 'Igel' "
                                             "ORDER BY 1")),
              (QStringList{"20|2", "21|3"}));
    // New numbers in 10 km start at 106, so the condition leaves out the entries that were there
    // before the pass.
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_REF FROM Wertung WHERE LA_REF = 1 AND WT_StartNr > 105 "
                                             "ORDER BY TN_REF")),
              (QStringList{"20", "21"}));
}

// A man of 1990 fits three rows of the race day: two disciplines of "M30" in
// "10 km" and "MHK" in "5 km".
TEST_F(Booking, TheRaceIsChosenBySexYearAndTheRegistrationsRace)
{
    struct Case {
        const char *name;
        int year;
        const char *sex;
        const char *race;
        QStringList lines;
        QString entry; // race, class, discipline; empty: the registration waits
    };
    // Sex and year are matched first. Without a fit the registration waits, and a single fit is
    // taken even if another race is named: the woman with 5 km goes to 10 km. With several fits
    // the named race decides, compared without regard to case and outer blanks, so " 10 KM " picks
    // race 1 and there the first discipline, 1. If the name is empty or matches none of the
    // fitting races, the registration waits.
    const Case cases[] = {
        {"several rows, no race",
         1990,
         "m",
         "",
         {"-E- Teilnehmer Ole, Lind kann mehreren Läufen zugeordnet werden!"},
         {}},
        {"several rows, another race",
         1990,
         "m",
         "Halbmarathon",
         {"-E- Teilnehmer Ole, Lind kann mehreren Läufen zugeordnet werden!"},
         {}},
        {"the race named in other letters and blanks: its first discipline",
         1990,
         "M",
         " 10 KM ",
         {"-I- Für Teilnehmer Ole, Lind wurde ein Lauf gefunden!",
          "-I- Teilnehmer Ole, Lind mit Startnummer: 106 in Lauf: 10 km eingebucht!"},
         "1|1|1"},
        {"the race with one row",
         1990,
         "m",
         "5 km",
         {"-I- Für Teilnehmer Ole, Lind wurde ein Lauf gefunden!",
          "-I- Teilnehmer Ole, Lind mit Startnummer: 204 in Lauf: 5 km eingebucht!"},
         "2|3|4"},
        {"one row fits, whatever race is named",
         1990,
         "w",
         "5 km",
         {"-I- Für Teilnehmer Ole, Lind wurde ein Lauf gefunden!",
          "-I- Teilnehmer Ole, Lind mit Startnummer: 106 in Lauf: 10 km eingebucht!"},
         "1|2|3"},
        {"no class for the year", 1970, "w", "", {"-E- Für Teilnehmer Ole, Lind kein Lauf gefunden!"}, {}},
        {"no sex", 1990, "", "10 km", {"-E- Für Teilnehmer Ole, Lind kein Lauf gefunden!"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Left uncommitted, so the registration, club and entry of the case are rolled back when
        // scope ends. That is why 106 is the next number again in a later case.
        dao::Transaction scope(file.db());
        // Taken before the registration is added; the waiting row has to be deleted below before
        // the two snapshots can match.
        const QStringList before = everything();
        // SV Neu is not among the stored clubs, so a club created for a registration that ends up
        // waiting would show in the comparison.
        addRegistration(file.db(), 1, QStringLiteral("Lind"), QStringLiteral("Ole"), c.year, QString::fromLatin1(c.sex),
                        QStringLiteral("SV Neu"), QString::fromUtf8(c.race));
        EXPECT_EQ(book(1), c.lines);
        if (c.entry.isEmpty()) {
            // It waits and leaves no new club or participant behind.
            EXPECT_EQ(count(file.db(), "Anmeldung"), 1);
            file->execute(QStringLiteral("DELETE FROM Anmeldung"));
            EXPECT_EQ(everything(), before);
        } else {
            EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
            EXPECT_EQ(row(file.db(),
                          QStringLiteral("SELECT LA_REF, KL_REF, DI_REF FROM Wertung INNER JOIN Teilnehmer "
                                         "ON Wertung.TN_REF = Teilnehmer.TN_REF WHERE TN_Vorname = 'Lind'"),
                          {}),
                      c.entry);
        }
    }
}

TEST_F(Booking, AParticipantEnteredAlreadyIsNotEnteredTwiceAndTheRegistrationGoes)
{
    // Eva Brandt has an entry in this event from the start. The race is found first and the
    // existing entry is noticed after that, hence two lines. Left in the store, her registration
    // would bring the same refusal at the next pass.
    addRegistration(file.db(), 1, QStringLiteral("Brandt"), QStringLiteral("Eva"), 1988, QStringLiteral("w"),
                    QStringLiteral("LG Nordheide"));
    const int entries = count(file.db(), "Wertung");
    EXPECT_EQ(book(1), (QStringList{QStringLiteral("-I- Für Teilnehmer Eva, Brandt wurde ein Lauf gefunden!"),
                                    QStringLiteral("-E- Teilnehmer Eva, Brandt ist bereits eingebucht!")}));
    EXPECT_EQ(count(file.db(), "Wertung"), entries);
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

// A booked registration whose delete removes nothing would be booked again by
// the next pass: its booking is taken back, named and counted.
TEST_F(Booking, ARegistrationThatCannotBeDeletedKeepsNothingOfItsBooking)
{
    // The event and the person pick the path: Mia Lange in event 3 gets a new entry, Eva Brandt in
    // event 1 has one already. Both paths end in the delete, so both have to report that it had no
    // effect.
    struct Case {
        const char *name;
        qint32 event;
        QString surname, firstName;
        int year;
        QStringList lines;
    };
    const Case cases[] = {
        {"a new entry",
         3,
         QStringLiteral("Lange"),
         QStringLiteral("Mia"),
         1991,
         {"-I- Für Teilnehmer Mia, Lange wurde ein Lauf gefunden!",
          "-E- Teilnehmer Mia, Lange: Die Anmeldung konnte nicht gelöscht werden, ihre Buchung wurde zurückgenommen!",
          "-E- Nicht gelöschte und deshalb nicht gebuchte Anmeldungen: 1"}},
        {"entered already",
         1,
         QStringLiteral("Brandt"),
         QStringLiteral("Eva"),
         1988,
         {"-I- Für Teilnehmer Eva, Brandt wurde ein Lauf gefunden!",
          "-E- Teilnehmer Eva, Brandt ist bereits eingebucht!",
          "-E- Teilnehmer Eva, Brandt: Die Anmeldung konnte nicht gelöscht werden, ihre Buchung wurde zurückgenommen!",
          "-E- Nicht gelöschte und deshalb nicht gebuchte Anmeldungen: 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        addRegistration(file.db(), c.event, c.surname, c.firstName, c.year, QStringLiteral("w"),
                        QStringLiteral("LG Nordheide"));
        // The trigger lets the DELETE run without removing a row. No database error arises, so the
        // pass has to notice the missing effect by itself.
        ignoreWrites(file.db(), "Anmeldung", "DELETE");
        // Taken after the registration is added: that row must still be there afterwards, while a
        // club, participant or entry made for it must not.
        const QStringList before = everything();
        EXPECT_EQ(book(c.event), c.lines);
        // The pass as a whole stands; the one booking is undone inside it. So no message box is
        // scripted here, unlike after a database error.
        EXPECT_TRUE(booked);
        EXPECT_EQ(everything(), before);
        file->execute(QStringLiteral("DROP TRIGGER temp.ignore_Anmeldung_DELETE"));
    }
}

// The pass counts what it entered, what it found entered already and what
// waits; its callers close with these counts, red where it refused any.
TEST_F(Booking, ThePassCountsWhatItBookedAndWhatWaits)
{
    struct Registration {
        const char *surname, *firstName;
        int year;
        const char *sex;
    };
    // waiting counts the registrations that stay in the store for whatever reason. notDeleted is
    // the part of them whose booking was undone because the delete had no effect, so the two must
    // not be added up.
    struct Case {
        const char *name;
        std::vector<Registration> registrations;
        bool deletesNothing;
        int booked, alreadyEntered, waiting, notDeleted;
        const char *line;
    };
    // In the last case Anna's booking is undone and Ole finds no race: booked is 0, waiting is 2
    // and notDeleted is 1, since Ole's registration never got as far as a delete. The prefix turns
    // from -I- to -E- as soon as one registration waits or was entered already. The part about
    // existing entries is left out of the line when their number is 0.
    const Case cases[] = {
        {"every one booked now",
         {{"Muster", "Anna", 1990, "w"}, {"Neu", "Nina", 1988, "w"}},
         false,
         2,
         0,
         0,
         0,
         "-I- Anmeldungen: 2 eingebucht, 0 nicht eingebucht."},
        // Eva Brandt's entry is there already: hers is no booking, though her registration goes.
        {"booked now and entered already",
         {{"Muster", "Anna", 1990, "w"}, {"Brandt", "Eva", 1988, "w"}},
         false,
         1,
         1,
         0,
         0,
         "-E- Anmeldungen: 1 eingebucht, 1 bereits eingebucht, 0 nicht eingebucht."},
        {"no race and several races",
         {{"Muster", "Anna", 1990, "w"}, {"Lind", "Ole", 1970, "w"}, {"Lind", "Ole", 1990, "m"}},
         false,
         1,
         0,
         2,
         0,
         "-E- Anmeldungen: 1 eingebucht, 2 nicht eingebucht."},
        {"a delete that removes nothing",
         {{"Muster", "Anna", 1990, "w"}, {"Lind", "Ole", 1970, "w"}},
         true,
         0,
         0,
         2,
         1,
         "-E- Anmeldungen: 0 eingebucht, 2 nicht eingebucht (1 davon nicht gelöscht)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        for (const Registration &r : c.registrations)
            addRegistration(file.db(), 1, QString::fromUtf8(r.surname), QString::fromUtf8(r.firstName), r.year,
                            QString::fromLatin1(r.sex), QStringLiteral("LG Nordheide"));
        if (c.deletesNothing)
            ignoreWrites(file.db(), "Anmeldung", "DELETE");
        book(1);
        EXPECT_FALSE(outcome.takenBack);
        EXPECT_EQ(outcome.booked, c.booked);
        EXPECT_EQ(outcome.alreadyEntered, c.alreadyEntered);
        EXPECT_EQ(outcome.waiting, c.waiting);
        EXPECT_EQ(outcome.notDeleted, c.notDeleted);
        // The store checks the count: what outcome calls waiting has to be the number of rows
        // still there.
        EXPECT_EQ(count(file.db(), "Anmeldung"), c.waiting);
        EXPECT_EQ(registrationCountsLine(outcome), QString::fromUtf8(c.line));
        if (c.deletesNothing)
            file->execute(QStringLiteral("DROP TRIGGER temp.ignore_Anmeldung_DELETE"));
    }
}

// Race 10 numbers from 100 to 200 and has no entries yet: the range's numbers
// in the order of the names, then the rest wait, each with its line.
TEST_F(Booking, AutomaticNumbersRunThroughTheRangeAndTheRestWait)
{
    // One transaction around the 102 inserts costs a single commit instead of one per row.
    dao::Transaction registrations(file.db());
    // Leading zeros make the order of the names equal to the order of n. Without them Frau10 would
    // sort before Frau2, and the expected numbers would not run in step with the names.
    for (int n = 1; n <= 102; ++n)
        addRegistration(file.db(), 3, QStringLiteral("Frau%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("Ida"),
                        1980, QStringLiteral("w"), QStringLiteral("SV"));
    registrations.commit();
    const QStringList lines = book(3);
    // A booked registration writes two lines, the race found and then the number, so index 1 is
    // the first booking. The lower bound 100 itself is not handed out, which leaves the 100
    // numbers from 101 to 200 for 102 registrations.
    EXPECT_EQ(lines[1],
              QStringLiteral("-I- Teilnehmer Ida, Frau001 mit Startnummer: 101 in Lauf: Hauptlauf eingebucht!"));
    QStringList numbers;
    // The number is the first of the fields that entriesOf() joins with |; surname, first name,
    // class and discipline follow.
    for (const QString &entry : entriesOf(file.db(), 10))
        numbers << entry.section(QLatin1Char('|'), 0, 0);
    // Asserted and not just expected, because the loop below uses indexes up to 99.
    ASSERT_EQ(numbers.size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(numbers[i], QString::number(101 + i));
    EXPECT_EQ(entriesOf(file.db(), 10).front(), QStringLiteral("101|Frau001|Ida|20|30"));
    for (const char *name : {"Frau101", "Frau102"})
        EXPECT_TRUE(lines.contains(QStringLiteral("-E- Teilnehmer Ida, %1: Keine Startnummer ermittelbar! "
                                                  "Startnummern-Bereich 100 - 200 in Lauf: Hauptlauf prüfen!")
                                       .arg(QString::fromLatin1(name))))
            << name;
    // The fields are event, surname, first name, year, sex, club, pass number, chip number, race
    // and e-mail. These registrations have no pass number, race or e-mail, and their chip number
    // is 0.
    EXPECT_EQ(waiting(file.db()), (QStringList{"3|Frau101|Ida|1980|w|SV||0||", "3|Frau102|Ida|1980|w|SV||0||"}));
    EXPECT_EQ(outcome.booked, 100);
    EXPECT_EQ(outcome.waiting, 2);
}

// No automatic number is 0, whatever stands in the race: a registration that
// finds no number in its race's range waits with its line and leaves nothing.
TEST_F(Booking, NoAutomaticNumberIsZero)
{
    // %1 takes the surname and %2 the range as set in the race, so the expected line has to name
    // the same bounds that its case stores.
    const QString usedUp = QStringLiteral("-E- Teilnehmer Ida, %1: Keine Startnummer ermittelbar! "
                                          "Startnummern-Bereich %2 in Lauf: Hauptlauf prüfen!");
    struct Case {
        const char *name;
        const char *from, *to; // the range of race 10
        int handSet;           // an entry of Udo Alt in race 10 with this number; 0: none
        QStringList numbers;   // race 10 after the booking
        QStringList waitingLines;
    };
    // The first number is the lower bound plus one, the last is the upper bound. 100 to 102 gives
    // 101 and 102, and two of the four registrations wait; 0 to 200 starts with 1. An entry set by
    // hand outside the range has no influence: after 500 or 7 the numbers still start at 101 and
    // do not go on at 501 or 8.
    const Case cases[] = {
        {"a used-up range",
         "100",
         "102",
         0,
         {"101", "102"},
         {usedUp.arg("Frau3", "100 - 102"), usedUp.arg("Frau4", "100 - 102")}},
        {"a number above the range set by hand", "100", "200", 500, {"500", "101", "102", "103", "104"}, {}},
        {"a number below the range set by hand", "100", "200", 7, {"7", "101", "102", "103", "104"}, {}},
        {"a range from 0", "0", "200", 0, {"1", "2", "3", "4"}, {}},
        {"a range from 0 used up",
         "0",
         "2",
         0,
         {"1", "2"},
         {usedUp.arg("Frau3", "0 - 2"), usedUp.arg("Frau4", "0 - 2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        file->execute(QStringLiteral("UPDATE Lauf SET LA_NKG_von = %1, LA_NKG_bis = %2 WHERE LA_REF = 10")
                          .arg(QString::fromLatin1(c.from), QString::fromLatin1(c.to)));
        // Stored before the pass, this entry comes first in the list from entriesOf(), which keeps
        // the order of entry and not that of the numbers.
        if (c.handSet > 0) {
            file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                         "TN_Geschlecht) VALUES (30, 'Alt', 2, 'Udo', 1950, 'm')"));
            file->execute(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                         "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                                         "VALUES (30, 10, 20, ?, 30, 0, '00:00:00', 0, 0, 0, 0)"),
                          QVariantList{c.handSet});
        }
        // A club of its own for each of the four makes the number of new clubs equal to the number
        // of booked registrations. With a shared club a leftover could not be told from one in
        // use.
        for (int n = 1; n <= 4; ++n)
            addRegistration(file.db(), 3, QStringLiteral("Frau%1").arg(n), QStringLiteral("Ida"), 1980,
                            QStringLiteral("w"), QStringLiteral("SV Neu %1").arg(n));
        const QStringList lines = book(3);
        QStringList numbers;
        for (const QString &entry : entriesOf(file.db(), 10))
            numbers << entry.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(numbers, c.numbers);
        // Filtering by the error prefix also shows that a case without waiting registrations
        // writes no error line.
        EXPECT_EQ(lines.filter(QStringLiteral("-E- ")), c.waitingLines);
        EXPECT_EQ(outcome.waiting, c.waitingLines.size());
        EXPECT_EQ(outcome.booked, 4 - c.waitingLines.size());
        // Those that wait leave no club or participant behind.
        const int booked = 4 - int(c.waitingLines.size());
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name LIKE 'SV Neu %'")).toInt(),
                  booked);
        EXPECT_EQ(
            value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname LIKE 'Frau%'")).toInt(),
            booked);
    }
}

// Race 11 hands out no numbers; the event's highest number is 57.
TEST_F(Booking, RacesWithoutAutomaticNumbersFollowTheCallersRule)
{
    file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                 "TN_Geschlecht) VALUES (30, 'Alt', 2, 'Udo', 1950, 'm')"));
    // The CSV rule counts on from this row, 57 giving 58, while the rule for fixed-width files
    // leaves it aside and gives 0.
    file->execute(QStringLiteral("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                 "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                                 "VALUES (30, 31, 11, 21, 57, 30, 0, '00:00:00', 0, 0, 0, 0)"));
    struct Case {
        const char *name;
        StartNumberRule rule;
        const char *number;
    };
    const Case cases[] = {{"fixed-width files", fixedWidthStartNumber, "0"}, {"CSV files", csvStartNumber, "58"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        addRegistration(file.db(), 3, QStringLiteral("Kern"), QStringLiteral("Tom"), 1980, QStringLiteral("m"),
                        QStringLiteral("SV"));
        book(3, c.rule);
        // The new entry is the last one listed, and its first two fields are number and surname.
        // Its rollback at the end of the case leaves 57 as the highest number for the next one.
        EXPECT_EQ(entriesOf(file.db(), 11).last().section(QLatin1Char('|'), 0, 1),
                  QString::fromLatin1(c.number) + QStringLiteral("|Kern"));
    }
}

// GIVEN race 11, which hands out no numbers, holding 3,000 entries, and 3,000
// registrations waiting for another event WHEN 25 men and 25 women of the
// Citylauf are booked by the CSV rule THEN no statement run for each
// registration reads more than a few rows, so a booking costs the same per
// registration however full the event is.
TEST_F(Booking, TheLookUpsOfEachRegistrationReadFewRowsOfAFullEvent)
{
    // With 3000 rows, a statement that reads a whole table stands far apart from one that goes
    // through an index.
    constexpr int kFilled = 3000;
    constexpr int kRegistrations = 25;
    {
        dao::Transaction filling(file.db());
        for (int i = 1; i <= kFilled; ++i) {
            file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                         "TN_Geschlecht) VALUES (?, 2, 'Udo', 1950, 'm')"),
                          {QStringLiteral("Läufer %1").arg(i)});
            // The participant's key is taken from the insert just made, so no other insert may
            // come between the two statements. The numbers run from 1 to 3000.
            file->execute(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                         "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                                         "VALUES (31, 11, 21, ?, ?, 0, '00:00:00', 0, 0, 0, 0)"),
                          {i, file->lastInsertId()});
            // These rows fill the Anmeldung table for event 2. A pass for event 3 that scanned the
            // table would have to read them too.
            addRegistration(file.db(), 2, QStringLiteral("Wartend %1").arg(i), QStringLiteral("Eva"), 1980,
                            QStringLiteral("w"), QStringLiteral("TV Südstadt"));
        }
        for (int i = 1; i <= kRegistrations; ++i) {
            // Men land in race 11, where the CSV rule needs the event's highest number, and women
            // in race 10 with its automatic range. Both ways of finding a number are measured.
            addRegistration(file.db(), 3, QStringLiteral("Mann %1").arg(i), QStringLiteral("Tom"), 1980,
                            QStringLiteral("m"), QStringLiteral("SV"));
            addRegistration(file.db(), 3, QStringLiteral("Frau %1").arg(i), QStringLiteral("Ida"), 1980,
                            QStringLiteral("w"), QStringLiteral("SV"));
        }
        filling.commit();
    }

    // Created after the filling, so the thousands of inserts are not among the measured
    // statements, and before book(), whose statements are.
    StatementRuns runs(file.db());
    book(3, csvStartNumber);

    EXPECT_TRUE(booked);
    const QStringList men = entriesOf(file.db(), 11);
    EXPECT_EQ(men.size(), kFilled + kRegistrations);
    // Counting on from 3000, the 25 men get 3001 to 3025.
    EXPECT_EQ(men.last().section(QLatin1Char('|'), 0, 0), QStringLiteral("3025"));
    EXPECT_EQ(entriesOf(file.db(), 10).size(), kRegistrations);
    // The statements found too heavy are joined into one text and compared with an empty one, so a
    // failure prints them and not a bare count.
    EXPECT_EQ(runs.heavierThan(kFewRowsSteps, kRegistrations).join(QStringLiteral("\n\n")).toStdString(), "");
}

// Start numbers are 16-bit: once the event's highest is 32767, the CSV rule
// has no number for a race without automatic numbers. Those registrations wait
// with their line; the others are booked.
TEST_F(Booking, ARegistrationWithoutAPossibleNumberWaitsAndTheOthersAreBooked)
{
    // This participant serves both cases; his entry is what differs, and a case adds it inside its
    // own transaction.
    file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                 "TN_Geschlecht) VALUES (30, 'Alt', 2, 'Udo', 1950, 'm')"));
    struct Case {
        int highest;
        QStringList men; // race 11 after the booking
        QStringList waiting;
    };
    // With 32766 as the highest, Berg gets 32767 and Cord would need 32768. With 32767, Berg needs
    // 32768 already and waits; his refusal stores no entry, the highest stays as it was, and Cord
    // fails on the same value. That is why Cord's line names 32768 in both cases.
    const Case cases[] = {
        {32766, {"32766|Alt|Udo|21|31", "32767|Berg|Tom|21|31"}, {"3|Cord|Tom|1980|m|SV||0||"}},
        {32767, {"32767|Alt|Udo|21|31"}, {"3|Berg|Tom|1980|m|SV||0||", "3|Cord|Tom|1980|m|SV||0||"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.highest);
        dao::Transaction scope(file.db());
        file->execute(QStringLiteral("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, "
                                     "WT_Platz, WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, "
                                     "WT_Titelverteidiger) VALUES (30, 31, 11, 21, %1, 30, 0, '00:00:00', 0, 0, 0, 0)")
                          .arg(c.highest));
        for (const char *name : {"Berg", "Cord"})
            addRegistration(file.db(), 3, QString::fromLatin1(name), QStringLiteral("Tom"), 1980, QStringLiteral("m"),
                            QStringLiteral("SV"));
        // Dorn comes last in the order of the names, so her booking shows that the pass goes on
        // after a refusal. Her race has its own range and gives her 101.
        addRegistration(file.db(), 3, QStringLiteral("Dorn"), QStringLiteral("Ida"), 1980, QStringLiteral("w"),
                        QStringLiteral("SV"));
        const QStringList lines = book(3, csvStartNumber);
        EXPECT_TRUE(booked);
        EXPECT_EQ(entriesOf(file.db(), 11), c.men);
        EXPECT_EQ(entriesOf(file.db(), 10), QStringList{QStringLiteral("101|Dorn|Ida|20|30")});
        EXPECT_EQ(waiting(file.db()), c.waiting);
        EXPECT_TRUE(lines.contains(QStringLiteral("-E- Teilnehmer Tom, Cord: Der Wert 32768 im Feld \"Startnummer\" "
                                                  "liegt außerhalb des zulässigen Bereichs (-32768 bis 32767).")))
            << lines.join(QLatin1Char('\n')).toStdString();
    }
}

// The readers hand their own rule to the booking.
TEST_F(Booking, EachReaderBooksWithItsOwnRule)
{
    TempFolder folder;
    file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                 "TN_Geschlecht) VALUES (30, 'Alt', 2, 'Udo', 1950, 'm')"));
    file->execute(QStringLiteral("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                 "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                                 "VALUES (30, 31, 11, 21, 57, 30, 0, '00:00:00', 0, 0, 0, 0)"));
    // book makes a reader run the booking after it has stored its lines, and vaRef is the event
    // for both steps.
    RegistrationRun run;
    run.vaRef = 3;
    run.book = true;
    LineLog log;
    writePlain(folder.file(QStringLiteral("a.csv")), "Kern;Tom;1980;m;SV;\r\n");
    // The last column number, 0, stands for no race, although column 0 is the surname.
    const RegistrationReadResult csv = ReadCSVDatei(folder.file(QStringLiteral("a.csv")), {0, 1, 2, 3, 4, 0}, run, log);
    writePlain(folder.file(QStringLiteral("a.txt")),
               fileOf({fixedWidthLine({"Lang", "Max", "1980", "m", "SV", "", "", "", ""})}));
    const RegistrationReadResult fixed = ReadAnmeldedatei(folder.file(QStringLiteral("a.txt")), run, log);
    EXPECT_FALSE(csv.bookingFailed());
    EXPECT_FALSE(fixed.bookingFailed());
    // In the order of entry: the CSV file counts on from 57 to 58, and the fixed-width file,
    // though read after it, gives 0 and not 59.
    EXPECT_EQ(entriesOf(file.db(), 11), (QStringList{"57|Alt|Udo|21|31", "58|Kern|Tom|21|31", "0|Lang|Max|21|31"}));
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

TEST_F(Booking, RegistrationsOfAnotherEventWait)
{
    // Anders is added first and also comes first by name, so a pass that did not select by event
    // would book him.
    addRegistration(file.db(), 2, QStringLiteral("Anders"), QStringLiteral("Uwe"), 1990, QStringLiteral("m"),
                    QStringLiteral("SV"));
    addRegistration(file.db(), 1, QStringLiteral("Muster"), QStringLiteral("Anna"), 1990, QStringLiteral("w"),
                    QStringLiteral("SV"));
    const QStringList lines = book(1);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("Anders")));
    // This row stays through the second pass below, which has nothing to report because no
    // registration of event 1 is left.
    EXPECT_EQ(waiting(file.db()), QStringList{QStringLiteral("2|Anders|Uwe|1990|m|SV||0||")});
    EXPECT_EQ(participant(QStringLiteral("Anders")), QStringLiteral("<none>"));

    // An empty store books nothing and says nothing.
    EXPECT_TRUE(book(1).isEmpty());
    EXPECT_TRUE(booked);
}

// A registration whose values the tables cannot take waits with its reasons.
TEST_F(Booking, ValuesTheTablesCannotTakeAreNamed)
{
    // The year 2090 can be stored as a registration here; it is the booking that refuses it.
    addRegistration(file.db(), 1, QStringLiteral("Zeit"), QStringLiteral("Zoe"), 2090, QStringLiteral("w"),
                    QStringLiteral("SV"));
    const QStringList before = everything();
    const QStringList lines = book(1);
    // A single line means that the values are checked before a race is looked for, or a line about
    // the race would come with it. The assertion also guards the access to lines[0].
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-E- Teilnehmer Zoe, Zeit: Der Jahrgang 2090")))
        << lines[0].toStdString();
    EXPECT_EQ(everything(), before);
}

TEST_F(Booking, AnEntryThatIsNotStoredLeavesTheRegistrationWaiting)
{
    // The club is new, so a booking undone by halves would leave SV Neu behind.
    addRegistration(file.db(), 1, QStringLiteral("Muster"), QStringLiteral("Anna"), 1990, QStringLiteral("w"),
                    QStringLiteral("SV Neu"));
    const QStringList before = everything();
    // The insert is swallowed without an error. The pass has to see that no row was written, undo
    // what it made for this registration and carry on, whereas an error raised by the database
    // would end it.
    ignoreWrites(file.db(), "Wertung", "INSERT");
    EXPECT_EQ(book(1), (QStringList{QStringLiteral("-I- Für Teilnehmer Anna, Muster wurde ein Lauf gefunden!"),
                                    QStringLiteral("-E- Teilnehmer Anna, Muster konnte nicht eingebucht werden!")}));
    EXPECT_TRUE(booked);
    // Neither the new club nor the new participant stay without the entry.
    EXPECT_EQ(everything(), before);
}

// A database failure half-way takes the whole booking back.
TEST_F(Booking, AFailureHalfWayLeavesEveryTableAsBefore)
{
    for (const char *name : {"Abel", "Berg", "Cord"})
        addRegistration(file.db(), 3, QString::fromLatin1(name), QStringLiteral("Ida"), 1980, QStringLiteral("w"),
                        QStringLiteral("SV ") + QString::fromLatin1(name));
    // Numbers go out in the order of the names, 101 to Abel and 102 to Berg. The error therefore
    // strikes when one registration is fully booked, the second is under way and the third is
    // untouched.
    file->execute(QStringLiteral("CREATE TEMP TRIGGER broken BEFORE INSERT ON Wertung WHEN NEW.WT_StartNr = 102 "
                                 "BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    const QStringList before = everything();
    // The answer has to be queued before the pass, which opens the box while it runs.
    // allAnswersUsed() proves at the end that the box did appear.
    ui->answerMessage(ui::Ok, QStringLiteral("Buchung der Anmeldungen wurde zurückgenommen!"));
    const QStringList lines = book(3);
    EXPECT_FALSE(booked);
    EXPECT_EQ(everything(), before);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("-E- "))) << lines.last().toStdString();
    // The log is not rolled back with the tables: Abel's line stays in it although his booking is
    // gone.
    EXPECT_TRUE(lines.contains(QStringLiteral("-I- Teilnehmer Ida, Abel mit Startnummer: 101 in Lauf: Hauptlauf "
                                              "eingebucht!")));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// The box that says the booking was taken back says why.
TEST_F(Booking, TheTakenBackBookingNamesItsReason)
{
    addRegistration(file.db(), 3, QStringLiteral("Abel"), QStringLiteral("Ida"), 1980, QStringLiteral("w"),
                    QStringLiteral("SV Neu"));
    struct Case {
        const char *fault;
        const char *pragma; // makes every write fail as that fault does
        const char *undo;
        const char *reason;
    };
    const Case cases[] = {
        {"read-only file", "PRAGMA query_only = 1", "PRAGMA query_only = 0",
         "Die Datenbank ist schreibgeschützt: Änderungen können nicht gespeichert werden."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const QStringList before = everything();
        // query_only makes SQLite refuse writes on this connection while reads still work, so the
        // state can be compared without a write-protected file on disk.
        file->execute(QString::fromLatin1(c.pragma));
        // The reason follows the first sentence after a carriage return, so both belong to one box
        // and one queued answer.
        ui->answerMessage(ui::Ok, QStringLiteral("Buchung der Anmeldungen wurde zurückgenommen!\r") +
                                      QString::fromUtf8(c.reason));
        book(3);
        // Lifted right after the pass, so the connection takes writes again for whatever follows.
        file->execute(QString::fromLatin1(c.undo));
        EXPECT_FALSE(booked);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(everything(), before);
    }
}

} // namespace

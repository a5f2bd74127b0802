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
    QStringList left() { return rows(file.db(), QStringLiteral("SELECT TRIM(AM_Name) FROM Anmeldung ORDER BY 1")); }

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
    EXPECT_EQ(read[2].AM_Verein, QStringLiteral("LG Nordheide").leftJustified(80));
    EXPECT_EQ(read[2].AM_Geschlecht, QStringLiteral("w"));
    EXPECT_EQ(read[2].AM_Jahrgang, 1990);
    EXPECT_EQ(read[2].AM_Chipnummer, 17);
    EXPECT_EQ(read[2].AM_StartpassNr, QStringLiteral("P-1").leftJustified(25));
    EXPECT_EQ(read[3].AM_REF, 0);
}

TEST_F(Registrations, ReadingNothingOrFailingLeavesTheCallersArray)
{
    std::vector<AnmeldeSatz> read(2);
    qint32 count = 5;
    // Mode 1 needs a query the file does not have; mode 7 does not exist.
    for (qint32 mode : {1, 7}) {
        ui->answerError(QStringLiteral("w"), QStringLiteral("pS_Anmeldung"));
        EXPECT_FALSE(pS_Anmeldung(mode, AnmeldeSatz{}, read, count));
        EXPECT_EQ(ui->errors().back().message, QStringLiteral("Fehler beim SELECT!"));
    }
    file->execute(QStringLiteral("DELETE FROM Anmeldung"));
    EXPECT_FALSE(pS_Anmeldung(0, AnmeldeSatz{}, read, count));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(file->transactionDepth(), 0);
}

TEST_F(Registrations, DeletesByEventByKeyAndByPerson)
{
    struct Case {
        const char *name;
        qint32 mode;
        AnmeldeSatz key;
        bool deleted;
        QStringList left;
    };
    AnmeldeSatz byKeyOtherEvent;
    byKeyOtherEvent.VA_REF = 2;
    byKeyOtherEvent.AM_REF = 1;
    AnmeldeSatz byKey = byKeyOtherEvent;
    byKey.VA_REF = 1;
    AnmeldeSatz trimmedPerson;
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
        dao::Transaction scope(file.db()); // each case starts from the three rows
        qint32 count = -1;
        EXPECT_EQ(pD_Anmeldung(c.mode, c.key, count, true), c.deleted);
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
    EXPECT_EQ(count, 2);
    EXPECT_EQ(left(), (QStringList{"Adler", "Bauer", "Meyer"}));

    ui->answerError(QStringLiteral("w"), QStringLiteral("pD_Anmeldung"));
    EXPECT_FALSE(pD_Anmeldung(3, event1, count, true));
    EXPECT_EQ(ui->errors().back().message, QStringLiteral("Fehler beim DELETE!"));

    file->execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Anmeldung BEGIN "
                                 "SELECT RAISE(ABORT, 'nein'); END"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("pD_Anmeldung"));
    EXPECT_FALSE(pD_Anmeldung(0, event1, count, true));
    EXPECT_EQ(file->transactionDepth(), 0);
    EXPECT_EQ(left().size(), 3);
    EXPECT_NE(errorOf([&] { deleteRegistrations(0, event1); }), 0);
}

} // namespace

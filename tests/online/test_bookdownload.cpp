#include "imports/registrationtesting.h"
#include "online/bookdownload.h"

#include <gtest/gtest.h>

namespace {

// The Citylauf beside the race day: race 10 "Hauptlauf" numbers 100 to 200
// automatically (women), race 11 "Jedermann" hands out none (men).
class PortalBooking : public ::testing::Test {
protected:
    PortalBooking() { addCitylauf(file.db()); }

    QStringList book(qint32 event = 3)
    {
        LineLog log;
        booked = !bookDownloadedRegistrations(event, log, messages).takenBack;
        return log.lines;
    }
    // An entry of the race day's Udo Alt in race 10 with this start number.
    void enterNumber(int startNr)
    {
        file->execute(QStringLiteral("INSERT OR IGNORE INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, "
                                     "TN_Jahrgang, TN_Geschlecht) VALUES (30, 'Alt', 2, 'Udo', 1950, 'm')"));
        file->execute(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                     "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                                     "VALUES (30, 10, 20, ?, 30, 0, '00:00:00', 0, 0, 0, 0)"),
                      QVariantList{startNr});
    }
    QString numberOf(const QString &surname)
    {
        return value(file.db(),
                     QStringLiteral("SELECT WT_StartNr FROM Wertung INNER JOIN Teilnehmer ON Teilnehmer.TN_REF = "
                                    "Wertung.TN_REF WHERE TN_Vorname = ?"),
                     {surname})
            .toString();
    }
    int participant(const QString &surname)
    {
        return value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname = ?"), {surname})
            .toInt();
    }
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"Verein", "Teilnehmer", "Wertung", "Anmeldung"})
            all += rows(file.db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)));
        return all;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    LineLog messages;
    bool booked = false;
};

} // namespace

// Automatic numbers run from one above the range's start to its end; a number
// above the range (a chip number) holds none of them back; once the range is
// used up the registration waits with its line, and no entry has number 0.
TEST_F(PortalBooking, AutomaticNumbersAtTheEdgesOfTheRange)
{
    struct Case {
        int highest;        // 0: the race has no entry
        const char *number; // nullptr: the registration waits
    };
    const Case cases[] = {{0, "101"}, {150, "151"}, {199, "200"}, {200, nullptr}, {4711, "101"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.highest);
        dao::Transaction scope(file.db());
        if (c.highest > 0)
            enterNumber(c.highest);
        addRegistration(file.db(), 3, QStringLiteral("Lange"), QStringLiteral("Mia"), 1991, QStringLiteral("w"),
                        QStringLiteral("SV Portal"));
        const QStringList lines = book();
        EXPECT_TRUE(booked);
        if (c.number) {
            EXPECT_EQ(numberOf(QStringLiteral("Lange")), QString::fromLatin1(c.number));
            EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
        } else {
            EXPECT_EQ(lines.last(), QStringLiteral("-E- Teilnehmer Mia, Lange: Keine Startnummer ermittelbar! "
                                                   "Startnummern-Bereich 100 - 200 in Lauf: Hauptlauf prüfen!"));
            EXPECT_EQ(count(file.db(), "Anmeldung"), 1);
            EXPECT_EQ(participant(QStringLiteral("Lange")), 0);
        }
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE WT_StartNr = 0")).toInt(), 0);
    }
}

// A chip number is the start number, outside the range too, unless another
// entry of the race has it: then the registration waits and leaves nothing.
TEST_F(PortalBooking, AChipNumberIsTakenWhenItIsFree)
{
    addRegistration(file.db(), 3, QStringLiteral("Lange"), QStringLiteral("Mia"), 1991, QStringLiteral("w"),
                    QStringLiteral("SV Portal"), QString(), 4711);
    book();
    EXPECT_EQ(numberOf(QStringLiteral("Lange")), QStringLiteral("4711"));

    enterNumber(150);
    addRegistration(file.db(), 3, QStringLiteral("Kern"), QStringLiteral("Eva"), 1992, QStringLiteral("w"),
                    QStringLiteral("TSV Neu"), QString(), 150);
    const QStringList before = everything();
    EXPECT_EQ(book(), (QStringList{"-I- Für Teilnehmer Eva, Kern wurde ein Lauf gefunden!",
                                   "-E- Teilnehmer Eva, Kern: Startnummer 150 ist bereits vergeben!"}));
    EXPECT_TRUE(booked);
    EXPECT_EQ(everything(), before);
}

// Only this event's registrations are booked; the names of a file's
// registration land the right way round.
TEST_F(PortalBooking, OnlyThisEventsRegistrationsWithTheirNamesTheRightWayRound)
{
    addRegistration(file.db(), 1, QStringLiteral("Fremd"), QStringLiteral("Ida"), 1990, QStringLiteral("w"),
                    QStringLiteral("LG Nordheide"));
    addRegistration(file.db(), 3, QStringLiteral("Muster"), QStringLiteral("Anna"), 1990, QStringLiteral("w"),
                    QStringLiteral("LG Nordheide"));
    EXPECT_EQ(book(), (QStringList{"-I- Für Teilnehmer Anna, Muster wurde ein Lauf gefunden!",
                                   "-I- Teilnehmer Anna, Muster mit Startnummer: 101 in Lauf: Hauptlauf eingebucht!"}));
    EXPECT_EQ(row(file.db(),
                  QStringLiteral("SELECT TN_Vorname, TN_Zuname FROM Teilnehmer WHERE TN_Vorname IN "
                                 "('Muster', 'Anna')"),
                  {}),
              QStringLiteral("Muster|Anna"));
    EXPECT_EQ(waiting(file.db()), (QStringList{"1|Fremd|Ida|1990|w|LG Nordheide||0||"}));
}

// What keeps a registration waiting, and one booked twice.
TEST_F(PortalBooking, RegistrationsThatFindNoSingleRaceWaitWithTheirLine)
{
    // A second women's class in the race without numbers: two rows fit a woman.
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (22, 2, 11, 'WJ', "
                                 "'Frauen Jedermann', 'w', 1900, 2020, 0)"));
    file->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (32, 'L', 22, "
                                 "'Lauf')"));
    addRegistration(file.db(), 3, QStringLiteral("Divers"), QStringLiteral("Kim"), 1990, QStringLiteral("d"),
                    QStringLiteral("SV Portal"));
    addRegistration(file.db(), 3, QStringLiteral("Lange"), QStringLiteral("Mia"), 1991, QStringLiteral("w"),
                    QStringLiteral("SV Portal"));
    addRegistration(file.db(), 3, QStringLiteral("Nord"), QStringLiteral("Ina"), 1991, QStringLiteral("w"),
                    QStringLiteral("SV Portal"), QStringLiteral(" hauptlauf "));
    EXPECT_EQ(book(), (QStringList{"-E- Für Teilnehmer Kim, Divers kein Lauf gefunden!",
                                   "-E- Teilnehmer Mia, Lange kann mehreren Läufen zugeordnet werden!",
                                   "-I- Für Teilnehmer Ina, Nord wurde ein Lauf gefunden!",
                                   "-I- Teilnehmer Ina, Nord mit Startnummer: 101 in Lauf: Hauptlauf eingebucht!"}));
    EXPECT_EQ(waiting(file.db()).size(), 2);

    addRegistration(file.db(), 3, QStringLiteral("Nord"), QStringLiteral("Ina"), 1991, QStringLiteral("w"),
                    QStringLiteral("SV Portal"), QStringLiteral("Hauptlauf"));
    const QStringList lines = book();
    EXPECT_TRUE(lines.contains(QStringLiteral("-E- Teilnehmer Ina, Nord ist bereits eingebucht!")));
    EXPECT_EQ(waiting(file.db()).size(), 2);
}

// A failure half-way takes the whole booking back and says so.
TEST_F(PortalBooking, AFailureHalfWayLeavesEveryTableAsBefore)
{
    addRegistration(file.db(), 3, QStringLiteral("Lange"), QStringLiteral("Mia"), 1991, QStringLiteral("w"),
                    QStringLiteral("SV Portal"));
    addRegistration(file.db(), 3, QStringLiteral("Nord"), QStringLiteral("Ina"), 1991, QStringLiteral("w"),
                    QStringLiteral("TSV Neu"));
    file->execute(QStringLiteral("CREATE TEMP TRIGGER second_entry_fails BEFORE INSERT ON Wertung WHEN (SELECT "
                                 "COUNT(*) FROM Wertung WHERE LA_REF = 10) >= 1 BEGIN SELECT RAISE(ABORT, "
                                 "'Datenträger voll'); END"));
    const QStringList before = everything();
    book();
    EXPECT_FALSE(booked);
    EXPECT_EQ(everything(), before);
    ASSERT_FALSE(messages.lines.isEmpty());
    EXPECT_TRUE(messages.lines.last().contains(QStringLiteral("Buchung der Anmeldungen wurde zurückgenommen!")));
}

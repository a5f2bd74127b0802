#include "db/placement.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/EntryMask.h"
#include "raceday/entrymaskroutines.h"
#include "raceday/quickentry.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// What the participant panel hands over to a mask: the person with its club.
void takeOverInto(EntryMask &m, qint32 tnRef, const char *surname, const char *firstName, const char *year,
                  const char *sex, qint32 veRef)
{
    const std::pair<const char *, QString> boxes[] = {{"edtTN_Ref", QString::number(tnRef)},
                                                      {"edtTN_Name", QString::fromUtf8(surname)},
                                                      {"edtTN_Vorname", QString::fromUtf8(firstName)},
                                                      {"edtTN_Jahrgang", QString::fromLatin1(year)},
                                                      {"edtTN_Geschlecht", QString::fromLatin1(sex)},
                                                      {"edtTN_StartpassNr", QStringLiteral("-")},
                                                      {"edtVE_Ref", QString::number(veRef)}};
    for (const auto &[name, text] : boxes)
        control<QLineEdit>(&m, QString::fromLatin1(name))->setText(text);
}

// The mask alone on the race day file, its event the current event 1.
class Mask : public ::testing::Test {
protected:
    Mask() { mask.show(); }

    QLineEdit *box(const char *name) { return control<QLineEdit>(&mask, QString::fromUtf8(name)); }
    QString text(const char *name) { return box(name)->text(); }
    void set(const char *name, const QString &value) { box(name)->setText(value); }
    widgets::DataCombo *combo(const char *name)
    {
        return control<widgets::DataCombo>(&mask, QString::fromLatin1(name));
    }

    void load(qint32 wtRef)
    {
        mask.setSelWTRef(wtRef);
        mask.GridRowToMask();
    }
    void takeOver(qint32 tnRef, const char *surname, const char *firstName, const char *year, const char *sex,
                  qint32 veRef)
    {
        takeOverInto(mask, tnRef, surname, firstName, year, sex, veRef);
    }
    QString entry(const QString &where)
    {
        return row(file.db(),
                   QStringLiteral("SELECT LA_REF, KL_REF, DI_REF, TN_REF, WT_StartNr, WT_Zeit, WT_Sekunden, "
                                  "WT_MillSek, WT_ZeitNetto, WT_MillSekNetto, WT_Platz FROM Wertung WHERE ") +
                       where,
                   {});
    }
    // Every table a save may touch, row by row.
    QStringList snapshot()
    {
        QStringList all;
        for (const char *table : {"Verein", "Teilnehmer", "Wertung", "Anmeldung", "Zwischenzeit"})
            all << rows(file.db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)));
        return all;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    EntryMask mask;
};

TEST_F(Mask, LoadsTheEntryOfTheGridRowWithTheNamesOfItsKeys)
{
    load(8);
    EXPECT_EQ(text("edtWT_Ref"), QStringLiteral("8"));
    EXPECT_EQ(text("edtWT_StartNr"), QStringLiteral("203"));
    EXPECT_EQ(text("mskWT_Zeit_0"), QStringLiteral("00:26:40"));
    EXPECT_EQ(text("mskWT_Zeit_1"), QStringLiteral("00:26:30"));
    EXPECT_EQ(text("edtWT_Platz"), QStringLiteral("2"));
    EXPECT_EQ(text("edtTN_Name"), QStringLiteral("Carstens"));
    EXPECT_EQ(text("edtTN_Vorname"), QStringLiteral("Ole"));
    EXPECT_EQ(text("edtTN_Jahrgang"), QStringLiteral("1992"));
    EXPECT_EQ(text("edttmpLA_Ref"), QStringLiteral("2"));
    EXPECT_EQ(combo("cboLauf")->text(), QStringLiteral("5 km"));
    EXPECT_EQ(combo("cboAltersklasse")->text(), QStringLiteral("Männer Hauptklasse"));
    EXPECT_EQ(combo("cboVerein")->text(), QStringLiteral("TV Südstadt"));
    EXPECT_EQ(text("edtVE_Landesverbände"), QStringLiteral("/WLV/BLV"));
    EXPECT_EQ(text("edtDI_Beschreibung"), QStringLiteral("5 km Lauf"));
    EXPECT_EQ(control<QPlainTextEdit>(&mask, QStringLiteral("edtWT_AttribExt"))->toPlainText(),
              QStringLiteral("2,Nordlichter,300,"));
    EXPECT_EQ(mask.bruttoZeitGeladen(), QStringLiteral("00:26:40"));
    EXPECT_FALSE(mask.neueWertung());

    load(4);
    EXPECT_TRUE(control<QCheckBox>(&mask, QStringLiteral("chkWT_Titelverteidiger"))->isChecked());
    EXPECT_EQ(text("edtTN_StartpassNr"), QStringLiteral("0"));
    // A key without a row shows "???"; an entry that is gone leaves the mask.
    set("edtKL_Ref", QStringLiteral("77"));
    EXPECT_EQ(combo("cboAltersklasse")->text(), QStringLiteral("???"));
    load(99);
    EXPECT_EQ(text("edtWT_Ref"), QStringLiteral("4"));
}

TEST_F(Mask, SavingAChangedTimeStoresWholeSecondsAndReranks)
{
    struct Case {
        const char *name;
        const char *gross;
        const char *net;
        const char *stored; // LA|KL|DI|TN|Nr|Zeit|Sek|MillSek|ZeitNetto|MillSekNetto|Platz of entry 2
        const char *placeOfEntry1;
    };
    const Case cases[] = {
        {"faster than entry 1: places swap", "00:39:00", "00:38:00",
         "1|1|1|3|102|00:39:00|2340|2340000|00:38:00|2280000|1", "2"},
        {"six hours exactly is still a time", "06:00:00", "00:38:00",
         "1|1|1|3|102|06:00:00|21600|21600000|00:38:00|2280000|2", "1"},
        {"no time: no place", "00:00:00", "00:00:00", "1|1|1|3|102|00:00:00|0|0|00:00:00|0|0", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(2);
        set("mskWT_Zeit_0", QString::fromLatin1(c.gross));
        set("mskWT_Zeit_1", QString::fromLatin1(c.net));
        mask.SaveWertung();
        EXPECT_EQ(entry(QStringLiteral("WT_REF = 2")), QString::fromLatin1(c.stored));
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 1")).toString(),
                  QString::fromLatin1(c.placeOfEntry1));
        // The mask shows the stored entry afterwards.
        EXPECT_EQ(text("edtWT_Ref"), QStringLiteral("2"));
        EXPECT_EQ(text("mskWT_Zeit_0"), QString::fromLatin1(c.gross));
    }
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(Mask, ANetTimeChangeRanksToo)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("2"));
    load(1);
    set("mskWT_Zeit_1", QStringLiteral("00:30:00"));
    mask.SaveWertung();
    // By net time entry 3 (1001 ms) leads the class; entry 1 now passes entry 2.
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 1")).toInt(), 2);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 2")).toInt(), 3);
}

TEST_F(Mask, AnEntryWithAGrossTimeKeepsItsPlaceWithoutANetTime)
{
    // Entry 6 has a gross time and place 1 but no net time: ranked by gross
    // time, an unchanged save must not take its place away.
    load(6);
    mask.SaveWertung();
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 6")).toInt(), 1);
}

TEST_F(Mask, ASaveRanksTheClassesItTouchedWhateverChanged)
{
    // The event's places follow the ranking of now, so a save ranks its own classes only.
    PRJ_SetPlatzierung(nullptr, false);
    auto places = [&] {
        return rows(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF IN (1, 2, 4) "
                                              "ORDER BY WT_REF"));
    };

    // A place typed over in the mask, the time unchanged: the class is ranked again.
    load(2);
    set("edtWT_Platz", QStringLiteral("7"));
    mask.SaveWertung();
    EXPECT_EQ(places(), (QStringList{"1", "2", "1"}));

    // Entry 1 leads M30 and moves to W30 with its time: entry 2 leads M30, and
    // entry 1 is faster than entry 4 in W30.
    load(1);
    set("edtKL_Ref", QStringLiteral("2"));
    set("edtDI_Ref", QStringLiteral("3"));
    mask.SaveWertung();
    EXPECT_EQ(places(), (QStringList{"1", "1", "2"}));
    EXPECT_TRUE(ui->messages().empty());
}

// Entry 5 (Dahl Lena, W30, no time) is in the mask with a first name typed
// over when another writer books its finish; then "Speichern". The booked time
// survives, the question names it, and only a "Ja" writes.
TEST_F(Mask, ATimeBookedWhileTheMaskHoldsTypingIsKeptAndAskedAbout)
{
    struct Case {
        const char *name;
        std::function<void(RaceDayFixture &)> book;
        const char *typedGross; // typed into the gross box before the booking; nullptr: left alone
        ui::Answer answer;
        const char *asked;       // must stand in the question
        const char *storedGross; // WT_Zeit|WT_MillSek of entry 5 afterwards
        const char *firstName;   // TN_Zuname of participant 4 afterwards
        const char *shownGross;  // the gross box afterwards
    };
    // The quick time entry: the next free millisecond of the second.
    const auto quickEntry = [](RaceDayFixture &) {
        ASSERT_EQ(SaveSchnellZeit(5, QStringLiteral("00:42:00"), 2520, 0, false, [](const QString &) { return true; }),
                  QuickStore::Stored);
    };
    // A booking as the live link writes it: both times and the split time.
    const auto liveBooking = [](RaceDayFixture &day) {
        day->execute(QStringLiteral(
            "UPDATE Wertung SET WT_Zeit = '00:42:00', WT_Sekunden = 2520, WT_MillSek = 2520345, WT_ZeitNetto = "
            "'00:41:50', WT_SekundenNetto = 2510, WT_MillSekNetto = 2510000 WHERE WT_REF = 5"));
        day->execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (5, 2520345)"));
        PRJ_SetPlatzierung(nullptr, false);
    };
    const Case cases[] = {
        {"quick entry, Ja", quickEntry, nullptr, ui::Yes, "Zeit (brutto): 00:42:00", "00:42:00|2520001", "Lenora",
         "00:42:00"},
        {"quick entry, Nein", quickEntry, nullptr, ui::No, "Zeit (brutto): 00:42:00", "00:42:00|2520001", "Lena",
         "00:42:00"},
        {"live booking, Ja", liveBooking, nullptr, ui::Yes, "Zeit (netto): 00:41:50", "00:42:00|2520345", "Lenora",
         "00:42:00"},
        {"a typed time over the booked one, Ja", liveBooking, "00:41:00", ui::Yes,
         "Ihre Eingabe ersetzt davon:\rZeit (brutto): 00:41:00", "00:41:00|2460000", "Lenora", "00:41:00"},
        {"a typed time over the booked one, Nein", liveBooking, "00:41:00", ui::No, "Zeit (brutto): 00:42:00",
         "00:42:00|2520345", "Lena", "00:41:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiGuard asked;
        RaceDayFixture day;
        EntryMask m;
        m.setSelWTRef(5);
        m.GridRowToMask();
        control<QLineEdit>(&m, QStringLiteral("edtTN_Vorname"))->setText(QStringLiteral("Lenora"));
        if (c.typedGross)
            control<QLineEdit>(&m, QStringLiteral("mskWT_Zeit_0"))->setText(QString::fromLatin1(c.typedGross));
        c.book(day);

        asked->answerMessage(c.answer, QString::fromUtf8(c.asked));
        EXPECT_EQ(m.SaveWertung(), c.answer == ui::Yes);
        EXPECT_EQ(asked->shown().size(), 1u);
        for (const ScriptedUi::Shown &question : asked->shown())
            EXPECT_EQ(question.style, ui::YesNo | ui::Question);
        EXPECT_EQ(row(day.db(), QStringLiteral("SELECT WT_Zeit, WT_MillSek FROM Wertung WHERE WT_REF = 5"), {}),
                  QString::fromLatin1(c.storedGross));
        EXPECT_EQ(value(day.db(), QStringLiteral("SELECT TN_Zuname FROM Teilnehmer WHERE TN_REF = 4")).toString(),
                  QString::fromLatin1(c.firstName));
        EXPECT_EQ(control<QLineEdit>(&m, QStringLiteral("mskWT_Zeit_0"))->text(), QString::fromLatin1(c.shownGross));
        if (c.answer == ui::Yes) {
            // Faster than Brandt (entry 4, 00:45:00): the class is ranked with the time.
            EXPECT_EQ(value(day.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 5")).toInt(), 1);
            EXPECT_FALSE(m.hasTypedInput());
        } else {
            EXPECT_EQ(control<QLineEdit>(&m, QStringLiteral("edtTN_Vorname"))->text(), QStringLiteral("Lenora"));
            EXPECT_TRUE(m.hasTypedInput());
        }
    }
}

// An entry deleted by another window while the mask held it: the save says so,
// writes nothing and keeps the typing; discarding it then empties the mask.
TEST_F(Mask, AnEntryDeletedMeanwhileIsSaidAndNothingWritten)
{
    load(5);
    set("edtTN_Vorname", QStringLiteral("Lenora"));
    file->execute(QStringLiteral("DELETE FROM Wertung WHERE WT_REF = 5"));
    const QStringList before = snapshot();
    ui->answerMessage(ui::Ok, QStringLiteral("Die Wertung wurde inzwischen gelöscht"));
    EXPECT_FALSE(mask.SaveWertung());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("edtTN_Vorname"), QStringLiteral("Lenora"));
    EXPECT_EQ(text("edtWT_Ref"), QStringLiteral("5"));
    mask.discardTypedInput();
    EXPECT_EQ(text("edtWT_Ref"), QString());
    EXPECT_FALSE(mask.hasTypedInput());
}

// Another booking while the question is open (a timer fires in its event
// loop): the save does not write over it but takes it and asks again.
TEST_F(Mask, ATimeBookedWhileTheQuestionIsOpenIsAskedAboutAgain)
{
    load(5);
    set("edtTN_Vorname", QStringLiteral("Lenora"));
    ASSERT_EQ(SaveSchnellZeit(5, QStringLiteral("00:42:00"), 2520, 0, false, [](const QString &) { return true; }),
              QuickStore::Stored);
    int questions = 0;
    ui->whileMessageShows = [&](const QString &) {
        if (++questions == 1)
            SaveSchnellZeit(5, QStringLiteral("00:43:00"), 2580, 0, false, [](const QString &) { return true; });
    };
    ui->answerMessage(ui::Yes, QStringLiteral("Zeit (brutto): 00:42:00"));
    ui->answerMessage(ui::Yes, QStringLiteral("Zeit (brutto): 00:43:00"));
    EXPECT_TRUE(mask.SaveWertung());
    ui->whileMessageShows = nullptr;
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 5")).toLongLong(),
              2580001);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_Zuname FROM Teilnehmer WHERE TN_REF = 4")).toString(),
              QStringLiteral("Lenora"));
    EXPECT_EQ(file->transactionDepth(), 0);
}

// The save's own checks ask too (a start pass another runner holds): a time
// booked while that box is open is caught when the save writes, asked about,
// and kept.
TEST_F(Mask, ATimeBookedWhileACheckAsksIsCaughtWhenTheSaveWrites)
{
    load(5);
    set("edtTN_Vorname", QStringLiteral("Lenora"));
    set("edtTN_StartpassNr", QStringLiteral("1001")); // Albers holds it
    const QString passQuestion = QStringLiteral("Startpass Nummer bereits vorhanden!");
    bool booked = false;
    ui->whileMessageShows = [&](const QString &text) {
        if (!booked && text.startsWith(passQuestion)) {
            booked = true;
            SaveSchnellZeit(5, QStringLiteral("00:42:00"), 2520, 0, false, [](const QString &) { return true; });
        }
    };
    ui->answerMessage(ui::Yes, passQuestion)
        .answerMessage(ui::Yes, QStringLiteral("Zeit (brutto): 00:42:00"))
        .answerMessage(ui::Yes, passQuestion);
    EXPECT_TRUE(mask.SaveWertung());
    ui->whileMessageShows = nullptr;
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 5")).toLongLong(),
              2520001);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_Zuname FROM Teilnehmer WHERE TN_REF = 4")).toString(),
              QStringLiteral("Lenora"));
    EXPECT_EQ(file->transactionDepth(), 0);
}

// Another writer between the save's look at the file and its write, with no
// box between them (another program, or a booking as the save gathers the
// mask): the write holds the entry against the file once more, so the booking
// is caught, asked about and kept.
TEST_F(Mask, AWriterBetweenTheCheckAndTheWriteIsCaughtWithoutABox)
{
    load(5);
    set("edtTN_Vorname", QStringLiteral("Lenora"));
    // The mask asks its window for the event as it gathers its boxes, after
    // it held them against the file.
    bool booked = false;
    EntryMask::Hooks hooks;
    hooks.eventKey = [&] {
        if (!booked) {
            booked = true;
            SaveSchnellZeit(5, QStringLiteral("00:42:00"), 2520, 0, false, [](const QString &) { return true; });
        }
        return 1;
    };
    mask.setHooks(hooks);
    ui->answerMessage(ui::Yes, QStringLiteral("Zeit (brutto): 00:42:00"));
    EXPECT_TRUE(mask.SaveWertung());
    EXPECT_TRUE(booked);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 5")).toLongLong(),
              2520001);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_Zuname FROM Teilnehmer WHERE TN_REF = 4")).toString(),
              QStringLiteral("Lenora"));
}

// Places move whenever the class is ranked; a save that finds only its place
// changed takes it without a question.
TEST_F(Mask, APlaceRankedMeanwhileIsTakenWithoutAQuestion)
{
    load(2); // Carstens, second in M30 behind entry 1
    set("edtTN_StartpassNr", QStringLiteral("-"));
    set("edtTN_Vorname", QStringLiteral("Olaf"));
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 2600000, WT_Sekunden = 2600, WT_Zeit = '00:43:20' "
                                 "WHERE WT_REF = 1"));
    PRJ_SetPlatzierung(nullptr, false);
    EXPECT_TRUE(mask.SaveWertung());
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 2")).toInt(), 1);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_Zuname FROM Teilnehmer WHERE TN_REF = 3")).toString(),
              QStringLiteral("Olaf"));
}

// A time box the user left alone stores the time as it was booked, to the
// millisecond; a typed time is whole seconds.
TEST_F(Mask, AnUntouchedTimeKeepsItsMilliseconds)
{
    file->execute(
        QStringLiteral("UPDATE Wertung SET WT_MillSek = 2500345, WT_MillSekNetto = 2380400 WHERE WT_REF = 2"));
    load(2);
    set("edtTN_StartpassNr", QStringLiteral("-"));
    EXPECT_TRUE(mask.SaveWertung());
    EXPECT_EQ(entry(QStringLiteral("WT_REF = 2")),
              QStringLiteral("1|1|1|3|102|00:41:40|2500|2500345|00:39:40|2380400|2"));

    set("mskWT_Zeit_1", QStringLiteral("00:39:50"));
    EXPECT_TRUE(mask.SaveWertung());
    EXPECT_EQ(entry(QStringLiteral("WT_REF = 2")),
              QStringLiteral("1|1|1|3|102|00:41:40|2500|2500345|00:39:50|2390000|2"));
}

TEST_F(Mask, SixHoursAreTheLimitBeforeAnyOtherCheck)
{
    load(2);
    const QStringList before = snapshot();
    set("mskWT_Zeit_0", QStringLiteral("06:00:01"));
    set("edtLA_Ref", QStringLiteral("0"));
    ui->answerMessage(ui::Ok, QStringLiteral("Ungültige Zeit! Es können nur Zeiten bis 6 Stunden erfasst werden!"));
    mask.SaveWertung();
    // Only the six-hour message: the race check did not run.
    EXPECT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(file->transactionDepth(), 0);
}

TEST_F(Mask, RefusedChecksShowTheirMessagesInOrderAndStoreNothing)
{
    load(2);
    const QStringList before = snapshot();
    set("edtLA_Ref", QStringLiteral("0"));
    set("mskWT_Zeit_0", QStringLiteral("00:4_:__"));
    set("mskWT_Zeit_1", QStringLiteral("__:__:__"));
    set("edtTN_StartpassNr", QStringLiteral("1001")); // Albers holds it
    ui->answerMessage(ui::Ok, QStringLiteral("Teilnehmer ist keinen Lauf zugeordnet!"))
        .answerMessage(ui::Ok, QStringLiteral("Keine gültige Brutto-Zeit angegeben!"))
        .answerMessage(ui::Ok, QStringLiteral("Keine gültige Netto-Zeit angegeben!"))
        .answerMessage(ui::Yes, QStringLiteral("Startpass Nummer bereits vorhanden!\rSoll die Nummer gespeichert"));
    mask.SaveWertung();
    EXPECT_EQ(ui->shown().back().title, kResultsScreenCaption);
    EXPECT_EQ(snapshot(), before);
    // The mask keeps what was typed.
    EXPECT_EQ(text("mskWT_Zeit_0"), QStringLiteral("00:4_:__"));
    EXPECT_EQ(text("edtTN_StartpassNr"), QStringLiteral("1001"));
}

TEST_F(Mask, BadFieldsAreRefusedByNameAndTheMaskIsKept)
{
    struct Case {
        const char *name;
        const char *box;
        const char *typed;
        const char *message;
    };
    const Case cases[] = {
        {"letters in the start number", "edtWT_StartNr", "1O2", "Ungültige Startnummer!"},
        {"a start number beyond 16 bits", "edtWT_StartNr", "40000", "Ungültige Startnummer!"},
        {"letters in the birth year", "edtTN_Jahrgang", "19x2", "Ungültiger Jahrgang!"},
        {"association codes beyond 30 characters", "edtVE_Landesverbände", "/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDD",
         "Landesverbände des Vereins sind zu lang"},
        {"the name of another club", "cboVerein", "lg nordheide", "Ein anderer Verein heißt bereits"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(2);
        set("edtTN_StartpassNr", QStringLiteral("-"));
        const QStringList before = snapshot();
        if (QString::fromLatin1(c.box) == QStringLiteral("cboVerein"))
            combo("cboVerein")->setText(QString::fromUtf8(c.typed));
        else
            set(c.box, QString::fromUtf8(c.typed));
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        mask.SaveWertung();
        EXPECT_EQ(snapshot(), before);
        if (QString::fromLatin1(c.box) != QStringLiteral("cboVerein")) {
            EXPECT_EQ(text(c.box), QString::fromUtf8(c.typed));
        }
    }
}

TEST_F(Mask, AFailingWriteRollsBackEverythingAndKeepsTheMask)
{
    struct Case {
        const char *name;
        const char *trigger; // on the table whose write fails
        const char *message;
        bool engineError;
    };
    const Case cases[] = {
        {"club changes no row", "BEFORE UPDATE ON Verein BEGIN SELECT RAISE(IGNORE); END",
         "Der Verein konnte nicht gespeichert werden!", false},
        {"club refused", "BEFORE UPDATE ON Verein BEGIN SELECT RAISE(ABORT, 'nein'); END",
         "Der Verein konnte nicht gespeichert werden!", true},
        {"participant changes no row", "BEFORE UPDATE ON Teilnehmer BEGIN SELECT RAISE(IGNORE); END",
         "Der Teilnehmer konnte nicht gespeichert werden!", false},
        {"participant refused", "BEFORE UPDATE ON Teilnehmer BEGIN SELECT RAISE(ABORT, 'nein'); END",
         "Der Teilnehmer konnte nicht gespeichert werden!", true},
        {"entry changes no row", "BEFORE UPDATE ON Wertung BEGIN SELECT RAISE(IGNORE); END",
         "Die Wertung konnte nicht gespeichert werden!", false},
        {"entry refused", "BEFORE UPDATE ON Wertung BEGIN SELECT RAISE(ABORT, 'nein'); END",
         "Die Wertung konnte nicht gespeichert werden!", true},
        {"registration refused", "BEFORE DELETE ON Anmeldung BEGIN SELECT RAISE(ABORT, 'nein'); END",
         "Die Anmeldung konnte nicht gelöscht werden!", true},
    };
    file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                 "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES (1, "
                                 "'Carstens', 'Ole', 1992, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(2);
        const QStringList before = snapshot();
        set("mskWT_Zeit_0", QStringLiteral("00:41:00"));
        set("edtTN_Vorname", QStringLiteral("Ole"));
        file->execute(QStringLiteral("CREATE TEMP TRIGGER failing ") + QString::fromLatin1(c.trigger));
        if (c.engineError)
            ui->answerError(QStringLiteral("w"), QStringLiteral("frmErfassenWT - SaveWertung"));
        else
            ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        mask.SaveWertung();
        file->execute(QStringLiteral("DROP TRIGGER temp.failing"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(text("mskWT_Zeit_0"), QStringLiteral("00:41:00"));
        if (c.engineError) {
            ASSERT_FALSE(ui->errors().empty());
            EXPECT_EQ(ui->errors().back().message, QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(file->transactionDepth(), 0);
}

TEST_F(Mask, TheTakenOverRegistrationGoesWithTheSaveAndStaysAfterAFailedOne)
{
    // Stored at full width, as the registration files store them.
    file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                 "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES (1, ?, ?, 1992, "
                                 "'m', ?, 0, ' ', ' ', ' ')"),
                  QVariantList{QStringLiteral("Carstens").leftJustified(80), QStringLiteral("Ole").leftJustified(80),
                               QStringLiteral("TV Südstadt").leftJustified(80)});
    load(2);
    set("mskWT_Zeit_0", QStringLiteral("__:__:__"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine gültige Brutto-Zeit angegeben!"));
    mask.SaveWertung();
    EXPECT_EQ(count(file.db(), "Anmeldung"), 1);

    set("mskWT_Zeit_0", QStringLiteral("00:41:00"));
    mask.SaveWertung();
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

TEST_F(Mask, TheSamePersonTwiceInARaceIsRefusedInAnotherRaceAccepted)
{
    mask.NewWertung();
    takeOver(1, "Albers", "Jan", "1990", "m", 2);
    set("edttmpLA_Ref", QStringLiteral("1"));
    set("edtLA_Ref", QStringLiteral("1"));
    set("edtKL_Ref", QStringLiteral("1"));
    set("edtDI_Ref", QStringLiteral("1"));
    const QStringList before = snapshot();
    ui->answerMessage(ui::Ok, QStringLiteral("Teilnehmer ist bereits für diesen Lauf\rmit Startnummer: 101 gemeldet!"));
    mask.SaveWertung();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(mask.neueWertung());

    // Race 3 of event 2 numbers without a range: event 2's highest number 101 gives 102.
    set("edtLA_Ref", QStringLiteral("3"));
    set("edtKL_Ref", QStringLiteral("4"));
    set("edtDI_Ref", QStringLiteral("5"));
    mask.SaveWertung();
    EXPECT_EQ(entry(QStringLiteral("WT_StartNr = 102 AND LA_REF = 3")),
              QStringLiteral("3|4|5|1|102|00:00:00|0|0|00:00:00|0|0"));
    EXPECT_FALSE(mask.neueWertung());
    EXPECT_EQ(text("edtWT_StartNr"), QStringLiteral("102"));
}

TEST_F(Mask, AutomaticNumbersCountTheRacesOwnEntriesWhateverEventIsCurrent)
{
    struct Case {
        const char *name;
        QStringList setup;    // SQL run first
        const char *proposal; // after the race choice and at the save; nullptr: none possible
    };
    const Case cases[] = {
        {"start of the range", {"DELETE FROM Zwischenzeit", "DELETE FROM Wertung WHERE LA_REF = 1"}, "101"},
        {"middle of the range", {}, "106"},
        {"end of the range", {"UPDATE Wertung SET WT_StartNr = 199 WHERE WT_REF = 5"}, nullptr},
        {"a number above the range set by hand", {"UPDATE Wertung SET WT_StartNr = 500 WHERE WT_REF = 5"}, "105"},
        {"a range from 0",
         {"DELETE FROM Zwischenzeit", "DELETE FROM Wertung WHERE LA_REF = 1",
          "UPDATE Lauf SET LA_NKG_von = 0 WHERE LA_REF = 1"},
         "1"},
    };
    for (const char *current : {"1", "2"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with current event " + current);
            RaceDayFixture day;
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(current));
            day->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, "
                                        "TN_Jahrgang, TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (8, "
                                        "'Neumann', 2, 'Ida', 1990, 'w', '-', ' ')"));
            for (const QString &sql : c.setup)
                day->execute(sql);
            EntryMask m;
            EntryMask::Hooks hooks;
            hooks.eventKey = [] { return 1; };
            m.setHooks(hooks);
            m.FillComboLauf(1);
            m.NewWertung();
            takeOverInto(m, 8, "Neumann", "Ida", "1990", "w", 2);
            if (!c.proposal) {
                ui->answerMessage(ui::Ok, QStringLiteral("Keine Startnummer ermittelbar!\rStartnummern-Bereich"));
                ui->answerMessage(ui::Ok, QStringLiteral("Keine Startnummer ermittelbar!\rStartnummern-Bereich"));
            }
            pick(control<widgets::DataCombo>(&m, QStringLiteral("cboLauf")), 0); // "10 km" of event 1
            auto *startNr = control<QLineEdit>(&m, QStringLiteral("edtWT_StartNr"));
            EXPECT_EQ(startNr->text(), c.proposal ? QString::fromLatin1(c.proposal) : QString());
            startNr->setText(QStringLiteral("150")); // typed; the save takes the range's number
            const int before = count(day.db(), "Wertung");
            m.SaveWertung();
            if (c.proposal) {
                EXPECT_EQ(value(day.db(), QStringLiteral("SELECT WT_StartNr FROM Wertung WHERE TN_REF = 8")).toString(),
                          QString::fromLatin1(c.proposal));
            } else {
                EXPECT_EQ(count(day.db(), "Wertung"), before);
                EXPECT_EQ(startNr->text(), QStringLiteral("150"));
            }
        }
    }
}

TEST_F(Mask, WithoutAutomaticNumbersAnEmptyBoxTakesTheRaceEventsHighestPlusOne)
{
    // Race 3 belongs to event 2 (highest number 101) while event 1 is current.
    EntryMask m;
    EntryMask::Hooks hooks;
    hooks.eventKey = [] { return 2; };
    m.setHooks(hooks);
    m.FillComboLauf(2);
    m.NewWertung();
    takeOverInto(m, 5, "Ehlers", "Tom", "1990", "m", 1);
    EXPECT_TRUE(m.GetLaufAltersklasse());
    EXPECT_EQ(control<QLineEdit>(&m, QStringLiteral("edtLA_Ref"))->text(), QStringLiteral("3"));
    m.SaveWertung();
    EXPECT_EQ(
        value(file.db(), QStringLiteral("SELECT WT_StartNr FROM Wertung WHERE TN_REF = 5 AND LA_REF = 3")).toString(),
        QStringLiteral("102"));
}

TEST_F(Mask, RaceClassAndDisciplineFollowSexAndBirthYear)
{
    struct Case {
        const char *name;
        const char *sex;
        const char *year;
        const char *remembered; // edttmpLA_Ref
        const char *keys;       // LA|KL|DI after the determination
        bool taken;
        const char *message; // nullptr: none
    };
    const Case cases[] = {
        {"one fitting class", "w", "1988", "", "1|2|3", true, nullptr},
        {"capital sex fits too", "W", "1988", "", "1|2|3", true, nullptr},
        {"two races and a class of two disciplines, each race once", "m", "1990", "", "1|1|1", true,
         "Gefundene Läufe:\r\r10 km\r5 km\r"},
        {"the remembered race alone", "m", "1990", "2", "2|3|4", true, nullptr},
        {"no fitting class", "m", "1970", "", "0|0|0", false, "Keine passende Altersklasse für diesen Lauf gefunden!"},
        {"no fitting class keeps the remembered race", "w", "1970", "2", "2|0|0", false,
         "Keine passende Altersklasse für diesen Lauf gefunden!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mask.NewWertung();
        set("edtTN_Geschlecht", QString::fromLatin1(c.sex));
        set("edtTN_Jahrgang", QString::fromLatin1(c.year));
        set("edttmpLA_Ref", QString::fromLatin1(c.remembered));
        if (c.message)
            ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        EXPECT_EQ(mask.GetLaufAltersklasse(), c.taken);
        EXPECT_EQ(text("edtLA_Ref") + "|" + text("edtKL_Ref") + "|" + text("edtDI_Ref"), QString::fromLatin1(c.keys));
    }
    // A hand-picked class stays with a discipline of its own while the race
    // follows the first row, whose class (and discipline) is another.
    mask.NewWertung();
    set("edtTN_Geschlecht", QStringLiteral("w"));
    set("edtTN_Jahrgang", QStringLiteral("1988"));
    // The class list is the race's: without a race there is no class to pick.
    EXPECT_EQ(combo("cboAltersklasse")->rows(), 0);
    set("edtLA_Ref", QStringLiteral("1"));
    auto *classes = combo("cboAltersklasse");
    ASSERT_GE(rowOfKey(classes, QStringLiteral("1")), 0);
    pick(classes, rowOfKey(classes, QStringLiteral("1")));
    EXPECT_EQ(text("edtWT_SonderKz"), QStringLiteral("FW"));
    EXPECT_TRUE(control<QCheckBox>(&mask, QStringLiteral("sscKLSpeichern"))->isChecked());
    EXPECT_EQ(text("edtKL_Ref") + "|" + text("edtDI_Ref") + "|" + text("edtDI_Beschreibung"),
              QStringLiteral("1|1|10 km Lauf"));
    mask.GetLaufAltersklasse();
    EXPECT_EQ(text("edtLA_Ref") + "|" + text("edtKL_Ref") + "|" + text("edtDI_Ref") + "|" + text("edtDI_Beschreibung"),
              QStringLiteral("1|1|1|10 km Lauf"));
}

// GIVEN entry 8 (Carstens, "5 km") in the mask, WHEN the user types a race's
// name into the race box and ends the typing with Enter or Tab, THEN the box
// and the race key name the same race, a save stores it and the entry loaded
// again shows it; a name of no race gives way to "5 km". Until the typing is
// ended, it is input of the mask that a refill keeps.
TEST_F(Mask, TheRaceTypedIntoTheRaceBoxIsTheRaceASaveStores)
{
    const struct {
        const char *typed;
        Qt::Key end;
        const char *shown;
        const char *race;
        bool asked; // the class of two disciplines: a question on the race
    } cases[] = {
        {"10 km", Qt::Key_Return, "10 km", "1", true},
        {" 10 KM ", Qt::Key_Tab, "10 km", "1", true},
        {"Marathon", Qt::Key_Return, "5 km", "2", false},
        {"Marathon", Qt::Key_Tab, "5 km", "2", false},
    };
    mask.FillComboLauf(1);
    auto *races = combo("cboLauf");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.end == Qt::Key_Tab ? " Tab" : " Enter"));
        file->execute(QStringLiteral("UPDATE Wertung SET LA_REF = 2, KL_REF = 3, DI_REF = 4 WHERE WT_REF = 8"));
        load(8);
        ASSERT_EQ(races->text(), QStringLiteral("5 km"));
        typeOver(races, QString::fromLatin1(c.typed));
        EXPECT_TRUE(mask.holdsInput());
        if (c.asked)
            ui->answerMessage(ui::Ok, QStringLiteral("mehreren Läufen"));
        // The list the first key opened has the keyboard.
        QTest::keyClick(races->view()->isVisible() ? static_cast<QWidget *>(races->view()) : races, c.end);
        EXPECT_EQ(races->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(text("edtLA_Ref"), QString::fromLatin1(c.race));
        mask.SaveWertung();
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT LA_REF FROM Wertung WHERE WT_REF = 8")).toString(),
                  QString::fromLatin1(c.race));
        load(8);
        EXPECT_EQ(races->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(Mask, ANewEntryStartsEmptyAndKeepsTheSpecialCode)
{
    load(1);
    EXPECT_EQ(text("edtWT_SonderKz"), QStringLiteral("FW"));
    std::vector<std::pair<int, bool>> commands;
    EntryMask::Hooks hooks;
    hooks.enableCommand = [&](int i, bool on) { commands.emplace_back(i, on); };
    mask.setHooks(hooks);
    mask.NewWertung();
    EXPECT_TRUE(mask.neueWertung());
    EXPECT_TRUE(control<QWidget>(&mask, QStringLiteral("sspTN"))->isVisible());
    EXPECT_EQ(commands, (std::vector<std::pair<int, bool>>{{0, false}, {2, false}}));
    for (const char *name : {"edtWT_Ref", "edtWT_StartNr", "edtTN_Ref", "edtTN_Name", "edtLA_Ref", "edtKL_Ref",
                             "edtDI_Ref", "edtVE_Ref", "edtWT_Platz"})
        EXPECT_EQ(text(name), QString()) << name;
    EXPECT_EQ(text("mskWT_Zeit_0"), QStringLiteral("00:00:00"));
    EXPECT_EQ(combo("cboVerein")->text(), QString());
    EXPECT_EQ(text("edtWT_SonderKz"), QStringLiteral("FW"));
}

} // namespace

// The class list opened by a click and closed with Esc chooses nothing: the
// entry keeps its class and "Altersklasse beibehalten" stays as it was, the
// mouse having passed over the rows or not.
TEST_F(Mask, EscClosingTheClassListOpenedByAClickChangesNothing)
{
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "the mouse passed over a row" : "the mouse stayed on the arrow");
        load(1); // "Männer 30" below "Frauen 30" in the list of its race
        auto *keep = control<QCheckBox>(&mask, QStringLiteral("sscKLSpeichern"));
        ASSERT_FALSE(keep->isChecked());
        const QString kl = text("edtKL_Ref");
        auto *classes = combo("cboAltersklasse");
        QApplication::setActiveWindow(&mask);
        QTest::mouseClick(classes, Qt::LeftButton, {}, arrowOf(classes));
        ASSERT_TRUE(classes->view()->isVisible());
        QWidget *list = classes->view()->viewport();
        if (hovered)
            QTest::mouseMove(list, classes->view()->visualRect(classes->view()->model()->index(0, 0)).center());
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : classes->view();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(classes->view()->isVisible());
        EXPECT_FALSE(keep->isChecked());
        EXPECT_EQ(text("edtKL_Ref"), kl);
        EXPECT_EQ(classes->text(), QStringLiteral("Männer 30"));
    }
}

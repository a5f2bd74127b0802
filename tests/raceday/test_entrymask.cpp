#include "db/placement.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/EntryMask.h"
#include "raceday/entrymaskroutines.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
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
        {"two races and a class of two disciplines", "m", "1990", "", "1|1|1", true,
         "Gefundene Läufe:\r\r10 km\r10 km\r5 km\r"},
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
    // A hand-picked class stays while discipline and race follow the first row.
    mask.FillComboAltersklasseLauf(0);
    mask.NewWertung();
    set("edtTN_Geschlecht", QStringLiteral("w"));
    set("edtTN_Jahrgang", QStringLiteral("1988"));
    auto *classes = combo("cboAltersklasse");
    int m30 = -1;
    for (int r = 0; r < classes->rows(); ++r)
        if (classes->cellAt(r, QStringLiteral("REF")) == QStringLiteral("1"))
            m30 = r;
    ASSERT_GE(m30, 0);
    pick(classes, m30);
    EXPECT_EQ(text("edtWT_SonderKz"), QStringLiteral("FW"));
    EXPECT_TRUE(control<QCheckBox>(&mask, QStringLiteral("sscKLSpeichern"))->isChecked());
    mask.GetLaufAltersklasse();
    EXPECT_EQ(text("edtKL_Ref") + "|" + text("edtDI_Ref"), QStringLiteral("1|3"));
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

namespace {

// Where the user clicks to open a combo's list: its arrow.
QPoint arrowOf(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).center();
}

} // namespace

// The class list opened by a click and closed with Esc chooses nothing: the
// entry keeps its class and "Altersklasse beibehalten" stays as it was, the
// mouse having passed over the rows or not.
TEST_F(Mask, EscClosingTheClassListOpenedByAClickChangesNothing)
{
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "the mouse passed over a row" : "the mouse stayed on the arrow");
        load(8);
        mask.FillComboAltersklasseLauf(0);
        auto *keep = control<QCheckBox>(&mask, QStringLiteral("sscKLSpeichern"));
        ASSERT_FALSE(keep->isChecked());
        const QString kl = text("edtKL_Ref");
        auto *classes = combo("cboAltersklasse");
        QApplication::setActiveWindow(&mask);
        QTest::mouseClick(classes, Qt::LeftButton, {}, arrowOf(classes));
        ASSERT_TRUE(classes->view()->isVisible());
        QWidget *list = classes->view()->viewport();
        if (hovered)
            QTest::mouseMove(list, classes->view()->visualRect(classes->view()->model()->index(1, 0)).center());
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : classes->view();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(classes->view()->isVisible());
        EXPECT_FALSE(keep->isChecked());
        EXPECT_EQ(text("edtKL_Ref"), kl);
        EXPECT_EQ(classes->text(), QStringLiteral("Männer Hauptklasse"));
    }
}

#include "core/lastuser.h"
#include "db/placement.h"
#include "gui/windowlist.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/frmFehlerpunkteSchnelleingabe.h"
#include "raceday/frmShowWertung.h"
#include "raceday/frmZeitSchnelleingabe.h"
#include "raceday/quickentry.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>
#include <functional>
#include <optional>

namespace {

// Typing by start number into the quick windows. Entry 11 (#106) runs with
// entry 5 (#105) in race 1, class W30, neither has a time. The file ranks by
// milliseconds, so the milliseconds box takes them.
class QuickEntry : public ::testing::Test {
protected:
    QuickEntry()
    {
        file.addEntry({11, 1, 2, 3, 7, 106, 0, 0, 0});
        storeSetting(kLastUserSection, kResolutionKeyName, QStringLiteral("MillSek"));
    }

    template <typename W> W *open(int id)
    {
        auto *w = new W;
        PRJ_ShowDialogWindow(id, w);
        window = w;
        return w;
    }
    QLineEdit *box(const char *name) { return control<QLineEdit>(window, QString::fromLatin1(name)); }
    void startNumber(const QString &number)
    {
        QLineEdit *b = box("edtEingStartNr");
        b->selectAll();
        if (number.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, number);
        QTest::keyClick(b, Qt::Key_Return);
    }
    // Digits into the time box (or misses box), then Enter.
    void typeInput(const QString &keys)
    {
        QTest::keyClicks(box("mskZeit"), keys);
        enter();
    }
    void enter() { QTest::keyClick(box("mskZeit"), Qt::Key_Return); }
    // A start number with its time: look-up, then store.
    void timeOf(const QString &number, const QString &digits)
    {
        startNumber(number);
        typeInput(digits);
        enter();
    }
    QString times(int wtRef)
    {
        return row(file.db(),
                   QStringLiteral("SELECT WT_Zeit, WT_Sekunden, CAST(WT_MillSek AS INTEGER), WT_ZeitNetto, "
                                  "WT_SekundenNetto, CAST(WT_MillSekNetto AS INTEGER) FROM Wertung WHERE WT_REF = ?"),
                   {wtRef});
    }
    int place(int wtRef)
    {
        return value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = ?"), {wtRef}).toInt();
    }
    QString status() { return control<QStatusBar>(window, QStringLiteral("StatusBar1"))->currentMessage(); }
    void close()
    {
        press(window, QStringLiteral("cmdBeenden"));
        QCoreApplication::processEvents();
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    QWidget *window = nullptr;
};

TEST_F(QuickEntry, TimesInOneSecondKeepTheirTypingOrderAndArePlacedOnClosing)
{
    storeSetting(kLastUserSection, kResolutionKeyName, QStringLiteral("MillSek"));
    open<frmZeitSchnelleingabe>(80030);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Schnelleingabe von Laufzeiten"));
    box("edtMillSek")->setText(QStringLiteral("0"));
    timeOf(QStringLiteral("106"), QStringLiteral("001000"));
    EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
    timeOf(QStringLiteral("105"), QStringLiteral("001000"));
    EXPECT_EQ(times(11), QStringLiteral("00:10:00|600|600001|00:00:00|0|0"));
    EXPECT_EQ(times(5), QStringLiteral("00:10:00|600|600002|00:00:00|0|0"));
    EXPECT_EQ(place(11), 0); // no ranking per store
    close();
    EXPECT_EQ(place(11), 1);
    EXPECT_EQ(place(5), 2);
    EXPECT_EQ(place(4), 3);
}

TEST_F(QuickEntry, ClosingRanksTheClassesOfTheStoredTimes)
{
    // Entry 5 (#105) of W30 has no time; entry 4 leads W30 with 00:45:00.
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("60"));
    const struct {
        const char *name;
        std::function<void()> open;
        const char *typed;
    } cases[] = {
        {"a finish time",
         [this] {
             open<frmZeitSchnelleingabe>(80030);
             box("edtMillSek")->setText(QStringLiteral("0"));
         },
         "001000"},
        {"missed shots on no time", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); }, "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0, "
                                     "WT_Platz = 0 WHERE WT_REF = 5"));
        PRJ_SetPlatzierung(nullptr, false);
        c.open();
        startNumber(QStringLiteral("105"));
        typeInput(QString::fromLatin1(c.typed));
        enter();
        EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
        EXPECT_EQ(place(5), 0) << "no ranking per store";
        close();
        EXPECT_EQ(place(5), 1);
        EXPECT_EQ(place(4), 2);
    }
}

// Typed into the time or misses box and not stored: closing the window asks.
// "Ja" stores it as Enter would, "Nein" drops it, "Abbrechen" keeps the window
// with the typing; what was stored or replaced by a new start number is not
// asked about.
TEST_F(QuickEntry, ClosingWithInputNotStoredAsksAboutIt)
{
    struct Case {
        const char *name;
        std::function<void()> open;
        const char *typed;
        ui::Answer answer;
        const char *timeAfter; // of entry 5, start number 105
    } cases[] = {
        {"time, Ja",
         [this] {
             open<frmZeitSchnelleingabe>(80030);
             box("edtMillSek")->setText(QStringLiteral("0"));
         },
         "001000", ui::Yes, "00:10:00"},
        {"time, Nein", [this] { open<frmZeitSchnelleingabe>(80030); }, "001000", ui::No, "00:00:00"},
        {"misses, Ja", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); }, "2", ui::Yes, "00:02:00"},
    };
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("60"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0, "
                                     "WT_Platz = 0 WHERE WT_REF = 5"));
        const QString before = times(5);
        c.open();
        startNumber(QStringLiteral("105"));
        QTest::keyClicks(box("mskZeit"), QString::fromLatin1(c.typed));

        ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
        close();
        ASSERT_EQ(host.area.subWindowList().size(), 1) << "Abbrechen keeps the window";
        EXPECT_EQ(times(5), before);

        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
        EXPECT_TRUE(times(5).startsWith(QString::fromLatin1(c.timeAfter))) << times(5).toStdString();
        EXPECT_TRUE(ui->allAnswersUsed());
    }

    // Stored, or dropped by a new start number: nothing to ask.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0 "
                                 "WHERE WT_REF = 5"));
    open<frmZeitSchnelleingabe>(80030);
    box("edtMillSek")->setText(QStringLiteral("0"));
    timeOf(QStringLiteral("105"), QStringLiteral("002000"));
    EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
    startNumber(QStringLiteral("106"));
    QTest::keyClicks(box("mskZeit"), QStringLiteral("003000"));
    startNumber(QStringLiteral("105"));
    close();
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
    EXPECT_TRUE(ui->allAnswersUsed());
}

// "Ja" to the closing question with input that cannot be stored: a box says
// why (the status line alone is easily missed behind the question), and the
// window stays with the typing and the focus on the box to mend. Mended, the
// next "Ja" stores it and the window closes.
TEST_F(QuickEntry, AJaThatCannotStoreSaysWhyAndKeepsTheWindow)
{
    struct Case {
        const char *name;
        std::function<void()> open;
        const char *typed;
        const char *why;   // the box
        const char *focus; // the box to mend
        std::function<void()> mend;
        const char *timeAfter; // of entry 5, start number 105
    } cases[] = {
        {"time, milliseconds empty", [this] { open<frmZeitSchnelleingabe>(80030); }, "001000",
         "Ungültige Eingabe!\r\rDie Zeit wurde nicht gespeichert: bei \"Millisekunden\" steht keine Zahl.",
         "edtMillSek", [this] { box("edtMillSek")->setText(QStringLiteral("0")); }, "00:10:00"},
        {"time, incomplete",
         [this] {
             open<frmZeitSchnelleingabe>(80030);
             box("edtMillSek")->setText(QStringLiteral("0"));
         },
         "0010",
         "Ungültige Zeit!\r\rDie Zeit wurde nicht gespeichert: bitte eine vollständige Zeit (hh:mm:ss) eingeben.",
         "mskZeit", [this] { QTest::keyClicks(box("mskZeit"), QStringLiteral("00")); }, "00:10:00"},
        {"missed shots, no number", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); }, "x",
         "Ungültige Eingabe!\r\rDie Fehlschüsse wurden nicht gespeichert: bei \"Fehlschüsse\" steht keine Zahl.",
         "mskZeit",
         [this] {
             box("mskZeit")->selectAll();
             QTest::keyClicks(box("mskZeit"), QStringLiteral("2"));
         },
         "00:02:00"},
    };
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("60"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0, "
                                     "WT_Platz = 0 WHERE WT_REF = 5"));
        const QString before = times(5);
        c.open();
        startNumber(QStringLiteral("105"));
        QTest::keyClicks(box("mskZeit"), QString::fromLatin1(c.typed));
        const QString typed = box("mskZeit")->text();

        ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.why));
        close();
        ASSERT_TRUE(ui->allAnswersUsed()) << "a box says why";
        EXPECT_EQ(ui->shown().back().text, QString::fromUtf8(c.why));
        ASSERT_EQ(host.area.subWindowList().size(), 1) << "the window stays";
        EXPECT_EQ(times(5), before);
        EXPECT_EQ(box("mskZeit")->text(), typed);
        EXPECT_EQ(window->focusWidget(), box(c.focus));

        c.mend();
        ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
        EXPECT_TRUE(times(5).startsWith(QString::fromLatin1(c.timeAfter))) << times(5).toStdString();
        EXPECT_TRUE(ui->allAnswersUsed());
    }

    // A number in two races with the default race's row chosen as the list
    // loads: "Ja" stores on that row, as Enter twice would.
    file.addEntry({10, 2, 3, 4, 7, 101, 0, 0, 0});
    open<frmZeitSchnelleingabe>(80030);
    box("edtMillSek")->setText(QStringLiteral("0"));
    pick(control<widgets::DataCombo>(window, QStringLiteral("cboSelLauf")), 2);
    startNumber(QStringLiteral("101"));
    QTest::keyClicks(box("mskZeit"), QStringLiteral("003000"));
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    close();
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
    EXPECT_EQ(times(10), QStringLiteral("00:30:00|1800|1800001|00:00:00|0|0"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// Start number 105 in both events: entry 5 in the Stadtlauf, entry 12 in the
// Herbstlauf, neither with a time. Looked up in the Stadtlauf, then the
// Herbstlauf chosen (a pick, its name typed, a key): typing still pending is
// asked about first and stored on the Stadtlauf's runner or dropped; then
// nothing of the look-up stays, the default races are the Herbstlauf's, and
// Enter looks the number up in the Herbstlauf, so the next store lands there.
TEST_F(QuickEntry, AnotherEventDropsTheLookUpOfTheEventBefore)
{
    enum class Way { Pick, TypedName, Key };
    struct Case {
        const char *name;
        std::function<void()> open;
        const char *typed;
        const char *time; // the gross time the input gives a runner without one
        Way way;
        std::optional<ui::Answer> pending; // typing pending when the event moves, and the answer
        bool storedBefore;                 // on entry 5 before the event moved
    } cases[] = {
        {"time stored, then a pick",
         [this] {
             open<frmZeitSchnelleingabe>(80030);
             box("edtMillSek")->setText(QStringLiteral("0"));
         },
         "004100", "00:41:00", Way::Pick, std::nullopt, true},
        {"time typed, Nein, then the name typed",
         [this] {
             open<frmZeitSchnelleingabe>(80030);
             box("edtMillSek")->setText(QStringLiteral("0"));
         },
         "004100", "00:41:00", Way::TypedName, ui::No, false},
        {"time typed, Ja, then a key",
         [this] {
             open<frmZeitSchnelleingabe>(80030);
             box("edtMillSek")->setText(QStringLiteral("0"));
         },
         "004100", "00:41:00", Way::Key, ui::Yes, true},
        {"misses typed, Ja, then a pick", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); }, "2", "00:02:00",
         Way::Pick, ui::Yes, true},
        {"misses stored, then the name typed", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); }, "2", "00:02:00",
         Way::TypedName, std::nullopt, true},
        {"misses typed, Nein, then a key", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); }, "2", "00:02:00",
         Way::Key, ui::No, false},
    };
    file.addEntry({12, 3, 4, 5, 4, 105, 0, 0, 0});
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("60"));
    auto grossTime = [this](int wtRef) {
        return value(file.db(), QStringLiteral("SELECT WT_Zeit FROM Wertung WHERE WT_REF = ?"), {wtRef}).toString();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0 "
                                     "WHERE WT_REF IN (5, 12)"));
        c.open();
        auto *grid = control<widgets::DataGrid>(window, QStringLiteral("dbgTN"));
        auto *events = control<widgets::DataCombo>(window, QStringLiteral("cboVeranstaltung_0"));
        auto *defaultRace = control<widgets::DataCombo>(window, QStringLiteral("cboSelLauf"));
        startNumber(QStringLiteral("105"));
        typeInput(QString::fromLatin1(c.typed)); // the look-up in the Stadtlauf
        ASSERT_EQ(box("edtWT_Ref")->text(), QStringLiteral("5"));
        if (!c.pending)
            enter();
        else
            ui->answerMessage(*c.pending, QStringLiteral("Geänderte Daten speichern?"));

        int herbstlauf = -1;
        for (int r = 0; r < events->rows(); ++r)
            if (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2"))
                herbstlauf = r;
        ASSERT_GE(herbstlauf, 0);
        switch (c.way) {
        case Way::Pick:
            pick(events, herbstlauf);
            break;
        case Way::TypedName:
            typeOver(events, QStringLiteral("herbstlauf"));
            QTest::keyClick(events, Qt::Key_Return);
            break;
        case Way::Key: {
            // The list opens on the event shown; a key moves to the other.
            const int shown = herbstlauf == 0 ? 1 : 0;
            events->showPopup();
            QTest::keyClick(events->view(), herbstlauf > shown ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(events->view(), Qt::Key_Return);
            break;
        }
        }
        EXPECT_TRUE(ui->allAnswersUsed());
        ASSERT_TRUE(events->text().startsWith(QStringLiteral("Herbstlauf")));
        EXPECT_EQ(grossTime(5), QString::fromLatin1(c.storedBefore ? c.time : "00:00:00"));
        EXPECT_EQ(box("edtWT_Ref")->text(), QString());
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(listedTexts(defaultRace), (QStringList{"Teilnehmer auswählen", "10 km"}));
        EXPECT_EQ(status(), QString()) << "nothing said of the event before";

        enter(); // the look-up, now in the Herbstlauf
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->cellText(0, SnName), QStringLiteral("Dahl"));
        enter();
        EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
        EXPECT_EQ(grossTime(12), QString::fromLatin1(c.time));
        EXPECT_EQ(grossTime(5), QString::fromLatin1(c.storedBefore ? c.time : "00:00:00"));
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// A refusal in the status line goes with the next input that passes: the
// look-up it allows, and the store after it.
TEST_F(QuickEntry, TheNextInputThatPassesClearsTheRefusalFromTheStatusLine)
{
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<void()> refuse; // Enter with input that cannot be stored
        std::function<void()> mend;
    } cases[] = {
        {"time, milliseconds empty", [this] { open<frmZeitSchnelleingabe>(80030); },
         [this] { typeInput(QStringLiteral("001000")); }, [this] { box("edtMillSek")->setText(QStringLiteral("0")); }},
        {"missed shots, no number", [this] { open<frmFehlerpunkteSchnelleingabe>(80040); },
         [this] { typeInput(QStringLiteral("x")); },
         [this] {
             box("mskZeit")->selectAll();
             QTest::keyClicks(box("mskZeit"), QStringLiteral("2"));
         }},
    };
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("60"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        startNumber(QStringLiteral("105"));
        c.refuse();
        EXPECT_EQ(status(), QStringLiteral("Ungültige Eingabe!"));
        c.mend();
        enter(); // the look-up
        EXPECT_EQ(status(), QString());
        enter(); // the store
        EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
    }
}

TEST_F(QuickEntry, SixHoursPassOnlyWithoutMilliseconds)
{
    open<frmZeitSchnelleingabe>(80030);
    box("edtMillSek")->setText(QStringLiteral("1"));
    ui->answerMessage(ui::Ok, QStringLiteral("Ungültige Zeit! Es können nur Zeiten bis 6 Stunden erfasst werden!"));
    startNumber(QStringLiteral("105"));
    typeInput(QStringLiteral("060000"));
    EXPECT_EQ(box("mskZeit")->text(), QStringLiteral("__:__:__")); // reset to the preset
    EXPECT_EQ(times(5), QStringLiteral("00:00:00|0|0|00:00:00|0|0"));

    box("edtMillSek")->setText(QStringLiteral("0"));
    typeInput(QStringLiteral("060000"));
    enter();
    EXPECT_EQ(times(5), QStringLiteral("06:00:00|21600|21600001|00:00:00|0|0"));
}

TEST_F(QuickEntry, RefusalsStoreNothingAndKeepTheText)
{
    open<frmZeitSchnelleingabe>(80030);
    ui->answerMessage(ui::Ok, QStringLiteral("Keine gültige Startnummer angegeben!"));
    startNumber(QStringLiteral("abc")); // letters empty the box
    EXPECT_EQ(box("edtEingStartNr")->text(), QString());

    startNumber(QStringLiteral("105"));
    typeInput(QStringLiteral("0010")); // incomplete
    EXPECT_EQ(status(), QStringLiteral("Ungültige Zeit!"));
    typeInput(QStringLiteral("00"));
    EXPECT_EQ(status(), QStringLiteral("Ungültige Eingabe!")); // empty milliseconds
    EXPECT_EQ(box("mskZeit")->text(), QStringLiteral("00:10:00"));

    box("edtMillSek")->setText(QStringLiteral("0"));
    ui->answerMessage(ui::Ok, QStringLiteral("Startnummer nicht gefunden!"));
    startNumber(QStringLiteral("99999999999")); // beyond 32 bits: simply not found
    typeInput(QStringLiteral("001000"));

    // An entry with a time: No keeps it and says nothing.
    startNumber(QStringLiteral("101"));
    typeInput(QStringLiteral("001000"));
    ui->answerMessage(ui::No, QStringLiteral("Der Teilnehmer hat bereits eine Zeit!"));
    const QString before = times(1);
    const QString statusBefore = status();
    enter();
    EXPECT_EQ(times(1), before);
    EXPECT_EQ(status(), statusBefore);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(QuickEntry, SplitModeAddsSplitRowsOnly)
{
    open<frmZeitSchnelleingabe>(80030);
    box("edtMillSek")->setText(QStringLiteral("250"));
    control<QCheckBox>(window, QStringLiteral("chkZwischenzeit"))->setChecked(true);
    timeOf(QStringLiteral("101"), QStringLiteral("001000"));
    EXPECT_EQ(status(), QStringLiteral("Zwischenzeit gespeichert!"));
    enter(); // the same entry again: one more split, no question
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT CAST(ZZ_MillSek AS INTEGER) FROM Zwischenzeit WHERE WT_REF = 1 "
                                             "ORDER BY ZZ_REF")),
              (QStringList{"790000", "810000", "800000", "600250", "600250"}));
    EXPECT_EQ(times(1), QStringLiteral("00:40:00|2400|2400000|00:39:55|2395|2395000"));
}

// Entry 1 (#101, 00:40:00 / 00:39:55) has a time. While the question whether
// to write over it is open, the live link books 00:43:20 / 00:43:10. The typed
// 00:41:00 is stored only after a second question that names the booking, and
// never with a time read before the first one: the booked other time stays.
TEST_F(QuickEntry, ATimeBookedWhileTheOverwriteQuestionIsOpenIsAskedAboutAgain)
{
    const struct {
        const char *name;
        const char *basis; // LastUser scoring basis: 1 gross, 2 net
        const char *named; // the second question names what is stored now and the typing
        ui::Answer second;
        const char *stored; // times(1) afterwards
    } cases[] = {
        {"gross basis, Ja", "1",
         "Gespeichert ist jetzt:\rZeit (brutto): 00:43:20\rZeit (netto): 00:43:10\r\rIhre Eingabe ersetzt "
         "davon:\rZeit (brutto): 00:41:00",
         ui::Yes, "00:41:00|2460|2460001|00:43:10|2590|2590000"},
        {"gross basis, Nein", "1", "Zeit (brutto): 00:43:20", ui::No, "00:43:20|2600|2600000|00:43:10|2590|2590000"},
        {"net basis, Ja", "2", "Ihre Eingabe ersetzt davon:\rZeit (netto): 00:41:00", ui::Yes,
         "00:43:20|2600|2600000|00:41:00|2460|2460001"},
    };
    open<frmZeitSchnelleingabe>(80030);
    box("edtMillSek")->setText(QStringLiteral("0"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:40:00', WT_Sekunden = 2400, WT_MillSek = "
                                     "2400000, WT_ZeitNetto = '00:39:55', WT_SekundenNetto = 2395, WT_MillSekNetto = "
                                     "2395000 WHERE WT_REF = 1"));
        storeSetting(kLastUserSection, kScoringBasisKeyName, QString::fromLatin1(c.basis));
        startNumber(QStringLiteral("101"));
        typeInput(QStringLiteral("004100"));
        int questions = 0;
        ui->whileMessageShows = [&](const QString &) {
            if (++questions == 1)
                file->execute(QStringLiteral(
                    "UPDATE Wertung SET WT_Zeit = '00:43:20', WT_Sekunden = 2600, WT_MillSek = 2600000, "
                    "WT_ZeitNetto = '00:43:10', WT_SekundenNetto = 2590, WT_MillSekNetto = 2590000 WHERE WT_REF = 1"));
        };
        ui->answerMessage(ui::Yes, QStringLiteral("Der Teilnehmer hat bereits eine Zeit!"))
            .answerMessage(c.second, QString::fromUtf8(c.named));
        enter();
        ui->whileMessageShows = nullptr;
        EXPECT_EQ(questions, 2);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(times(1), QString::fromLatin1(c.stored));
    }

    // Nothing booked meanwhile: one question, and the other time kept as stored.
    storeSetting(kLastUserSection, kScoringBasisKeyName, QStringLiteral("1"));
    startNumber(QStringLiteral("101"));
    typeInput(QStringLiteral("004200"));
    ui->answerMessage(ui::Yes, QStringLiteral("Der Teilnehmer hat bereits eine Zeit!"));
    enter();
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(times(1), QStringLiteral("00:42:00|2520|2520001|00:41:00|2460|2460001"));
}

TEST_F(QuickEntry, NetModeWritesAndTieBreaksOnTheNetFields)
{
    storeSetting(kLastUserSection, kScoringBasisKeyName, QStringLiteral("2"));
    // A gross time in the same second must not count for the net tie-break.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Sekunden = 600, WT_MillSek = 600500 WHERE WT_REF = 3"));
    open<frmZeitSchnelleingabe>(80030);
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblZeit"))->text(), QStringLiteral("Netto-Zeit:"));
    box("edtMillSek")->setText(QStringLiteral("0"));
    timeOf(QStringLiteral("105"), QStringLiteral("001000"));
    timeOf(QStringLiteral("106"), QStringLiteral("001000"));
    EXPECT_EQ(times(5), QStringLiteral("00:00:00|0|0|00:10:00|600|600001"));
    EXPECT_EQ(times(11), QStringLiteral("00:00:00|0|0|00:10:00|600|600002"));
    // Entry 7 has a net time only: the question reads the net seconds.
    startNumber(QStringLiteral("202"));
    typeInput(QStringLiteral("001000"));
    ui->answerMessage(ui::No, QStringLiteral("Der Teilnehmer hat bereits eine Zeit!"));
    enter();
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(QuickEntry, ANumberInTwoRacesNeedsAChoiceOrTheDefaultRace)
{
    file.addEntry({10, 2, 3, 4, 7, 101, 0, 0, 0}); // #101 in race 2 as well
    open<frmZeitSchnelleingabe>(80030);
    auto *grid = control<widgets::DataGrid>(window, QStringLiteral("dbgTN"));
    box("edtMillSek")->setText(QStringLiteral("0"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Teilnehmer aus der Liste auswählen!"));
    startNumber(QStringLiteral("101"));
    typeInput(QStringLiteral("001000"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->selectedCount(), 0);
    // Captions of this program, no field names; the keys stay hidden.
    QStringList shown;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).isVisible())
            shown << grid->column(c).caption();
    EXPECT_EQ(shown, (QStringList{"Lauf", "Name", "Vorname", "JG", "Verein"}));
    const int inRace2 = grid->cellText(0, SnLaRef) == QStringLiteral("2") ? 0 : 1;
    grid->selectRow(inRace2);
    enter();
    EXPECT_EQ(times(10), QStringLiteral("00:10:00|600|600001|00:00:00|0|0"));

    // With race 2 as default race its row is chosen as the list loads.
    pick(control<widgets::DataCombo>(window, QStringLiteral("cboSelLauf")), 2);
    EXPECT_EQ(box("edtSelLA_Ref")->text(), QStringLiteral("2"));
    startNumber(QStringLiteral("101"));
    typeInput(QStringLiteral("002000"));
    EXPECT_EQ(grid->selectedRows().size(), 1);
    ui->answerMessage(ui::Yes, QStringLiteral("Der Teilnehmer hat bereits eine Zeit!"));
    enter();
    EXPECT_EQ(times(10), QStringLiteral("00:20:00|1200|1200001|00:00:00|0|0"));
    EXPECT_EQ(times(1), QStringLiteral("00:40:00|2400|2400000|00:39:55|2395|2395000"));
}

TEST_F(QuickEntry, PresetDigitAndPositionPlaceTheCaret)
{
    storeSetting(QStringLiteral("Zeitschnelleingabe"), QStringLiteral("Default"), QStringLiteral("m"));
    storeSetting(QStringLiteral("Zeitschnelleingabe"), QStringLiteral("Vorgabe"), QStringLiteral("3"));
    open<frmZeitSchnelleingabe>(80030);
    startNumber(QStringLiteral("105"));
    EXPECT_EQ(box("mskZeit")->text(), QStringLiteral("00:3_:__"));
    QTest::keyClicks(box("mskZeit"), QStringLiteral("123"));
    EXPECT_EQ(box("mskZeit")->text(), QStringLiteral("00:31:23"));
    box("edtVorgabe")->setText(QStringLiteral("7"));
    EXPECT_EQ(box("edtVorgabe")->text(), QStringLiteral("0"));
    QTest::keyClicks(box("edtVorgabe"), QStringLiteral("x")); // no digit, not taken
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    close();
    EXPECT_EQ(storedSetting(QStringLiteral("Zeitschnelleingabe"), QStringLiteral("Default")), QStringLiteral("m"));
    EXPECT_EQ(storedSetting(QStringLiteral("Zeitschnelleingabe"), QStringLiteral("Vorgabe")), QStringLiteral("0"));
}

TEST_F(QuickEntry, AKeyOrAClickOnAPositionOptionReturnsTheFocusToTheStartNumber)
{
    open<frmZeitSchnelleingabe>(80030);
    window->activateWindow();
    auto *minute = control<QRadioButton>(window, QStringLiteral("optMinute"));
    minute->setFocus();
    QTest::keyClick(minute, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box("edtEingStartNr")->hasFocus());
    minute->setFocus();
    QTest::keyClick(minute, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box("edtEingStartNr")->hasFocus());
    minute->setFocus();
    QTest::mouseClick(minute, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(minute->isChecked());
    EXPECT_TRUE(box("edtEingStartNr")->hasFocus());
}

// The ranking resolution as the basic settings show it: whole seconds unless
// a finer one is stored, also on a fresh installation that never saved them.
// Whole seconds lock the milliseconds box and a typed time is stored at once.
TEST_F(QuickEntry, SecondsResolutionLocksTheMilliseconds)
{
    const struct {
        const char *stored; // nullptr: the key was never saved
        bool locked;
    } cases[] = {{nullptr, true},    {"Sek", true},      {"Minuten", true},
                 {"ZehnSek", false}, {"HundSek", false}, {"MillSek", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(never saved)");
        settings::DeleteSetting(appTitle(), kLastUserSection, kResolutionKeyName);
        if (c.stored)
            storeSetting(kLastUserSection, kResolutionKeyName, QString::fromLatin1(c.stored));
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0 "
                                     "WHERE WT_REF = 5"));
        open<frmZeitSchnelleingabe>(80030);
        EXPECT_EQ(box("edtMillSek")->isReadOnly(), c.locked);
        EXPECT_EQ(box("edtMillSek")->text(), c.locked ? QStringLiteral("000") : QString());
        timeOf(QStringLiteral("105"), QStringLiteral("001000"));
        if (c.locked) {
            EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
            EXPECT_EQ(times(5), QStringLiteral("00:10:00|600|600001|00:00:00|0|0"));
        } else {
            EXPECT_EQ(status(), QStringLiteral("Ungültige Eingabe!")); // the milliseconds are asked for
            EXPECT_EQ(times(5), QStringLiteral("00:00:00|0|0|00:00:00|0|0"));
            ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
        }
        close();
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

TEST(QuickEntryRoutines, TheNextMillisecondOfAFullSecondSpillsOver)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Sekunden = 600, WT_MillSek = 600999 WHERE WT_REF = 3"));
    EXPECT_EQ(GetNextMillSek(1, 600, true), 601000);
    EXPECT_EQ(GetNextMillSek(1, 601, true), 601001);
    EXPECT_EQ(GetNextMillSek(2, 600, true), 600001);
}

TEST(QuickEntryRoutines, AFailedStoreRollsBack)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    file->execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Wertung BEGIN "
                                 "SELECT RAISE(ABORT, 'nein'); END"));
    EXPECT_NE(errorOf([] { SaveSchnellZeit(5, QStringLiteral("00:10:00"), 600, 0, false, {}); }), 0);
    EXPECT_NE(errorOf([] { SaveStrafZeit(5, 2, 30); }), 0);
    EXPECT_EQ(file->transactionDepth(), 0);
}

TEST_F(QuickEntry, MissedShotsAddThePenaltyOnTheScoringBasis)
{
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1234567 WHERE WT_REF = 5"));
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("60"));
    open<frmFehlerpunkteSchnelleingabe>(80040);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Schnelleingabe von Fehlschüssen"));
    EXPECT_EQ(box("edtStrafSek")->text(), QStringLiteral("60"));
    startNumber(QStringLiteral("105"));
    typeInput(QStringLiteral("2"));
    enter();
    EXPECT_EQ(status(), QStringLiteral("Zeit gespeichert!"));
    EXPECT_EQ(times(5), QStringLiteral("00:22:35|1355|1354567|00:00:00|0|0"));

    // Misses that are no number are refused and store nothing.
    startNumber(QStringLiteral("105"));
    typeInput(QStringLiteral("x"));
    EXPECT_EQ(status(), QStringLiteral("Ungültige Eingabe!"));
    EXPECT_EQ(box("mskZeit")->text(), QStringLiteral("x"));
    EXPECT_EQ(times(5), QStringLiteral("00:22:35|1355|1354567|00:00:00|0|0"));
    // The refused typing is asked about on closing.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    close();
    EXPECT_EQ(place(5), 1);
}

TEST_F(QuickEntry, MissedShotsOnTheNetBasisAndBeyond32Bits)
{
    storeSetting(kLastUserSection, kScoringBasisKeyName, QStringLiteral("2"));
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSekNetto = NULL WHERE WT_REF = 5"));
    storeSetting(QStringLiteral("Fehlerschnelleingabe"), QStringLiteral("StrafSek"), QStringLiteral("30"));
    open<frmFehlerpunkteSchnelleingabe>(80040);
    startNumber(QStringLiteral("105"));
    typeInput(QStringLiteral("2"));
    enter();
    EXPECT_EQ(times(5), QStringLiteral("00:00:00|0|0|00:01:00|60|60000"));

    box("edtStrafSek")->setText(QStringLiteral("999"));
    startNumber(QStringLiteral("105"));
    ui->answerMessage(ui::Ok, QStringLiteral("zu groß"));
    typeInput(QStringLiteral("9999999"));
    enter();
    EXPECT_EQ(times(5), QStringLiteral("00:00:00|0|0|00:01:00|60|60000"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(QuickEntry, TheLookUpShowsListsAndMarksTitleDefenders)
{
    file.addEntry({10, 2, 3, 4, 7, 101, 0, 0, 0}); // #101 in race 2 as well
    file->execute(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = 'SP-4' WHERE TN_REF = 2"));
    file->execute(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = NULL WHERE TN_REF = 4"));
    open<frmShowWertung>(80020);
    auto *list = control<QListWidget>(window, QStringLiteral("lisStartnummern"));
    auto *defender = control<QLabel>(window, QStringLiteral("lblTitelverteidiger"));
    auto *info = control<QLabel>(window, QStringLiteral("lblInfo"));
    startNumber(QStringLiteral("104"));
    EXPECT_EQ(boxText(window, 9), QStringLiteral("Brandt"));
    EXPECT_EQ(boxText(window, 0), QStringLiteral("SP-4"));
    EXPECT_EQ(boxText(window, 19), QStringLiteral("00:45:00"));
    EXPECT_TRUE(defender->isVisible());
    startNumber(QStringLiteral("105"));
    EXPECT_EQ(boxText(window, 9), QStringLiteral("Dahl"));
    EXPECT_EQ(boxText(window, 0), QString()); // no start pass: empty, not Brandt's
    EXPECT_FALSE(defender->isVisible());
    startNumber(QStringLiteral("104"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("104"));

    // An unknown number shows no runner: the one before is no answer to it.
    startNumber(QStringLiteral("777"));
    EXPECT_EQ(info->text(), QStringLiteral("Keine Daten zur Startnummer gefunden!!!"));
    EXPECT_EQ(box("edtEingStartNr")->text(), QString());
    for (int shown : {0, 9, 2, 1, 18, 11, 4, 10, 15, 13, 29, 19})
        EXPECT_EQ(boxText(window, shown), QString()) << "edtDisplay_" << shown;
    EXPECT_FALSE(defender->isVisible());

    // The race filter finds #101 of race 2.
    pick(control<widgets::DataCombo>(window, QStringLiteral("cboLauf_0")), 2);
    startNumber(QStringLiteral("101"));
    EXPECT_EQ(boxText(window, 10), QStringLiteral("5 km"));
    EXPECT_EQ(boxText(window, 9), QStringLiteral("Gerdes"));
    EXPECT_EQ(info->text(), QString());

    // Another event chosen: the runner and the numbers looked up in the event
    // before are no longer shown.
    auto *events = control<widgets::DataCombo>(window, QStringLiteral("cboVeranstaltung_0"));
    for (int r = 0; r < events->rows(); ++r)
        if (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2"))
            pick(events, r);
    ASSERT_TRUE(events->text().startsWith(QStringLiteral("Herbstlauf")));
    for (int shown : {0, 9, 2, 1, 18, 11, 4, 10, 15, 13, 29, 19})
        EXPECT_EQ(boxText(window, shown), QString()) << "edtDisplay_" << shown;
    EXPECT_EQ(list->count(), 0);
}

TEST_F(QuickEntry, OnlyTheCloseToolActs)
{
    auto *w = open<frmShowWertung>(80020);
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    w->ActiveBar1_ToolClick(10010);
    EXPECT_TRUE(ui->allAnswersUsed());
    w->ActiveBar1_ToolClick(10090);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
}

} // namespace

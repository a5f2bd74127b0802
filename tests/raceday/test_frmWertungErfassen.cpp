#include "db/placement.h"
#include "gui/windowlist.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/units.h"
#include "raceday/EntryMask.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmWertungErfassen.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QString kSection = QStringLiteral("WTE");

class ResultsScreen : public ::testing::Test {
public:
    frmWertungErfassen *open()
    {
        auto *w = new frmWertungErfassen;
        PRJ_ShowDialogWindow(40130, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgWT"));
        return w;
    }
    QStringList column(int c)
    {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << grid->cellText(r, c);
        return cells;
    }
    QStringList startNumbers() { return column(ColStartNr); }
    int rowOf(const QString &startNr, const QString &race = QString())
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, ColStartNr) == startNr && (race.isEmpty() || grid->cellText(r, ColLauf) == race))
                return r;
        return -1;
    }
    void splitTimes(int count)
    {
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QString::number(count));
    }
    int splitsOf(int wtRef)
    {
        return value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Zwischenzeit WHERE WT_REF = ?"), {wtRef}).toInt();
    }

    QString maskText(QWidget *w, const char *name) { return control<QLineEdit>(w, QString::fromUtf8(name))->text(); }
    // The mask shows the entry of the grid's current row, the only marked one;
    // without a current row nothing is marked and the mask is empty.
    void expectMaskFollowsRow(QWidget *w)
    {
        const int row = grid->currentRow();
        if (row < 0) {
            EXPECT_EQ(grid->selectedCount(), 0);
            EXPECT_EQ(maskText(w, "edtWT_Ref"), QString());
            EXPECT_EQ(maskText(w, "edtTN_Name"), QString());
            return;
        }
        EXPECT_EQ(maskText(w, "edtWT_Ref"), grid->cellText(row, ColRef));
        EXPECT_EQ(maskText(w, "edtTN_Name"), grid->cellText(row, ColName));
        EXPECT_EQ(maskText(w, "edtWT_StartNr"), grid->cellText(row, ColStartNr));
        for (int marked : grid->selectedRows())
            EXPECT_EQ(marked, row);
    }
    // A new entry with participant Dahl (one class, W30 of the 10 km) taken over.
    void startEntryForDahl(QWidget *w)
    {
        press(w, QStringLiteral("SSCommand1_0"));
        QTest::keyClicks(control<QLineEdit>(w, QStringLiteral("edtVorname")), QStringLiteral("Dahl"));
        control<widgets::DataGrid>(w, QStringLiteral("dbgTN"))->setCurrentRow(0);
        press(w, QStringLiteral("cmdTNok"));
        ASSERT_EQ(maskText(w, "edtTN_Name"), QStringLiteral("Dahl"));
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

TEST(SplitTimeTexts, AreReadByTheirFractionDigits)
{
    struct Case {
        const char *typed;
        TypedSplitTime::Kind kind;
        qint64 ms;
    };
    const Case cases[] = {
        {"00:01:05,5", TypedSplitTime::Valid, 65'500},
        {"00:01:05,05", TypedSplitTime::Valid, 65'050},
        {"00:01:05,005", TypedSplitTime::Valid, 65'005},
        {"00:01:05,5000", TypedSplitTime::Valid, 65'000},
        {"00:01:05", TypedSplitTime::Valid, 65'000},
        {"00:01:05,7a", TypedSplitTime::Valid, 65'000},
        {"00:01:05,25,9", TypedSplitTime::Valid, 65'250},
        {"12:3:04", TypedSplitTime::Invalid, 0},
        {" 12:30:04", TypedSplitTime::Invalid, 0},
        {"24:00:00", TypedSplitTime::Invalid, 0},
        {"00:61:00", TypedSplitTime::Invalid, 0},
        {"", TypedSplitTime::Empty, 0},
        {"   ", TypedSplitTime::Empty, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedSplitTime read = readSplitTimeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.ms, c.ms);
    }
}

TEST_F(ResultsScreen, ListsTheCurrentEventWithTimesPlacesSplitsAndRelayData)
{
    splitTimes(3);
    frmWertungErfassen *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Teilnehmer für Veranstaltung anmelden"));
    EXPECT_EQ(grid->caption(), QStringLiteral("Bereits gemeldete Läufer: 8"));
    EXPECT_EQ(startNumbers(), (QStringList{"101", "102", "103", "104", "105", "201", "202", "203"}));
    EXPECT_EQ(grid->columnCount(), 19);
    EXPECT_EQ(grid->column(14).caption(), QStringLiteral("ZZ1"));
    EXPECT_EQ(grid->column(9).caption(), QStringLiteral("Platz (brutto)"));
    EXPECT_FALSE(grid->column(0).isVisible());
    EXPECT_FALSE(grid->column(12).isVisible());
    // Entry 1: three split times in the order they were taken.
    EXPECT_EQ(grid->cellText(0, 14) + "|" + grid->cellText(0, 15) + "|" + grid->cellText(0, 16),
              QStringLiteral("00:13:10|00:13:30|00:13:20"));
    // Entry 2: one split time and "-" for the rest.
    EXPECT_EQ(grid->cellText(1, 15), QStringLiteral("-"));
    const int ehlers = rowOf(QStringLiteral("201"));
    EXPECT_EQ(grid->cellText(ehlers, ColZeitNetto), QStringLiteral("00:00:00"));
    EXPECT_EQ(grid->cellText(ehlers, 17), QStringLiteral("1,Nordlichter,300,"));
    EXPECT_EQ(grid->cellText(0, 17), QString()); // Null attribute
    EXPECT_EQ(grid->cellText(0, 18), QStringLiteral("FW"));
    // The first row is current and in the mask.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtWT_Ref"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(control<QPushButton>(w, QStringLiteral("SSCommand1_5"))->isVisibleTo(w));
}

TEST_F(ResultsScreen, TimesShowAtTheListResolutionOfTheirFill)
{
    splitTimes(3);
    file.db().execute(
        QStringLiteral("UPDATE Wertung SET WT_MillSek = 786543, WT_MillSekNetto = 786049 WHERE WT_REF = 1"));
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("HundSek"));
    frmWertungErfassen *w = open();
    const auto times = [&](int row) {
        return QStringList{grid->cellText(row, ColZeit), grid->cellText(row, ColZeitNetto),
                           grid->cellText(row, ColFirstSplit), grid->cellText(row, ColFirstSplit + 2)};
    };
    const int ehlers = rowOf(QStringLiteral("201"));
    EXPECT_EQ(times(0), (QStringList{"00:13:06,54", "00:13:06,05", "00:13:10,00", "00:13:20,00"}));
    EXPECT_EQ(grid->cellText(1, ColFirstSplit + 1), QStringLiteral("-"));
    EXPECT_EQ(grid->cellText(ehlers, ColZeitNetto), QStringLiteral("00:00:00,00"));
    // What the grid draws is what its cells read as.
    const QAbstractItemModel *model = grid->view()->model();
    EXPECT_EQ(model->data(model->index(0, ColZeit)).toString(), QStringLiteral("00:13:06,54"));

    // A setting changed meanwhile counts from the next fill on.
    storeSetting(QStringLiteral("Listendruck"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
    EXPECT_EQ(grid->cellText(0, ColZeit), QStringLiteral("00:13:06,54"));
    w->FillGrid();
    EXPECT_EQ(times(0), (QStringList{"00:13:06", "00:13:06", "00:13:10", "00:13:20"}));
    EXPECT_EQ(grid->cellText(1, ColFirstSplit + 1), QStringLiteral("-"));
}

TEST_F(ResultsScreen, ASplitTimeCountThatIsNoNumberCountsAsNone)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("drei"));
    frmWertungErfassen *w = open();
    EXPECT_EQ(grid->columnCount(), 16);
    EXPECT_EQ(grid->column(14).caption(), QStringLiteral("Attribute"));
    EXPECT_FALSE(control<QPushButton>(w, QStringLiteral("SSCommand1_5"))->isVisibleTo(w));
    // Pressed by its index, it does nothing.
    w->SSCommand1_Click(frmWertungErfassen::Zwischenzeit);
    const auto *panel = w->findChild<QWidget *>(QStringLiteral("sspZwischenzeiten"));
    EXPECT_TRUE(panel == nullptr || !panel->isVisible());
}

TEST_F(ResultsScreen, RaceAndClubFilterTheListAndNothingFoundSaysSo)
{
    frmWertungErfassen *w = open();
    auto *races = control<widgets::DataCombo>(w, QStringLiteral("cboSelLauf"));
    auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboSelVerein"));
    ASSERT_EQ(races->cellAt(0, QStringLiteral("Beschreibung")), QStringLiteral("Alle Läufe anzeigen"));
    pick(races, 2); // "5 km"
    EXPECT_EQ(startNumbers(), (QStringList{"201", "202", "203"}));
    // The club filter offers the clubs of that race only.
    QStringList offered;
    for (int r = 0; r < clubs->rows(); ++r)
        offered << clubs->cellAt(r, QStringLiteral("Beschreibung"));
    EXPECT_EQ(offered, (QStringList{"Alle Vereine anzeigen", "LG Nordheide", "ohne Verein", "TV Südstadt"}));
    pick(clubs, 3);
    EXPECT_EQ(startNumbers(), (QStringList{"203"}));
    // The race list of the mask follows the race filter.
    auto *classes = control<widgets::DataCombo>(w, QStringLiteral("cboAltersklasse"));
    EXPECT_EQ(classes->rows(), 1);

    // A club with no entry in the race: nothing found.
    file->execute(QStringLiteral("UPDATE Teilnehmer SET VE_REF = 2 WHERE TN_REF = 3"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->caption(), QString());
    EXPECT_TRUE(ui->allAnswersUsed());
}

// The race and club chosen in the Stadtlauf (its "5 km", "TV Südstadt") are
// no choice in the Herbstlauf: choosing it shows its entries, offers its own
// races and clubs, and "Zeiten löschen" asks for one of its races instead of
// clearing the Stadtlauf's.
TEST_F(ResultsScreen, AnotherEventTakesItsOwnRaceAndClubChoices)
{
    frmWertungErfassen *w = open();
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"));
    auto *races = control<widgets::DataCombo>(w, QStringLiteral("cboSelLauf"));
    auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboSelVerein"));
    pick(races, 2); // "5 km"
    pick(clubs, 3); // "TV Südstadt"
    ASSERT_EQ(startNumbers(), (QStringList{"203"}));

    int stadtlauf = -1, herbstlauf = -1;
    for (int r = 0; r < events->rows(); ++r)
        (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2") ? herbstlauf : stadtlauf) = r;
    // The event shown chosen again keeps its choices.
    pick(events, stadtlauf);
    EXPECT_EQ(startNumbers(), (QStringList{"203"}));
    EXPECT_EQ(races->text(), QStringLiteral("5 km"));

    pick(events, herbstlauf);
    EXPECT_EQ(startNumbers(), (QStringList{"101"}));
    EXPECT_EQ(maskText(w, "edtTN_Name"), QStringLiteral("Gerdes"));
    EXPECT_EQ(races->text(), QStringLiteral("Alle Läufe anzeigen"));
    EXPECT_EQ(listedTexts(races), (QStringList{"Alle Läufe anzeigen", "10 km"}));
    EXPECT_EQ(clubs->text(), QStringLiteral("Alle Vereine anzeigen"));
    EXPECT_EQ(listedTexts(clubs), (QStringList{"Alle Vereine anzeigen", "TV Südstadt"}));

    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
    press(w, QStringLiteral("SSCommand1_3"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT CAST(WT_MillSek AS INTEGER) FROM Wertung WHERE LA_REF = 2 "
                                             "ORDER BY WT_REF")),
              (QStringList{"1500000", "0", "1600000"}));
}

// GIVEN two events "Stadtlauf" (Buchholz shown, Lüneburg) with waiting
// registrations, and a new entry's participant panel listing Buchholz's,
// WHEN Lüneburg is picked in the event box, THEN the open list shows
// Lüneburg's registrations: "löschen" deletes one of Lüneburg, and one taken
// over goes with the entry saved into Lüneburg; Buchholz's stays waiting.
TEST_F(ResultsScreen, TheOpenRegistrationListFollowsTheEventBox)
{
    file->execute(
        QStringLiteral("UPDATE Veranstaltung SET VA_Name = 'Stadtlauf', VA_Ort = '21335/Lüneburg' WHERE VA_REF = 2"));
    file->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                 "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                                 "(1, 'Otto', 'Ina', 1988, 'w', 'LG Nordheide', 0, ' ', ' ', ' '), "
                                 "(2, 'Peters', 'Uwe', 1990, 'm', 'TV Südstadt', 0, ' ', ' ', ' '), "
                                 "(2, 'Albrecht', 'Kai', 1987, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')"));
    frmWertungErfassen *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    press(w, QStringLiteral("cmdAnmeldung"));
    auto *registrations = control<widgets::DataGrid>(w, QStringLiteral("dbgAnmeldungen"));
    ASSERT_EQ(registrations->rowCount(), 1);
    ASSERT_EQ(registrations->cellText(0, 0), QStringLiteral("1"));

    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"));
    pick(events, rowOfKey(events, QStringLiteral("2")));
    ASSERT_EQ(maskText(w, "edtSelVA_Ref"), QStringLiteral("2"));
    EXPECT_TRUE(registrations->isVisible());
    ASSERT_EQ(registrations->rowCount(), 2);
    int albrecht = -1;
    for (int row = 0; row < registrations->rowCount(); ++row) {
        EXPECT_EQ(registrations->cellText(row, 0), QStringLiteral("2"));
        if (registrations->cellText(row, 2) == QStringLiteral("Albrecht"))
            albrecht = row;
    }
    ASSERT_GE(albrecht, 0);
    registrations->setCurrentRow(albrecht);
    ui->answerMessage(ui::Yes, QStringLiteral("Anmeldung wirklich löschen?"));
    press(w, QStringLiteral("cmdAMLöschen"));
    ASSERT_EQ(registrations->rowCount(), 1);
    EXPECT_EQ(registrations->cellText(0, 2), QStringLiteral("Peters"));

    press(w, QStringLiteral("cmdBearbeiten"));
    press(w, QStringLiteral("cmdTNok"));
    ASSERT_EQ(maskText(w, "edtLA_Ref"), QStringLiteral("3"));
    control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"))->setText(QStringLiteral("150"));
    ui->answerUnqueuedMessages = true;
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT VA_REF, AM_Name FROM Anmeldung")), QStringList{"1|Otto"});
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung JOIN Teilnehmer USING (TN_REF) WHERE "
                                              "TN_Vorname = 'Peters' AND LA_REF = 3 AND WT_StartNr = 150"))
                  .toInt(),
              1);
}

TEST_F(ResultsScreen, AHeadingSortsOnceTheNextFillGoesByStartNumber)
{
    frmWertungErfassen *w = open();
    emit grid->headClicked(ColName);
    EXPECT_EQ(column(ColName),
              (QStringList{"Albers", "Albers", "Brandt", "Carstens", "Carstens", "Dahl", "Ehlers", "Fuchs"}));
    emit grid->headClicked(ColZeit); // by whole gross seconds
    EXPECT_EQ(startNumbers(), (QStringList{"105", "202", "103", "201", "203", "101", "102", "104"}));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(startNumbers(), (QStringList{"101", "102", "103", "104", "105", "201", "202", "203"}));
}

TEST_F(ResultsScreen, DeletingOneOrAllEntriesTakesTheirSplitTimesAndNoOtherEvent)
{
    frmWertungErfassen *w = open();
    grid->clearSelection();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte nur einen Datensatz auswählen!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(file.db(), "Wertung"), 9);

    clickRow(grid, 0);
    ui->answerMessage(ui::Yes, QStringLiteral("Wertungen von <Albers Jan - 1990 - LG Nordheide> wirklich löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Datensatz erfolgreich gelöscht!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE WT_REF = 1")), 0);
    EXPECT_EQ(splitsOf(1), 0);
    EXPECT_EQ(grid->rowCount(), 7);

    ui->shift = true;
    ui->answerMessage(ui::No, QStringLiteral("Wirklich alle Wertungen löschen?"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(file.db(), "Wertung"), 8);
    ui->answerMessage(ui::Yes, QStringLiteral("Wirklich alle Wertungen löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    press(w, QStringLiteral("SSCommand1_2"));
    ui->shift = false;
    // Entry 9 belongs to the other event; the split time of a missing entry stays too.
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT WT_REF FROM Wertung")), QStringList{"9"});
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT WT_REF FROM Zwischenzeit")), QStringList{"99"});
}

TEST_F(ResultsScreen, DeletingAnEntryMovesUpTheEntriesBehindItInItsClass)
{
    PRJ_SetPlatzierung(nullptr, false);
    frmWertungErfassen *w = open();
    clickRow(grid, rowOf(QStringLiteral("101"), QStringLiteral("10 km")));
    ui->answerMessage(ui::Yes, QStringLiteral("Wertungen von <Albers Jan - 1990 - LG Nordheide> wirklich löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Datensatz erfolgreich gelöscht!"));
    press(w, QStringLiteral("SSCommand1_2"));
    // Entry 2 was second of M30 behind entry 1.
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 2")).toInt(), 1);
    EXPECT_EQ(grid->cellText(rowOf(QStringLiteral("102")), ColPlatz), QStringLiteral("1"));
}

TEST_F(ResultsScreen, ClearingTimesNeedsARaceAndClearsThatRaceOnly)
{
    frmWertungErfassen *w = open();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
    press(w, QStringLiteral("SSCommand1_3"));
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboSelLauf")), 2); // "5 km"
    ui->answerMessage(ui::Yes, QStringLiteral("Wirklich alle Zeiten das aktuell ausgewählen Laufs löschen?"));
    press(w, QStringLiteral("SSCommand1_3"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT DISTINCT CAST(WT_MillSek AS INTEGER) || '|' || WT_Zeit || '|' || "
                                             "WT_Platz FROM Wertung WHERE LA_REF = 2")),
              QStringList{"0|00:00:00|0"});
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 1")).toInt(), 2400000);
    EXPECT_EQ(splitsOf(2), 1);
    // The mask shows what is stored now.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("mskWT_Zeit_0"))->text(), QStringLiteral("00:00:00"));
}

TEST_F(ResultsScreen, PopUpPanelsMadeOnFirstUseLookLikeTheRestOfTheWindow)
{
    splitTimes(3);
    frmWertungErfassen *w = open();
    clickRow(grid, rowOf(QStringLiteral("101")));
    // The window's own buttons have the form's font, which no button has unstyled.
    const QString family = control<QPushButton>(w, QStringLiteral("SSCommand1_0"))->font().family();
    ASSERT_NE(family, QApplication::font().family());
    struct Case {
        const char *opens;
        const char *button;
        const char *closes;
    };
    const Case cases[] = {
        {"SSCommand1_5", "cmdZZEinfügen", "cmdZZBeenden"},
        {"cmdAttribExtEdit", "cmdAttribExtSave", "cmdAttribExtCancel"},
        {"cmdSelLVA_1", "cmdLandsOK", "cmdLandsCancel"},
        {"SSCommand1_0", "cmdTNok", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opens);
        press(w, QString::fromUtf8(c.opens));
        auto *button = control<QPushButton>(w, QString::fromUtf8(c.button));
        EXPECT_TRUE(button->isVisibleTo(w));
        EXPECT_EQ(button->font().family(), family);
        if (c.closes)
            press(w, QString::fromUtf8(c.closes));
    }
}

// The no-result box is narrow; its list, made when it first opens, shows the
// longest choice whole.
TEST_F(ResultsScreen, NoResultListShowsItsLongestChoiceWhole)
{
    frmWertungErfassen *w = open();
    auto *box = control<QComboBox>(w, QStringLiteral("cboKeineWertung"));
    ASSERT_EQ(box->count(), 2);
    box->showPopup();
    EXPECT_GE(box->view()->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("nicht angetreten")) + 30);
    box->hidePopup();
}

// GIVEN the screen showing event 2 while event 1 is current, every place
// written wrong, WHEN "Neu werten" is pressed, THEN the event shown is summed
// (when asked) and ranked, and event 1 keeps its times and places as they were.
TEST_F(ResultsScreen, ReRankingSumsAndRanksTheEventShownAndLeavesTheCurrentOneAlone)
{
    // Event 2: #101 (entry 9, 00:40:50, split times 00:36:40 in all) and #102
    // (entry 12, 00:38:20) in the one class.
    file.addEntry({12, 3, 4, 5, 5, 102, 0, 2'300'000, 2'300'000});
    file->execute(QStringLiteral("INSERT INTO Zwischenzeit (ZZ_REF, WT_REF, ZZ_MillSek) VALUES "
                                 "(6, 9, 1100000), (7, 9, 1100000)"));
    const auto timesAndPlaces = [&](int event) {
        return rows(file.db(),
                    QStringLiteral("SELECT WT_REF, WT_Zeit, WT_Platz FROM Wertung INNER JOIN Lauf ON "
                                   "Wertung.LA_REF = Lauf.LA_REF WHERE VA_REF = ? ORDER BY WT_REF"),
                    {event});
    };
    struct Case {
        const char *name;
        int splits;             // AnzZZ
        ui::Answer sum;         // to "Zwischenwertungen zusammenfassen?"
        QStringList eventShown; // afterwards
    };
    const Case cases[] = {
        {"no split times counted", 0, ui::No, {"9|00:40:50|2", "12|00:38:20|1"}},
        {"split times not summed", 2, ui::No, {"9|00:40:50|2", "12|00:38:20|1"}},
        {"split times summed", 2, ui::Yes, {"9|00:36:40|1", "12|00:38:20|2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        splitTimes(c.splits);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:40:50', WT_Sekunden = 2450, "
                                     "WT_MillSek = 2450000 WHERE WT_REF = 9"));
        file->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9"));
        file->execute(QStringLiteral("DELETE FROM PlatzierungOffen"));
        frmWertungErfassen *w = open();
        pick(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer")), 1);
        ASSERT_EQ(startNumbers(), (QStringList{"101", "102"}));
        const QStringList currentEvent = timesAndPlaces(1);
        if (c.splits > 0)
            ui->answerMessage(c.sum, QStringLiteral("Zwischenwertungen zusammenfassen?"));
        w->SSCommand1_Click(frmWertungErfassen::NeuWerten);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(timesAndPlaces(2), c.eventShown);
        EXPECT_EQ(timesAndPlaces(1), currentEvent);
        EXPECT_EQ(column(ColPlatz), (QStringList{c.eventShown[0].section(QLatin1Char('|'), 2),
                                                 c.eventShown[1].section(QLatin1Char('|'), 2)}))
            << "the grid shows the places ranked";
        press(w, QStringLiteral("cmdBeenden"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ResultsScreen, SplitTimesAreListedInTheOrderTakenChangedAndDeleted)
{
    splitTimes(3);
    frmWertungErfassen *w = open();
    clickRow(grid, rowOf(QStringLiteral("105")));
    press(w, QStringLiteral("SSCommand1_5"));
    auto *panel = control<QWidget>(w, QStringLiteral("sspZwischenzeiten"));
    auto *splits = control<widgets::DataGrid>(w, QStringLiteral("dbgZZ"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(splits->rowCount(), 0);

    ui->answerInput(QStringLiteral("00:20:00"));
    ui->answerMessage(ui::Ok, QStringLiteral("Zwischenzeit eingebucht!"));
    press(w, QStringLiteral("cmdZZEinfügen"));
    ui->answerInput(QStringLiteral("00:10:00,5"));
    ui->answerMessage(ui::Ok, QStringLiteral("Zwischenzeit eingebucht!"));
    press(w, QStringLiteral("cmdZZEinfügen"));
    ui->answerInput(QStringLiteral("0:10:00")); // seven characters: nothing stored, nothing said
    press(w, QStringLiteral("cmdZZEinfügen"));
    ASSERT_EQ(splits->rowCount(), 2);
    EXPECT_EQ(splits->cellText(0, 2), QStringLiteral("00:20:00"));
    EXPECT_EQ(splits->cellText(1, 2), QStringLiteral("00:10:00"));

    // The change proposes milliseconds whatever the list resolution.
    splits->setCurrentRow(1);
    ui->answerInput(std::optional<QString>(QStringLiteral("00:10:00,500")));
    ui->answerMessage(ui::Ok, QStringLiteral("Zwischenzeit geändert!"));
    press(w, QStringLiteral("cmdZZÄndern"));
    const ScriptedUi::Shown &asked = ui->shown()[ui->shown().size() - 2];
    EXPECT_EQ(asked.text, QStringLiteral("Bitte Uhrzeit eingeben !\rFormat: HH:MM:SS,sss beachten !"));
    EXPECT_EQ(asked.proposal, QStringLiteral("00:10:00,500"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT CAST(ZZ_MillSek AS INTEGER) FROM Zwischenzeit WHERE WT_REF = 5 "
                                             "ORDER BY ZZ_REF")),
              (QStringList{"1200000", "600500"}));
    ui->answerInput(QStringLiteral("25:00:00"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine gültige Uhrzeit eingeben!"));
    press(w, QStringLiteral("cmdZZÄndern"));

    splits->setCurrentRow(0);
    ui->answerMessage(ui::Yes, QStringLiteral("Zwischenzeit wirklich löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Zwischenzeit wurde gelöscht!"));
    press(w, QStringLiteral("cmdZZLöschen"));
    EXPECT_EQ(splitsOf(5), 1);

    press(w, QStringLiteral("cmdZZBeenden"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(grid->cellText(rowOf(QStringLiteral("105")), 14), QStringLiteral("00:10:00"));
}

TEST_F(ResultsScreen, SplitCommandsNeedAnEntry)
{
    splitTimes(3);
    file->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
    file->execute(QStringLiteral("DELETE FROM Wertung"));
    // Said once on opening, not again by the activation's refill.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    frmWertungErfassen *w = open();
    press(w, QStringLiteral("SSCommand1_5"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst einen Teilnehmer in der Liste auswählen!"));
    press(w, QStringLiteral("cmdZZEinfügen"));
    EXPECT_EQ(count(file.db(), "Zwischenzeit"), 0);
}

// The open split panel lists the split times of the entry the mask shows,
// whichever way another entry came (a row clicked, another event chosen):
// what it inserts or deletes is what it lists. A refill of the same entry
// keeps the split row chosen.
TEST_F(ResultsScreen, TheOpenSplitPanelListsTheEntryItsCommandsWorkOn)
{
    splitTimes(3);
    frmWertungErfassen *w = open();
    clickRow(grid, rowOf(QStringLiteral("101")));
    press(w, QStringLiteral("SSCommand1_5"));
    auto *splits = control<widgets::DataGrid>(w, QStringLiteral("dbgZZ"));
    auto listed = [&] {
        QStringList keys;
        for (int r = 0; r < splits->rowCount(); ++r)
            keys << splits->cellText(r, 0);
        return keys;
    };
    ASSERT_EQ(listed(), (QStringList{"1", "3", "4"}));
    splits->setCurrentRow(1);
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(splits->currentRow(), 1);

    clickRow(grid, rowOf(QStringLiteral("102")));
    EXPECT_EQ(listed(), QStringList{"2"});
    ui->answerMessage(ui::Yes, QStringLiteral("Zwischenzeit wirklich löschen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Zwischenzeit wurde gelöscht!"));
    press(w, QStringLiteral("cmdZZLöschen"));
    EXPECT_EQ(splitsOf(1), 3);
    EXPECT_EQ(splitsOf(2), 0);

    int herbstlauf = -1;
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"));
    for (int r = 0; r < events->rows(); ++r)
        if (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2"))
            herbstlauf = r;
    file->execute(QStringLiteral("INSERT INTO Zwischenzeit (ZZ_REF, WT_REF, ZZ_MillSek) VALUES (6, 9, 1200000)"));
    pick(events, herbstlauf);
    ASSERT_EQ(maskText(w, "edtWT_Ref"), QStringLiteral("9"));
    EXPECT_EQ(listed(), QStringList{"6"});
    ui->answerInput(QStringLiteral("00:30:00"));
    ui->answerMessage(ui::Ok, QStringLiteral("Zwischenzeit eingebucht!"));
    press(w, QStringLiteral("cmdZZEinfügen"));
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(splitsOf(9), 2);
    EXPECT_EQ(splitsOf(2), 0);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ResultsScreen, TheFirstOpeningFitsTheColumnsAndTheLayoutComesBack)
{
    frmWertungErfassen *w = open();
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_GE(grid->column(c).width(), 200) << c;
    grid->view()->horizontalHeader()->resizeSection(ColName, 150); // dragged by the user
    w->frame()->move(30, 40);
    press(w, QStringLiteral("cmdBeenden"));
    QCoreApplication::processEvents();
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("ColWith2")), QStringLiteral("2250"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("ColWith3")), QStringLiteral("0"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Left")), QStringLiteral("450"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Top")), QStringLiteral("600"));

    open();
    EXPECT_EQ(grid->column(ColName).width(), 2250);
}

// Without an event to show, the opening says so in one box, which names the
// menu path to where events are made and chosen; a refresh says nothing more.
// Once an event is made current, the next refresh shows it.
TEST_F(ResultsScreen, WithoutAnEventToShowTheOpeningSaysSoInOneBox)
{
    const QString where = QStringLiteral("\rMenü: Grundeinstellungen -> Veranstaltungen -> Default Veranst.");
    const struct {
        const char *name;
        const char *currentEvent; // "Default VA"
        bool noEvents;
        const char *said;
    } cases[] = {
        {"no current event", "0", false, "Bitte eine Veranstaltung auswählen!"},
        {"a current event the file does not hold", "7", false, "Bitte eine Veranstaltung auswählen!"},
        {"a file without events", "1", true, "Bitte zuerst einen Veranstaltung anlegen!"},
        {"a file without events and no current one", "0", true, "Bitte zuerst einen Veranstaltung anlegen!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.noEvents) {
            file->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
            for (const char *table : {"Wertung", "Disziplin", "Altersklasse", "Lauf", "Veranstaltung"})
                file->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        }
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(c.currentEvent));
        const size_t before = ui->messages().size();
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.said) + where);
        frmWertungErfassen *w = open();
        EXPECT_EQ(ui->messages().size(), before + 1);
        EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"))->text(), QStringLiteral("-?\?\?-"));
        EXPECT_EQ(grid->rowCount(), 0);
        press(w, QStringLiteral("cmdRefresh"));
        EXPECT_EQ(ui->messages().size(), before + 1);

        if (c.noEvents)
            file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES "
                                         "(1, 'Stadtlauf', 2, 1, '21244/Buchholz')"));
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        if (c.noEvents)
            ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
        press(w, QStringLiteral("cmdRefresh"));
        EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"))->text(),
                  QStringLiteral("Stadtlauf 21244/Buchholz"));
        EXPECT_EQ(grid->rowCount(), c.noEvents ? 0 : 8);
        press(w, QStringLiteral("cmdBeenden"));
        QCoreApplication::processEvents();
    }
}

TEST_F(ResultsScreen, EnterInTheStartNumberSavesAndToolsAnswer)
{
    frmWertungErfassen *w = open();
    clickRow(grid, 1);
    auto *startNr = control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"));
    startNr->setText(QStringLiteral("110"));
    QTest::keyClick(startNr, Qt::Key_Return);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_StartNr FROM Wertung WHERE WT_REF = 2")).toInt(), 110);
    EXPECT_EQ(grid->cellText(grid->currentRow(), ColStartNr), QStringLiteral("110"));

    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    w->ActiveBar1_ToolClick(10040);
    w->ActiveBar1_ToolClick(10010);
    EXPECT_TRUE(control<QWidget>(w, QStringLiteral("sspDrucken"))->isVisible());
    EXPECT_EQ(control<QAbstractButton>(w, QStringLiteral("ssoPrintMode_3"))->text(),
              QStringLiteral("markierte Zeilem"));
}

TEST_F(ResultsScreen, AfterEveryRefillTheMaskShowsTheHighlightedRow)
{
    struct Case {
        const char *name;
        const char *clicked; // start number of the row clicked first
        std::function<void(ResultsScreen &, frmWertungErfassen *)> refill;
    };
    const Case cases[] = {
        {"another race", "102",
         [](ResultsScreen &t, frmWertungErfassen *w) {
             pick(control<widgets::DataCombo>(w, QStringLiteral("cboSelLauf")), 2); // 5 km
             EXPECT_EQ(t.startNumbers(), (QStringList{"201", "202", "203"}));
         }},
        {"a club", "104",
         [](ResultsScreen &, frmWertungErfassen *w) {
             auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboSelVerein"));
             for (int r = 0; r < clubs->rows(); ++r)
                 if (clubs->cellAt(r, QStringLiteral("Beschreibung")) == QStringLiteral("TV Südstadt"))
                     pick(clubs, r);
         }},
        {"a club that keeps the entry", "102",
         [](ResultsScreen &, frmWertungErfassen *w) {
             auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboSelVerein"));
             for (int r = 0; r < clubs->rows(); ++r)
                 if (clubs->cellAt(r, QStringLiteral("Beschreibung")) == QStringLiteral("TV Südstadt"))
                     pick(clubs, r);
             EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"))->text(), QStringLiteral("102"));
         }},
        {"another event", "103",
         [](ResultsScreen &, frmWertungErfassen *w) {
             pick(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer")), 1);
         }},
        {"a heading", "103", [](ResultsScreen &t, frmWertungErfassen *) { emit t.grid->headClicked(ColName); }},
        {"a save", "202",
         [](ResultsScreen &, frmWertungErfassen *w) {
             auto *startNr = control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"));
             startNr->setText(QStringLiteral("110"));
             QTest::keyClick(startNr, Qt::Key_Return);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmWertungErfassen *w = open();
        clickRow(grid, rowOf(QString::fromLatin1(c.clicked)));
        ASSERT_EQ(maskText(w, "edtWT_StartNr"), QString::fromLatin1(c.clicked));
        c.refill(*this, w);
        expectMaskFollowsRow(w);
        delete w->frame();
    }
}

TEST_F(ResultsScreen, ANewEntryHasNoRowAndNoSplitTimes)
{
    splitTimes(3);
    frmWertungErfassen *w = open();
    clickRow(grid, rowOf(QStringLiteral("101"))); // three split times
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_EQ(grid->selectedCount(), 0);
    press(w, QStringLiteral("SSCommand1_5"));
    auto *splits = control<widgets::DataGrid>(w, QStringLiteral("dbgZZ"));
    EXPECT_EQ(splits->rowCount(), 0);
    // Its commands have no entry to act on.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst einen Teilnehmer in der Liste auswählen!"));
    press(w, QStringLiteral("cmdZZEinfügen"));
    EXPECT_EQ(splitsOf(1), 3);
    // The keys are no columns to read.
    EXPECT_FALSE(splits->column(0).isVisible());
    EXPECT_FALSE(splits->column(1).isVisible());
}

namespace {

// The half marathon with its one class "Männer" (key 10), and Ilg, a man,
// entered there under number 20.
void addIlgInTheHalfMarathon(RaceDayFixture &file)
{
    file.addHalfMarathon({{.key = 10, .sort = 1, .code = QStringLiteral("MHM"), .sex = QStringLiteral("m")}});
    file->execute(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Männer' WHERE KL_REF = 10"));
    file.addRunner({.key = 20,
                    .club = 2,
                    .ageClass = 10,
                    .grossMs = 5'400'000,
                    .netMs = 5'390'000,
                    .surname = QStringLiteral("Ilg")});
}

} // namespace

// The mask's class list is the classes of the race it shows, however the race
// came there: an entry's row chosen (after an entry of another race), a new
// entry's participant taken over, a race typed over the race box.
TEST_F(ResultsScreen, TheClassListIsTheClassesOfTheRaceTheMaskShows)
{
    addIlgInTheHalfMarathon(file);
    frmWertungErfassen *w = open();
    auto *classes = control<widgets::DataCombo>(w, QStringLiteral("cboAltersklasse"));
    const QStringList tenK{QStringLiteral("Frauen 30"), QStringLiteral("Männer 30")};
    const QStringList fiveK{QStringLiteral("Männer Hauptklasse")};

    clickRow(grid, rowOf(QStringLiteral("101"), QStringLiteral("10 km")));
    EXPECT_EQ(listedTexts(classes), tenK);
    clickRow(grid, rowOf(QStringLiteral("20")));
    EXPECT_EQ(listedTexts(classes), QStringList{QStringLiteral("Männer")});
    clickRow(grid, rowOf(QStringLiteral("203")));
    EXPECT_EQ(listedTexts(classes), fiveK);

    startEntryForDahl(w);
    EXPECT_EQ(maskText(w, "edtLA_Ref"), QStringLiteral("1"));
    EXPECT_EQ(listedTexts(classes), tenK);

    // "5 km" has no class for her: the race is taken all the same, and its classes listed.
    auto *races = control<widgets::DataCombo>(w, QStringLiteral("cboLauf"));
    typeOver(races, QStringLiteral("5 km"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine passende Altersklasse für diesen Lauf gefunden!"));
    QTest::keyClick(races->view()->isVisible() ? static_cast<QWidget *>(races->view()) : races, Qt::Key_Return);
    EXPECT_EQ(maskText(w, "edtLA_Ref"), QStringLiteral("2"));
    EXPECT_EQ(listedTexts(classes), fiveK);
    EXPECT_TRUE(ui->allAnswersUsed());
}

// GIVEN Ilg, a man of the half marathon, after a 10 km entry, WHEN the name of
// the 10 km women's class is typed over his class and the entry saved, THEN the
// name names no class of his race and gives way, and he stays in his class. An
// entry the file already holds with a class of another race shows as stored;
// its save is refused naming the class and both races and stores nothing, until
// a class of its race is chosen.
TEST_F(ResultsScreen, NoSaveStoresAClassOfAnotherRace)
{
    addIlgInTheHalfMarathon(file);
    file.addRunner({.key = 21,
                    .club = 2,
                    .ageClass = 10,
                    .grossMs = 5'500'000,
                    .netMs = 5'490'000,
                    .surname = QStringLiteral("Jahn")});
    file->execute(QStringLiteral("UPDATE Wertung SET KL_REF = 2, DI_REF = 3 WHERE WT_REF = 21"));
    file->execute(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = '-' WHERE TN_REF = 21"));
    const QString stored =
        QStringLiteral("SELECT LA_REF, KL_REF, WT_StartNr, WT_SonderKz FROM Wertung WHERE WT_REF = ?");
    frmWertungErfassen *w = open();
    auto *classes = control<widgets::DataCombo>(w, QStringLiteral("cboAltersklasse"));

    clickRow(grid, rowOf(QStringLiteral("101"), QStringLiteral("10 km")));
    clickRow(grid, rowOf(QStringLiteral("20")));
    typeOver(classes, QStringLiteral("Frauen 30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(classes->text(), QStringLiteral("Männer"));
    EXPECT_EQ(maskText(w, "edtKL_Ref"), QStringLiteral("10"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {20}), QStringLiteral("4|10|20| "));

    clickRow(grid, rowOf(QStringLiteral("21")));
    EXPECT_EQ(classes->text(), QStringLiteral("Frauen 30"));
    EXPECT_EQ(listedTexts(classes), QStringList{QStringLiteral("Männer")});
    control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"))->setText(QStringLiteral("22"));
    const QStringList before = rows(file.db(), QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF"));
    ui->answerMessage(ui::Ok, QStringLiteral("Die Altersklasse \"Frauen 30\" gehört zum Lauf \"10 km\", die Wertung "
                                             "aber zum Lauf \"Halbmarathon\"!\rBitte eine Altersklasse des Laufs "
                                             "\"Halbmarathon\" wählen."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF")), before);
    EXPECT_TRUE(classes->hasFocus() || classes->lineEdit()->hasFocus());
    EXPECT_EQ(maskText(w, "edtWT_StartNr"), QStringLiteral("22"));

    pick(classes, 0);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {21}), QStringLiteral("4|10|22| "));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// GIVEN Carstens in "Männer 30" with the women's "10 km Lauf", as the file
// holds him, WHEN his start number is changed and saved, THEN the mask shows
// the stored discipline, the save is refused naming the discipline and both
// classes, the focus in the class box, and nothing is stored; a class chosen
// brings its own discipline, and the save stores it.
TEST_F(ResultsScreen, NoSaveStoresADisciplineOfAnotherClass)
{
    file->execute(QStringLiteral("UPDATE Wertung SET DI_REF = 3 WHERE WT_REF = 2"));
    const QString stored = QStringLiteral("SELECT LA_REF, KL_REF, DI_REF, WT_StartNr FROM Wertung WHERE WT_REF = 2");
    frmWertungErfassen *w = open();
    auto *classes = control<widgets::DataCombo>(w, QStringLiteral("cboAltersklasse"));
    clickRow(grid, rowOf(QStringLiteral("102")));
    EXPECT_EQ(maskText(w, "edtDI_Beschreibung"), QStringLiteral("10 km Lauf"));
    EXPECT_EQ(maskText(w, "edtDI_Ref"), QStringLiteral("3"));

    QApplication::setActiveWindow(w->window());
    control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"))->setText(QStringLiteral("110"));
    const QStringList before = rows(file.db(), QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF"));
    ui->answerMessage(ui::Ok, QStringLiteral("Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Frauen 30\", die "
                                             "Wertung aber zur Altersklasse \"Männer 30\"!\rBitte eine Disziplin der "
                                             "Altersklasse \"Männer 30\" wählen."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF")), before);
    EXPECT_TRUE(classes->hasFocus() || classes->lineEdit()->hasFocus());
    EXPECT_EQ(maskText(w, "edtWT_StartNr"), QStringLiteral("110"));

    pick(classes, rowOfKey(classes, QStringLiteral("1"))); // "Männer 30"
    EXPECT_EQ(maskText(w, "edtDI_Ref") + "|" + maskText(w, "edtDI_Beschreibung"), QStringLiteral("1|10 km Lauf"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {}), QStringLiteral("1|1|1|110"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ResultsScreen, TypedInputIsAskedAboutBeforeARowClickOrEscTakesIt)
{
    frmWertungErfassen *w = open();
    startEntryForDahl(w);
    const int other = rowOf(QStringLiteral("203"));

    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, other);
    EXPECT_EQ(maskText(w, "edtTN_Name"), QStringLiteral("Dahl"));
    EXPECT_EQ(grid->currentRow(), -1);

    // Yes saves: Dahl runs the 10 km already, so the save is refused and the typing stays.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Teilnehmer ist bereits für diesen Lauf"));
    clickRow(grid, other);
    EXPECT_EQ(maskText(w, "edtTN_Name"), QStringLiteral("Dahl"));
    EXPECT_EQ(count(file.db(), "Wertung"), 9);

    QPointer<frmWertungErfassen> alive = w;
    QApplication::setActiveWindow(&host.area);
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    QTest::keyClick(grid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(maskText(w, "edtTN_Name"), QStringLiteral("Dahl"));

    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, other);
    expectMaskFollowsRow(w);
    EXPECT_EQ(maskText(w, "edtWT_StartNr"), QStringLiteral("203"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ResultsScreen, ARowChosenWhileTheQuestionTakesTheClickIsTheOneTheMaskShows)
{
    frmWertungErfassen *w = open();
    startEntryForDahl(w);
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    // The question comes up on the press and takes the release: no click reaches the grid.
    pressRow(grid, rowOf(QStringLiteral("203")));
    EXPECT_EQ(maskText(w, "edtWT_StartNr"), QStringLiteral("203"));
    expectMaskFollowsRow(w);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ResultsScreen, ARowClickWhoseSaveRefillsTheGridLandsOnTheEntryClicked)
{
    frmWertungErfassen *w = open();
    clickRow(grid, rowOf(QStringLiteral("101")));
    // Renumbered, the entry moves behind 105: the rows under the pointer shift.
    control<QLineEdit>(w, QStringLiteral("edtWT_StartNr"))->setText(QStringLiteral("150"));
    const int clicked = rowOf(QStringLiteral("105"));
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, clicked);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT WT_StartNr FROM Wertung WHERE WT_REF = 1")).toInt(), 150);
    ASSERT_NE(rowOf(QStringLiteral("105")), clicked);
    EXPECT_EQ(grid->currentRow(), rowOf(QStringLiteral("105")));
    EXPECT_EQ(maskText(w, "edtWT_StartNr"), QStringLiteral("105"));
    expectMaskFollowsRow(w);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ResultsScreen, ColumnsFittedToAnEmptyFirstOpeningFitTheEntriesOfTheNext)
{
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VA_Ort, VE_REF, UK_REF) VALUES "
                                 "(3, 'Nachtlauf', '21244/Buchholz', 2, 1)"));
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("3"));
    // Said once on opening, not again by the activation's refill.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    frmWertungErfassen *w = open();
    press(w, QStringLiteral("cmdBeenden"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("ColWith4")), QStringLiteral("0"));

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    open();
    const QFontMetrics cells(grid->cellFont());
    for (const int column : {int(ColJahrgang), int(ColVerein), int(ColZeit), int(ColLauf)})
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_GE(grid->column(column).width(), cells.horizontalAdvance(grid->cellText(r, column)) * 15)
                << "column " << column << " row " << r;
}

// GIVEN the results screen opened on an event of short names, clubs,
// disciplines and races, WHEN the user chooses an event of longer ones, THEN
// the columns fitted to the first event widen so every cell of the second
// reads whole; back on the first event they keep their width.
TEST_F(ResultsScreen, ColumnsFittedToOneEventWidenToTheLongerTextsOfTheEventChosenNext)
{
    file->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Albersneu-Brandtmeier' WHERE TN_REF = 1"));
    file->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'Laufgemeinschaft Nordheide' WHERE VE_REF = 2"));
    file->execute(QStringLiteral("UPDATE Disziplin SET DI_Besch = '10 km Lauf mit Walking' WHERE DI_REF = 1"));
    file->execute(QStringLiteral("UPDATE Lauf SET LA_Name = '10 km Stadtlauf Buchholz' WHERE LA_REF = 1"));
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    frmWertungErfassen *w = open();
    ASSERT_EQ(startNumbers(), QStringList{QStringLiteral("101")});
    // The window shown and its first fill over, as before the user picks.
    QCoreApplication::processEvents();
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"));

    pick(events, 0);
    ASSERT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    ASSERT_EQ(grid->rowCount(), 8);
    // Each text with the room the grid leaves beside it.
    const QFontMetrics cells(grid->cellFont());
    const int columns[] = {ColName, ColVerein, ColDisziplin, ColLauf};
    std::vector<int> widths;
    for (const int c : columns) {
        QString widest;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (cells.horizontalAdvance(grid->cellText(r, c)) > cells.horizontalAdvance(widest))
                widest = grid->cellText(r, c);
        EXPECT_GE(grid->view()->horizontalHeader()->sectionSize(c),
                  cells.horizontalAdvance(widest) + widgets::twipsToPixels(200))
            << widest.toStdString();
        widths.push_back(grid->column(c).width());
    }

    pick(events, 1);
    ASSERT_EQ(startNumbers(), QStringList{QStringLiteral("101")});
    for (size_t i = 0; i < std::size(columns); ++i)
        EXPECT_EQ(grid->column(columns[i]).width(), widths[i]) << "column " << columns[i];
}

} // namespace

// GIVEN the results screen behind another window, WHEN the user clicks into one
// of its boxes and types, THEN the typing lands in that box: the activation's
// load of the current row does not move the focus to "Einfügen", where the
// keys went nowhere (and a blank would have started a new entry).
TEST_F(ResultsScreen, AClickIntoABoxOfTheWindowBehindKeepsTheFocusThere)
{
    frmWertungErfassen *w = open();
    auto *other = new QWidget;
    new QLineEdit(other);
    host.area.addSubWindow(other)->show();
    const auto behind = [&] {
        host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(other->parentWidget()));
        QApplication::processEvents();
        return host.area.activeSubWindow() != w->parentWidget();
    };

    struct Case {
        const char *box;
        bool plain; // a QPlainTextEdit rather than a QLineEdit
    };
    for (const Case &c : {Case{"edtTN_Zusatzinfo", true}, Case{"edtTN_Vorname", false}}) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(behind());
        QWidget *box = control<QWidget>(w, QString::fromUtf8(c.box));
        QWidget *target = c.plain ? static_cast<QPlainTextEdit *>(box)->viewport() : box;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        ASSERT_EQ(host.area.activeSubWindow(), w->parentWidget());
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XYZ"));
        const QString typed =
            c.plain ? static_cast<QPlainTextEdit *>(box)->toPlainText() : static_cast<QLineEdit *>(box)->text();
        EXPECT_TRUE(typed.contains(QStringLiteral("XYZ"))) << typed.toStdString();
    }
}

// GIVEN the results screen open while a download adds an event and makes it
// current, WHEN the screen is activated or refreshed, THEN it lists every event
// and shows the current one with its entries and races; typing in its mask is
// never replaced by it, and an event the user chose stays while the current
// event does not change.
TEST_F(ResultsScreen, ActivationAndRefreshReadTheEventsAgainAndFollowTheEventMadeCurrent)
{
    frmWertungErfassen *w = open();
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"));
    auto *races = control<widgets::DataCombo>(w, QStringLiteral("cboSelLauf"));
    ASSERT_EQ(events->rows(), 2);
    // What a download books: event 3 with a race, a class and one entry, made current.
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VA_Ort, VE_REF, UK_REF) VALUES "
                                 "(3, 'Nachtlauf', '21244/Buchholz', 2, 1)"));
    file->execute(QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (5, '8 km', 3, 0, 500, 599)"));
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                 "VALUES (5, 1, 5, 'MHK', 'Männer', 'm', 1900, 2020, 0)"));
    file->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (6, '8', 5, '8 km')"));
    file.addEntry({12, 5, 5, 6, 7, 501, 0, 0, 0});
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("3"));

    // Typing in the mask: the list is read, the event shown stays with it.
    QLineEdit *surname = control<QLineEdit>(w, QStringLiteral("edtTN_Vorname"));
    surname->setText(QStringLiteral("Albers-Neu"));
    host.activateAgain(w);
    EXPECT_EQ(events->rows(), 3);
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(surname->text(), QStringLiteral("Albers-Neu"));
    EXPECT_TRUE(startNumbers().contains(QStringLiteral("101")));

    // Dropped at the refresh's question: the refresh shows the event made current.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(events->text(), QStringLiteral("Nachtlauf 21244/Buchholz"));
    EXPECT_EQ(startNumbers(), QStringList{QStringLiteral("501")});
    QStringList raceRows;
    for (int r = 0; r < races->rows(); ++r)
        raceRows << races->cellAt(r, QStringLiteral("Beschreibung"));
    EXPECT_EQ(raceRows, (QStringList{QStringLiteral("Alle Läufe anzeigen"), QStringLiteral("8 km")}));

    // The user's own choice stays while the current event stays.
    pick(events, 0);
    ASSERT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    host.activateAgain(w);
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_TRUE(startNumbers().contains(QStringLiteral("101")));

    // Another event made current is shown at the next activation.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    host.activateAgain(w);
    EXPECT_EQ(events->text(), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(startNumbers(), QStringList{QStringLiteral("101")});
}

#include "db/placement.h"
#include "gui/windowlist.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "raceday/EntryMask.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmWertungErfassen.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("WTE");

class ResultsScreen : public ::testing::Test {
protected:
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

TEST_F(ResultsScreen, ASplitTimeCountThatIsNoNumberCountsAsNone)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("drei"));
    frmWertungErfassen *w = open();
    EXPECT_EQ(grid->columnCount(), 16);
    EXPECT_EQ(grid->column(14).caption(), QStringLiteral("Attribute"));
    EXPECT_FALSE(control<QPushButton>(w, QStringLiteral("SSCommand1_5"))->isVisibleTo(w));
    // Pressed by its index, it does nothing.
    w->SSCommand1_Click(frmWertungErfassen::Zwischenzeit);
    EXPECT_FALSE(control<QWidget>(w, QStringLiteral("sspZwischenzeiten"))->isVisible());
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

    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer")), 1); // the other event, race filter kept
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->caption(), QString());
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

TEST_F(ResultsScreen, ReRankingSumsSplitTimesAndRanksTheCurrentEventWhateverIsShown)
{
    splitTimes(3);
    frmWertungErfassen *w = open();
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer")), 1); // shows event 2
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 9"));
    ui->answerMessage(ui::Yes, QStringLiteral("Zwischenwertungen zusammenfassen?"));
    w->SSCommand1_Click(frmWertungErfassen::NeuWerten);
    // Event 1 (current) summed and ranked; event 2 untouched, its #101 keeps its time.
    EXPECT_EQ(row(file.db(), QStringLiteral("SELECT WT_Zeit, WT_Platz FROM Wertung WHERE WT_REF = ?"), {1}),
              QStringLiteral("00:40:00|2"));
    EXPECT_EQ(row(file.db(), QStringLiteral("SELECT WT_Zeit, WT_Platz FROM Wertung WHERE WT_REF = ?"), {2}),
              QStringLiteral("00:20:50|1"));
    EXPECT_EQ(row(file.db(), QStringLiteral("SELECT WT_Zeit, WT_Platz FROM Wertung WHERE WT_REF = ?"), {9}),
              QStringLiteral("00:40:50|9"));

    // Without split times switched on nothing is asked.
    splitTimes(0);
    w->SSCommand1_Click(frmWertungErfassen::NeuWerten);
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
    // Once at the load, once at the activation.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    frmWertungErfassen *w = open();
    press(w, QStringLiteral("SSCommand1_5"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst einen Teilnehmer in der Liste auswählen!"));
    press(w, QStringLiteral("cmdZZEinfügen"));
    EXPECT_EQ(count(file.db(), "Zwischenzeit"), 0);
}

TEST_F(ResultsScreen, TheFirstOpeningFitsTheColumnsAndTheLayoutComesBack)
{
    frmWertungErfassen *w = open();
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_GE(grid->column(c).width(), 200) << c;
    grid->column(ColName).setWidth(2222);
    w->frame()->move(30, 40);
    press(w, QStringLiteral("cmdBeenden"));
    QCoreApplication::processEvents();
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("ColWith2")), QStringLiteral("2222"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Left")), QStringLiteral("450"));
    EXPECT_EQ(storedSetting(kSection, QStringLiteral("Form Top")), QStringLiteral("600"));

    open();
    EXPECT_EQ(grid->column(ColName).width(), 2222);
}

TEST_F(ResultsScreen, WithoutEventsTheLoadStopsWithItsMessage)
{
    file->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
    for (const char *table : {"Wertung", "Disziplin", "Altersklasse", "Lauf", "Veranstaltung"})
        file->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst einen Veranstaltung anlegen!"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Daten gefunden!"));
    frmWertungErfassen *w = open();
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboSelVer"))->text(), QStringLiteral("-?\?\?-"));
    EXPECT_EQ(grid->rowCount(), 0);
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

} // namespace

#include "reportstesting.h"

#include "platform/widgets/Outline.h"
#include "reports/finishorder.h"
#include "reports/frmStatEinlauf.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>

namespace {

widgets::DataGrid *grid(QWidget *window)
{
    return control<widgets::DataGrid>(window, QStringLiteral("dbgEinlauf"));
}

QStringList column(QWidget *window, int c)
{
    QStringList cells;
    widgets::DataGrid *g = grid(window);
    for (int r = 0; r < g->rowCount(); ++r)
        cells << g->cellText(r, c);
    return cells;
}

// The tree's lines, each led by its level.
QStringList treeLines(QWidget *window)
{
    auto *tree = control<widgets::Outline>(window, QStringLiteral("Outline1"));
    QStringList lines;
    for (int i = 0; i < tree->listCount(); ++i)
        lines << QString::number(tree->indent(i)) + QLatin1Char(' ') + tree->list(i);
    return lines;
}

// The timer's signal, as 5 seconds after it started.
void tick(frmStatEinlauf *view)
{
    QMetaObject::invokeMethod(view->timer(), "timeout");
}

void chooseRace(QWidget *window, int row)
{
    pick(control<widgets::DataCombo>(window, QStringLiteral("cboLauf")), row);
}

} // namespace

using FinishOrderView = ReportsTest;

// Race 1 by gross time: entry 3 (1 s, Männer 30), 1 (Männer 30), 2 (Männer 30), 4 (Frauen 30).
TEST_F(FinishOrderView, OpensOnAllRacesOfTheCurrentEventOnly)
{
    auto *view = open<frmStatEinlauf>();
    auto *races = control<widgets::DataCombo>(view, QStringLiteral("cboLauf"));
    ASSERT_EQ(races->rows(), 3);
    EXPECT_EQ(races->cellAt(0, QStringLiteral("Beschreibung")), QStringLiteral("Alle Läufe einer Veranstaltung"));
    EXPECT_EQ(races->text(), QStringLiteral("Alle Läufe einer Veranstaltung"));
    EXPECT_EQ(boxText(view, 17), QStringLiteral("0"));
    EXPECT_EQ(grid(view)->columnCount(), 7);
    EXPECT_EQ(grid(view)->column(4).alignment(), widgets::Alignment::Center);
    // Gerdes runs in the other event with a time: never shown here.
    EXPECT_EQ(column(view, 3), (QStringList{"Fuchs, Max", "Ehlers, Tom", "Carstens, Ole", "Albers, Jan",
                                            "Carstens, Ole", "Brandt, Eva"}));
    EXPECT_EQ(grid(view)->rowCount(), 6);
    EXPECT_EQ(gridRows(grid(view)).front(),
              (QStringList{"0 (00:00:01)", "Männer 30", "103", "Fuchs, Max", "m", "1986", "LG Nordheide"}));
    EXPECT_FALSE(control<QCheckBox>(view, QStringLiteral("chkRefresh"))->isChecked());
    EXPECT_FALSE(view->timer()->isActive());

    chooseRace(view, 1);
    EXPECT_EQ(races->text(), QStringLiteral("10 km"));
    EXPECT_EQ(column(view, 2), (QStringList{"103", "101", "102", "104"}));
}

TEST_F(FinishOrderView, OnTheNetBasisRowsFollowTheNetTimeButShowTheGrossText)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("2"));
    auto *view = open<frmStatEinlauf>();
    chooseRace(view, 1);
    EXPECT_EQ(column(view, 0), (QStringList{"0 (00:00:01)", "2 (00:41:40)", "1 (00:40:00)", "1 (00:45:00)"}));

    // "Übersicht" orders by class first.
    control<QTabWidget>(view, QStringLiteral("SSTab1"))->setCurrentIndex(1);
    press(view, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(column(view, 1), (QStringList{"Männer 30", "Männer 30", "Männer 30", "Frauen 30"}));
}

// A time booked while the view is open (no results screen ranks it): the
// timer's reloads show it with the place stored, only "&Auffrischen" ranks.
TEST_F(FinishOrderView, PlacesChangeOnlyByRefreshNeverByTheTimer)
{
    auto *view = open<frmStatEinlauf>();
    chooseRace(view, 1);
    auto *automatic = control<QCheckBox>(view, QStringLiteral("chkRefresh"));
    automatic->click();
    ASSERT_TRUE(view->timer()->isActive());
    EXPECT_EQ(view->timer()->interval(), 5000);
    run("UPDATE Wertung SET WT_MillSek = 2450000, WT_Sekunden = 2450, WT_Zeit = '00:40:50',"
        " WT_MillSekNetto = 2450000, WT_StartNr = 155 WHERE WT_REF = 5");
    tick(view);
    EXPECT_EQ(column(view, 2), (QStringList{"103", "101", "155", "102", "104"}));
    EXPECT_EQ(column(view, 0),
              (QStringList{"0 (00:00:01)", "1 (00:40:00)", "0 (00:40:50)", "2 (00:41:40)", "1 (00:45:00)"}));

    press(view, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(column(view, 0),
              (QStringList{"0 (00:00:01)", "1 (00:40:00)", "1 (00:40:50)", "2 (00:41:40)", "2 (00:45:00)"}));
    automatic->click();
    EXPECT_FALSE(view->timer()->isActive());
}

TEST_F(FinishOrderView, TheTreeHeadsANewClassGroupAtEveryClassChange)
{
    run("UPDATE Wertung SET WT_MillSek = 2450000, WT_Sekunden = 2450, WT_Zeit = '00:40:50',"
        " WT_MillSekNetto = 2450000 WHERE WT_REF = 5");
    auto *view = open<frmStatEinlauf>();
    chooseRace(view, 1);
    EXPECT_EQ(treeLines(view),
              (QStringList{"1 10 km", "2 Männer 30", "3 0 (00:00:01) 103 - Fuchs, Max - 1986 - LG Nordheide",
                           "3 1 (00:40:00) 101 - Albers, Jan - 1990 - LG Nordheide", "2 Frauen 30",
                           "3 1 (00:40:50) 105 - Dahl, Lena - 1991 - TV Südstadt", "2 Männer 30",
                           "3 2 (00:41:40) 102 - Carstens, Ole - 1992 - TV Südstadt", "2 Frauen 30",
                           "3 2 (00:45:00) 104 - Brandt, Eva - 1988 - LG Nordheide"}));
}

TEST_F(FinishOrderView, AFailingReloadStopsTheTimerWithOneMessage)
{
    auto *view = open<frmStatEinlauf>();
    control<QCheckBox>(view, QStringLiteral("chkRefresh"))->click();
    race->deleteQueryDef(QStringLiteral("pS_GetGesEinlB"));
    ui->answerError();
    tick(view);
    EXPECT_EQ(ui->errors().size(), 1u);
    EXPECT_FALSE(view->timer()->isActive());
    EXPECT_FALSE(control<QCheckBox>(view, QStringLiteral("chkRefresh"))->isChecked());
    EXPECT_EQ(grid(view)->rowCount(), 0);
}

TEST_F(FinishOrderView, WithoutACurrentEventNothingOfAnyEventShows)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *view = open<frmStatEinlauf>();
    EXPECT_EQ(control<widgets::DataCombo>(view, QStringLiteral("cboLauf"))->rows(), 1);
    EXPECT_EQ(grid(view)->rowCount(), 0);
    EXPECT_EQ(treeLines(view), QStringList());
}

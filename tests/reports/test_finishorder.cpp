#include "reportstesting.h"

#include "db/workingdatabase.h"
#include "imports/timebooking.h"
#include "platform/widgets/Outline.h"
#include "reports/finishorder.h"
#include "reports/frmStatEinlauf.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <functional>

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

// What the window's status line says.
QString statusLine(QWidget *window)
{
    const auto *line = control<QLabel>(window, QStringLiteral("lblStatus"));
    return line ? line->text() : QStringLiteral("<no status line>");
}

// Gross and net time of the entry with that start number in event 1, written
// as the live link writes a line: a transaction of its own, no ranking.
void bookAsTheLiveLink(qint32 startNr, qint64 ms)
{
    TimeBooker booker(TimingTarget{1, 0});
    dao::Transaction line(workingDatabase());
    EXPECT_EQ(booker.bookTimes(startNr, timeForms(ms), timeForms(ms)), 1);
    line.commit();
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

// GIVEN the view with "autom. Auffrischen" while times are booked elsewhere as
// the live link books them (no results screen open: their classes stay owed),
// WHEN its timer fires, THEN it ranks what the event owes and shows the booked
// runner on his place and the others of his class behind him; while a run
// holds the file it waits for the next tick; with nothing owed it ranks
// nothing; and it never takes the keyboard or the front from the window the
// user types in.
TEST_F(FinishOrderView, TheTimerShowsATimeBookedElsewhereOnItsRankedPlace)
{
    auto *view = open<frmStatEinlauf>();
    chooseRace(view, 1);
    auto *automatic = control<QCheckBox>(view, QStringLiteral("chkRefresh"));
    automatic->click();
    ASSERT_TRUE(view->timer()->isActive());
    EXPECT_EQ(view->timer()->interval(), 5000);
    auto *typing = new QWidget;
    auto *box = new QLineEdit(typing);
    host.area.addSubWindow(typing)->show();
    host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(typing->parentWidget()));
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    const auto expectShown = [&](const QStringList &numbers, const QStringList &places) {
        EXPECT_EQ(column(view, 2), numbers);
        EXPECT_EQ(column(view, 0), places);
        EXPECT_EQ(statusLine(view), QString());
        EXPECT_EQ(host.area.activeSubWindow(), typing->parentWidget());
        EXPECT_EQ(QApplication::focusWidget(), box);
    };

    // #105 finishes first in her class, ahead of #104.
    bookAsTheLiveLink(105, 2450000);
    tick(view);
    const QStringList numbers{"103", "101", "105", "102", "104"};
    expectShown(numbers, {"0 (00:00:01)", "1 (00:40:00)", "1 (00:40:50)", "2 (00:41:40)", "2 (00:45:00)"});

    // A run holds the file: what it wrote may yet be taken back.
    {
        dao::Transaction held(race.db());
        bookAsTheLiveLink(102, 2300000);
        tick(view);
        expectShown(numbers, {"0 (00:00:01)", "1 (00:40:00)", "1 (00:40:50)", "2 (00:41:40)", "2 (00:45:00)"});
        held.commit();
    }
    tick(view);
    expectShown({"103", "102", "101", "105", "104"},
                {"0 (00:00:01)", "1 (00:38:20)", "2 (00:40:00)", "1 (00:40:50)", "2 (00:45:00)"});

    // Nothing owed: the places stay as stored, even one that is wrong.
    run("UPDATE Wertung SET WT_Platz = 9 WHERE WT_REF = 4");
    run("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
        "BEGIN SELECT RAISE(ABORT, 'voll'); END");
    tick(view);
    expectShown({"103", "102", "101", "105", "104"},
                {"0 (00:00:01)", "1 (00:38:20)", "2 (00:40:00)", "1 (00:40:50)", "9 (00:45:00)"});
    EXPECT_TRUE(ui->shown().empty());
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

// GIVEN a read or a ranking that fails, WHEN the timer fires twice, THEN no
// box shows (an unscripted one fails the test): the status line says it once
// and the rows shown stay; the timer goes on, and its first pass after the
// fault has gone clears the line. "&Auffrischen", asked by the user, says its
// failure in a box.
TEST_F(FinishOrderView, ATimerPassThatFailsSaysSoOnceInTheStatusLineNeverInABox)
{
    const QString query = QStringLiteral("pS_GetGesEinlB");
    const QString querySql = race->queryDef(query).sql();
    const struct {
        const char *name;
        std::function<void()> fault;
        std::function<void()> mend;
        QString line;
        QStringList placesShown; // #101, #102, #104 while it fails
    } cases[] = {
        {"the read fails",
         [&] { race->deleteQueryDef(query); },
         [&] { race->createQueryDef(query, querySql); },
         QStringLiteral("Der Einlauf konnte nicht aufgefrischt werden, er zeigt den Stand von 10:00:00: "),
         {"1 (00:40:00)", "2 (00:41:40)", "1 (00:45:00)"}},
        {"the ranking fails",
         [&] {
             run("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                 "BEGIN SELECT RAISE(ABORT, 'voll'); END");
         },
         [&] { run("DROP TRIGGER refuse_place"); },
         QStringLiteral("Die Platzierungen konnten nicht berechnet werden; die angezeigten Plätze sind noch nicht "
                        "richtig. "),
         // #102 booked faster than #101, not ranked: the stored places.
         {"1 (00:40:00)", "2 (00:38:20)", "1 (00:45:00)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *view = open<frmStatEinlauf>();
        chooseRace(view, 1);
        control<QCheckBox>(view, QStringLiteral("chkRefresh"))->click();
        const auto placesOf = [&](const QStringList &numbers) {
            QStringList places;
            for (const QString &number : numbers)
                places << column(view, 0).value(column(view, 2).indexOf(number));
            return places;
        };

        const std::size_t boxesBefore = ui->shown().size() + ui->errors().size();
        bookAsTheLiveLink(102, 2300000);
        c.fault();
        tick(view);
        const QString said = statusLine(view);
        ASSERT_TRUE(said.startsWith(c.line)) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1Char('\n')));
        tick(view);
        EXPECT_EQ(statusLine(view), said) << "said once";
        EXPECT_EQ(placesOf({"101", "102", "104"}), c.placesShown);
        EXPECT_EQ(ui->shown().size() + ui->errors().size(), boxesBefore);
        EXPECT_TRUE(view->timer()->isActive());

        c.mend();
        tick(view);
        EXPECT_EQ(statusLine(view), QString());
        EXPECT_EQ(placesOf({"101", "102", "104"}), (QStringList{"2 (00:40:00)", "1 (00:38:20)", "1 (00:45:00)"}));

        c.fault();
        bookAsTheLiveLink(102, 2550000);
        tick(view);
        EXPECT_TRUE(statusLine(view).startsWith(c.line)) << "said again after it was mended";
        ui->answerError();
        press(view, QStringLiteral("cmdRefresh"));
        EXPECT_TRUE(ui->allAnswersUsed()) << "the user's refresh says it in a box";
        c.mend();
        closeWindow(view);
    }
}

TEST_F(FinishOrderView, WithoutACurrentEventNothingOfAnyEventShows)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *view = open<frmStatEinlauf>();
    EXPECT_EQ(control<widgets::DataCombo>(view, QStringLiteral("cboLauf"))->rows(), 1);
    EXPECT_EQ(grid(view)->rowCount(), 0);
    EXPECT_EQ(treeLines(view), QStringList());
}

// GIVEN two events "Stadtlauf" at two places WHEN the view opens on one and
// another is made current THEN the view names the event it lists, with its
// place, and keeps naming it; renamed meanwhile, it shows the new name, gone,
// "-???-".
TEST_F(FinishOrderView, NamesTheEventItListsToldApartFromAnotherOfItsName)
{
    run("UPDATE Veranstaltung SET VA_Name = 'Stadtlauf', VA_Ort = '20095/Hamburg' WHERE VA_REF = 2");
    auto *view = open<frmStatEinlauf>();
    auto *event = control<widgets::DataCombo>(view, QStringLiteral("cboVeranstaltung"));
    EXPECT_EQ(event->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_FALSE(event->isEnabled());

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    host.activateAgain(view);
    EXPECT_EQ(event->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(boxText(view, 3), QStringLiteral("1"));

    run("UPDATE Veranstaltung SET VA_Name = 'Citylauf' WHERE VA_REF = 1");
    host.activateAgain(view);
    EXPECT_EQ(event->text(), QStringLiteral("Citylauf"));

    run("DELETE FROM Zwischenzeit");
    run("DELETE FROM Wertung WHERE LA_REF IN (1, 2)");
    run("DELETE FROM Disziplin WHERE KL_REF <> 4");
    run("DELETE FROM Altersklasse WHERE KL_REF <> 4");
    run("DELETE FROM Lauf WHERE VA_REF = 1");
    run("DELETE FROM Veranstaltung WHERE VA_REF = 1");
    host.activateAgain(view);
    EXPECT_EQ(event->text(), QStringLiteral("-?\?\?-"));
}

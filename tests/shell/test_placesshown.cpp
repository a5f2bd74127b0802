#include "core/lastuser.h"
#include "db/placement.h"
#include "online/livelink.h"
#include "people/frmPrefsWT.h"
#include "platform/base/settings.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "printcenter/frmDruckerei.h"
#include "printcenter/labelseam.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmShowWertung.h"
#include "raceday/frmWertungErfassen.h"
#include "reports/frmStatDisziplin.h"
#include "reports/frmStatEinlauf.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <functional>

namespace {

// Times booked by the live link while no results screen is open: nothing
// ranks them, and the file marks their classes as owing their places. In
// event 1, #102 (entry 2) runs 38:20, faster than #101 (40:00, place 1), and
// #105 (entry 5, no time yet) 44:10, faster than #104 (45:00, place 1). In
// event 2 the new entry 10 (#102) runs 38:20, faster than #101 (entry 9,
// place 1). Each window or run that shows places must show those of the
// ranking. A file, a main window's area and the scripted boxes per case.
// Without marks (marksKnown false) the file is one whose upgrade could not add
// them: nothing tells what a booking left unranked.
struct RaceDay {
    explicit RaceDay(bool marksKnown = true) : marksKnown(marksKnown)
    {
        race.addEntry({10, 3, 4, 5, 1, 102, 0, 0, 0});
        PRJ_SetPlatzierung(nullptr, false, 1);
        PRJ_SetPlatzierung(nullptr, false, 2);
        if (!marksKnown)
            dropOwedRankingMarks(race.db());
    }
    ~RaceDay() { setLabelPrinter(nullptr); }

    // One pass of the live link over a log with these lines, into the event
    // made current meanwhile; no results screen re-ranks.
    void book(qint32 event, const QByteArray &lines)
    {
        const QString before = currentEventText();
        setCurrentEvent(event);
        const QString log = folder.filePath(QStringLiteral("stoppuhr.log"));
        writePlain(log, lines);
        LineLog lineLog;
        LiveLink link;
        const LivePassOutcome outcome = link.pass(log, LiveSending{}, lineLog, LiveLink::Hooks{});
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), before);
        EXPECT_EQ(outcome.booked, lines.count('\n')) << lineLog.lines.join(QLatin1Char('\n')).toStdString();
    }
    void bookEvent1()
    {
        book(1, "1;2300000;2290000;102;T1\r\n1;2650000;2640000;105;T2\r\n");
        EXPECT_EQ(owedMarks(), (marksKnown ? QStringList{"1:1", "1:2"} : QStringList{}));
    }
    static void setCurrentEvent(qint32 event)
    {
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::number(event));
    }
    // None in a file without marks.
    QStringList owedMarks()
    {
        if (!marksKnown)
            return {};
        return rows(race.db(),
                    QStringLiteral("SELECT VA_REF || ':' || KL_REF FROM PlatzierungOffen ORDER BY VA_REF, KL_REF"));
    }

    template <typename W> W *open(int id, W *w)
    {
        PRJ_ShowDialogWindow(id, w);
        return w;
    }
    void activate(QWidget *w) { host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget())); }

    bool marksKnown;
    QTemporaryDir folder;
    ScriptedUiGuard ui;
    RaceDayFixture race;
    WindowHost host;
};

// The cells of a grid's column in the rows whose key column holds each key.
QStringList cellsOf(widgets::DataGrid *grid, int keyColumn, int column, const QStringList &keys)
{
    QStringList cells;
    for (const QString &key : keys) {
        QString cell = QStringLiteral("none");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, keyColumn) == key)
                cell = grid->cellText(r, column);
        cells << cell;
    }
    return cells;
}

const QStringList kShownNumbers{"102", "101", "105", "104"};

// #102, #101, #105, #104 in the results screen's grid.
QStringList resultsScreenPlaces(QWidget *w)
{
    return cellsOf(control<widgets::DataGrid>(w, QStringLiteral("dbgWT")), ColStartNr, ColPlatz, kShownNumbers);
}

// The same in the finish-order view ("Platz" with the time behind it, "Start Nr.").
QStringList finishOrderPlaces(QWidget *w)
{
    QStringList places = cellsOf(control<widgets::DataGrid>(w, QStringLiteral("dbgEinlauf")), 2, 0, kShownNumbers);
    for (QString &place : places)
        place = place.section(QLatin1Char(' '), 0, 0);
    return places;
}

// "Platz:" of the quick look-up for each number typed and entered.
QStringList lookedUpPlaces(QWidget *w)
{
    QStringList places;
    QLineEdit *box = control<QLineEdit>(w, QStringLiteral("edtEingStartNr"));
    for (const QString &number : kShownNumbers) {
        box->selectAll();
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
        places << boxText(w, 29);
    }
    return places;
}

const QStringList kRanked{"1", "2", "1", "2"};

// GIVEN times booked with no results screen open, WHEN a window that shows
// places is opened, refreshed, asked (a look-up, a statistics run, a label
// run) or reloaded by its timer, THEN it shows the places of the ranking, not
// the stored ones of before.
void expectEveryWindowAndRunToShowRankedPlaces(bool marksKnown)
{
    const struct {
        const char *name;
        std::function<QStringList(RaceDay &)> shown;
        QStringList expected;
    } cases[] = {
        {"the results screen opened",
         [](RaceDay &day) {
             day.bookEvent1();
             return resultsScreenPlaces(day.open(40130, new frmWertungErfassen));
         },
         kRanked},
        {"the results screen refreshed",
         [](RaceDay &day) {
             frmWertungErfassen *w = day.open(40130, new frmWertungErfassen);
             day.bookEvent1();
             press(w, QStringLiteral("cmdRefresh"));
             return resultsScreenPlaces(w);
         },
         kRanked},
        {"the results screen activated again",
         [](RaceDay &day) {
             frmWertungErfassen *w = day.open(40130, new frmWertungErfassen);
             auto *other = new QWidget;
             day.host.area.addSubWindow(other)->show();
             day.activate(other);
             day.bookEvent1();
             day.activate(w);
             return resultsScreenPlaces(w);
         },
         kRanked},
        {"the quick look-up",
         [](RaceDay &day) {
             day.bookEvent1();
             return lookedUpPlaces(day.open(80020, new frmShowWertung));
         },
         kRanked},
        {"the discipline statistics: finishers of \"10 km Lauf\"",
         [](RaceDay &day) {
             day.bookEvent1();
             frmStatDisziplin *w = day.open(50040, new frmStatDisziplin);
             return cellsOf(control<widgets::DataGrid>(w, QStringLiteral("dbgStatistik")), 0, 2,
                            {QStringLiteral("10 km Lauf")});
         },
         {"4"}},
        {"the finish-order view opened",
         [](RaceDay &day) {
             day.bookEvent1();
             return finishOrderPlaces(day.open(80050, new frmStatEinlauf));
         },
         kRanked},
        {"the finish-order view refreshed after another event was made current",
         [](RaceDay &day) {
             frmStatEinlauf *w = day.open(80050, new frmStatEinlauf);
             day.bookEvent1();
             RaceDay::setCurrentEvent(2);
             press(w, QStringLiteral("cmdRefresh"));
             return finishOrderPlaces(w);
         },
         kRanked},
        {"the finish-order view's timer after another event was made current",
         [](RaceDay &day) {
             frmStatEinlauf *w = day.open(80050, new frmStatEinlauf);
             day.bookEvent1();
             RaceDay::setCurrentEvent(2);
             w->tmrRefresh_Timer();
             return finishOrderPlaces(w);
         },
         kRanked},
        {"the entries of every event",
         [](RaceDay &day) {
             day.bookEvent1();
             frmPrefsWT *w = day.open(40090, new frmPrefsWT);
             return cellsOf(control<widgets::DataGrid>(w, QStringLiteral("dbgWT")), 0, 5, {"2", "1", "5", "4"});
         },
         kRanked},
        {"labels of another event, all its races",
         [](RaceDay &day) {
             day.book(2, "1;2300000;2290000;102;T1\r\n");
             // The places as the label run reads them: entry 10 (#102), then 9 (#101).
             QStringList atRun;
             setLabelPrinter([&](vsp::Document &, ListPrintState &, const LabelRun &, bool &) {
                 atRun = rows(day.race.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF IN (10, 9) "
                                                            "ORDER BY WT_REF DESC"));
             });
             frmDruckerei *w = day.open(70010, new frmDruckerei);
             const auto set = [w](const char *box, const char *text) {
                 control<widgets::KeyBox>(w, QString::fromLatin1(box))->setText(QString::fromLatin1(text));
             };
             set("edtVA_Index_100", "2");
             set("edtLA_Index_100", "0");
             set("edtKL_Index_100", "0");
             set("edtTN_Index_100", "0");
             set("edtUK_Index_100", "");
             set("edtLB_Index_100", "5");
             bool printed = false;
             EXPECT_TRUE(w->PrintUrkundenEtiketten(printed, 3, QStringLiteral("a")));
             return atRun;
         },
         {"1", "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RaceDay day(marksKnown);
        EXPECT_EQ(c.shown(day).join(QLatin1Char(',')).toStdString(), c.expected.join(QLatin1Char(',')).toStdString());
        EXPECT_TRUE(day.owedMarks().isEmpty());
    }
}

} // namespace

TEST(PlacesShown, EveryWindowAndRunRanksWhatItsEventOwesBeforeItShowsPlaces)
{
    expectEveryWindowAndRunToShowRankedPlaces(true);
}

// The same in a file whose owed rankings are unknown: each event with a time
// owes its whole ranking wherever a window or run asks.
TEST(PlacesShown, InAFileWithoutMarksEveryWindowAndRunRanksItsWholeEventBeforeItShowsPlaces)
{
    expectEveryWindowAndRunToShowRankedPlaces(false);
}

// GIVEN a ranking of what the event owes that fails (the file refuses the
// places), WHEN the results screen opens, is activated and refreshed, THEN it
// says so once and shows the places the file holds, the marks stay, and the
// next refresh after the fault is gone shows the ranking.
TEST(PlacesShown, ARankingThatFailsIsSaidOnceAndTheStoredPlacesShow)
{
    RaceDay day;
    day.bookEvent1();
    day.race->execute(QStringLiteral("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                     "BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    day.ui->answerMessage(ui::Ok, QStringLiteral("Die Platzierungen konnten nicht berechnet werden"));
    frmWertungErfassen *w = day.open(40130, new frmWertungErfassen);
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(resultsScreenPlaces(w).join(QLatin1Char(',')).toStdString(), "2,1,0,1");
    EXPECT_EQ(day.owedMarks().size(), 2);
    ASSERT_TRUE(day.ui->allAnswersUsed());
    // The reason follows the sentence, as the error dialog names it.
    EXPECT_EQ(day.ui->messages().size(), 1u);
    EXPECT_TRUE(day.ui->messages().back().contains(QStringLiteral("\n\nDatenbankfehler")));

    day.race->execute(QStringLiteral("DROP TRIGGER refuse_place"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(resultsScreenPlaces(w).join(QLatin1Char(',')).toStdString(), "1,2,1,2");
    EXPECT_TRUE(day.owedMarks().isEmpty());
}

#include "onlinetesting.h"

#include "online/livelink.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmShowWertung.h"
#include "raceday/frmWertungErfassen.h"
#include "raceday/frmZeitSchnelleingabe.h"
#include "support/tablereads.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <functional>

namespace {

// The live link books start number 57 (entry 10 of the current event) while
// the results screen is open. Nothing is sent to the portal.
class LiveBookingWithTheResultsScreen : public OnlineWindowTest {
protected:
    void SetUp() override
    {
        race.addEntry({10, 1, 1, 1, 7, 57, 0, 0, 0});
        settings::SaveSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey, logPath());
        OnlineWindowTest::SetUp();
        control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(false);
        control<QSlider>(window, QStringLiteral("sliDirektInterval"))->setValue(5);
        screen = new frmWertungErfassen;
        PRJ_ShowDialogWindow(40130, screen);
        QCoreApplication::processEvents();
    }

    QString logPath() const { return folder.filePath(QStringLiteral("stoppuhr.log")); }
    // A tick of the live link's timer.
    void pass() { window->timDirekt_Timer(); }
    QString shownGross(int wtRef)
    {
        auto *grid = control<widgets::DataGrid>(screen, QStringLiteral("dbgWT"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, ColRef) == QString::number(wtRef))
                return grid->cellText(r, ColZeit);
        return QString();
    }
    QStringList errorLines() const { return logLines().filter(QRegularExpression(QStringLiteral("^-E-"))); }

    QTemporaryDir folder;
    frmWertungErfassen *screen = nullptr;
};

} // namespace

// GIVEN the results screen open and another window in front, its box holding
// the keyboard, WHEN the live link books three lines (each re-ranking the
// screen), THEN the screen shows the booked time, and the focus, the active
// window and the window order stay as the user left them: what is typed next
// lands in that box (not on the screen's "Einfügen", where a blank would
// start a new entry).
TEST_F(LiveBookingWithTheResultsScreen, KeepsTheKeyboardTheActiveWindowAndTheWindowOrder)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> front; // the window the user types in
        const char *box;
    };
    const Case cases[] = {
        {"the quick time entry",
         [] {
             auto *w = new frmZeitSchnelleingabe;
             PRJ_ShowDialogWindow(80030, w);
             return w;
         },
         "edtEingStartNr"},
        {"the quick look-up",
         [] {
             auto *w = new frmShowWertung;
             PRJ_ShowDialogWindow(80020, w);
             return w;
         },
         "edtEingStartNr"},
        {"the results screen itself", [this] { return static_cast<QWidget *>(screen); }, "edtTN_Zusatzinfo"},
    };
    int stamp = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *front = c.front();
        host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(front->parentWidget()));
        QCoreApplication::processEvents();
        QWidget *box = control<QWidget>(front, QString::fromLatin1(c.box));
        box->setFocus();
        // The caret at the end, where the keys typed next go.
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->end(false);
        else
            static_cast<QPlainTextEdit *>(box)->moveCursor(QTextCursor::End);
        const auto typed = [box] {
            if (auto *line = qobject_cast<QLineEdit *>(box))
                return line->text();
            return static_cast<QPlainTextEdit *>(box)->toPlainText();
        };
        const QString before = typed();
        QMdiSubWindow *active = host.area.activeSubWindow();
        ASSERT_EQ(active, front->parentWidget());
        ASSERT_EQ(QApplication::focusWidget(), box);
        const QList<QMdiSubWindow *> order = host.area.subWindowList(QMdiArea::StackingOrder);

        QByteArray lines;
        for (int i = 0; i < 3; ++i) {
            ++stamp;
            lines += QByteArray("7;") + QByteArray::number(1'800'000 + 1000 * stamp) + ";0;57;T" +
                     QByteArray::number(stamp) + "\r\n";
        }
        writePlain(logPath(), lines);
        pass();
        EXPECT_EQ(shownGross(10), RaceDayFixture::timeText(1'800'000 + 1000 * stamp)) << "the screen was refilled";
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(host.area.activeSubWindow(), active);
        EXPECT_EQ(host.area.subWindowList(QMdiArea::StackingOrder), order);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
        EXPECT_EQ(typed(), before + QStringLiteral("42"));
        EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(ui->shown().empty());
}

// GIVEN the results screen open, WHEN its read of the booked entry fails during
// the live link's re-rank, THEN no box comes up in front of the user: the link's
// log names the failure in one line, and the booking stands.
TEST_F(LiveBookingWithTheResultsScreen, AFailedReadOfTheReRankIsOneLogLineAndNoBox)
{
    race->createQueryDef(QStringLiteral("pS_WertErf_Alles"),
                         QStringLiteral("PARAMETERS iWT_REF Long;\nSELECT * FROM Verloren WHERE WT_REF = iWT_REF;"));
    writePlain(logPath(), "7;1800000;0;57;T1\r\n");
    pass();
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_TRUE(ui->errors().empty());
    ASSERT_EQ(errorLines().size(), 1) << logLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10")).toLongLong(),
              1'800'000);
    EXPECT_EQ(shownGross(10), QStringLiteral("00:30:00"));
}

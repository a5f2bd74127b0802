/*
 * Checks the life of the progress window, from SD_InitProgress through SD_StepProgress to
 * SD_CloseProgress, along with the scope guards ui::Progress and ui::InfoShown and the showing of
 * a panel in an ordinary window. The progress window is shared by all callers and found through
 * SD_ProgressWindow, so the tests that use it begin with a CloseProgressAfterTest. Its destructor
 * cleans up even when an ASSERT leaves the test early.
 */
#include "gui/formlook.h"
#include "gui/frmInfo.h"
#include "gui/frmWorking.h"
#include "gui/programwindows.h"
#include "platform/base/apptitle.h"
#include "platform/base/ui.h"
#include "support/windowtesting.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The progress routines reach the window through the ui services.
struct CloseProgressAfterTest {
    CloseProgressAfterTest() { installProgramWindows(); }
    ~CloseProgressAfterTest()
    {
        // Has to come before the uninstalling, since closing still goes through the installed
        // services.
        SD_CloseProgress();
        uninstallProgramWindows();
    }
};

} // namespace

TEST(Progress, ThreeStepsCountTotalFirstAndClose)
{
    CloseProgressAfterTest cleanup;
    SD_InitProgress(3);
    frmWorking *w = SD_ProgressWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->panel()->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(w->bar()->value(), 0);

    QStringList captions;
    // The caption reads total first, then steps done, so the first step of three shows (3/1).
    for (int i = 0; i < 4; ++i) { // the fourth step goes beyond the total
        SD_StepProgress();
        captions << w->caption();
    }
    EXPECT_EQ(
        captions,
        (QStringList{QStringLiteral("Bearbeitung läuft ... (3/1)"), QStringLiteral("Bearbeitung läuft ... (3/2)"),
                     QStringLiteral("Bearbeitung läuft ... (3/3)"), QStringLiteral("Bearbeitung läuft ... (3/3)")}));
    EXPECT_EQ(w->bar()->value(), w->bar()->maximum());

    // A QPointer turns null when its object is deleted, so this tells a deleted window from one
    // that is merely hidden.
    QPointer<frmWorking> guard = w;
    SD_CloseProgress();
    EXPECT_EQ(SD_ProgressWindow(), nullptr);
    EXPECT_TRUE(guard.isNull());
}

// A loop of many short steps: the count is right after every step, but the
// window is painted now and then, and once more at the last step, instead of
// after each (painting cost more than the work of a step).
TEST(Progress, ManyShortStepsPaintNowAndThenAndTheLastStepShows)
{
    CloseProgressAfterTest cleanup;
    constexpr int kSteps = 2000;
    SD_InitProgress(kSteps);
    frmWorking *w = SD_ProgressWindow();
    ASSERT_NE(w, nullptr);
    // Set up after the window is open, to count the paint events from here on.
    EventCount painted(w->panel(), {QEvent::Paint});
    // Makes 1999 steps and leaves the last one for the check below. Fewer than 200 paints are
    // allowed for them.
    for (int i = 1; i < kSteps; ++i)
        SD_StepProgress();
    EXPECT_EQ(w->caption(), QStringLiteral("Bearbeitung läuft ... (2000/1999)"));
    EXPECT_LT(painted.count, kSteps / 10);
    const int before = painted.count;
    // The last step must paint within the call itself, as no event loop runs before the count is
    // checked.
    SD_StepProgress();
    EXPECT_GT(painted.count, before);
    EXPECT_EQ(w->bar()->value(), kSteps);
}

TEST(Progress, ZeroAndNegativeStepCountsAreAccepted)
{
    // A negative total is treated as 0, and a step beyond it is not counted, so both cases show
    // (0/0).
    for (int steps : {0, -5}) {
        SCOPED_TRACE(steps);
        CloseProgressAfterTest cleanup;
        SD_InitProgress(steps);
        frmWorking *w = SD_ProgressWindow();
        ASSERT_NE(w, nullptr);
        SD_StepProgress();
        EXPECT_EQ(w->caption(), QStringLiteral("Bearbeitung läuft ... (0/0)"));
        // A determinate bar, not the endless busy bar of an empty range.
        EXPECT_GT(w->bar()->maximum(), w->bar()->minimum());
    }
}

TEST(Progress, OpeningAgainKeepsTheWindowAndRestartsTheBar)
{
    CloseProgressAfterTest cleanup;
    SD_InitProgress(5);
    frmWorking *first = SD_ProgressWindow();
    SD_StepProgress();
    SD_StepProgress();
    SD_InitProgress(250);
    EXPECT_EQ(SD_ProgressWindow(), first);
    EXPECT_EQ(first->bar()->value(), 0);
    // Counting starts again at 0: a count kept from the first run would end at 19 instead of 17.
    for (int i = 0; i < 17; ++i)
        SD_StepProgress();
    EXPECT_EQ(first->caption(), QStringLiteral("Bearbeitung läuft ... (250/17)"));
}

// A step without a window must not open one.
TEST(Progress, ClosingWithoutWindowAndStepsWithoutWindowDoNothing)
{
    CloseProgressAfterTest cleanup;
    SD_CloseProgress();
    SD_StepProgress();
    EXPECT_EQ(SD_ProgressWindow(), nullptr);
}

TEST(Progress, GuardClosesTheWindowWhenTheLoopFails)
{
    CloseProgressAfterTest cleanup;
    try {
        ui::Progress progress(10);
        progress.step();
        ASSERT_NE(SD_ProgressWindow(), nullptr);
        // The guard is destroyed while the exception leaves the block, so the window is already
        // gone when the handler is reached.
        throw std::runtime_error("Abbruch");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(SD_ProgressWindow(), nullptr);
}

TEST(Progress, HidingAnotherPanelLeavesItsWindowOpen)
{
    QWidget window;
    window.resize(400, 300);
    auto *panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("sspDruck"));
    panel->resize(100, 50);
    // The test never shows the window itself. A child counts as visible only when its window is,
    // so PRJ_ShowPanel must show both.
    PRJ_ShowPanel(panel, &window);
    EXPECT_TRUE(panel->isVisible());
    // Centred in the window: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    EXPECT_EQ(panel->pos(), QPoint(150, 125));
    PRJ_HidePanel(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(window.isVisible());
}

TEST(InfoWindow, ShowsTheTextItIsGivenAndHidesAgain)
{
    CloseProgressAfterTest windows;
    {
        // The window stays up as long as this object lives, which is why it has a block of its
        // own.
        ui::InfoShown shown(QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!"));
        frmInfo *info = infoWindow();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isVisible());
        QLabel *label = info->lblInfo();
        EXPECT_EQ(label->text(), QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!"));
        // Whatever fonts the system has, the text fits the label.
        const QRect needed = label->fontMetrics().boundingRect(QRect(QPoint(0, 0), label->size()),
                                                               Qt::AlignCenter | Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.height(), label->height());
        EXPECT_EQ(info->windowTitle(), appTitle());
    }
    // The info window is hidden and still exists, unlike the progress window, which is deleted on
    // closing.
    EXPECT_FALSE(infoWindow()->isVisible());
}

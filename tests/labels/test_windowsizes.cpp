/*
 * Checks that the windows from labelsWindows() fit the main window's workspace, with race-day data
 * behind them.
 */
#include "labels/labelswindows.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/windowtesting.h"

TEST(WindowSizes, EveryWindowFitsTheWorkspaceOfA1024By768MainWindow)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    expectWindowsFit(host, labelsWindows());
}

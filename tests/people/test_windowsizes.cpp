#include "people/peoplewindows.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/windowtesting.h"

TEST(WindowSizes, EveryWindowFitsTheWorkspaceOfA1024By768MainWindow)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    // The associations window offers the predefined list to an empty table.
    ui->answerMessage(ui::No, QStringLiteral("Soll die vordefinierten"));
    expectWindowsFit(host, peopleWindows());
}

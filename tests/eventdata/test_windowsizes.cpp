#include "eventdata/eventdatawindows.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/windowtesting.h"

TEST(WindowSizes, EveryWindowFitsTheWorkspaceOfA1024By768MainWindow)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    // The predefined class and discipline lists are not in the test's program folder.
    for (const char *missing :
         {"Keine vordefinierte Altersklassen-Datei", "Klassenliste konnte nicht", "Keine vordefinierte Disziplin-Datei",
          "Disziplinliste konnte nicht", "Keine vordefinierte Disziplin-Datei"})
        ui->answerMessage(ui::Ok, QString::fromUtf8(missing));
    expectWindowsFit(host, eventdataWindows());
}

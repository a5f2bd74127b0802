#include "certificates/certificateswindows.h"
#include "core/programfolder.h"
#include "eventdata/eventdatawindows.h"
#include "export/exportwriters.h"
#include "imports/importswindows.h"
#include "labels/hardcopy.h"
#include "labels/labelprint.h"
#include "labels/labelswindows.h"
#include "online/onlinewindows.h"
#include "people/peoplewindows.h"
#include "printcenter/printcenterwindows.h"
#include "raceday/racedaywindows.h"
#include "reports/reportswindows.h"
#include "shell/startup.h"
#include "shell/update.h"

int main(int argc, char **argv)
{
    MerixApplication app(argc, argv);
    setTestMode(isTestModeCommandLine(QCoreApplication::arguments().mid(1)));
    installProgramUpdate();
    installExportWriters();
    installLabelPrinter();
    std::vector<WindowEntry> windows;
    for (const std::vector<WindowEntry> &offered :
         {eventdataWindows(), peopleWindows(), racedayWindows(), printcenterWindows(), certificatesWindows(),
          importsWindows(), labelsWindows(), reportsWindows(), onlineWindows()})
        windows.insert(windows.end(), offered.begin(), offered.end());
    return runMerix(windows, {.printerInstalled = {}, .hardcopy = HC_PrintForm});
}

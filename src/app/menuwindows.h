#pragma once

#include "certificates/certificateswindows.h"
#include "eventdata/eventdatawindows.h"
#include "imports/importswindows.h"
#include "labels/labelswindows.h"
#include "online/onlinewindows.h"
#include "people/peoplewindows.h"
#include "printcenter/printcenterwindows.h"
#include "raceday/racedaywindows.h"
#include "reports/reportswindows.h"
#include "shell/exchangewindows.h"
#include "shell/settingsdialogs.h"

#include <vector>

// Every window the main window opens by a command: the subsystems' and the
// shell's settings and master-data windows. The program registers this list,
// and the tests that walk the program's windows take it from here.
inline std::vector<WindowEntry> menuWindows()
{
    std::vector<WindowEntry> windows;
    for (const std::vector<WindowEntry> &offered :
         {eventdataWindows(), peopleWindows(), racedayWindows(), printcenterWindows(), certificatesWindows(),
          importsWindows(), labelsWindows(), reportsWindows(), onlineWindows(), settingsWindows(), exchangeWindows()})
        windows.insert(windows.end(), offered.begin(), offered.end());
    return windows;
}

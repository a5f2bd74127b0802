#include "raceday/racedaywindows.h"

#include "core/commandids.h"
#include "raceday/frmWertungErfassen.h"

std::vector<WindowEntry> racedayWindows()
{
    return {
        {{cmd::ResultsScreen}, [] { return static_cast<QWidget *>(new frmWertungErfassen); }},
    };
}

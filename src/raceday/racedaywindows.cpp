/*
 * Pairs each race-day command id with a factory; a window is built, without a parent, when its
 * factory is called, and the casts give the lambdas the common return type QWidget pointer.
 */
#include "raceday/racedaywindows.h"

#include "core/commandids.h"
#include "raceday/frmFehlerpunkteSchnelleingabe.h"
#include "raceday/frmShowWertung.h"
#include "raceday/frmWertungErfassen.h"
#include "raceday/frmZeitSchnelleingabe.h"

std::vector<WindowEntry> racedayWindows()
{
    return {
        {{cmd::ResultsScreen}, [] { return static_cast<QWidget *>(new frmWertungErfassen); }},
        {{cmd::QuickLookUp}, [] { return static_cast<QWidget *>(new frmShowWertung); }},
        {{cmd::QuickTimeEntry}, [] { return static_cast<QWidget *>(new frmZeitSchnelleingabe); }},
        {{cmd::QuickMissedShots}, [] { return static_cast<QWidget *>(new frmFehlerpunkteSchnelleingabe); }},
    };
}

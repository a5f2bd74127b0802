/*
 * Pairs the command ids of the event-structure windows with functions that create them.
 */
#include "eventdata/eventdatawindows.h"

#include "core/commandids.h"
#include "eventdata/frmPrefsDI.h"
#include "eventdata/frmPrefsKL.h"
#include "eventdata/frmPrefsLA.h"
#include "eventdata/frmPrefsMA.h"
#include "eventdata/frmPrefsVA.h"
#include "eventdata/frmVEuebersicht.h"

std::vector<WindowEntry> eventdataWindows()
{
    // No window is built here: each function makes a new one whenever it is called. The cast gives
    // the lambdas one common return type.
    return {
        {{cmd::Events}, [] { return static_cast<QWidget *>(new frmPrefsVA); }},
        {{cmd::Races}, [] { return static_cast<QWidget *>(new frmPrefsLA); }},
        {{cmd::AgeClasses}, [] { return static_cast<QWidget *>(new frmPrefsKL); }},
        {{cmd::Disciplines}, [] { return static_cast<QWidget *>(new frmPrefsDI); }},
        {{cmd::EventOverview}, [] { return static_cast<QWidget *>(new frmVEuebersicht); }},
        {{cmd::TeamDefinitions}, [] { return static_cast<QWidget *>(new frmPrefsMA); }},
    };
}

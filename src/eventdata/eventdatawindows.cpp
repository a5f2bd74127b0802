#include "eventdata/eventdatawindows.h"

#include "core/commandids.h"
#include "eventdata/frmPrefsMA.h"
#include "eventdata/frmPrefsVA.h"

std::vector<WindowEntry> eventdataWindows()
{
    return {
        {{cmd::Events}, [] { return static_cast<QWidget *>(new frmPrefsVA); }},
        {{cmd::TeamDefinitions}, [] { return static_cast<QWidget *>(new frmPrefsMA); }},
    };
}

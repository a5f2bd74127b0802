#include "eventdata/eventdatawindows.h"

#include "eventdata/frmPrefsMA.h"
#include "eventdata/frmPrefsVA.h"

std::vector<WindowEntry> eventdataWindows()
{
    return {
        {{40010}, [] { return static_cast<QWidget *>(new frmPrefsVA); }},
        {{40120}, [] { return static_cast<QWidget *>(new frmPrefsMA); }},
    };
}

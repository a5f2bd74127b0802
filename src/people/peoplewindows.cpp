#include "people/peoplewindows.h"

#include "core/commandids.h"
#include "people/frmPrefsTN.h"

std::vector<WindowEntry> peopleWindows()
{
    return {
        {{cmd::Participants}, [] { return static_cast<QWidget *>(new frmPrefsTN); }},
    };
}

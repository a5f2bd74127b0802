#include "reports/reportswindows.h"

#include "core/commandids.h"
#include "reports/frmVABericht.h"

std::vector<WindowEntry> reportsWindows()
{
    return {
        {{cmd::EventReport}, [] { return static_cast<QWidget *>(new frmVABericht); }},
    };
}

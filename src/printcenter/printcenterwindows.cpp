/*
 * Supplies the window registry with a factory that creates a new frmDruckerei per call.
 */
#include "printcenter/printcenterwindows.h"

#include "core/commandids.h"
#include "printcenter/frmDruckerei.h"

std::vector<WindowEntry> printcenterWindows()
{
    return {
        {{cmd::PrintCenter}, [] { return static_cast<QWidget *>(new frmDruckerei); }},
    };
}

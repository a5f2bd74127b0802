#include "online/onlinewindows.h"

#include "core/commandids.h"
#include "online/frmExportSerienwertung.h"

std::vector<WindowEntry> onlineWindows()
{
    return {
        {{cmd::SeriesExport}, [] { return static_cast<QWidget *>(new frmExportSerienwertung); }},
    };
}

/*
 * Pairs each command id with a small factory, so no window is built until its factory is called.
 */
#include "online/onlinewindows.h"

#include "core/commandids.h"
#include "online/frmExportSerienwertung.h"
#include "online/frmOnline.h"

std::vector<WindowEntry> onlineWindows()
{
    return {
        {{cmd::Online}, [] { return static_cast<QWidget *>(new frmOnline); }},
        {{cmd::SeriesExport}, [] { return static_cast<QWidget *>(new frmExportSerienwertung); }},
    };
}

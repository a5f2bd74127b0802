/*
 * Builds the table that pairs each command id with a function creating its window, so building the
 * table creates no window yet.
 */
#include "imports/importswindows.h"

#include "core/commandids.h"
#include "imports/frmAnmeldedatei.h"
#include "imports/frmExportStoppuhrStarterList.h"
#include "imports/frmImportFile.h"
#include "imports/frmWertEinlesen.h"
#include "imports/frmWertEinlesenStaffel.h"
#include "imports/frmZunkettEinlesen.h"

std::vector<WindowEntry> importsWindows()
{
    // Each call of an entry's function makes a new window with no parent passed, so the caller has
    // to take ownership of it.
    return {
        {{cmd::RegistrationImport}, [] { return static_cast<QWidget *>(new frmAnmeldedatei); }},
        {{cmd::TextFileImport}, [] { return static_cast<QWidget *>(new frmImportFile); }},
        {{cmd::StarterListExport}, [] { return static_cast<QWidget *>(new frmExportStoppuhrStarterList); }},
        {{cmd::StopwatchImport}, [] { return static_cast<QWidget *>(new frmWertEinlesen); }},
        {{cmd::RelayStopwatchImport}, [] { return static_cast<QWidget *>(new frmWertEinlesenStaffel); }},
        {{cmd::TimeFileImport}, [] { return static_cast<QWidget *>(new frmZunkettEinlesen); }},
    };
}

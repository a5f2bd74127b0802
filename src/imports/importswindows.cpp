#include "imports/importswindows.h"

#include "core/commandids.h"
#include "imports/frmAnmeldedatei.h"
#include "imports/frmExportStoppuhrStarterList.h"
#include "imports/frmImportFile.h"

std::vector<WindowEntry> importsWindows()
{
    return {
        {{cmd::RegistrationImport}, [] { return static_cast<QWidget *>(new frmAnmeldedatei); }},
        {{cmd::TextFileImport}, [] { return static_cast<QWidget *>(new frmImportFile); }},
        {{cmd::StarterListExport}, [] { return static_cast<QWidget *>(new frmExportStoppuhrStarterList); }},
    };
}

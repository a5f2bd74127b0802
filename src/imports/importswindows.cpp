#include "imports/importswindows.h"

#include "core/commandids.h"
#include "imports/frmAnmeldedatei.h"

std::vector<WindowEntry> importsWindows()
{
    return {
        {{cmd::RegistrationImport}, [] { return static_cast<QWidget *>(new frmAnmeldedatei); }},
    };
}

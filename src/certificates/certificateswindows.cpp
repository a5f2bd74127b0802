/*
 * Ties two command ids to one factory that builds a new certificate designer on each call.
 */
#include "certificates/certificateswindows.h"

#include "certificates/designer/frmPrefsUKD.h"
#include "core/commandids.h"

std::vector<WindowEntry> certificatesWindows()
{
    return {
        {{cmd::CertificateSettings, cmd::CertificateSettingsAlias},
         [] { return static_cast<QWidget *>(new frmPrefsUKD); }},
    };
}

/*
 * Pairs the command ids of each settings window, alias included, with a factory that creates the
 * window only when it is called.
 */
#include "shell/settingsdialogs.h"

#include "core/commandids.h"
#include "shell/frmPrefsGrundeinst.h"
#include "shell/frmPrefsListendruck.h"

std::vector<WindowEntry> settingsWindows()
{
    return {
        {{cmd::ListPrintSettings, cmd::ListPrintSettingsAlias},
         [] { return static_cast<QWidget *>(new frmPrefsListendruck); }},
        {{cmd::BasicSettings, cmd::BasicSettingsAlias}, [] { return static_cast<QWidget *>(new frmPrefsGrundeinst); }}};
}

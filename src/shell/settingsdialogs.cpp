#include "shell/settingsdialogs.h"

#include "shell/frmPrefsGrundeinst.h"
#include "shell/frmPrefsListendruck.h"

std::vector<WindowEntry> settingsWindows()
{
    return {{{30011, 4}, [] { return static_cast<QWidget *>(new frmPrefsListendruck); }},
            {{30020, 6}, [] { return static_cast<QWidget *>(new frmPrefsGrundeinst); }}};
}

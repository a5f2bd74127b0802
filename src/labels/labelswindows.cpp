/*
 * Lists the label designer: either of two command ids opens a new frmPrefsLabel.
 */
#include "labels/labelswindows.h"

#include "core/commandids.h"
#include "labels/frmPrefsLabel.h"

std::vector<WindowEntry> labelsWindows()
{
    return {
        {{cmd::LabelSettings, cmd::LabelSettingsAlias}, [] { return static_cast<QWidget *>(new frmPrefsLabel); }},
    };
}

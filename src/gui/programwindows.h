#pragma once

// Puts the program's own windows behind the ui services: the common error dialog
// (frmShowError), the progress window (frmWorking) and the info window (frmInfo).
// Start-up calls it once; tests of these windows call it too.
void installProgramWindows();
// Takes them away again: the services fall back to a plain message box.
void uninstallProgramWindows();

/*
 * Starts the program: the application object must exist before its arguments are read, the
 * installers run before the windows open, and runMerix() supplies the exit code.
 */
#include "core/programfolder.h"
#include "export/exportwriters.h"
#include "labels/hardcopy.h"
#include "labels/labelprint.h"
#include "menuwindows.h"
#include "shell/startup.h"
#include "shell/update.h"

int main(int argc, char **argv)
{
    MerixApplication app(argc, argv);
    setTestMode(isTestModeCommandLine(QCoreApplication::arguments().mid(1)));
    installProgramUpdate();
    installExportWriters();
    installLabelPrinter();
    return runMerix(menuWindows(), {.printerInstalled = {}, .hardcopy = HC_PrintForm});
}

#include "eventdata/eventdatawindows.h"
#include "shell/startup.h"

int main(int argc, char **argv)
{
    MerixApplication app(argc, argv);
    return runMerix(eventdataWindows());
}

#include "imports/importswindows.h"

std::vector<WindowEntry> importsWindows()
{
    return {};
}

#include "printcenter/printcenterwindows.h"

std::vector<WindowEntry> printcenterWindows()
{
    return {};
}

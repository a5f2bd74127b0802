#include "reports/reportswindows.h"

std::vector<WindowEntry> reportsWindows()
{
    return {};
}

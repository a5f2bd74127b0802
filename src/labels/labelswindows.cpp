#include "labels/labelswindows.h"

std::vector<WindowEntry> labelsWindows()
{
    return {};
}

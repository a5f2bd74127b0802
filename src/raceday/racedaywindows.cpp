#include "raceday/racedaywindows.h"

std::vector<WindowEntry> racedayWindows()
{
    return {};
}

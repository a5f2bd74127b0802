#include "people/peoplewindows.h"

std::vector<WindowEntry> peopleWindows()
{
    return {};
}

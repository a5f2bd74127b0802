#include "online/onlinewindows.h"

std::vector<WindowEntry> onlineWindows()
{
    return {};
}

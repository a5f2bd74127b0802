#include "certificates/certificateswindows.h"

std::vector<WindowEntry> certificatesWindows()
{
    return {};
}

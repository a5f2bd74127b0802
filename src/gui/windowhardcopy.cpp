/*
 * Holds the one process-wide hardcopy function: it starts empty, and each set call replaces it.
 */
#include "gui/windowhardcopy.h"

namespace {

WindowHardcopy &installed()
{
    static WindowHardcopy hardcopy;
    return hardcopy;
}

} // namespace

void setWindowHardcopy(WindowHardcopy hardcopy)
{
    installed() = std::move(hardcopy);
}

const WindowHardcopy &windowHardcopy()
{
    return installed();
}

#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The settings windows the command dispatcher opens: the list-printing settings
// (30011, also 4) and the basic settings (30020, also 6).
std::vector<WindowEntry> settingsWindows();

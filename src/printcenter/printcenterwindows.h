#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The print window, by the command ids that open them.
std::vector<WindowEntry> printcenterWindows();

#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of the timing, registration and text imports and of the starter-list export, by the command ids that open
// them.
std::vector<WindowEntry> importsWindows();

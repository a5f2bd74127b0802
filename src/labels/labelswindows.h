#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The label designer, by the command ids that open it.
std::vector<WindowEntry> labelsWindows();

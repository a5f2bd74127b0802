#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The race-day windows: the results screen and the quick entries, by the command ids that open them.
std::vector<WindowEntry> racedayWindows();

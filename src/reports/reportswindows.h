#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of the event report, the statistics and the finish-order view, by the command ids that open them.
std::vector<WindowEntry> reportsWindows();

#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of the online portal exchange and the series export, by the command ids that open them.
std::vector<WindowEntry> onlineWindows();

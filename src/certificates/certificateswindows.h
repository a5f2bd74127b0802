#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The certificate designer, by the command ids that open them.
std::vector<WindowEntry> certificatesWindows();

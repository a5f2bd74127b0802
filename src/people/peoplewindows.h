#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of participants, clubs, associations and entry records, by the command ids that open them.
std::vector<WindowEntry> peopleWindows();

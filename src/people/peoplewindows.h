#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of participants, clubs, associations and entry records that the
// main window opens by command id: 40070 participants.
std::vector<WindowEntry> peopleWindows();

#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of participants, clubs, associations and entry records that the
// main window opens by command id: 40050 associations, 40060 clubs, 40070
// participants, 40090 entry records.
std::vector<WindowEntry> peopleWindows();

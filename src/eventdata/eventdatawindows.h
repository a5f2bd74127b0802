#pragma once

#include "gui/windowregistry.h"

#include <vector>

// The windows of the event structure that the main window opens by command id:
// 40010 events, 40020 races, 40030 age classes, 40040 disciplines,
// 40120 team definitions, 50020 event structure overview.
std::vector<WindowEntry> eventdataWindows();

#pragma once

#include "platform/base/ui.h"

#include <memory>

namespace ui {

// The Qt implementation of the ui services the program installs at its start:
// Qt's message boxes and dialogs, and the program's own windows behind the error
// dialog, progress and info once the window library installed them.
std::unique_ptr<Services> makeQtServices();

} // namespace ui

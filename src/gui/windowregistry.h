#pragma once

#include <QWidget>
#include <functional>
#include <vector>

// The windows a subsystem offers to the main window's command dispatcher: the
// command ids that open it and a factory for a new instance. Each subsystem
// library exposes one function returning its list (e.g. eventdataWindows());
// the program's start registers them all with the main window.
struct WindowEntry {
    std::vector<int> ids;
    std::function<QWidget *()> factory;
};

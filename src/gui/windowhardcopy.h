#pragma once

#include <functional>

class QWidget;

// The printing of a window's screen image (window, client area only, scale
// factor with 0 = fit to the page, orientation, left and top margin in mm, end
// of document). The program's start installs it; windows below the shell reach
// it only here, as the library that prints it stands beside theirs.
using WindowHardcopy = std::function<void(QWidget *window, short clientAreaOnly, double scale, int orientation,
                                          int leftMm, int topMm, bool endDocument)>;

void setWindowHardcopy(WindowHardcopy hardcopy);
// Empty while none is installed.
const WindowHardcopy &windowHardcopy();

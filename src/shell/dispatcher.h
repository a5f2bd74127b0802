#pragma once

#include "gui/windowregistry.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class mdiMerix;

// The commands of the main menu and toolbars that act without a window of their
// own, and the registration of the windows the subsystems offer.

struct DispatcherServices {
    // Whether the system has a printer; the designers and the print center need one.
    std::function<bool()> printerInstalled;
    // Prints the screen image of a window (window, 0, 1.0, 1, 10, 10, true); while
    // none is given the hardcopy command stays disabled.
    std::function<void(QWidget *window, short, double, int, int, int, bool)> hardcopy;
};

// Registers the direct commands with the main window: next-start maintenance,
// stored queries, delete-all and clean-up, printer choice, hardcopy, manual,
// homepage, about window, database chooser; and the printer check before the
// windows that print.
void installDispatcher(mdiMerix &main, DispatcherServices services = {});

// Registers each window with the ids that open it.
void registerWindows(mdiMerix &main, const std::vector<WindowEntry> &windows);

// The manual in the program folder and the maker's homepage.
inline const QString kManualFile = QStringLiteral("Handbuch Merix.pdf");
inline const QString kHomepage = QStringLiteral("https://www.quarvel.example/");

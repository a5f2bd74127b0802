#pragma once

#include "core/logsink.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

namespace widgets {
class DataGrid;
}

// The two sinks the windows hand to the routines below them.

// Reports to the user: a report's message in its message box, a database
// failure in the common error dialog, a plain line in a message box of its own.
class MessageBoxSink final : public LogSink {
public:
    void addLine(const QString &line) override;
    void report(const Report &report) override;
};

// Installs the program's message boxes as userMessages(), the sink every
// routine reports to when a window calls it, and has the user told there,
// once, when a plain settings write could not be kept (settings::
// setUnkeptWriteNotice; said from the event loop once no run holds the
// file). Start-up calls it once.
void installUserMessageBoxes();

// A window's log grid as a bulk run's log: each line one row of its first
// column ("-E-" rows red by the grid's log colouring), the run going on.
class GridLog final : public LogSink {
public:
    explicit GridLog(widgets::DataGrid &grid) : m_grid(grid) {}
    void addLine(const QString &line) override;
    int linesAdded() const { return m_added; }

private:
    widgets::DataGrid &m_grid;
    int m_added = 0;
};

// Prints a window's log grid as it stands; an empty log gets "Nicht zum drucken
// gefunden!" instead, a printing failure the error dialog naming `procedure`.
void printLogGrid(widgets::DataGrid &log, const QString &procedure);

// Ends a save of settings the user is told about: true when every value
// reached the file; else the values are taken back and notSaved is shown with
// the reason under it (a full disk named as one), in a box with the title,
// and false.
bool settingsSaved(settings::CheckedWrites &writes, const QString &notSaved, const QString &title = appTitle());
// That box alone: notSaved with the reason of the fault under it.
void tellNotSaved(const QString &notSaved, const AppError &fault, const QString &title = appTitle());

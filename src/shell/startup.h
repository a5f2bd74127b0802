#pragma once

#include "core/lastuser.h"
#include "gui/windowregistry.h"
#include "platform/base/AppError.h"
#include "shell/dispatcher.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class mdiMerix;

// The start of the program: one instance, the database file found (or chosen),
// maintained, opened, its stored queries installed and its schema upgraded, the
// default records ensured, the saved menu layout loaded. Everything that talks to
// the user goes through ui::services(), so tests script a whole start.

// The application help file and the HTML list template, both in the program folder.
inline QString gHelpFile;
inline QString gTemplatePath;

// The start-up sequence on the main window (not yet shown). Returns when the main
// window may be shown; when the program must end instead it ends it through
// ui::services().endProgram (a refused second instance, a database that cannot
// be opened, the chooser's restart message, "&beenden" in the error dialog).
void MDIForm_Load(mdiMerix &main);

// Opens the database chooser modally: mode 0 on request (Shift at start-up),
// any other mode after a failed start. Schedules a compaction for the next
// maintenance run. Ends the program when a chooser of the failure mode was
// confirmed; otherwise returns whether a path was confirmed.
bool MDI_ShowGetDatabase(int mode);

// What the start-up maintenance did with the work asked for.
struct StartupMaintenance {
    // The last compaction or repair checked the whole file and found it sound:
    // the opening that follows need not check it again.
    bool checked = false;
    // The dated copy asked for, as made; "" when none was.
    QString copyMade;
    // The work asked for that could not be done, still asked for the next
    // start, and why each part could not.
    StartupWork unkept;
    QString copyFailure;
    QString rewriteFailure;
};

// Maintenance of the closed database file: compaction after an unclean end or
// with automatic compaction on, then the work asked for (a dated copy first,
// then a compaction or a repair). Work that could not be done stays asked for
// the next start; the rest is reset. A failed repair passes to the caller.
StartupMaintenance MDI_StartupMaintenance();
// The box that says the work asked for that this start could not do and that
// it stays asked for; "" when all was done. path: the file as the user knows it.
QString unkeptStartupWorkText(const StartupMaintenance &maintenance, const QString &path);
// Installs the stored queries into the open database; failures are passed over.
void MDI_ReadSQLQueries();
// The schema upgrade of the open database (lastEndUnclean: the last run did not
// end cleanly; DB_UpgradeSchema); failures pass to the caller, except that the
// table of owed rankings or its triggers could not be added to a file that may
// be written: that error is returned, and the start says it. When the live
// link's table of marks could not be added or remade, it says so at once.
std::optional<AppError> MDI_UpgradeSchema(bool lastEndUnclean = false);
// True when a ranking this start owed failed and no mark in the file keeps it
// owed (a file without marks, the current event after an unclean end), or when
// the file may be written but keeps no marks (its upgrade could not add them),
// so that what this run books without ranking leaves no mark: the end of the
// run is then not marked clean, so that the next start ranks again.
bool rankingsOwedAfterThisRun();
// 0: this program never runs on the old platform family it asked for.
short GetWinVersion();

// The whole program: main window, dispatcher with the windows given (the
// program's list, app/menuwindows.h: the subsystems' windows and the
// shell's settings and exchange windows), start-up, event loop, shutdown. The
// services come from libraries the shell cannot link (the hardcopy, also for
// the windows that print their own image). Returns the exit code.
int runMerix(const std::vector<WindowEntry> &windows, DispatcherServices services = {});

#include <QApplication>

// The program's application object: an end requested from inside the event loop
// (the error dialog's "&beenden") ends the run there; an error that escaped a
// window's handler is shown instead of taking the program down.
class MerixApplication : public QApplication {
public:
    MerixApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// One event delivery of the application object: an end requested inside it ends
// the run at once; any other exception that escaped a window's handler is shown
// in the error dialog under where, and the delivery counts as not handled.
bool deliverGuarded(const std::function<bool()> &deliver, const QString &where);

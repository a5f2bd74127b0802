#pragma once

#include "platform/base/apptitle.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Every interaction with the user or the desktop that a test must script goes
// through ui::services(). The program installs the Qt implementation at its
// start (platform/qtui, a library of its own, so that the layers below the
// windows never link Qt Widgets); tests install a scripted double
// (tests/support) that answers from a queue.
namespace ui {

// Message box style: buttons plus icon, numbered as the classic message box.
enum Style : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline int buttonsOf(int style)
{
    return style & 0x0F;
}
inline int iconOf(int style)
{
    return style & 0xF0;
}

struct FontChoice {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// What the common error dialog shows: the error being handled, the caller's
// extra message and the name of the procedure that reports it.
struct ErrorReport {
    int number = 0;
    QString source;
    QString description;
    QString message;
    QString procedure;
    // The engine's text and the failing statement: written into the error report
    // file only, never shown.
    QString detail;
};

// Thrown by endProgram in every implementation: the run ends where it is caught
// (main() in production, the test in tests).
struct ProgramEnded {
    int exitCode = 0;
};

// What a start learns of other copies of the program.
enum class SingleInstance {
    Held,          // this copy holds its locks: no other copy runs
    OtherCopy,     // another copy holds one and runs, here or on the computer named
    OtherComputer, // a lock another computer wrote: whether its copy still runs cannot be seen from here
    NoLock,        // a lock could be made nowhere: whether another copy runs is unknown
};

// The two locks of a copy: one per settings folder (one copy per user) and one
// per database file (one copy per file, whoever runs it).
enum class InstanceLockOf { Settings, Database, Both };

struct InstanceFound {
    SingleInstance found = SingleInstance::Held;
    // The lock the answer is about; Both only where neither could be made.
    InstanceLockOf of = InstanceLockOf::Settings;
    // The lock file that keeps the start out.
    QString lockFile = {};
    // The computer that lock names, where it is not this one.
    QString computer = {};
    // NoLock: the folders where none could be made, in the order tried.
    QStringList folders = {};
};

class Services {
public:
    virtual ~Services() = default;

    virtual Answer messageBox(const QString &text, int style, const QString &title) = 0;
    // Returns nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    // The same with the typed characters hidden (a password); it offers no text.
    virtual std::optional<QString> passwordBox(const QString &prompt, const QString &title) = 0;
    // Each returns an empty text when the user cancels.
    virtual QString openFileName(const QString &caption, const QString &startPath, const QString &filter) = 0;
    // The save form, which also takes a name that does not exist yet. Without
    // confirmOverwrite an existing file is simply chosen (paths of files to open).
    virtual QString saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                                 bool confirmOverwrite = true) = 0;
    virtual QString folderName(const QString &caption, const QString &startPath) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    // Name of the printer the user picked; nullopt on cancel.
    virtual std::optional<QString> choosePrinter(const QString &current) = 0;

    // The common error dialog. Returns "w" when the user chose "&weiter"; "&beenden"
    // ends the program (endProgram). Closing by the frame counts as "&weiter".
    virtual QString showError(const ErrorReport &report) = 0;

    // The progress window of long loops: opened for a number of steps (again open:
    // it restarts), stepped, closed. It blocks nothing and takes no input.
    virtual void progressInit(int steps) = 0;
    virtual void progressStep() = 0;
    virtual void progressClose() = 0;
    // The small "please wait" window shown around work that gives no steps.
    virtual void showInfo(const QString &text) = 0;
    virtual void hideInfo() = 0;

    virtual bool ctrlHeld() = 0;
    virtual bool shiftHeld() = 0;

    // Start a program without a shell, every argument passed as it is.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Open a file or address with the desktop's associated program.
    virtual bool shellOpen(const QString &pathOrUrl) = 0;

    virtual QDateTime now() = 0;
    // The user's locale as the system names it (its currency symbol, …).
    virtual QLocale systemLocale() = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual void setBusy(bool busy) = 0;
    // Ends the run at once; never returns (throws ProgramEnded).
    [[noreturn]] virtual void endProgram(int exitCode) = 0;
    // Takes the locks that keep a second copy under that title from running
    // for this user and on the database file at databasePath, and keeps them
    // for the run; called again with another file, it moves the file's lock
    // there. The user's lies in the settings folder, the file's beside the
    // file; where none can be made there (a folder the user may not write, a
    // full disk), in the temporary folder. endedOn: the user said the copy on
    // that computer no longer runs; a lock it wrote is replaced.
    virtual InstanceFound acquireSingleInstance(const QString &appTitle, const QString &databasePath,
                                                const std::optional<QString> &endedOn) = 0;
};

// The installed implementation; none installed ends the program (qFatal).
Services &services();
// Installs a new implementation and returns the previous one.
std::unique_ptr<Services> install(std::unique_ptr<Services> impl);

// The program's own windows behind showError, the progress and the info window.
// The window library installs them at start-up, so the layers below it reach them
// only through the services. Without them the error dialog is a plain message box
// with "&weiter"/"&beenden" and progress and info show nothing.
class Windows {
public:
    virtual ~Windows() = default;
    virtual QString showError(const ErrorReport &report) = 0;
    virtual void progressInit(int steps) = 0;
    virtual void progressStep() = 0;
    virtual void progressClose() = 0;
    virtual void showInfo(const QString &text) = 0;
    virtual void hideInfo() = 0;
};
// Not owned; nullptr uninstalls.
void installWindows(Windows *windows);
Windows *installedWindows();

// The installed font family that draws a family's text: the family itself when it
// is installed (or empty), else the one the system puts in its place.
QString fontStandIn(const QString &family);

// The classic call: text, style (buttons + icon), caption "Quarvel Merix" unless given.
Answer MsgBox(const QString &text, int style = OkOnly, const QString &title = appTitle());

// The progress window for the lifetime of a scope.
class Progress {
public:
    explicit Progress(int steps) { services().progressInit(steps); }
    ~Progress() { services().progressClose(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;
    void step() { services().progressStep(); }
};

// The info window with a text for the lifetime of a scope.
class InfoShown {
public:
    explicit InfoShown(const QString &text) { services().showInfo(text); }
    ~InfoShown() { services().hideInfo(); }
    InfoShown(const InfoShown &) = delete;
    InfoShown &operator=(const InfoShown &) = delete;
};

// Busy mouse pointer for a scope.
class BusyCursor {
public:
    BusyCursor() { services().setBusy(true); }
    ~BusyCursor() { services().setBusy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace ui

#pragma once

#include "platform/dao/dao.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// Database files with the faults a user meets, made by the test itself: a stub
// that a crash left, a page damaged in the middle, a copy cut short, another
// program holding the file, a file that may not be written.

// While it lives, a lock held by another connection is given up on after a
// few milliseconds instead of dao::kLockWait.
class ShortLockWait {
public:
    ShortLockWait() : m_previous(dao::lockWait()) { dao::setLockWait(std::chrono::milliseconds(20)); }
    ~ShortLockWait() { dao::setLockWait(m_previous); }
    ShortLockWait(const ShortLockWait &) = delete;
    ShortLockWait &operator=(const ShortLockWait &) = delete;

private:
    std::chrono::milliseconds m_previous;
};

// A new file with the program's key that holds only the table of stored
// queries: what a creation killed after its first step used to leave.
void makeStub(const QString &path);
// Overwrites 64 bytes in the middle of a page halfway through the file.
void damageMiddlePage(const QString &path);
// Cuts the file to half its pages (on a page boundary, so only the file's own
// page count tells).
void cutInHalf(const QString &path);
// Cuts 300 bytes off the last page.
void cutInsideLastPage(const QString &path);
// Turns over every bit of 64 bytes in the middle of the last page.
void damageLastPage(const QString &path);
// A database of another program: plain, unencrypted, with one table.
void makePlainDatabase(const QString &path);
// Bytes of no meaning (the same for every run), size bytes long.
QByteArray randomBytes(qint64 size);
// A file of them.
void writeRandomBytes(const QString &path, qint64 size);

// Another program with the file open: in a read transaction (it has read and
// not finished), in a write transaction (it has written and not committed), or
// holding the whole file (as while it commits).
class OtherProgram {
public:
    enum class Holding { Reading, Writing, Locking };
    OtherProgram(const QString &path, Holding holding);
    ~OtherProgram();
    void finish(); // commits and lets go
    dao::Database &db() { return *m_db; }

private:
    std::unique_ptr<dao::Database> m_db;
};

// Runs body in a child process and returns its exit code; -1 when the child
// died of a signal. With asOtherUser the child runs as user "nobody" when the
// tests run as root (for whom no file is read-only); grant that user access to
// the folders first (allowEveryone).
int inChildProcess(const std::function<int()> &body, bool asOtherUser = false);
// Counts the engine's steps on a connection; at step killAt (when positive)
// the process dies there, as a kill -9 would take it. Run it in a child
// (inChildProcess), which then gives -1.
class KillAtStep {
public:
    KillAtStep(dao::Database &db, qint64 killAt);
    ~KillAtStep();
    KillAtStep(const KillAtStep &) = delete;
    KillAtStep &operator=(const KillAtStep &) = delete;
    qint64 steps() const { return m_steps; }

private:
    static int onStep(void *self);
    dao::Database &m_db;
    qint64 m_killAt;
    qint64 m_steps = 0;
};
// Runs body in a child process (as inChildProcess) with a copy of the file at
// path on a disk of its own that holds the copy and freeBytes more, and
// returns its exit code; body gets the copy's path. The disk is a small
// memory file system in a mount namespace of the child's own;
// kNoFullDiskHere when the system allows none.
constexpr int kNoFullDiskHere = 77;
int onAFullDisk(const QString &path, qint64 freeBytes, const std::function<int(const QString &copy)> &body);
// Makes the filler of a full disk ("Fueller" beside the copy) take every byte
// left on it: a run that had room when it began finds none.
void fillUp(const QString &filler);
// Opens the folder (and its parents' search rights stay as they are) to every user.
void allowEveryone(const QString &folder);

// Runs body in a child process (as inChildProcess) whose settings store cannot
// be written, and returns its exit code: a store folder the user may not
// write (the child runs as another user when the tests run as root; the
// folder's parent is opened to every user), or a full disk that holds a copy
// of the program's settings file (kNoFullDiskHere when the system allows none;
// the disk's filler is "Fueller" beside the copy: removed, it leaves room).
enum class UnwritableSettings { ReadOnlyFolder, FullDisk };
int withUnwritableSettings(UnwritableSettings kind, const std::function<int()> &body);
// Each way, with the error number and a text of the message that names it.
struct UnwritableSettingsCase {
    const char *name;
    UnwritableSettings kind;
    int number;
    QString reason;
};
// Runs body for each way (withUnwritableSettings) and expects 0 from it; the
// full disk, the last, is skipped where none can be made.
void forEachUnwritableSettings(const std::function<int(const UnwritableSettingsCase &way)> &body);

// A folder that cannot be written, each way a user meets one, with the error
// number and the German reason that messages name it by.
enum class FolderFault { Missing, NoPermission, ReadOnlyMedium, FullDisk };
struct FolderFaultCase {
    const char *name;
    FolderFault kind;
    int number;
    QString reason;
};
// Every way, in the order above.
std::vector<FolderFaultCase> folderFaults();
// Runs body in a child process (as inChildProcess) with such a folder and
// returns its exit code: a folder that does not exist and cannot be made (a
// file stands in its path); one the user may not write (the child runs as
// another user when the tests run as root), nor read or write its file; a
// memory disk mounted read-only; a full one, whose filler "Fueller" beside
// the file leaves room when removed. Except the missing one, the folder
// holds the file "alt.txt" ("alt"). kNoFullDiskHere when the system allows no
// disk of the child's own.
int inUnwritableFolder(FolderFault kind, const std::function<int(const QString &folder)> &body);
// Runs body as inUnwritableFolder does, with that folder as the child's
// temporary folder (TMPDIR), and with the file at path read-only for the
// child: no write permission (its folder opened to every user), and for a
// child that may write any file, bound read-only over itself in a mount
// namespace of the child's own. The child works in the file's folder, as a
// program started from there does. kNoFullDiskHere when the system allows
// neither that folder nor the binding.
int withUnwritableTemporaryFolder(FolderFault kind, const QString &path,
                                  const std::function<int(const QString &folder)> &body);
// Runs body as withUnwritableTemporaryFolder does, with a temporary folder on a
// memory disk of the child's own that has room for the program's private copy
// of the file (and of its side files) and freeBytes more.
int withTemporaryFolderOfRoom(const QString &path, qint64 freeBytes,
                              const std::function<int(const QString &folder)> &body);

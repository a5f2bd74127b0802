#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/qtui/qtservices.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ui::SingleInstance;

namespace {

SingleInstance start(const QString &databaseFolder)
{
    return ui::makeQtServices()->acquireSingleInstance(appTitle(), databaseFolder);
}

// The lock in the settings folder as the program names it.
QString settingsLock()
{
    return QDir(settings::storeFolder()).filePath(appTitle() + QStringLiteral(".lock"));
}

// The process id of a process that has ended.
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A lock left by a copy that was killed: a process that took it and ended
// without giving it back.
void leaveLockOfAKilledCopy(const QString &path)
{
    ASSERT_EQ(inChildProcess([&] {
                  auto *killed = new QLockFile(path);
                  return killed->tryLock(0) ? 0 : 1;
              }),
              0);
}

// A lock the copy that made it never finished writing (killed in between), at
// the time given.
void leaveHalfWrittenLock(const QString &path, const QDateTime &when)
{
    QFile half(path);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    ASSERT_TRUE(half.setFileTime(when, QFileDevice::FileModificationTime));
}

// A lock as Qt writes it, of the process and computer given.
void leaveLock(const QString &path, qint64 pid, const QByteArray &host, const QByteArray &machineId,
               const QByteArray &bootId)
{
    QFile lock(path);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nmerix\n" + host + '\n' + machineId + '\n' + bootId + '\n');
}

// Copies started at one moment, each on a thread of its own (a lock made on
// one is another's as a process's is), each keeping what it took until every
// one has said what it found; how many of them hold the lock.
int startTogether(int copies, const QString &databaseFolder)
{
    std::vector<std::unique_ptr<ui::Services>> services;
    for (int copy = 0; copy < copies; ++copy)
        services.push_back(ui::makeQtServices());
    // They wait at a mark and set off within a moment of each other.
    std::atomic<int> ready = 0;
    std::atomic<int> held = 0;
    std::vector<std::thread> threads;
    for (auto &copy : services)
        threads.emplace_back([&, copy = copy.get()] {
            ++ready;
            while (ready.load() < copies)
                std::this_thread::yield();
            held += copy->acquireSingleInstance(appTitle(), databaseFolder) == SingleInstance::Held;
        });
    for (std::thread &thread : threads)
        thread.join();
    return held;
}

} // namespace

// The program runs once per user: the lock lies in the user's own settings
// folder, so another user (another settings folder) starts a copy of their own.
TEST(SingleInstance, OnePerSettingsFolder)
{
    TempFolder user; // points the settings store at its own folder
    const QString data = user.path();
    auto running = ui::makeQtServices();
    ASSERT_EQ(running->acquireSingleInstance(appTitle(), data), SingleInstance::Held);
    EXPECT_EQ(running->acquireSingleInstance(appTitle(), data), SingleInstance::Held) << "the holder keeps its lock";
    EXPECT_TRUE(QFileInfo::exists(settingsLock()));

    EXPECT_EQ(start(data), SingleInstance::OtherCopy) << "a second copy for the same user";

    {
        TempFolder otherUser;
        auto theirs = ui::makeQtServices();
        EXPECT_EQ(theirs->acquireSingleInstance(appTitle(), data), SingleInstance::Held) << "another user's copy";
    }

    running.reset(); // the first copy ends and gives the lock back
    EXPECT_EQ(start(data), SingleInstance::Held);
}

// GIVEN the lock of a copy that ended (killed, or killed before it had
// written its lock), WHEN copies start at one moment, THEN exactly one of
// them runs, round after round.
TEST(SingleInstance, CopiesStartedTogetherOnTheLockOfAnEndedCopyEndWithOneRunning)
{
    enum class Left { KilledCopy, HalfWrittenLongAgo };
    const struct {
        const char *name;
        Left left;
    } cases[] = {
        {"lock of a killed copy", Left::KilledCopy},
        {"lock written in part long ago", Left::HalfWrittenLongAgo},
    };
    constexpr int kRounds = 200;
    constexpr int kCopies = 4;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        const qint64 killed = endedProcess();
        int oneRunning = 0;
        for (int round = 0; round < kRounds; ++round) {
            QFile::remove(settingsLock());
            if (c.left == Left::KilledCopy)
                leaveLock(settingsLock(), killed, QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
                          QSysInfo::bootUniqueId());
            else
                leaveHalfWrittenLock(settingsLock(), QDateTime::currentDateTime().addSecs(-60));
            oneRunning += startTogether(kCopies, user.path()) == 1;
        }
        EXPECT_EQ(oneRunning, kRounds);
    }
}

// A lock another computer wrote (a home folder shared over the network) keeps
// the start out, though no process of its number runs here: two computers may
// bear one name, the machine's id tells them apart. One of this computer whose
// process ended is replaced.
TEST(SingleInstance, ALockOfAnotherComputerKeepsTheStartOut)
{
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray ownId = QSysInfo::machineUniqueId();
    if (ownId.isEmpty())
        GTEST_SKIP() << "this computer names no machine id";
    const QByteArray otherId = QByteArray(ownId).replace(ownId.at(0), ownId.at(0) == 'a' ? 'b' : 'a');
    const struct {
        const char *name;
        QByteArray host;
        QByteArray machineId;
        SingleInstance found;
    } cases[] = {
        {"another computer", "rechner-buero", otherId, SingleInstance::OtherCopy},
        {"another computer of this name", here, otherId, SingleInstance::OtherCopy},
        {"this computer", here, ownId, SingleInstance::Held},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        leaveLock(settingsLock(), endedProcess(), c.host, c.machineId, QSysInfo::bootUniqueId());
        EXPECT_EQ(start(user.path()), c.found);
    }
}

// GIVEN a settings folder that can hold no lock (a file stands where it
// should be; a full disk does the same), WHEN copies start, THEN the lock lies
// beside the database, else in the temporary folder, and a second copy is
// refused; only where none can be made anywhere does each start go on.
TEST(SingleInstance, WhereTheSettingsFolderHoldsNoLockItLiesBesideTheDatabaseOrInTheTemporaryFolder)
{
    enum class Place { BesideTheDatabase, Temporary, Nowhere };
    const struct {
        const char *name;
        bool databaseFolderHolds;
        bool temporaryFolderHolds;
        Place place;
    } cases[] = {
        {"beside the database", true, true, Place::BesideTheDatabase},
        {"temporary folder", false, true, Place::Temporary},
        {"nowhere", false, false, Place::Nowhere},
    };
    const QByteArray temporaryBefore = qgetenv("TMPDIR");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        QFile blocker(user.file(QStringLiteral("keinOrdner")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        settings::setStoreFolder(user.file(QStringLiteral("keinOrdner/QuarvelMerix")));
        const QString data = c.databaseFolderHolds ? user.file(QStringLiteral("Daten")) : blocker.fileName();
        QDir().mkpath(user.file(QStringLiteral("Daten")));
        const QString temporary =
            c.temporaryFolderHolds ? user.file(QStringLiteral("tmp")) : user.file(QStringLiteral("keinOrdner/tmp"));
        QDir().mkpath(user.file(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(temporary));

        auto first = ui::makeQtServices();
        const SingleInstance firstFound = first->acquireSingleInstance(appTitle(), data);
        const SingleInstance secondFound = start(data);
        const QStringList beside = QDir(user.file(QStringLiteral("Daten"))).entryList({QStringLiteral("*.lock")});
        const QStringList inTemporary = QDir(user.file(QStringLiteral("tmp"))).entryList({QStringLiteral("*.lock")});
        first.reset();
        const QStringList left = QDir(user.file(QStringLiteral("Daten"))).entryList({QStringLiteral("*.lock")}) +
                                 QDir(user.file(QStringLiteral("tmp"))).entryList({QStringLiteral("*.lock")});
        qputenv("TMPDIR", temporaryBefore);

        if (c.place == Place::Nowhere) {
            EXPECT_EQ(firstFound, SingleInstance::NoLock);
            EXPECT_EQ(secondFound, SingleInstance::NoLock);
            continue;
        }
        EXPECT_EQ(firstFound, SingleInstance::Held);
        EXPECT_EQ(secondFound, SingleInstance::OtherCopy);
        EXPECT_EQ(beside.size(), c.place == Place::BesideTheDatabase ? 1 : 0);
        EXPECT_EQ(inTemporary.size(), c.place == Place::Temporary ? 1 : 0);
        EXPECT_TRUE(left.isEmpty()) << "the copy that ends gives its lock back";
    }
}

// GIVEN a lock in a settings folder where it cannot be replaced (a full disk,
// a folder the user may not write), WHEN the program starts, THEN a copy that
// ended and one written in part long ago keep no start out: the lock is held
// beside the database, and a second start is refused. A copy still running there keeps
// the start out, and so does a lock written only in part this moment (a copy
// starting alongside).
TEST(SingleInstance, ALockThatCannotBeReplacedIsTakenElsewhereWhenItsCopyEnded)
{
    enum class Where { FullDisk, FolderNotWritable };
    enum class Holder { Killed, Runs, HalfWrittenNow, HalfWrittenLongAgo };
    const struct {
        Where where;
        Holder holder;
        bool started;
    } cases[] = {
        {Where::FullDisk, Holder::Killed, true},
        {Where::FolderNotWritable, Holder::Killed, true},
        {Where::FolderNotWritable, Holder::Runs, false},
        {Where::FolderNotWritable, Holder::HalfWrittenNow, false},
        {Where::FolderNotWritable, Holder::HalfWrittenLongAgo, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.where == Where::FullDisk ? "full disk" : "folder not writable")
                                        << ", holder " << int(c.holder));
        TempFolder user;
        const QString folder = user.file(QStringLiteral("QuarvelMerix"));
        const QString data = user.file(QStringLiteral("Daten"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(data));
        settings::setStoreFolder(folder);
        std::unique_ptr<ui::Services> running;
        switch (c.holder) {
        case Holder::Runs:
            running = ui::makeQtServices();
            ASSERT_EQ(running->acquireSingleInstance(appTitle(), data), SingleInstance::Held);
            break;
        case Holder::Killed:
            leaveLockOfAKilledCopy(settingsLock());
            break;
        case Holder::HalfWrittenNow:
        case Holder::HalfWrittenLongAgo:
            leaveHalfWrittenLock(
                settingsLock(), QDateTime::currentDateTime().addSecs(c.holder == Holder::HalfWrittenLongAgo ? -60 : 0));
            break;
        }
        // 1: the first start runs and a second is refused; 2: the first is refused.
        const auto twoStarts = [&data] {
            auto first = ui::makeQtServices();
            const SingleInstance found = first->acquireSingleInstance(appTitle(), data);
            if (found == SingleInstance::OtherCopy)
                return 2;
            if (found != SingleInstance::Held)
                return 3;
            return start(data) == SingleInstance::OtherCopy ? 1 : 4;
        };
        int code = 0;
        if (c.where == Where::FullDisk) {
            code = onAFullDisk(settingsLock(), 0, [&](const QString &lock) {
                settings::setStoreFolder(QFileInfo(lock).absolutePath());
                return twoStarts();
            });
            if (code == kNoFullDiskHere)
                continue; // no memory file system may be mounted here
        } else {
            allowEveryone(user.path());
            allowEveryone(data);
            code = inChildProcess(twoStarts, /*asOtherUser=*/true);
        }
        EXPECT_EQ(code, c.started ? 1 : 2);
    }
}

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/qtui/qtservices.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ui::InstanceFound;
using ui::InstanceLockOf;
using ui::SingleInstance;

namespace {

// A start of the program on the database file at path, for the user whose
// settings folder is set now; what it found.
InstanceFound start(ui::Services &copy, const QString &database, const std::optional<QString> &endedOn = std::nullopt)
{
    return copy.acquireSingleInstance(appTitle(), database, endedOn);
}

// A copy that starts and ends at once.
InstanceFound start(const QString &database, const std::optional<QString> &endedOn = std::nullopt)
{
    return start(*ui::makeQtServices(), database, endedOn);
}

// The lock in the settings folder as the program names it.
QString settingsLock()
{
    return QDir(settings::storeFolder()).filePath(appTitle() + QStringLiteral(".lock"));
}

// The lock beside a database file.
QString databaseLock(const QString &database)
{
    return database + QStringLiteral(".lock");
}

QStringList locksIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files);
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

// The name of the program this process runs, as a lock gives it.
QByteArray ownProgram()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName().toUtf8();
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

// A lock as a copy writes it, of the process and computer given, written
// when given (else now).
void leaveLock(const QString &path, qint64 pid, const QByteArray &host, const QByteArray &machineId,
               const QByteArray &bootId, const QByteArray &program = "merix", const QDateTime &written = {})
{
    QFile lock(path);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machineId + '\n' + bootId + '\n');
    lock.flush();
    if (written.isValid()) {
        ASSERT_TRUE(lock.setFileTime(written, QFileDevice::FileModificationTime));
    }
}

// Copies started at one moment, each on a thread of its own (a lock made on
// one is another's as a process's is), each keeping what it took until every
// one has said what it found; how many of them hold the lock.
int startTogether(int copies, const QString &database)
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
            held += start(*copy, database).found == SingleInstance::Held;
        });
    for (std::thread &thread : threads)
        thread.join();
    return held;
}

} // namespace

// One copy per user and one per database file: a second copy of the user is
// kept out whatever file it names, and so is a copy of another user (another
// settings folder) on the same file, also by another path to it. The copy that
// ends gives its locks back.
TEST(SingleInstance, OnePerSettingsFolderAndOnePerDatabaseFile)
{
    enum class User { Same, Other };
    enum class File { Same, ThroughALink, Other };
    const struct {
        const char *name;
        User user;
        File file;
        SingleInstance found;
        InstanceLockOf of;
    } cases[] = {
        {"the same user on the same file", User::Same, File::Same, SingleInstance::OtherCopy, InstanceLockOf::Settings},
        {"the same user on another file", User::Same, File::Other, SingleInstance::OtherCopy, InstanceLockOf::Settings},
        {"another user on the same file", User::Other, File::Same, SingleInstance::OtherCopy, InstanceLockOf::Database},
        {"another user on the same file through a link", User::Other, File::ThroughALink, SingleInstance::OtherCopy,
         InstanceLockOf::Database},
        {"another user on another file", User::Other, File::Other, SingleInstance::Held, InstanceLockOf::Settings},
    };
    TempFolder user;
    const QString data = user.file(QStringLiteral("Daten"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString database = QDir(data).filePath(QStringLiteral("Merix.mdb"));
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(database, user.file(QStringLiteral("Verknuepfung.mdb"))));
    const QString own = settings::storeFolder();
    auto running = ui::makeQtServices();
    ASSERT_EQ(start(*running, database).found, SingleInstance::Held);
    EXPECT_EQ(start(*running, database).found, SingleInstance::Held) << "the holder keeps its locks";
    EXPECT_TRUE(QFileInfo::exists(settingsLock()));
    EXPECT_TRUE(QFileInfo::exists(databaseLock(database)));

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder otherUser;
        if (c.user == User::Same)
            settings::setStoreFolder(own);
        const QString named = c.file == File::Same           ? database
                              : c.file == File::ThroughALink ? user.file(QStringLiteral("Verknuepfung.mdb"))
                                                             : QDir(data).filePath(QStringLiteral("Zweite.mdb"));
        const InstanceFound found = start(named);
        EXPECT_EQ(found.found, c.found);
        if (c.found == SingleInstance::Held)
            continue;
        EXPECT_EQ(found.of, c.of);
        EXPECT_EQ(found.lockFile, c.of == InstanceLockOf::Settings
                                      ? QDir(own).filePath(appTitle() + QStringLiteral(".lock"))
                                      : databaseLock(database));
        EXPECT_TRUE(found.computer.isEmpty());
    }
    settings::setStoreFolder(own);

    running.reset(); // the first copy ends and gives its locks back
    EXPECT_TRUE(locksIn(own).isEmpty());
    EXPECT_TRUE(locksIn(data).isEmpty());
    EXPECT_EQ(start(database).found, SingleInstance::Held);
}

// A copy whose database is changed at the start holds the new file's lock and
// gives the old one back; where the new file is in use it keeps the old one.
TEST(SingleInstance, ACopyThatMovesToAnotherFileHoldsThatFilesLock)
{
    TempFolder user;
    const QString first = user.file(QStringLiteral("Merix.mdb"));
    const QString second = user.file(QStringLiteral("Zweite.mdb"));
    const QString third = user.file(QStringLiteral("Dritte.mdb"));
    const QString own = settings::storeFolder();
    auto copy = ui::makeQtServices();
    ASSERT_EQ(start(*copy, first).found, SingleInstance::Held);
    ASSERT_EQ(start(*copy, second).found, SingleInstance::Held);
    EXPECT_FALSE(QFileInfo::exists(databaseLock(first)));
    EXPECT_TRUE(QFileInfo::exists(databaseLock(second)));

    TempFolder otherUser;
    EXPECT_EQ(start(first).found, SingleInstance::Held);
    EXPECT_EQ(start(second).found, SingleInstance::OtherCopy);
    auto theirs = ui::makeQtServices();
    ASSERT_EQ(start(*theirs, third).found, SingleInstance::Held);
    settings::setStoreFolder(own);
    const InstanceFound found = start(*copy, third);
    EXPECT_EQ(found.found, SingleInstance::OtherCopy);
    EXPECT_EQ(found.of, InstanceLockOf::Database);
    EXPECT_TRUE(QFileInfo::exists(databaseLock(second))) << "the file it works on stays locked";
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
        const QString database = user.file(QStringLiteral("Merix.mdb"));
        const qint64 killed = endedProcess();
        int oneRunning = 0;
        for (int round = 0; round < kRounds; ++round) {
            QFile::remove(settingsLock());
            if (c.left == Left::KilledCopy)
                leaveLock(settingsLock(), killed, QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
                          QSysInfo::bootUniqueId());
            else
                leaveHalfWrittenLock(settingsLock(), QDateTime::currentDateTime().addSecs(-60));
            oneRunning += startTogether(kCopies, database) == 1;
        }
        EXPECT_EQ(oneRunning, kRounds);
    }
}

// A lock another computer wrote (a folder shared over the network) keeps the
// start out, though no process of its number runs here, and names that
// computer and the lock; two computers may bear one name, and a copy of this
// computer's system bears its machine id. Once the user says the copy there
// no longer runs, that computer's lock is replaced, and no other. A lock this
// computer wrote before it last started, or whose copy ended, is replaced.
TEST(SingleInstance, ALockOfAnotherComputerIsNamedAndReplacedOnlyOnceItsCopyIsSaidToHaveEnded)
{
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray ownId = QSysInfo::machineUniqueId();
    const QByteArray ownBoot = QSysInfo::bootUniqueId();
    if (ownId.isEmpty() || ownBoot.isEmpty())
        GTEST_SKIP() << "this computer names no machine or boot id";
    const auto other = [](QByteArray id) { return id.replace(id.at(0), id.at(0) == 'a' ? 'b' : 'a'); };
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(12, 0));
    const QDateTime now = QDateTime::currentDateTime();
    enum class Where { SettingsFolder, BesideTheDatabase };
    const struct {
        const char *name;
        Where where;
        QByteArray host;
        QByteArray machineId;
        QByteArray bootId;
        QDateTime written;
        SingleInstance found;
    } cases[] = {
        {"another computer", Where::BesideTheDatabase, "rechner-buero", other(ownId), other(ownBoot), now,
         SingleInstance::OtherComputer},
        {"another computer, the settings folder", Where::SettingsFolder, "rechner-buero", other(ownId), other(ownBoot),
         now, SingleInstance::OtherComputer},
        {"another computer of this name", Where::BesideTheDatabase, here, other(ownId), ownBoot, now,
         SingleInstance::OtherComputer},
        {"a copy of this system under another name", Where::BesideTheDatabase, "rechner-kopie", ownId, ownBoot, now,
         SingleInstance::OtherComputer},
        {"a copy of this system started since this computer started", Where::BesideTheDatabase, here, ownId,
         other(ownBoot), now, SingleInstance::OtherComputer},
        {"this computer before it last started", Where::BesideTheDatabase, here, ownId, other(ownBoot), longAgo,
         SingleInstance::Held},
        {"this computer, its copy ended", Where::BesideTheDatabase, here, ownId, ownBoot, now, SingleInstance::Held},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        const QString database = user.file(QStringLiteral("Merix.mdb"));
        const QString lock = c.where == Where::SettingsFolder ? settingsLock() : databaseLock(database);
        leaveLock(lock, endedProcess(), c.host, c.machineId, c.bootId, "merix", c.written);
        const InstanceFound found = start(database);
        ASSERT_EQ(found.found, c.found);
        if (c.found == SingleInstance::Held)
            continue;
        EXPECT_EQ(found.of, c.where == Where::SettingsFolder ? InstanceLockOf::Settings : InstanceLockOf::Database);
        EXPECT_EQ(found.lockFile, lock);
        EXPECT_EQ(found.computer, QString::fromUtf8(c.host));

        EXPECT_EQ(start(database, QStringLiteral("rechner-halle")).found, SingleInstance::OtherComputer)
            << "only the computer said to be ended";
        auto copy = ui::makeQtServices();
        EXPECT_EQ(start(*copy, database, found.computer).found, SingleInstance::Held);
        EXPECT_TRUE(readAll(lock).startsWith(QByteArray::number(::getpid()) + '\n')) << "the lock is this copy's";
        EXPECT_EQ(start(database, found.computer).found, SingleInstance::OtherCopy) << "and keeps a second one out";
    }
}

// A lock whose process id no process can have (it does not fit the system's
// width: 4294967297 cut to it is process 1), or whose process runs another
// program now (its number taken again), names no running copy; the lock of a
// copy that runs does. Run as another user, for whom process 1 runs and cannot
// be looked into.
TEST(SingleInstance, AProcessIdThatNamesNoCopyKeepsNoStartOut)
{
    const struct {
        const char *name;
        bool ownProcess;
        qint64 pid;
        QByteArray program;
        SingleInstance found;
    } cases[] = {
        {"a process id out of range", false, 4294967297LL, "merix", SingleInstance::Held},
        {"a process id far out of range", false, 9223372036854775807LL, "merix", SingleInstance::Held},
        {"a process that runs another program", true, 0, "merix", SingleInstance::Held},
        {"a process that runs the program", true, 0, ownProgram(), SingleInstance::OtherCopy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        allowEveryone(user.path());
        allowEveryone(settings::storeFolder());
        const QString database = user.file(QStringLiteral("Merix.mdb"));
        const int code = inChildProcess(
            [&] {
                leaveLock(settingsLock(), c.ownProcess ? ::getpid() : c.pid, QSysInfo::machineHostName().toUtf8(),
                          QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId(), c.program);
                auto copy = ui::makeQtServices();
                return int(start(*copy, database).found);
            },
            /*asOtherUser=*/true);
        EXPECT_EQ(code, int(c.found));
    }
}

// GIVEN folders that can hold no lock (a file stands where each should be; a
// full disk does the same), WHEN copies start, THEN each lock whose own place
// holds none lies in the temporary folder, a second copy is refused, and the
// copy that ends leaves no lock behind; where one can be made nowhere the start
// is told which, and the folders tried.
TEST(SingleInstance, WhereItsOwnPlaceHoldsNoLockEachLockLiesInTheTemporaryFolder)
{
    const struct {
        const char *name;
        bool settingsFolderHolds;
        bool databaseFolderHolds;
        bool temporaryFolderHolds;
        SingleInstance firstFound;
        SingleInstance secondFound;
        InstanceLockOf of; // the first copy's NoLock, else the second's refusal
        int inTemporary;
    } cases[] = {
        {"every place", true, true, true, SingleInstance::Held, SingleInstance::OtherCopy, InstanceLockOf::Settings, 0},
        {"no settings folder", false, true, true, SingleInstance::Held, SingleInstance::OtherCopy,
         InstanceLockOf::Settings, 1},
        {"no database folder", true, false, true, SingleInstance::Held, SingleInstance::OtherCopy,
         InstanceLockOf::Settings, 1},
        {"neither", false, false, true, SingleInstance::Held, SingleInstance::OtherCopy, InstanceLockOf::Settings, 2},
        {"settings folder nowhere", false, true, false, SingleInstance::NoLock, SingleInstance::OtherCopy,
         InstanceLockOf::Settings, 0},
        {"database nowhere", true, false, false, SingleInstance::NoLock, SingleInstance::OtherCopy,
         InstanceLockOf::Database, 0},
        {"nowhere", false, false, false, SingleInstance::NoLock, SingleInstance::NoLock, InstanceLockOf::Both, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        QFile blocker(user.file(QStringLiteral("keinOrdner")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString settingsFolder = c.settingsFolderHolds ? user.file(QStringLiteral("Einstellungen"))
                                                             : user.file(QStringLiteral("keinOrdner/QuarvelMerix"));
        settings::setStoreFolder(settingsFolder);
        const QString data = c.databaseFolderHolds ? user.file(QStringLiteral("Daten")) : blocker.fileName();
        QDir().mkpath(user.file(QStringLiteral("Daten")));
        const QString database = QDir(data).filePath(QStringLiteral("Merix.mdb"));
        const QString temporary =
            c.temporaryFolderHolds ? user.file(QStringLiteral("tmp")) : user.file(QStringLiteral("keinOrdner/tmp"));
        QDir().mkpath(user.file(QStringLiteral("tmp")));
        ScopedEnvironment tmpdir("TMPDIR", temporary);

        auto first = ui::makeQtServices();
        const InstanceFound firstFound = start(*first, database);
        const InstanceFound secondFound = start(database);
        const int inTemporary = int(locksIn(user.file(QStringLiteral("tmp"))).size());
        const QStringList ownPlaces =
            locksIn(user.file(QStringLiteral("Einstellungen"))) + locksIn(user.file(QStringLiteral("Daten")));
        first.reset();
        const QStringList left = locksIn(user.file(QStringLiteral("Einstellungen"))) +
                                 locksIn(user.file(QStringLiteral("Daten"))) +
                                 locksIn(user.file(QStringLiteral("tmp")));

        EXPECT_EQ(firstFound.found, c.firstFound);
        EXPECT_EQ(secondFound.found, c.secondFound);
        EXPECT_EQ(inTemporary, c.inTemporary);
        EXPECT_EQ(ownPlaces.size(), int(c.settingsFolderHolds) + int(c.databaseFolderHolds));
        EXPECT_TRUE(left.isEmpty()) << "the copy that ends gives its locks back";
        if (c.firstFound == SingleInstance::NoLock) {
            EXPECT_EQ(firstFound.of, c.of);
            QStringList tried;
            if (!c.settingsFolderHolds)
                tried << settingsFolder;
            if (!c.databaseFolderHolds)
                tried << data;
            EXPECT_EQ(firstFound.folders, tried << temporary);
        } else if (c.secondFound == SingleInstance::OtherCopy) {
            EXPECT_EQ(secondFound.of, c.of);
        }
    }
}

// GIVEN a copy that took a lock in the temporary folder while that lock's own
// place could hold none, WHEN that place can hold one again and a second copy
// starts (the same user on another file; another user on the same file),
// THEN the second copy is refused, named the first copy's lock.
TEST(SingleInstance, ACopyWithItsLockInTheTemporaryFolderKeepsOutOneThatCanHoldItInItsOwnPlace)
{
    const struct {
        const char *name;
        InstanceLockOf of;
    } cases[] = {
        {"the settings folder's lock", InstanceLockOf::Settings},
        {"the database file's lock", InstanceLockOf::Database},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder user;
        QDir().mkpath(user.file(QStringLiteral("tmp")));
        ScopedEnvironment tmpdir("TMPDIR", user.file(QStringLiteral("tmp")));
        // A file where the folder should be, until the first copy runs.
        const QString blocked = user.file(QStringLiteral("Ordner"));
        QFile blocker(blocked);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString settingsFolder =
            c.of == InstanceLockOf::Settings ? blocked + QStringLiteral("/QuarvelMerix") : settings::storeFolder();
        const QString database =
            (c.of == InstanceLockOf::Database ? blocked : user.path()) + QStringLiteral("/Merix.mdb");
        settings::setStoreFolder(settingsFolder);
        auto first = ui::makeQtServices();
        ASSERT_EQ(start(*first, database).found, SingleInstance::Held);
        const QStringList inTemporary = locksIn(user.file(QStringLiteral("tmp")));
        ASSERT_EQ(inTemporary.size(), 1);

        ASSERT_TRUE(QFile::remove(blocked));
        ASSERT_TRUE(QDir().mkpath(blocked));
        TempFolder otherUser;
        if (c.of == InstanceLockOf::Settings)
            settings::setStoreFolder(settingsFolder);
        const QString named = c.of == InstanceLockOf::Settings ? user.file(QStringLiteral("Zweite.mdb")) : database;
        const InstanceFound found = start(named);
        EXPECT_EQ(found.found, SingleInstance::OtherCopy);
        EXPECT_EQ(found.of, c.of);
        EXPECT_EQ(found.lockFile, QDir(user.file(QStringLiteral("tmp"))).filePath(inTemporary.value(0)));
        EXPECT_TRUE(locksIn(blocked).isEmpty() && locksIn(blocked + QStringLiteral("/QuarvelMerix")).isEmpty())
            << "the second copy leaves nothing in the place it tried";
    }
}

// GIVEN a lock in a settings folder where it cannot be replaced (a full disk,
// a folder the user may not write), WHEN the program starts, THEN a copy that
// ended and one written in part long ago keep no start out: the lock is held
// in the temporary folder, and a second start is refused. A copy still running
// there keeps the start out, and so does a lock written only in part this
// moment (a copy starting alongside).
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
        const QString temporary = user.file(QStringLiteral("tmp"));
        const QString database = QDir(data).filePath(QStringLiteral("Merix.mdb"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(temporary));
        ScopedEnvironment tmpdir("TMPDIR", temporary);
        settings::setStoreFolder(folder);
        std::unique_ptr<ui::Services> running;
        switch (c.holder) {
        case Holder::Runs:
            running = ui::makeQtServices();
            ASSERT_EQ(start(*running, database).found, SingleInstance::Held);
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
        const auto twoStarts = [&] {
            auto first = ui::makeQtServices();
            const SingleInstance found = start(*first, database).found;
            if (found == SingleInstance::OtherCopy)
                return 2;
            if (found != SingleInstance::Held)
                return 3;
            if (locksIn(temporary).size() != 1)
                return 5;
            return start(database).found == SingleInstance::OtherCopy ? 1 : 4;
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
            allowEveryone(temporary);
            code = inChildProcess(twoStarts, /*asOtherUser=*/true);
        }
        EXPECT_EQ(code, c.started ? 1 : 2);
    }
}

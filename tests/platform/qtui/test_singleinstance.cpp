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
#include <gtest/gtest.h>
#include <memory>

// The program runs once per user: the lock lies in the user's own settings
// folder, so another user (another settings folder) starts a copy of their own.
TEST(SingleInstance, OnePerSettingsFolder)
{
    TempFolder user; // points the settings store at its own folder
    auto running = ui::makeQtServices();
    ASSERT_TRUE(running->acquireSingleInstance(appTitle()));
    EXPECT_TRUE(running->acquireSingleInstance(appTitle())) << "the holder keeps its lock";

    auto second = ui::makeQtServices();
    EXPECT_FALSE(second->acquireSingleInstance(appTitle())) << "a second copy for the same user";

    {
        TempFolder otherUser;
        auto theirs = ui::makeQtServices();
        EXPECT_TRUE(theirs->acquireSingleInstance(appTitle())) << "another user's copy";
    }

    running.reset(); // the first copy ends and gives the lock back
    auto later = ui::makeQtServices();
    EXPECT_TRUE(later->acquireSingleInstance(appTitle()));
}

// A settings folder where no lock can be made (here a file stands where the
// folder should be; a full disk does the same) is no copy running: the start
// goes on and names what is wrong itself, instead of " läuft bereits!".
TEST(SingleInstance, NoLockToBeMadeIsNoOtherCopy)
{
    TempFolder user;
    QFile blocker(user.file(QStringLiteral("keinOrdner")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings::setStoreFolder(user.file(QStringLiteral("keinOrdner/QuarvelMerix")));
    auto first = ui::makeQtServices();
    EXPECT_TRUE(first->acquireSingleInstance(appTitle()));
    auto second = ui::makeQtServices();
    EXPECT_TRUE(second->acquireSingleInstance(appTitle()));
}

namespace {

// A lock left in folder by a copy that was killed: a process that took it
// and ended without giving it back.
void leaveLockOfAKilledCopy(const QString &folder)
{
    settings::setStoreFolder(folder);
    ASSERT_EQ(inChildProcess([] {
                  auto *killed = new QLockFile(QDir(settings::storeFolder()).filePath(appTitle() + ".lock"));
                  return killed->tryLock(0) ? 0 : 1;
              }),
              0);
}

} // namespace

// GIVEN the lock of a copy that was killed, in a settings folder where Qt
// cannot replace it (a full disk, a folder the user may not write), WHEN the
// program starts, THEN it goes on: a copy that ended is no copy running. A
// copy still running there keeps the start out, and so does a lock written
// only in part this moment (a copy starting alongside); one written in part
// long ago is a killed copy's.
TEST(SingleInstance, TheLockOfAKilledCopyThatCannotBeReplacedKeepsNoStartOut)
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
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lockPath = QDir(folder).filePath(appTitle() + ".lock");
        std::unique_ptr<ui::Services> running;
        if (c.holder == Holder::Runs) {
            settings::setStoreFolder(folder);
            running = ui::makeQtServices();
            ASSERT_TRUE(running->acquireSingleInstance(appTitle()));
        } else if (c.holder == Holder::Killed) {
            leaveLockOfAKilledCopy(folder);
        } else {
            QFile half(lockPath);
            ASSERT_TRUE(half.open(QIODevice::WriteOnly));
            if (c.holder == Holder::HalfWrittenLongAgo)
                ASSERT_TRUE(
                    half.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
            half.close();
            settings::setStoreFolder(folder);
        }
        const auto start = [] { return ui::makeQtServices()->acquireSingleInstance(appTitle()) ? 1 : 0; };
        int code = 0;
        if (c.where == Where::FullDisk) {
            code = onAFullDisk(lockPath, 0, [&](const QString &lock) {
                settings::setStoreFolder(QFileInfo(lock).absolutePath());
                return start();
            });
            if (code == kNoFullDiskHere)
                continue; // no memory file system may be mounted here
        } else {
            allowEveryone(user.path());
            code = inChildProcess(start, /*asOtherUser=*/true);
        }
        EXPECT_EQ(code, c.started ? 1 : 0);
    }
}

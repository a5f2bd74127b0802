#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/qtui/qtservices.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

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

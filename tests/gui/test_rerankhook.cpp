/*
 * Checks that reRankOpenScreens runs the callbacks of the registered objects still alive, in the
 * order of registration, and that deleting an object is enough to end its registration.
 */
#include "gui/rerankhook.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

// Plain objects stand in for open results screens; each re-rank is written
// down by the screen's name.
TEST(ReRankHook, EachOpenScreenReRanksOnceAClosedOneNoMore)
{
    QStringList ran;
    reRankOpenScreens();
    EXPECT_TRUE(ran.isEmpty());

    auto *first = new QObject;
    auto *second = new QObject;
    registerReRank(first, [&] { ran << QStringLiteral("first"); });
    registerReRank(second, [&] { ran << QStringLiteral("second"); });
    reRankOpenScreens();
    EXPECT_EQ(ran, (QStringList{"first", "second"}));

    ran.clear();
    delete first;
    reRankOpenScreens();
    EXPECT_EQ(ran, (QStringList{"second"}));

    ran.clear();
    // The callbacks refer to the local ran, so both objects must be gone before the test returns.
    delete second;
    reRankOpenScreens();
    EXPECT_TRUE(ran.isEmpty());
}

TEST(ReRankHook, AScreenClosedByAnEarlierReRankDoesNotRun)
{
    QStringList ran;
    auto *closing = new QObject;
    auto *closed = new QObject;
    registerReRank(closing, [&] {
        ran << QStringLiteral("closing");
        // closing registered first, so closed dies during the round, before its own turn.
        delete closed;
    });
    registerReRank(closed, [&] { ran << QStringLiteral("closed"); });
    reRankOpenScreens();
    EXPECT_EQ(ran, (QStringList{"closing"}));
    delete closing;
}

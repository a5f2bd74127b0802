#include "platform/widgets/KeyBox.h"

#include <QTest>
#include <gtest/gtest.h>

using widgets::KeyBox;

namespace {

// Three boxes wired like a window's key boxes: a race key that writes its event
// key, an event key that refills a list. The log shows the order things ran in.
struct Chain {
    KeyBox race{4};
    KeyBox event{3};
    KeyBox list{7};
    QStringList log;

    Chain()
    {
        race.setObjectName(QStringLiteral("edtDisplay_4"));
        race.setChangeHandler([this](int index) {
            log << QStringLiteral("%1:%2").arg(index).arg(race.text());
            if (!race.text().isEmpty())
                event.setText(QStringLiteral("E") + race.text());
            log << QStringLiteral("race done");
        });
        event.setChangeHandler([this](int index) {
            log << QStringLiteral("%1:%2").arg(index).arg(event.text());
            list.setText(QStringLiteral("list for ") + event.text());
        });
        list.setChangeHandler([this](int index) { log << QStringLiteral("%1:%2").arg(index).arg(list.text()); });
    }
};

} // namespace

TEST(KeyBox, WritingADifferentTextRunsTheWholeChainBeforeTheWriteReturns)
{
    Chain c;
    c.race.setText(QStringLiteral("12"));
    // Inside the one write: the race handler, inside it the event handler, inside
    // that the list handler, then the rest of the race handler.
    EXPECT_EQ(c.log, (QStringList{QStringLiteral("4:12"), QStringLiteral("3:E12"), QStringLiteral("7:list for E12"),
                                  QStringLiteral("race done")}));
    EXPECT_EQ(c.event.text(), QStringLiteral("E12"));
}

TEST(KeyBox, WritingTheSameTextAgainRunsNothing)
{
    Chain c;
    c.race.setText(QStringLiteral("12"));
    c.log.clear();
    c.race.setText(QStringLiteral("12"));
    EXPECT_TRUE(c.log.isEmpty());

    // A race of the same event changes the race only; the event key stays and its
    // list is not refilled.
    c.event.setText(QStringLiteral("E5"));
    c.log.clear();
    c.race.setText(QStringLiteral("5"));
    EXPECT_EQ(c.log, (QStringList{QStringLiteral("4:5"), QStringLiteral("race done")}));
}

TEST(KeyBox, TypingRunsTheHandlerOncePerChangeAndLockedBoxesTakeNoTyping)
{
    KeyBox box(9);
    int calls = 0;
    QString seen;
    box.setChangeHandler([&](int index) {
        ++calls;
        seen = box.text();
        EXPECT_EQ(index, 9);
    });
    int signalled = 0;
    QObject::connect(&box, &KeyBox::changed, [&](int index) {
        ++signalled;
        EXPECT_EQ(index, 9);
    });
    QTest::keyClicks(&box, QStringLiteral("42"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(signalled, 2);
    EXPECT_EQ(seen, QStringLiteral("42"));

    box.setLocked(true);
    QTest::keyClicks(&box, QStringLiteral("7"));
    EXPECT_EQ(box.text(), QStringLiteral("42"));
    EXPECT_EQ(calls, 2);
    // Code still writes a locked box.
    box.setText(QString());
    EXPECT_EQ(calls, 3);
}

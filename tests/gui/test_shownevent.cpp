#include "gui/AssociationPicker.h"
#include "gui/MdiChild.h"
#include "gui/PopupPanel.h"
#include "gui/eventlist.h"
#include "gui/shownevent.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "support/ScriptedUi.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// A window that shows one event at a time has one notion of it, the box of
// its event choice, and every part of the window that holds rows of an event
// follows that: open pop-up panels first, then what the window named.

namespace {

// A window on event 1 with its event key, an open pop-up panel, a hidden one,
// an open association picker (rows of no event) and two parts that follow
// the event shown, each noting whether the open panel was still open when it
// was told.
struct EventWindow {
    MdiChild window;
    widgets::KeyBox *key = new widgets::KeyBox(3, &window);
    PopupPanel *open = new PopupPanel(QStringLiteral("sspOffen"), QStringLiteral("Offen"), &window);
    PopupPanel *hidden = new PopupPanel(QStringLiteral("sspVerdeckt"), QStringLiteral("Verdeckt"), &window);
    AssociationPicker *picker = new AssociationPicker(&window);
    ShownEvent *shown = nullptr;
    // Per follower: the event it was told of, and whether the panel was open then.
    std::vector<std::pair<qint32, bool>> told[2];

    EventWindow()
    {
        key->setText(QStringLiteral("1"));
        shown = new ShownEvent(&window, key);
        for (auto &list : told)
            shown->follow([this, &list] { list.emplace_back(shown->key(), !open->isHidden()); });
        window.show();
        open->showPanel();
        picker->showPanel();
    }
};

} // namespace

// GIVEN a window on event 1 with an open panel, WHEN its key box takes the
// same event again THEN nothing follows; WHEN it takes event 2 (or a text
// that names no event) THEN the open panel is closed before each part the
// window named is told, once, in the order named; a hidden panel stays
// hidden and the association picker, over rows of no event, stays open.
TEST(ShownEvent, AnotherEventClosesTheOpenPanelsThenTellsEachPartOnce)
{
    ScriptedUiGuard ui;
    EventWindow w;
    EXPECT_EQ(ShownEvent::of(&w.window), w.shown);
    EXPECT_EQ(w.shown->key(), 1);

    w.key->setText(QStringLiteral(" 1"));
    EXPECT_TRUE(w.told[0].empty());
    EXPECT_TRUE(w.open->isVisible());

    w.key->setText(QStringLiteral("2"));
    EXPECT_TRUE(w.open->isHidden());
    EXPECT_TRUE(w.hidden->isHidden());
    EXPECT_TRUE(w.picker->isVisible());
    const std::vector<std::pair<qint32, bool>> once = {{2, false}};
    EXPECT_EQ(w.told[0], once);
    EXPECT_EQ(w.told[1], once);
    EXPECT_TRUE(w.shown->holds(2));
    EXPECT_FALSE(w.shown->holds(1));

    // A key box emptied or holding no number shows no event: that is another one too.
    w.open->showPanel();
    w.key->setText(QStringLiteral("-?\?\?-"));
    EXPECT_TRUE(w.open->isHidden());
    EXPECT_EQ(w.told[0].size(), 2u);
    EXPECT_EQ(w.told[0].back(), (std::pair<qint32, bool>{0, false}));
    w.key->clear();
    EXPECT_EQ(w.told[1].size(), 2u);
}

// GIVEN a window whose event list watches its event box and then a second
// choice (a copy's source), THEN the event shown is the event box's key:
// the second choice changing tells nothing, the event box changing does.
TEST(ShownEvent, TheFirstEventChoiceAWindowWatchesHoldsTheEventItShows)
{
    ScriptedUiGuard ui;
    MdiChild window;
    auto *box = new widgets::DataCombo(&window);
    auto *copyFrom = new widgets::DataCombo(&window);
    auto *boxKey = new widgets::KeyBox(3, &window);
    auto *copyKey = new widgets::KeyBox(9, &window);
    auto *events = new EventList(&window, {box, copyFrom}, {});
    events->watchChoice(box, boxKey, [] {});
    events->watchChoice(copyFrom, copyKey, [] {});
    ShownEvent *shown = ShownEvent::of(&window);
    ASSERT_NE(shown, nullptr);
    int told = 0;
    shown->follow([&] { ++told; });
    copyKey->setText(QStringLiteral("2"));
    EXPECT_EQ(told, 0);
    boxKey->setText(QStringLiteral("2"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shown->key(), 2);
}

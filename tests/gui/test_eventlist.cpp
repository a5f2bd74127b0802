#include "core/lastuser.h"
#include "gui/MdiChild.h"
#include "gui/eventlist.h"
#include "support/TempFolder.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

// At its activation a window follows the current event only while it holds no
// typing: what was typed stays with the event it was typed for.
TEST(EventList, FollowsTheCurrentEventUnlessTypingIsHeld)
{
    struct Case {
        const char *name;
        bool typing;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {"no typing", false, QStringLiteral("7")},
        {"typing held", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        saveCurrentEvent(7);
        MdiChild window;
        bool typing = c.typing;
        window.setTypedInput({[&] { return typing; }, [] { return true; }, [&] { typing = false; }});
        EventList events(&window, {}, {});
        std::optional<QString> shown;
        const bool followed = events.followCurrent([&](const QString &current) { shown = current; });
        EXPECT_EQ(followed, !c.typing);
        EXPECT_EQ(shown, c.shown);
    }
}

#include "gui/controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

// A key typed into a combo opens its list; the keys a window uses itself (a
// button's Alt shortcut, the menu, Enter, Esc, Tab) leave the list shut, so the
// shortcut reaches the window.
TEST(DropDownOnKey, TypingOpensTheListAndTheWindowsKeysPassThrough)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, true},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, true},
        {"down", Qt::Key_Down, Qt::NoModifier, true},
        {"Alt alone", Qt::Key_Alt, Qt::NoModifier, false},
        {"a button's Alt shortcut", Qt::Key_E, Qt::AltModifier, false},
        {"Ctrl with a key", Qt::Key_C, Qt::ControlModifier, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        combo.addItems({QStringLiteral("10 km"), QStringLiteral("5 km")});
        dropDownOnKey(&combo);
        combo.show();
        QTest::keyClick(&combo, c.key, c.modifiers);
        EXPECT_EQ(combo.view()->isVisible(), c.opens);
        combo.hidePopup();
    }
}

#include "gui/controls.h"
#include "platform/widgets/DataCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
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

// The list opened by the first key does not swallow the rest: the whole name
// is typed into the box, Backspace mends it, and Enter or Tab settles it as in
// a box whose list is shut (a name of one row chooses it, other text gives
// way), Tab moving on. Once the arrows moved in the list after the typing,
// Enter takes the row they reached; typing again makes Enter settle the text.
TEST(DropDownOnKey, ANameTypedWithTheListOpenGoesIntoTheBox)
{
    // In the keys typed: Down and Up.
    constexpr char down = '\x01', up = '\x02';
    const struct {
        const char *typed;
        Qt::Key end;
        const char *shown;
        int chosen; // -1: none
    } cases[] = {
        {"10 kmx\b", Qt::Key_Return, "10 km", 0},
        {"halbmarathon", Qt::Key_Return, "Halbmarathon", 2},
        {"Marathon", Qt::Key_Return, "5 km", -1},
        {" HALBMARATHON ", Qt::Key_Tab, "Halbmarathon", 2},
        {"Winterlauf", Qt::Key_Tab, "5 km", -1},
        // The list opens on "5 km", the row shown.
        {"Ha\x01", Qt::Key_Return, "Halbmarathon", 2},
        {"Ha\x01\x02\x02", Qt::Key_Return, "10 km", 0},
        {"Ha\x01\x02", Qt::Key_Return, "5 km", 1},
        {"x\x01\b10 km", Qt::Key_Return, "10 km", 0},
        {"x\x01\bWinterlauf", Qt::Key_Return, "5 km", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget window;
        auto &combo = *new widgets::DataCombo(&window);
        auto *next = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(&combo);
        layout->addWidget(next);
        combo.setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
        combo.setColumnVisible(QStringLiteral("REF"), false);
        combo.setRows({{QStringLiteral("10 km"), QStringLiteral("1")},
                       {QStringLiteral("5 km"), QStringLiteral("2")},
                       {QStringLiteral("Halbmarathon"), QStringLiteral("3")}});
        combo.choose(1);
        combo.setText(QStringLiteral("5 km"));
        dropDownOnKey(&combo);
        window.show();
        QApplication::setActiveWindow(&window);
        combo.setFocus();
        combo.lineEdit()->selectAll();
        QSignalSpy chosen(&combo, &widgets::DataCombo::chosen);
        for (const char *k = c.typed; *k; ++k) {
            // The first key reaches the box, the others the list it opened.
            QWidget *target = combo.view()->isVisible() ? static_cast<QWidget *>(combo.view()) : &combo;
            if (*k == '\b') {
                QTest::keyClick(target, Qt::Key_Backspace);
            } else if (*k == down || *k == up) {
                QTest::keyClick(target, *k == down ? Qt::Key_Down : Qt::Key_Up);
            } else {
                QTest::keyClick(target, *k);
            }
        }
        EXPECT_TRUE(combo.view()->isVisible());
        QTest::keyClick(combo.view(), c.end);
        EXPECT_FALSE(combo.view()->isVisible());
        EXPECT_EQ(next->hasFocus(), c.end == Qt::Key_Tab);
        EXPECT_EQ(combo.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(chosen.count(), c.chosen >= 0 ? 1 : 0);
        if (c.chosen >= 0) {
            EXPECT_EQ(combo.cell(QStringLiteral("REF")), QString::number(c.chosen + 1));
        }
    }
}

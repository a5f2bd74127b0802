/*
 * Drives a MaskedEdit with simulated keys and checks its text and caret after editing. Under a
 * mask the box holds a text as long as the mask, with an underscore in each open digit place and
 * the literals in position. Typing, deleting and setText therefore replace characters instead of
 * shifting them. Without a mask it behaves as a plain line edit.
 */
#include "platform/base/AppError.h"
#include "platform/widgets/MaskedEdit.h"

#include <QTest>
#include <gtest/gtest.h>

using widgets::MaskedEdit;

namespace {

struct TypingCase {
    const char *name;
    const char *start; // text before typing
    int caret;
    const char *typed;
    const char *expected;
    int expectedCaret;
};

// The caret counts characters, literals included, and steps past a colon as soon as the group
// before it is full. In "12:__:__" with the caret at 2, the 4 lands at 3, the 5 at 4, and the
// caret ends at 6, not 5.
const TypingCase kTyping[] = {
    {"digits fill and skip the colons", "__:__:__", 0, "123456", "12:34:56", 8},
    {"a partial time keeps prompts", "__:__:__", 0, "123", "12:3_:__", 4},
    {"caret on a colon moves to the next place", "12:__:__", 2, "45", "12:45:__", 6},
    {"minute preset position", "00:__:__", 3, "0730", "00:07:30", 8},
    {"preset digit is replaced in the hour position", "1_:__:__", 0, "09", "09:__:__", 3},
    {"preset digit stays before the caret", "00:0_:__", 4, "5", "00:05:__", 6},
    {"letters are dropped, digits still land", "__:__:__", 0, "a1b", "1_:__:__", 1},
    {"typed colon passes over the literal", "1_:__:__", 1, "2:3", "12:3_:__", 4},
    {"typing past the end changes nothing more", "12:34:5_", 7, "67", "12:34:56", 8},
};

} // namespace

TEST(MaskedEdit, TypingIntoTheTimeMask)
{
    for (const TypingCase &c : kTyping) {
        SCOPED_TRACE(c.name);
        MaskedEdit edit;
        edit.setMask(QStringLiteral("##:##:##"));
        edit.setText(QString::fromUtf8(c.start));
        edit.setCursorPosition(c.caret);
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
    }
}

TEST(MaskedEdit, BackspaceAndDeleteLeavePromptsAndKeepTheLiterals)
{
    MaskedEdit edit;
    edit.setMask(QStringLiteral("##:##:##"));
    edit.setText(QStringLiteral("12:34:56"));
    edit.setCursorPosition(6);
    QTest::keyClick(&edit, Qt::Key_Backspace); // clears the 4, passing the colon
    EXPECT_EQ(edit.text(), QStringLiteral("12:3_:56"));
    EXPECT_EQ(edit.cursorPosition(), 4);
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("_2:3_:56"));
    edit.selectAll();
    // The first key empties the whole selection to prompts before it lands, so the old 56 must not
    // survive behind the new hour.
    QTest::keyClicks(&edit, QStringLiteral("01"));
    EXPECT_EQ(edit.text(), QStringLiteral("01:__:__"));
    EXPECT_FALSE(edit.isComplete());
}

TEST(MaskedEdit, MaskSwitchedAtRunTimeIncludingToNone)
{
    MaskedEdit edit;
    edit.setMask(QStringLiteral("###"));
    EXPECT_EQ(edit.text(), QStringLiteral("___"));
    QTest::keyClicks(&edit, QStringLiteral("2"));
    EXPECT_EQ(edit.text(), QStringLiteral("2__"));

    // Emptied as the quick entry window does: no mask, no text; then a time mask.
    edit.setMask(QString());
    edit.setText(QString());
    EXPECT_EQ(edit.text(), QString());
    QTest::keyClicks(&edit, QStringLiteral("ab:c"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab:c")); // a plain box takes anything

    // Set while no mask is active, so it is accepted unchecked; the fit is judged when the mask
    // arrives.
    edit.setText(QStringLiteral("00:__:__"));
    edit.setMask(QStringLiteral("##:##:##"));
    EXPECT_EQ(edit.text(), QStringLiteral("00:__:__")); // a fitting text is kept
    edit.setMask(QStringLiteral("###"));
    EXPECT_EQ(edit.text(), QStringLiteral("___")); // one that does not fit is not
}

TEST(MaskedEdit, ATextThatDoesNotFitTheMaskIsRefused)
{
    MaskedEdit edit;
    edit.setMask(QStringLiteral("##:##:##"));
    edit.setText(QStringLiteral("10:00:00"));
    for (const char *bad : {"1:00:00", "10-00-00", "ab:cd:ef", "10:00:000"}) {
        SCOPED_TRACE(bad);
        try {
            edit.setText(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, 380);
        }
        // A refused text must leave the old one whole, not partly overwritten. Only the empty text
        // below is exempt: it resets the box to prompts.
        EXPECT_EQ(edit.text(), QStringLiteral("10:00:00"));
    }
    edit.setText(QString());
    EXPECT_EQ(edit.text(), QStringLiteral("__:__:__"));
}

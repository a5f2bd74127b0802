/*
 * Checks that a colour number and a QColor convert into each other with red in the lowest byte,
 * and that other numbers give a palette colour or an invalid one.
 */
#include "platform/base/colornumber.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(ColorNumber, RedInTheLowByteBothWays)
{
    struct Case {
        qint64 number;
        QColor color;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},        {0x00FF00, QColor(0, 255, 0)}, {0xFF0000, QColor(0, 0, 255)},
        {0x336699, QColor(0x99, 0x66, 0x33)}, {0, QColor(0, 0, 0)},          {0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(colors::colorFromNumber(c.number), c.color) << c.number;
        EXPECT_EQ(colors::numberFromColor(c.color), c.number) << c.number;
    }
}

TEST(ColorNumber, SystemColoursFollowThePaletteAndStrangeNumbersAreNoColour)
{
    // &H8000000F, the button face, as the settings store keeps it.
    EXPECT_EQ(colors::colorFromNumber(qint64(qint32(0x8000000F))), QApplication::palette().color(QPalette::Button));
    // The cast through qint32 sign-extends, so 0x80000005 arrives as -2147483643, not as
    // 2147483653.
    EXPECT_EQ(colors::colorFromNumber(qint64(qint32(0x80000005))), QApplication::palette().color(QPalette::Base));
    EXPECT_FALSE(colors::colorFromNumber(qint64(qint32(0x800000FF))).isValid());
    // One past 0xFFFFFF, the largest number three colour bytes can hold.
    EXPECT_FALSE(colors::colorFromNumber(0x1000000).isValid());
    EXPECT_FALSE(colors::colorFromNumber(-1).isValid());
}

#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the settings store and the printed layouts keep them: 32-bit colour
// numbers with red in the lowest byte, then green, then blue.
namespace colors {

// A negative number names a system colour (its low byte is the system colour's
// index), which follows the desktop's palette. An index without a counterpart, or
// a number above the 24 colour bits, gives an invalid colour.
QColor colorFromNumber(qint64 number);
// The colour number of an ordinary colour (never a system colour).
qint64 numberFromColor(const QColor &color);

} // namespace colors

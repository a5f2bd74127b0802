#pragma once

#include <QColor>
#include <QtGlobal>

// Sizes and colours as the windows store them: sizes in twips, colours as the
// 32-bit colour numbers of the settings store.
namespace widgets {

// 15 twips per pixel at 96 dpi; the windows lay out in twips throughout.
inline constexpr int kTwipsPerPixel = 15;

inline int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
inline int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A colour number: red in the lowest byte, then green, then blue. A negative
// number names a system colour (its low byte is the system colour's index), which
// follows the desktop's palette. An index without a counterpart gives an invalid
// colour.
QColor colorFromNumber(qint64 number);
// The colour number of an ordinary colour (never a system colour).
qint64 numberFromColor(const QColor &color);

} // namespace widgets

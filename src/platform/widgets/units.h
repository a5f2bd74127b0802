#pragma once

#include <QtGlobal>

// Sizes as the windows store them: in twips.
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

} // namespace widgets

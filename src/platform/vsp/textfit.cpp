#include "platform/vsp/textfit.h"

#include "platform/vsp/Document.h"

#include <algorithm>
#include <cmath>

namespace vsp {

double fitFontSize(Document &document, const QString &text, double room)
{
    const double width = document.TextWidth(text);
    if (room <= 0 || width <= room)
        return document.FontSize();
    // Widths grow nearly in step with the size; the last steps correct for
    // the rounding of the font's metrics.
    constexpr double kStep = 0.5;
    constexpr double kSmallest = 1;
    double size = std::max(kSmallest, std::floor(document.FontSize() * room / width / kStep) * kStep);
    document.setFontSize(size);
    while (size > kSmallest && document.TextWidth(text) > room) {
        size = std::max(kSmallest, size - kStep);
        document.setFontSize(size);
    }
    return size;
}

} // namespace vsp

/*
 * Converts between QColor and colour numbers that hold red in the low byte, and gathers a page's
 * texts in item order.
 */
#include "platform/vsp/Items.h"

namespace vsp {

QColor colorFromRgbNumber(qint64 rgb)
{
    // 255 gives pure red.
    return QColor(int(rgb & 0xff), int((rgb >> 8) & 0xff), int((rgb >> 16) & 0xff));
}

qint64 rgbNumber(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

QStringList Page::texts() const
{
    QStringList result;
    for (const Item &item : items)
        if (const auto *t = std::get_if<TextItem>(&item))
            result.append(t->text);
    return result;
}

} // namespace vsp

/*
 * Picks the text items out of a page's mixed display list, skipping lines, rectangles and
 * pictures.
 */
#include "platform/vsp/items.h"

namespace vsp {

QStringList Page::texts() const
{
    QStringList result;
    for (const Item &item : items)
        if (const auto *t = std::get_if<TextItem>(&item))
            result.append(t->text);
    return result;
}

} // namespace vsp

#pragma once

#include "platform/vsp/Document.h"

#include <vector>

// Reading a page's display list in tests.
namespace vsptest {

inline std::vector<vsp::TextItem> textItems(const vsp::Page &page)
{
    std::vector<vsp::TextItem> result;
    for (const vsp::Item &item : page.items)
        if (const auto *t = std::get_if<vsp::TextItem>(&item))
            result.push_back(*t);
    return result;
}

// The first text item with exactly this text; fails the test when there is none.
inline vsp::TextItem findText(const vsp::Page &page, const QString &text)
{
    for (const vsp::TextItem &t : textItems(page))
        if (t.text == text)
            return t;
    ADD_FAILURE() << "no text \"" << text.toStdString() << "\" on the page";
    return {};
}

template <class T> std::vector<T> itemsOf(const vsp::Page &page)
{
    std::vector<T> result;
    for (const vsp::Item &item : page.items)
        if (const auto *t = std::get_if<T>(&item))
            result.push_back(*t);
    return result;
}

} // namespace vsptest

#pragma once

#include "platform/vsp/Document.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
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

// The page's texts as printed lines: items whose tops round to the same twip
// form a line, read left to right; lines from top to bottom. A table row is one
// line of its cells' texts (empty cells leave nothing).
inline std::vector<QStringList> pageLines(const vsp::Page &page)
{
    std::vector<vsp::TextItem> items = textItems(page);
    auto top = [](const vsp::TextItem &t) { return std::lround(t.y); };
    std::stable_sort(items.begin(), items.end(), [&](const vsp::TextItem &a, const vsp::TextItem &b) {
        return top(a) != top(b) ? top(a) < top(b) : a.x < b.x;
    });
    std::vector<QStringList> lines;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || top(items[i]) != top(items[i - 1]))
            lines.emplace_back();
        lines.back().append(items[i].text);
    }
    return lines;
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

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

// What prints over something else on a page, each as a sentence naming the
// texts: two texts whose boxes (left edge to width, top of the line to the
// baseline) meet, a straight line drawn through a text, a text reaching beyond
// the paper or, where given, beyond the area between left and right.
// Empty when the page is clean.
inline QStringList overprints(const vsp::Page &page, double left = 0, double right = 0)
{
    constexpr double slack = 0.5; // a twip's rounding is no overprint
    const std::vector<vsp::TextItem> texts = textItems(page);
    auto quoted = [](const vsp::TextItem &t) { return QLatin1Char('"') + t.text + QLatin1Char('"'); };
    QStringList found;
    if (right <= 0)
        right = page.width;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const vsp::TextItem &a = texts[i];
        if (a.text.trimmed().isEmpty())
            continue;
        if (a.x < left - slack || a.x + a.width > right + slack)
            found << quoted(a) + QStringLiteral(" reaches beyond its area");
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const vsp::TextItem &b = texts[j];
            if (!b.text.trimmed().isEmpty() && std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > slack &&
                std::min(a.baseline, b.baseline) - std::max(a.y, b.y) > slack)
                found << quoted(a) + QStringLiteral(" runs into ") + quoted(b);
        }
        for (const vsp::LineItem &line : itemsOf<vsp::LineItem>(page)) {
            const bool across =
                std::abs(line.y1 - line.y2) < slack && line.y1 > a.y + slack && line.y1 < a.baseline - slack &&
                std::min(std::max(line.x1, line.x2), a.x + a.width) - std::max(std::min(line.x1, line.x2), a.x) > slack;
            const bool down =
                std::abs(line.x1 - line.x2) < slack && line.x1 > a.x + slack && line.x1 < a.x + a.width - slack &&
                std::min(std::max(line.y1, line.y2), a.baseline) - std::max(std::min(line.y1, line.y2), a.y) > slack;
            if (across || down)
                found << QStringLiteral("a line runs through ") + quoted(a);
        }
    }
    return found;
}

} // namespace vsptest

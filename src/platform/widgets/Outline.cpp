/*
 * Shows a flat sequence of lines with levels as a tree. Each line hangs under the nearest earlier
 * line of a lower level, or at the top when there is none. The model holds the nested items, while
 * m_lines keeps the same items with their levels in the order they were added; that order is the
 * index the reading and expanding methods take. Both must be filled and emptied together.
 */
#include "platform/widgets/Outline.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace widgets {

Outline::Outline(QWidget *parent) : QWidget(parent), m_model(new QStandardItemModel(this)), m_view(new QTreeView(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_view);
    m_view->setModel(m_model);
    m_view->header()->hide();
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row for all, which keeps long outlines quick.
    m_view->setUniformRowHeights(true);
}

void Outline::clear()
{
    // This deletes the items, so the pointers in m_lines must go as well.
    m_model->clear();
    m_lines.clear();
}

void Outline::addItem(const QString &text, int level)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    QStandardItem *parent = nullptr;
    // With levels 0, 1, 2, 1 the last line passes over 2 and 1 and lands under the 0. Levels may
    // jump: a 3 after a 0 hangs directly under it.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->second < level) {
            parent = it->first;
            break;
        }
    }
    if (parent)
        parent->appendRow(item);
    else
        m_model->appendRow(item);
    m_lines.emplace_back(item, level);
}

void Outline::addItems(const std::vector<std::pair<QString, int>> &lines)
{
    // The chain of lines a new line may hang under: the last line and its
    // ancestors, levels rising.
    std::vector<std::pair<QStandardItem *, int>> chain;
    // Walking backwards, only a level lower than the last one taken is an ancestor: levels 0, 1,
    // 2, 1 give 1, 0, turned round below.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (chain.empty() || it->second < chain.back().second)
            chain.push_back(*it);
    std::reverse(chain.begin(), chain.end());
    // New lines are built apart from the model (lines already there are in it)
    // and hang in at the end.
    std::vector<std::pair<QStandardItem *, QStandardItem *>> outside; // line, parent (nullptr: top)
    m_lines.reserve(m_lines.size() + lines.size());
    for (const auto &[text, level] : lines) {
        auto *item = new QStandardItem(text);
        item->setEditable(false);
        // Levels in the chain rise strictly, so after this its end is the parent addItem would
        // find.
        while (!chain.empty() && chain.back().second >= level)
            chain.pop_back();
        QStandardItem *parent = chain.empty() ? nullptr : chain.back().first;
        // A parent without a model was made in this call, so the child joins it unseen by the
        // view. Levels 0, 1, 1, 0 in an empty outline thus cost two insertions into the model, not
        // four.
        if (parent && parent->model() == nullptr)
            parent->appendRow(item);
        else
            outside.emplace_back(item, parent);
        chain.emplace_back(item, level);
        m_lines.emplace_back(item, level);
    }
    // Goes in the order of adding, so siblings keep their sequence.
    for (const auto &[item, parent] : outside) {
        if (parent)
            parent->appendRow(item);
        else
            m_model->appendRow(item);
    }
}

int Outline::listCount() const
{
    return static_cast<int>(m_lines.size());
}

// Null for an index out of range; the methods below rely on it and then answer an empty text, 0 or
// false, or do nothing.
QStandardItem *Outline::itemAt(int index) const
{
    if (index < 0 || index >= listCount())
        return nullptr;
    return m_lines[static_cast<size_t>(index)].first;
}

QString Outline::list(int index) const
{
    const QStandardItem *item = itemAt(index);
    return item ? item->text() : QString();
}

int Outline::indent(int index) const
{
    return itemAt(index) ? m_lines[static_cast<size_t>(index)].second : 0;
}

bool Outline::isExpanded(int index) const
{
    const QStandardItem *item = itemAt(index);
    return item && m_view->isExpanded(item->index());
}

void Outline::setExpanded(int index, bool expanded)
{
    if (const QStandardItem *item = itemAt(index))
        m_view->setExpanded(item->index(), expanded);
}

void Outline::expandAll()
{
    m_view->expandAll();
}

} // namespace widgets

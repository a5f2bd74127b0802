#include "platform/widgets/Outline.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace widgets {

Outline::Outline(QWidget *parent) : QWidget(parent), m_model(new QStandardItemModel(this)), m_view(new QTreeView(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_view);
    m_view->setModel(m_model);
    m_view->header()->hide();
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformRowHeights(true);
}

void Outline::clear()
{
    m_model->clear();
    m_lines.clear();
}

void Outline::addItem(const QString &text, int level)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    QStandardItem *parent = nullptr;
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

int Outline::listCount() const
{
    return static_cast<int>(m_lines.size());
}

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

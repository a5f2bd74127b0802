#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace widgets {

// The outline control: a list of text lines, each with a level from 1 on, shown
// as a tree. A line belongs to the nearest line above it with a lower level (a
// line whose level skips one hangs under that nearest line all the same). Lines
// hold text and level only; opening and closing them changes the display alone.
class Outline : public QWidget {
    Q_OBJECT
public:
    explicit Outline(QWidget *parent = nullptr);

    void clear();
    // Adds a line at the end of the outline.
    void addItem(const QString &text, int level);
    // Adds many lines (text, level) at the end at once: the view hears of them
    // together, not line by line.
    void addItems(const std::vector<std::pair<QString, int>> &lines);

    // Lines in their order from the top, whether their parents are open or not.
    int listCount() const;
    QString list(int index) const;
    int indent(int index) const;

    bool isExpanded(int index) const;
    void setExpanded(int index, bool expanded);
    void expandAll();

    QTreeView *view() const { return m_view; }

private:
    QStandardItem *itemAt(int index) const;

    QStandardItemModel *m_model;
    QTreeView *m_view;
    // Every line in order with its level, so a new line finds its parent.
    std::vector<std::pair<QStandardItem *, int>> m_lines;
};

} // namespace widgets

#include "platform/widgets/Outline.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

using widgets::Outline;

namespace {

// The tree as the view holds it: each line indented by its depth in the model.
void collect(const QAbstractItemModel *model, const QModelIndex &parent, int depth, QStringList &out)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) + index.data().toString();
        collect(model, index, depth + 1, out);
    }
}

QStringList shape(const Outline &outline)
{
    QStringList out;
    collect(outline.view()->model(), QModelIndex(), 0, out);
    return out;
}

} // namespace

// Lines added one by one and many at once hang under the same parents: the
// nearest line above with a lower level, also one added before the batch.
TEST(Outline, ManyLinesAtOnceHangWhereSingleLinesWould)
{
    const std::vector<std::pair<QString, int>> first{{"Lauf", 1}, {"M30", 2}, {"a", 3}};
    const std::vector<std::pair<QString, int>> then{{"b", 3},   {"W30", 2}, {"c", 3},      {"d", 4}, {"skip", 4},
                                                    {"M30", 2}, {"e", 3},   {"Lauf 2", 1}, {"f", 3}};
    Outline single;
    for (const auto &[text, level] : first)
        single.addItem(text, level);
    for (const auto &[text, level] : then)
        single.addItem(text, level);

    Outline batch;
    for (const auto &[text, level] : first)
        batch.addItem(text, level);
    batch.addItems(then);

    const QStringList expected{"Lauf",    "  M30",      "    a", "    b", "  W30",  "    c",
                               "      d", "      skip", "  M30", "    e", "Lauf 2", "  f"};
    EXPECT_EQ(shape(single), expected);
    EXPECT_EQ(shape(batch), expected);
    ASSERT_EQ(batch.listCount(), 12);
    EXPECT_EQ(batch.list(7), QStringLiteral("skip"));
    EXPECT_EQ(batch.indent(11), 3);

    batch.clear();
    batch.addItems(then); // no line above: the first lines stand at the top
    EXPECT_EQ(shape(batch).first(), QStringLiteral("b"));
    EXPECT_EQ(shape(batch).at(1), QStringLiteral("W30"));
}

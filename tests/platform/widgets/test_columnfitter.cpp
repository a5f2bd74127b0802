#include "platform/widgets/columnfitter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using widgets::ColumnFitter;
using widgets::FitColumn;

namespace {

// A grid without a widget: columns, rows of cells, and which cell each
// column shows. Shared rows stand for a row set's rows read anew.
struct Sheet : widgets::FittedGrid {
    std::vector<FitColumn> columns;
    std::vector<int> indexes; // of each column's cell
    std::vector<QVariantList> rows;
    bool shared = false;
    int pending = -1;
    QVariantList pendingCells;
    int made = 0; // texts made by the columns' text functions

    int columnCount() const override { return int(columns.size()); }
    FitColumn &fitColumn(int column) override { return columns.at(size_t(column)); }
    int rowCount() const override { return int(rows.size()); }
    int cellIndex(int column) const override { return indexes.at(size_t(column)); }
    const QVariantList &cells(int row) const override { return rows.at(size_t(row)); }
    bool rowsShared() const override { return shared; }
    int pendingRow() const override { return pending; }
    QVariant pendingCell(int, int index) const override { return pendingCells.value(index); }
    void widthChanged(int) override {}

    void addColumn(const QString &caption, int index)
    {
        FitColumn column;
        column.caption = caption;
        columns.push_back(column);
        indexes.push_back(index);
    }
    // Minutes of a time in milliseconds, counting what it makes.
    std::function<QString(const QVariant &)> minutes(const QString &unit)
    {
        return [this, unit](const QVariant &ms) {
            ++made;
            return QStringLiteral("%1%2").arg(ms.toLongLong() / 60'000).arg(unit);
        };
    }
};

QFont cellFont()
{
    return QGuiApplication::font();
}

int fits(const QString &text, const QFont &font = cellFont())
{
    return QFontMetrics(font).horizontalAdvance(text) * 15 + 200;
}

// Two columns, a name and a time shown in minutes, fitted to three rows.
struct Fitted {
    Sheet sheet;
    ColumnFitter fitter{sheet};

    explicit Fitted(bool shared)
    {
        sheet.shared = shared;
        sheet.addColumn(QStringLiteral("N"), 0);
        sheet.addColumn(QStringLiteral("Z"), 1);
        sheet.columns[1].textOf = sheet.minutes(QStringLiteral(" min"));
        sheet.rows = {{QStringLiteral("Ehlers"), 1'500'000},
                      {QStringLiteral("Dahl"), 60'000},
                      {QStringLiteral("Kurz"), 120'000}};
        fitter.setHeadFont(cellFont());
        fitter.setCellFont(cellFont());
        fitter.fitUnsizedColumns();
    }
    int width(int column) const { return sheet.columns.at(size_t(column)).width; }
};

} // namespace

// Whatever changes what a fitted column's cells show, its width follows: the
// fitter's remembered rows and numbers never stand for texts it did not measure.
TEST(ColumnFitter, AFittedWidthFollowsEveryChangeOfWhatItsCellsShow)
{
    QFont large = cellFont();
    large.setPointSize(large.pointSize() * 2);
    const struct Change {
        const char *name;
        bool shared;
        std::function<void(Fitted &)> change; // as the grid does it
        int column;
        std::function<int()> expected;
    } changes[] = {
        {"a text changed in place", false,
         [](Fitted &f) {
             f.sheet.rows[1][0] = QStringLiteral("Albersneu-Wimmermann");
             f.fitter.rowsCame(1, 2);
         },
         0, [] { return fits(QStringLiteral("Albersneu-Wimmermann")); }},
        {"a number changed in a refill", false,
         [](Fitted &f) {
             f.sheet.rows[2][1] = 36'000'000;
             f.fitter.rowsCame(0, 3);
         },
         1, [] { return fits(QStringLiteral("600 min")); }},
        {"a number changed in a read anew", true,
         [](Fitted &f) {
             f.sheet.rows[2][1] = 36'000'000;
             f.fitter.rowsCame(0, 3);
         },
         1, [] { return fits(QStringLiteral("600 min")); }},
        {"a column added", true,
         [](Fitted &f) {
             f.sheet.addColumn(QStringLiteral("V"), 0);
             f.fitter.forget();
             f.fitter.fitUnsizedColumns();
             f.sheet.rows[0][0] = QStringLiteral("Albersneu-Wimmermann");
             f.fitter.rowsCame(0, 3);
         },
         2, [] { return fits(QStringLiteral("Albersneu-Wimmermann")); }},
        {"the cells' font changed, the same rows read anew", true,
         [large](Fitted &f) {
             f.fitter.setCellFont(large);
             f.fitter.rowsCame(0, 3);
         },
         0, [large] { return fits(QStringLiteral("Ehlers"), large); }},
        {"the cells' font changed, the same numbers refilled", false,
         [large](Fitted &f) {
             f.fitter.setCellFont(large);
             f.fitter.rowsCame(0, 3);
         },
         1, [large] { return fits(QStringLiteral("25 min"), large); }},
        {"another row set of the same rows, its fields in another order", true,
         [](Fitted &f) {
             for (QVariantList &row : f.sheet.rows)
                 row.append(QStringLiteral("Laufgemeinschaft Nordheide"));
             f.fitter.rowsCame(0, 3);
             f.sheet.indexes[0] = 2;
             f.fitter.forget();
             f.fitter.rowsCame(0, 3);
         },
         0, [] { return fits(QStringLiteral("Laufgemeinschaft Nordheide")); }},
        {"the texts made anew", true,
         [](Fitted &f) {
             f.sheet.columns[1].textOf = f.sheet.minutes(QStringLiteral(" Minuten gelaufen"));
             f.fitter.forget(1);
             f.fitter.remeasure(1);
         },
         1, [] { return fits(QStringLiteral("25 Minuten gelaufen")); }},
        {"the row not yet written", true,
         [](Fitted &f) {
             f.sheet.pending = 1;
             f.sheet.pendingCells = {QStringLiteral("Albersneu-Wimmermann"), 60'000};
             f.fitter.rowsCame(1, 2);
         },
         0, [] { return fits(QStringLiteral("Albersneu-Wimmermann")); }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        Fitted f(c.shared);
        ASSERT_EQ(f.width(0), fits(QStringLiteral("Ehlers")));
        ASSERT_EQ(f.width(1), fits(QStringLiteral("25 min")));
        // Seen once more as they are: nothing moves.
        f.fitter.rowsCame(0, 3);
        ASSERT_EQ(f.width(1), fits(QStringLiteral("25 min")));

        c.change(f);
        EXPECT_EQ(f.width(c.column), c.expected());
        EXPECT_TRUE(f.sheet.columns[size_t(c.column)].fitted);
        EXPECT_FALSE(f.sheet.columns[size_t(c.column)].sizedByUser);
    }
}

// A width the window set or the user dragged stays, however long the texts
// that come later; a fitted width never narrows.
TEST(ColumnFitter, AWidthSetOrDraggedStaysAndAFittedOneNeverNarrows)
{
    const struct {
        const char *name;
        std::function<void(ColumnFitter &)> give;
        int width;
        bool byUser;
    } givens[] = {
        {"set by the window", [](ColumnFitter &fitter) { fitter.setWidth(0, 900, false); }, 900, false},
        {"dragged by the user", [](ColumnFitter &fitter) { fitter.setWidth(0, 600, true); }, 600, true},
        {"fitted, then the user's", [](ColumnFitter &fitter) { fitter.setSizedByUser(0, true); },
         fits(QStringLiteral("Ehlers")), true},
    };
    for (const bool shared : {false, true}) {
        for (const auto &given : givens) {
            SCOPED_TRACE(std::string(given.name) + (shared ? ", shared rows" : ", own rows"));
            Fitted f(shared);
            given.give(f.fitter);
            f.sheet.rows[0][0] = QStringLiteral("Albersneu-Wimmermann");
            f.fitter.rowsCame(0, 3);
            f.fitter.fitUnsizedColumns();
            f.sheet.rows.push_back({QStringLiteral("Mustermann-Lüdenscheid"), 60'000});
            f.fitter.rowsCame(3, 4);
            EXPECT_EQ(f.width(0), given.width);
            EXPECT_EQ(f.sheet.columns[0].sizedByUser, given.byUser);
            EXPECT_FALSE(f.sheet.columns[0].fitted);
            // The column beside it is still fitted and was not cut.
            EXPECT_EQ(f.width(1), fits(QStringLiteral("25 min")));
        }
    }
    Fitted f(false);
    f.sheet.rows = {{QStringLiteral("Dahl"), 60'000}};
    f.fitter.rowsCame(0, 1);
    EXPECT_EQ(f.width(0), fits(QStringLiteral("Ehlers")));
}

// A refill measures only what is new: rows read anew that the fitter has
// seen and numbers a row held before make no text; a changed row does.
TEST(ColumnFitter, ARefillMakesTextsOnlyForWhatChanged)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared rows" : "own rows");
        Fitted f(shared);
        f.fitter.rowsCame(0, 3);
        f.sheet.made = 0;
        f.fitter.rowsCame(0, 3);
        EXPECT_EQ(f.sheet.made, 0);
        f.sheet.rows[1][1] = 36'000'000;
        f.fitter.rowsCame(0, 3);
        EXPECT_EQ(f.sheet.made, 1);
        EXPECT_EQ(f.width(1), fits(QStringLiteral("600 min")));
    }
}

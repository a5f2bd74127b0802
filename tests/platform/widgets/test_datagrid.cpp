#include "platform/base/AppError.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"
#include "platform/widgets/units.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/gridpixels.h"
#include "support/testhelpers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using widgets::DataGrid;

namespace {

// A shown grid of five named rows; clicks land on real cells.
struct FiveRows : ::testing::Test {
    DataGrid grid;
    void SetUp() override
    {
        grid.setObjectName(QStringLiteral("dbgTN"));
        grid.addColumn(QStringLiteral("REF"), QStringLiteral("TN_REF")).setVisible(false);
        grid.addColumn(QStringLiteral("Name"), QStringLiteral("TN_Vorname"));
        grid.addColumn(QStringLiteral("Ort"));
        for (int i = 0; i < 5; ++i)
            grid.addRow(QStringList{QString::number(100 + i), QStringLiteral("Name %1").arg(i),
                                    QStringLiteral("Ort %1").arg(i)});
        grid.resize(600, 400);
        grid.show();
    }
    QPoint cellCentre(int row, int column = 1) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(row, column)).center();
    }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, modifiers, cellCentre(row));
    }
};

} // namespace

TEST(DataGridCells, RowsKeepTheirCellsWholeAndColumnsAreFoundByNameFieldOrCaption)
{
    DataGrid grid;
    grid.addColumn(QStringLiteral("Verein"), QStringLiteral("VE_Name")).setName(QStringLiteral("colVerein"));
    grid.addColumn(QStringLiteral("Landesverbände"));
    grid.addRow(QStringList{QStringLiteral("LG Nord; Süd"), QStringLiteral("/A|B/C")});
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("LG Nord; Süd"));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("/A|B/C"));
    EXPECT_EQ(grid.columnIndex(QStringLiteral("colverein")), 0);
    EXPECT_EQ(grid.columnIndex(QStringLiteral("VE_NAME")), 0);
    EXPECT_EQ(grid.columnIndex(QStringLiteral("landesverbände")), 1);
    EXPECT_EQ(grid.columnIndex(QStringLiteral("nichts")), -1);
    try {
        grid.column(2);
        ADD_FAILURE() << "column 2 exists";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 3265);
    }
    grid.removeAll();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 2);
}

TEST_F(FiveRows, AClickMakesTheCurrentRowAndCtrlClicksMarkRowsInTheirOrder)
{
    QSignalSpy clicks(&grid, &DataGrid::clicked);
    QSignalSpy moves(&grid, &DataGrid::rowColChanged);
    click(3);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.currentCell(QStringLiteral("REF")), QStringLiteral("103"));
    EXPECT_EQ(grid.selectedRows(), QList<int>({3}));
    EXPECT_GE(moves.count(), 1);

    click(1, Qt::ControlModifier);
    click(4, Qt::ControlModifier);
    EXPECT_EQ(grid.selectedRows(), QList<int>({3, 1, 4}));
    click(1, Qt::ControlModifier); // unmarks
    EXPECT_EQ(grid.selectedRows(), QList<int>({3, 4}));

    click(0); // a plain click marks only that row
    EXPECT_EQ(grid.selectedRows(), QList<int>({0}));

    grid.selectRow(2); // marking from code adds at the end
    EXPECT_EQ(grid.selectedRows(), QList<int>({0, 2}));
    grid.clearSelection();
    EXPECT_EQ(grid.selectedCount(), 0);

    // A double click reaches the window with its row current; the cell opens no editor.
    QSignalSpy doubles(&grid, &DataGrid::doubleClicked);
    QTest::mousePress(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(4));
    QTest::mouseRelease(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(4));
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(4));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(grid.currentCell(QStringLiteral("REF")), QStringLiteral("104"));
    EXPECT_EQ(grid.view()->indexWidget(grid.view()->currentIndex()), nullptr);
    EXPECT_EQ(grid.view()->findChild<QLineEdit *>(), nullptr);
}

TEST_F(FiveRows, KeyDownComesBeforeTheMoveAndKeyUpAfterIt)
{
    click(1);
    QList<int> rowAtKeyDown;
    QList<int> rowAtKeyUp;
    QObject::connect(&grid, &DataGrid::keyDown, [&](int key, Qt::KeyboardModifiers) {
        EXPECT_EQ(key, Qt::Key_Down);
        rowAtKeyDown << grid.currentRow();
    });
    QObject::connect(&grid, &DataGrid::keyUp, [&](int, Qt::KeyboardModifiers) { rowAtKeyUp << grid.currentRow(); });
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(rowAtKeyDown, QList<int>({1}));
    EXPECT_EQ(rowAtKeyUp, QList<int>({2}));
    EXPECT_EQ(grid.currentRow(), 2);
}

TEST_F(FiveRows, HeadClickReportsTheColumnAndLeavesRowsAndMarksAlone)
{
    click(2);
    QSignalSpy heads(&grid, &DataGrid::headClicked);
    QHeaderView *header = grid.view()->horizontalHeader();
    const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(heads.count(), 1);
    EXPECT_EQ(heads.at(0).at(0).toInt(), 2);
    EXPECT_EQ(grid.selectedRows(), QList<int>({2}));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("Name 0"));
}

TEST_F(FiveRows, RangeFlagsChooseCurrentMarkedAndUnmarkedRows)
{
    click(0);
    click(3, Qt::ControlModifier);
    grid.setCurrentRow(2);
    ASSERT_EQ(grid.selectedRows(), QList<int>({0, 3}));
    struct Case {
        int flags;
        QList<int> rows;
    };
    const Case cases[] = {
        {1, {2}},       {2, {0, 3}},          {4, {1, 2, 4}},       {3, {0, 2, 3}},
        {5, {1, 2, 4}}, {6, {0, 1, 2, 3, 4}}, {7, {0, 1, 2, 3, 4}}, {0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(grid.rowsInRange(c.flags), c.rows);
    }
}

TEST(DataGridLook, WidthsStayInTwipsAndOnlyTheUsersDraggingMakesAWidthTheirs)
{
    DataGrid grid;
    grid.addColumn(QStringLiteral("A")).setWidth(1234);
    grid.addColumn(QStringLiteral("B")).setWidth(49);
    grid.addColumn(QStringLiteral("C")).setVisible(false);
    EXPECT_EQ(grid.column(0).width(), 1234);
    EXPECT_EQ(grid.column(1).width(), 49);
    EXPECT_EQ(grid.view()->horizontalHeader()->sectionSize(0), 82);
    EXPECT_TRUE(grid.view()->isColumnHidden(2));
    EXPECT_FALSE(grid.column(0).isSizedByUser());

    grid.view()->horizontalHeader()->resizeSection(0, 100);
    EXPECT_EQ(grid.column(0).width(), 1500);
    EXPECT_TRUE(grid.column(0).isSizedByUser());
    // Showing and hiding a column moves its border too; that is not the user's.
    grid.column(1).setVisible(false).setVisible(true);
    grid.column(2).setVisible(true);
    EXPECT_FALSE(grid.column(1).isSizedByUser());
    EXPECT_FALSE(grid.column(2).isSizedByUser());
    EXPECT_EQ(grid.column(1).width(), 49);
}

TEST(DataGridLook, ColumnsWithoutAWidthAreFittedOnceTheGridHasRows)
{
    DataGrid grid;
    grid.addColumn(QStringLiteral("Veranstaltung")).setWidth(2900);
    grid.addColumn(QStringLiteral("JG"));
    grid.addColumn(QStringLiteral("Verein"));
    grid.view()->horizontalHeader()->resizeSection(2, 90); // the user's
    const int unsized = grid.column(1).width();

    // No rows yet: nothing to fit to but the captions, so nothing is fitted.
    grid.fitUnsizedColumns();
    EXPECT_EQ(grid.column(1).width(), unsized);

    const QFontMetrics cells(grid.cellFont());
    grid.addRows({{QStringLiteral("Stadtlauf Buchholz in der Nordheide"), QStringLiteral("1990"),
                   QStringLiteral("LG Nordheide")}});
    EXPECT_EQ(grid.column(0).width(), 2900);
    EXPECT_EQ(grid.column(1).width(), std::max(QFontMetrics(grid.headFont()).horizontalAdvance(QStringLiteral("JG")),
                                               cells.horizontalAdvance(QStringLiteral("1990"))) *
                                              15 +
                                          200);
    EXPECT_EQ(grid.column(2).width(), 1350);
    EXPECT_FALSE(grid.column(1).isSizedByUser());

    // Rows added one by one in the same fill count as well.
    grid.addRow(QStringList{QString(), QStringLiteral("1990/91"), QString()});
    EXPECT_EQ(grid.column(1).width(), cells.horizontalAdvance(QStringLiteral("1990/91")) * 15 + 200);
}

// A column the program fitted to its rows widens to the longer texts of a
// later fill, of rows added or of cells changed in place (its cells' own texts
// and texts made for them),
// and never narrows; a width the window gave or the user dragged or had
// fitted stays as it is.
TEST(DataGridLook, AFittedColumnWidensToLongerTextsOfLaterRowsWhileAGivenWidthStays)
{
    const QString fields[] = {QStringLiteral("Name"), QStringLiteral("Zeit")};
    const auto rows = [](const QString &name, qint64 ms) { return std::vector<QVariantList>{{name, ms}}; };
    const std::vector<QVariantList> first = rows(QStringLiteral("Ehlers"), 1'500'000);
    const std::vector<QVariantList> longer = rows(QStringLiteral("Albersneu-Wimmermann"), 36'000'000);
    const std::vector<QVariantList> shorter = rows(QStringLiteral("Dahl"), 60'000);
    const auto minutes = [](const QVariant &ms) { return QStringLiteral("%1 min").arg(ms.toLongLong() / 60'000); };

    struct Way {
        const char *name;
        bool bound;
        std::function<void(DataGrid &, widgets::RowSet &, const std::vector<QVariantList> &)> fill;
    };
    const auto readRows = [&fields](const std::vector<QVariantList> &cells) {
        return widgets::ReadRows{{fields[0], fields[1]}, cells};
    };
    const Way ways[] = {
        {"refilled", false,
         [](DataGrid &grid, widgets::RowSet &, const std::vector<QVariantList> &cells) {
             grid.removeAll();
             grid.addRows(cells);
         }},
        {"added", false,
         [](DataGrid &grid, widgets::RowSet &, const std::vector<QVariantList> &cells) { grid.addRow(cells.front()); }},
        {"changed in place", false,
         [](DataGrid &grid, widgets::RowSet &, const std::vector<QVariantList> &cells) {
             grid.setCellValue(0, 0, cells.front().at(0));
             grid.setCellValue(0, 1, cells.front().at(1));
         }},
        {"read again bound", true,
         [&readRows](DataGrid &, widgets::RowSet &rowSet, const std::vector<QVariantList> &cells) {
             rowSet.setRows(readRows(cells), QStringLiteral("SELECT Name, Zeit FROM Zeiten"));
         }},
    };
    struct Given {
        const char *name;
        bool widens;
        std::function<void(DataGrid &)> before; // before the first fill
        std::function<void(DataGrid &)> after;  // after it
    };
    const Given givens[] = {
        {"fitted", true, [](DataGrid &) {}, [](DataGrid &) {}},
        {"set by the window", false,
         [](DataGrid &grid) {
             grid.column(0).setWidth(900);
             grid.column(1).setWidth(900);
         },
         [](DataGrid &) {}},
        {"dragged by the user", false, [](DataGrid &) {},
         [](DataGrid &grid) {
             grid.view()->horizontalHeader()->resizeSection(0, 60);
             grid.view()->horizontalHeader()->resizeSection(1, 60);
         }},
        {"fitted by the user's tool", false, [](DataGrid &) {},
         [](DataGrid &grid) {
             grid.fitColumns();
             grid.column(0).setSizedByUser(true);
             grid.column(1).setSizedByUser(true);
         }},
    };
    for (const Way &way : ways) {
        for (const Given &given : givens) {
            SCOPED_TRACE(std::string(way.name) + ", " + given.name);
            DataGrid grid;
            widgets::RowSet rowSet;
            grid.addColumn(fields[0], fields[0]);
            grid.addColumn(fields[1], fields[1]).setTextOf(minutes);
            given.before(grid);
            grid.fitUnsizedColumns();
            if (way.bound) {
                rowSet.setRows(readRows(first), QStringLiteral("SELECT Name, Zeit FROM Zeiten"));
                grid.setRowSet(&rowSet);
            } else {
                grid.addRows(first);
            }
            given.after(grid);
            const int widths[] = {grid.column(0).width(), grid.column(1).width()};

            way.fill(grid, rowSet, longer);
            const QFontMetrics cells(grid.cellFont());
            const int fitted[] = {cells.horizontalAdvance(QStringLiteral("Albersneu-Wimmermann")) * 15 + 200,
                                  cells.horizontalAdvance(QStringLiteral("600 min")) * 15 + 200};
            for (int c = 0; c < 2; ++c) {
                EXPECT_EQ(grid.column(c).width(), given.widens ? fitted[c] : widths[c]) << fields[c].toStdString();
                EXPECT_EQ(grid.view()->horizontalHeader()->sectionSize(c),
                          widgets::twipsToPixels(grid.column(c).width()));
                EXPECT_EQ(grid.column(c).isSizedByUser(), std::string(given.name).find("user") != std::string::npos);
            }

            // Shorter texts later: no border moves back.
            const int widened[] = {grid.column(0).width(), grid.column(1).width()};
            way.fill(grid, rowSet, shorter);
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(grid.column(c).width(), widened[c]) << fields[c].toStdString();
        }
    }
}

// Texts a fitted column has not measured yet widen it when they come: other
// texts made for the same values, and the rows filled while it was hidden.
TEST(DataGridLook, AFittedColumnWidensToTextsItHadNotMeasured)
{
    DataGrid grid;
    grid.addColumn(QStringLiteral("Name"));
    grid.addColumn(QStringLiteral("Zeit")).setTextOf([](const QVariant &ms) {
        return QStringLiteral("%1").arg(ms.toLongLong() / 60'000);
    });
    grid.fitUnsizedColumns();
    const std::vector<QVariantList> rows = {{QStringLiteral("Ehlers"), 1'500'000}, {QStringLiteral("Dahl"), 60'000}};
    grid.addRows(rows);
    const QFontMetrics cells(grid.cellFont());

    // The same values shown another way, set between two fills as a refill
    // does: the texts are measured again, though the values are the same.
    grid.removeAll();
    grid.column(1).setTextOf(
        [](const QVariant &ms) { return QStringLiteral("%1 Minuten").arg(ms.toLongLong() / 60'000); });
    grid.addRows(rows);
    EXPECT_EQ(grid.column(1).width(), cells.horizontalAdvance(QStringLiteral("25 Minuten")) * 15 + 200);

    // Hidden, a column is not widened; shown again, it fits what it shows.
    const int hidden = grid.column(0).width();
    grid.column(0).setVisible(false);
    grid.removeAll();
    grid.addRows({{QStringLiteral("Albersneu-Wimmermann"), 60'000}});
    EXPECT_EQ(grid.column(0).width(), hidden);
    grid.column(0).setVisible(true);
    EXPECT_EQ(grid.column(0).width(), cells.horizontalAdvance(QStringLiteral("Albersneu-Wimmermann")) * 15 + 200);
}

// A bound grid passes over the rows a new read shares with the rows it
// measured last, and measures every row whose texts it has not seen: those a
// narrowed search had left out, and all of them once a column makes its
// texts anew.
TEST(DataGridLook, ABoundGridMeasuresEveryRowOfANewReadItHasNotSeen)
{
    const QString sql = QStringLiteral("SELECT Name, Zeit FROM Zeiten");
    const widgets::ReadRows read{
        {QStringLiteral("Name"), QStringLiteral("Zeit")},
        {{QStringLiteral("Ehlers"), 1'500'000}, {QStringLiteral("Albersneu-Wimmermann"), 60'000}}};
    const auto shortNames = [](const QVariantList &row) { return row.at(0).toString().size() < 10; };
    const auto minutes = [](const QVariant &ms) { return QStringLiteral("%1").arg(ms.toLongLong() / 60'000); };
    const auto longMinutes = [](const QVariant &ms) {
        return QStringLiteral("%1 Minuten gelaufen").arg(ms.toLongLong() / 60'000);
    };
    const QFontMetrics cells(DataGrid().cellFont());
    const auto fits = [&cells](const QString &text) { return cells.horizontalAdvance(text) * 15 + 200; };

    {
        SCOPED_TRACE("a narrowed search widened again");
        DataGrid grid;
        widgets::RowSet rowSet;
        grid.addColumn(QStringLiteral("Name"), QStringLiteral("Name"));
        grid.fitUnsizedColumns();
        rowSet.setRows(read, sql, shortNames);
        grid.setRowSet(&rowSet);
        ASSERT_EQ(grid.column(0).width(),
                  std::max(fits(QStringLiteral("Ehlers")),
                           QFontMetrics(grid.headFont()).horizontalAdvance(QStringLiteral("Name")) * 15 + 200));
        rowSet.setRows(read, sql);
        EXPECT_EQ(grid.column(0).width(), fits(QStringLiteral("Albersneu-Wimmermann")));
    }
    {
        SCOPED_TRACE("texts made anew between two reads");
        DataGrid grid;
        widgets::RowSet rowSet;
        grid.addColumn(QStringLiteral("Zeit"), QStringLiteral("Zeit"))
            .setWidth(300)
            .setTextOf(minutes)
            .setWidensWithRows(true);
        rowSet.setRows(read, sql);
        grid.setRowSet(&rowSet);
        rowSet.setRows(read, sql);
        grid.column(0).setTextOf(longMinutes);
        rowSet.setRows(read, sql);
        EXPECT_EQ(grid.column(0).width(), fits(QStringLiteral("25 Minuten gelaufen")));
    }
}

// GIVEN a bound column measured against its rows, WHEN a setter changes what
// its cells show or how wide it may be and the very rows it measured are read
// again, THEN it is as wide as its texts: what it measured before stands for
// nothing of the new texts or the new width.
TEST(DataGridLook, AMeasuredColumnFollowsEachSetterThatChangesWhatItsCellsShowOrItsWidth)
{
    const QString sql = QStringLiteral("SELECT Kurz, Lang FROM Namen");
    const widgets::ReadRows read{{QStringLiteral("Kurz"), QStringLiteral("Lang")},
                                 {{QStringLiteral("Dahl"), QStringLiteral("Albersneu-Wimmermann")},
                                  {QStringLiteral("Ehlers"), QStringLiteral("Laufgemeinschaft Nordheide")}}};
    const struct {
        const char *name;
        // rowSet: the rows bound; other: a row set the change may bind instead.
        std::function<void(DataGrid &, widgets::RowSet &rowSet, widgets::RowSet &other)> change;
        const char *widest; // the text the column fits afterwards
    } changes[] = {
        {"another field",
         [](DataGrid &grid, widgets::RowSet &, widgets::RowSet &) { grid.column(0).setField(QStringLiteral("Lang")); },
         "Laufgemeinschaft Nordheide"},
        {"another row set of the same rows, its fields named the other way round",
         [&read, &sql](DataGrid &grid, widgets::RowSet &, widgets::RowSet &other) {
             other.setRows(widgets::ReadRows{{QStringLiteral("Lang"), QStringLiteral("Kurz")}, read.rows}, sql);
             grid.setRowSet(&other);
         },
         "Laufgemeinschaft Nordheide"},
        {"a log column set narrower",
         [&read, &sql](DataGrid &grid, widgets::RowSet &rowSet, widgets::RowSet &) {
             grid.column(0).setWidensWithRows(true);
             rowSet.setRows(read, sql);
             grid.column(0).setWidth(300);
         },
         "Ehlers"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        widgets::RowSet other;
        DataGrid grid;
        widgets::RowSet rowSet;
        grid.addColumn(QStringLiteral("N"), QStringLiteral("Kurz"));
        grid.fitUnsizedColumns();
        rowSet.setRows(read, sql);
        grid.setRowSet(&rowSet);
        // Read again: the grid has measured these very rows.
        rowSet.setRows(read, sql);
        const QFontMetrics cells(grid.cellFont());
        ASSERT_EQ(grid.column(0).width(), cells.horizontalAdvance(QStringLiteral("Ehlers")) * 15 + 200);

        c.change(grid, rowSet, other);
        rowSet.setRows(read, sql);
        EXPECT_EQ(grid.column(0).width(), cells.horizontalAdvance(QString::fromUtf8(c.widest)) * 15 + 200);
    }
}

TEST(DataGridLook, ColumnsAreFittedToTheTextsInTheGridsOwnCellFont)
{
    // The same texts in grids of three cell fonts, the middle one again after
    // the larger: each column is as wide as its own font draws the text.
    QFont large = DataGrid().cellFont();
    large.setPointSize(large.pointSize() * 2);
    const QString club = QStringLiteral("Laufgemeinschaft Nordheide");
    std::vector<int> widths;
    for (const QFont &font : {DataGrid().cellFont(), large, DataGrid().cellFont()}) {
        DataGrid grid;
        grid.setCellFont(font);
        grid.addColumn(QStringLiteral("V"));
        grid.addRows({{club}, {club}, {QStringLiteral("TV")}});
        grid.fitColumns();
        EXPECT_EQ(grid.column(0).width(), QFontMetrics(font).horizontalAdvance(club) * 15 + 200);
        widths.push_back(grid.column(0).width());
    }
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
}

// A column is fitted to every row the user can scroll to, not to the first
// hundred: the longer names further down ("Mustermann-1004") are not cut,
// whether the rows come in one fill, one by one, or the whole grid is fitted.
TEST(DataGridLook, ColumnsAreFittedToEveryRowTheUserCanScrollTo)
{
    const struct {
        const char *name;
        std::function<void(DataGrid &, const std::vector<QVariantList> &)> fill;
    } ways[] = {
        {"one fill",
         [](DataGrid &grid, const std::vector<QVariantList> &rows) {
             grid.fitUnsizedColumns();
             grid.addRows(rows);
         }},
        {"row by row",
         [](DataGrid &grid, const std::vector<QVariantList> &rows) {
             grid.fitUnsizedColumns();
             for (const QVariantList &row : rows)
                 grid.addRow(row);
         }},
        {"fitted after the fill",
         [](DataGrid &grid, const std::vector<QVariantList> &rows) {
             grid.addRows(rows);
             grid.fitColumns();
         }},
    };
    std::vector<QVariantList> rows;
    for (int n = 1; n <= 1200; ++n)
        rows.push_back({n, QStringLiteral("Mustermann-%1").arg(n)});
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        DataGrid grid;
        grid.addColumn(QStringLiteral("REF"));
        grid.addColumn(QStringLiteral("Name"));
        way.fill(grid, rows);
        const QFontMetrics cells(grid.cellFont());
        // Each text keeps the 200 twips beside it, give or take a pixel of kerning.
        for (int r = 0; r < grid.rowCount(); r += 7)
            ASSERT_LE(cells.horizontalAdvance(grid.cellText(r, 1)) * 15 + 200, grid.column(1).width() + 15)
                << grid.cellText(r, 1).toStdString();
        ASSERT_LE(cells.horizontalAdvance(QStringLiteral("1200")) * 15 + 200, grid.column(0).width() + 15);
        EXPECT_LE(grid.column(1).width(), cells.horizontalAdvance(QStringLiteral("Mustermann-1200")) * 15 + 200 + 15)
            << "no wider than the widest name";
    }
}

TEST(DataGridLook, RedrawOffLeavesTheGridPaintableForAMessageShownMeanwhile)
{
    DataGrid grid;
    {
        widgets::RedrawOff off(grid);
        EXPECT_FALSE(grid.redraw());
        EXPECT_TRUE(grid.view()->updatesEnabled());
    }
    EXPECT_TRUE(grid.redraw());
}

TEST_F(FiveRows, TheWindowIsAskedBeforeTheUserLeavesTheRowAndCanKeepIt)
{
    struct Case {
        const char *name;
        bool allowed;
        std::function<void(FiveRows &)> move;
        int target;
    };
    const Case cases[] = {
        {"click kept", false, [](FiveRows &f) { f.click(3); }, 1},
        {"click allowed", true, [](FiveRows &f) { f.click(3); }, 3},
        {"key kept", false, [](FiveRows &f) { QTest::keyClick(f.grid.view(), Qt::Key_Down); }, 1},
        {"key allowed", true, [](FiveRows &f) { QTest::keyClick(f.grid.view(), Qt::Key_Down); }, 2},
        {"record selector kept", false,
         [](FiveRows &f) {
             QHeaderView *rows = f.grid.view()->verticalHeader();
             QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                               QPoint(rows->width() / 2, rows->sectionViewportPosition(0) + 3));
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setRowChangeGuard(nullptr);
        click(1);
        int asked = 0;
        grid.setRowChangeGuard([&] {
            ++asked;
            return c.allowed;
        });
        c.move(*this);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(grid.currentRow(), c.target);
        EXPECT_EQ(grid.selectedRows(), QList<int>({c.target}));
    }
    // A click on the row that is current already asks nothing.
    int asked = 0;
    grid.setRowChangeGuard([&] {
        ++asked;
        return false;
    });
    click(grid.currentRow());
    EXPECT_EQ(asked, 0);
}

// A row the program makes current, the key column hidden, takes the arrow
// keys as a clicked one does.
TEST_F(FiveRows, ARowMadeCurrentByTheProgramTakesTheArrowKeys)
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        grid.setCurrentRow(-1);
        grid.setCurrentRow(2);
        QTest::keyClick(grid.view(), key);
        EXPECT_EQ(grid.currentRow(), key == Qt::Key_Down ? 3 : 1);
    }
}

// The window's question stores the row shown and reads the rows again, in
// another order, with the stored row current: the click or key lands on the
// record it was meant for, found by the key column.
TEST_F(FiveRows, AQuestionThatReadsTheRowsAgainLandsTheMoveOnTheRecordMeant)
{
    struct Case {
        const char *name;
        std::function<void(FiveRows &)> move;
        const char *meant;
    };
    const Case cases[] = {
        {"click", [](FiveRows &f) { f.click(3); }, "103"},
        {"Down", [](FiveRows &f) { QTest::keyClick(f.grid.view(), Qt::Key_Down); }, "102"},
        {"Up", [](FiveRows &f) { QTest::keyClick(f.grid.view(), Qt::Key_Up); }, "100"},
    };
    grid.setKeyColumn(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setRowChangeGuard(nullptr);
        grid.removeAll();
        for (int i = 0; i < 5; ++i)
            grid.addRow(QStringList{QString::number(100 + i), QStringLiteral("Name %1").arg(i), QString()});
        click(1);
        grid.setRowChangeGuard([&] {
            grid.removeAll();
            for (int i = 4; i >= 0; --i)
                grid.addRow(QStringList{QString::number(100 + i), QStringLiteral("Name %1").arg(i), QString()});
            grid.setCurrentRow(3); // the stored row, "101"
            return true;
        });
        c.move(*this);
        EXPECT_EQ(grid.currentCell(0), QString::fromLatin1(c.meant));
        EXPECT_EQ(grid.selectedRows(), QList<int>({grid.currentRow()}));
    }
}

// A grid without a current row (filled anew, the window's mask holding a
// record it does not show): a click the window keeps refused, the focus that
// comes back to the grid when the question closes chooses no row either.
TEST_F(FiveRows, AGridWithoutACurrentRowGetsNoneByTheFocusComingBack)
{
    grid.setCurrentRow(-1);
    ASSERT_EQ(grid.currentRow(), -1);
    int changes = 0;
    QObject::connect(&grid, &DataGrid::rowColChanged, [&] { ++changes; });
    int asked = 0;
    grid.setRowChangeGuard([&] {
        ++asked;
        return false;
    });
    QApplication::setActiveWindow(&grid);
    click(3);
    EXPECT_EQ(asked, 1);
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::TabFocusReason}) {
        grid.view()->clearFocus();
        QFocusEvent focus(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(grid.view(), &focus);
    }
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_EQ(changes, 0);
    // The keys still reach the rows, through the window's question.
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(grid.currentRow(), -1);
}

TEST_F(FiveRows, TheActiveRowStyleWinsOverRowColumnAndEvenOddColours)
{
    const QColor even(255, 255, 255), odd(255, 192, 192), red(255, 0, 0), face(200, 200, 200);
    grid.setBackColorEven(even);
    grid.setBackColorOdd(odd);
    grid.setStyleSet(QStringLiteral("SelectedRow"), widgets::StyleSet{QColor(), red});
    grid.setActiveRowStyle(QStringLiteral("SelectedRow"));
    grid.column(2).setBackColor(face);
    click(1);
    EXPECT_EQ(grid.effectiveBackColor(1, 1), red);
    EXPECT_EQ(grid.effectiveBackColor(1, 2), red);
    EXPECT_EQ(grid.effectiveBackColor(0, 1), even);
    EXPECT_EQ(grid.effectiveBackColor(3, 1), odd);
    EXPECT_EQ(grid.effectiveBackColor(3, 2), face);
    // What the view draws is what the grid says.
    EXPECT_EQ(grid.view()->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), red);
    // The clicked row is marked as well, yet it shows the active-row colour; a row
    // marked besides it shows the highlight.
    click(3, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    ASSERT_EQ(grid.selectedRows(), QList<int>({3, 1}));
    ASSERT_EQ(grid.currentRow(), 1);
    const QImage shown = grid.view()->viewport()->grab().toImage();
    auto cellColour = [&](int row) {
        const QRect r = grid.view()->visualRect(grid.view()->model()->index(row, 1));
        return QColor(shown.pixel(r.right() - 2, r.center().y()));
    };
    EXPECT_EQ(cellColour(1), red);
    EXPECT_EQ(cellColour(3), grid.view()->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(cellColour(0), even);
    click(4);
    EXPECT_EQ(grid.effectiveBackColor(1, 1), odd);
    EXPECT_EQ(grid.effectiveBackColor(4, 1), red);
    EXPECT_THROW(grid.addStyleSet(QStringLiteral("selectedrow")), AppError);
}

TEST_F(FiveRows, TheGridColourFillsTheAreaBelowTheRows)
{
    const QColor face(212, 208, 200);
    grid.setBackColor(face);
    grid.resize(400, 400);
    const QImage shown = grid.view()->viewport()->grab().toImage();
    const QRect last = grid.view()->visualRect(grid.view()->model()->index(4, 1));
    ASSERT_LT(last.bottom() + 10, shown.height());
    EXPECT_EQ(QColor(shown.pixel(last.center().x(), last.bottom() + 10)), face);
}

TEST(DataGridLook, LogRowsShowRedForErrorsAndGreenOtherwise)
{
    DataGrid grid;
    grid.addColumn(QStringLiteral("InfoText"));
    widgets::installLogColouring(grid);
    grid.addRow(QStringList{QStringLiteral("-I- 12 Teilnehmer gelesen")});
    grid.addRow(QStringList{QStringLiteral("-E- Startnummer 7 doppelt")});
    grid.addRow(QStringList{QStringLiteral("Lauf 1, M40, 10 km angelegt.")});
    grid.addRow(QStringList{QStringLiteral(" -E- eingerückt")});
    EXPECT_EQ(grid.effectiveForeColor(0, 0), QColor(0, 128, 0));
    EXPECT_EQ(grid.effectiveForeColor(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(grid.effectiveForeColor(2, 0), QColor(0, 128, 0));
    EXPECT_EQ(grid.effectiveForeColor(3, 0), QColor(0, 128, 0));
}

// GIVEN a grid asked for the rows the styled windows ask for, drawing in a
// font whose marks over capitals rise above its ascent at some sizes (the dots
// of Ö and Ü), WHEN it shows a log line with capital umlauts and a descender,
// THEN each row draws every pixel row of its text: none is cut at a grid line.
TEST(DataGridLook, EveryRowDrawsItsTextWhole)
{
    const QString line = QStringLiteral("-I- ÖÜÄ Übertragung");
    for (const char *family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif"}) {
        for (int pixels = 8; pixels <= 24; ++pixels) {
            SCOPED_TRACE(std::string(family) + ", " + std::to_string(pixels) + " px");
            QFont font(QString::fromLatin1(family));
            font.setPixelSize(pixels);
            DataGrid grid;
            grid.setCellFont(font);
            grid.setRowHeight(239);
            grid.addColumn(QStringLiteral("InfoText")).setWidth(9000);
            widgets::installLogColouring(grid);
            grid.addRows({{line}, {line}, {line}});
            grid.resize(700, 300);
            grid.show();
            for (int row = 0; row < grid.rowCount(); ++row) {
                const gridpixels::CellInk ink = gridpixels::cellInk(grid, row, 0);
                ASSERT_GT(ink.alone, pixels / 2);
                EXPECT_EQ(ink.drawn, ink.alone) << "row " << row;
            }
        }
    }
}

// ---------------------------------------------------------------- export

namespace {

struct ExportGrid : FiveRows {
    TempFolder folder;
    void SetUp() override
    {
        FiveRows::SetUp();
        grid.removeAll();
        grid.addColumn(QStringLiteral("Bezahlt")).setCheckBox(true);
        grid.addRow(QStringList{QStringLiteral("1"), QStringLiteral("Müller; Hans"), QStringLiteral("Köln"),
                                QStringLiteral("-1")});
        grid.addRow(QStringList{QStringLiteral("2"), QStringLiteral("Say \"Hi\""), QStringLiteral("Łódź <PL> & €"),
                                QStringLiteral("0")});
        grid.addRow(QStringList{QStringLiteral("3"), QStringLiteral("Ohne"), QString(), QStringLiteral("0")});
        grid.addRow(QStringList{QStringLiteral("4"), QStringLiteral("Zeile\nzwei"), QStringLiteral("Bonn"),
                                QStringLiteral("-1")});
        // Marked in the order 3, 1; the file lists them in grid order.
        click(3);
        click(1, Qt::ControlModifier);
        grid.setCurrentRow(0);
    }
};

} // namespace

// Rows of Windows-1252 text are written in it, byte for byte as ever; a cell
// it lacks letters of turns the whole file into UTF-8 behind a byte-order
// mark, and the caller learns the code to say it.
TEST_F(ExportGrid, TextExportOfMarkedRowsWritesVisibleColumnsInWindowsCodePageWhileTheyFit)
{
    const QString path = folder.file(QStringLiteral("marked.txt"));
    EXPECT_EQ(grid.exportRows(widgets::ExportText, widgets::MarkedRows, path, QString()), files::TextCode::Utf8);
    const QByteArray expected = QByteArray("\xEF\xBB\xBFName;Ort;Bezahlt\r\n") +
                                "\"Say \"\"Hi\"\"\";\xC5\x81\xC3\xB3"
                                "d\xC5\xBA <PL> & \xE2\x82\xAC;Nein\r\n" +
                                "\"Zeile\nzwei\";Bonn;Ja\r\n";
    EXPECT_EQ(readAll(path), expected);

    EXPECT_EQ(grid.exportRows(widgets::ExportTabs, widgets::CurrentRow, path, QString()), files::TextCode::Windows1252);
    EXPECT_EQ(readAll(path), QByteArray("Name\tOrt\tBezahlt\r\nM\xFCller; Hans\tK\xF6ln\tJa\r\n"));
    EXPECT_EQ(grid.exportRows(widgets::ExportText, widgets::CurrentRow, path, QString()), files::TextCode::Windows1252);
    EXPECT_EQ(readAll(path), QByteArray("Name;Ort;Bezahlt\r\n\"M\xFCller; Hans\";K\xF6ln;Ja\r\n"));
}

TEST_F(ExportGrid, HtmlExportPutsTheEscapedTableIntoTheTemplate)
{
    const QString templatePath = folder.file(QStringLiteral("Template.html"));
    {
        QFile t(templatePath);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("<html><head><title>{TITLE}</title></head>\n<body class=\"\xE4\">\n{TABLE}\n</body></html>\n");
    }
    grid.setCaption(QStringLiteral("Teilnehmer & Gäste"));
    const QString path = folder.file(QStringLiteral("rows.html"));
    grid.exportRows(widgets::ExportHtml, widgets::UnmarkedRows, path, templatePath);
    const QByteArray html = readAll(path);
    EXPECT_TRUE(
        html.startsWith("<html><head><title>Teilnehmer &amp; G\xE4ste</title></head>\r\n<body class=\"\xE4\">\r\n"
                        "<table"));
    EXPECT_TRUE(html.contains("<th>Name</th><th>Ort</th><th>Bezahlt</th>"));
    EXPECT_FALSE(html.contains("<th>REF</th>"));
    EXPECT_TRUE(html.contains("<td>M\xFCller; Hans</td>"));
    EXPECT_TRUE(html.contains("<td>Ohne</td><td>&nbsp;</td><td>Nein</td>"));
    // Unmarked rows only: rows 0 and 2.
    EXPECT_FALSE(html.contains("Say"));
    EXPECT_FALSE(html.contains("Bonn"));
    EXPECT_FALSE(html.contains("\n\n"));

    grid.exportRows(widgets::ExportHtml, widgets::AllRows, path, templatePath);
    const QByteArray all = readAll(path);
    EXPECT_TRUE(all.contains("<td>Say &quot;Hi&quot;</td><td>&#321;\xF3"
                             "d&#378; &lt;PL&gt; &amp; \x80</td>"));
}

// The page is written in one code and declares that one, whatever code the
// template was saved in and whatever it declared: the template's own umlauts,
// the cells' and the declaration agree, and no byte-order mark goes along.
TEST_F(ExportGrid, HtmlExportDeclaresTheCodeItWrites)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const struct {
        const char *name;
        QByteArray templateBytes;
        QByteArray head; // what the page's head became
    } cases[] = {
        {"UTF-8 with a mark, meta charset", mark + "<head><meta charset=\"utf-8\"><title>K\xC3\xB6ln</title></head>",
         "<head><meta charset=\"windows-1252\"><title>K\xF6ln</title></head>"},
        {"UTF-8, http-equiv in capitals",
         "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=UTF-8\"><TITLE>K\xC3\xB6ln</TITLE>",
         "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=windows-1252\"><TITLE>K\xF6ln</TITLE>"},
        {"unquoted, self-closed", "<head><meta charset=utf-8/><title>x</title></head>",
         "<head><meta charset=windows-1252/><title>x</title></head>"},
        {"Windows-1252 declared as such", "<head><meta charset='windows-1252'><title>K\xF6ln</title></head>",
         "<head><meta charset='windows-1252'><title>K\xF6ln</title></head>"},
        {"no declaration", "<head><title>K\xF6ln</title><meta name=\"charset\" content=\"x\"></head>",
         "<head><title>K\xF6ln</title><meta name=\"charset\" content=\"x\"></head>"},
    };
    const QString templatePath = folder.file(QStringLiteral("Template.html"));
    const QString path = folder.file(QStringLiteral("rows.html"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writePlain(templatePath, c.templateBytes + "\n<body>{TABLE}</body>\n");
        grid.exportRows(widgets::ExportHtml, widgets::CurrentRow, path, templatePath);
        const QByteArray html = readAll(path);
        EXPECT_EQ(html.left(html.indexOf("\r\n")), c.head);
        EXPECT_TRUE(html.contains("<td>M\xFCller; Hans</td><td>K\xF6ln</td>"));
    }
}

TEST_F(ExportGrid, HtmlExportWithoutTemplateStillWritesAPageAndAFailedWriteKeepsTheOldFile)
{
    const QString path = folder.file(QStringLiteral("rows.html"));
    grid.exportRows(widgets::ExportHtml, widgets::AllRows, path, folder.file(QStringLiteral("missing.html")));
    const QByteArray html = readAll(path);
    EXPECT_TRUE(html.contains("<title>rows</title>"));
    EXPECT_TRUE(html.contains("<td>Bonn</td>"));
    EXPECT_TRUE(html.contains("\r\n</body>"));

    try {
        grid.exportRows(widgets::ExportText, widgets::AllRows, folder.file(QStringLiteral("no/such/dir/x.txt")),
                        QString());
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 76); // the folder does not exist
    }
}

TEST_F(ExportGrid, PrintingWithoutAPrinterGoesToThePdfTheUserChooses)
{
    if (vsp::PrintTarget::systemHasPrinter())
        GTEST_SKIP() << "this machine has a printer";
    ScriptedUiGuard ui;
    const QString pdf = folder.file(QStringLiteral("druck.pdf"));
    ui->answerFile(QString()); // cancelled: nothing printed
    grid.printRows(widgets::MarkedRows, false, false);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    ui->answerFile(pdf);
    grid.printRows(widgets::MarkedRows, false, false);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(ui->allAnswersUsed());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return;
    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Bonn")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hi")));
    EXPECT_FALSE(text.contains(QStringLiteral("Köln")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ohne")));
}

TEST_F(ExportGrid, ThePrintoutHoldsTheVisibleColumnsOfTheChosenRows)
{
    grid.setCaption(QStringLiteral("Teilnehmer"));
    vsp::Document document;
    grid.fillPrintDocument(document, widgets::MarkedRows);
    ASSERT_EQ(document.PageCount(), 1);
    const QString page = document.pageTexts(1).join(QLatin1Char('\n'));
    for (const char *shown : {"Teilnehmer", "Name", "Ort", "Bezahlt", "Bonn", "Ja", "Nein"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(shown))) << shown;
    for (const char *hidden : {"REF", "Köln", "Ohne"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(hidden))) << hidden;
}

TEST_F(FiveRows, TheCurrentRowIsScrolledIntoViewAlsoWithAHiddenFirstColumn)
{
    grid.resize(600, 80); // room for about one row
    QCoreApplication::processEvents();
    grid.setCurrentRow(4);
    QCoreApplication::processEvents();
    const QRect shown = grid.view()->viewport()->rect();
    EXPECT_TRUE(shown.intersects(grid.view()->visualRect(grid.view()->model()->index(4, 1))));
}

// Columns added in one batch are the columns added one by one: captions,
// fields, alignment, hidden ones hidden in the view, rows widened to them.
TEST(DataGridColumns, ABatchAddsWhatSingleColumnsAdd)
{
    DataGrid batch;
    DataGrid single;
    for (DataGrid *grid : {&batch, &single}) {
        grid->addColumn(QStringLiteral("REF"), QStringLiteral("WT_REF"));
        grid->addRow(QVariantList{7});
    }
    batch.addColumns({{QStringLiteral("Name"), QStringLiteral("TN_Zuname"), widgets::Alignment::Left, true},
                      {QStringLiteral("Sekunden"), QStringLiteral("WT_Sekunden"), widgets::Alignment::Right, false},
                      {QStringLiteral("ZZ1"), QString()}});
    single.addColumn(QStringLiteral("Name"), QStringLiteral("TN_Zuname"));
    single.addColumn(QStringLiteral("Sekunden"), QStringLiteral("WT_Sekunden"))
        .setAlignment(widgets::Alignment::Right)
        .setVisible(false);
    single.addColumn(QStringLiteral("ZZ1"));
    ASSERT_EQ(batch.columnCount(), single.columnCount());
    for (int c = 0; c < batch.columnCount(); ++c) {
        EXPECT_EQ(batch.column(c).caption(), single.column(c).caption()) << c;
        EXPECT_EQ(batch.column(c).field(), single.column(c).field()) << c;
        EXPECT_EQ(batch.column(c).alignment(), single.column(c).alignment()) << c;
        EXPECT_EQ(batch.column(c).isVisible(), single.column(c).isVisible()) << c;
        EXPECT_EQ(batch.view()->isColumnHidden(c), single.view()->isColumnHidden(c)) << c;
        EXPECT_EQ(batch.view()->model()->headerData(c, Qt::Horizontal).toString(), single.column(c).caption()) << c;
    }
    EXPECT_TRUE(batch.view()->isColumnHidden(2));
    EXPECT_EQ(batch.cellText(0, 0), QStringLiteral("7"));
    EXPECT_EQ(batch.cellText(0, 3), QString());
    EXPECT_EQ(batch.view()->model()->columnCount(), 4);
}

// The record selectors are as wide as Qt's own header measures them, after
// each fill: wider for more digits, narrower again for fewer.
TEST(DataGridLook, TheRecordSelectorsFitTheRowNumbersOfEachFill)
{
    DataGrid grid;
    grid.addColumn(QStringLiteral("Name"));
    grid.resize(600, 400);
    grid.show();
    QHeaderView measured(Qt::Vertical);
    measured.setModel(grid.view()->model());
    int widths[3] = {};
    const int fills[] = {9, 1200, 9};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(fills[i]);
        grid.removeAll();
        std::vector<QVariantList> rows(size_t(fills[i]), QVariantList{QStringLiteral("Weber")});
        grid.addRows(std::move(rows));
        QCoreApplication::processEvents();
        widths[i] = grid.view()->verticalHeader()->sizeHint().width();
        EXPECT_EQ(widths[i], measured.sizeHint().width());
        EXPECT_GE(grid.view()->verticalHeader()->width(), widths[i]);
    }
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
}

TEST(DataGridCells, AColumnsTextIsMadeWhenReadAndServesEveryReaderWhileTheCellKeepsItsValue)
{
    TempFolder folder;
    DataGrid grid;
    grid.addColumn(QStringLiteral("Nr"));
    grid.addColumn(QStringLiteral("Zeit")).setWidth(900);
    int made = 0;
    grid.column(1).setTextOf([&made](const QVariant &ms) {
        ++made;
        return ms.isNull() ? QStringLiteral("ohne") : QStringLiteral("%1 s").arg(ms.toLongLong() / 1000);
    });
    grid.addRows({{QStringLiteral("1"), qint64(65000)},
                  {QStringLiteral("2"), QVariant()},
                  {QStringLiteral("3"), qint64(3725000)}});
    EXPECT_EQ(made, 0); // nothing read yet

    EXPECT_EQ(grid.cellValue(0, 1), QVariant(qint64(65000)));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("65 s"));
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("ohne"));
    EXPECT_EQ(grid.cellText(1, 0), QStringLiteral("2")); // other columns as before
    EXPECT_EQ(grid.cellText(7, 1), QString());           // no row: no text made
    const QAbstractItemModel *model = grid.view()->model();
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral("3725 s"));
    EXPECT_EQ(model->data(model->index(2, 1), Qt::EditRole).toString(), QStringLiteral("3725 s"));

    const QString path = folder.file(QStringLiteral("zeiten.txt"));
    grid.exportRows(widgets::ExportText, widgets::AllRows, path, QString());
    EXPECT_EQ(readAll(path), QByteArray("Nr;Zeit\r\n1;65 s\r\n2;ohne\r\n3;3725 s\r\n"));

    grid.fitColumns();
    EXPECT_EQ(grid.column(1).width(),
              QFontMetrics(grid.cellFont()).horizontalAdvance(QStringLiteral("3725 s")) * 15 + 200);

    // Another text for the column redraws it.
    QSignalSpy redrawn(model, &QAbstractItemModel::dataChanged);
    grid.column(1).setTextOf({});
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("65000"));
}

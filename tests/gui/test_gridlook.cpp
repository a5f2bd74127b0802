/*
 * Checks how the values stored in the "Grid" settings section turn into a DataGrid's fonts,
 * colours and row styles, and how row heights and column widths follow from the text shown. The
 * tests store text values, call PU_SetGridLayout and read the result back from the grid. Each test
 * or case declares its TempFolder before it stores settings or lays out a grid, because the
 * expected defaults hold only when the section starts out empty. Colours are stored as one number
 * with red in the low byte, so the tests compare against QColor values with the bytes in the
 * opposite order.
 */
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"
#include "support/TempFolder.h"
#include "support/gridpixels.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using widgets::DataGrid;

namespace {

// Stores the value as text, so a test can also save something that is no number for a numeric key.
// The tests see it in the grid through the PU_SetGridLayout call that follows.
void setGrid(const QString &key, const QString &value)
{
    settings::SaveSetting(appTitle(), QStringLiteral("Grid"), key, value);
}

} // namespace

TEST(GridLayout, AnEmptySectionGivesTheDefaultLook)
{
    TempFolder folder;
    DataGrid grid;
    grid.addColumn(QStringLiteral("A"));
    grid.addRow(QStringList{QStringLiteral("x")});
    grid.addRow(QStringList{QStringLiteral("y")});
    grid.addRow(QStringList{QStringLiteral("z")});
    PU_SetGridLayout(grid);
    PU_InitGrid(grid);

    EXPECT_EQ(grid.headFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(grid.headFont().pointSizeF(), 8.0);
    EXPECT_FALSE(grid.headFont().bold());
    EXPECT_FALSE(grid.headFont().italic());
    EXPECT_EQ(grid.headFont3D(), 3);
    EXPECT_EQ(grid.cellFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(grid.cellFont().pointSizeF(), 8.0);
    EXPECT_EQ(grid.backColorEven(), QColor(255, 255, 255));
    EXPECT_EQ(grid.backColorOdd(), QColor(255, 192, 192)); // &HC0C0FF: red in the low byte
    EXPECT_EQ(grid.foreColor(), QColor(0, 0, 0));
    EXPECT_EQ(grid.foreColorEven(), QColor(0, 0, 0));
    EXPECT_EQ(grid.foreColorOdd(), QColor(0, 0, 0));
    // The expected colour is read from the application palette because the button face depends on
    // the style in use, unlike the fixed colours above.
    EXPECT_EQ(grid.backColor(), QApplication::palette().color(QPalette::Button)); // the button face
    EXPECT_EQ(grid.activeRowStyle(), QStringLiteral("SelectedRow"));

    // Row 1 would be striped with the odd colour (255, 192, 192), so plain red there shows that
    // the current row's style wins over the striping. Rows 0 and 2 are even and stay white.
    grid.setCurrentRow(1);
    EXPECT_EQ(grid.effectiveBackColor(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(grid.effectiveBackColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(grid.effectiveBackColor(2, 0), QColor(255, 255, 255));
    // Fixed behaviour: whole rows, several can be marked, nothing editable.
    EXPECT_TRUE(grid.multiSelect());
    EXPECT_FALSE(grid.allowUpdate());
    EXPECT_EQ(grid.fieldSeparator(), QStringLiteral(";"));
    EXPECT_EQ(grid.fieldDelimiter(), QStringLiteral("|"));
}

TEST(GridLayout, FontStyleNamesGiveBoldAndItalic)
{
    struct Case {
        const char *style;
        bool bold;
        bool italic;
    };
    // "Kursiv/Fett" sets both flags. A text that names no style, such as "-1", gives the same
    // plain font as "Standart".
    const Case cases[] = {
        {"Kursiv/Fett", true, true}, {"Fett", true, false}, {"Kursiv", false, true},
        {"Standart", false, false},  {"", false, false},    {"-1", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        TempFolder folder;
        // Caption font and cell font have separate keys. Both get the same style here, so one
        // table covers both.
        setGrid(QStringLiteral("HeadFontBold"), QString::fromUtf8(c.style));
        setGrid(QStringLiteral("FontBold"), QString::fromUtf8(c.style));
        // A new grid for each case, so a bold or italic font from the case before cannot carry
        // over into this check.
        DataGrid grid;
        PU_SetGridLayout(grid);
        EXPECT_EQ(grid.headFont().bold(), c.bold);
        EXPECT_EQ(grid.headFont().italic(), c.italic);
        EXPECT_EQ(grid.cellFont().bold(), c.bold);
        EXPECT_EQ(grid.cellFont().italic(), c.italic);
    }
}

// Applies the layout twice to one grid. The second round mixes good and refused values, which
// shows that one refused value does not stop the others from being applied.
TEST(GridLayout, ApplyingAgainTakesNewValuesAndRefusedValuesLeaveThePropertyAsItWas)
{
    TempFolder folder;
    DataGrid grid;
    grid.addColumn(QStringLiteral("A"));
    grid.addRow(QStringList{QStringLiteral("x")});
    setGrid(QStringLiteral("ActRowColor"), QStringLiteral("255"));
    setGrid(QStringLiteral("FontSize"), QStringLiteral("10"));
    // 65280 is 0x00FF00, only the middle byte set, which gives pure green.
    setGrid(QStringLiteral("BackColorOdd"), QStringLiteral("65280"));
    PU_SetGridLayout(grid);
    // The later check that the size is still 10 means something only if the first round really set
    // it, so the test stops here otherwise.
    ASSERT_EQ(grid.cellFont().pointSizeF(), 10.0);

    setGrid(QStringLiteral("ActRowColor"), QString::number(0xFF0000)); // blue
    // A text that is no number is refused. The size must stay at 10 from the first round and not
    // fall back to the default 8; in the same way "hellrot" must leave the odd rows green.
    setGrid(QStringLiteral("FontSize"), QStringLiteral("groß"));
    setGrid(QStringLiteral("BackColorOdd"), QStringLiteral("hellrot"));
    // A number can be refused too: 9 is not taken and the property keeps 3, the default set in the
    // first round.
    setGrid(QStringLiteral("HeadFont3D"), QStringLiteral("9"));
    setGrid(QStringLiteral("BackColorEven"), QString::number(0x00FFFF)); // yellow
    PU_SetGridLayout(grid);

    // The second round has to change the existing style set, not add another. The search ignores
    // case, so a copy under a different spelling would be counted as well.
    EXPECT_EQ(grid.styleSetNames().filter(QStringLiteral("SelectedRow"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(grid.styleSet(QStringLiteral("SelectedRow")).backColor, QColor(0, 0, 255));
    EXPECT_EQ(grid.cellFont().pointSizeF(), 10.0);
    EXPECT_EQ(grid.backColorOdd(), QColor(0, 255, 0));
    EXPECT_EQ(grid.headFont3D(), 3);
    EXPECT_EQ(grid.backColorEven(), QColor(255, 255, 0));
}

// GIVEN a grid in a styled window, drawing in the window's font (the log
// grids of the online and registration windows) or in the font of the "Grid"
// section (the other grids), WHEN it shows a line with capital umlauts, THEN
// its rows are at least the full height of the font the cells are drawn in and
// the grid line, and each row draws every pixel row of its text: a lower row
// cut the dots off "Ömer".
TEST(GridLayout, EveryRowFitsTheFullHeightOfTheFontItIsDrawnIn)
{
    struct Case {
        const char *name;
        bool logGrid;         // no grid look from the settings
        double windowPoints;  // the window's font set after styling; 0: as it is
        const char *gridFont; // name, size and style of the "Grid" section's cell font
        const char *gridSize;
        const char *gridStyle;
    };
    const Case cases[] = {
        {"log grid in the program's font", true, 0, nullptr, nullptr, nullptr},
        {"log grid in a larger font of the window", true, 14, nullptr, nullptr, nullptr},
        {"grid in the default grid font", false, 0, nullptr, nullptr, nullptr},
        {"grid in Arial 12 bold", false, 0, "Arial", "12", "Fett"},
        {"grid in Times New Roman 16 italic", false, 0, "Times New Roman", "16", "Kursiv"},
        {"grid in Courier New 24", false, 0, "Courier New", "24", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Size and style are read only when a font name is given. Without one nothing is stored,
        // and the grid gets the default look.
        if (c.gridFont) {
            setGrid(QStringLiteral("FontName"), QString::fromUtf8(c.gridFont));
            setGrid(QStringLiteral("FontSize"), QString::fromUtf8(c.gridSize));
            setGrid(QStringLiteral("FontBold"), QString::fromUtf8(c.gridStyle));
        }
        QWidget window;
        // The window is the parent and deletes the grid at the end of each case.
        auto *grid = new DataGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        // As wide as the log windows make it: the texts are not elided.
        grid->addColumn(QStringLiteral("InfoText")).setWidth(9000);
        PU_InitGrid(*grid);
        if (!c.logGrid)
            PU_SetGridLayout(*grid);
        PRJ_SetFormStyle(&window);
        if (c.windowPoints > 0) {
            // Starts from a copy of the window's font, so family and style stay and only the size
            // changes.
            QFont larger = window.font();
            larger.setPointSizeF(c.windowPoints);
            window.setFont(larger);
        }
        GridLog log(*grid);
        log.addLine(QStringLiteral("-I- Ömer, Öhringen, Übel"));
        log.addLine(QStringLiteral("-E- Äpfel"));
        window.resize(900, 400);
        // Qt polishes widgets when they are first shown, which can still change their font, so
        // font and row heights are read only after this.
        window.show();

        // Asking the view for its font lets the same check serve the log grids and the grids with
        // a look from the settings.
        const QFont drawn = grid->view()->font();
        const int fullHeight = QFontMetrics(drawn).height();
        for (int row = 0; row < grid->rowCount(); ++row) {
            // The extra pixel is the grid line: a font 15 pixels high needs a row of at least 16.
            EXPECT_GE(grid->view()->rowHeight(row), fullHeight + 1)
                << drawn.toString().toStdString() << ", row " << row;
            const gridpixels::CellInk ink = gridpixels::cellInk(*grid, row, 0);
            EXPECT_EQ(ink.drawn, ink.alone) << drawn.toString().toStdString() << ", row " << row;
        }
    }
}

TEST(GridAutoWidth, EachColumnFitsItsCaptionOrAllItsCellsPlus200Twips)
{
    TempFolder folder;
    DataGrid grid;
    PU_SetGridLayout(grid);
    // Widths of 0 and 5 and a hidden column are poor starting points on purpose: the results must
    // come from measuring alone, and the hidden column is measured like the others.
    grid.addColumn(QStringLiteral("Nr")).setWidth(0);
    grid.addColumn(QStringLiteral("Beschreibung")).setWidth(5);
    grid.addColumn(QStringLiteral("REF")).setVisible(false);
    // Taken after PU_SetGridLayout, which sets both fonts; captions and cells are measured in
    // different ones.
    const QFontMetrics head(grid.headFont());
    const QFontMetrics cells(grid.cellFont());
    // Column widths are in twips, 15 to a pixel here. A text 40 pixels wide gives 40 * 15 + 200 =
    // 800.
    auto twips = [](int pixels) { return pixels * 15 + 200; };

    // An empty grid: caption width plus 200 twips.
    PRJ_GridAutoWidth(nullptr, grid);
    EXPECT_EQ(grid.column(0).width(), twips(head.horizontalAdvance(QStringLiteral("Nr"))));
    EXPECT_EQ(grid.column(1).width(), twips(head.horizontalAdvance(QStringLiteral("Beschreibung"))));
    EXPECT_EQ(grid.column(2).width(), twips(head.horizontalAdvance(QStringLiteral("REF"))));

    const QString wide = QStringLiteral("Ein sehr langer Text in Spalte eins");
    const QString wider = wide + QStringLiteral(" und noch viel, viel länger hinter Zeile hundert");
    // The widest text sits at index 100, the 101st row. Measuring only the first hundred rows
    // would find the shorter text at index 99 and leave the column too narrow.
    for (int r = 0; r < 120; ++r)
        grid.addRow(QStringList{QString::number(r),
                                r == 99    ? wide
                                : r == 100 ? wider
                                           : QStringLiteral("kurz"),
                                QStringLiteral("123456789012345")});
    PRJ_GridAutoWidth(nullptr, grid);
    // The caption competes with the row numbers 0 to 119. "119" stands for the widest of them,
    // which holds when the font's digits share one width.
    EXPECT_EQ(grid.column(0).width(), twips(std::max(head.horizontalAdvance(QStringLiteral("Nr")),
                                                     cells.horizontalAdvance(QStringLiteral("119")))));
    EXPECT_EQ(grid.column(1).width(), twips(cells.horizontalAdvance(wider))); // row 100 is measured too
    EXPECT_EQ(grid.column(2).width(), twips(cells.horizontalAdvance(QStringLiteral("123456789012345"))));
    // A grid left with redraw off would stop showing changes, so it must be on again once the
    // widths are set.
    EXPECT_TRUE(grid.redraw());
}

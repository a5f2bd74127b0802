/*
 * Carries stored settings onto a data grid, and column widths between a grid and a window's
 * settings section. For the look, the local helpers turn setting texts into numbers, colours and
 * fonts, and an empty optional makes PU_SetGridLayout pass over that setter. For the widths, the
 * sized-by-user flag of a column links the functions: fitting for the user and loading set it,
 * saving reads it.
 */
#include "gui/gridlook.h"

#include "core/gridsettings.h"
#include "core/nz.h"
#include "core/textroutines.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/colornumber.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"

#include <QTableView>
#include <optional>

namespace {

// A whole number as the settings store writes it (settingWholeNumber);
// nullopt when the text is none, and the grid keeps what it has.
std::optional<qint64> number(const QString &text)
{
    // The exception ends here, so one unreadable setting does not stop PU_SetGridLayout from
    // applying those after it.
    try {
        return settingWholeNumber(text, QString());
    } catch (const AppError &) {
        return std::nullopt;
    }
}

std::optional<QColor> colorSetting(GridColour colour)
{
    const auto n = number(gridColourSetting(colour));
    if (!n)
        return std::nullopt;
    // A whole number may still give no valid colour; with this second check callers need to test
    // only the optional.
    const QColor color = colors::colorFromNumber(*n);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

// Font from name, size and style keys; a size that is no positive number keeps the
// grid's size.
QFont fontSetting(QFont font, GridFont which)
{
    const GridFontSetting stored = gridFontSetting(which);
    if (!stored.name.trimmed().isEmpty())
        font.setFamily(stored.name);
    bool ok = false;
    const double size = QString(stored.size).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && size > 0)
        font.setPointSizeF(size);
    // Unlike name and size, the style is applied unconditionally: flags still false after parsing
    // take bold and italic away from the font passed in.
    bool bold = false;
    bool italic = false;
    PRJ_ParseFontArt(bold, italic, stored.style);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

void PU_SetGridLayout(widgets::DataGrid &grid)
{
    // Active row: the style set "SelectedRow"; a grid that has one already keeps
    // it and takes the new colour.
    if (const auto active = colorSetting(GridColour::ActiveRow)) {
        widgets::StyleSet style = grid.styleSet(QStringLiteral("SelectedRow"));
        style.backColor = *active;
        grid.setStyleSet(QStringLiteral("SelectedRow"), style);
    } else if (!grid.hasStyleSet(QStringLiteral("SelectedRow"))) {
        grid.setStyleSet(QStringLiteral("SelectedRow"), widgets::StyleSet{QColor(), QColor(255, 0, 0)});
    }
    // Comes after both branches, as by then a style set of this name exists whichever way was
    // taken.
    grid.setActiveRowStyle(QStringLiteral("SelectedRow"));

    grid.setHeadFont(fontSetting(grid.headFont(), GridFont::Heads));
    // The range is tested on the 64-bit value, before the cast to int could cut a large number
    // down to a permitted one.
    if (const auto effect = number(gridHeadFont3DSetting()); effect && *effect >= 0 && *effect <= 4)
        grid.setHeadFont3D(static_cast<int>(*effect));
    grid.setCellFont(fontSetting(grid.cellFont(), GridFont::Cells));

    if (const auto c = colorSetting(GridColour::Back))
        grid.setBackColor(*c);
    if (const auto c = colorSetting(GridColour::BackEven))
        grid.setBackColorEven(*c);
    if (const auto c = colorSetting(GridColour::BackOdd))
        grid.setBackColorOdd(*c);
    if (const auto c = colorSetting(GridColour::Fore))
        grid.setForeColor(*c);
    if (const auto c = colorSetting(GridColour::ForeEven))
        grid.setForeColorEven(*c);
    if (const auto c = colorSetting(GridColour::ForeOdd))
        grid.setForeColorOdd(*c);
}

void PU_InitGrid(widgets::DataGrid &grid)
{
    grid.setFieldSeparator(QStringLiteral(";"));
    grid.setFieldDelimiter(QStringLiteral("|"));
    grid.setAllowUpdate(false);
    grid.setMultiSelect(true);
    grid.setColumnHeaders(true);
    grid.setRecordSelectors(true);
    grid.view()->viewport()->update();
}

void PRJ_GridAutoWidth(QWidget *window, widgets::DataGrid &grid)
{
    Q_UNUSED(window); // the grid's own fonts are measured; the window's font stays untouched
    const ui::BusyCursor busy;
    const widgets::RedrawOff redrawOff(grid);
    grid.fitColumns();
}

void fitColumnsForUser(QWidget *window, widgets::DataGrid &grid)
{
    PRJ_GridAutoWidth(window, grid);
    for (int i = 0; i < grid.columnCount(); ++i)
        grid.column(i).setSizedByUser(true);
}

void saveColumnWidths(const QString &section, widgets::DataGrid &grid)
{
    for (int i = 0; i < grid.columnCount(); ++i) {
        // An unmarked column writes 0 instead of skipping its key; otherwise a width of 1200 saved
        // earlier would return at the next load.
        const widgets::GridColumn column = grid.column(i);
        saveAppSetting(section, QStringLiteral("ColWith%1").arg(i),
                       QString::number(column.isSizedByUser() ? column.width() : 0));
    }
}

void loadColumnWidths(const QString &section, widgets::DataGrid &grid)
{
    for (int i = 0; i < grid.columnCount(); ++i) {
        // Keys go by column index, so inserting a column shifts the widths after it. A missing key
        // reads as 0 and fails the test below; the cap of 1e9 keeps the conversion to int within
        // range.
        const double stored =
            readLeadingNumber(appSetting(section, QStringLiteral("ColWith%1").arg(i), QStringLiteral("0")));
        // Below 50 twips a column would be invisible.
        if (stored >= 50)
            grid.column(i).setWidth(int(qMin(stored, 1e9))).setSizedByUser(true);
    }
    // Must follow the loop, which first marks the restored columns as sized.
    grid.fitUnsizedColumns();
}

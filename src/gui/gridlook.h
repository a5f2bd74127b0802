#pragma once

class QString;
class QWidget;

namespace widgets {
class DataGrid;
}

// The common look of every data grid, from settings section "Grid" of the
// application; each value the grid cannot take leaves that property as it was.
void PU_SetGridLayout(widgets::DataGrid &grid);
// The behaviour every grid shares: whole-row choice with marking of several rows,
// no editing, column headings, row separators "|" and ";"; repaints the grid.
void PU_InitGrid(widgets::DataGrid &grid);
// Makes each column as wide as the widest of its caption (heading font) and the
// texts of all its rows (cell font), plus 200 twips. Hidden columns included.
void PRJ_GridAutoWidth(QWidget *window, widgets::DataGrid &grid);
// The same asked for by the user (tool 10030): the fitted widths are theirs
// and are kept from one opening to the next.
void fitColumnsForUser(QWidget *window, widgets::DataGrid &grid);

// Column widths in twips under the keys "ColWith<i>" of a window's settings
// section. Only a width the user set by hand (dragged, or fitted with tool
// 10030) is stored; the others are stored as 0 and fitted again next time.
void saveColumnWidths(const QString &section, widgets::DataGrid &grid);
// Restores the stored widths of 50 twips and more as the user's; every other
// column keeps the width the window gives it or, without one, is fitted to its
// caption and values once the grid has rows. A stored text that is no number
// counts as 0.
void loadColumnWidths(const QString &section, widgets::DataGrid &grid);

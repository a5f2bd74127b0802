#pragma once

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
// texts of its first 100 rows (cell font), plus 200 twips. Hidden columns included.
void PRJ_GridAutoWidth(QWidget *window, widgets::DataGrid &grid);

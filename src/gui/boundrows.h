#pragma once

#include <functional>

struct AppError;

namespace widgets {
class DataGrid;
class RowSet;
} // namespace widgets

// The commands of the row-bound windows, whose boxes edit the current row of a
// row set.

// A refusal that means a value of the row is missing: a required field left
// empty, or a key that names no row (a choice not made, or its row gone
// meanwhile). The windows name it in their own words, not the engine's.
bool isMissingValue(const AppError &error);

// Writes a new or changed row before the rows are read again or another row is
// deleted. When the database refuses the row, the user is asked whether to drop
// it; false keeps it (and the rows as they are).
bool settlePendingRow(widgets::RowSet &rows);

// "&Speichern": writes the new row, or else the changed boxes of the current row
// (with the grid's redrawing off). A refusal passes to the caller as AppError
// (frmStammdaten::showRefusedRow tells the user); the row stays pending as typed.
void storeBoundRow(widgets::RowSet &rows, widgets::DataGrid &grid);

// "&Löschen" after the user said yes: settles a pending row, then deletes the
// given row and moves to the next (the previous after the last). The row set
// deletes the record itself, or, given remove, remove() deletes it by the
// window's own routine (which takes dependent rows along) and the row set only
// drops the row. No current row gives "Kein Datensatz ausgewählt!", a row
// others still refer to the database's own text of the refusal; both answer
// false and the row stays current. Other refusals pass to the caller as AppError.
bool deleteBoundRow(widgets::RowSet &rows, int row, const std::function<void()> &remove = {});

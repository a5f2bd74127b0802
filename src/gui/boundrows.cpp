/*
 * Runs the save and delete commands of row-bound windows on a RowSet and turns its AppErrors into
 * questions, messages or a plain false. deleteBoundRow settles the pending row through
 * settlePendingRow before it touches the row to delete, while storeBoundRow leaves refusals to its
 * caller.
 */
#include "gui/boundrows.h"

#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"

bool isMissingValue(const AppError &error)
{
    return error.number == err::FieldRequired || error.number == err::RelatedRecordRequired;
}

bool settlePendingRow(widgets::RowSet &rows)
{
    if (!rows.isDirty())
        return true;
    try {
        rows.updateRecord();
        return true;
    } catch (const AppError &e) {
        // A missing value is named in the windows' own words, not the engine's.
        const QString reason =
            isMissingValue(e) ? QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!") : e.description;
        const ui::Answer a = ui::MsgBox(QStringLiteral("Der Datensatz konnte nicht gespeichert werden:\r") + reason +
                                            QStringLiteral("\r\rÄnderungen verwerfen?"),
                                        ui::YesNo | ui::Question);
        if (a != ui::Yes)
            return false;
        // After Ja the typed values are dropped and the answer is true, so the caller goes on just
        // as after a successful write.
        rows.cancelUpdate();
        return true;
    }
}

void storeBoundRow(widgets::RowSet &rows, widgets::DataGrid &grid)
{
    try {
        // The error UpdateWithoutEdit serves as the signal that no new row is pending; any other
        // error is a real refusal.
        rows.update();
    } catch (const AppError &e) {
        if (e.number != err::UpdateWithoutEdit)
            throw;
        // No new row: the changed boxes of the current row are written.
        widgets::RedrawOff redraw(grid);
        rows.updateRecord();
    }
}

bool deleteBoundRow(widgets::RowSet &rows, int row, const std::function<void()> &remove)
{
    try {
        if (!settlePendingRow(rows))
            return false;
        // Moving comes after settling, so that a pending row is written or dropped where it
        // stands.
        if (row != rows.position())
            rows.move(row);
        if (remove) {
            // The order matters: if remove() throws, the row set still holds the row, matching the
            // database.
            remove();
            rows.removeCurrentRow();
        } else {
            rows.deleteRecord();
        }
    } catch (const AppError &e) {
        if (e.number == err::NoCurrentRecord)
            ui::MsgBox(QStringLiteral("Kein Datensatz ausgewählt!"), ui::OkOnly | ui::Information);
        else if (e.number == err::RelatedRecordsExist)
            ui::MsgBox(e.description, ui::OkOnly | ui::Critical);
        else
            throw;
        return false;
    }
    try {
        // Of rows 1, 2 and 3, deleting 2 ends on 3; deleting 3 runs past the end and steps back to
        // 2.
        rows.moveNext();
        if (rows.eof())
            rows.movePrevious();
    } catch (const AppError &) {
        // the row is gone; where the row set stands is secondary
    }
    return true;
}

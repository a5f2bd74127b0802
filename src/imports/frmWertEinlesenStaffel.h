#pragma once

#include "imports/TimingImportFrame.h"
#include "imports/staffelmatrix.h"

class QButtonGroup;

// "Stoppuhr (Staffel) einlesen ": the stopwatch program's result file of a
// relay race, read into the leg matrix (one row per relay, one column per
// leg) and shown in the editable grid SSDBGrid1; "&Einbuchen" then books each
// leg into its runner's entry. Between the two the user corrects cells, types
// new rows into the last grid line and deletes marked rows with Del. Position
// in section "frmWertEinlesenStaffel".
class frmWertEinlesenStaffel : public TimingImportFrame {
    Q_OBJECT
public:
    explicit frmWertEinlesenStaffel(QWidget *parent = nullptr);

    const StaffelMatrix &matrix() const { return m_matrix; }

    void cmdImport_Click() override;
    void cmdBuchen_Click();
    // Removes the marked rows of the grid from the matrix.
    void deleteMarkedRows();

protected:
    ImportRun readAndBook(const QString &path, const TimingTarget &target, LogSink &log) override;
    void activated() override;

private:
    // Each leg column as wide as a whole leg cell.
    void fitLegColumns();
    void showMatrix();
    void cellEdited(int row, int column);

    StaffelMatrix m_matrix;
    QButtonGroup *m_art = nullptr;       // optArt
    widgets::DataGrid *m_legs = nullptr; // SSDBGrid1
};

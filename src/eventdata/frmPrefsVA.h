#pragma once

#include "gui/frmStammdaten.h"

#include <map>

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// "Veranstaltungen verwalten": the events of the file, and the choice of the
// current event (setting Default VA) whose list header and footer go into the
// list-printing settings. Settings section "VA".
class frmPrefsVA : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsVA(QWidget *parent = nullptr);

    // The command of SSCommand1 beside the frame's (frmStammdaten::Command).
    enum : int { DefaultVeranst = 3 };

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { RefreshGrid(); }

private:
    void InitGridColumns();
    void FillComboUrkunde();
    void FillComboVerein();
    void RefreshGrid();
    void RowToPanel();
    // The panel's event as the file holds it, its row current (followStoredRow).
    bool showStoredEvent();
    void edtDisplay_Change(int index);
    void newEvent();
    // True when the event was stored.
    bool saveEvent();
    void deleteEvent();
    void makeDefaultEvent();
    void enterDefaultClubMode();
    QString box(int index) const;
    void setBox(int index, const QString &text);

    widgets::DataGrid *dbgVA;
    widgets::DataCombo *cboVerein;
    widgets::DataCombo *cboUrkunde;
    std::map<int, widgets::KeyBox *> edtDisplay;
};

#pragma once

#include "gui/frmStammdaten.h"

namespace widgets {
class DataGrid;
class RowSet;
} // namespace widgets

// "Landesverbände verwalten": the regional associations, code and name, typed
// straight into the grid. While the table is empty, every activation offers the
// predefined associations of the program folder. Settings section "LVA".
class frmPrefsLVA : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsLVA(QWidget *parent = nullptr);

    widgets::RowSet *associations() const { return datLVA; }

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { cmdRefresh_Click(); }
    void loadDefinitionFile() override;
    void SaveVordefDatei() override;

private:
    void InitGridLVA();
    void cmdRefresh_Click();
    void newAssociation();
    void deleteAssociation();

    widgets::DataGrid *dbgLVA;
    widgets::RowSet *datLVA;
};

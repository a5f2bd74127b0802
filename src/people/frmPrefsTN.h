#pragma once

#include "gui/frmStammdaten.h"

#include <map>

class QLineEdit;
class QPushButton;
class MergePanel;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
class RowSet;
} // namespace widgets

// "Teilnehmer verwalten": the participants of the file, found by the first
// letters of their surname, kept with club, sex, address, e-mail and start pass;
// two records of one person merged into one with all its entries. Settings
// section "TN".
class frmPrefsTN : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsTN(QWidget *parent = nullptr);

    widgets::RowSet *participants() const { return datTN; }

    // Makes the row of the participant with that key current; false (the first
    // row current) when no row has it.
    bool SelectGridRow(const QString &key);

protected:
    void onCommand(int index) override;
    void onRefresh() override { cmdRefresh_Click(); }

private:
    void InitGridTN();
    void FillComboVerein();
    void FillComboGeschlecht();
    void cmdSuchen_Click();
    void cmdRefresh_Click();
    // Lists the participants whose surname matches what the user typed.
    void search(const QString &typed);
    void sortParticipants(int column);
    void edtDisplay_Change(int index);
    void completeYearBox();
    void cmdOhneVerein_Click();
    void newParticipant();
    // True when the row was stored.
    bool saveParticipant();
    void deleteCurrentParticipant();
    void openMergePanel();
    void cmdVerschmelzen_Click();
    void MergeTeilnehmer(qint32 newKey, qint32 oldKey);
    // After a save: a row whose club was changed shows its new club's name.
    void showSavedClub();
    QString box(int index) const;
    void setBox(int index, const QString &text);

    QLineEdit *edtSearch;
    widgets::DataGrid *dbgTN;
    widgets::RowSet *datTN;
    widgets::DataCombo *cboGeschlecht;
    widgets::DataCombo *cboVerein;
    QPushButton *cmdOhneVerein;
    MergePanel *sspVerschmelzen;
    std::map<int, widgets::KeyBox *> edtDisplay;
};

#pragma once

#include "gui/frmStammdaten.h"

#include <map>

class AssociationPicker;
class EventList;
class MergePanel;
class QLabel;
class QLineEdit;
struct ClubInput;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// "Vereine verwalten": the clubs of the file, all of them or those taking part
// in one event, kept in a mask of input fields; two clubs merged into one with
// all their participants; a club's regional associations picked from a list.
// Settings section "VE".
class frmPrefsVE : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsVE(QWidget *parent = nullptr);

    // The first panel of the status bar.
    QString statusText() const;
    // Makes the list row of the club with that key current.
    void GotoVerein(const QString &key);

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { FillGridVE(); }

private:
    void SetupGridVE();
    void InitEingabefelder();
    void FillComboVeranstaltung();
    void FillGridVE();
    void ShowVerein();
    // The mask's club as the file holds it, its row current (followStoredRow).
    bool showStoredClub();
    void edtDisplay_Change(int index);
    void clearMask();
    // True when the club was stored.
    bool saveClub();
    void DeleteVerein();
    void openMergePanel();
    void cmdVerschmelzen_Click();
    void VE_MergeVereine(qint32 newKey, qint32 oldKey);
    ClubInput maskInput() const;
    void setStatus(const QString &text);

    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events;
    widgets::DataGrid *dbgVE;
    std::map<int, QLineEdit *> edtText1;
    std::map<int, widgets::KeyBox *> edtDisplay;
    QLabel *statusPanel;
    MergePanel *sspVerschmelzen;
    AssociationPicker *sspLandesverbaende;
    int m_rowPosition = 0;
};

#pragma once

#include "eventdata/ageclasses.h"
#include "gui/frmStammdaten.h"

#include <map>

class EventList;
class QFrame;
class QLineEdit;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// "Altersklassen verwalten": the age classes of the races of one event with
// their disciplines, one grid row per class and discipline, optionally of one
// race only; the edit panel holds one class and one of its disciplines. At each
// activation the window returns to the current event (setting Default VA),
// unless the panel holds typing.
// Settings section "KL".
//
// Hidden keys (edtDisplay): 3 event, 11 race filter, 0 edit race, 8 class,
// 4 sex code, 13 discipline; 9 and 10 the copy's source and target events. Writing a different text into 3, 11, 0 or 4
// runs its change handling at once.
class frmPrefsKL : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsKL(QWidget *parent = nullptr);

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { FillGridKL(); }
    void SaveVordefDatei() override;

private:
    void buildEventFrame();
    void buildEditPanel();
    void buildCopyPanel();
    void connectControls();

    bool FillComboVeranstaltung();
    void FillComboLauf(qint32 eventKey);
    void FillComboGeschlecht();
    void InitGridKL();
    void FillGridKL();
    void sortGrid(int column);
    void ShowGridRow();
    // The panel shows the grid row's cells.
    void showRow(const QStringList &cells);
    // The class and discipline of the panel as the file holds them (followStoredRow).
    bool showStoredClass();
    void ClearMask();
    // Another event shown: the panel holds no class, no race, and the copy
    // panel is closed with its log emptied.
    void showNoClass();
    // The panel's race is one of the event shown.
    bool raceOfShownEvent() const;
    void edtDisplay_Change(int index);
    void eventKeyChanged();
    void raceFilterKeyChanged();
    void editRaceKeyChanged();
    void sexCodeChanged();
    void editRaceChosen();
    void birthYearLeft(QLineEdit *box);
    void predefinedClassChosen();
    void predefinedDisciplineChosen();
    bool SaveMask();
    void deleteClass();
    AgeClassMask mask() const;
    void showMask(const AgeClassMask &mask);
    void moveGridTo(qint32 klRef);
    void cmdKopieren_Click();
    void shiftYears(int step, const QString &procedure);

    QString box(int index) const;
    void setBox(int index, const QString &text);
    qint32 boxNumber(int index) const;

    widgets::DataGrid *dbgKL;
    widgets::DataCombo *cboVeranstaltung; // cboVeranstaltung(0)
    widgets::DataCombo *cboLaufFilter;    // cboLauf(0)
    widgets::DataCombo *cboLaufEdit;      // cboLauf(1)
    widgets::DataCombo *cboGeschlecht;
    widgets::DataCombo *cboKlassenliste;
    widgets::DataCombo *cboVonVeranstaltung;  // cboVeranstaltung(2)
    widgets::DataCombo *cboNachVeranstaltung; // cboVeranstaltung(3)
    EventList *m_events;
    QFrame *sspKopieren;
    widgets::DataGrid *dbgOutput;
    widgets::DataCombo *cboDisziplin;
    QLineEdit *edtDI_Kz;
    QLineEdit *edtDI_Besch;
    std::map<int, widgets::KeyBox *> edtDisplay;
};

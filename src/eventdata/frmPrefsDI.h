#pragma once

#include "gui/frmStammdaten.h"

#include <map>

class EventList;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// "Diszipline verwalten": the disciplines of the age classes of one event (or of
// all events), added, changed and deleted one at a time. At each activation the
// window returns to the current event (setting Default VA), unless the mask
// holds typing. Settings section "DI".
//
// Hidden keys (edtDisplay): 3 event, 0 class, 1 discipline. Writing a different
// text into 3 or 0 runs its change handling at once.
class frmPrefsDI : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsDI(QWidget *parent = nullptr);

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { FillGridDI(); }
    void SaveVordefDatei() override;

private:
    void FillComboVeranstaltung();
    bool FillComboAltersklasse(qint32 eventKey);
    void InitGridDI();
    void FillGridDI();
    void SelectGridRow();
    void ShowGridRow();
    // The mask holds no discipline, of no class.
    void showNoDiscipline();
    // The mask's discipline as the file holds it, its row selected (followStoredRow).
    bool showStoredDiscipline();
    void edtDisplay_Change(int index);
    void eventKeyChanged();
    void classKeyChanged();
    // False when the discipline was not stored (the window has said why).
    bool saveDiscipline();
    void deleteDiscipline();
    // A refusal of the database, with its own text; the input stays.
    void reportRefusal(const AppError &error);

    QString box(int index) const;
    void setBox(int index, const QString &text);
    qint32 boxNumber(int index) const;

    widgets::DataGrid *dbgDI;
    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events;
    widgets::DataCombo *cboAltersklasse;
    widgets::DataCombo *cboDisziplin;
    QLineEdit *edtDI_Kz;
    QLineEdit *edtDI_Besch;
    QPushButton *cmdEinfuegen;
    QPushButton *cmdSpeichern;
    std::map<int, widgets::KeyBox *> edtDisplay;
    // The discipline to select after the grid is read again.
    qint32 m_rememberedKey = 0;
};

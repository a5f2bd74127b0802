#pragma once

#include "gui/frmStammdaten.h"

#include <map>

class EventList;
class QPushButton;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
class RowSet;
} // namespace widgets

// "Mannschaften verwalten": the team definitions of one event (at each
// activation the current event, unless a row holds typing) with their age classes, scoring mode, member
// count, sort index and record time. Settings section "MA".
class frmPrefsMA : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsMA(QWidget *parent = nullptr);

    widgets::RowSet *teams() const { return datMA; }

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { rereadTeams(); }

private:
    void setUpTeamGrid();
    void setUpClassGrid();
    void fillEventBox();
    void fillModeBox();
    void takeEvent();
    void takeRace();
    void rereadTeams();
    void sortTeams(int column);
    void MarkAltersklassen();
    void cmdOK_Click();
    void edtDisplay_Change(int index);
    void newTeam();
    bool saveTeam();
    void deleteTeam();
    QString box(int index) const;
    void setBox(int index, const QString &text);
    qint32 eventKey() const;

    widgets::DataGrid *dbgMA;
    widgets::DataGrid *dbgKL;
    widgets::RowSet *datMA;
    widgets::RowSet *datKL;
    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events;
    widgets::DataCombo *cboLauf;
    widgets::DataCombo *cboWertMode;
    QPushButton *cmdOK;
    std::map<int, widgets::KeyBox *> edtDisplay;
};

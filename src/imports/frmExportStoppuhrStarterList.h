#pragma once

#include "gui/MdiChild.h"

class EventList;
class QLineEdit;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataCombo;
class MaskedEdit;
} // namespace widgets

// "Stoppuhr Starterliste": the pursuit-start list of the chosen event, race and
// age class for the stopwatch program. The chosen keys live in the hidden
// boxes edtDisplay_3 (event), edtDisplay_0 (race) and edtDisplay_1 (class).
// Position in section "frmExportStoppuhrStarterList".
class frmExportStoppuhrStarterList : public MdiChild {
    Q_OBJECT
public:
    explicit frmExportStoppuhrStarterList(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_bar; }

    void cboVeranstaltung_Chosen();
    void cboLauf_Chosen();
    void cboAltersklasse_Chosen();
    void cmdGetFilename_Click();
    void cmdExport_Click();

protected:
    void activated() override;
    void showEvent(QShowEvent *event) override;
    bool queryUnload() override;

private:
    void buildControls();
    void chooseEvent(const QString &key);
    void fillRaces(qint32 vaRef);
    void fillClasses(qint32 laRef);
    void eventDisplay(const QString &key);

    menu::CommandBar *m_bar = nullptr;
    widgets::DataCombo *m_events = nullptr;
    EventList *m_eventList = nullptr;
    widgets::DataCombo *m_races = nullptr;
    widgets::DataCombo *m_classes = nullptr;
    QLineEdit *m_eventKey = nullptr; // edtDisplay_3
    QLineEdit *m_raceKey = nullptr;  // edtDisplay_0
    QLineEdit *m_classKey = nullptr; // edtDisplay_1
    QLineEdit *m_file = nullptr;
    widgets::MaskedEdit *m_startTime = nullptr;
};

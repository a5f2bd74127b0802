#pragma once

#include "gui/MdiChild.h"

#include <array>

class EventList;
class QLabel;
class QPushButton;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataCombo;
class KeyBox;
} // namespace widgets

// "Daten für Quarvel Serie erstellen": writes the results of a race (or of every
// race of the event) into one run of the series-ranking program's database,
// with class places counted among the exported entries and points from the
// series' points table (seriesdb.h). Settings section "EXPSER".
//
// The hidden boxes edtDisplay(0…3) hold the chosen race key, association code
// ("-" for all), target run and event key.
class frmExportSerienwertung : public MdiChild {
    Q_OBJECT
public:
    explicit frmExportSerienwertung(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_bar; }
    void cmdExport_Click();

protected:
    void activated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;
    bool queryUnload() override;

private:
    void Form_Load();
    void Form_Activate();
    void FillComboVeranstaltung();
    // The races of the event (0: of every event); the chosen race is let go.
    void FillComboLauf(qint32 eventKey);
    void FillComboLandesverband();
    void FillComboLaufAuswahl();
    void edtDisplay_Change(int index);
    void showSeriesDatabase();
    qint32 boxKey(int index) const;

    menu::CommandBar *m_bar;
    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events = nullptr;
    widgets::DataCombo *cboLauf;
    widgets::DataCombo *cboLandesverband;
    widgets::DataCombo *cboLaufAuswahl;
    std::array<widgets::KeyBox *, 4> edtDisplay{};
    QLabel *lblSerDatabase;
    QPushButton *cmdExport;
    QPushButton *cmdBeenden;
    // MaxLaufErf as the window loaded it: the runs offered.
    int m_runCount = 0;
    // The event whose races the race list holds.
    qint32 m_raceListEvent = 0;
};

#pragma once

#include "gui/frmStammdaten.h"

class EventList;

namespace widgets {
class DataCombo;
class KeyBox;
class Outline;
} // namespace widgets

// "Veranstaltungsübersicht": the structure of one event, or of all events, as a
// read-only tree of events, races, age classes and disciplines. The event is the
// current event (setting Default VA) when the window opens; a choice in the
// window lasts while it is open. Settings section "VEU", position only.
class frmVEuebersicht : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmVEuebersicht(QWidget *parent = nullptr);

protected:
    void Form_Activate() override;
    void onRefresh() override { cmdRefresh_Click(); }

private:
    void FillComboVeranstaltung();
    void eventKeyChanged();
    void cmdRefresh_Click();

    widgets::DataCombo *cboVeranstaltung; // cboVeranstaltung(0)
    EventList *m_events;
    widgets::KeyBox *edtEventKey; // edtDisplay(3)
    widgets::Outline *Outline1;
};

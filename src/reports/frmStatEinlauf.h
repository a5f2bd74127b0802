#pragma once

#include "gui/MdiChild.h"
#include "gui/owedplaces.h"

#include <QTime>

class EventList;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTimer;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
class Outline;
} // namespace widgets

// "Statistik Einlauf": the finishers of one race of the current event, or of
// all its races, in time order, as a grid ("Einlauf nach Zeit") and as a tree
// of race, classes and entries ("Übersicht"). The event is the one current at
// opening (hidden box edtDisplay_3), named in the window's event box (told
// apart from another of its name), the race key lives in the hidden box
// edtDisplay_17 (0: all races). Opening and choosing a race rank what that
// event owes before the load; "&Auffrischen" assigns places for the whole
// event, then reloads; "autom. Auffrischen" ranks what the event owes and
// reloads every 5 seconds, while no run holds the file. A pass of the timer
// shows no box and leaves focus and windows alone: its failure goes to the
// window's status line, once. Position in section "frmStatEinlauf".
class frmStatEinlauf : public MdiChild {
    Q_OBJECT
public:
    explicit frmStatEinlauf(QWidget *parent = nullptr);

    void cmdRefresh_Click();
    void chkRefresh_Click();
    void tmrRefresh_Timer();
    void ActiveBar1_ToolClick(int id);

    QTimer *timer() const { return m_timer; }

protected:
    bool queryUnload() override;
    void activated() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void InitGridEinlauf();
    void FillComboLauf(qint32 vaRef);
    void raceChanged();
    // A load the user asked for (opening, a race chosen, "&Auffrischen") says
    // its failure in a box and leaves the view empty; the timer's keeps the
    // rows shown and answers its failure's text. Empty when loaded.
    enum class Asked { ByUser, ByTimer };
    QString LoadEinlauf(Asked asked = Asked::ByUser);
    void showTimerFailure(const QString &failure);
    qint32 eventKey() const;
    // The event box names the view's event ("-???-" when it is gone).
    void showEventName();

    menu::CommandBar *m_bar = nullptr;
    widgets::DataCombo *m_event = nullptr; // cboVeranstaltung
    EventList *m_eventList = nullptr;
    widgets::DataCombo *m_races = nullptr;
    widgets::KeyBox *m_eventKey = nullptr; // edtDisplay_3
    widgets::KeyBox *m_raceKey = nullptr;  // edtDisplay_17
    QTabWidget *m_tabs = nullptr;
    widgets::DataGrid *m_grid = nullptr;
    widgets::Outline *m_tree = nullptr;
    QCheckBox *m_autoRefresh = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_timer = nullptr;
    bool m_loading = false;
    // When the rows shown were read.
    QTime m_loadedAt;
    OwedPlacesRanking m_owedPlaces;
};

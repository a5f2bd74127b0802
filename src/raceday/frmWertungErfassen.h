#pragma once

#include "gui/frmStammdaten.h"
#include "gui/owedplaces.h"
#include "raceday/EntryMask.h"

#include <QString>

class EventList;
class QPushButton;
class SplitTimesPanel;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// "Teilnehmer für Veranstaltung anmelden", the results screen of race day: the
// entries of an event, narrowed by race and club, in the grid dbgWT; one entry
// in the entry mask below it; commands to add, save and delete entries, clear a
// race's times, re-rank the event shown and keep split times. Its layout
// lives in settings section "WTE".
//
// Its refills. None takes away what the mask holds of its own (a new entry,
// typed changes); only onRefresh follows the current event.
// - FillGrid: ranks what the shown event owes, then fillRowsWithoutRanking.
// - fillRowsWithoutRanking: the rows of the selection; the mask shows the row
//   of the entry it remembers.
// - refillAtCurrentRow: FillGrid with the grid's current row remembered first.
// - onRefresh (activation, "&Auffrischen", stored times or places changed):
//   followCurrentEvent, then refillAtCurrentRow.
// - rankShownEvent ("Neu werten"): ranks the whole shown event, then onRefresh.
// - rankOwedOnTimer (times booked by the live link): ranks what is owed, then
//   fillRowsWithoutRanking at the current row, quietly.
// - followCurrentEvent and fillChoicesOfShownEvent set the selection and its
//   lists; they do not refill.
class frmWertungErfassen : public frmStammdaten {
    Q_OBJECT
public:
    // The commands of SSCommand1 beside the frame's record commands.
    enum : int { ZeitenLoeschen = 3, NeuWerten = 4, Zwischenzeit = 5 };

    explicit frmWertungErfassen(QWidget *parent = nullptr);

    // The button row by index, as a click on SSCommand1(index).
    void SSCommand1_Click(int index);

    // The grid's columns for the split-time count and scoring basis of now.
    void InitGrid();
    // Refills the grid with the entries of the selection and makes the entry
    // remembered in the mask the current, marked row. What the event owes is
    // ranked first.
    // No rows: "Keine Daten gefunden!", unless told to keep quiet.
    void FillGrid(bool sayWhenEmpty = true);

    EntryMask *mask() const { return m_mask; }

protected:
    void Form_Activate() override;
    void onCommand(int index) override { SSCommand1_Click(index); }
    // "&Auffrischen" and every activation: the event made current meanwhile
    // shown (the events were read again before), then the refill keeping the
    // current entry.
    void onRefresh() override;
    bool queryUnload() override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    bool FillComboVeranstaltung();
    // The lists that follow the event shown: the mask's races, the race and
    // club choices; at the first call also the lists of every event.
    void fillChoicesOfShownEvent();
    void followCurrentEvent();
    void refillAtCurrentRow();
    // FillGrid without the ranking before it; the row made current is loaded
    // into the mask as given.
    void fillRowsWithoutRanking(bool sayWhenEmpty, EntryMask::Loading loading = EntryMask::Loading::ByUser);
    void FillComboSelLauf(qint32 vaRef);
    void FillComboSelVerein(qint32 vaRef, qint32 laRef);
    void edtSelVA_Ref_Change();
    void edtSelLA_Ref_Change();
    void edtSelVE_Ref_Change();
    // The names the selection combos show for their keys.
    static QString eventText(qint32 vaRef);
    static QString raceText(qint32 laRef);
    static QString clubText(qint32 veRef);
    void DeleteWertungen();
    void DeleteLaufZeiten();
    void rankShownEvent();
    void rankOwedOnTimer();
    void ShowZwischenzeiten();
    void headClick(int column);
    // A click or key in the grid: the mask shows the current row.
    void showGridRow();
    // A pop-up panel made when first needed takes the window's look and grid layouts.
    void panelMade(QWidget *panel);
    qint32 currentEntryKey() const;
    qint32 selectedEvent() const;
    qint32 selectedRace() const;
    qint32 selectedClub() const;

    widgets::KeyBox *edtSelVA_Ref;
    widgets::KeyBox *edtSelLA_Ref;
    widgets::KeyBox *edtSelVE_Ref;
    widgets::DataCombo *cboSelVer;
    widgets::DataCombo *cboSelLauf;
    widgets::DataCombo *cboSelVerein;
    widgets::DataGrid *dbgWT;
    EntryMask *m_mask;
    // Made when first opened, as the mask's pop-up panels are.
    SplitTimesPanel *m_splits = nullptr;
    QPushButton *m_commands[6] = {};
    // Field of the heading clicked last; orders the next fill only.
    QString mSortFeld;
    // Split columns of the layout built at load.
    int m_splitColumns = 0;
    // The resolution the grid's time columns show (a Resolution); -1: none yet.
    int m_timesShownAt = -1;
    // The current event ("Default VA") as the screen last took it; -1: none yet.
    qint32 m_currentTaken = -1;
    bool m_choicesFilled = false;
    OwedPlacesRanking m_owedPlaces;
    EventList *m_events = nullptr;
};

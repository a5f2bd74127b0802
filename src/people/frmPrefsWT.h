#pragma once

#include "gui/frmStammdaten.h"
#include "gui/owedplaces.h"

#include <QHash>
#include <QString>
#include <map>

class EventList;
class QCheckBox;
class QLineEdit;
class PopupPanel;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
class RowSet;
} // namespace widgets

// "Wertungen erfassen": every entry row of the file, edited field by field. The
// keys of the current row show as names (participant, event, race, discipline,
// age class) and are set by choosing names; a class chosen brings its
// discipline. A raw editor: the time text is stored as typed, nothing is
// recomputed or checked beyond the database's own rules and that race, class
// and discipline belong together; only the places the events owe are ranked
// before the rows are read.
// Settings section "WT".
class frmPrefsWT : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsWT(QWidget *parent = nullptr);

    widgets::RowSet *entries() const { return datWT; }

protected:
    void onCommand(int index) override;
    void onRefresh() override { cmdRefresh_Click(); }

private:
    void InitGridColumns();
    void setUpPicker();
    void cmdRefresh_Click();
    void dbgWT_HeadClick(int column);
    void edtDisplay_Change(int index);
    void FillComboVeranstaltung();
    void FillComboLauf(qint32 eventKey);
    // The classes of the race, none without one: an entry's class is its race's.
    void FillComboAltersklasse(qint32 raceKey);
    void FillComboDisziplin(qint32 classKey);
    // The discipline key's name, as the list shows it where another bears it;
    // one the list does not offer with its class and race.
    void showDiscipline();
    // The event key's name with its place, as the list shows it where another
    // bears it.
    void showEvent();
    // The race key's name, as the list shows it where another bears it.
    void showRace();
    // The class key's name, as the list shows it where another bears it.
    void showClass();
    // A class chosen takes its discipline.
    void takeClassDiscipline();
    void cmdSelTN_Click();
    void searchParticipants();
    void cmdTNok_Click();
    void newEntry();
    void saveEntry();
    // Writes the pending row; a refusal is told, the row stays as typed: false.
    bool writeRow();
    void deleteEntry();
    QString box(int index) const;
    void setBox(int index, const QString &text);

    widgets::DataGrid *dbgWT;
    widgets::RowSet *datWT;
    widgets::RowSet *datTN;
    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events;
    widgets::DataCombo *cboLauf;
    widgets::DataCombo *cboDisziplin;
    widgets::DataCombo *cboAltersklasse;
    QCheckBox *chkPortobezahlt;
    QCheckBox *chkBezahlt;
    QCheckBox *chkTitelverteidiger;
    PopupPanel *sspTN;
    QLineEdit *edtVorname;
    widgets::DataGrid *dbgTN;
    std::map<int, widgets::KeyBox *> edtDisplay;
    bool m_pickerRead = false;
    // The class whose disciplines the list offers; 0 for every discipline.
    qint32 m_disciplineClass = 0;
    OwedPlacesRanking m_owedPlaces;
};

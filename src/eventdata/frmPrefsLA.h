#pragma once

#include "gui/frmStammdaten.h"

#include <QVariant>
#include <map>

class EventList;
class QCheckBox;
class QLineEdit;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
class RowSet;
} // namespace widgets

// "Läufe verwalten": the races of one event or of all events, each with its
// name and its automatic start numbering (flag and start-number range). The
// rows are bound: the panel's boxes edit the current row, which is written by
// "&Speichern" or when another row becomes current. At each activation the
// window returns to the current event (setting Default VA), unless a row holds
// typing. Settings section "LA".
class frmPrefsLA : public frmStammdaten {
    Q_OBJECT
public:
    explicit frmPrefsLA(QWidget *parent = nullptr);

    widgets::RowSet *races() const { return datLA; }

protected:
    void Form_Activate() override;
    void onCommand(int index) override;
    void onRefresh() override { cmdRefresh_Click(); }

private:
    void InitGridLA();
    void FillComboVeranstaltung();
    // As the user's choice of that row in the event list: the key, then the rows.
    void chooseEvent(const QString &key);
    void edtDisplay_Change(int index);
    void cmdRefresh_Click();
    void sortRaces(int column);
    // Empties a "Start:" or "Ende:" box whose text is not a number.
    void emptyUnlessNumber(QLineEdit *box);
    void newRace();
    bool saveRace();
    void deleteRace();
    void showStoredRace(const QVariant &key);
    QString eventKeyText() const;

    widgets::DataGrid *dbgLA;
    widgets::RowSet *datLA;
    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events;
    widgets::KeyBox *edtEventKey; // edtDisplay(3)
    QLineEdit *edtName;
    QCheckBox *chkAutoStartNr;
    QLineEdit *edtStartNrVon;
    QLineEdit *edtStartNrBis;
    QLineEdit *edtVA_REF;
    // The event parameter of the last read, which a heading sort reads again.
    qint32 m_lastEventParam = 0;
};

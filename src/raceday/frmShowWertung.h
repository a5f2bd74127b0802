#pragma once

#include "gui/owedplaces.h"
#include "raceday/QuickEntryWindow.h"

#include <QList>

namespace dao {
class Recordset;
}

class QListWidget;
class QTextEdit;

// "Schnellansicht Teilnehmer": everything stored for the entry with a start
// number in the event, looked up by typing the number; the numbers found are
// listed for another look. Writes nothing but the places its event owes.
class frmShowWertung : public QuickEntryWindow {
    Q_OBJECT
public:
    explicit frmShowWertung(QWidget *parent = nullptr);

    // Shows the first entry of the event (race 0: any race) with the start
    // number, after the places the event owes are ranked; False, changing
    // nothing, when there is none.
    bool ShowTeilnehmer(qint32 vaRef, qint32 laRef, qint32 startNr);
    // What the look-up reads: the entries of the event (race 0: any race)
    // with the start number, the first of which it shows, once the places the
    // event owes are ranked.
    dao::Recordset readEntry(qint32 vaRef, qint32 laRef, qint32 startNr);

protected:
    void Form_Activate() override;
    void eventChanged() override;

private:
    void FillComboLauf(qint32 vaRef);
    void edtDisplay17_Change();
    void lookUp();
    // Empties every display box and hides the title-defender mark.
    void clearShown();
    void lisStartnummern_Click();
    void setInfo(const QString &text);
    qint32 raceKey() const;

    widgets::DataCombo *cboLauf;
    widgets::KeyBox *edtDisplay17;
    QLineEdit *edtEingStartNr;
    QListWidget *lisStartnummern;
    QLabel *lblTitelverteidiger;
    QLabel *lblInfo;
    QLabel *lblDisplay26;
    QTextEdit *edtDisplay32;
    // edtDisplay(i) by index; the info text is edtDisplay32.
    QList<QPair<int, QLineEdit *>> m_boxes;
    OwedPlacesRanking m_owedPlaces;
    // The race of the entry shown; 0 while none is shown.
    qint32 m_shownRace = 0;
};

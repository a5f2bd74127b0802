#pragma once

#include "db/placement.h"
#include "gui/frmStammdaten.h"

#include <QString>

class EventList;
class QGridLayout;
class QLabel;
class QLineEdit;
class QStatusBar;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// Base of the quick windows worked by start number: the info panel, a tool
// menu where only "&Ende" acts, the event chooser (cboVeranstaltung(0) over the
// hidden key edtDisplay(3), set from the current event at opening; its list
// read again at each activation), a status
// bar, and the position in the window's own settings section.
class QuickEntryWindow : public frmStammdaten {
    Q_OBJECT
public:
    QuickEntryWindow(const QString &caption, const QString &section, QWidget *parent = nullptr);

    // Status panel 1.
    QString statusText() const;

protected:
    // Fills the event chooser and sets the key from "Default VA".
    void loadEvent();
    qint32 eventKey() const;
    void setStatus(const QString &text);
    // Where the window adds its frames, below the event frame.
    QGridLayout *eventRow() const { return m_eventRow; }
    // Called after the event key changed (and the chooser shows it): the
    // window's part of the event shown (ShownEvent).
    virtual void eventChanged() {}
    // Runs f on Enter in box; other keys pass.
    void onEnter(QWidget *box, std::function<void()> f);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool queryUnload() override;

    widgets::DataCombo *cboVeranstaltung;
    widgets::KeyBox *edtDisplay3;
    QStatusBar *StatusBar1;

private:
    void edtDisplay3_Change();

    QGridLayout *m_eventRow;
    EventList *m_events;
    std::vector<std::pair<QObject *, std::function<void()>>> m_enter;
};

// Base of the two quick windows that store on an entry found by start number:
// the yellow start-number box, the grid dbgTN of the entries found, the default
// race for a number used in several races, the chosen-entry key edtWT_Ref and
// the commit that first looks the number up and then stores.
class StartNrSearchWindow : public QuickEntryWindow {
    Q_OBJECT
public:
    StartNrSearchWindow(const QString &caption, const QString &section, QWidget *parent = nullptr);

    // Looks the start number up; True for exactly one entry (then chosen),
    // otherwise False with code 1 for none, 2 for several (code unchanged when
    // the box is empty).
    bool FindStartNr(int &code);
    // Enter in the input box or "&Speichern".
    void commit();

protected:
    // The frame of the window's own input boxes, between start number and grid.
    QGridLayout *inputRow() const { return m_inputRow; }
    // Fills the default-race chooser with the races of the event (every
    // event's for 0); no default race is chosen.
    void FillComboSelLauf(qint32 vaRef);
    qint32 chosenEntry() const;
    void Form_Activate() override;
    void eventChanged() override;
    void onCommand(int index) override;

    // The window's input box after a look-up that wants it.
    virtual QWidget *inputBox() const = 0;
    // Every change of the start number empties the window's input.
    virtual void resetInput() = 0;
    // Enter in the start-number box with a number.
    virtual void startNumberEntered() = 0;
    // Steps before the look-up; false stops the commit.
    virtual bool inputReady() = 0;
    // True when the input reached the file.
    virtual bool store() = 0;
    // The window's input box: what the user types there and has not stored
    // is asked about before the window closes.
    void watchInput(QLineEdit *box);
    // Input that cannot be stored: the status line says so; when the closing
    // question's "Ja" tried to store it, a box also says why (the window and
    // the typing stay). The next input that passes clears the status line.
    void refuseInput(const QString &status, const QString &why);

    // A time stored on the entry: its class is ranked when the window closes.
    void timeStored(qint32 wtRef);
    // "Berechne Plazierungen ..." and the ranking of the classes whose times
    // the window stored; a failure is shown and the closing goes on.
    void rankStoredClasses();

    QLineEdit *edtEingStartNr;
    widgets::DataCombo *cboSelLauf;
    widgets::KeyBox *edtSelLA_Ref;
    widgets::DataGrid *dbgTN;
    QLineEdit *edtWT_Ref;

private:
    void edtEingStartNr_Change();
    void edtSelLA_Ref_Change();
    void preselect(int row);

    QGridLayout *m_inputRow;
    ClassKeys m_storedClasses;
    // Typed into the input box since the last store or start number.
    bool m_inputTyped = false;
    // The closing question's "Ja" is storing; and whether it was refused.
    bool m_storingOnClose = false;
    bool m_refusedOnClose = false;
    // The refusal the status line shows, until input passes.
    QString m_refusal;
};

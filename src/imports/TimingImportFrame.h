#pragma once

#include "gui/MdiChild.h"
#include "imports/timebooking.h"

class EventList;
class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// The frame of the windows that bring times from files into the entries of a
// race: the choice of file, event (edtDisplay_3) and race (edtDisplay_4), the
// log grid with its print and save, the toolbar and the saved position. A
// window on it says how its file is read and booked (readAndBook) and may add
// controls under the combos (extraControls).
class TimingImportFrame : public MdiChild {
    Q_OBJECT
public:
    struct Look {
        QString name;        // object name and settings section
        QString caption;     // window title
        QString fileLabel;   // lblText_2
        QString fileButton;  // object name of the file button
        bool startNumberRow; // the race row "Einbuchung über Startnummer" with key 0
        QString reportName;  // the saved log's proposed name, after the race's
    };
    explicit TimingImportFrame(const Look &look, QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_bar; }
    widgets::DataGrid *log() const { return m_log; }

    void cmdStopuhr_Click();
    virtual void cmdImport_Click();
    void cmdPrintReport_Click();
    void cmdSaveReport_Click();
    // The save dialog's proposal for the log: "<race> - <reportName>.txt" in
    // the documents folder, the race left out while none is chosen.
    QString reportProposal() const;

protected:
    // Reads the file at path and books it; opened false when it cannot be read.
    virtual ImportRun readAndBook(const QString &path, const TimingTarget &target, LogSink &log) = 0;
    // Where a window puts controls of its own, under the combos.
    QBoxLayout *extraControls() const { return m_extra; }
    // The event and race the window books into.
    TimingTarget target() const;
    void chooseRace(qint32 laRef);
    bool raceChosen() const;
    // The file an import may read: the box's path, once a file is given, a race
    // chosen and the file opens; else empty after the user was told why.
    QString importablePath();
    // A button of the window's own, placed after the named one of the button row.
    QPushButton *addButtonAfter(const QString &before, const QString &name, const QString &caption);

    void showEvent(QShowEvent *event) override;
    void activated() override;
    bool queryUnload() override;

private:
    void fillRaces(qint32 vaRef);
    void eventKeyChanged();
    void chooseEvent(const QString &key);
    void raceKeyChanged();

    Look m_look;
    menu::CommandBar *m_bar = nullptr;
    QLineEdit *m_path = nullptr; // edtStopuhr
    QPushButton *m_fileButton = nullptr;
    widgets::DataCombo *m_events = nullptr; // cboVeranstaltung
    EventList *m_eventList = nullptr;
    widgets::DataCombo *m_races = nullptr; // cboLauf
    widgets::KeyBox *m_eventKey = nullptr; // edtDisplay_3
    widgets::KeyBox *m_raceKey = nullptr;  // edtDisplay_4
    QBoxLayout *m_extra = nullptr;
    QBoxLayout *m_buttons = nullptr;    // in ssfControl
    widgets::DataGrid *m_log = nullptr; // dbgOutput
};

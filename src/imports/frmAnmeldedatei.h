#pragma once

#include "gui/MdiChild.h"

#include <array>

class EventList;
class QCheckBox;
class QLineEdit;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
} // namespace widgets

// "Anmelde bzw. CSV-Datei einlesen": reads a fixed-width or a CSV registration
// file into the waiting registrations of the current event and, with
// "einbuchen" ticked, books them at once. Section "frmAnmeldedatei" keeps the
// six CSV field numbers and the position.
class frmAnmeldedatei : public MdiChild {
    Q_OBJECT
public:
    explicit frmAnmeldedatei(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_bar; }

    void cmdSelBitmap_Click();
    void cmdImport_Click();
    void cmdDelete_Click();
    void cmdDrucken_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void activated() override;
    bool queryUnload() override;

private:
    void eventDisplay();
    // True when the registrations' event is stored; else the box saying what
    // is missing and where an event is chosen.
    bool eventChosen();
    void importFile(const QString &path);

    menu::CommandBar *m_bar = nullptr;
    widgets::DataCombo *m_events = nullptr; // cboVeranstaltung
    EventList *m_eventList = nullptr;
    widgets::KeyBox *m_event = nullptr;    // edtDisplay_3: key of the current event
    QLineEdit *m_fileName = nullptr;       // edtFilename
    widgets::DataGrid *m_log = nullptr;    // dbgOutput
    std::array<QLineEdit *, 6> m_fields{}; // edtFields_0 … _5
    QLineEdit *m_counter = nullptr;        // edtCounter
    QCheckBox *m_book = nullptr;           // sscBuchen
};

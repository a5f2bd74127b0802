#pragma once

#include "gui/MdiChild.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QTabWidget;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataGrid;
}

// "Datenbank Info bzw. konsistenz Überprüfung": where the open database file
// lies and how large it is, and the check that every entry's class, race,
// discipline and participant exist (section "DB-KonsistCheck"). It repairs nothing.
class frmDatabaseConsistence : public MdiChild {
    Q_OBJECT
public:
    explicit frmDatabaseConsistence(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_bar; }
    // Runs the check into the report grid.
    void cmdPruefen_Click();
    // Writes the report's rows into a file the user chooses.
    void cmdSaveReport_Click();

protected:
    bool queryUnload() override;

private:
    menu::CommandBar *m_bar;
    QTabWidget *m_tabs;
    widgets::DataGrid *m_report;
    QProgressBar *m_progress;
    QCheckBox *m_breakOnError;
};

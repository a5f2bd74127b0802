#pragma once

#include "gui/MdiChild.h"
#include "shell/exchangewindows.h"

// "Stammdaten importieren": adds the clubs and participants of "Teilnehmer.exp"
// or "Vereine.exp" in the chosen folder that the database lacks (section
// "DB-Import", folder key "Import Dir"). The log keeps one line per import.
class frmDatabaseImport : public MdiChild {
    Q_OBJECT
public:
    explicit frmDatabaseImport(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_controls.bar; }
    void cmdImport_Click();

protected:
    bool queryUnload() override;

private:
    ExchangeControls m_controls;
};

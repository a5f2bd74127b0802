#pragma once

#include "gui/MdiChild.h"
#include "shell/exchangewindows.h"

// "Stammdaten exportieren": writes "Teilnehmer.exp" or "Vereine.exp" into the
// chosen folder (section "DB-Export", folder key "Export Dir").
class frmDatabaseExport : public MdiChild {
    Q_OBJECT
public:
    explicit frmDatabaseExport(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_controls.bar; }
    // Empties the log and writes the chosen file.
    void cmdExport_Click();

protected:
    bool queryUnload() override;

private:
    ExchangeControls m_controls;
};

#pragma once

#include "gui/MdiChild.h"
#include "reports/berichtpage.h"
#include "reports/eventreport.h"

#include <array>

class EventList;
class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace menu {
class CommandBar;
}
namespace vsp {
class VSPrinter;
}
namespace widgets {
class DataCombo;
class KeyBox;
} // namespace widgets

// "Veranstaltungsbericht": the report of one event for the regional
// association, kept as any number of named reports per event (table
// Veranstaltungsbericht), with the entrants and finishers by sex and birth-year
// band, previewed and printed as one landscape page. Settings section "VEBER".
//
// Every value is the text of a numbered box edtDisplay(0…68); box 3 holds the
// event key, box 63 the report key (0: a new report), both hidden.
class frmVABericht : public MdiChild {
    Q_OBJECT
public:
    explicit frmVABericht(QWidget *parent = nullptr);

    // The text of box i, as the page prints it.
    QString box(int index) const;
    void setBox(int index, const QString &text);

    void SetJahrgaenge();
    void FillBerichtHeader(qint32 vaRef);
    void CountTeilnehmer(qint32 vaRef);
    QString GetLaufartText() const;
    int GetLaufart() const;
    // False, and nothing changes, for a code outside 0 to 5.
    bool SetLaufart(int code);
    // What the page prints now.
    BerichtWerte werte() const;

    vsp::VSPrinter *printer() const { return vsPrinter1; }
    menu::CommandBar *commandBar() const { return m_bar; }

protected:
    void activated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;
    bool queryUnload() override;

private:
    void Form_Load();
    void Form_Activate();
    void edtDisplay_Change(int index);
    void sumRule();
    void eventKeyChanged();
    void FillComboBericht();
    void ClearBericht();
    void LoadBericht();
    // False when nothing was stored.
    bool SaveBericht();
    void DeleteBericht();
    void cmdRefresh_Click();
    void cmdSpeichern_Click();
    void cmdLoeschen_Click();
    void cmdLogo_Click();
    void cmdVorschau_Click();
    void cmdDrucken_Click();
    void ActiveBar1_ToolClick(int id);
    qint32 boxKey(int index) const;
    double boxValue(int index) const;
    BerichtSatz satz() const;
    // Shows the row of the report in box 63 in the report list.
    void showChosenReport();

    menu::CommandBar *m_bar;
    widgets::DataCombo *cboVeranstaltung;
    EventList *m_events;
    widgets::DataCombo *cboVB_Beschreibung;
    std::array<widgets::KeyBox *, kBerichtBoxes> edtDisplay{}; // none for 32 and 62
    QPlainTextEdit *edtAdresse;                                // box 32
    QPlainTextEdit *edtBemerkungen;                            // box 62
    QButtonGroup *ssoLaufart;
    QStackedWidget *m_pages;
    vsp::VSPrinter *vsPrinter1;
    QPushButton *cmdRefresh, *cmdVorschau, *cmdDrucken, *cmdSpeichern, *cmdLoeschen, *cmdBeenden, *cmdLogo;
    bool m_summing = false;
    // Something typed into a stored box since the last load, save or clear.
    bool m_typed = false;
};

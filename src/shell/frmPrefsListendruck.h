#pragma once

#include "gui/MdiChild.h"
#include "gui/shownsettings.h"

#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class QRadioButton;
class ColorField;
class ResolutionOptions;

namespace menu {
class CommandBar;
}

// The look of printed lists (section "Listendruck"): fonts of the page header
// and footer, table heading, column headings and rows, the two heading colours,
// grid lines and the resolution of time texts. A save writes only these keys, so
// the list header and footer that choosing the current event writes stay, and
// of these only what the user changed (ShownSettings), so the resolution an
// event download sets meanwhile stays. Activated without a change of the
// user's, the window shows the file as it is now.
class frmPrefsListendruck : public MdiChild {
    Q_OBJECT
public:
    explicit frmPrefsListendruck(QWidget *parent = nullptr);
    ~frmPrefsListendruck() override;

    menu::CommandBar *commandBar() const { return m_bar; }

    // Tools 20001 "&Abbrechen", 20002 "&Speichern", 20003 "&Ende".
    void ActiveBar1_ToolClick(int id);
    // Writes the keys the user changed (see ShownSettings); false (nothing
    // written) when a size box holds no number or the file did not take them.
    bool saveSettings();
    // The small buttons: 100 to 104 open the font dialog of that row, 5 and 6 the
    // colour dialog of the table-heading and column-heading colour.
    void cmdSelect_Click(int index);
    // The arrows of a row's size: step -1 or +1.
    void udFontSize_Change(int row, int step);

protected:
    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    void activated() override;

private:
    struct Row {
        QLineEdit *name = nullptr;
        QLineEdit *size = nullptr;
        QLineEdit *style = nullptr;
    };

    void buildMenu();
    // Fills the controls from the file and takes what they show.
    void fill();
    // The keys as a save writes them from the controls, in the dialog's order.
    std::vector<settings::Entry> shownValues() const;
    void cmdBeenden_Click();
    void chooseFont(int row);
    void chooseColour(int index);

    menu::CommandBar *m_bar;
    std::map<int, Row> m_rows;
    ColorField *m_shape1;
    ColorField *m_shape2;
    QRadioButton *m_optGitterJa;
    QRadioButton *m_optGitterNein;
    std::unique_ptr<ResolutionOptions> m_resolution;
    // What the font dialog keeps between uses: its bold and italic state.
    bool m_dialogBold = false;
    bool m_dialogItalic = false;
    ShownSettings m_shown;
};

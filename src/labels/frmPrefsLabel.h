#pragma once

#include "gui/MdiChild.h"
#include "labels/labeldesign.h"

#include <vector>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace menu {
class CommandBar;
}
namespace vsp {
class VSPrinter;
}
namespace widgets {
class DataCombo;
class DataGrid;
} // namespace widgets

// "Etiketten-Druck Einstellungen": the label layouts (tab "Etiketten"), the
// lines and sheet of the chosen layout (tab "Blöcke") and one sheet of it as
// preview, which "&Drucken" prints. Position in section "Labeldruck".
class frmPrefsLabel : public MdiChild {
    Q_OBJECT
public:
    explicit frmPrefsLabel(QWidget *parent = nullptr);
    ~frmPrefsLabel() override;

    enum Tab : int { TabEtiketten = 0, TabBloecke = 1 };
    enum Command : int { Einfuegen = 0, Speichern = 1, Loeschen = 2 };

    // "&Einfügen", "&Speichern", "&Löschen" for the tab in front.
    void SSCommand1_Click(int index);
    // Tool 10090 closes the window; every other id does nothing.
    void ActiveBar1_ToolClick(int id);
    // "&Alle Blöcke anzeigen": saves as "&Speichern" does on the tab in front,
    // reads the chosen layout's lines and draws one sheet.
    void cmdRefresh_Click();
    // "&Drucken": the sheet the preview shows.
    void cmdPrint_Click();

    vsp::VSPrinter *preview() const { return vsPrinter1; }
    const std::vector<LabelzeileSatz> &previewLines() const { return m_previewLines; }

protected:
    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    void activated() override;

private:
    void buildLayoutTab(QWidget *tab);
    void buildBlocksTab(QWidget *tab);
    void buildCommandRow();

    void Form_Load();
    void InitLabelGrid();
    void FillLabelGrid();
    void LabelRowToMask();
    void ClearLabelFields();
    void SaveLabel();
    void SelectBackgroundFile();
    void cboEtiketten_Chosen();

    void FillComboInhalt();
    void FillComboSelZeile(qint32 layoutKey);
    void ClearLabelzeile(bool moveFocus = true);
    void cboSelZeile_Chosen();
    void cboInhalt_Chosen();
    void cmdSelectColor_Click();
    void cmdSelectFont_Click();
    void stepBox(QLineEdit *box, int delta);
    void autoPreview();

    qint32 chosenLayout() const;
    LabelzeileSatz editorLine() const;
    LabelSheet sheetFromBoxes() const;
    void showSheet(const LabelSatz &layout);
    void setShapeColour(qint64 number);
    void typed(int tab);

    QTabWidget *SSTab1;
    widgets::DataGrid *dbgLabel;
    QLineEdit *edtLB_Ref0;
    QLineEdit *edtLB_Ref1;
    QLineEdit *edtLB_Name;
    QPlainTextEdit *edtLB_Besch; // several lines
    QLineEdit *edtLB_Hintergrund;
    QRadioButton *ssoHochformat;
    QRadioButton *ssoQuerformat;
    widgets::DataCombo *cboEtiketten;
    widgets::DataCombo *cboSelZeile;
    widgets::DataCombo *cboInhalt;
    QLineEdit *edtLBZ_Zeile;
    QCheckBox *sscAutovorschau;
    QLineEdit *edtXPos;
    QLineEdit *edtYPos;
    QLineEdit *edtText;
    QFrame *shaFarbe;
    QLineEdit *edtFontname;
    QLineEdit *edtGroesse;
    QCheckBox *ssFontbold;
    QLineEdit *edtBlockRechts;
    QLineEdit *edtBlockUnten;
    QLineEdit *edtAnzHorizontal;
    QLineEdit *edtAnzVertikal;
    vsp::VSPrinter *vsPrinter1;
    menu::CommandBar *m_bar;

    qint32 m_chosenOrientation = 0;
    QString m_lastSavedName;
    qint64 m_colour = 0;
    std::vector<LabelzeileSatz> m_previewLines;
    // The layout fields were emptied by a delete: a redraw stores nothing from them.
    bool m_fieldsCleared = false;
    bool m_refreshing = false;
    // The tab whose boxes hold typing not yet stored; -1 none.
    int m_typedTab = -1;
};

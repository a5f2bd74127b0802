#pragma once

#include "gui/DesignerWindow.h"
#include "labels/labeldesign.h"

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace widgets {
class DataCombo;
class DataGrid;
} // namespace widgets

// "Etiketten-Druck Einstellungen": the label layouts (tab "Etiketten"), the
// lines and sheet of the chosen layout (tab "Blöcke") and one sheet of it as
// preview, which "&Drucken" prints. Position in section "Labeldruck".
class frmPrefsLabel : public DesignerWindow {
    Q_OBJECT
public:
    explicit frmPrefsLabel(QWidget *parent = nullptr);
    ~frmPrefsLabel() override;

    enum Tab : int { TabEtiketten = 0, TabBloecke = 1 };

    // "&Einfügen", "&Speichern", "&Löschen" for the tab in front.
    void SSCommand1_Click(int index) override;
    // "&Alle Blöcke anzeigen": saves as "&Speichern" does on the tab in front,
    // reads the chosen layout's lines and draws one sheet.
    void cmdRefresh_Click() override;
    // "&Drucken": the sheet the preview shows.
    void cmdPrint_Click() override;

    const std::vector<LabelzeileSatz> &previewLines() const { return m_previewLines; }

protected:
    bool maskHoldsLine() const override;
    bool layoutChosen() const override;

private:
    void buildLayoutTab(QWidget *tab);
    void buildBlocksTab(QWidget *tab);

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
    void typed(int tab);
    // Typing into the line editor: it is stored only with a line number.
    void typedLine();
    // Stores what was typed on that tab; false when it was refused.
    bool saveTypedTab(int tab);
    // The typing of one tab, for the question before something replaces it.
    TypedInput typedOnTab(int tab);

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
    QLineEdit *edtFontname;
    QLineEdit *edtGroesse;
    QCheckBox *ssFontbold;
    QLineEdit *edtBlockRechts;
    QLineEdit *edtBlockUnten;
    QLineEdit *edtAnzHorizontal;
    QLineEdit *edtAnzVertikal;

    qint32 m_chosenOrientation = 0;
    // The sheet values of the layout in the fields of tab "Etiketten", which
    // need not be the one chosen on tab "Blöcke", whose boxes show its own.
    LabelSheet m_layoutSheet;
    QString m_lastSavedName;
    std::vector<LabelzeileSatz> m_previewLines;
    // The layout fields were emptied by a delete: a redraw stores nothing from them.
    bool m_fieldsCleared = false;
    bool m_refreshing = false;
    // The tabs whose boxes hold typing not yet stored.
    std::array<bool, 2> m_typed{};
};

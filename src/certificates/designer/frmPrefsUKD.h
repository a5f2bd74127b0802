#pragma once

#include "certificates/designer/designerpreview.h"
#include "gui/DesignerWindow.h"

#include <QImage>
#include <map>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace widgets {
class DataCombo;
class DataGrid;
class KeyBox;
class RowSet;
} // namespace widgets

// "Urkundendruck Einstellungen": the certificate layouts, the lines of the
// chosen layout and the user fields, with the chosen layout shown as a page
// that follows the line being edited. Position in section "Urkundendruck".
class frmPrefsUKD : public DesignerWindow {
    Q_OBJECT
public:
    explicit frmPrefsUKD(QWidget *parent = nullptr);
    ~frmPrefsUKD() override;

    enum Tab : int { TabUrkunden = 0, TabZeilen = 1, TabFelder = 2 };

    // The command row SSCommand1(index) for the tab that is showing.
    void SSCommand1_Click(int index) override;
    // "&Alle Zeilen anzeigen": every stored line of the chosen layout.
    void cmdRefresh_Click() override;
    // "&Drucken": the page the preview shows.
    void cmdPrint_Click() override;
    // The live drawing: the stored lines and the mask's line from its boxes.
    void UpdatePreview();

    bool dataChanged() const { return m_dataChanged; }
    const std::vector<Urkundenzeile> &zeilen() const { return m_zeilen; }

protected:
    bool queryUnload() override;
    bool maskHoldsLine() const override;
    bool layoutChosen() const override;
    void activated() override { Form_Activate(); }

private:
    void buildLayoutTab(QWidget *tab);
    void buildLinesTab(QWidget *tab);
    void buildFieldsTab(QWidget *tab);
    widgets::KeyBox *newBox(int index, QWidget *owner);

    void Form_Load();
    void Form_Activate();

    void InitGridUrkunde();
    void InitGridUrkundeFelder();
    void FillComboUrkunde();
    void FillComboInhalt();
    void fillFieldList();
    // The field list again from the catalogue and the stored user fields.
    void refreshFieldList();
    void FillComboSelZeile(const QString &layoutKey);
    void LoadHintergrundbild();
    void LoadZeilen();
    void AdaptLineMask();

    void cboUrkunde_Chosen();
    // The line mask's boxes, bound to the line in hand.
    std::vector<QLineEdit *> lineBoxes() const;
    void cboInhalt_Chosen();
    void cboSelZeile_Chosen();
    void cboInhalt2_Chosen();
    void edtDisplay_Change(int index);
    void positionChanged(QLineEdit *box);
    void stepPosition(QLineEdit *box, int step);
    void shiftBlock(QLineEdit *box, int step);
    void selectBitmapFile(int index);
    void cmdSelectColor_Click();
    void loadMaskLine();
    void setOrientationOptions();

    void insertRow(int tab);
    bool saveRow(int tab);
    void deleteRow(int tab);

    qint32 chosenLayout() const;
    PreviewPage previewPage() const;
    void fullRedraw();

    widgets::RowSet *datUK;
    widgets::RowSet *datUKZ;
    widgets::RowSet *datUKF;
    widgets::DataGrid *dbgUrkunde;
    widgets::DataGrid *dbgUKF;
    QLineEdit *edtUrkunde;
    QLineEdit *edtUKBeschreibung;
    QLineEdit *edtBackground;
    QLineEdit *edtBlockverschiebungX;
    QLineEdit *edtBlockverschiebungY;
    QRadioButton *ssoQuerformat;
    QRadioButton *ssoHochformat;
    widgets::DataCombo *cboUrkunde;
    widgets::DataCombo *cboSelZeile;
    widgets::DataCombo *cboInhalt;
    widgets::DataCombo *cboInhalt2;
    QLineEdit *edtUKZeile;
    QLineEdit *edtXPos;
    QLineEdit *edtYPos;
    QLineEdit *edtText;
    QLineEdit *edtColor;
    QLineEdit *edtFontname;
    QLineEdit *edtGroesse;
    QLineEdit *edtUserFieldName;
    QLineEdit *edtUserField;
    QGroupBox *ssfTextProps;
    QLabel *lblText;
    QLabel *lblInfo2;
    QPushButton *cmdSelectName0;
    QCheckBox *sscAutovorschau;
    std::map<int, widgets::KeyBox *> edtDisplay;

    qint16 LayoutOrientation = 0;
    bool PreviewEnabled = false;
    bool m_dataChanged = false;
    qint32 m_lineInHand = 0;
    QImage imgBackground;
    std::vector<Urkundenzeile> m_zeilen;
};

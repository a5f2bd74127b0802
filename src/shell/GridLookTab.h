#pragma once

#include "platform/base/settingswrites.h"

#include <QWidget>
#include <map>
#include <vector>

class QLineEdit;
class QPushButton;
class ColorField;

namespace widgets {
class DataCombo;
class DataGrid;
} // namespace widgets

// The tab "Anzeige Bildschirm" of the basic settings: fonts and colours of every
// data grid (section "Grid"), with a preview grid that takes each change at once.
// The settings are written only when the dialog saves, and only those the user
// changed (ShownSettings).
class GridLookTab : public QWidget {
    Q_OBJECT
public:
    explicit GridLookTab(QWidget *parent = nullptr);

    // Reads the keys into the controls and gives the preview the stored look.
    // A stored colour that is no number throws AppError 13; the controls keep
    // what they had reached.
    void InitSheetAnzeige();
    // Adds the keys with what the controls show, as a save writes them, in
    // their fixed order. "HeadFont3D" only when a row of the 3D combo was
    // chosen since the tab was loaded.
    void addShownValues(std::vector<settings::Entry> &values) const;
    // False (after a message) when a size box holds no number.
    bool checkSizes() const;

    // The font button of row 0 (cells) or 1 (headings).
    void cmdSelectFont_Click(int index);
    // The colour buttons 4, 10, 11 and 12.
    void cmdSelectColor2_Click(int index);

    widgets::DataGrid *preview() const { return m_preview; }
    ColorField *colorField(int index) const { return m_colours.at(index); }

private:
    void applyFontToPreview(int index);
    void onFont3DChosen(int row);

    widgets::DataGrid *m_preview;
    QLineEdit *m_fontName[2];
    QLineEdit *m_fontSize[2];
    QLineEdit *m_fontBold[2];
    QPushButton *m_selectFont[2];
    std::map<int, ColorField *> m_colours;
    widgets::DataCombo *m_font3D;
};

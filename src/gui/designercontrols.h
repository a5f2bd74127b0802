#pragma once

#include <QString>
#include <functional>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace widgets {
class DataCombo;
class DataGrid;
} // namespace widgets

// Builders the layout designers (certificates, labels) share.

// A caption in column 0 and a named text box in column 1 of the grid's row.
QLineEdit *labelledLineEdit(QGridLayout *grid, int row, const QString &name, const QString &caption, QWidget *parent);

// A pair of small arrow buttons, "up" above "down", in a widget named name: a
// click calls onStep with +step or -step.
QWidget *upDownArrows(const QString &name, QWidget *parent, std::function<void(int)> onStep, int step = 50);

// The designer's button bar, a frame named frameName added to layout: from the
// left "&Einfügen", "&Speichern", "&Löschen" (SSCommand1_0 to _2), "&Drucken"
// (cmdPrint), the redraw button (cmdRefresh) with its caption, and at the right
// "&Beenden" (cmdBeenden); the six buttons in that order.
std::vector<QPushButton *> designerButtonBar(QWidget *window, QBoxLayout *layout, const QString &frameName,
                                             const QString &refreshCaption);

// The two orientation options "ssoQuerformat" and "ssoHochformat" side by side.
struct OrientationOptions {
    QHBoxLayout *row;
    QRadioButton *landscape;
    QRadioButton *portrait;
};
OrientationOptions orientationOptions(QWidget *parent);

// "Zeile für Bearbeitung" and the list "cboSelZeile" of the chosen layout's
// lines (its number and, in column fieldColumn, its field) in a row of their own.
struct LineChooser {
    QHBoxLayout *row;
    widgets::DataCombo *lines;
};
LineChooser lineChooser(QWidget *parent, const QString &fieldColumn);

// The line's field at row of the mask's grid: "Feld der Datenbank" and the
// list "cboInhalt" of field names and kinds over columnSpan columns. Its text
// is free; typing opens the list (dropDownOnKey).
widgets::DataCombo *fieldChoice(QGridLayout *grid, int row, QWidget *parent, int columnSpan);

// The line's position at row and row + 1: "X-Position 0=Zentriert" (the
// caption "lblInfo2_0") with "edtXPos", "Y-Position" with "edtYPos", each with
// its arrows (UpDownXPos, UpDownYPos); an arrow calls onStep with the box and
// +50 or -50.
struct PositionBoxes {
    QLabel *xCaption;
    QLineEdit *x;
    QLineEdit *y;
};
PositionBoxes positionBoxes(QGridLayout *grid, int row, QWidget *parent,
                            const std::function<void(QLineEdit *, int)> &onStep);

// The line's font at row: "Schrift:", the name "edtFontname", the size
// "edtGroesse" and the font button named buttonName.
struct FontBoxes {
    QLineEdit *name;
    QLineEdit *size;
    QPushButton *choose;
};
FontBoxes fontBoxes(QGridLayout *grid, int row, QWidget *parent, const QString &buttonName);

// The layout tab's list: a titled box holding the grid of the layouts (named,
// at least minHeight high) above the "Eingaben" box whose grid the designer
// fills with its own fields. The caller adds `inputs` and `frame` where it
// wants them.
struct LayoutList {
    QGroupBox *frame;
    QBoxLayout *frameBox;
    widgets::DataGrid *grid;
    QGroupBox *inputs;
    QGridLayout *inputGrid;
};
LayoutList layoutList(QWidget *tab, const QString &title, const QString &gridName, int minHeight,
                      const QString &inputsName);

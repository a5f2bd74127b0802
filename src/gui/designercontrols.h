#pragma once

#include <QString>
#include <functional>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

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

#pragma once

#include "gui/MdiChild.h"

#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGridLayout;
class QPushButton;
class QLineEdit;
class QShowEvent;
class QTabWidget;

namespace menu {
class CommandBar;
}
namespace vsp {
class VSPrinter;
}

// The frame of the layout designers (certificates, labels): the tabs of the
// layouts and their lines at the left, the preview page at the right (a whole
// page in view), the button bar below (designerButtonBar), a window menu whose
// tool 10090 closes the window, the colour shape of the line in the mask, and
// the window's position kept in the designer's settings section. The designer
// builds its tabs, then its button bar.
class DesignerWindow : public MdiChild {
    Q_OBJECT
public:
    // The record commands of the button bar, SSCommand1(index), for the tab in front.
    enum Command : int { Einfuegen = 0, Speichern = 1, Loeschen = 2 };

    struct Look {
        QString name;
        QString caption;
        QString section; // settings section of the position
        int tabsWidth;
        QSize previewMinimum;
        // Said when the lines' tab needs a layout and none is chosen.
        QString chooseLayoutFirst;
    };

    virtual void SSCommand1_Click(int index) = 0;
    // Tool 10090 closes the window; every other id does nothing.
    void ActiveBar1_ToolClick(int id);
    // The redraw button of the bar and "&Drucken".
    virtual void cmdRefresh_Click() = 0;
    virtual void cmdPrint_Click() = 0;

    vsp::VSPrinter *preview() const { return vsPrinter1; }

protected:
    DesignerWindow(const Look &look, QWidget *parent);

    // Opening: the window takes its stored position.
    void restoreDesignerPosition();
    // The button bar, a frame named frameName below the tabs and the preview;
    // its buttons reach SSCommand1_Click, cmdPrint_Click, cmdRefresh_Click and
    // the close tool.
    void buildCommandRow(const QString &frameName, const QString &refreshCaption);
    // The colour of the line in the mask at row of grid: "Farbe:", the shape
    // "shaFarbe" that shows it and the colour button named buttonName.
    QPushButton *addColourRow(QGridLayout *grid, int row, QWidget *parent, const QString &buttonName);
    void setShapeColour(qint64 number);
    qint64 shapeColour() const { return m_colour; }
    // The colour dialog opened at the shape's colour; a chosen colour goes to
    // the shape and the answer is true, a cancel changes nothing.
    bool chooseShapeColour();
    // The font dialog preset with the name and size boxes (and the bold
    // switch, where the mask has one); a choice is written into them and the
    // answer is true. A failure shows in the common error dialog.
    bool chooseLineFont(QLineEdit *name, QLineEdit *size, QCheckBox *bold = nullptr);

    // The one rule of both designers for typing into the line mask while it
    // holds no line (no layout chosen, or none of its lines in the mask): it
    // has no row to go to, and nothing drops it unasked. A save of the lines'
    // tab refuses it before it stores anything and says why
    // (refuseLineWithoutRow); "&Einfügen" takes it into the new line
    // (insertLine); another layout or line and every close ask about it, as
    // about any typing (the designer counts lineTypedWithoutRow in).
    //
    // Whether the mask holds a line a save stores into (a stored one or a new one).
    virtual bool maskHoldsLine() const = 0;
    virtual bool layoutChosen() const = 0;
    // A change of the mask by the user: a box typed into, a field picked, a
    // colour or a font chosen (the two dialogs above note theirs).
    void noteLineTyping();
    // The mask took a line, or was emptied: no typing is left without one.
    void forgetLineTyping();
    bool lineTypedWithoutRow() const { return m_lineWithoutRow; }
    // True when the mask's typing has no line to go to; said unless quiet.
    bool refuseLineWithoutRow(bool quiet = false);
    // "&Einfügen" on the lines' tab. Without a chosen layout: said, false.
    // Otherwise makeLine gives the mask its new line (false when it did not)
    // and what was typed without a line goes into it: each box as typed (one
    // left empty keeps the new line's value), the checks and a chosen colour.
    bool insertLine(const std::vector<QLineEdit *> &boxes, const std::vector<QCheckBox *> &checks,
                    const std::function<bool()> &makeLine);

    // Closing saves the position; failures are passed over.
    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    // Every activation shows the window's info text.
    void activated() override;

    QTabWidget *SSTab1;
    vsp::VSPrinter *vsPrinter1;
    menu::CommandBar *m_bar;

private:
    QString m_section;
    QString m_chooseLayoutFirst;
    QFrame *m_shape = nullptr;
    qint64 m_colour = 0;
    bool m_lineWithoutRow = false;
    bool m_colourWithoutRow = false;
};

#pragma once

#include "gui/MdiChild.h"

#include <QSize>
#include <QString>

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
    QFrame *m_shape = nullptr;
    qint64 m_colour = 0;
};

/*
 * Assembles the recurring parts of the designer windows and hands back pointers to the widgets a
 * caller still has to fill or connect. Builders that take a QGridLayout place their widgets
 * straight into the caller's rows, and the button bar adds itself to the layout given. The option
 * row, the line chooser and the layout list come back unplaced, so the caller must add them to a
 * layout of its own. The arrow buttons are the one part connected here; their clicks go out
 * through the callback the caller supplies. No state is kept between calls.
 */
#include "gui/designercontrols.h"

#include "gui/controls.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

QLineEdit *labelledLineEdit(QGridLayout *grid, int row, const QString &name, const QString &caption, QWidget *parent)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto *box = namedLineEdit(name, parent);
    grid->addWidget(box, row, 1);
    return box;
}

// Both buttons are children of the returned widget, which the caller places as one cell. Nothing
// here touches a text box: the callback gets a signed amount and does the adding itself.
QWidget *upDownArrows(const QString &name, QWidget *parent, std::function<void(int)> onStep, int step)
{
    auto *arrows = new QWidget(parent);
    arrows->setObjectName(name);
    auto *layout = new QVBoxLayout(arrows);
    // Without margins and spacing the two buttons, each 11 pixels high, stack to 22 pixels.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::pair<const char *, Qt::ArrowType> buttons[] = {{"up", Qt::UpArrow}, {"down", Qt::DownArrow}};
    for (const auto &[childName, arrow] : buttons) {
        auto *b = new QToolButton(arrows);
        b->setObjectName(QString::fromLatin1(childName));
        b->setArrowType(arrow);
        b->setFixedSize(18, 11);
        // With a step of 50 the up button carries 50 and the down button -50.
        const int delta = arrow == Qt::UpArrow ? step : -step;
        // Each connection holds its own copy of onStep, so the callback outlives this call;
        // whatever it captures must live as long as the arrows do. With arrows as context object
        // the connection ends when that widget goes.
        QObject::connect(b, &QToolButton::clicked, arrows, [onStep, delta] { onStep(delta); });
        layout->addWidget(b);
    }
    return arrows;
}

// Callers tell the buttons apart by their index in the result, so a button added or moved here
// shifts the meaning of those after it.
std::vector<QPushButton *> designerButtonBar(QWidget *window, QBoxLayout *layout, const QString &frameName,
                                             const QString &refreshCaption)
{
    auto *bar = new QFrame(window);
    bar->setObjectName(frameName);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);
    std::vector<QPushButton *> buttons = buttonRow(bar, row,
                                                   {{QStringLiteral("SSCommand1_0"), QStringLiteral("&Einfügen")},
                                                    {QStringLiteral("SSCommand1_1"), QStringLiteral("&Speichern")},
                                                    {QStringLiteral("SSCommand1_2"), QStringLiteral("&Löschen")},
                                                    {QStringLiteral("cmdPrint"), QStringLiteral("&Drucken")},
                                                    {QStringLiteral("cmdRefresh"), refreshCaption}});
    // The stretch has to go in before the last button: it takes up the spare width and so pushes
    // cmdBeenden to the right edge.
    row->addStretch(1);
    buttons.push_back(namedButton(QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"), bar));
    row->addWidget(buttons.back());
    layout->addWidget(bar);
    return buttons;
}

// Radio buttons with the same parent exclude each other by Qt's default, so a further one placed
// directly on this parent would join the pair. The row has no parent until the caller adds it to a
// layout.
OrientationOptions orientationOptions(QWidget *parent)
{
    auto *row = new QHBoxLayout();
    auto *landscape = namedOption(QStringLiteral("ssoQuerformat"), QStringLiteral("Querformat"), parent);
    auto *portrait = namedOption(QStringLiteral("ssoHochformat"), QStringLiteral("Hochformat"), parent);
    row->addWidget(landscape);
    row->addWidget(portrait);
    row->addStretch(1);
    return {row, landscape, portrait};
}

// Only the columns are set up; the caller fills in the rows. The returned layout is still without
// a parent, while label and combo already belong to the widget passed in.
LineChooser lineChooser(QWidget *parent, const QString &fieldColumn)
{
    auto *row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Zeile für Bearbeitung"), parent));
    auto *lines = new widgets::DataCombo(parent);
    lines->setObjectName(QStringLiteral("cboSelZeile"));
    lines->setColumns({QStringLiteral("Zeile"), fieldColumn});
    row->addWidget(lines, 1);
    return {row, lines};
}

widgets::DataCombo *fieldChoice(QGridLayout *grid, int row, QWidget *parent, int columnSpan)
{
    grid->addWidget(new QLabel(QStringLiteral("Feld der Datenbank"), parent), row, 0);
    auto *fields = new widgets::DataCombo(parent);
    fields->setObjectName(QStringLiteral("cboInhalt"));
    fields->setColumns({QStringLiteral("Feldname"), QStringLiteral("Art")});
    // The text is the line's stored field; the rows only offer what it may hold.
    fields->setFreeText(true);
    // Typed like the program's other boxes of a list: Enter in the list keeps
    // the typed name until a key moves the list's row.
    dropDownOnKey(fields);
    // The caption keeps column 0 and the list starts in column 1, so a columnSpan of 3 covers
    // columns 1 to 3, as wide as the name, size and button of fontBoxes.
    grid->addWidget(fields, row, 1, 1, columnSpan);
    return fields;
}

// Takes up two rows of the grid and columns 0 to 2, so the caller's next free row is row + 2.
PositionBoxes positionBoxes(QGridLayout *grid, int row, QWidget *parent,
                            const std::function<void(QLineEdit *, int)> &onStep)
{
    auto *xCaption = new QLabel(QStringLiteral("X-Position 0=Zentriert"), parent);
    xCaption->setObjectName(QStringLiteral("lblInfo2_0"));
    grid->addWidget(xCaption, row, 0);
    QLineEdit *x = namedLineEdit(QStringLiteral("edtXPos"), parent);
    grid->addWidget(x, row, 1);
    // onStep arrives by reference but is captured by value, because the click comes long after
    // this call has returned. No step is passed, so the default of 50 applies: the up arrow here
    // calls onStep(x, 50).
    grid->addWidget(upDownArrows(QStringLiteral("UpDownXPos"), parent, [onStep, x](int d) { onStep(x, d); }), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y-Position"), parent), row + 1, 0);
    QLineEdit *y = namedLineEdit(QStringLiteral("edtYPos"), parent);
    grid->addWidget(y, row + 1, 1);
    grid->addWidget(upDownArrows(QStringLiteral("UpDownYPos"), parent, [onStep, y](int d) { onStep(y, d); }), row + 1,
                    2);
    return {xCaption, x, y};
}

FontBoxes fontBoxes(QGridLayout *grid, int row, QWidget *parent, const QString &buttonName)
{
    grid->addWidget(new QLabel(QStringLiteral("Schrift:"), parent), row, 0);
    QLineEdit *name = namedLineEdit(QStringLiteral("edtFontname"), parent);
    grid->addWidget(name, row, 1);
    QLineEdit *size = namedLineEdit(QStringLiteral("edtGroesse"), parent);
    size->setMaximumWidth(50);
    grid->addWidget(size, row, 2);
    auto *choose = namedButton(buttonName, QStringLiteral("..."), parent);
    choose->setMaximumWidth(30);
    grid->addWidget(choose, row, 3);
    return {name, size, choose};
}

// The input box is made a child of the frame but is not put into frameBox, which leaves its place
// to the caller; until it is added, no layout sizes it.
LayoutList layoutList(QWidget *tab, const QString &title, const QString &gridName, int minHeight,
                      const QString &inputsName)
{
    LayoutList list;
    list.frame = new QGroupBox(title, tab);
    list.frameBox = new QVBoxLayout(list.frame);
    list.grid = new widgets::DataGrid(list.frame);
    list.grid->setObjectName(gridName);
    list.grid->setMinimumHeight(minHeight);
    // The stretch of 1 gives the grid the spare height, ahead of anything added to frameBox later
    // without a stretch.
    list.frameBox->addWidget(list.grid, 1);
    list.inputs = new QGroupBox(QStringLiteral("Eingaben"), list.frame);
    list.inputs->setObjectName(inputsName);
    list.inputGrid = new QGridLayout(list.inputs);
    return list;
}

/*
 * Builds the window that the layout designers share and keeps track of what is typed into the line
 * mask while no line is in it. A subclass passes a Look, adds its tabs, then calls
 * buildCommandRow, whose buttons lead to the subclass's virtual handlers. While maskHoldsLine is
 * false, noteLineTyping and chooseShapeColour raise flags that outlive the single edit.
 * refuseLineWithoutRow turns a save away on them, insertLine carries the typing into a new line,
 * and forgetLineTyping clears them.
 */
#include "gui/DesignerWindow.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/designercontrols.h"
#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/base/colornumber.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/VSPrinter.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

DesignerWindow::DesignerWindow(const Look &look, QWidget *parent)
    : MdiChild(parent), m_section(look.section), m_chooseLayoutFirst(look.chooseLayoutFirst)
{
    setObjectName(look.name);
    setWindowTitle(look.caption);
    // Without an MDI frame this only stores the wish; MdiChild applies it when the window's parent
    // changes.
    useFixedFrame(true);

    m_bar = addCloseMenu(this);
    connect(m_bar, &menu::CommandBar::toolClick, this, &DesignerWindow::ActiveBar1_ToolClick);

    auto *main = new QHBoxLayout();
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setFixedWidth(look.tabsWidth);
    main->addWidget(SSTab1);
    vsPrinter1 = new vsp::VSPrinter(this);
    vsPrinter1->setObjectName(QStringLiteral("vsPrinter1"));
    vsPrinter1->setMinimumSize(look.previewMinimum);
    main->addWidget(vsPrinter1, 1);
    body()->addLayout(main, 1);
    // A whole page in view.
    vsPrinter1->setZoom(35);
}

void DesignerWindow::restoreDesignerPosition()
{
    // No fallback is passed, so an absent or unreadable position ends at 0, 0.
    restorePosition(m_section);
}

void DesignerWindow::buildCommandRow(const QString &frameName, const QString &refreshCaption)
{
    // The order of the returned buttons matters: 0 to 2 are passed on as Command values, 3 prints,
    // 4 redraws and 5 closes.
    const auto buttons = designerButtonBar(this, body(), frameName, refreshCaption);
    for (int i = 0; i < 3; ++i)
        connect(buttons[std::size_t(i)], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    connect(buttons[3], &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(buttons[4], &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(buttons[5], &QPushButton::clicked, this, [this] { ActiveBar1_ToolClick(cmd::ChildClose); });
}

QPushButton *DesignerWindow::addColourRow(QGridLayout *grid, int row, QWidget *parent, const QString &buttonName)
{
    grid->addWidget(new QLabel(QStringLiteral("Farbe:"), parent), row, 0);
    m_shape = new QFrame(parent);
    m_shape->setObjectName(QStringLiteral("shaFarbe"));
    m_shape->setFrameShape(QFrame::Box);
    m_shape->setFixedSize(60, 20);
    m_shape->setAutoFillBackground(true);
    // Paints the number already held, which may have been set before the shape existed.
    setShapeColour(m_colour);
    grid->addWidget(m_shape, row, 1);
    auto *choose = namedButton(buttonName, QStringLiteral("..."), parent);
    choose->setMaximumWidth(30);
    grid->addWidget(choose, row, 2);
    return choose;
}

void DesignerWindow::setShapeColour(qint64 number)
{
    m_colour = number;
    // The number is kept even without a shape, so shapeColour answers correctly before
    // addColourRow has run.
    if (!m_shape)
        return;
    QPalette p = m_shape->palette();
    p.setColor(QPalette::Window, colors::colorFromNumber(number));
    m_shape->setPalette(p);
}

bool DesignerWindow::chooseShapeColour()
{
    const auto chosen = ui::services().chooseColor(colors::colorFromNumber(m_colour));
    if (!chosen)
        return false;
    setShapeColour(colors::numberFromColor(*chosen));
    // A colour has no empty state as a text box has, so this flag alone tells insertLine that the
    // user picked one.
    if (!maskHoldsLine())
        m_colourWithoutRow = true;
    noteLineTyping();
    return true;
}

bool DesignerWindow::chooseLineFont(QLineEdit *name, QLineEdit *size, QCheckBox *bold)
{
    try {
        ui::FontChoice preset;
        preset.name = name->text().trimmed();
        preset.size = float(readLeadingNumber(size->text()));
        preset.bold = bold && bold->isChecked();
        const auto chosen = ui::services().chooseFont(preset);
        if (!chosen)
            return false; // cancelled: the boxes stay
        name->setText(chosen->name);
        size->setText(QLocale().toString(chosen->size));
        if (bold)
            bold->setChecked(chosen->bold);
        noteLineTyping();
        return true;
    } catch (const AppError &e) {
        PRJ_ShowError(e, objectName(), QStringLiteral("cmdSelectFont_Click"));
        return false;
    }
}

void DesignerWindow::noteLineTyping()
{
    // Typing into a mask that holds a line leaves the flag as it is; a flag raised earlier stays
    // up until forgetLineTyping.
    if (!maskHoldsLine())
        m_lineWithoutRow = true;
}

void DesignerWindow::forgetLineTyping()
{
    m_lineWithoutRow = false;
    m_colourWithoutRow = false;
}

bool DesignerWindow::refuseLineWithoutRow(bool quiet)
{
    if (!m_lineWithoutRow)
        return false;
    if (!quiet)
        ui::MsgBox(layoutChosen() ? QStringLiteral("Bitte zuerst eine Zeile auswählen oder einfügen!")
                                  : m_chooseLayoutFirst,
                   ui::OkOnly | ui::Information);
    return true;
}

bool DesignerWindow::insertLine(const std::vector<QLineEdit *> &boxes, const std::vector<QCheckBox *> &checks,
                                const std::function<bool()> &makeLine)
{
    if (!layoutChosen()) {
        ui::MsgBox(m_chooseLayoutFirst, ui::OkOnly | ui::Information);
        return false;
    }
    // Copied before makeLine runs, because filling the mask with the new line may overwrite the
    // boxes, checks and colour.
    std::vector<std::pair<QLineEdit *, QString>> typed;
    std::vector<std::pair<QCheckBox *, bool>> ticked;
    std::optional<qint64> colour;
    if (m_lineWithoutRow) {
        for (QLineEdit *b : boxes)
            if (!b->text().isEmpty())
                typed.emplace_back(b, b->text());
        // An unticked check cannot be told from an untouched one, so every check is carried over
        // once anything was typed without a line.
        for (QCheckBox *c : checks)
            ticked.emplace_back(c, c->isChecked());
        if (m_colourWithoutRow)
            colour = m_colour;
    }
    // On failure the flags stay raised, so the typing still counts as having no line.
    if (!makeLine())
        return false;
    // With "Arial" typed in one box, a second box empty and no colour chosen, the new line gets
    // "Arial" and the checks, but keeps its own second value and colour.
    for (const auto &[b, text] : typed)
        b->setText(text);
    for (const auto &[c, on] : ticked)
        c->setChecked(on);
    if (colour)
        setShapeColour(*colour);
    forgetLineTyping();
    return true;
}

bool DesignerWindow::queryUnload()
{
    step([&] { savePosition(m_section); });
    return true;
}

void DesignerWindow::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // are no new opening.
    if (event->spontaneous())
        return;
    watchActivation();
    // The form look given on opening repaints the colour shape in its own colours.
    setShapeColour(m_colour);
}

void DesignerWindow::activated()
{
    step([&] { PRJ_ShowFormInfo(this); });
}

void DesignerWindow::ActiveBar1_ToolClick(int id)
{
    if (id != cmd::ChildClose)
        return;
    // Closing the frame reaches MdiChild::closeEvent, which asks about unsaved typing before
    // queryUnload stores the position.
    frame()->close();
}

/*
 * Provides the common frame of the record windows: menu, command row, optional input panel, and
 * print and export panels built on first use. A window hands in its grid with setMainGrid() and
 * registers its unsaved input through watchMask() or watchBoundRows(); the grid's row guard and
 * the refresh button then settle that input before anything replaces it. Buttons reach onCommand()
 * and onRefresh(), and menu entries reach ActiveBar1_ToolClick(), with an AppError caught and
 * shown where the click arrives. Activation sizes the window and refreshes the mask, and unloading
 * stores column widths and position.
 */
#include "gui/frmStammdaten.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "core/programfolder.h"
#include "core/writtencode.h"
#include "db/schema.h"
#include "gui/boundrows.h"
#include "gui/controls.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/windowhardcopy.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"
#include "platform/widgets/units.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kMenuBand = QStringLiteral("Menus");
// Ties the parts of the menu together: the "&Datei" tool names this band as its subBand, and the
// entries are added to it.
const QString kPopup = QStringLiteral("popSystem");
// Written with the column widths: only widths stored with it were set by hand.
const QString kWidthsByHand = QStringLiteral("ColWith von Hand");

// The rows a print or export takes, in the order of the options.
QStringList rangeCaptions(const QString &markedRows)
{
    // The position in this list becomes the option id that rowFlagOf() translates, so order and
    // cases have to change together.
    return {QStringLiteral("Alle Zeilen"), QStringLiteral("aktuelle Zeile"),
            QStringLiteral("alle nicht markierten Zeilen"), markedRows};
}

} // namespace

frmStammdaten::frmStammdaten(const Config &config, QWidget *parent)
    : MdiChild(parent, config.infoPanel ? InfoPanel::Shown : InfoPanel::None), m_config(config)
{
    setWindowTitle(config.caption);
    useFixedFrame(config.minimizeButton);

    m_bar = new menu::CommandBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnuBar"));
    // Keeps the menu inside this window on platforms that would otherwise move it to a global menu
    // bar.
    m_menuBar->setNativeMenuBar(false);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->setMenuBar(m_menuBar);
    // Needs both m_bar and m_menuBar, as it fills the two side by side.
    buildMenu();

    m_content = new QVBoxLayout();
    m_content->setContentsMargins(0, 0, 0, 0);
    body()->addLayout(m_content, 1);

    // Without this panel m_display stays null; the mode methods then do nothing and isEditMode()
    // is false.
    if (config.editPanel) {
        m_display = new QGroupBox(QStringLiteral("Eingaben"), this);
        m_display->setObjectName(QStringLiteral("ssfDisplay"));
        body()->addWidget(m_display);
    }

    m_control = new QFrame(this);
    m_control->setObjectName(QStringLiteral("ssfControl"));
    m_control->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(m_control);
    // Lies before the stretch, so buttons added later by addCommand() line up on the left while
    // "&Auffrischen" and "&Beenden" stay on the right.
    m_commands = new QHBoxLayout();
    row->addLayout(m_commands);
    row->addStretch(1);
    const auto controlButtons = buttonRow(m_control, row,
                                          {{QStringLiteral("cmdRefresh"), QStringLiteral("&Auffrischen")},
                                           {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    QPushButton *refresh = controlButtons[0];
    QPushButton *beenden = controlButtons[1];
    body()->addWidget(m_control);

    connect(m_bar, &menu::CommandBar::toolClick, this, [this](int id) { ActiveBar1_ToolClick(id); });
    connect(refresh, &QPushButton::clicked, this, [this] {
        // Reading the rows again would replace what was typed into a mask:
        // settled first. Bound rows are settled by the window's own re-reading.
        if (!m_boundRowsWatched && !settleTypedInput())
            return;
        // Events added, renamed or deleted meanwhile: the event lists first.
        rereadEventLists();
        // Caught here because an exception must not travel through Qt's signal delivery; the same
        // holds for the other click handlers.
        try {
            onRefresh();
        } catch (const AppError &e) {
            PRJ_ShowError(e, QString(), QStringLiteral("cmdRefresh_Click"));
        }
    });
    connect(beenden, &QPushButton::clicked, this, &frmStammdaten::closeWindow);
}

frmStammdaten::~frmStammdaten() = default;

// Builds every entry twice: as a tool in the command bar and as an action in the visible menu. The
// action only calls click() on the bar with its id, so the handling stays in one place,
// ActiveBar1_ToolClick(). Which entries appear depends on the config, and that method tests the
// same config flags again before it acts.
void frmStammdaten::buildMenu()
{
    menu::Band &menus = m_bar->addBand(kMenuBand, kMenuBand, menu::BandType::MenuBar);
    Q_UNUSED(menus);
    menu::Tool datei;
    datei.name = QStringLiteral("mnuDatei");
    datei.caption = QStringLiteral("&Datei");
    datei.subBand = kPopup;
    m_bar->addTool(kMenuBand, datei);
    m_bar->addBand(kPopup, kPopup, menu::BandType::Popup);

    struct Entry {
        int id;
        const char *name;
        const char *caption;
        const char *tip;
    };
    std::vector<Entry> tools;
    if (m_config.printAndExport || m_config.printsOwnImage)
        tools.push_back({ToolPrint, "print", "Drucken", "Print"});
    if (m_config.definitionTool)
        tools.push_back({ToolDefinitionFile, "mnuImportDef", "Definitionsdatei laden", "Open"});
    if (m_config.printAndExport) {
        tools.push_back({ToolExport, "mnuExport", "&Export", "Gridinhalte exportieren"});
        // The null caption marks the one entry whose text comes from the config; the loop below
        // puts gridWidthCaption in its place.
        tools.push_back({ToolGridWidth, "mnuChecgeGridWidth", nullptr, ""});
    }
    tools.push_back({ToolClose, "mnuSystemEnde", "&Ende", "Dialog beenden"});

    QMenu *popup = m_menuBar->addMenu(datei.caption);
    popup->setObjectName(kPopup);
    for (const Entry &e : tools) {
        menu::Tool t;
        t.id = e.id;
        t.name = QString::fromLatin1(e.name);
        t.caption = e.caption ? QString::fromUtf8(e.caption) : m_config.gridWidthCaption;
        t.toolTip = QString::fromLatin1(e.tip);
        m_bar->addTool(kPopup, t);
        QAction *action = popup->addAction(t.caption);
        action->setObjectName(t.name);
        action->setToolTip(t.toolTip);
        // Copied for the lambda: e refers to an element of a local list that is gone when the
        // action fires.
        const int id = e.id;
        connect(action, &QAction::triggered, this, [this, id] { m_bar->click(id); });
    }
}

QFrame *frmStammdaten::buildPanel(const QString &name, const QString &caption)
{
    auto *panel = new QFrame(this);
    makePopupPanel(panel, name, caption);
    return panel;
}

// The panel and the widgets inside it, in focus order.
static QList<QWidget *> focusChainOf(QWidget *panel)
{
    QList<QWidget *> chain{panel};
    // The focus chain is a ring through the whole window. The walk ends at the first widget
    // outside the panel, or back at the panel itself if nothing else is in the ring.
    for (QWidget *w = panel->nextInFocusChain(); w != panel && panel->isAncestorOf(w); w = w->nextInFocusChain())
        chain << w;
    return chain;
}

// A panel made on first use takes the place in the focus order it had when
// the panels were made with the window: after the command row ("&Beenden"),
// the print panel before the export panel. Hiding it then gives the focus to
// the same control as ever.
static void takeFocusPlace(QWidget *panel, QWidget *after)
{
    if (!after)
        return;
    // Collected before the loop below, since every setTabOrder() relinks the chain that
    // focusChainOf() walks.
    const QList<QWidget *> chain = focusChainOf(panel);
    // The frames and captions take no focus, but hiding the panel moves the
    // focus on from the panel's place: they move along, which the focus order
    // allows only for widgets that take the focus.
    QList<Qt::FocusPolicy> policies;
    for (QWidget *w : chain) {
        policies << w->focusPolicy();
        if (w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::TabFocus);
    }
    // Each widget is hung behind the one placed before it. With after = B and a chain of P, x, y
    // the order becomes B, P, x, y, so the panel keeps its inner order.
    for (QWidget *w : chain) {
        QWidget::setTabOrder(after, w);
        after = w;
    }
    // Both lists run in step, so each widget gets back exactly the policy it had.
    for (qsizetype i = 0; i < chain.size(); ++i)
        chain[i]->setFocusPolicy(policies[i]);
}

// Makes the panel on the first call and returns the same one afterwards. The result is null when
// the config has no printing and exporting, so callers test it.
QFrame *frmStammdaten::printPanel()
{
    if (!m_printPanel && m_config.printAndExport) {
        buildPrintPanel();
        takeFocusPlace(m_printPanel, m_control->findChild<QPushButton *>(QStringLiteral("cmdBeenden")));
        styleLatePart(m_printPanel, this);
    }
    return m_printPanel;
}

QFrame *frmStammdaten::exportPanel()
{
    if (!m_exportPanel && m_config.printAndExport) {
        buildExportPanel();
        // Goes behind the last widget of the print panel if that exists, otherwise behind
        // "&Beenden". A print panel made later is put directly behind "&Beenden" and so still ends
        // up in front of this one.
        takeFocusPlace(m_exportPanel, m_printPanel ? focusChainOf(m_printPanel).last()
                                                   : m_control->findChild<QPushButton *>(QStringLiteral("cmdBeenden")));
        styleLatePart(m_exportPanel, this);
    }
    return m_exportPanel;
}

void frmStammdaten::buildPrintPanel()
{
    m_printPanel = buildPanel(QStringLiteral("sspDrucken"), QStringLiteral("Was wollen Sie Drucken ?"));
    // The cast is unchecked and relies on makePopupPanel() giving the panel a vertical box layout.
    auto *box = static_cast<QVBoxLayout *>(m_printPanel->layout());
    auto *modes = new QFrame(m_printPanel);
    modes->setObjectName(QStringLiteral("ssfPrintMode"));
    modes->setFrameShape(QFrame::StyledPanel);
    auto *modeBox = new QVBoxLayout(modes);
    m_printMode =
        optionGroup(modes, modeBox, QStringLiteral("ssoPrintMode"), rangeCaptions(m_config.markedRowsCaption));
    box->addWidget(modes);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(m_printPanel, buttons,
                                {{QStringLiteral("cmdDrucken"), QStringLiteral("&Drucken")},
                                 {QStringLiteral("cmdAbbruch"), QStringLiteral("&Abbrechen")}});
    QPushButton *print = made[0];
    QPushButton *cancel = made[1];
    box->addLayout(buttons);
    m_printPanel->adjustSize();

    connect(print, &QPushButton::clicked, this, &frmStammdaten::cmdDrucken_Click);
    connect(cancel, &QPushButton::clicked, this, [this] { PRJ_HidePanel(m_printPanel); });
}

void frmStammdaten::buildExportPanel()
{
    m_exportPanel = buildPanel(QStringLiteral("sspExport"), QStringLiteral("Was wollen Sie Exportieren ?"));
    auto *box = static_cast<QVBoxLayout *>(m_exportPanel->layout());

    auto *kinds = new QFrame(m_exportPanel);
    kinds->setObjectName(QStringLiteral("ssfExpKind"));
    kinds->setFrameShape(QFrame::StyledPanel);
    auto *kindBox = new QHBoxLayout(kinds);
    // The position is the kind id: 0 for text, 1 for HTML, and 2 for the predefined file, present
    // only if the config offers it. cmdExpSpeichern_Click() and sspExpKind_Click() test for 2.
    QStringList kindCaptions{m_config.textKindCaption, QStringLiteral("HTML Datei")};
    if (m_config.definitionFileKind)
        kindCaptions << QStringLiteral("Vordef. Datei");
    m_expKind = optionGroup(kinds, kindBox, QStringLiteral("sspExpKind"), kindCaptions);
    box->addWidget(kinds);

    m_expModeFrame = new QFrame(m_exportPanel);
    m_expModeFrame->setObjectName(QStringLiteral("ssfExpMode"));
    m_expModeFrame->setFrameShape(QFrame::StyledPanel);
    auto *modeBox = new QVBoxLayout(m_expModeFrame);
    m_expMode =
        optionGroup(m_expModeFrame, modeBox, QStringLiteral("ssoExpMode"), rangeCaptions(m_config.markedRowsCaption));
    box->addWidget(m_expModeFrame);

    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(m_exportPanel, buttons,
                                {{QStringLiteral("cmdExpSpeichern"), QStringLiteral("&Speichern")},
                                 {QStringLiteral("cmdExpAbbrechen"), QStringLiteral("&Abbrechen")}});
    QPushButton *save = made[0];
    QPushButton *cancel = made[1];
    box->addLayout(buttons);
    m_exportPanel->adjustSize();

    connect(save, &QPushButton::clicked, this, &frmStammdaten::cmdExpSpeichern_Click);
    connect(cancel, &QPushButton::clicked, this, [this] { PRJ_HidePanel(m_exportPanel); });
    // The signal comes twice for one choice, for the option left and for the option taken; only
    // the latter counts.
    connect(m_expKind, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            sspExpKind_Click(id);
    });
}

void frmStammdaten::setMainGrid(widgets::DataGrid *grid)
{
    m_grid = grid;
    // Another row is chosen only once what was typed for this one is settled:
    // asked about, or written where leaving a row writes it. A refusal is told
    // in the window's own words and keeps the row as typed.
    if (m_grid)
        m_grid->setRowChangeGuard([this] { return m_leavingWrites ? storeTypedInput() : settleTypedInput(); });
}

void frmStammdaten::limitBoundBoxes(const widgets::RowSet &rows, const QString &table)
{
    // Fields the schema does not know are passed over and their boxes keep the limits they have.
    for (const auto &[box, field] : rows.boundTextBoxes())
        if (schema::findField(table + QLatin1Char('.') + field))
            limitToField(box, table + QLatin1Char('.') + field);
}

// Registers boxes that are filled and saved by code rather than bound to a row set. Input counts
// as pending as soon as one text differs from the list last taken by maskShown(); typing a value
// back to what it was makes it settled again.
void frmStammdaten::watchMask(const QList<QLineEdit *> &boxes, std::function<bool()> save,
                              std::function<void()> discard, std::function<bool()> showStored)
{
    m_showStored = std::move(showStored);
    m_maskBoxes.clear();
    // Held as guarded pointers, so a box destroyed meanwhile reads as empty text instead of being
    // a dangling pointer. The positions match those in m_maskShown.
    for (QLineEdit *box : boxes)
        m_maskBoxes.append(box);
    // Takes the starting texts as the baseline, so nothing counts as typed right after
    // registration.
    maskShown();
    TypedInput input;
    input.pending = [this] {
        QStringList now;
        for (const QPointer<QLineEdit> &box : std::as_const(m_maskBoxes))
            now << (box ? box->text() : QString());
        return now != m_maskShown;
    };
    input.save = std::move(save);
    input.discard = std::move(discard);
    setTypedInput(std::move(input));
}

// Takes the present texts as the new baseline for the pending test. It has to run after code has
// filled the boxes, or the filled values would count as typed by the user.
void frmStammdaten::maskShown()
{
    m_maskShown.clear();
    for (const QPointer<QLineEdit> &box : std::as_const(m_maskBoxes))
        m_maskShown << (box ? box->text() : QString());
}

// Shows the stored row again without losing what the user is typing. If the mask showed A and B,
// the user changed B to C, and the row now holds X and Y, the boxes end up with X and C. Does
// nothing for a window that gave no showStored function.
void frmStammdaten::followStoredRow()
{
    if (!m_showStored)
        return;
    // The texts are copied out first, because m_showStored() writes over the boxes.
    QList<std::pair<QPointer<QLineEdit>, QString>> typed;
    for (qsizetype i = 0; i < m_maskBoxes.size(); ++i) {
        const QPointer<QLineEdit> &box = m_maskBoxes[i];
        if (box && box->text() != m_maskShown.value(i))
            typed.append({box, box->text()});
    }
    // False ends the method here; typed texts are put back only after the mask has been filled
    // anew.
    if (!m_showStored())
        return;
    for (const auto &[box, text] : typed)
        if (box)
            box->setText(text);
}

// Registers the row set itself as the unsaved input: its dirty flag is the pending test and
// cancelUpdate() discards. The lambdas keep a plain pointer to rows, so the row set has to live as
// long as this window can still ask about input.
void frmStammdaten::watchBoundRows(widgets::RowSet &rows, std::function<bool()> save, LeavingRow leaving)
{
    // Decides what the guard from setMainGrid() does on a row change: store at once, or settle the
    // input first.
    m_leavingWrites = leaving == LeavingRow::Writes;
    m_boundRowsWatched = true;
    widgets::RowSet *watched = &rows;
    TypedInput input;
    input.pending = [watched] { return watched->isDirty(); };
    // An empty save function stands for the usual way, saveBoundRow(), which needs the main grid.
    input.save = save ? std::move(save) : [this, watched] { return saveBoundRow(*watched); };
    input.discard = [watched] { watched->cancelUpdate(); };
    setTypedInput(std::move(input));
    // Typing with no row to hold it starts one as "&Einfügen" does.
    rows.setRowStarter([this] { runCommand(Einfuegen); });
}

QPushButton *frmStammdaten::addCommand(int index, const QString &caption)
{
    // The index serves both as the end of the object name, SSCommand1_0 for index 0, and as the
    // argument onCommand() receives.
    auto *button = namedButton(QStringLiteral("SSCommand1_%1").arg(index), caption, m_control);
    m_commands->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, index] { runCommand(index); });
    return button;
}

// Shared by the buttons and by the row starter of watchBoundRows(), so a failure is shown the same
// way whether the user clicked or simply began to type.
void frmStammdaten::runCommand(int index)
{
    try {
        onCommand(index);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("SSCommand1_Click"));
    }
}

// Adds the three standard buttons in their display order. Their indexes are the ones onCommand()
// has to handle, and Einfuegen is also what the row starter sends.
frmStammdaten::RecordCommands frmStammdaten::addRecordCommands()
{
    QPushButton *insert = addCommand(Einfuegen, QStringLiteral("&Einfügen"));
    QPushButton *save = addCommand(Speichern, QStringLiteral("&Speichern"));
    return {insert, save, addCommand(Loeschen, QStringLiteral("&Löschen"))};
}

// Translates a position in rangeCaptions() into the grid's row flag. The default covers option 0
// and also -1, which a button group reports when nothing is checked: both mean all rows.
int frmStammdaten::rowFlagOf(int optionIndex)
{
    switch (optionIndex) {
    case 1:
        return widgets::CurrentRow;
    case 2:
        return widgets::UnmarkedRows;
    case 3:
        return widgets::MarkedRows;
    default:
        return widgets::AllRows;
    }
}

void frmStammdaten::ActiveBar1_ToolClick(int id)
{
    const bool panels = m_config.printAndExport;
    // A window with panels gets the print panel even if it could also print its own image, because
    // that branch is tested first.
    if (id == ToolPrint && panels) {
        ShowPrintPanel();
    } else if (id == ToolPrint && m_config.printsOwnImage) {
        printOwnImage();
    } else if (id == ToolExport && panels) {
        ShowExportPanel();
    } else if (id == ToolGridWidth && panels) {
        if (m_grid) {
            PRJ_GridAutoWidth(this, *m_grid);
            // Asked for by the user: the fitted widths are theirs and are kept.
            for (int i = 0; i < m_grid->columnCount(); ++i)
                m_grid->column(i).setSizedByUser(true);
        }
    } else if (id == ToolDefinitionFile && m_config.definitionTool) {
        try {
            loadDefinitionFile();
        } catch (const AppError &e) {
            PRJ_ShowError(e, QString(), QStringLiteral("ActiveBar1_ToolClick"));
        }
    } else if (id == ToolClose) {
        closeWindow();
    } else {
        // Also reached by a known id whose config flag is off.
        ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
    }
}

void frmStammdaten::printOwnImage()
{
    const WindowHardcopy &hardcopy = windowHardcopy();
    // With no hardcopy function set, the command quietly does nothing.
    if (!hardcopy)
        return;
    try {
        // Declared inside the try block, so it is already destroyed when the handler is entered.
        ui::BusyCursor busy;
        setFocus();
        // repaint() draws at once, where update() would only queue the drawing until after the
        // hardcopy.
        repaint();
        hardcopy(this, 0, 0.0, 1, 10, 10, true);
    } catch (const AppError &) {
        // as the main menu's hardcopy: the command ends without a message
    }
}

void frmStammdaten::ShowPrintPanel()
{
    if (QFrame *panel = printPanel())
        PRJ_ShowPanel(panel, this);
}

void frmStammdaten::ShowExportPanel()
{
    QFrame *panel = exportPanel();
    if (!panel)
        return;
    PRJ_ShowPanel(panel, this);
    // Kind 0 is chosen again, so the range frame shows.
    sspExpKind_Click(0);
}

void frmStammdaten::sspExpKind_Click(int index)
{
    // Kind 2 takes no row range, so the range options vanish for it.
    if (m_expModeFrame)
        m_expModeFrame->setVisible(index != 2);
}

void frmStammdaten::cmdDrucken_Click()
{
    if (!m_grid)
        return;
    // The options are read only here, on the click, so the last choice made in the open panel
    // counts.
    const int flag = rowFlagOf(m_printMode->checkedId());
    try {
        m_grid->printRows(flag, false, false);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("Drucken nicht möglich!"), QStringLiteral("cmdDrucken_Click"));
    }
}

// Handles two different exports. Kind 2 asks before overwriting the predefined file and offers no
// file dialog; the others ask for a file name and pass the chosen rows to the grid. Either way the
// panel is hidden at the end, also after a "no", a cancelled dialog or a reported error.
void frmStammdaten::cmdExpSpeichern_Click()
{
    // Turns the -1 of an option group with nothing checked into 0, the text kind.
    const int kind = qMax(0, m_expKind->checkedId());
    if (kind == 2) {
        const ui::Answer a = ui::MsgBox(QStringLiteral("Achtung !!! Bisherige vordef. Datei wird überschrieben!\r") +
                                            m_config.overwriteQuestionEnd,
                                        ui::YesNo | ui::Critical);
        if (a == ui::Yes) {
            try {
                SaveVordefDatei();
            } catch (const AppError &e) {
                PRJ_ShowError(e, QString(), QStringLiteral("cmdExpSpeichern_Click"));
            }
        }
        PRJ_HidePanel(m_exportPanel);
        return;
    }
    const int flag = rowFlagOf(m_expMode->checkedId());
    // Starts in the folder of this window's last export, or in the documents folder before the
    // first one.
    QString start = m_lastExportFolder;
    if (start.isEmpty())
        start = documentsFolder();
    const QString file = ui::services().saveFileName(QStringLiteral("Datei speichern unter ..."), start, QString());
    if (!file.isEmpty() && m_grid) {
        // Remembered before the export runs, so a failed attempt also opens the next dialog in the
        // same folder.
        m_lastExportFolder = QFileInfo(file).absolutePath();
        try {
            tellWrittenCode(file, m_grid->exportRows(kind, flag, file, programFile(QStringLiteral("Template.html"))));
        } catch (const AppError &e) {
            PRJ_ShowError(e, QStringLiteral("Export nicht möglich!"), QStringLiteral("cmdExpSpeichern_Click"));
        }
    }
    PRJ_HidePanel(m_exportPanel);
}

// Null when the window does not sit in an MDI frame; closeWindow() and sizeWindow() then act on
// the widget itself.
QMdiSubWindow *frmStammdaten::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmStammdaten::SaveFormLayout()
{
    if (m_grid) {
        saveColumnWidths(m_config.section, *m_grid);
        // The mark has to be written together with the widths: LoadFormLayout() ignores widths
        // without it and fits the columns anew.
        saveAppSetting(m_config.section, kWidthsByHand, QStringLiteral("1"));
    }
    savePosition(m_config.section);
}

void frmStammdaten::LoadFormLayout()
{
    // Widths stored without the mark were fitted ones kept as if set by hand
    // (and could have been fitted to an empty grid): they are fitted anew.
    const bool byHand = appSetting(m_config.section, kWidthsByHand, QString()) == QStringLiteral("1");
    if (m_grid) {
        if (byHand)
            loadColumnWidths(m_config.section, *m_grid);
        else
            m_grid->fitUnsizedColumns();
    }
    // The position is restored even without a grid; only the widths depend on one.
    restorePosition(m_config.section);
}

void frmStammdaten::setEditMode()
{
    if (!m_display)
        return;
    m_display->setEnabled(true);
    m_display->setTitle(QStringLiteral("Bearbeitungs - Modus"));
}

void frmStammdaten::setDisplayMode()
{
    if (!m_display)
        return;
    // A box that had the focus is disabled with the panel; the keyboard would
    // then reach nothing until the next click, so the grid takes the focus.
    const bool hadFocus = m_display->isAncestorOf(QApplication::focusWidget());
    // Disabling takes the focus away from a box inside, which is why hadFocus is worked out before
    // this line.
    m_display->setEnabled(false);
    if (hadFocus && m_grid && m_grid->view())
        m_grid->view()->setFocus();
    m_display->setTitle(QStringLiteral("Anzeige - Modus"));
}

void frmStammdaten::switchEditMode()
{
    if (isEditMode())
        setDisplayMode();
    else
        setEditMode();
}

bool frmStammdaten::isEditMode() const
{
    // The panel's enabled state is the mode itself; no separate flag exists that could disagree
    // with it. Qt also reports a child as disabled while its window is, which then reads as
    // display mode.
    return m_display && m_display->isEnabled();
}

void frmStammdaten::closeWindow()
{
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
}

// Shows the error on three lines: source, description, number.
void frmStammdaten::showStepError(const AppError &error)
{
    ui::MsgBox(error.source + QStringLiteral("\r") + error.description + QStringLiteral("\r") +
                   QString::number(error.number),
               ui::OkOnly | ui::Critical);
}

// Picks the wording by cause: a missing value gets a general request to fill in the fields, a
// broken validation rule speaks through its own description, and other errors are shown in full by
// showStepError().
void frmStammdaten::showRefusedRow(const AppError &error)
{
    if (isMissingValue(error))
        ui::MsgBox(QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"), ui::OkOnly | ui::Information);
    else if (error.number == err::ValidationRule)
        ui::MsgBox(error.description, ui::OkOnly | ui::Exclamation);
    else
        showStepError(error);
}

// Keeps the input panel open as long as the row has unsaved changes and locks it otherwise.
void frmStammdaten::lockUnlessPending(const widgets::RowSet &rows)
{
    if (rows.isDirty())
        setEditMode();
    else
        setDisplayMode();
}

bool frmStammdaten::saveBoundRow(widgets::RowSet &rows)
{
    try {
        // Uses m_grid without a test, so setMainGrid() must have set a grid before any bound row
        // is saved.
        storeBoundRow(rows, *m_grid);
        return true;
    } catch (const AppError &e) {
        showRefusedRow(e);
        return false;
    }
}

// Returns true when nothing is left to store, also for a row that was never changed. After a
// refusal the panel is opened for editing before the message, so the user can correct the values,
// and false tells the caller to stop.
bool frmStammdaten::storePendingRow(widgets::RowSet &rows)
{
    if (!rows.isDirty())
        return true;
    try {
        rows.updateRecord();
        return true;
    } catch (const AppError &e) {
        setEditMode();
        showRefusedRow(e);
        return false;
    }
}

bool frmStammdaten::confirmDeleteOfMarkedRow(const QString &title)
{
    // Without a grid, or with no row marked, the user gets the hint and no question is asked.
    if (!m_grid || m_grid->selectedCount() < 1) {
        ui::MsgBox(QStringLiteral("Bitte einen Datensatz markieren!"), ui::OkOnly | ui::Information);
        return false;
    }
    return ui::MsgBox(QStringLiteral("Datensatz wirklich löschen ???"), ui::YesNo | ui::Information,
                      title.isEmpty() ? appTitle() : title) == ui::Yes;
}

// Deletes the current row after a confirmation. The remove function receives the key as a number;
// it is read from the row only when deleteBoundRow() calls back, so the row set must still stand
// on that row then. Errors end in a message here and do not reach the caller.
void frmStammdaten::askAndDeleteRow(widgets::RowSet &rows, const QString &keyField,
                                    const std::function<void(qint32)> &remove)
{
    if (!confirmDeleteOfMarkedRow())
        return;
    try {
        if (rows.editMode() == widgets::RowSet::EditMode::Add) {
            rows.cancelUpdate(); // never stored: deleting it drops it
            return;
        }
        ::deleteBoundRow(rows, rows.position(), [&] { remove(PRJ_NzLong(rows.field(keyField))); });
    } catch (const AppError &e) {
        showStepError(e);
    }
}

// Runs every step even if an earlier one fails, and shows at most one message. If the first and
// third of three steps fail, the second still runs and only the third error is shown, because each
// failure replaces the one before.
void frmStammdaten::runNewRecordSteps(std::initializer_list<std::function<void()>> steps)
{
    std::optional<AppError> failed;
    for (const auto &f : steps) {
        try {
            f();
        } catch (const AppError &e) {
            failed = e;
        }
    }
    if (failed)
        showStepError(*failed);
}

void frmStammdaten::sizeWindow()
{
    // The window is as large as its controls need; the user cannot resize it.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    // In an MDI area the frame has to be fitted as well, since it surrounds this widget and has a
    // size of its own.
    if (QMdiSubWindow *sub = subWindow())
        sub->adjustSize();
    else
        adjustSize();
}

void frmStammdaten::Form_Activate()
{
    step([&] { sizeWindow(); });
    step([&] { PRJ_ShowFormInfo(this); });
}

void frmStammdaten::activated()
{
    // Steps below resize the window and may show messages, which can activate it again; the flag
    // stops such a nested call from starting over.
    if (m_activating)
        return;
    m_activating = true;
    try {
        // The catch keeps an error from skipping the rest, so the mask is still refreshed and the
        // flag is cleared.
        Form_Activate();
    } catch (const AppError &) {
        // each step reports its own failure
    }
    // Another window may have written the row the mask holds meanwhile.
    step([&] { followStoredRow(); });
    m_activating = false;
}

void frmStammdaten::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; only a show made by the program starts the watching.
    if (!event->spontaneous())
        watchActivation();
}

bool frmStammdaten::queryUnload()
{
    step([&] { SaveFormLayout(); });
    // Storing the layout has no say in closing: the answer is true whether or not it was saved.
    return true;
}

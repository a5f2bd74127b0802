/*
 * Edits label layouts and previews them as a sheet. One tab holds the layouts' own fields, the
 * other the lines of a chosen layout with its sheet values, and the shared command row acts on
 * whichever tab shows. A redraw first saves that tab, reads the chosen layout's lines back from
 * the database and draws these with the sheet boxes. What was typed is flagged per tab, so that
 * choosing another record or closing can ask first; a successful save or a refill clears the flag.
 * Two hidden boxes carry the keys, one per tab, so the tabs can stand on different layouts.
 */
#include "labels/frmPrefsLabel.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/designercontrols.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/colornumber.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kSection = QStringLiteral("Labeldruck");

// The number a box holds: its leading number rounded half to even, 0 without one.
qint32 wholeValue(const QString &text)
{
    return PRJ_NzLong(text);
}

QString numberText(const QString &text)
{
    return QString::number(wholeValue(text));
}

} // namespace

frmPrefsLabel::frmPrefsLabel(QWidget *parent)
    : DesignerWindow({QStringLiteral("frmPrefsLabel"), QStringLiteral("Etiketten-Druck Einstellungen"), kSection, 440,
                      QSize(360, 340), QStringLiteral("Bitte zuerst ein Etikett auswählen!")},
                     parent)
{
    auto *tab0 = new QWidget(SSTab1);
    auto *tab1 = new QWidget(SSTab1);
    SSTab1->addTab(tab0, QStringLiteral("Etiketten"));
    SSTab1->addTab(tab1, QStringLiteral("Blöcke"));

    buildLayoutTab(tab0);
    buildBlocksTab(tab1);
    buildCommandRow(QStringLiteral("fraButtons"), QStringLiteral("&Alle Blöcke anzeigen"));

    Form_Load();
    SSTab1->setCurrentIndex(TabBloecke);
    resize(880, 580);

    // Each tab's typing is stored by its own save; neither goes unasked.
    setTypedInput({[this] { return m_typed[TabEtiketten] || m_typed[TabBloecke]; },
                   [this] {
                       // The first tab that cannot be saved ends the loop with false; its typing
                       // stays flagged, and a tab already saved stays saved.
                       for (const int tab : {TabEtiketten, TabBloecke})
                           if (m_typed[tab] && !saveTypedTab(tab))
                               return false;
                       return true;
                   },
                   [this] {
                       m_typed = {};
                       forgetLineTyping();
                   }});
}

frmPrefsLabel::~frmPrefsLabel() = default;

// Narrows the window's typed input to one tab, for a change that replaces only that tab's boxes.
// Line typing is noted separately and belongs to "Blöcke", so dropping the other tab's input
// leaves it alone.
MdiChild::TypedInput frmPrefsLabel::typedOnTab(int tab)
{
    TypedInput input;
    input.pending = [this, tab] { return m_typed[std::size_t(tab)]; };
    input.save = [this, tab] { return saveTypedTab(tab); };
    input.discard = [this, tab] {
        m_typed[std::size_t(tab)] = false;
        if (tab == TabBloecke)
            forgetLineTyping();
    };
    return input;
}

bool frmPrefsLabel::saveTypedTab(int tab)
{
    // Saved as its own tab's "&Speichern" would, whichever tab shows.
    const int shown = SSTab1->currentIndex();
    // SSCommand1_Click() chooses what to save by the current tab, so the tab has to be switched
    // for the call and put back after it.
    SSTab1->setCurrentIndex(tab);
    SSCommand1_Click(Speichern);
    SSTab1->setCurrentIndex(shown);
    // The flag is the result: a save clears it only when the record was stored, so a refused one
    // leaves it set and yields false.
    return !m_typed[tab];
}

void frmPrefsLabel::buildLayoutTab(QWidget *tab)
{
    auto *box = new QVBoxLayout(tab);
    const LayoutList list =
        layoutList(tab, QStringLiteral("Etiketten"), QStringLiteral("dbgLabel"), 120, QStringLiteral("fraEingaben"));
    dbgLabel = list.grid;
    edtLB_Name =
        labelledLineEdit(list.inputGrid, 0, QStringLiteral("edtLB_Name"), QStringLiteral("Name:"), list.inputs);
    auto *description = new QLabel(QStringLiteral("Beschreibung:"), list.inputs);
    list.inputGrid->addWidget(description, 1, 0, Qt::AlignTop);
    edtLB_Besch = new QPlainTextEdit(list.inputs);
    edtLB_Besch->setObjectName(QStringLiteral("edtLB_Besch"));
    edtLB_Besch->setTabChangesFocus(true);
    // Three lines in view; a longer text scrolls.
    edtLB_Besch->setFixedHeight(edtLB_Besch->fontMetrics().lineSpacing() * 3 + 12);
    description->setBuddy(edtLB_Besch);
    list.inputGrid->addWidget(edtLB_Besch, 1, 1);
    list.inputGrid->addWidget(new QLabel(QStringLiteral("Orientierung:"), list.inputs), 2, 0);
    const OrientationOptions orientation = orientationOptions(list.inputs);
    ssoQuerformat = orientation.landscape;
    ssoHochformat = orientation.portrait;
    list.inputGrid->addLayout(orientation.row, 2, 1);
    edtLB_Hintergrund = labelledLineEdit(list.inputGrid, 3, QStringLiteral("edtLB_Hintergrund"),
                                         QStringLiteral("Hintergrundbild:"), list.inputs);
    auto *selectName = namedButton(QStringLiteral("cmdSelectName"), QStringLiteral("..."), list.inputs);
    selectName->setMaximumWidth(30);
    list.inputGrid->addWidget(selectName, 3, 2);
    // Hidden key of the layout in the fields: "0" marks a new one, and SaveLabel() writes the
    // stored key back.
    edtLB_Ref0 = namedLineEdit(QStringLiteral("edtLB_Ref_0"), list.inputs);
    edtLB_Ref0->hide();
    list.frameBox->addWidget(list.inputs);
    box->addWidget(list.frame, 1);

    step([&] { limitToField(edtLB_Name, QStringLiteral("Label.LB_Name")); });
    step([&] { limitToField(edtLB_Besch, QStringLiteral("Label.LB_Besch")); });
    step([&] { limitToField(edtLB_Hintergrund, QStringLiteral("Label.LB_Hintergrund")); });
    ssoHochformat->setChecked(true);

    connect(selectName, &QPushButton::clicked, this, [this] { step([&] { SelectBackgroundFile(); }); });
    // Another layout replaces the fields: what was typed into them is asked
    // about first. The sheet boxes are tab "Blöcke"'s and stay.
    dbgLabel->setKeyColumn(0);
    watchRecordChoice(dbgLabel, typedOnTab(TabEtiketten), [this] { LabelRowToMask(); });
    for (QLineEdit *b : {edtLB_Name, edtLB_Hintergrund})
        connect(b, &QLineEdit::textEdited, this, [this] { typed(TabEtiketten); });
    // The window fills the box with its signals blocked: a change seen here is the user's.
    connect(edtLB_Besch, &QPlainTextEdit::textChanged, this, [this] { typed(TabEtiketten); });
    // clicked() comes from the user alone; the setChecked() calls that fill the mask do not emit
    // it and so do not count as typing.
    for (QRadioButton *o : {ssoHochformat, ssoQuerformat})
        connect(o, &QRadioButton::clicked, this, [this] { typed(TabEtiketten); });
}

void frmPrefsLabel::buildBlocksTab(QWidget *tab)
{
    auto *box = new QVBoxLayout(tab);
    auto *frame = new QGroupBox(QStringLiteral("Etikette"), tab);
    auto *frameRow = new QHBoxLayout(frame);
    frameRow->addWidget(new QLabel(QStringLiteral("Etikette:"), frame));
    cboEtiketten = new widgets::DataCombo(frame);
    cboEtiketten->setObjectName(QStringLiteral("cboEtiketten"));
    // The same captions in the same order as InitLabelGrid() gives the grid, since FillLabelGrid()
    // adds one list of cells to both. Hidden columns such as "REF" are still read by name in
    // cboEtiketten_Chosen().
    cboEtiketten->setColumns({QStringLiteral("REF"), QStringLiteral("Name"), QStringLiteral("Beschreibung"),
                              QStringLiteral("Hintergrund"), QStringLiteral("Orientierung"),
                              QStringLiteral("Versch. rechts"), QStringLiteral("Versch. unten"),
                              QStringLiteral("Blocks horiz."), QStringLiteral("Blocks verti.")});
    cboEtiketten->setDisplayColumn(QStringLiteral("Name"));
    for (const char *hidden :
         {"REF", "Hintergrund", "Orientierung", "Versch. rechts", "Versch. unten", "Blocks horiz.", "Blocks verti."})
        cboEtiketten->setColumnVisible(QString::fromUtf8(hidden), false);
    frameRow->addWidget(cboEtiketten, 1);
    // Hidden key of the chosen layout, which chosenLayout() reads; while it is empty no layout is
    // chosen.
    edtLB_Ref1 = namedLineEdit(QStringLiteral("edtLB_Ref_1"), frame);
    edtLB_Ref1->hide();
    box->addWidget(frame);

    const LineChooser chooser = lineChooser(tab, QStringLiteral("DB_Field"));
    cboSelZeile = chooser.lines;
    box->addLayout(chooser.row);

    auto *lineFrame = new QGroupBox(QStringLiteral("Zeile:"), tab);
    lineFrame->setObjectName(QStringLiteral("fraZeile"));
    auto *grid = new QGridLayout(lineFrame);
    edtLBZ_Zeile = labelledLineEdit(grid, 0, QStringLiteral("edtLBZ_Zeile"), QStringLiteral("Zeile:"), lineFrame);
    edtLBZ_Zeile->setReadOnly(true);
    edtLBZ_Zeile->setMaximumWidth(60);
    sscAutovorschau = new QCheckBox(QStringLiteral("auto. Vorschau"), lineFrame);
    sscAutovorschau->setObjectName(QStringLiteral("sscAutovorschau"));
    grid->addWidget(sscAutovorschau, 0, 2, 1, 2);
    cboInhalt = fieldChoice(grid, 1, lineFrame, 3);
    const PositionBoxes position =
        positionBoxes(grid, 2, lineFrame, [this](QLineEdit *box, int d) { stepBox(box, d); });
    edtXPos = position.x;
    edtYPos = position.y;
    edtText = labelledLineEdit(grid, 4, QStringLiteral("edtText"), QStringLiteral("Text:"), lineFrame);
    grid->addWidget(edtText, 4, 1, 1, 3);
    QPushButton *selectColor = addColourRow(grid, 5, lineFrame, QStringLiteral("cmdSelectColor"));
    const FontBoxes font = fontBoxes(grid, 6, lineFrame, QStringLiteral("cmdSelectFont"));
    edtFontname = font.name;
    edtGroesse = font.size;
    QPushButton *selectFont = font.choose;
    ssFontbold = new QCheckBox(QStringLiteral("Bold"), lineFrame);
    ssFontbold->setObjectName(QStringLiteral("ssFontbold"));
    grid->addWidget(ssFontbold, 5, 3);
    box->addWidget(lineFrame);

    auto *sheetRow = new QHBoxLayout();
    auto *shift = new QGroupBox(QStringLiteral("Blockverschiebung"), tab);
    auto *shiftGrid = new QGridLayout(shift);
    edtBlockRechts =
        labelledLineEdit(shiftGrid, 0, QStringLiteral("edtBlockRechts"), QStringLiteral("nach rechts:"), shift);
    shiftGrid->addWidget(
        upDownArrows(QStringLiteral("UpDownBlockRechts"), shift, [this](int d) { stepBox(edtBlockRechts, d); }), 0, 2);
    edtBlockUnten =
        labelledLineEdit(shiftGrid, 1, QStringLiteral("edtBlockUnten"), QStringLiteral("nach unten:"), shift);
    shiftGrid->addWidget(
        upDownArrows(QStringLiteral("UpDownBlockUnten"), shift, [this](int d) { stepBox(edtBlockUnten, d); }), 1, 2);
    sheetRow->addWidget(shift);
    auto *counts = new QGroupBox(QStringLiteral("Anzahl der Blöcke"), tab);
    auto *countGrid = new QGridLayout(counts);
    edtAnzHorizontal =
        labelledLineEdit(countGrid, 0, QStringLiteral("edtAnzHorizontal"), QStringLiteral("horizontal:"), counts);
    edtAnzVertikal =
        labelledLineEdit(countGrid, 1, QStringLiteral("edtAnzVertikal"), QStringLiteral("vertikal:"), counts);
    sheetRow->addWidget(counts);
    box->addLayout(sheetRow);
    box->addStretch(1);

    step([&] { limitToField(edtText, QStringLiteral("Labelzeilen.LBZ_DefaultText")); });
    step([&] { limitToField(edtFontname, QStringLiteral("Labelzeilen.LBZ_Fontname")); });
    step([&] { limitToField(cboInhalt->lineEdit(), QStringLiteral("Labelzeilen.LBZ_DBField")); });

    // Another line or layout replaces the block editor: what was typed into it is asked about first.
    watchRecordChoice(cboEtiketten, typedOnTab(TabBloecke), [this] { cboEtiketten_Chosen(); });
    watchRecordChoice(cboSelZeile, typedOnTab(TabBloecke), [this] { cboSelZeile_Chosen(); });
    connect(cboInhalt, &widgets::DataCombo::chosen, this, [this](int) { cboInhalt_Chosen(); });
    // Text and positions redraw whoever changed them; typed font boxes redraw nothing.
    for (QLineEdit *b : {edtText, edtXPos, edtYPos})
        connect(b, &QLineEdit::textChanged, this, [this] { autoPreview(); });
    // The sheet values redraw only when the user changes them.
    for (QLineEdit *b : {edtBlockRechts, edtBlockUnten, edtAnzHorizontal, edtAnzVertikal})
        connect(b, &QLineEdit::textEdited, this, [this] { autoPreview(); });
    connect(ssFontbold, &QCheckBox::clicked, this, [this] { autoPreview(); });
    connect(selectColor, &QPushButton::clicked, this, [this] { cmdSelectColor_Click(); });
    connect(selectFont, &QPushButton::clicked, this, [this] { cmdSelectFont_Click(); });
    // textEdited() skips changes made with setText(), so filling the editor from a stored line is
    // not taken for typing; code that changes a box on the user's behalf calls typedLine() or
    // typed() itself.
    for (QLineEdit *b : {edtText, edtXPos, edtYPos, edtFontname, edtGroesse, cboInhalt->lineEdit()})
        connect(b, &QLineEdit::textEdited, this, [this] { typedLine(); });
    for (QLineEdit *b : {edtBlockRechts, edtBlockUnten, edtAnzHorizontal, edtAnzVertikal})
        connect(b, &QLineEdit::textEdited, this, [this] { typed(TabBloecke); });
    connect(ssFontbold, &QCheckBox::clicked, this, [this] { typedLine(); });
}

// --- opening, activation, closing

void frmPrefsLabel::Form_Load()
{
    restoreDesignerPosition();
    InitLabelGrid();
    FillLabelGrid();
    FillComboInhalt();
    ClearLabelzeile(false);
}

// --- the layouts

void frmPrefsLabel::InitLabelGrid()
{
    if (dbgLabel->columnCount() > 0 && dbgLabel->column(0).caption() == QStringLiteral("REF"))
        return;
    step([&] { PU_SetGridLayout(*dbgLabel); });
    step([&] { PU_InitGrid(*dbgLabel); });
    dbgLabel->removeColumns();
    struct Column {
        const char *caption;
        int width;
        bool shown;
        bool centred;
    };
    // The order is fixed: LabelRowToMask() reads the cells by index, so 0 is the key, 4 the
    // orientation and 5 to 8 the sheet values, hidden columns included.
    const Column columns[] = {
        {"REF", 900, false, true},
        {"Name", 1900, true, false},
        {"Beschreibung", 2900, true, false},
        {"Hintergrund", 1800, false, false},
        {"Orientierung", 1600, false, false},
        {"Versch. rechts", 1600, false, true},
        {"Versch. unten", 1600, false, true},
        {"Blocks horiz.", 1600, false, true},
        {"Blocks verti.", 600, false, true},
    };
    for (const Column &c : columns)
        dbgLabel->addColumn(QString::fromUtf8(c.caption))
            .setWidth(c.width)
            .setVisible(c.shown)
            .setAlignment(c.centred ? widgets::Alignment::Center : widgets::Alignment::Left);
}

// Refills grid and layout chooser from one reading of the stored layouts, so both show the same
// rows. The grid's signals stay blocked to the end of the method; otherwise emptying it and
// selecting a row could run LabelRowToMask() over the fields being edited.
void frmPrefsLabel::FillLabelGrid()
{
    const QSignalBlocker quiet(dbgLabel);
    dbgLabel->removeAll();
    cboEtiketten->removeAll();
    try {
        int saved = -1;
        int row = 0;
        for (const LabelSatz &layout : readAllLabels()) {
            const QStringList cells = labelRowCells(layout);
            cboEtiketten->addRow(cells);
            dbgLabel->addRow(cells);
            // The first match wins when two layouts share the name; while no layout has been saved
            // from this window, the name is empty and nothing is selected.
            if (saved < 0 && !m_lastSavedName.isEmpty() && layout.LB_Name == m_lastSavedName.trimmed())
                saved = row;
            ++row;
        }
        // The saved layout is found again; its values are the fields' already.
        if (saved >= 0)
            dbgLabel->setCurrentRow(saved);
    } catch (const AppError &e) {
        PRJ_ShowError(e,
                      e.number == err::TableNotFound
                          ? QStringLiteral("Versuchen Sie es mit einer neuen Datenbank oder SQL-Queries neu einlesen.")
                          : QString(),
                      QStringLiteral("FillLabelGrid"));
    }
    // The chooser keeps showing the chosen layout's name.
    const QString chosen = edtLB_Ref1->text();
    // Looked up by key, not by the old name: after a rename the chooser then shows the new one.
    // With no layout chosen, or its row gone, the text is left alone.
    for (int r = 0; r < cboEtiketten->rows(); ++r)
        if (!chosen.isEmpty() && cboEtiketten->cellAt(r, QStringLiteral("REF")) == chosen)
            cboEtiketten->setText(cboEtiketten->cellAt(r, QStringLiteral("Name")));
}

void frmPrefsLabel::LabelRowToMask()
{
    const int row = dbgLabel->currentRow();
    if (row < 0)
        return;
    auto cell = [&](int column) { return dbgLabel->cellText(row, column); };
    edtLB_Ref0->setText(cell(0));
    edtLB_Name->setText(cell(1));
    {
        const QSignalBlocker filling(edtLB_Besch);
        edtLB_Besch->setPlainText(cell(2));
    }
    edtLB_Hintergrund->setText(cell(3));
    // Only 1 is portrait; 0, an empty cell and other values show as landscape, and SaveLabel()
    // writes them back as 0.
    if (wholeValue(cell(4)) == 1)
        ssoHochformat->setChecked(true);
    else
        ssoQuerformat->setChecked(true);
    // The sheet boxes are tab "Blöcke"'s, the chosen layout's: they stay.
    m_layoutSheet = {wholeValue(cell(5)), wholeValue(cell(6)), wholeValue(cell(7)), wholeValue(cell(8))};
    m_fieldsCleared = false;
    m_typed[TabEtiketten] = false;
}

void frmPrefsLabel::ClearLabelFields()
{
    // Key 0 makes SaveLabel() skip the lookup of a stored row and take the sheet values reset
    // below.
    edtLB_Ref0->setText(QStringLiteral("0"));
    edtLB_Name->clear();
    {
        // Without the block, clear() would emit textChanged() and reach typed(), flagging an empty
        // new layout as typed input.
        const QSignalBlocker filling(edtLB_Besch);
        edtLB_Besch->clear();
    }
    edtLB_Hintergrund->clear();
    ssoHochformat->setChecked(true);
    m_layoutSheet = {};
    m_fieldsCleared = false;
    edtLB_Name->setFocus();
}

void frmPrefsLabel::SaveLabel()
{
    LabelSatz layout;
    layout.LB_REF = wholeValue(edtLB_Ref0->text());
    layout.LB_Name = edtLB_Name->text();
    layout.LB_Besch = edtLB_Besch->toPlainText();
    layout.LB_Hintergrund = edtLB_Hintergrund->text();
    layout.LB_Orient = ssoHochformat->isChecked() ? 1 : 0;
    // The sheet values are set on tab "Blöcke": a stored layout keeps those
    // the file holds now, and one saved under a new name takes them along.
    LabelSheet sheet = m_layoutSheet;
    // Read afresh because "Blöcke" may have saved since the row was loaded: with 3 blocks across
    // in m_layoutSheet and 4 in the database, 4 is written. Key 0 or a failed lookup falls back to
    // m_layoutSheet.
    if (LabelSatz stored; layout.LB_REF != 0 && PL_GetLabel(layout.LB_REF, stored))
        sheet = {stored.LB_VerschRechts, stored.LB_VerschUnten, stored.LB_AnzHorizontal, stored.LB_AnzVertikal};
    layout.LB_VerschRechts = sheet.pitchX;
    layout.LB_VerschUnten = sheet.pitchY;
    layout.LB_AnzHorizontal = sheet.across;
    layout.LB_AnzVertikal = sheet.down;
    // The scope operator picks the free function, not this method. On a refusal the key and the
    // typed flag stay as they are, which is how saveTypedTab() learns of it.
    if (::SaveLabel(layout) == LayoutSave::Refused)
        return;
    // The next save of this layout updates the row just stored.
    edtLB_Ref0->setText(QString::number(layout.LB_REF));
    m_typed[TabEtiketten] = false;
}

void frmPrefsLabel::SelectBackgroundFile()
{
    const QString chosen = ui::services().openFileName(
        QString(), PRJ_ValidFileName(edtLB_Hintergrund->text().trimmed()), QStringLiteral("Bilder (*.bmp)"));
    if (chosen.isEmpty())
        return; // cancelled: the field stays
    if (chosen.size() > 80) {
        ui::MsgBox(QStringLiteral("Pfad der Datei ist zu lange! max. 80 Zeichen"), ui::OkOnly | ui::Information);
        return;
    }
    edtLB_Hintergrund->setText(chosen);
    typed(TabEtiketten);
}

// Loads the chosen layout in a fixed order: key, sheet boxes and an emptied line editor have to be
// in place before cmdRefresh_Click(), whose save hands the boxes on for the layout that
// chosenLayout() names. With the old pitch still in them, the new layout would be given it.
void frmPrefsLabel::cboEtiketten_Chosen()
{
    const QString key = cboEtiketten->cell(QStringLiteral("REF"));
    edtLB_Ref1->setText(key);
    if (!isNumericText(key))
        return;
    step([&] { FillComboSelZeile(chosenLayout()); });
    m_chosenOrientation = wholeValue(cboEtiketten->cell(QStringLiteral("Orientierung")));
    edtBlockRechts->setText(numberText(cboEtiketten->cell(QStringLiteral("Versch. rechts"))));
    edtBlockUnten->setText(numberText(cboEtiketten->cell(QStringLiteral("Versch. unten"))));
    edtAnzHorizontal->setText(numberText(cboEtiketten->cell(QStringLiteral("Blocks horiz."))));
    edtAnzVertikal->setText(numberText(cboEtiketten->cell(QStringLiteral("Blocks verti."))));
    ClearLabelzeile(false);
    cmdRefresh_Click();
}

// --- the lines

void frmPrefsLabel::FillComboInhalt()
{
    cboInhalt->removeAll();
    for (const CatalogueRow &row : labelCatalogue(labelSplitCount()))
        cboInhalt->addRow({row.text, row.kind});
}

// Leaves the chooser empty when the lines cannot be read, so no line of the previous layout can be
// picked for the new one.
void frmPrefsLabel::FillComboSelZeile(qint32 layoutKey)
{
    cboSelZeile->setText(QString());
    cboSelZeile->removeAll();
    std::vector<LabelzeileSatz> lines;
    if (!PL_GetLabelzeilen(layoutKey, lines))
        return;
    for (const LabelzeileSatz &line : lines)
        cboSelZeile->addRow({QString::number(line.LBZ_Zeile), line.LBZ_DBField});
    cboSelZeile->setText(QString());
}

// Empties the line editor but not the sheet boxes, which belong to the whole layout. moveFocus is
// false where the boxes are cleared as part of loading, so the cursor does not jump into the field
// choice.
void frmPrefsLabel::ClearLabelzeile(bool moveFocus)
{
    edtLBZ_Zeile->clear();
    cboInhalt->setText(QString());
    edtXPos->setText(QStringLiteral("0"));
    edtYPos->setText(QStringLiteral("0"));
    edtText->clear();
    setShapeColour(0);
    edtFontname->clear();
    edtGroesse->clear();
    ssFontbold->setChecked(false);
    // The tab has one flag for line and sheet boxes, so this drops both; inserting a line restores
    // it where typing is carried over.
    m_typed[TabBloecke] = false;
    forgetLineTyping();
    if (moveFocus)
        cboInhalt->setFocus();
}

// Choosing a line switches the automatic preview off and leaves it off until the user ticks it
// again. With it on, the first setText() of a position or text box could save a mixture of the old
// line and the new one.
void frmPrefsLabel::cboSelZeile_Chosen()
{
    // The boxes fill without saving or drawing.
    sscAutovorschau->setChecked(false);
    const QString key = edtLB_Ref1->text();
    const QString number = cboSelZeile->cell(QStringLiteral("Zeile"));
    LabelzeileSatz line;
    bool found = false;
    if (isNumericText(key) && isNumericText(number))
        step([&] { found = GetLabelzeile(wholeValue(number), wholeValue(key), line); });
    // A line that cannot be found, or a key without a number, empties the editor rather than
    // leaving the previous line in it.
    if (!found) {
        ClearLabelzeile(false);
        return;
    }
    edtLBZ_Zeile->setText(QString::number(line.LBZ_Zeile));
    cboInhalt->setText(line.LBZ_DBField);
    edtXPos->setText(QString::number(line.LBZ_XPos));
    edtYPos->setText(QString::number(line.LBZ_YPos));
    edtText->setText(line.LBZ_DefaultText);
    setShapeColour(line.LBZ_Farbe);
    edtFontname->setText(line.LBZ_Fontname);
    edtGroesse->setText(QString::number(line.LBZ_Fontsize));
    ssFontbold->setChecked(line.LBZ_Fontbold);
    m_typed[TabBloecke] = false;
    forgetLineTyping();
}

void frmPrefsLabel::cboInhalt_Chosen()
{
    // Replaces whatever text the line had with the chosen field's name. That redraws by way of
    // textChanged(), while the typing has to be noted by hand.
    edtText->setText(cboInhalt->cell(QStringLiteral("Feldname")));
    typedLine();
}

void frmPrefsLabel::cmdSelectColor_Click()
{
    if (!chooseShapeColour())
        return; // cancelled: nothing changes
    typedLine();
    autoPreview();
}

void frmPrefsLabel::cmdSelectFont_Click()
{
    if (!chooseLineFont(edtFontname, edtGroesse, ssFontbold))
        return; // cancelled: nothing changes
    // Font name and size are not wired to the preview in buildBlocksTab(), so the redraw has to be
    // asked for here.
    typedLine();
    autoPreview();
}

void frmPrefsLabel::stepBox(QLineEdit *box, int delta)
{
    // The sum is formed in 64 bits so that stepping up from 2147483647 cannot overflow. With delta
    // 1 an empty box becomes 1 and one holding 7 becomes 8.
    box->setText(QString::number(qint64(wholeValue(box->text())) + delta));
    if (box == edtXPos || box == edtYPos)
        typedLine();
    else
        typed(TabBloecke);
    // The pitch boxes redraw on the user's change only; an arrow is one.
    if (box == edtBlockRechts || box == edtBlockUnten)
        autoPreview();
}

void frmPrefsLabel::autoPreview()
{
    if (sscAutovorschau->isChecked())
        cmdRefresh_Click();
}

void frmPrefsLabel::typed(int tab)
{
    m_typed[tab] = true;
    // Typing after a deletion makes the emptied fields a layout worth saving again, so redraws
    // stop skipping the save.
    if (tab == TabEtiketten)
        m_fieldsCleared = false;
}

// For the line's own boxes. The sheet boxes call typed() alone, which keeps typing that needs a
// line apart from typing that does not.
void frmPrefsLabel::typedLine()
{
    noteLineTyping();
    typed(TabBloecke);
}

// A line counts as loaded from number 1 up; an empty number box, as ClearLabelzeile() leaves it,
// reads as 0.
bool frmPrefsLabel::maskHoldsLine() const
{
    return layoutChosen() && wholeValue(edtLBZ_Zeile->text()) > 0;
}

bool frmPrefsLabel::layoutChosen() const
{
    return chosenLayout() != 0;
}

// --- the command row

qint32 frmPrefsLabel::chosenLayout() const
{
    return wholeValue(edtLB_Ref1->text());
}

// Collects the editor into a record for saving. Boxes without a leading number give 0, so an empty
// font size or position is handed on as 0. The layout's key is passed beside the record, not set
// in it.
LabelzeileSatz frmPrefsLabel::editorLine() const
{
    LabelzeileSatz line;
    line.LBZ_Zeile = wholeValue(edtLBZ_Zeile->text());
    line.LBZ_DBField = cboInhalt->text();
    line.LBZ_Fontname = edtFontname->text();
    line.LBZ_Fontbold = ssFontbold->isChecked();
    line.LBZ_Fontsize = wholeValue(edtGroesse->text());
    line.LBZ_Farbe = shapeColour();
    line.LBZ_XPos = wholeValue(edtXPos->text());
    line.LBZ_YPos = wholeValue(edtYPos->text());
    line.LBZ_DefaultText = edtText->text();
    return line;
}

LabelSheet frmPrefsLabel::sheetFromBoxes() const
{
    return {wholeValue(edtBlockRechts->text()), wholeValue(edtBlockUnten->text()), wholeValue(edtAnzHorizontal->text()),
            wholeValue(edtAnzVertikal->text())};
}

// Carries out a command for the tab that shows. Deleting ends in a redraw, which calls back into
// this method with Speichern; that branch asks for no redraw of its own, so the two methods do not
// chase each other.
void frmPrefsLabel::SSCommand1_Click(int index)
{
    const bool layouts = SSTab1->currentIndex() == TabEtiketten;
    switch (index) {
    case Einfuegen:
        if (layouts) {
            // Emptying the fields would drop what was typed into them: asked as on closing.
            if (settleTypedInput(typedOnTab(TabEtiketten)))
                ClearLabelFields();
        } else {
            // Typing without a line goes into the new line and stays typing,
            // as the sheet boxes do; a line of the layout typed into is asked
            // about first.
            const bool carried = lineTypedWithoutRow();
            const bool typed = m_typed[TabBloecke];
            const bool inserted = insertLine(
                {edtText, edtXPos, edtYPos, edtFontname, edtGroesse, cboInhalt->lineEdit()}, {ssFontbold}, [&] {
                    // If the question is not settled, the callback ends before the editor is
                    // cleared.
                    if (!carried && !settleTypedInput(typedOnTab(TabBloecke)))
                        return false;
                    ClearLabelzeile();
                    edtLBZ_Zeile->setText(QString::number(GetNextLabelzeile(chosenLayout())));
                    return true;
                });
            // Carried typing is still unsaved, for instance a changed pitch next to the text, so
            // the flag that ClearLabelzeile() dropped comes back. Without carrying, the question
            // has already dealt with it.
            if (inserted && carried)
                m_typed[TabBloecke] = typed;
        }
        break;
    case Speichern:
        if (layouts) {
            m_lastSavedName = edtLB_Name->text();
            step([&] { SaveLabel(); });
        } else {
            // Typing in the line editor without a line stays, and nothing is
            // stored; a save asked for says why (a redraw stays quiet).
            if (refuseLineWithoutRow(m_refreshing))
                break;
            bool stored = false;
            step([&] { stored = SaveLabelzeile(chosenLayout(), editorLine(), sheetFromBoxes()); });
            if (stored)
                m_typed[TabBloecke] = false;
        }
        // Both tabs need this: a save on "Blöcke" can change sheet values that sit in hidden
        // columns of the grid and the chooser. It also runs after a layout the database layer
        // refused.
        FillLabelGrid();
        step([&] { FillComboSelZeile(chosenLayout()); });
        break;
    case Loeschen:
        if (layouts) {
            step([&] { DeleteLabel(wholeValue(edtLB_Ref0->text())); });
            // Emptied, so the redraw below cannot store the deleted layout again.
            ClearLabelFields();
            edtLB_Ref0->clear();
            // Set after ClearLabelFields(), which resets this flag; cmdRefresh_Click() reads it
            // and leaves out its save on this tab.
            m_fieldsCleared = true;
            m_typed[TabEtiketten] = false;
            FillLabelGrid();
        } else {
            step([&] { DeleteLabelzeile(chosenLayout(), wholeValue(cboSelZeile->text())); });
            step([&] { FillComboSelZeile(chosenLayout()); });
            ClearLabelzeile();
        }
        cmdRefresh_Click();
        break;
    default:
        break;
    }
}

// --- preview

void frmPrefsLabel::cmdRefresh_Click()
{
    // A redraw's own saves and refills change boxes that would ask for another one.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // Saves first, because the sheet is drawn from the lines in the database and unsaved editor
    // text would be missing from it. The save is left out only on the layout tab after a deletion,
    // until a layout is loaded, begun or typed.
    if (SSTab1->currentIndex() != TabEtiketten || !m_fieldsCleared)
        SSCommand1_Click(Speichern);
    std::vector<LabelzeileSatz> lines;
    bool haveLines = false;
    step([&] { haveLines = PL_GetLabelzeilen(chosenLayout(), lines); });
    if (haveLines) {
        m_previewLines = std::move(lines);
        // Read before and set again after the drawing, so the user's zoom outlasts a redraw.
        const int zoom = vsPrinter1->Zoom();
        // The lines come from the database but the sheet values from the boxes, so a changed pitch
        // shows even if the save was refused.
        step([&] { drawLabelSheet(*vsPrinter1, m_previewLines, {m_chosenOrientation, sheetFromBoxes()}); });
        vsPrinter1->setZoom(zoom);
        vsPrinter1->setPreview(true);
        vsPrinter1->Refresh();
    }
    m_refreshing = false;
}

// Prints the document the preview holds, without saving or drawing again; changes made since the
// last redraw are not on paper.
void frmPrefsLabel::cmdPrint_Click()
{
    try {
        vsPrinter1->PrintDoc();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdPrint_Click"));
    }
}

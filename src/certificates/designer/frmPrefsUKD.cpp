/*
 * Lets the user edit certificate layouts, their lines and user-defined fields on three tabs, with
 * a page preview beside them. Three row sets are bound to the input boxes, while hidden key boxes
 * carry the chosen layout and line; writing to a key box runs its change handler, which loads the
 * line or sets the orientation options. Changed boxes redraw the page through UpdatePreview, and
 * choosing a layout or shifting its block goes through fullRedraw. PreviewEnabled holds drawing
 * back while boxes are filled by code, and m_dataChanged makes closing ask about saving.
 */
#include "certificates/designer/frmPrefsUKD.h"

#include "certificates/feldkatalog.h"
#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "db/workingdatabase.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/designercontrols.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/colornumber.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/RowSet.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString &kSection = kCertificatePrintSection;
const QString kBitmap = QStringLiteral("Bitmap Datei");
const QString kToolTipInhalt =
    QStringLiteral("Art: A = Feld für alle Urkunden / M = nur für Mannschaftsurkunden / N = nur für Urkunden für "
                   "einem Teilnehmer");

// Turns box text into a whole number, with halves going to the even neighbour: "2.5" gives 2 and
// "3.5" gives 4. Keys, line numbers, positions and shifts are all read through here, so they round
// alike.
qint32 wholeValue(const QString &text)
{
    return qint32(roundHalfEven(readLeadingNumber(text)));
}

// The failure box of a store: source, description and number, critical icon;
// a required field left empty has its own message.
void showRefusedRow(const AppError &error)
{
    if (error.number == err::FieldRequired)
        ui::MsgBox(QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"), ui::OkOnly | ui::Information);
    else
        ui::MsgBox(error.source + QStringLiteral("\r") + error.description + QStringLiteral("\r") +
                       QString::number(error.number),
                   ui::OkOnly | ui::Critical);
}

} // namespace

frmPrefsUKD::frmPrefsUKD(QWidget *parent)
    : DesignerWindow({QStringLiteral("frmPrefsUKD"), QStringLiteral("Urkundendruck Einstellungen"), kSection, 470,
                      QSize(420, 380), QStringLiteral("Bitte zuerst eine Urkunde auswählen!")},
                     parent)
{
    auto *tab0 = new QWidget(SSTab1);
    auto *tab1 = new QWidget(SSTab1);
    auto *tab2 = new QWidget(SSTab1);
    // The tab order matters: SSCommand1_Click passes the current tab index on as the tab number
    // that insertRow, saveRow and deleteRow compare with TabUrkunden, TabZeilen and TabFelder.
    SSTab1->addTab(tab0, QStringLiteral("Urkunden"));
    SSTab1->addTab(tab1, QStringLiteral("Zeilen"));
    SSTab1->addTab(tab2, QStringLiteral("Felder"));

    // The row sets have the window as parent, which deletes them with it. They exist before the
    // tabs are built, because buildLinesTab connects to a signal of datUKZ.
    datUK = new widgets::RowSet(this);
    datUK->setObjectName(QStringLiteral("datUK"));
    datUKZ = new widgets::RowSet(this);
    datUKZ->setObjectName(QStringLiteral("datUKZ"));
    datUKF = new widgets::RowSet(this);
    datUKF->setObjectName(QStringLiteral("datUKF"));

    buildLayoutTab(tab0);
    buildLinesTab(tab1);
    buildFieldsTab(tab2);
    buildCommandRow(QStringLiteral("ssfControl"), QStringLiteral("&Alle Zeilen anzeigen"));

    // Runs after all tabs are built, since it binds the row sets to boxes and grids that must
    // exist by then.
    Form_Load();
    resize(960, 580);
}

frmPrefsUKD::~frmPrefsUKD() = default;

// Makes a hidden box that carries a value between handlers. Boxes 0 and 4 hold the chosen layout's
// key and the chosen line's number; 1, 2, 3 and 5 are bound to row fields in Form_Load. A box has
// to be registered here before code asks for it with edtDisplay.at.
widgets::KeyBox *frmPrefsUKD::newBox(int index, QWidget *owner)
{
    auto *b = new widgets::KeyBox(index, owner);
    b->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
    b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    b->hide();
    edtDisplay[index] = b;
    return b;
}

void frmPrefsUKD::buildLayoutTab(QWidget *tab)
{
    auto *box = new QVBoxLayout(tab);
    const LayoutList list =
        layoutList(tab, QStringLiteral("Urkunde"), QStringLiteral("dbgUrkunde"), 110, QStringLiteral("ssfEingaben"));
    dbgUrkunde = list.grid;
    edtUrkunde =
        labelledLineEdit(list.inputGrid, 0, QStringLiteral("edtUrkunde"), QStringLiteral("Name:"), list.inputs);
    edtUKBeschreibung = labelledLineEdit(list.inputGrid, 1, QStringLiteral("edtUKBeschreibung"),
                                         QStringLiteral("Beschreibung:"), list.inputs);
    edtBackground = labelledLineEdit(list.inputGrid, 2, QStringLiteral("edtBackground"),
                                     QStringLiteral("Hintergrundbild:"), list.inputs);
    auto *select5 = namedButton(QStringLiteral("cmdSelectName_5"), QStringLiteral("..."), list.inputs);
    select5->setMaximumWidth(30);
    list.inputGrid->addWidget(select5, 2, 2);
    const OrientationOptions orientation = orientationOptions(list.inputs);
    ssoQuerformat = orientation.landscape;
    ssoHochformat = orientation.portrait;
    list.inputGrid->addLayout(orientation.row, 3, 1);
    newBox(3, list.inputs);
    newBox(5, list.inputs);
    list.frameBox->addWidget(list.inputs);

    auto *shift = new QHBoxLayout();
    shift->addWidget(new QLabel(QStringLiteral("Blockverschiebung:"), list.frame));
    edtBlockverschiebungX = namedLineEdit(QStringLiteral("edtBlockverschiebungX"), list.frame);
    edtBlockverschiebungY = namedLineEdit(QStringLiteral("edtBlockverschiebungY"), list.frame);
    // Read-only stops typing but not setText, so the arrow buttons are the way for the user to
    // change the shift.
    for (QLineEdit *b : {edtBlockverschiebungX, edtBlockverschiebungY}) {
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignCenter);
        b->setMaximumWidth(70);
    }
    struct Arrow {
        const char *name;
        const char *tip;
        Qt::ArrowType arrow;
        QLineEdit *box;
        int step;
    };
    // Each arrow names the box it changes and a signed step: left and up subtract 50, right and
    // down add 50.
    const Arrow arrows[] = {
        {"cmdBlockLeft", "Block nach links verschieben", Qt::LeftArrow, edtBlockverschiebungX, -50},
        {"cmdBlockRight", "Block nach rechts verschieben", Qt::RightArrow, edtBlockverschiebungX, 50},
        {"cmdBlockUp", "Block nach oben verschieben", Qt::UpArrow, edtBlockverschiebungY, -50},
        {"cmdBlockDown", "Block nach unten verschieben", Qt::DownArrow, edtBlockverschiebungY, 50},
    };
    shift->addWidget(new QLabel(QStringLiteral("X:"), list.frame));
    shift->addWidget(edtBlockverschiebungX);
    shift->addWidget(new QLabel(QStringLiteral("Y:"), list.frame));
    shift->addWidget(edtBlockverschiebungY);
    for (const Arrow &a : arrows) {
        auto *b = new QToolButton(list.frame);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setArrowType(a.arrow);
        b->setToolTip(QString::fromUtf8(a.tip));
        // The target and step are copied out of the table because the table is local to this
        // method, while the click handler runs long after it has returned.
        QLineEdit *target = a.box;
        const int s = a.step;
        connect(b, &QToolButton::clicked, this, [this, target, s] { step([&] { shiftBlock(target, s); }); });
        shift->addWidget(b);
    }
    shift->addStretch(1);
    list.frameBox->addLayout(shift);
    box->addWidget(list.frame, 1);

    connect(select5, &QPushButton::clicked, this, [this] { step([&] { selectBitmapFile(5); }); });
    // Connected to clicked, which setChecked does not emit. Box 5 calls setOrientationOptions when
    // it changes, and that checks a button again; with toggled the two would call each other.
    connect(ssoQuerformat, &QRadioButton::clicked, this, [this] { edtDisplay.at(5)->setText(QStringLiteral("1")); });
    connect(ssoHochformat, &QRadioButton::clicked, this, [this] { edtDisplay.at(5)->setText(QStringLiteral("2")); });
    // The shift moves the chosen layout's lines; without a chosen layout the
    // page stays as it is.
    for (QLineEdit *b : {edtBlockverschiebungX, edtBlockverschiebungY})
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (chosenLayout() != 0)
                fullRedraw();
        });
}

void frmPrefsUKD::buildLinesTab(QWidget *tab)
{
    auto *box = new QVBoxLayout(tab);
    auto *frame = new QGroupBox(QStringLiteral("Urkunde"), tab);
    auto *frameRow = new QHBoxLayout(frame);
    frameRow->addWidget(new QLabel(QStringLiteral("Urkunde:"), frame));
    cboUrkunde = new widgets::DataCombo(frame);
    cboUrkunde->setObjectName(QStringLiteral("cboUrkunde"));
    // These names and their order are a contract: FillComboUrkunde adds its cells in this order,
    // and cboUrkunde_Chosen and LoadHintergrundbild fetch them by name.
    cboUrkunde->setColumns(
        {QStringLiteral("Name"), QStringLiteral("REF"), QStringLiteral("Orient"), QStringLiteral("Picture")});
    frameRow->addWidget(cboUrkunde, 1);
    newBox(0, frame);
    box->addWidget(frame);

    const LineChooser chooser = lineChooser(tab, QStringLiteral("Feld der Datenbank"));
    cboSelZeile = chooser.lines;
    sscAutovorschau = new QCheckBox(QStringLiteral("auto. Vorschau"), tab);
    sscAutovorschau->setObjectName(QStringLiteral("sscAutovorschau"));
    chooser.row->addWidget(sscAutovorschau);
    box->addLayout(chooser.row);

    auto *mask = new QGroupBox(tab);
    mask->setObjectName(QStringLiteral("ssfZeile"));
    auto *grid = new QGridLayout(mask);
    edtUKZeile = labelledLineEdit(grid, 0, QStringLiteral("edtUKZeile"), QStringLiteral("Zeile:"), mask);
    edtUKZeile->setReadOnly(true);
    cboInhalt = fieldChoice(grid, 1, mask, 2);
    const PositionBoxes position =
        positionBoxes(grid, 2, mask, [this](QLineEdit *box, int d) { stepPosition(box, d); });
    // The caption is kept because AdaptLineMask rewrites it for pictures and for text.
    lblInfo2 = position.xCaption;
    edtXPos = position.x;
    edtYPos = position.y;

    lblText = new QLabel(QStringLiteral("Text:"), mask);
    lblText->setObjectName(QStringLiteral("lblText_0"));
    grid->addWidget(lblText, 4, 0);
    edtText = namedLineEdit(QStringLiteral("edtText"), mask);
    grid->addWidget(edtText, 4, 1);
    cmdSelectName0 = namedButton(QStringLiteral("cmdSelectName_0"), QStringLiteral("..."), mask);
    cmdSelectName0->setMaximumWidth(30);
    grid->addWidget(cmdSelectName0, 4, 2);

    ssfTextProps = new QGroupBox(mask);
    ssfTextProps->setObjectName(QStringLiteral("ssfTextProps"));
    auto *props = new QGridLayout(ssfTextProps);
    // The hidden box carries the colour number between the row and the colour shape. A loaded row
    // writes it here and the handler below passes it to the shape; a colour picked by the user
    // goes the other way in cmdSelectColor_Click.
    edtColor = namedLineEdit(QStringLiteral("edtColor"), ssfTextProps);
    edtColor->hide();
    QPushButton *selectColor = addColourRow(props, 0, ssfTextProps, QStringLiteral("cmdSelectColor_0"));
    const FontBoxes font = fontBoxes(props, 1, ssfTextProps, QStringLiteral("cmdSelectFont_0"));
    edtFontname = font.name;
    edtGroesse = font.size;
    QPushButton *selectFont = font.choose;
    grid->addWidget(ssfTextProps, 5, 0, 1, 3);
    newBox(1, mask);
    newBox(2, mask);
    newBox(4, mask);
    box->addWidget(mask);
    box->addStretch(1);

    // Another line or layout replaces the line in the mask: a changed line is asked about first.
    TypedInput line;
    // Two kinds of unsaved input count: edits on a row of datUKZ, and typing made while the mask
    // holds no row, which datUKZ cannot report.
    line.pending = [this] { return datUKZ->isDirty() || lineTypedWithoutRow(); };
    line.save = [this] {
        // saveRow selects the line numbered m_lineInHand once it has stored, so the number has to
        // be taken from the mask before the call.
        m_lineInHand = wholeValue(edtUKZeile->text());
        return saveRow(TabZeilen);
    };
    line.discard = [this] {
        // Both kinds of pending input are dropped, otherwise the next choice would find one of
        // them still pending and ask again.
        datUKZ->cancelUpdate();
        forgetLineTyping();
    };
    watchRecordChoice(cboUrkunde, line, [this] { cboUrkunde_Chosen(); });
    watchRecordChoice(cboSelZeile, line, [this] { cboSelZeile_Chosen(); });
    connect(cboInhalt, &widgets::DataCombo::chosen, this, [this](int) { cboInhalt_Chosen(); });
    // Follows the text rather than the choice, so the mask also adapts when a loaded row or typing
    // changes the field name.
    connect(cboInhalt->lineEdit(), &QLineEdit::textChanged, this, [this] { AdaptLineMask(); });
    // The mask without a line (no layout chosen, or none of its lines) binds
    // the typing to no row: it is kept and a save says why.
    for (QLineEdit *b : lineBoxes())
        connect(b, &QLineEdit::textEdited, this, [this] { noteLineTyping(); });
    // Another current row makes earlier typing without a row meaningless, so the note of it is
    // cleared.
    connect(datUKZ, &widgets::RowSet::currentChanged, this, [this] { forgetLineTyping(); });
    // Positions take a detour through positionChanged, which rejects text that is no number before
    // the page is redrawn. The other boxes go straight to UpdatePreview.
    connect(edtXPos, &QLineEdit::textChanged, this, [this] { positionChanged(edtXPos); });
    connect(edtYPos, &QLineEdit::textChanged, this, [this] { positionChanged(edtYPos); });
    for (QLineEdit *b : {edtText, edtFontname, edtGroesse})
        connect(b, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    // Does not redraw the page itself: UpdatePreview takes its colour from the shape, so whoever
    // changes the colour calls it once the shape is set.
    connect(edtColor, &QLineEdit::textChanged, this,
            [this](const QString &text) { setShapeColour(qint64(roundHalfEven(readLeadingNumber(text)))); });
    connect(selectColor, &QPushButton::clicked, this, [this] { cmdSelectColor_Click(); });
    connect(selectFont, &QPushButton::clicked, this, [this] { chooseLineFont(edtFontname, edtGroesse); });
    connect(cmdSelectName0, &QPushButton::clicked, this, [this] { step([&] { selectBitmapFile(0); }); });
}

void frmPrefsUKD::buildFieldsTab(QWidget *tab)
{
    auto *box = new QVBoxLayout(tab);
    dbgUKF = new widgets::DataGrid(tab);
    dbgUKF->setObjectName(QStringLiteral("dbgUKF"));
    dbgUKF->setMinimumHeight(150);
    box->addWidget(dbgUKF, 1);
    auto *nameRow = new QHBoxLayout();
    nameRow->addWidget(new QLabel(QStringLiteral("Feldname:"), tab));
    edtUserFieldName = namedLineEdit(QStringLiteral("edtUserFieldName"), tab);
    nameRow->addWidget(edtUserFieldName, 1);
    box->addLayout(nameRow);
    auto *frame = new QGroupBox(QStringLiteral("Ausgabetext des Feldes"), tab);
    auto *frameBox = new QVBoxLayout(frame);
    edtUserField = namedLineEdit(QStringLiteral("edtUserField"), frame);
    frameBox->addWidget(edtUserField);
    cboInhalt2 = new widgets::DataCombo(frame);
    cboInhalt2->setObjectName(QStringLiteral("cboInhalt2"));
    cboInhalt2->setColumns({QStringLiteral("Feldname"), QStringLiteral("Art")});
    frameBox->addWidget(cboInhalt2);
    box->addWidget(frame);
    connect(cboInhalt2, &widgets::DataCombo::chosen, this, [this](int) { cboInhalt2_Chosen(); });
}

// --- loading, activation, closing

void frmPrefsUKD::Form_Load()
{
    // Drawing stays off through the whole load, and Form_Activate turns it on once the sources are
    // read.
    PreviewEnabled = false;
    restoreDesignerPosition();
    // Each part runs in its own step, so a list that cannot be read does not keep the grids or the
    // bindings from being set up.
    step([&] { FillComboUrkunde(); });
    step([&] { InitGridUrkunde(); });
    step([&] { InitGridUrkundeFelder(); });
    step([&] { FillComboInhalt(); });
    cboUrkunde->setText(QStringLiteral("Urkunde auswählen!"));
    // A single element is the empty tail without any line before it, which both drawing functions
    // take as no stored lines.
    m_zeilen.assign(1, Urkundenzeile());
    step([&] {
        dao::Database *db = &workingDatabase();
        datUK->setDatabase(db);
        datUKZ->setDatabase(db);
        datUKF->setDatabase(db);
        datUK->bind(edtUrkunde, QStringLiteral("UK_Name"));
        datUK->bind(edtUKBeschreibung, QStringLiteral("UK_Beschreibung"));
        datUK->bind(edtBackground, QStringLiteral("UK_Hintergrund"));
        // The key boxes are bound like visible ones, so a row brings its key and orientation
        // along. Box 5 thereby sets the orientation buttons whenever another layout row comes up,
        // and box 2 puts the layout's key into a new line.
        datUK->bind(edtDisplay.at(3), QStringLiteral("UK_REF"));
        datUK->bind(edtDisplay.at(5), QStringLiteral("UK_Orientation"));
        datUK->bind(edtBlockverschiebungX, QStringLiteral("UK_BlockverschiebungX"));
        datUK->bind(edtBlockverschiebungY, QStringLiteral("UK_BlockverschiebungY"));
        datUKZ->bind(edtUKZeile, QStringLiteral("UKZ_Zeile"));
        datUKZ->bind(cboInhalt->lineEdit(), QStringLiteral("UKZ_DBField"));
        datUKZ->bind(edtXPos, QStringLiteral("UKZ_XPos"));
        datUKZ->bind(edtYPos, QStringLiteral("UKZ_YPos"));
        datUKZ->bind(edtText, QStringLiteral("UKZ_DefaultText"));
        datUKZ->bind(edtColor, QStringLiteral("UKZ_Farbe"));
        datUKZ->bind(edtFontname, QStringLiteral("UKZ_Fontname"));
        datUKZ->bind(edtGroesse, QStringLiteral("UKZ_Fontsize"));
        datUKZ->bind(edtDisplay.at(1), QStringLiteral("UKZ_REF"));
        datUKZ->bind(edtDisplay.at(2), QStringLiteral("UK_REF"));
        datUKF->bind(edtUserFieldName, QStringLiteral("UKF_Name"));
        datUKF->bind(edtUserField, QStringLiteral("UKF_Text"));
        dbgUrkunde->setRowSet(datUK);
        dbgUKF->setRowSet(datUKF);
    });
    // Set last, so that filling the window does not count as a change by the user.
    m_dataChanged = false;
}

void frmPrefsUKD::Form_Activate()
{
    cboInhalt->setToolTip(kToolTipInhalt);
    // The sources are read again without drawing; the page keeps what it shows.
    PreviewEnabled = false;
    // The mask keeps the chosen layout's chosen line, never another layout's;
    // a line typed into stays as typed.
    step([&] {
        if (!datUKZ->isDirty())
            loadMaskLine();
    });
    // The tables are opened here and not in Form_Load, so every activation shows rows added or
    // changed elsewhere in the meantime.
    step([&] {
        datUK->setRecordSource(QStringLiteral("select * from urkunde"));
        datUK->refresh();
    });
    step([&] {
        datUKF->setRecordSource(QStringLiteral("select * from urkundefeld"));
        datUKF->refresh();
    });
    // Follows the refresh of datUK, because it reads the orientation that the current row has put
    // into box 5.
    step([&] { setOrientationOptions(); });
    PreviewEnabled = true;
    step([&] { PRJ_ShowFormInfo(this); });
    sscAutovorschau->setChecked(true);
}

// Asks about unsaved input before the window closes. A No, or nothing to save, goes straight to
// the base class; a Yes stores every pending row first and cancels the close if one is refused.
bool frmPrefsUKD::queryUnload()
{
    const std::pair<widgets::RowSet *, int> sources[] = {
        {datUKZ, TabZeilen}, {datUK, TabUrkunden}, {datUKF, TabFelder}};
    // Starts with typing that belongs to no row, since isDirty on the row sets does not cover it.
    bool pending = lineTypedWithoutRow();
    for (const auto &source : sources)
        pending = pending || source.first->isDirty();
    // The window is brought forward before the question, so the user sees which data it is about.
    if (m_dataChanged || pending)
        comeToFront();
    if ((m_dataChanged || pending) &&
        ui::MsgBox(QStringLiteral("Geänderte Daten speichern?"), ui::YesNo | ui::Information) == ui::Yes) {
        // Each row with pending edits is stored, whichever tab shows. A row
        // refused keeps the window open with the row as typed: the user asked
        // to keep it, so it is not dropped by the close.
        bool stored = true;
        for (const auto &[source, tab] : sources) {
            if (source->isDirty() || (source == datUKZ && lineTypedWithoutRow())) {
                // Starts as false, so a save that fails inside the step without returning counts
                // as refused and not as stored.
                bool ok = false;
                step([&] { ok = saveRow(tab); });
                stored = stored && ok;
            }
        }
        // Tested after the loop and not inside it: one refused row does not keep the others from
        // being stored.
        if (!stored)
            return false;
    }
    return DesignerWindow::queryUnload();
}

// --- grids and combos

void frmPrefsUKD::InitGridUrkunde()
{
    // Column 0 captioned REF marks a grid that is already set up, and a second call leaves it
    // alone. Whoever renames or moves that column must change this test too, or each call rebuilds
    // the grid.
    if (dbgUrkunde->columnCount() > 0 && dbgUrkunde->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgUrkunde);
    PU_InitGrid(*dbgUrkunde);
    dbgUrkunde->removeColumns();
    dbgUrkunde->addColumn(QStringLiteral("REF"), QStringLiteral("UK_REF"))
        .setWidth(900)
        .setVisible(false)
        .setBackColor(palette().button().color());
    dbgUrkunde->addColumn(QStringLiteral("Name"), QStringLiteral("UK_Name")).setWidth(900);
    dbgUrkunde->addColumn(QStringLiteral("Beschreibung"), QStringLiteral("UK_Beschreibung")).setWidth(2900);
    dbgUrkunde->addColumn(QStringLiteral("Hintergrund"), QStringLiteral("UK_Hintergrund")).setWidth(1800);
    dbgUrkunde->addColumn(QStringLiteral("Orientierung"), QStringLiteral("UK_Orientation")).setWidth(1800);
    dbgUrkunde->setCaption(QStringLiteral("Definierte Urkunden"));
}

void frmPrefsUKD::InitGridUrkundeFelder()
{
    // The same mark as in InitGridUrkunde: a first column captioned REF means the columns are in
    // place.
    if (dbgUKF->columnCount() > 0 && dbgUKF->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgUKF);
    PU_InitGrid(*dbgUKF);
    dbgUKF->removeColumns();
    dbgUKF->addColumn(QStringLiteral("REF"), QStringLiteral("UKF_REF"))
        .setWidth(900)
        .setVisible(false)
        .setBackColor(palette().button().color());
    dbgUKF->addColumn(QStringLiteral("Name"), QStringLiteral("UKF_Name")).setWidth(900);
    dbgUKF->addColumn(QStringLiteral("Beschreibung"), QStringLiteral("UKF_Text")).setWidth(4900);
    dbgUKF->setCaption(QStringLiteral("Urkundenfelder"));
}

void frmPrefsUKD::FillComboUrkunde()
{
    // The shown text is put back after the refill, so a save or the first load can renew the list
    // without the user losing the chosen name. The key in box 0 is not touched either, and the
    // layout stays chosen.
    const QString text = cboUrkunde->text();
    cboUrkunde->removeAll();
    dao::Recordset rs = storedQuery("pS_UK_GetAllValues").openRecordset();
    for (; !rs.eof(); rs.moveNext())
        cboUrkunde->addRow({rs.field(QStringLiteral("UK_Name")).toString(),
                            rs.field(QStringLiteral("UK_REF")).toString(),
                            rs.field(QStringLiteral("UK_Orientation")).toString(),
                            rs.field(QStringLiteral("UK_Hintergrund")).toString()});
    cboUrkunde->setText(text);
}

void frmPrefsUKD::fillFieldList()
{
    cboInhalt->removeAll();
    for (const CatalogueRow &row : fieldCatalogue())
        cboInhalt->addRow({row.text, row.kind});
}

void frmPrefsUKD::refreshFieldList()
{
    // The line in the mask keeps its content: the box's text is the line's
    // bound field, which only the user changes.
    const QSignalBlocker keepBox(cboInhalt);
    const QSignalBlocker keep(cboInhalt->lineEdit());
    const QString shown = cboInhalt->text();
    step([&] { fillFieldList(); });
    cboInhalt->setText(shown);
}

// Fills the field list of the line mask and the placeholder list of the user fields. Each has a
// step of its own, so one list that fails does not leave the other empty.
void frmPrefsUKD::FillComboInhalt()
{
    step([&] {
        fillFieldList();
        cboInhalt->choose(0);
    });
    step([&] {
        cboInhalt2->removeAll();
        for (const CatalogueRow &row : placeholderList())
            cboInhalt2->addRow({row.text, row.kind});
        cboInhalt2->choose(0);
    });
    // Replaces the name of the first row, which choose(0) has selected, so the mask starts as a
    // plain text line.
    cboInhalt->setText(QStringLiteral("Text"));
    cboSelZeile->removeAll();
}

// Refills the line list of a layout and keeps the number shown: "3" stays "3", while text that
// reads as 0 is emptied. The query runs before the list is cleared, so if it fails the old list
// remains.
void frmPrefsUKD::FillComboSelZeile(const QString &layoutKey)
{
    dao::QueryDef query = storedQuery("pS_UKZ_GetBy_UKRef");
    query.setParameter(QStringLiteral("iUK_REF"), wholeValue(layoutKey));
    dao::Recordset rs = query.openRecordset();
    const QString shown = cboSelZeile->text();
    const qint32 remembered = wholeValue(shown);
    cboSelZeile->removeAll();
    for (; !rs.eof(); rs.moveNext())
        cboSelZeile->addRow(
            {rs.field(QStringLiteral("UKZ_Zeile")).toString(), rs.field(QStringLiteral("UKZ_DBField")).toString()});
    cboSelZeile->setText(remembered == 0 ? QString() : shown);
}

// The leading colons are needed because this method hides the free function of the same name.
void frmPrefsUKD::LoadZeilen()
{
    ::LoadZeilen(chosenLayout(), m_zeilen);
}

void frmPrefsUKD::LoadHintergrundbild()
{
    // The path comes from the layout list and not from edtBackground, so a background typed but
    // not yet saved does not appear on the page.
    const QString path = cboUrkunde->cell(QStringLiteral("Picture")).trimmed();
    // A layout without a background holds " ": no picture and no message.
    if (path.isEmpty()) {
        imgBackground = QImage();
        return;
    }
    const QFileInfo file(path);
    // A missing file is reported only if its folder exists. When the folder is absent too, as with
    // a drive that is not connected, the page just goes without a background.
    if (!file.isFile()) {
        if (file.dir().exists())
            ui::MsgBox(QStringLiteral("Eingestelltes Hintergrundbild nicht gefunden!"), ui::OkOnly | ui::Information);
        imgBackground = QImage();
        return;
    }
    imgBackground = vsp::LoadPicture(path);
}

// Switches the mask between its two kinds of line. A picture needs a path and a file button but no
// font or colour, and the hint that X = 0 centres is shown for text alone. drawLivePreview
// compares with the same name, so the two must change together.
void frmPrefsUKD::AdaptLineMask()
{
    const bool bitmap = cboInhalt->text().trimmed() == kBitmap;
    ssfTextProps->setVisible(!bitmap);
    lblText->setText(bitmap ? QStringLiteral("Pfad:") : QStringLiteral("Text:"));
    lblInfo2->setText(bitmap ? QStringLiteral("X-Position") : QStringLiteral("X-Position 0=Zentriert"));
    cmdSelectName0->setVisible(bitmap);
}

// --- choices

qint32 frmPrefsUKD::chosenLayout() const
{
    return wholeValue(edtDisplay.at(0)->text());
}

// Moves the whole window to the layout just chosen. Orientation, key, background and line list are
// set first and the page is drawn last, because fullRedraw reads all but the line list.
void frmPrefsUKD::cboUrkunde_Chosen()
{
    step([&] { LayoutOrientation = qint16(wholeValue(cboUrkunde->cell(QStringLiteral("Orient")))); });
    // Has to precede the change of box 4 below: that box's handler loads a line by number and
    // layout key, and would otherwise look in the previous layout.
    edtDisplay.at(0)->setText(cboUrkunde->cell(QStringLiteral("REF")));
    // The mask shows no line of the new layout yet.
    cboSelZeile->setText(QString());
    // Emptying the box runs edtDisplay_Change(4), which opens datUKZ anew for this layout and so
    // takes the old line out of the mask.
    step([&] { edtDisplay.at(4)->setText(QString()); });
    step([&] { LoadHintergrundbild(); });
    step([&] { FillComboSelZeile(QString::number(chosenLayout())); });
    // Choosing a layout is no edit, so closing right afterwards does not ask about saving on its
    // account.
    m_dataChanged = false;
    fullRedraw();
}

void frmPrefsUKD::cboSelZeile_Chosen()
{
    // Writing the number is all it takes: the box's change handler loads the line, redraws and
    // adapts the mask.
    edtDisplay.at(4)->setText(cboSelZeile->cell(QStringLiteral("Zeile")));
}

// The boxes that make up a line's content. buildLinesTab watches their textEdited signal, which
// reports typing but not setText, and insertRow hands them to insertLine. The line number is left
// out because the user cannot type it.
std::vector<QLineEdit *> frmPrefsUKD::lineBoxes() const
{
    return {cboInhalt->lineEdit(), edtXPos, edtYPos, edtText, edtFontname, edtGroesse, edtColor};
}

bool frmPrefsUKD::maskHoldsLine() const
{
    // A line being added counts as held although it is not stored yet, so typing into it belongs
    // to a row.
    return datUKZ->hasCurrent() || datUKZ->editMode() == widgets::RowSet::EditMode::Add;
}

bool frmPrefsUKD::layoutChosen() const
{
    return chosenLayout() != 0;
}

void frmPrefsUKD::cboInhalt_Chosen()
{
    // Picking from the list is not typing and may raise no textEdited, so the input is noted by
    // hand, before the text below changes.
    noteLineTyping();
    edtText->setText(cboInhalt->cell(QStringLiteral("Feldname")));
    AdaptLineMask();
    edtText->setFocus();
}

void frmPrefsUKD::cboInhalt2_Chosen()
{
    // Appends the placeholder at the end, wherever the cursor stands: "Rang:" with the field Platz
    // becomes "Rang: §Platz§".
    edtUserField->setText(edtUserField->text() + QStringLiteral(" §") + cboInhalt2->cell(QStringLiteral("Feldname")) +
                          QStringLiteral("§"));
}

// Reacts to two of the key boxes: 4 loads a line into the mask, 5 sets the orientation buttons. A
// change in the others needs no action.
void frmPrefsUKD::edtDisplay_Change(int index)
{
    if (index == 4) {
        // A line loaded into the mask is as stored: its preview changes nothing.
        const bool changed = m_dataChanged;
        // Loading a row changes several bound boxes, and each would redraw a page with half the
        // old line in it. With drawing off they pass quietly, and the one UpdatePreview afterwards
        // draws the complete line.
        PreviewEnabled = false;
        step([&] { loadMaskLine(); });
        PreviewEnabled = true;
        UpdatePreview();
        // UpdatePreview marks the data as changed, so the earlier value is put back: looking at a
        // line does not raise the save question, and an earlier change is not forgotten.
        m_dataChanged = changed;
        AdaptLineMask();
    } else if (index == 5) {
        setOrientationOptions();
    }
}

// Opens datUKZ on the one line that has this number in the chosen layout. Both values are needed,
// since line numbers start again in each layout. Opening replaces the row in the mask, so callers
// must not come here with edits they mean to keep.
void frmPrefsUKD::loadMaskLine()
{
    const qint32 line = wholeValue(edtDisplay.at(4)->text());
    try {
        dao::QueryDef query = storedQuery("pS_UKZ_GetByUKZZeile");
        query.setParameter(QStringLiteral("iUKZ_Zeile"), line);
        query.setParameter(QStringLiteral("iUK_REF"), chosenLayout());
        datUKZ->open(query);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("frmPrefsUKD"), QStringLiteral("GetUKZByUKZ_Zeile"));
    }
}

void frmPrefsUKD::setOrientationOptions()
{
    // Anything but 1 shows as portrait, an empty box included, which agrees with how the preview
    // reads the orientation.
    if (wholeValue(edtDisplay.at(5)->text()) == 1)
        ssoQuerformat->setChecked(true);
    else
        ssoHochformat->setChecked(true);
}

// Redraws for a number and refuses other text. Typing "12a" brings the message and leaves "0", and
// that setText comes back here as a number and redraws.
void frmPrefsUKD::positionChanged(QLineEdit *box)
{
    const QString text = box->text();
    if (isNumericText(text)) {
        UpdatePreview();
        return;
    }
    // An empty box is let through without a redraw, so the user can clear it before typing a new
    // number.
    if (text.trimmed().isEmpty())
        return;
    ui::MsgBox(QStringLiteral("Nur numerische Werte"), ui::OkOnly | ui::Information);
    box->setText(QStringLiteral("0"));
}

void frmPrefsUKD::stepPosition(QLineEdit *box, int delta)
{
    // Added in 64 bits, so a position near the 32-bit limit does not overflow. The new text then
    // runs positionChanged, which redraws the page.
    box->setText(QString::number(qint64(wholeValue(box->text())) + delta));
}

void frmPrefsUKD::shiftBlock(QLineEdit *box, int delta)
{
    // From "0" a click on the left arrow gives "-50"; negative shifts are allowed. The changed
    // text triggers fullRedraw if a layout is chosen.
    box->setText(QString::number(qint64(wholeValue(box->text())) + delta));
}

void frmPrefsUKD::selectBitmapFile(int index)
{
    // The dialog starts at the path the box holds; a cancel leaves the box.
    QLineEdit *box = index == 5 ? edtBackground : edtText;
    const QString chosen =
        ui::services().openFileName(QString(), box->text().trimmed(), QStringLiteral("Bilder (*.bmp)"));
    if (chosen.isEmpty())
        return;
    // Index 0 is the picture line's path, which returns ahead of the length limit below; that
    // limit applies to the background path alone.
    if (index == 0) {
        edtText->setText(chosen);
        return;
    }
    // A path of 80 characters passes. One of 81 is refused and the box emptied, so the earlier
    // background path does not stay either.
    if (chosen.size() > 80) {
        ui::MsgBox(QStringLiteral("Pfad der Datei ist zu lange! max. 80 Zeichen"), ui::OkCancel | ui::Information);
        edtBackground->setText(QString());
        return;
    }
    edtBackground->setText(chosen);
}

void frmPrefsUKD::cmdSelectColor_Click()
{
    if (!chooseShapeColour())
        return; // cancelled: nothing changes
    edtColor->setText(QString::number(shapeColour()));
    // Called here because the handler of edtColor updates only the shape and does not redraw.
    UpdatePreview();
}

void frmPrefsUKD::cmdPrint_Click()
{
    try {
        // Prints the document as last drawn, without drawing it again, so the paper follows the
        // preview, including a line still being edited.
        vsPrinter1->PrintDoc();
    } catch (const AppError &e) {
        showRefusedRow(e);
    }
}

// --- the command row

void frmPrefsUKD::SSCommand1_Click(int index)
{
    // The question comes up for deleting alone, as the left side of the condition is tested first.
    if (index == Loeschen && ui::MsgBox(QStringLiteral("Datensatz wirklich löschen?"), ui::YesNo) != ui::Yes)
        return;
    // Taken before the action, because saveRow refills the line list and then needs this number to
    // select the line again. insertRow overwrites it with the new line's number.
    m_lineInHand = wholeValue(edtUKZeile->text());
    const int tab = SSTab1->currentIndex();
    step([&] {
        switch (index) {
        case Einfuegen:
            insertRow(tab);
            break;
        case Speichern:
            saveRow(tab);
            break;
        case Loeschen:
            deleteRow(tab);
            break;
        default:
            break;
        }
    });
}

// Starts a new row on the given tab and leaves it unsaved in its row set; Speichern stores it
// later through saveRow.
void frmPrefsUKD::insertRow(int tab)
{
    switch (tab) {
    case TabUrkunden:
        datUK->addNew();
        edtUrkunde->setFocus();
        break;
    case TabZeilen: {
        // insertLine decides whether the line may be started, and the row is added in the
        // callback. If it returns false, the mask and the line number stay untouched.
        if (!insertLine(lineBoxes(), {}, [this] {
                datUKZ->addNew();
                return true;
            }))
            return;
        // The mask has no bold switch: a new line is not bold.
        datUKZ->setField(QStringLiteral("UKZ_Fontbold"), 0);
        // The new line goes to the end: with 7 as the highest number it becomes 8. The 16-bit
        // result is widened before one is added.
        m_lineInHand = qint32(GetMaxUKZeile(chosenLayout())) + 1;
        // The new line is the line in the mask: the stored lines all stay on the page.
        cboSelZeile->setText(QString::number(m_lineInHand));
        edtUKZeile->setText(QString::number(m_lineInHand));
        // Ties the line to its layout. Box 2 is bound to UK_REF of the line, so it is written
        // after addNew has made the new row current.
        edtDisplay.at(2)->setText(edtDisplay.at(0)->text());
        UpdatePreview();
        edtUKZeile->setFocus();
        break;
    }
    case TabFelder:
        datUKF->addNew();
        edtUserFieldName->setFocus();
        break;
    default:
        break;
    }
}

// Stores the row of one tab, then renews the lists that show it. Returns false when the row is
// refused or the mask has no row to store, which queryUnload uses to keep the window open.
bool frmPrefsUKD::saveRow(int tab)
{
    bool stored = true;
    // Reports a refusal by message and flag instead of letting the error out, so the lists below
    // are still renewed afterwards.
    auto store = [&stored](widgets::RowSet *source) {
        try {
            source->updateRecord();
        } catch (const AppError &e) {
            // The row stays as typed.
            showRefusedRow(e);
            stored = false;
        }
    };
    switch (tab) {
    case TabUrkunden: {
        auto fill = [](QLineEdit *box, const QString &blank) {
            if (box->text().trimmed().isEmpty())
                box->setText(blank);
        };
        // Empty boxes are filled with one blank before storing. LoadHintergrundbild trims the
        // path, so the blank counts as no background there.
        fill(edtUKBeschreibung, QStringLiteral(" "));
        fill(edtBackground, QStringLiteral(" "));
        // A layout with no orientation is stored as 2, portrait.
        fill(edtDisplay.at(5), QStringLiteral("2"));
        store(datUK);
        setOrientationOptions();
        break;
    }
    case TabZeilen:
        // Leaves before any box is changed or list refilled, so the typing stays exactly as it is.
        if (refuseLineWithoutRow())
            return false;
        if (cboInhalt->text() == kBitmap) {
            // Pictures are drawn without a font, and its boxes are hidden for them, so fixed
            // values fill the two columns.
            edtFontname->setText(QStringLiteral("Arial"));
            edtGroesse->setText(QStringLiteral("8"));
        } else {
            const QString font = edtFontname->text().trimmed();
            edtFontname->setText(font.isEmpty() ? QStringLiteral("Arial") : font);
            const QString size = edtGroesse->text().trimmed();
            // An empty size becomes 12. Any other is rewritten as the number read from it, so the
            // box shows what is stored.
            edtGroesse->setText(size.isEmpty() ? QStringLiteral("12") : QString::number(readLeadingNumber(size)));
            // A blank text stays blank: stored as one blank, as every empty text.
            edtText->setText(PRJ_NzStr(edtText->text()));
        }
        store(datUKZ);
        break;
    case TabFelder:
        store(datUKF);
        // A saved user field is offered for the lines at once.
        refreshFieldList();
        break;
    default:
        break;
    }
    // Runs for every tab, as the list carries copies of the layout's name, orientation and
    // background path that a save may have changed.
    step([&] { FillComboUrkunde(); });
    if (tab == TabZeilen) {
        step([&] { FillComboSelZeile(QString::number(chosenLayout())); });
        // Precedes the change of box 4: the preview started there skips the stored line whose
        // number this list shows, and a stale number would draw the saved line twice.
        cboSelZeile->setText(QString::number(m_lineInHand));
        // The saved line is the line in the mask. A refused one stays as typed:
        // loading the line again would drop it.
        if (stored) {
            edtDisplay.at(4)->setText(QString::number(m_lineInHand));
            // Comes after the reload, with the line now shown just as stored, so closing does not
            // ask about it again.
            m_dataChanged = false;
            LoadZeilen();
        }
    }
    return stored;
}

// Deletes the current row of the given tab; the confirmation has already been given in
// SSCommand1_Click.
void frmPrefsUKD::deleteRow(int tab)
{
    widgets::RowSet *source = tab == TabUrkunden ? datUK : tab == TabZeilen ? datUKZ : datUKF;
    try {
        source->deleteRecord();
        // Moving on has its own step, so a failure to find a next row is not mistaken for a failed
        // delete.
        step([&] { source->moveNext(); });
    } catch (const AppError &e) {
        // With no current row there was nothing to delete, and a short hint is enough. A row that
        // others still refer to is refused by the database, and its error is shown.
        if (e.number == err::NoCurrentRecord)
            ui::MsgBox(QStringLiteral("Kein Datensatz ausgewählt!"), ui::OkOnly | ui::Information);
        else if (e.number == err::RelatedRecordsExist)
            PRJ_ShowError(e, QString(), QString());
    }
    if (tab == TabFelder)
        refreshFieldList();
    // Drops a deleted line from the list, and after a layout was deleted renews the lines for the
    // key still in box 0.
    step([&] { FillComboSelZeile(QString::number(chosenLayout())); });
}

// --- preview

PreviewPage frmPrefsUKD::previewPage() const
{
    PreviewPage page;
    // Orientation and background are those read when the layout was chosen, while the block shift
    // comes from the boxes as they stand. An arrow click therefore shows at once, but a new
    // orientation only when the layout is chosen again.
    page.orientation = LayoutOrientation;
    page.blockX = wholeValue(edtBlockverschiebungX->text());
    page.blockY = wholeValue(edtBlockverschiebungY->text());
    page.background = imgBackground;
    return page;
}

// Draws the layout from freshly read lines and takes nothing from the mask, so an unsaved edit
// does not show here. Unlike UpdatePreview it leaves m_dataChanged alone.
void frmPrefsUKD::fullRedraw()
{
    if (!PreviewEnabled)
        return;
    LoadZeilen();
    drawFullPreview(*vsPrinter1, m_zeilen, previewPage());
    vsPrinter1->setPreview(true);
    vsPrinter1->Refresh();
}

void frmPrefsUKD::cmdRefresh_Click()
{
    fullRedraw();
}

// Redraws the page with the line in the mask as typed; the boxes of the line call it on each
// change. It works only while automatic preview is checked.
void frmPrefsUKD::UpdatePreview()
{
    if (!sscAutovorschau->isChecked())
        return;
    // Comes before the PreviewEnabled test, so the copy of the stored lines is renewed even when
    // drawing is held back.
    LoadZeilen();
    if (!PreviewEnabled)
        return;
    // Drawing starts a new document, so the zoom is taken first and set again afterwards; the
    // user's view does not jump with each keystroke.
    const int zoom = vsPrinter1->Zoom();
    // Keeps a call that arrives during the drawing from starting a second one on the same
    // document.
    PreviewEnabled = false;
    MaskLine mask;
    // The number comes from the line list and names the stored line to leave out. insertRow and
    // saveRow therefore set that list before a preview runs.
    mask.zeile = wholeValue(cboSelZeile->text());
    mask.item = cboInhalt->text();
    mask.text = edtText->text();
    mask.fontName = edtFontname->text();
    // Rounded like a stored size would be read: 10.5 previews as 10 and 11.5 as 12.
    mask.fontSize = qint16(roundHalfEven(readLeadingNumber(edtGroesse->text())));
    mask.xPos = wholeValue(edtXPos->text());
    mask.yPos = wholeValue(edtYPos->text());
    mask.colour = shapeColour();
    drawLivePreview(*vsPrinter1, m_zeilen, previewPage(), mask);
    vsPrinter1->setZoom(zoom);
    PreviewEnabled = true;
    vsPrinter1->setPreview(true);
    // A live preview usually follows an edit, so it marks the data as changed. Code that merely
    // loads a line has to restore the flag, as edtDisplay_Change does.
    m_dataChanged = true;
}

/*
 * Runs a window that manages the age classes of an event together with a discipline of each class,
 * and can copy one event's structure to another or shift its birth years. Numbered boxes hold the
 * keys and fields; changing the event, race filter, race or sex box runs a handler that updates
 * the combos and, where needed, the grid. Grid rows and stored records both reach the panel
 * through showRow, and SaveMask takes the way back through an AgeClassMask. The build methods must
 * fill edtDisplay before connectControls runs, and m_events must be set before box 3 changes.
 */
#include "eventdata/frmPrefsKL.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/logsink.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "eventdata/ageclasses.h"
#include "eventdata/eventchoice.h"
#include "eventdata/eventstructure.h"
#include "eventdata/vordefdateien.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/shownevent.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Evaluated for the base constructor, before the window has any members of its own, hence a free
// function.
frmStammdaten::Config klConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Altersklassen verwalten");
    c.section = QStringLiteral("KL");
    c.definitionFileKind = true;
    return c;
}

// Used twice: as the filter's first row, with key 0, and as the text shown when no race belongs to
// the filter key.
const QString kAllRaces = QStringLiteral("Alle Läufe anzeigen");

// Builds a combo of one visible text and one hidden key. Handlers read the key of the chosen row
// through cell() with the name given as keyColumn.
widgets::DataCombo *keyedCombo(const QString &name, const QString &textColumn, const QString &keyColumn,
                               QWidget *parent)
{
    auto *combo = new widgets::DataCombo(parent);
    combo->setObjectName(name);
    combo->setColumns({textColumn, keyColumn});
    combo->setColumnVisible(keyColumn, false);
    return combo;
}

} // namespace

frmPrefsKL::frmPrefsKL(QWidget *parent) : frmStammdaten(klConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsKL"));
    buildEventFrame();

    dbgKL = new widgets::DataGrid(this);
    dbgKL->setObjectName(QStringLiteral("dbgKL"));
    // The window has room for its panels in a main window of 1024 by 700 points.
    dbgKL->setMinimumSize(900, 150);
    dbgKL->setMaximumHeight(150);
    content()->addWidget(dbgKL, 1);
    setMainGrid(dbgKL);

    // Both panels enter their boxes in edtDisplay. connectControls, the event list and the mask
    // below fetch them with at(), which throws if a box is missing.
    buildEditPanel();
    buildCopyPanel();

    addRecordCommands();

    connectControls();
    // Created after the three event combos, which it receives, and before anything writes box 3,
    // since eventKeyChanged asks it for its count.
    m_events = new EventList(this, {cboVeranstaltung, cboVonVeranstaltung, cboNachVeranstaltung}, {});
    // A deleted event: no event chosen, as when none is current; the copy
    // asks for its events again.
    m_events->watchChoice(cboVeranstaltung, edtDisplay.at(3), [this] { setBox(3, QStringLiteral("0")); });
    // The init captures give each lambda its own combo and index. C++17 does not allow structured
    // bindings to be captured directly, and references would dangle once the loop is over.
    for (const auto &[combo, index] : {std::pair{cboVonVeranstaltung, 9}, std::pair{cboNachVeranstaltung, 10}})
        m_events->watchChoice(combo, edtDisplay.at(index), [this, combo = combo, index = index] {
            combo->setText(QString());
            setBox(index, QString());
        });
    QList<QLineEdit *> mask;
    // The boxes that count as the user's input. Left out are the event (3), the race filter (11),
    // the copy's events (9, 10) and the keys of class and discipline (8, 13), which code alone
    // writes.
    for (int index : {0, 1, 2, 4, 5, 6, 7, 12, 14, 15})
        mask << edtDisplay.at(index);
    mask << edtDI_Kz << edtDI_Besch;
    watchMask(
        mask, [this] { return SaveMask(); }, [this] { ShowGridRow(); }, [this] { return showStoredClass(); });
    // The panel and the copy panel hold a class and a log of the event shown:
    // another event empties them (its lists and grid are read before).
    ShownEvent::of(this)->follow([this] { showNoClass(); });

    // Form_Load
    step([&] {
        // A file without events says what is missing and where it is made.
        if (!FillComboVeranstaltung())
            showCreateEventMessage();
    });
    step([&] {
        if (!LoadVordefKlassen(*cboKlassenliste))
            ui::MsgBox(QStringLiteral("Klassenliste konnte nicht geladen werden!"), ui::OkOnly | ui::Information);
    });
    step([&] {
        if (!LoadVordefDiszipline(*cboDisziplin))
            ui::MsgBox(QStringLiteral("Disziplinliste konnte nicht geladen werden!"), ui::OkOnly | ui::Information);
    });
    step([&] { FillComboGeschlecht(); });
    // The grid gets its columns before the layout is loaded in the step after it.
    step([&] { InitGridKL(); });
    step([&] {
        widgets::RedrawOff redraw(*dbgKL);
        LoadFormLayout();
    });
}

// Builds the top line: event and race filter with their hidden keys, the button for the copy
// panel, and the two buttons that shift birth years.
void frmPrefsKL::buildEventFrame()
{
    auto *ssfVeranstaltung = new QGroupBox(this);
    ssfVeranstaltung->setObjectName(QStringLiteral("ssfVeranstaltung"));
    auto *row = new QHBoxLayout(ssfVeranstaltung);
    cboVeranstaltung = keyedCombo(QStringLiteral("cboVeranstaltung_0"), QStringLiteral("Beschreibung"),
                                  QStringLiteral("REF"), ssfVeranstaltung);
    cboLaufFilter = keyedCombo(QStringLiteral("cboLauf_0"), QStringLiteral("Beschreibung"), QStringLiteral("REF"),
                               ssfVeranstaltung);
    row->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), ssfVeranstaltung));
    row->addWidget(cboVeranstaltung, 2);
    row->addWidget(new QLabel(QStringLiteral("Lauf:"), ssfVeranstaltung));
    row->addWidget(cboLaufFilter, 1);
    auto *cmdCopy = namedButton(QStringLiteral("cmdCopy"), QStringLiteral("&kopieren"), ssfVeranstaltung);
    row->addWidget(cmdCopy);
    // The copy panel does not exist yet at this point; the lambda reads the member at the click,
    // when the constructor is long done. The panel is in no layout, so it has to be brought to its
    // size before it is shown.
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        sspKopieren->adjustSize();
        PRJ_ShowPanel(sspKopieren, this);
    });
    // Box 3 is the key of the event shown, box 11 the key of the race filter, where 0 stands for
    // all races.
    for (int index : {3, 11}) {
        edtDisplay[index] = hiddenKeyBox(index, ssfVeranstaltung);
    }
    auto *top = new QHBoxLayout();
    top->addWidget(ssfVeranstaltung, 1);
    auto *ssfJahrgang = new QGroupBox(QStringLiteral("Jahrgänge korigieren:"), this);
    ssfJahrgang->setObjectName(QStringLiteral("ssfJahrgang"));
    auto *years = new QHBoxLayout(ssfJahrgang);
    const auto shift = buttonRow(
        ssfJahrgang, years,
        {{QStringLiteral("cmdMinus"), QStringLiteral("-")}, {QStringLiteral("cmdPlus"), QStringLiteral("+")}});
    // The procedure name is passed along only for the title of an error message; the sign decides
    // the direction.
    connect(shift[0], &QPushButton::clicked, this, [this] { shiftYears(-1, QStringLiteral("cmdMinus_Click")); });
    connect(shift[1], &QPushButton::clicked, this, [this] { shiftYears(1, QStringLiteral("cmdPlus_Click")); });
    top->addWidget(ssfJahrgang);
    content()->addLayout(top);
}

// Lays the panel out on eight columns, that is four pairs of label and control per line. Each box
// is also entered in edtDisplay under the number by which the rest of the class addresses it.
void frmPrefsKL::buildEditPanel()
{
    QWidget *panel = editPanel();
    auto *grid = new QGridLayout(panel);
    auto newBox = [&](int index) {
        auto *b = new widgets::KeyBox(index, panel);
        b->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
        edtDisplay[index] = b;
        return b;
    };
    // The column given is the label's; the control goes one to the right. Column 4 for
    // "Meisterzeit:" thus puts the box into column 5.
    auto labelled = [&](const QString &label, QWidget *control, int row, int column) {
        grid->addWidget(new QLabel(label, panel), row, column);
        grid->addWidget(control, row, column + 1);
    };

    cboLaufEdit = keyedCombo(QStringLiteral("cboLauf_1"), QStringLiteral("Beschreibung"), QStringLiteral("REF"), panel);
    cboGeschlecht =
        keyedCombo(QStringLiteral("cboGeschlecht"), QStringLiteral("Geschlecht"), QStringLiteral("Kz"), panel);
    labelled(QStringLiteral("Lauf"), cboLaufEdit, 0, 0);
    labelled(QStringLiteral("Geschlecht:"), cboGeschlecht, 0, 2);
    // Wide enough for the request shown for a new class.
    cboGeschlecht->setMinimumWidth(
        cboGeschlecht->fontMetrics().horizontalAdvance(QStringLiteral("Geschlecht angeben!")) + 40);
    labelled(QStringLiteral("Meisterzeit:"), newBox(15), 0, 4);
    labelled(QStringLiteral("SoWe:"), newBox(14), 0, 6);
    cboKlassenliste = new widgets::DataCombo(panel);
    cboKlassenliste->setObjectName(QStringLiteral("cboKlassenliste"));
    cboKlassenliste->setColumns({QStringLiteral("Kurzzeichen"), QStringLiteral("Beschreibung"), QStringLiteral("M/W"),
                                 QStringLiteral("Von"), QStringLiteral("Bis")});
    cboKlassenliste->setDisplayColumn(QStringLiteral("Beschreibung"));
    grid->addWidget(new QLabel(QStringLiteral("Vordefinierte Altersklassen:"), panel), 1, 0, 1, 2);
    // Starts at column 2 and spans six columns, up to the end of the eight, beside a label that
    // takes the first two.
    grid->addWidget(cboKlassenliste, 1, 2, 1, 6);
    labelled(QStringLiteral("Jahrgang (von)"), newBox(5), 2, 0);
    labelled(QStringLiteral("Jahrgang (bis)"), newBox(6), 2, 2);
    labelled(QStringLiteral("AK (kurz):"), newBox(1), 2, 4);
    labelled(QStringLiteral("AK (lang):"), newBox(2), 2, 6);
    labelled(QStringLiteral("Startgeld:"), newBox(7), 3, 0);
    labelled(QStringLiteral("Sort. Index"), newBox(12), 3, 2);

    auto *ssfDisziplin = new QGroupBox(panel);
    ssfDisziplin->setObjectName(QStringLiteral("ssfDisziplin"));
    auto *disciplines = new QGridLayout(ssfDisziplin);
    edtDI_Kz = new QLineEdit(ssfDisziplin);
    edtDI_Kz->setObjectName(QStringLiteral("edtDI_Kz"));
    edtDI_Kz->setMaxLength(10);
    edtDI_Besch = new QLineEdit(ssfDisziplin);
    edtDI_Besch->setObjectName(QStringLiteral("edtDI_Besch"));
    edtDI_Besch->setMaxLength(80);
    cboDisziplin = new widgets::DataCombo(ssfDisziplin);
    cboDisziplin->setObjectName(QStringLiteral("cboDisziplin"));
    cboDisziplin->setColumns({QStringLiteral("Kurzzeichen"), QStringLiteral("Beschreibung")});
    cboDisziplin->setDisplayColumn(QStringLiteral("Beschreibung"));
    disciplines->addWidget(new QLabel(QStringLiteral("Vordefinierte Diszipline:"), ssfDisziplin), 0, 0);
    disciplines->addWidget(cboDisziplin, 0, 1, 1, 3);
    disciplines->addWidget(new QLabel(QStringLiteral("Kurzzeichen:"), ssfDisziplin), 1, 0);
    disciplines->addWidget(edtDI_Kz, 1, 1);
    disciplines->addWidget(new QLabel(QStringLiteral("Disziplin:"), ssfDisziplin), 1, 2);
    disciplines->addWidget(edtDI_Besch, 1, 3);
    disciplines->setColumnStretch(3, 1);
    grid->addWidget(ssfDisziplin, 4, 0, 1, 8);

    // Race key, class key, sex code and discipline key. The user never sees them: they are filled
    // from combos, grid rows and saves, and are locked and hidden for that reason.
    for (int index : {0, 8, 4, 13}) {
        auto *b = newBox(index);
        b->setLocked(true);
        b->hide();
    }
    // Ties each box to the database field it is stored in, so box 5 is limited by
    // "Altersklasse.KL_JGvon". A new input box of the class needs an entry here too.
    const std::pair<int, const char *> limits[] = {
        {1, "KL_Kz"},        {2, "KL_Beschreibung"}, {5, "KL_JGvon"},     {6, "KL_JGbis"},
        {7, "KL_Startgeld"}, {12, "KL_SortIndex"},   {14, "KL_SonderKz"}, {15, "KL_MeisterZeit"},
    };
    for (const auto &[index, field] : limits)
        limitToField(edtDisplay.at(index), QStringLiteral("Altersklasse.") + QString::fromUtf8(field));
    limitToField(edtDI_Kz, QStringLiteral("Disziplin.DI_Kz"));
    limitToField(edtDI_Besch, QStringLiteral("Disziplin.DI_Besch"));
}

// Builds the panel for copying an event, hidden until cmdCopy shows it. It is a child of the
// window but in none of its layouts, so it lies above the other controls.
void frmPrefsKL::buildCopyPanel()
{
    sspKopieren = new QFrame(this);
    sspKopieren->setObjectName(QStringLiteral("sspKopieren"));
    sspKopieren->setFrameShape(QFrame::Panel);
    sspKopieren->setFrameShadow(QFrame::Raised);
    // Without a background of its own the controls underneath would show through.
    sspKopieren->setAutoFillBackground(true);
    auto *grid = new QGridLayout(sspKopieren);
    auto *caption = new QLabel(QStringLiteral("Veranstaltung kopieren"), sspKopieren);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    grid->addWidget(caption, 0, 0, 1, 2);
    cboVonVeranstaltung = keyedCombo(QStringLiteral("cboVeranstaltung_2"), QStringLiteral("Beschreibung"),
                                     QStringLiteral("REF"), sspKopieren);
    cboNachVeranstaltung = keyedCombo(QStringLiteral("cboVeranstaltung_3"), QStringLiteral("Beschreibung"),
                                      QStringLiteral("REF"), sspKopieren);
    grid->addWidget(new QLabel(QStringLiteral("Veranstaltung (VON)"), sspKopieren), 1, 0);
    grid->addWidget(cboVonVeranstaltung, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Veranstaltung (NACH)"), sspKopieren), 2, 0);
    grid->addWidget(cboNachVeranstaltung, 2, 1);
    // Box 9 holds the event copied from, box 10 the event copied to.
    for (int index : {9, 10}) {
        edtDisplay[index] = hiddenKeyBox(index, sspKopieren);
    }
    dbgOutput = new widgets::DataGrid(sspKopieren);
    dbgOutput->setObjectName(QStringLiteral("dbgOutput"));
    dbgOutput->setMinimumSize(560, 200);
    // A single column without header is enough, since the grid serves as a log with one text per
    // line.
    dbgOutput->addColumn(QString()).setWidth(8000);
    dbgOutput->setColumnHeaders(false);
    widgets::installLogColouring(*dbgOutput);
    grid->addWidget(dbgOutput, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(sspKopieren, buttons,
                                {{QStringLiteral("cmdKopieren"), QStringLiteral("&Kopieren")},
                                 {QStringLiteral("cmdAbbrechen"), QStringLiteral("&Abbrechen")}});
    grid->addLayout(buttons, 4, 0, 1, 2);
    sspKopieren->hide();

    // The copy's event keys trigger nothing when they change; cmdKopieren_Click reads them when
    // the copy starts.
    connect(cboVonVeranstaltung, &widgets::DataCombo::chosen, this,
            [this](int) { setBox(9, cboVonVeranstaltung->cell(QStringLiteral("REF"))); });
    connect(cboNachVeranstaltung, &widgets::DataCombo::chosen, this,
            [this](int) { setBox(10, cboNachVeranstaltung->cell(QStringLiteral("REF"))); });
    connect(made[0], &QPushButton::clicked, this, [this] { cmdKopieren_Click(); });
    connect(made[1], &QPushButton::clicked, this, [this] { PRJ_HidePanel(sspKopieren); });
}

// Connects the finished controls. Choices in combos mostly just write a key into a box, and the
// box's handler does the rest, so a key set by code and one chosen by the user take the same path.
void frmPrefsKL::connectControls()
{
    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    watchRecordChoice(cboVeranstaltung, [this] { setBox(3, cboVeranstaltung->cell(QStringLiteral("REF"))); });
    watchRecordChoice(cboLaufFilter, [this] { setBox(11, cboLaufFilter->cell(QStringLiteral("REF"))); });
    connect(cboLaufEdit, &widgets::DataCombo::chosen, this, [this](int) { editRaceChosen(); });
    // Writing the code runs sexCodeChanged, which sets the combo's text from it.
    connect(cboGeschlecht, &widgets::DataCombo::chosen, this,
            [this](int) { setBox(4, cboGeschlecht->cell(QStringLiteral("Kz"))); });
    connect(cboKlassenliste, &widgets::DataCombo::chosen, this, [this](int) { predefinedClassChosen(); });
    connect(cboDisziplin, &widgets::DataCombo::chosen, this, [this](int) { predefinedDisciplineChosen(); });
    // Boxes 5 and 6 are the birth years. editingFinished comes on Enter or when the focus leaves,
    // so a year is not completed while it is still being typed.
    for (int index : {5, 6}) {
        QLineEdit *year = edtDisplay.at(index);
        connect(year, &QLineEdit::editingFinished, this, [this, year] { birthYearLeft(year); });
    }
    // A click on the row the panel holds keeps what was typed into it.
    connect(dbgKL, &widgets::DataGrid::clicked, this, [this] {
        if (!hasTypedInput())
            step([&] { ShowGridRow(); });
    });
    // Unlike the click above, a change of row always shows the new row, since the panel then no
    // longer belongs to it.
    connect(dbgKL, &widgets::DataGrid::rowColChanged, this, [this](int) { step([&] { ShowGridRow(); }); });
    connect(dbgKL, &widgets::DataGrid::headClicked, this, [this](int column) { step([&] { sortGrid(column); }); });
}

QString frmPrefsKL::box(int index) const
{
    return edtDisplay.at(index)->text();
}

void frmPrefsKL::setBox(int index, const QString &text)
{
    edtDisplay.at(index)->setText(text);
    // A long class name shows from its start.
    edtDisplay.at(index)->setCursorPosition(0);
}

// Empty or non-numeric text gives 0, so an unset key and the key "0" look alike to callers.
qint32 frmPrefsKL::boxNumber(int index) const
{
    const QString t = box(index);
    return isNumericText(t) ? PRJ_NzLong(t) : 0;
}

// Reads the event list anew for all three combos it serves. False means the file holds no event,
// which the constructor answers with a message.
bool frmPrefsKL::FillComboVeranstaltung()
{
    m_events->read();
    return m_events->count() > 0;
}

// Fills the race filter and the race choice of the panel from one query. Only the filter gets the
// row for all races: a class must be filed under a real race.
void frmPrefsKL::FillComboLauf(qint32 eventKey)
{
    cboLaufFilter->removeAll();
    cboLaufEdit->removeAll();
    cboLaufFilter->addRow({kAllRaces, QStringLiteral("0")});
    dao::QueryDef q = storedQuery("pS_LA_GetBy_VARef");
    q.setParameter(QStringLiteral("iVA_REF"), eventKey);
    for (dao::Recordset rs = q.openRecordset(); !rs.eof(); rs.moveNext()) {
        const QStringList row{rs.field(QStringLiteral("LA_Name")).toString(),
                              rs.field(QStringLiteral("LA_REF")).toString()};
        cboLaufFilter->addRow(row);
        cboLaufEdit->addRow(row);
    }
    // A race of the previous event must not go on filtering. If the filter was set, this change
    // runs raceFilterKeyChanged and with it a refill; if it was "0" already, nothing runs, and the
    // caller has to fill the grid itself.
    setBox(11, QStringLiteral("0"));
}

// Texts and codes must match those in sexCodeChanged, which turns the code back into the text.
void frmPrefsKL::FillComboGeschlecht()
{
    cboGeschlecht->removeAll();
    cboGeschlecht->addRow({QStringLiteral("männlich"), QStringLiteral("m")});
    cboGeschlecht->addRow({QStringLiteral("weiblich"), QStringLiteral("w")});
}

// Creates one column per entry of kAgeClassColumns, so a column's number is its index in that
// table and the klcol constants fit. A grid whose first caption is already the table's is left as
// it is.
void frmPrefsKL::InitGridKL()
{
    if (dbgKL->columnCount() > 0 && dbgKL->column(0).caption() == QString::fromLatin1(kAgeClassColumns[0].caption))
        return;
    widgets::RedrawOff redraw(*dbgKL);
    PU_SetGridLayout(*dbgKL);
    PU_InitGrid(*dbgKL);
    dbgKL->removeColumns();
    for (int c = 0; c < kAgeClassColumnCount; ++c) {
        // The fee's caption is the only one not taken from the table; feeCaption() supplies it at
        // run time.
        const QString caption = c == klcol::Fee ? feeCaption() : QString::fromUtf8(kAgeClassColumns[c].caption);
        widgets::GridColumn column = dbgKL->addColumn(caption, QString::fromLatin1(kAgeClassColumns[c].field));
        // The columns from Fee through DiBesch stand right, SonderKz left and the remaining ones
        // centred.
        column.setAlignment(c >= klcol::Fee && c <= klcol::DiBesch ? widgets::Alignment::Right
                            : c == klcol::SonderKz                 ? widgets::Alignment::Left
                                                                   : widgets::Alignment::Center);
    }
    // Class, race and discipline keys are hidden but stay readable; showRow and moveGridTo depend
    // on them.
    for (int c : {klcol::KlRef, klcol::LaRef, klcol::DiRef})
        dbgKL->column(c).setVisible(false);
}

// Shows the rows for the event in box 3 and the race in box 11, so both boxes must be up to date
// before the call. It does not select a row itself.
void frmPrefsKL::FillGridKL()
{
    widgets::RedrawOff redraw(*dbgKL);
    dbgKL->removeAll();
    for (const QStringList &row : ageClassGridRows(boxNumber(3), boxNumber(11)))
        dbgKL->addRow(row);
}

// Sorts by reading the rows again in the order of the clicked column's field. Hidden columns and
// those without a field are ignored. The order is not remembered: the next FillGridKL passes no
// field and returns to the usual one.
void frmPrefsKL::sortGrid(int column)
{
    const QString field = dbgKL->column(column).field();
    if (field.isEmpty() || !dbgKL->column(column).isVisible())
        return;
    widgets::RedrawOff redraw(*dbgKL);
    // Read before the grid is emptied, so a read that fails leaves the old rows standing.
    const auto rows = ageClassGridRows(boxNumber(3), boxNumber(11), field);
    dbgKL->removeAll();
    for (const QStringList &row : rows)
        dbgKL->addRow(row);
}

void frmPrefsKL::Form_Activate()
{
    frmStammdaten::Form_Activate();
    // Typing in the panel keeps its event until it is stored or dropped.
    step([&] { m_events->followCurrent([&](const QString &current) { setBox(3, current); }); });
    // Needed even if the event stays the same: setting box 3 to the text it already has runs no
    // handler and would leave old rows in the grid.
    step([&] { FillGridKL(); });
}

// Only these four boxes have something depending on them. The others, including the keys 8 and 13,
// can be written without further effect.
void frmPrefsKL::edtDisplay_Change(int index)
{
    switch (index) {
    case 3:
        step([&] { eventKeyChanged(); });
        break;
    case 11:
        step([&] { raceFilterKeyChanged(); });
        break;
    case 0:
        step([&] { editRaceKeyChanged(); });
        break;
    case 4:
        step([&] { sexCodeChanged(); });
        break;
    default:
        break;
    }
}

// Brings the window to the event in box 3. The races come before the grid, because FillComboLauf
// resets the filter that FillGridKL reads: going from event 4 with race 12 to event 5, the grid is
// read for 5 and 0, not for 5 and 12.
void frmPrefsKL::eventKeyChanged()
{
    const QString key = box(3).trimmed();
    if (key == QStringLiteral("0")) {
        cboVeranstaltung->setText(kAllEvents);
        // No event: no race of the one shown before to file a class under.
        FillComboLauf(0);
        return;
    }
    const std::optional<EventNames> event = eventNames(PRJ_NzLong(key));
    if (!event) {
        cboVeranstaltung->setText(kUnknownKey);
        // A file without events was said at the load, in one box.
        if (m_events->count() > 0)
            showChooseEventMessage();
        return;
    }
    cboVeranstaltung->setText(event->name);
    FillComboLauf(PRJ_NzLong(key));
    FillGridKL();
}

// Shows the filter's name and reads the grid for it. An empty key is passed over, and one without
// a stored race, as 0 is meant to be, shows the text for all races.
void frmPrefsKL::raceFilterKeyChanged()
{
    const QString key = box(11).trimmed();
    if (key.isEmpty())
        return;
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(boxNumber(11));
        cboLaufFilter->setText(race.eof() ? kAllRaces : race.field(QStringLiteral("LA_Name")).toString());
    });
    FillGridKL();
}

// Shows the name of the race in box 0. Empty, 0 and keys without a record give kUnknownKey, while
// a negative key leaves the text alone. Callers that want another text must set it after writing
// the box.
void frmPrefsKL::editRaceKeyChanged()
{
    const QString key = box(0).trimmed();
    if (key.isEmpty()) {
        cboLaufEdit->setText(kUnknownKey);
        return;
    }
    const qint32 value = boxNumber(0);
    if (value < 0)
        return;
    QString text = kUnknownKey;
    if (value > 0) {
        const dao::Recordset race = DB_LA_GetByIndex(value);
        if (!race.eof())
            text = race.field(QStringLiteral("LA_Name")).toString();
    }
    cboLaufEdit->setText(text);
}

// Only the exact codes "m" and "w" have a name. Anything else, an empty box included, turns the
// combo into a request to state the sex.
void frmPrefsKL::sexCodeChanged()
{
    const QString code = box(4).trimmed();
    if (code == QStringLiteral("m"))
        cboGeschlecht->setText(QStringLiteral("männlich"));
    else if (code == QStringLiteral("w"))
        cboGeschlecht->setText(QStringLiteral("weiblich"));
    else
        cboGeschlecht->setText(QStringLiteral("Geschlecht angeben!"));
}

// The race key is written first because the next sort index is asked for by the race in box 0.
void frmPrefsKL::editRaceChosen()
{
    setBox(0, cboLaufEdit->cell(QStringLiteral("REF")));
    step([&] { setBox(12, QString::number(GetNextAKSortIdx(boxNumber(0)))); });
    if (cboKlassenliste->isEnabled())
        cboKlassenliste->setFocus();
}

// Completes a typed birth year, measured against the year of the application's clock service. The
// text is replaced only if it differs, so a complete year causes no change.
void frmPrefsKL::birthYearLeft(QLineEdit *year)
{
    const QString full = fullBirthYearText(year->text(), ui::services().now().date().year());
    if (full != year->text())
        year->setText(full);
}

// Collects the cells of the whole row, hidden keys included, because showRow picks them by column
// number. Without a current row the panel stays as it is.
void frmPrefsKL::ShowGridRow()
{
    const int row = dbgKL->currentRow();
    if (row < 0)
        return;
    QStringList cells;
    for (int column = 0; column < kAgeClassColumnCount; ++column)
        cells << dbgKL->cellText(row, column);
    showRow(cells);
}

// Shows the class of box 8 with the discipline of box 13 as the database holds them now. False,
// with the panel unchanged, means that no class is held or that it no longer exists.
bool frmPrefsKL::showStoredClass()
{
    if (boxNumber(8) <= 0)
        return false;
    std::optional<QStringList> cells = storedAgeClassRow(boxNumber(8), boxNumber(13));
    if (!cells)
        return false;
    // A discipline no longer of the class stays as the panel holds it: a save stores it anew.
    if ((*cells)[klcol::DiRef].isEmpty()) {
        (*cells)[klcol::DiRef] = box(13);
        (*cells)[klcol::DiKz] = edtDI_Kz->text();
        (*cells)[klcol::DiBesch] = edtDI_Besch->text();
    }
    showRow(*cells);
    return true;
}

// The one way a row gets into the panel, from the grid or from the database. The cells must be in
// the order of the klcol constants; value() yields empty text for a cell that is not there.
void frmPrefsKL::showRow(const QStringList &cells)
{
    auto cell = [&](int column) { return cells.value(column); };
    setBox(0, cell(klcol::LaRef));
    setBox(8, cell(klcol::KlRef));
    // Must follow the write to box 0, whose handler sets the combo from its own lookup; the name
    // from the row is the one to remain.
    cboLaufEdit->setText(cell(klcol::LaName));
    setBox(1, cell(klcol::Kz));
    setBox(2, cell(klcol::Besch));
    setBox(4, cell(klcol::Sex));
    setBox(5, cell(klcol::JgVon));
    setBox(6, cell(klcol::JgBis));
    setBox(7, cell(klcol::Fee));
    setBox(12, cell(klcol::Sort));
    setBox(13, cell(klcol::DiRef));
    setBox(14, cell(klcol::SonderKz));
    setBox(15, cell(klcol::MeisterZeit));
    edtDI_Kz->setText(cell(klcol::DiKz));
    edtDI_Besch->setText(cell(klcol::DiBesch));
    // The predefined lists are templates and not part of the row, so an earlier choice must not
    // stand beside another class.
    cboKlassenliste->setText(QString());
    cboDisziplin->setText(QString());
    maskShown();
}

// Empties the panel for a new class. With the keys in boxes 8 and 13 gone, the next save no longer
// points to an existing record. Box 0 is left out on purpose: the next class goes under the same
// race.
void frmPrefsKL::ClearMask()
{
    for (int index : {8, 1, 2, 4, 5, 6, 7, 12, 13, 14, 15})
        setBox(index, QString());
    edtDI_Kz->clear();
    edtDI_Besch->clear();
    // Also when the code was empty already: the panel asks for the sex of the new class.
    sexCodeChanged();
    maskShown();
}

void frmPrefsKL::showNoClass()
{
    ClearMask();
    // The race too: a new class is filed under a race of the event shown.
    setBox(0, QString());
    // Emptying box 0 may have made editRaceKeyChanged write kUnknownKey here; with no class shown
    // the field is to be blank.
    cboLaufEdit->setText(QString());
    // Called a second time because box 0 belongs to the watched input and was changed after the
    // call inside ClearMask.
    maskShown();
    PRJ_HidePanel(sspKopieren);
    dbgOutput->removeAll();
}

void frmPrefsKL::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        ClearMask();
        break;
    case Speichern:
        SaveMask();
        break;
    case Loeschen:
        deleteClass();
        break;
    default:
        break;
    }
}

// Fills the panel from a predefined class and keeps the keys, so it can also overwrite the values
// of the class being edited.
void frmPrefsKL::predefinedClassChosen()
{
    step([&] { setBox(1, cboKlassenliste->cell(QStringLiteral("Kurzzeichen"))); });
    step([&] { setBox(2, cboKlassenliste->cell(QStringLiteral("Beschreibung"))); });
    step([&] { setBox(4, cboKlassenliste->cell(QStringLiteral("M/W"))); });
    // The list holds ages, the panel birth years, so the same entry gives other years when the
    // calendar year changes.
    const BirthYears years =
        birthYearsOfAges(cboKlassenliste->cell(QStringLiteral("Von")), cboKlassenliste->cell(QStringLiteral("Bis")),
                         ui::services().now().date().year());
    setBox(5, QString::number(years.from));
    setBox(6, QString::number(years.to));
    // The fee is not in the predefined list and has to be entered by hand, so the focus goes
    // there.
    edtDisplay.at(7)->setFocus();
    // The sort index continues that of a race, so without a race it is left alone until
    // editRaceChosen supplies it.
    if (boxNumber(0) > 0)
        step([&] { setBox(12, QString::number(GetNextAKSortIdx(boxNumber(0)))); });
}

void frmPrefsKL::predefinedDisciplineChosen()
{
    edtDI_Kz->setText(cboDisziplin->cell(QStringLiteral("Kurzzeichen")));
    edtDI_Besch->setText(cboDisziplin->cell(QStringLiteral("Beschreibung")));
}

namespace {

// The panel's boxes and the fields of the class they hold. The special code and
// record time are not written back: normalising leaves them as typed.
const std::pair<int, QString AgeClassMask::*> kMaskBoxes[] = {
    {8, &AgeClassMask::klRef}, {0, &AgeClassMask::laRef},  {12, &AgeClassMask::sortIndex}, {1, &AgeClassMask::kz},
    {2, &AgeClassMask::besch}, {4, &AgeClassMask::sex},    {5, &AgeClassMask::jgVon},      {6, &AgeClassMask::jgBis},
    {7, &AgeClassMask::fee},   {13, &AgeClassMask::diRef},
};

} // namespace

// Collects the panel as text, without any checking. kMaskBoxes drives both directions, so a field
// added there is read here and written back by showMask.
AgeClassMask frmPrefsKL::mask() const
{
    AgeClassMask m;
    for (const auto &[index, field] : kMaskBoxes)
        m.*field = box(index);
    // These two are read but stand outside the table, which keeps showMask from writing them back.
    m.sonderKz = box(14);
    m.meisterZeit = box(15);
    m.diKz = edtDI_Kz->text();
    m.diBesch = edtDI_Besch->text();
    return m;
}

void frmPrefsKL::showMask(const AgeClassMask &m)
{
    for (const auto &[index, field] : kMaskBoxes)
        setBox(index, m.*field);
    edtDI_Kz->setText(m.diKz);
    edtDI_Besch->setText(m.diBesch);
}

// Tells whether the race in box 0 still exists and belongs to the event shown. Race 12 of event 4
// is refused while box 3 holds 5. With box 3 at 0 a race filed under a real event does not match
// either, so saving needs a chosen event.
bool frmPrefsKL::raceOfShownEvent() const
{
    const qint32 race = boxNumber(0);
    if (race <= 0)
        return false;
    const dao::Recordset stored = DB_LA_GetByIndex(race);
    return !stored.eof() && PRJ_NzLong(stored.field(QStringLiteral("VA_REF"))) == boxNumber(3);
}

// Saves in a fixed order: merge with the stored row, check the race, normalise, store the class,
// store the discipline, then refresh. False means that the command did not finish, even if the
// class itself is stored already.
bool frmPrefsKL::SaveMask()
{
    // What the user changed goes onto the class as the file holds it now.
    followStoredRow();
    // A class is filed under a race of the event shown, never elsewhere.
    bool raceShown = false;
    // The flag starts as false, so a lookup that does not complete counts as no race and nothing
    // is saved.
    step([&] { raceShown = raceOfShownEvent(); });
    if (!raceShown) {
        ui::MsgBox(QStringLiteral("Bitte einen Lauf auswählen!"), ui::OkOnly | ui::Information);
        cboLaufEdit->setFocus();
        return false;
    }
    AgeClassMask m = mask();
    NormalizeMask(m);
    // Shown before storing, so the user sees the normalised values even if the save is then
    // refused.
    showMask(m);
    qint32 klRef = 0;
    if (!SaveAltersklasse(m, klRef))
        return false; // grid and panel stay as the user left them
    qint32 diRef = 0;
    try {
        // The discipline needs the class key, which for a new class exists only after
        // SaveAltersklasse has handed it back in klRef.
        if (!SaveDisziplin(m, klRef, diRef))
            return false;
    } catch (const AppError &) {
        // the class is stored; the discipline's refusal ends the command
        return false;
    }
    // With both keys in the panel, a second save changes these records instead of adding new ones.
    setBox(8, QString::number(klRef));
    setBox(13, QString::number(diRef));
    FillGridKL();
    // The refill does not select a row, so the saved class is made current here.
    moveGridTo(klRef);
    // The panel holds what is stored now, also when the race filter hides its row.
    maskShown();
    return true;
}

// Makes the first row of the class current. If the class has several rows, the later ones are not
// considered; if the filter hides it, the selection is left alone.
void frmPrefsKL::moveGridTo(qint32 klRef)
{
    widgets::RedrawOff redraw(*dbgKL);
    const QString key = QString::number(klRef);
    for (int row = 0; row < dbgKL->rowCount(); ++row) {
        if (dbgKL->cellText(row, klcol::KlRef) == key) {
            dbgKL->setCurrentRow(row);
            return;
        }
    }
}

void frmPrefsKL::deleteClass()
{
    if (!confirmDeleteOfMarkedRow())
        return;
    // The panel's keys, that is the row last shown, not the marked rows.
    step([&] { doDelete(boxNumber(13), boxNumber(8)); });
    // A step of its own, so the grid shows what the database holds after the delete, whatever its
    // result was.
    step([&] { FillGridKL(); });
}

void frmPrefsKL::SaveVordefDatei()
{
    KL_SaveVordefDatei(PRJ_NzLong(box(3)));
}

// Copies the structure of the event in box 9 to the event in box 10, logging as it goes, then
// reports the outcome and refreshes what the window shows. The log is emptied first, so it holds
// one run only.
void frmPrefsKL::cmdKopieren_Click()
{
    dbgOutput->removeAll();
    qint32 source = 0;
    qint32 target = 0;
    try {
        // Both events must be chosen; keys are read in full 32 bits.
        const auto key = [&](int index) {
            if (!isNumericText(box(index)))
                throw AppError(err::TypeMismatch, QStringLiteral("frmPrefsKL"),
                               QStringLiteral("Typen unverträglich: keine Veranstaltung gewählt"));
            return PRJ_NzLong(box(index));
        };
        // The source is checked first. An empty box throws and ends the attempt with a single
        // message, even when both events are missing.
        source = key(9);
        target = key(10);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("frmPrefsKL - cmdKopieren"));
        return;
    }
    // The callback runs while the copy is under way and the event loop is not. repaint() draws
    // each line at once, whereas update() would wait until the copy is over.
    const StructureCopy copy = copyEventStructure(source, target, [this](const QString &line) {
        dbgOutput->addRow(QStringList{line});
        dbgOutput->repaint();
    });
    const CopyOutcome outcome = copy.outcome;
    if (outcome == CopyOutcome::Failed)
        return;
    // The refused lines are appended after the arg() calls, so a percent sign in a record's text
    // cannot be taken for a placeholder.
    if (outcome == CopyOutcome::NoData)
        ui::MsgBox(QStringLiteral("Keine Daten zum kopieren gefunden!"), ui::OkOnly | ui::Critical);
    else if (copy.refused() == 0)
        ui::MsgBox(QStringLiteral("Daten kopiert!"), ui::OkOnly | ui::Information);
    else // one box for the whole copy; the refused rows stay named in the log
        ui::MsgBox(QStringLiteral("Kopieren mit abgewiesenen Datensätzen!\r\rDatensätze: %1 gelesen, %2 kopiert, "
                                  "%3 abgewiesen.\r\r")
                           .arg(copy.read)
                           .arg(copy.copied)
                           .arg(copy.refused()) +
                       linesForBox(copy.refusedLines),
                   ui::OkOnly | ui::Exclamation);
    // New races of the event shown become choosable at once.
    if (outcome == CopyOutcome::Copied && target == boxNumber(3))
        step([&] { FillComboLauf(target); });
    // Also runs when there was nothing to copy, or when the target is not the event shown; only a
    // failed copy returns before this.
    step([&] { FillGridKL(); });
    // The copy may have rewritten the class the panel holds.
    step([&] { followStoredRow(); });
}

// Moves the birth years for the event in box 3 by the given number of years, 1 or -1 from the two
// buttons.
void frmPrefsKL::shiftYears(int years, const QString &procedure)
{
    try {
        shiftBirthYears(boxNumber(3), years);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QStringLiteral("Es wurde kein Jahrgang geändert."),
                      QStringLiteral("frmPrefsKL - ") + procedure);
    }
    // Done after an error as well, so the grid is always read back and not computed.
    step([&] { FillGridKL(); });
    // Otherwise the panel would still hold the years from before the shift, and a later save could
    // write them back.
    step([&] { followStoredRow(); });
}

/*
 * Shows the team definitions of one event and lets the user edit them next to a list of age
 * classes to pick from. Control runs through numbered key boxes: a key written to box 3 makes
 * takeEvent refill the races and reread the teams, and a key in box 11 makes takeRace reread the
 * classes. The team rows sit in datMA, which is bound to the edit boxes, so setting a bound box
 * writes into the current row. Box 0 joins both grids: it holds the class keys of the current
 * team, marks them in dbgKL and takes the marked ones back. Before the rows are replaced or a row
 * is added, a pending row has to be settled first.
 */
#include "eventdata/frmPrefsMA.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/getters.h"
#include "eventdata/eventchoice.h"
#include "eventdata/teamdefinitions.h"
#include "gui/boundrows.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/RowSet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Evaluated for the base-class constructor, before any member of the window exists, so it must not
// depend on the object.
frmStammdaten::Config maConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Mannschaften verwalten");
    c.section = QStringLiteral("MA");
    return c;
}

} // namespace

// The order matters throughout: all boxes are created before the loop attaches the change
// handlers, the row sets exist before the lambdas that use them can run, and the columns are set
// up before the grids get their row sets.
frmPrefsMA::frmPrefsMA(QWidget *parent) : frmStammdaten(maConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsMA"));

    // Creates a box and files it in edtDisplay under its index. The index is also what the change
    // handler receives, so it ties together the object name, the lookup and the switch in
    // edtDisplay_Change.
    auto newBox = [&](int index, QWidget *owner) {
        auto *b = new widgets::KeyBox(index, owner);
        b->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
        edtDisplay[index] = b;
        return b;
    };

    // Event and race
    auto *ssfVeranstaltung = new QGroupBox(this);
    ssfVeranstaltung->setObjectName(QStringLiteral("ssfVeranstaltung"));
    auto *eventRow = new QHBoxLayout(ssfVeranstaltung);
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung_0"), ssfVeranstaltung, 0, OpensOnKey::No);
    cboLauf = keyCombo(QStringLiteral("cboLauf_0"), ssfVeranstaltung, 0, OpensOnKey::No);
    eventRow->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), ssfVeranstaltung));
    eventRow->addWidget(cboVeranstaltung, 1);
    eventRow->addWidget(new QLabel(QStringLiteral("Lauf:"), ssfVeranstaltung));
    eventRow->addWidget(cboLauf, 1);
    // Boxes 3 and 11 hold the key of the event and of the race being shown. They stay hidden and
    // are not bound to a team row; they choose what is listed, and a change of their text starts
    // the rereading.
    newBox(3, ssfVeranstaltung)->hide();
    newBox(11, ssfVeranstaltung)->hide();
    content()->addWidget(ssfVeranstaltung);

    // Team definitions beside the age-class picker
    auto *lists = new QHBoxLayout();
    dbgMA = new widgets::DataGrid(this);
    dbgMA->setObjectName(QStringLiteral("dbgMA"));
    dbgMA->setMinimumSize(480, 200);
    lists->addWidget(dbgMA, 2);
    auto *SSFrame2 = new QGroupBox(QStringLiteral("Altersklassen für eine Mannschaft auswählen"), this);
    SSFrame2->setObjectName(QStringLiteral("SSFrame2"));
    auto *picker = new QVBoxLayout(SSFrame2);
    dbgKL = new widgets::DataGrid(SSFrame2);
    dbgKL->setObjectName(QStringLiteral("dbgKL"));
    dbgKL->setMinimumSize(240, 160);
    picker->addWidget(dbgKL, 1);
    auto *pickerRow = new QHBoxLayout();
    // Box 0 is part of the current team row although it sits in the picker group: it is bound to
    // MA_Altersklassen further down.
    pickerRow->addWidget(newBox(0, SSFrame2), 1);
    cmdOK = new QPushButton(SSFrame2);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdOK->setToolTip(QStringLiteral("markierte Altersklassen übernehmen"));
    pickerRow->addWidget(cmdOK);
    picker->addLayout(pickerRow);
    lists->addWidget(SSFrame2, 1);
    content()->addLayout(lists, 1);
    setMainGrid(dbgMA);

    // Edit panel
    auto *grid = new QGridLayout(editPanel());
    // Four columns (label, box, label, box): the short number boxes share a row
    // so that the window fits a small main window.
    auto addLabelled = [&](int index, const QString &label, int row, int column, int boxSpan) {
        auto *l = new QLabel(label, editPanel());
        l->setObjectName(QStringLiteral("lblDisplay_%1").arg(index));
        grid->addWidget(l, row, column);
        grid->addWidget(newBox(index, editPanel()), row, column + 1, 1, boxSpan);
    };
    // The numbers are row, column of the label, and columns spanned by the box. Here the label is
    // in column 0 and the box covers columns 1 to 3; a call with 2, 2, 1 puts the label in column
    // 2 and the box in column 3 of row 2, beside its neighbour.
    addLabelled(6, QStringLiteral("Beschreibung:"), 0, 0, 3);
    cboWertMode = new widgets::DataCombo(editPanel());
    cboWertMode->setObjectName(QStringLiteral("cboWertMode_1"));
    cboWertMode->setColumns({QStringLiteral("Modus"), QStringLiteral("KZ")});
    // The code column is hidden from the user but still read through cell("KZ") when a mode is
    // picked.
    cboWertMode->setColumnVisible(QStringLiteral("KZ"), false);
    grid->addWidget(
        new QLabel(QStringLiteral("Wertungsmodus der Mannschaft (Platzierung, Zeit oder Einlauf)"), editPanel()), 1, 0);
    grid->addWidget(cboWertMode, 1, 1, 1, 3);
    // Box 5 carries the mode code of the row, while cboWertMode shows its text. A pick writes the
    // code into box 5, and a change of box 5 sets the text, so the two follow each other in both
    // directions.
    newBox(5, editPanel())->hide();
    addLabelled(2, QStringLiteral("Sortierreihenfolge für den Ausdruck"), 2, 0, 1);
    addLabelled(1, QStringLiteral("Anzahl der Teilnehmer für eine Mannschaft"), 2, 2, 1);
    addLabelled(7, QStringLiteral("Meisterzeit:"), 3, 0, 1);
    // Box 4 is the event key stored in the team row, in contrast to box 3, the event the window
    // shows. newTeam copies the one into the other.
    newBox(4, editPanel())->hide();

    addRecordCommands();
    addCommand(Bearbeitungsmodus, QStringLiteral("&Bearbeitungsmodus"));

    datMA = new widgets::RowSet(this);
    datMA->setObjectName(QStringLiteral("datMA"));
    datKL = new widgets::RowSet(this);
    datKL->setObjectName(QStringLiteral("datKL"));
    // The classes serve for picking here; what the user decides is stored in the team's own key
    // list.
    datKL->setReadOnly(true);

    // Connections
    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    // Connected first, so it runs before the window asks about the typing and
    // moves to the event: a new team typed while no event was shown belongs to it.
    connect(cboVeranstaltung, &widgets::DataCombo::chosen, this, [this](int) {
        giveEventToNewRow(*datMA, edtDisplay.at(4), cboVeranstaltung->cell(QStringLiteral("REF")));
    });
    // A pick just writes the key into box 3. The change handler then runs takeEvent, so a pick and
    // a key set by the program take the same path.
    watchRecordChoice(cboVeranstaltung, [this] { setBox(3, cboVeranstaltung->cell(QStringLiteral("REF"))); });
    watchRecordChoice(cboLauf, [this] {
        setBox(11, cboLauf->cell(QStringLiteral("REF")));
        step([&] { rereadTeams(); });
    });
    // A pick is input as typing is: with no row shown it starts the new one.
    connect(cboWertMode, &widgets::DataCombo::chosen, this,
            [this](int) { datMA->enterChoice(edtDisplay.at(5), cboWertMode->cell(QStringLiteral("KZ"))); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { step([&] { cmdOK_Click(); }); });
    connect(dbgMA, &widgets::DataGrid::headClicked, this, [this](int column) { step([&] { sortTeams(column); }); });

    m_events = new EventList(this, {cboVeranstaltung}, {});
    // A deleted event: no event chosen, as when none is current.
    m_events->watchChoice(cboVeranstaltung, edtDisplay.at(3), [this] { setBox(3, QStringLiteral("0")); });

    // Form_Load
    step([&] { setUpTeamGrid(); });
    step([&] { setUpClassGrid(); });
    step([&] { fillEventBox(); });
    step([&] { fillModeBox(); });
    step([&] {
        datMA->setDatabase(&workingDatabase());
        datKL->setDatabase(&workingDatabase());
        // Each box is tied to its field of the team row. Boxes 3 and 11 are left out on purpose of
        // their role: binding them would make a move between rows change the event or race shown.
        datMA->bind(edtDisplay.at(6), QStringLiteral("MA_Beschreibung"));
        datMA->bind(edtDisplay.at(5), QStringLiteral("MA_Wertungsmodus"));
        datMA->bind(edtDisplay.at(2), QStringLiteral("MA_SortIndex"));
        datMA->bind(edtDisplay.at(1), QStringLiteral("MA_AnzTeilnehmer"));
        datMA->bind(edtDisplay.at(7), QStringLiteral("MA_MeisterZeit"));
        datMA->bind(edtDisplay.at(4), QStringLiteral("VA_REF"));
        datMA->bind(edtDisplay.at(0), QStringLiteral("MA_Altersklassen"));
        limitBoundBoxes(*datMA, QStringLiteral("Mannschaften"));
        // Every write of a team, whichever way it comes, names a missing event
        // and where to make one, not the engine's refusal.
        datMA->setWriteCheck([this] { requireEventOfRow(PRJ_NzLong(datMA->field(QStringLiteral("VA_REF")))); });
        dbgMA->setRowSet(datMA);
        dbgKL->setRowSet(datKL);
    });
    // saveTeam is handed over as the way to store a row; its result tells whether the row was
    // accepted.
    watchBoundRows(*datMA, [this] { return saveTeam(); });
    step([&] { LoadFormLayout(); });
}

// std::map::at throws for an index that has no box, so hidden boxes have to be created like
// visible ones.
QString frmPrefsMA::box(int index) const
{
    return edtDisplay.at(index)->text();
}

// A changed text runs edtDisplay_Change before the caller goes on. Writing the text that is
// already there starts nothing, which is why takeEvent and Form_Activate call the follow-up steps
// directly where the key may be unchanged.
void frmPrefsMA::setBox(int index, const QString &text)
{
    edtDisplay.at(index)->setText(text);
}

// One place for the shown event's key: the team query, the class query and the two values newTeam
// presets all take it from box 3.
qint32 frmPrefsMA::eventKey() const
{
    return PRJ_NzLong(box(3));
}

void frmPrefsMA::setUpTeamGrid()
{
    // A first column named REF means the columns are already there, and they are left as they are.
    if (dbgMA->columnCount() > 0 && dbgMA->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgMA);
    PU_InitGrid(*dbgMA);
    dbgMA->removeColumns();
    const char *const cols[][2] = {{"REF", "MA_REF"},
                                   {"VA", "VA_REF"},
                                   {"Beschreibung", "MA_Beschreibung"},
                                   {"Altersklassen", "MA_Altersklassen"},
                                   {"Modus", "MA_Wertungsmodus"},
                                   {"Anz. TN", "MA_AnzTeilnehmer"},
                                   {"Sort. Index", "MA_SortIndex"},
                                   {"Meisterzeit", "MA_MeisterZeit"}};
    // The second entry of each pair is the field the column shows, and sortTeams later asks the
    // column for it to know what to sort by.
    for (const auto &c : cols)
        dbgMA->addColumn(QString::fromUtf8(c[0]), QString::fromLatin1(c[1])).setAlignment(widgets::Alignment::Center);
    // Columns are addressed by their place in the table above: 0 is REF, 1 is VA and 3 is
    // Altersklassen. Inserting a pair there shifts these numbers.
    dbgMA->column(0).setVisible(false).setLocked(true);
    dbgMA->column(1).setVisible(false);
    dbgMA->column(3).setVisible(false);
    dbgMA->setCaption(QStringLiteral("Mannschaften"));
}

void frmPrefsMA::setUpClassGrid()
{
    if (dbgKL->columnCount() > 0 && dbgKL->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgKL);
    PU_InitGrid(*dbgKL);
    dbgKL->removeColumns();
    dbgKL->addColumn(QStringLiteral("Kurz"), QStringLiteral("KL_Kz"));
    dbgKL->addColumn(QStringLiteral("Beschreibung"), QStringLiteral("KL_Beschreibung"));
    // The classes of every race are listed: "Männer" of two races by their race.
    dbgKL->addColumn(QStringLiteral("Lauf"), QStringLiteral("LA_Name"));
    // Hidden, but MarkAltersklassen and cmdOK_Click look this column up by its caption REF to get
    // the class keys, so the caption must stay.
    dbgKL->addColumn(QStringLiteral("REF"), QStringLiteral("KL_REF")).setVisible(false);
    for (int i = 0; i < 4; ++i)
        dbgKL->column(i).setLocked(true).setAlignment(widgets::Alignment::Left);
    dbgKL->setCaption(QStringLiteral("Altersklassen"));
    // No layout keys of its own: the class names are read whole once there are rows.
    dbgKL->fitUnsizedColumns();
}

void frmPrefsMA::fillEventBox()
{
    m_events->read();
}

void frmPrefsMA::fillModeBox()
{
    cboWertMode->removeAll();
    for (const ScoringModeRow &m : scoringModes())
        cboWertMode->addRow({m.text, QString::number(m.code)});
    cboWertMode->choose(0);
}

// The callback notes whether the window moved to the current event. If that event has the key box
// 3 already holds, setBox raises no change, so takeEvent is called once more here to reread the
// races and classes.
void frmPrefsMA::Form_Activate()
{
    frmStammdaten::Form_Activate();
    // A row being typed keeps its event and lists until it is stored or dropped.
    bool followed = false;
    step([&] {
        m_events->followCurrent([&](const QString &current) {
            followed = true;
            setBox(3, current);
        });
    });
    if (followed) {
        step([&] {
            // takeEvent has then already told the user that the event was not found; calling it
            // again would repeat the message.
            if (cboVeranstaltung->text() != kUnknownKey) {
                takeEvent();
                rereadTeams();
            }
        });
    }
    update();
}

// Reacts to a box whether the user typed, a row became current or the program wrote the text.
// Boxes without a case need no follow-up, since their value just belongs to the row.
void frmPrefsMA::edtDisplay_Change(int index)
{
    switch (index) {
    case 0:
        step([&] { MarkAltersklassen(); });
        break;
    case 3:
        step([&] { takeEvent(); });
        break;
    case 5:
        // A code with no known text leaves the combo as it is.
        if (const auto t = scoringModeText(box(5)))
            cboWertMode->setText(*t);
        break;
    case 11:
        step([&] { takeRace(); });
        break;
    default:
        break;
    }
}

// Brings everything that hangs on the event in line with box 3: event text, race list, class list
// and teams, in that order. Key "0" stands for no single event and changes just the text; an
// unknown key also ends here, after a message, with the lists left unread.
void frmPrefsMA::takeEvent()
{
    const QString key = box(3).trimmed();
    if (key == QStringLiteral("0")) {
        cboVeranstaltung->setText(kAllEvents);
        return;
    }
    dao::Recordset va = DB_VA_GetByIndex(PRJ_NzLong(key));
    if (va.eof()) {
        cboVeranstaltung->setText(kUnknownKey);
        showChooseEventMessage();
        return;
    }
    // As the list shows it: with its place where another event bears its name.
    cboVeranstaltung->setText(textOfKey(cboVeranstaltung, key, va.field(QStringLiteral("VA_Name")).toString()));
    // The query is read by position, so its column order matters: field 1 goes into the first
    // column of the race list and field 0 into the second.
    step([&] {
        cboLauf->removeAll();
        dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pS_LA_GetBy_VARef"));
        q.setParameter(QStringLiteral("iVA_REF"), PRJ_NzLong(key));
        dao::Recordset races = q.openRecordset();
        for (; !races.eof(); races.moveNext())
            cboLauf->addRow({races.field(1).toString(), races.field(0).toString()});
    });
    // The class list always follows the event, also when the race key was "0".
    if (box(11) == QStringLiteral("0"))
        step([&] { takeRace(); });
    else
        setBox(11, QStringLiteral("0"));
    step([&] { rereadTeams(); });
}

// Shows the race's name and reads the age classes for the event in box 3 and the race in box 11.
// Box 3 must therefore be set before box 11. An empty box 11 ends it without touching the list;
// "0" goes on to the query like any other key.
void frmPrefsMA::takeRace()
{
    const QString key = box(11).trimmed();
    if (key.isEmpty())
        return;
    step([&] {
        dao::Recordset la = DB_LA_GetByIndex(PRJ_NzLong(key));
        cboLauf->setText(la.eof() ? QStringLiteral("--?\?\?---") : la.field(QStringLiteral("LA_Name")).toString());
    });
    dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pS_frmPrefsMA_KLs"));
    q.setParameter(QStringLiteral("iVA_REF"), eventKey());
    q.setParameter(QStringLiteral("iLA_Ref"), PRJ_NzLong(key));
    datKL->open(q);
    dbgKL->rebind();
    // The rows are new and carry no marks, so those of the current team are set again from box 0.
    MarkAltersklassen();
}

// Opening the query replaces the rows, and with them one still being typed. If that row cannot be
// settled, the old rows stay and the caller gets no sign of it but a dirty datMA.
void frmPrefsMA::rereadTeams()
{
    if (!settlePendingRow(*datMA))
        return;
    dao::QueryDef q = workingDatabase().queryDef(QStringLiteral("pS_frmPrefsMA"));
    q.setParameter(QStringLiteral("iVA_Ref"), eventKey());
    datMA->open(q);
}

// Sorts by the field behind the clicked column after rereading the teams. A column without a field
// is ignored.
void frmPrefsMA::sortTeams(int column)
{
    const QString field = dbgMA->column(column).field();
    if (field.isEmpty())
        return;
    widgets::RedrawOff redraw(*dbgMA);
    rereadTeams();
    // rereadTeams gives up when a pending row stays unsettled; the row is then still dirty and
    // must not be moved by a sort.
    if (!datMA->isDirty())
        datMA->sort(field);
}

// The way back from cmdOK_Click: selects the class rows whose keys are in box 0. Old marks are
// cleared first, so classes of the team shown before do not remain selected.
void frmPrefsMA::MarkAltersklassen()
{
    const QString chosen = box(0).trimmed();
    if (chosen.isEmpty())
        return;
    widgets::RedrawOff redraw(*dbgKL);
    dbgKL->clearSelection();
    const int ref = dbgKL->columnIndex(QStringLiteral("REF"));
    for (int row = 0; row < dbgKL->rowCount(); ++row)
        if (classListHolds(box(0), dbgKL->cellText(row, ref)))
            dbgKL->selectRow(row);
}

// Both lists are needed: with classes 4, 5 and 6 shown and 5 marked, 4 and 6 were seen and not
// wanted, while a key 9 in box 0 belongs to a class that is not listed and says nothing about the
// user's wish.
void frmPrefsMA::cmdOK_Click()
{
    const int ref = dbgKL->columnIndex(QStringLiteral("REF"));
    QStringList shown;
    for (int row = 0; row < dbgKL->rowCount(); ++row)
        shown << dbgKL->cellText(row, ref);
    QStringList marked;
    for (int row : dbgKL->selectedRows())
        marked << dbgKL->cellText(row, ref);
    // One race shown: the classes of the others stay in the definition.
    datMA->enterChoice(edtDisplay.at(0), takeOverClasses(box(0), shown, marked));
}

void frmPrefsMA::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        newTeam();
        break;
    case Speichern:
        // The result can be dropped here, as saveTeam has already shown a refusal.
        saveTeam();
        break;
    case Loeschen:
        deleteTeam();
        break;
    case Bearbeitungsmodus:
        switchEditMode();
        break;
    default:
        break;
    }
}

void frmPrefsMA::newTeam()
{
    // A row still waiting to be stored (one the user was told to complete) is
    // stored first; refused again, it stays as typed with the message "&Speichern"
    // gives, and the steps below do not write into it.
    if (!storePendingRow(*datMA)) {
        edtDisplay.at(6)->setFocus();
        return;
    }
    // addNew has to come before the setBox calls: the boxes are bound, and writing earlier would
    // change the team that was current until then. Sort index and event key are preset from the
    // shown event. The class marks are cleared by hand, because MarkAltersklassen returns early on
    // the empty list of a new team.
    runNewRecordSteps({[&] { setEditMode(); }, [&] { datMA->addNew(); },
                       [&] {
                           edtDisplay.at(6)->update();
                           edtDisplay.at(0)->setFocus();
                       },
                       [&] { setBox(2, QString::number(GetNextManSortIdx(eventKey()))); },
                       [&] { setBox(4, QString::number(eventKey())); }, [&] { dbgKL->clearSelection(); }});
}

// Returns true when the row was stored. A refused row is reported and yields false; in both cases
// the edit lock is set afterwards according to whether a row is still pending.
bool frmPrefsMA::saveTeam()
{
    bool saved = false;
    try {
        storeBoundRow(*datMA, *dbgMA);
        saved = true;
    } catch (const AppError &e) {
        showRefusedRow(e);
    }
    lockUnlessPending(*datMA);
    return saved;
}

void frmPrefsMA::deleteTeam()
{
    if (confirmDeleteOfMarkedRow()) {
        // With rows 2 and 5 marked in that order, a current row 2 is the target itself, while a
        // current row 3 leads to row 5. last() needs at least one marked row, so this may run only
        // after the confirmation.
        const QList<int> marked = dbgMA->selectedRows();
        // The marked row goes: the current one when it is marked, else the one marked
        // last. A new or changed row is settled first, never dropped unasked.
        const int target = marked.contains(dbgMA->currentRow()) ? dbgMA->currentRow() : marked.last();
        try {
            deleteBoundRow(*datMA, target);
        } catch (const AppError &e) {
            showStepError(e);
        }
    }
    lockUnlessPending(*datMA);
}

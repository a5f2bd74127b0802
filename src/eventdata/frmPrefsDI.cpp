/*
 * Runs a window that lists disciplines in a grid and edits one of them at a time in a mask. Hidden
 * key boxes carry the state: choosing an event or class in a combo writes its key into a box, and
 * the box's change handler then refreshes names, class list and grid. The current grid row flows
 * back into the mask through ShowGridRow. Saving and deleting act on the keys in the boxes, not on
 * the grid, and then read the grid again, with m_rememberedKey naming the row to select. The
 * constructor must build the widgets and boxes before it attaches the handlers that use them.
 */
#include "eventdata/frmPrefsDI.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/namesapart.h"
#include "db/workingdatabase.h"
#include "eventdata/ageclasses.h"
#include "eventdata/eventchoice.h"
#include "eventdata/vordefdateien.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/shownevent.h"
#include "platform/base/AppError.h"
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

// A free function because its result goes to the base constructor, at a time when no member of the
// window is initialised yet.
frmStammdaten::Config diConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Diszipline verwalten");
    c.section = QStringLiteral("DI");
    c.definitionFileKind = true;
    c.overwriteQuestionEnd = QStringLiteral("weitermachen?");
    return c;
}

// The parent passed in owns the combo, so nothing here deletes it.
widgets::DataCombo *newCombo(const QString &name, const QStringList &columns, QWidget *parent)
{
    auto *combo = new widgets::DataCombo(parent);
    combo->setObjectName(name);
    combo->setColumns(columns);
    return combo;
}

} // namespace

frmPrefsDI::frmPrefsDI(QWidget *parent) : frmStammdaten(diConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsDI"));

    auto *top = new QHBoxLayout();
    cboVeranstaltung =
        newCombo(QStringLiteral("cboVeranstaltung"), {QStringLiteral("Beschreibung"), QStringLiteral("REF")}, this);
    // The key column is hidden, not left out: the choice handler below reads the key from it by
    // name.
    cboVeranstaltung->setColumnVisible(QStringLiteral("REF"), false);
    top->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), this));
    top->addWidget(cboVeranstaltung, 1);
    content()->addLayout(top);

    dbgDI = new widgets::DataGrid(this);
    dbgDI->setObjectName(QStringLiteral("dbgDI"));
    dbgDI->setMinimumSize(620, 240);
    content()->addWidget(dbgDI, 1);
    setMainGrid(dbgDI);

    QWidget *panel = editPanel();
    auto *grid = new QGridLayout(panel);
    cboAltersklasse =
        newCombo(QStringLiteral("cboAltersklasse"), {QStringLiteral("Beschreibung"), QStringLiteral("REF")}, panel);
    cboAltersklasse->setColumnVisible(QStringLiteral("REF"), false);
    // Classes of all the event's races: "Männer" of two races show their races.
    tellClassesApartByRace(cboAltersklasse);
    cboDisziplin = newCombo(QStringLiteral("cboDisziplin"),
                            {QStringLiteral("Kurzzeichen"), QStringLiteral("Beschreibung")}, panel);
    cboDisziplin->setDisplayColumn(QStringLiteral("Beschreibung"));
    edtDI_Kz = new QLineEdit(panel);
    edtDI_Kz->setObjectName(QStringLiteral("edtDI_Kz"));
    edtDI_Kz->setMaxLength(10);
    edtDI_Besch = new QLineEdit(panel);
    edtDI_Besch->setObjectName(QStringLiteral("edtDI_Besch"));
    edtDI_Besch->setMaxLength(80);
    // The order of this table is the order on screen. The labels are plain char literals and pass
    // through fromUtf8 when the QLabel is made.
    const std::pair<const char *, QWidget *> rows[] = {{"Altersklasse:", cboAltersklasse},
                                                       {"Vordefinierte Diszipline:", cboDisziplin},
                                                       {"Kurzzeichen:", edtDI_Kz},
                                                       {"Disziplin:", edtDI_Besch}};
    int row = 0;
    for (const auto &[label, control] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), panel), row, 0);
        // The row is raised only here, after the label has used it, so label and control land on
        // the same grid line.
        grid->addWidget(control, row++, 1);
    }
    // These boxes must exist before the handlers are attached and before watchMask is called,
    // because at() throws std::out_of_range for an index that was never entered.
    for (int index : {3, 0, 1}) {
        edtDisplay[index] = hiddenKeyBox(index, panel);
    }

    const RecordCommands commands = addRecordCommands();
    cmdEinfuegen = commands.insert;
    cmdSpeichern = commands.save;
    // A chosen predefined discipline puts the focus here; Enter then saves.
    cmdSpeichern->setAutoDefault(true);

    // Attached only now, because a change of box 3 reaches the combos, the grid and cmdEinfuegen,
    // and all of them must exist by then.
    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    watchRecordChoice(cboVeranstaltung, [this] { setBox(3, cboVeranstaltung->cell(QStringLiteral("REF"))); });
    // Writing box 0 makes classKeyChanged look the class up and show its name. The focus moves on
    // to the predefined disciplines, the next thing to fill in.
    connect(cboAltersklasse, &widgets::DataCombo::chosen, this, [this](int) {
        setBox(0, cboAltersklasse->cell(QStringLiteral("REF")));
        cboDisziplin->setFocus();
    });
    // Copies the entry's code and text into the mask and leaves box 1 alone, so a save after this
    // still goes to the discipline whose key box 1 holds, or to none if it is empty.
    connect(cboDisziplin, &widgets::DataCombo::chosen, this, [this](int) {
        edtDI_Kz->setText(cboDisziplin->cell(QStringLiteral("Kurzzeichen")));
        edtDI_Besch->setText(cboDisziplin->cell(QStringLiteral("Beschreibung")));
        cmdSpeichern->setFocus();
    });
    // Column 0 is the hidden discipline key. A click on a row with "17" there remembers 17, so a
    // later FillGridDI selects that discipline again; text that is not a number is remembered as
    // 0, meaning none.
    connect(dbgDI, &widgets::DataGrid::clicked, this, [this] {
        step([&] {
            const QString key = dbgDI->currentCell(0);
            m_rememberedKey = isNumericText(key) ? PRJ_NzLong(key) : 0;
            ShowGridRow();
        });
    });
    connect(dbgDI, &widgets::DataGrid::rowColChanged, this, [this](int) { step([&] { ShowGridRow(); }); });
    // The class, code and text are the discipline's copy in the mask: typing
    // there is asked about before it would go.
    watchMask(
        {edtDisplay.at(0), edtDI_Kz, edtDI_Besch}, [this] { return saveDiscipline(); }, [this] { ShowGridRow(); },
        [this] { return showStoredDiscipline(); });

    // The extra first row carries key "0", the value that eventKeyChanged and FillGridDI take as
    // all events.
    m_events = new EventList(this, {cboVeranstaltung}, {.first = {kAllEvents, QStringLiteral("0")}, .withPlace = true});
    // A deleted event: no event chosen, as when none is current.
    // The window shows its event by name alone, not as the list's row.
    m_events->watchChoice(
        cboVeranstaltung, edtDisplay.at(3), [this] { setBox(3, QStringLiteral("0")); },
        [this] {
            if (const std::optional<EventNames> event = eventNames(PRJ_NzLong(box(3))))
                cboVeranstaltung->setText(event->name);
        });
    // Another event shown: the mask shows the row the refill made current,
    // and with none (an event without disciplines) it is emptied.
    ShownEvent::of(this)->follow([this] {
        if (dbgDI->currentRow() >= 0)
            ShowGridRow();
        else
            showNoDiscipline();
    });

    // Form_Load
    step([&] { FillComboVeranstaltung(); });
    step([&] { DI_LoadVordefDatei(*cboDisziplin); });
    // The columns are created before the layout is loaded, so the layout finds the finished grid.
    step([&] { InitGridDI(); });
    step([&] { LoadFormLayout(); });
}

// Uses at() rather than operator[], which would not compile in a const method and would otherwise
// enter a null pointer for an unknown index.
QString frmPrefsDI::box(int index) const
{
    return edtDisplay.at(index)->text();
}

void frmPrefsDI::setBox(int index, const QString &text)
{
    edtDisplay.at(index)->setText(text);
}

// Text that is no number reads as 0, which callers treat as "no record": after Einfuegen has
// emptied box 1, boxNumber(1) is 0, while "17" gives 17.
qint32 frmPrefsDI::boxNumber(int index) const
{
    const QString t = box(index);
    return isNumericText(t) ? PRJ_NzLong(t) : 0;
}

void frmPrefsDI::FillComboVeranstaltung()
{
    m_events->read();
}

// Returns whether the event has at least one class, which decides if the focus may go to
// Einfuegen. A database error is shown here and does not reach the caller.
bool frmPrefsDI::FillComboAltersklasse(qint32 eventKey)
{
    bool found = false;
    try {
        dao::QueryDef q = storedQuery("pS_KL_GetBy_VARef");
        q.setParameter(QStringLiteral("iVA_REF"), eventKey);
        dao::Recordset rs = q.openRecordset();
        // The old list goes only once the query is open, so a query that fails leaves the combo as
        // it was.
        cboAltersklasse->removeAll();
        // Taken before the loop, since afterwards eof() is true in every case.
        found = !rs.eof();
        for (; !rs.eof(); rs.moveNext())
            cboAltersklasse->addRow({rs.field(QStringLiteral("KL_Beschreibung")).toString(),
                                     rs.field(QStringLiteral("KL_REF")).toString()});
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("FillComboAltersklasse"));
    }
    return found;
}

// May be called again: the caption of the first column marks a grid that is already set up, and
// its columns are then left untouched.
void frmPrefsDI::InitGridDI()
{
    if (dbgDI->columnCount() > 0 && dbgDI->column(0).caption() == QStringLiteral("DI-REF"))
        return;
    PU_SetGridLayout(*dbgDI);
    PU_InitGrid(*dbgDI);
    dbgDI->removeColumns();
    dbgDI->setCaption(QStringLiteral("Bekannte Diszipline"));
    // The order here is a contract. FillGridDI adds its cells in this order, and ShowGridRow reads
    // them by number: 0 discipline key, 1 class key, 3 code, 4 text.
    const char *const cols[][2] = {{"DI-REF", "DI_REF"},
                                   {"KL-REF", "KL_REF"},
                                   {"Altersklasse", "KL_Beschreibung"},
                                   {"Kurzzeichen", "DI_Kz"},
                                   {"Beschreibung", "DI_Besch"}};
    for (const auto &c : cols)
        dbgDI->addColumn(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
    // Both key columns stay in the grid, because row selection and the mask read them through
    // cellText.
    dbgDI->column(0).setVisible(false);
    dbgDI->column(1).setVisible(false);
}

// Reads the disciplines of the event in box 3 and then selects a row. The inner block ends the
// RedrawOff guard and closes the recordset before SelectGridRow runs with a guard of its own.
void frmPrefsDI::FillGridDI()
{
    {
        widgets::RedrawOff redraw(*dbgDI);
        dbgDI->removeAll();
        dao::QueryDef q = storedQuery("pS_frmPrefsDI");
        q.setParameter(QStringLiteral("iVA_REF"), boxNumber(3));
        const dao::Recordset rs = q.openRecordset();
        if (!rs.eof())
            dbgDI->setCaption(QStringLiteral("Definierte Dizipline: %1").arg(rs.recordCount()));
        // Column positions are looked up once, so the loops over the rows need no search by field
        // name.
        const int discipline = rs.fieldIndex(QStringLiteral("DI_REF"));
        const int ageClass = rs.fieldIndex(QStringLiteral("KL_REF"));
        const int description = rs.fieldIndex(QStringLiteral("KL_Beschreibung"));
        const int code = rs.fieldIndex(QStringLiteral("DI_Kz"));
        const int name = rs.fieldIndex(QStringLiteral("DI_Besch"));
        const auto cell = [](const std::vector<QVariant> &row, int column) {
            return row[std::size_t(column)].toString();
        };
        // Classes of one description in several races show their race, told
        // apart as the races are: all events list several "Männer 30".
        std::vector<std::pair<qint32, QString>> classes;
        // The rows are passed over twice: whether a description occurs in several races is known
        // only when the classes of the whole result have been collected.
        for (const std::vector<QVariant> &row : rs.rows())
            classes.emplace_back(PRJ_NzLong(row[std::size_t(ageClass)]), cell(row, description));
        const QHash<qint32, QString> shownClass = classesApartByRace(classes);
        for (const std::vector<QVariant> &row : rs.rows())
            dbgDI->addRow(QStringList{cell(row, discipline), cell(row, ageClass),
                                      shownClass.value(PRJ_NzLong(row[std::size_t(ageClass)])), cell(row, code),
                                      cell(row, name)});
    }
    SelectGridRow();
}

// Selects the remembered discipline or else the first row. With keys 5, 17, 9 and 17 remembered it
// is row 1; if 17 was deleted, the target stays 0. An empty grid is left without a selection.
void frmPrefsDI::SelectGridRow()
{
    widgets::RedrawOff redraw(*dbgDI);
    if (dbgDI->rowCount() == 0)
        return;
    int target = 0;
    if (m_rememberedKey != 0) {
        const QString key = QString::number(m_rememberedKey);
        for (int row = 0; row < dbgDI->rowCount(); ++row) {
            if (dbgDI->cellText(row, 0) == key) {
                target = row;
                break;
            }
        }
    }
    dbgDI->setCurrentRow(target);
}

// Copies the current row into the mask. Without a current row the mask keeps its content, which is
// why the constructor calls showNoDiscipline for that case. maskShown() has to follow the last
// write, so that it covers all the values set here.
void frmPrefsDI::ShowGridRow()
{
    const int row = dbgDI->currentRow();
    if (row < 0)
        return;
    setBox(1, dbgDI->cellText(row, 0));
    setBox(0, dbgDI->cellText(row, 1));
    edtDI_Kz->setText(dbgDI->cellText(row, 3));
    edtDI_Besch->setText(dbgDI->cellText(row, 4));
    maskShown();
}

// Reads the discipline named by box 1 afresh from the database. Returns false, with grid and mask
// untouched, when box 1 holds no key or the record is gone.
bool frmPrefsDI::showStoredDiscipline()
{
    const qint32 key = boxNumber(1);
    if (key <= 0)
        return false;
    const dao::Recordset stored = DB_DI_GetByIndex(key);
    if (stored.eof())
        return false;
    // Must be set before the refill, since SelectGridRow looks for this key.
    m_rememberedKey = key;
    FillGridDI();
    // Its class gone to another event, the grid lists it no more: no row stands for it.
    if (dbgDI->currentCell(0) != QString::number(key))
        dbgDI->setCurrentRow(-1);
    // These come from the record and not from the grid, so they do not depend on the discipline
    // having a row there.
    setBox(0, stored.field(QStringLiteral("KL_REF")).toString());
    edtDI_Kz->setText(stored.field(QStringLiteral("DI_Kz")).toString());
    edtDI_Besch->setText(stored.field(QStringLiteral("DI_Besch")).toString());
    maskShown();
    return true;
}

void frmPrefsDI::showNoDiscipline()
{
    m_rememberedKey = 0;
    setBox(1, QString());
    setBox(0, QString());
    // Has to be emptied by hand: classKeyChanged returns at once for an empty class key and would
    // leave the old name standing.
    cboAltersklasse->setText(QString());
    edtDI_Kz->clear();
    edtDI_Besch->clear();
    maskShown();
}

void frmPrefsDI::Form_Activate()
{
    frmStammdaten::Form_Activate();
    // Typing in the mask keeps its event until it is stored or dropped.
    step([&] { m_events->followCurrent([&](const QString &current) { setBox(3, current); }); });
}

// Box 1, the discipline key, has no reaction of its own, so it can be written without side
// effects.
void frmPrefsDI::edtDisplay_Change(int index)
{
    if (index == 3)
        step([&] { eventKeyChanged(); });
    else if (index == 0)
        step([&] { classKeyChanged(); });
}

void frmPrefsDI::eventKeyChanged()
{
    const QString key = box(3).trimmed();
    if (key == QStringLiteral("0")) {
        cboVeranstaltung->setText(kAllEvents);
        return;
    }
    const std::optional<EventNames> event = eventNames(PRJ_NzLong(key));
    if (!event) {
        cboVeranstaltung->setText(kUnknownKey);
        showChooseEventMessage();
        // The window cannot work without its event; it closes once this step is over.
        QMetaObject::invokeMethod(this, &frmPrefsDI::closeWindow, Qt::QueuedConnection);
        return;
    }
    cboVeranstaltung->setText(event->name);
    // The focus goes to Einfuegen only if the event has classes, because a discipline is stored
    // under one.
    if (FillComboAltersklasse(PRJ_NzLong(key)))
        cmdEinfuegen->setFocus();
    FillGridDI();
}

// An empty or zero key leaves the combo's text alone; whoever empties box 0 also takes care of the
// text.
void frmPrefsDI::classKeyChanged()
{
    if (boxNumber(0) == 0)
        return;
    showKeyName(cboAltersklasse, box(0),
                {DB_KL_GetByIndex, namedByField(QStringLiteral("KL_Beschreibung")), kUnknownKey});
}

void frmPrefsDI::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        // Without a key in box 1 the next save passes 0 instead of an existing discipline. Box 0
        // keeps its class, so several disciplines can be entered for one class in a row.
        setBox(1, QString());
        edtDI_Kz->clear();
        edtDI_Besch->clear();
        maskShown();
        break;
    case Speichern:
        saveDiscipline();
        break;
    case Loeschen:
        deleteDiscipline();
        break;
    default:
        break;
    }
}

void frmPrefsDI::reportRefusal(const AppError &error)
{
    ui::MsgBox(error.description, ui::OkOnly | ui::Critical, windowTitle());
}

// Stores the mask under the key in box 1 and the class in box 0. The result is also what watchMask
// gets, so it must tell whether the record was really stored.
bool frmPrefsDI::saveDiscipline()
{
    // Dropped first, so that after a refused save no earlier key is selected at the next refill.
    m_rememberedKey = 0;
    bool stored = false;
    try {
        qint32 key = 0;
        if (storeDisziplin(boxNumber(1), boxNumber(0), edtDI_Kz->text().trimmed(), edtDI_Besch->text().trimmed(),
                           key)) {
            m_rememberedKey = key;
            // Set before the refill: if reading the grid throws, the error is shown, but the
            // method still reports the record as stored, which it is.
            stored = true;
            FillGridDI();
        } else {
            ui::MsgBox(QStringLiteral("Datensatz konnte nicht gespeichert werden!"), ui::OkOnly | ui::Critical,
                       windowTitle());
        }
    } catch (const AppError &e) {
        reportRefusal(e);
    }
    // Reached after success, refusal and error alike, ready for the next entry.
    cmdEinfuegen->setFocus();
    return stored;
}

// Deletes the discipline whose key is in box 1. The refill then no longer finds a remembered key
// that was deleted, and SelectGridRow falls back to the first row.
void frmPrefsDI::deleteDiscipline()
{
    if (!confirmDeleteOfMarkedRow(windowTitle()))
        return;
    try {
        if (DeleteDisziplin(boxNumber(1)))
            FillGridDI();
        else
            ui::MsgBox(QStringLiteral("Datensatz konnte nicht gelöscht werden!"), ui::OkOnly | ui::Information,
                       windowTitle());
    } catch (const AppError &e) {
        reportRefusal(e);
    }
}

void frmPrefsDI::SaveVordefDatei()
{
    DI_SaveVordefDatei(PRJ_NzLong(box(3)));
}

/*
 * Lists the stored events in a grid and edits one at a time in a panel whose boxes are not bound
 * to the database. RowToPanel copies the current grid row into the boxes, saveEvent gathers them
 * into an EventInput and stores it, and RefreshGrid then reads the list again. Hidden boxes hold
 * the keys of the event, its club and its certificate layout; the combos write into the last two
 * and take their text from them. After the program fills the panel, maskShown has to follow, so
 * that hasTypedInput answers for the user's typing alone and a refresh does not overwrite it. A
 * further command stores the shown event as the default one in the settings.
 */
#include "eventdata/frmPrefsVA.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "db/getters.h"
#include "db/namesapart.h"
#include "eventdata/events.h"
#include "gui/fieldinput.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

frmStammdaten::Config vaConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Veranstaltungen verwalten");
    c.section = QStringLiteral("VA");
    return c;
}

// Gives the date in the German form, without its time. Null and text that none of the three
// attempts can read both become an empty string, so a bad value shows as a blank cell and does not
// stop the list.
QString dateText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Covers values that are dates already and text in ISO form. Other text comes out invalid and
    // is tried below, first in the stored form with a time and then in the form with a date alone,
    // taken as midnight.
    QDateTime d = value.toDateTime();
    if (!d.isValid())
        d = QDateTime::fromString(value.toString().trimmed(), kStoredDateTimeForm);
    if (!d.isValid())
        d = QDateTime(QDate::fromString(value.toString().trimmed(), kStoredDateForm), QTime(0, 0));
    return d.isValid() ? d.date().toString(kGermanDateForm) : QString();
}

// Takes the clock from the ui services, so the date check works with the same notion of now as
// whatever is set there.
int currentYear()
{
    return ui::services().now().date().year();
}

} // namespace

// Builds the panel, attaches the handlers and fills the two combos. The events themselves are not
// read here; that happens on each activation, through RefreshGrid.
frmPrefsVA::frmPrefsVA(QWidget *parent) : frmStammdaten(vaConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsVA"));

    dbgVA = new widgets::DataGrid(this);
    dbgVA->setObjectName(QStringLiteral("dbgVA"));
    dbgVA->setMinimumSize(720, 220);
    content()->addWidget(dbgVA);
    setMainGrid(dbgVA);

    auto *grid = new QGridLayout(editPanel());
    // An empty label makes a hidden box: it gets no place in the layout, and the row number passed
    // for it is not used.
    auto addBox = [&](int index, const QString &label, int row) {
        auto *b = new widgets::KeyBox(index, editPanel());
        b->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
        edtDisplay[index] = b;
        if (!label.isEmpty()) {
            auto *l = new QLabel(label, editPanel());
            l->setObjectName(QStringLiteral("lblDisplay_%1").arg(index));
            grid->addWidget(l, row, 0);
            grid->addWidget(b, row, 1);
        } else {
            b->hide();
        }
        return b;
    };
    limitToField(addBox(2, QStringLiteral("Name:"), 0), QStringLiteral("Veranstaltung.VA_Name"));
    limitToField(addBox(3, QStringLiteral("PLZ/Ort:"), 1), QStringLiteral("Veranstaltung.VA_Ort"));
    // Ten characters are enough for two digits each for day and month, four for the year and two
    // separators. Whether the text is a real date is checked in saveEvent.
    addBox(4, QStringLiteral("Datum:"), 2)->setMaxLength(10);
    // These three hold keys: box 1 the event, box 12 the club and box 0 the certificate layout. An
    // empty box 1 marks an event that is not stored yet.
    addBox(1, QString(), 0);
    addBox(12, QString(), 0);
    addBox(0, QString(), 0)->setLocked(true);

    cboVerein = new widgets::DataCombo(editPanel());
    cboVerein->setObjectName(QStringLiteral("cboVerein"));
    cboVerein->setColumns({QStringLiteral("Vereinsname"), QStringLiteral("REF")});
    cboUrkunde = new widgets::DataCombo(editPanel());
    cboUrkunde->setObjectName(QStringLiteral("cboUrkunde"));
    // FillComboUrkunde adds its cells in this order, and the choice handler reads the key by the
    // name REF.
    cboUrkunde->setColumns({QStringLiteral("Name"), QStringLiteral("Beschr."), QStringLiteral("REF")});
    auto *lblVerein = new QLabel(QStringLiteral("Verein:"), editPanel());
    auto *lblUrkunde = new QLabel(QStringLiteral("Urkunde:"), editPanel());
    grid->addWidget(lblVerein, 0, 2);
    grid->addWidget(cboVerein, 0, 3);
    grid->addWidget(lblUrkunde, 1, 2);
    grid->addWidget(cboUrkunde, 1, 3);

    addRecordCommands();
    addCommand(Bearbeitungsmodus, QStringLiteral("Bearbeitungs&modus"));
    addCommand(DefaultVeranst, QStringLiteral("Default &Veranst."));

    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    // A click on the row the panel holds keeps what was typed into it.
    connect(dbgVA, &widgets::DataGrid::clicked, this, [this] {
        if (!hasTypedInput())
            step([&] { RowToPanel(); });
    });
    connect(dbgVA, &widgets::DataGrid::rowColChanged, this, [this](int) { step([&] { RowToPanel(); }); });
    // A pick writes just the key. The change of box 0 then looks the layout up and sets the
    // combo's text, the same way as when a grid row is shown.
    connect(cboUrkunde, &widgets::DataCombo::chosen, this,
            [this](int) { setBox(0, cboUrkunde->cell(QStringLiteral("REF"))); });
    connect(cboVerein, &widgets::DataCombo::chosen, this,
            [this](int) { setBox(12, cboVerein->cell(QStringLiteral("REF"))); });

    // The five boxes are the ones a user can alter, directly or through a combo. Box 1 is missing
    // because the program alone sets it. The callbacks are, in order, the way to save, the way to
    // put the grid row's values back and the way to show the event as stored.
    watchMask(
        {edtDisplay.at(2), edtDisplay.at(3), edtDisplay.at(4), edtDisplay.at(12), edtDisplay.at(0)},
        [this] { return saveEvent(); }, [this] { RowToPanel(); }, [this] { return showStoredEvent(); });

    // Form_Load
    step([&] { InitGridColumns(); });
    step([&] { FillComboUrkunde(); });
    step([&] { FillComboVerein(); });
}

QString frmPrefsVA::box(int index) const
{
    return edtDisplay.at(index)->text();
}

void frmPrefsVA::setBox(int index, const QString &text)
{
    edtDisplay.at(index)->setText(text);
}

// The column order is a contract with the rest of the window: RefreshGrid adds its cells in it,
// RowToPanel reads columns 0, 1, 2, 5, 6 and 7 by number, and showStoredEvent searches column 5.
void frmPrefsVA::InitGridColumns()
{
    PU_SetGridLayout(*dbgVA);
    PU_InitGrid(*dbgVA);
    dbgVA->removeColumns();
    struct Col {
        const char *caption;
        int width;
        widgets::Alignment align;
    };
    const Col cols[] = {
        {"Veranstaltung", 2900, widgets::Alignment::Left}, {"Veranstaltungsort", 1800, widgets::Alignment::Left},
        {"Datum", 1400, widgets::Alignment::Center},       {"Verein", 2900, widgets::Alignment::Left},
        {"Urkundenname", 1700, widgets::Alignment::Left},  {"REF", 900, widgets::Alignment::Center},
        {"VE_REF", 900, widgets::Alignment::Center},       {"UK_REF", 900, widgets::Alignment::Center}};
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (int i = 0; i < 8; ++i) {
        widgets::GridColumn c = dbgVA->addColumn(QString::fromLatin1(cols[i].caption));
        c.setWidth(cols[i].width).setAlignment(cols[i].align);
        // From index 5 on the columns hold keys. They are hidden, yet their text is where
        // RowToPanel gets the keys for boxes 1, 12 and 0.
        if (i >= 5)
            c.setVisible(false).setLocked(true).setBackColor(buttonFace);
    }
}

void frmPrefsVA::FillComboUrkunde()
{
    cboUrkunde->removeAll();
    dao::Recordset rs = workingDatabase().queryDef(QStringLiteral("pS_UK_GetAllValues")).openRecordset();
    for (; !rs.eof(); rs.moveNext())
        cboUrkunde->addRow({rs.field(QStringLiteral("UK_Name")).toString(),
                            rs.field(QStringLiteral("UK_Beschreibung")).toString(),
                            rs.field(QStringLiteral("UK_REF")).toString()});
}

// Offers at most the clubs named like the organiser or "Default Verein", compared by the whole
// name and with case. An event of another club still shows its name, because edtDisplay_Change
// reads that from the database and not from this list.
void frmPrefsVA::FillComboVerein()
{
    cboVerein->removeAll();
    const QString organiser = organiserText();
    dao::Recordset rs = workingDatabase().queryDef(QStringLiteral("pS_VE_GetAllValues")).openRecordset();
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.field(QStringLiteral("VE_Name")).toString();
        if (name == organiser || name == QStringLiteral("Default Verein"))
            cboVerein->addRow({name, rs.field(QStringLiteral("VE_REF")).toString()});
    }
}

// The default club is set before the rows are read. RefreshGrid then fills the panel from the
// current row, so an existing event gets its own club back in box 12.
void frmPrefsVA::Form_Activate()
{
    step([&] { sizeWindow(); });
    step([&] { LoadFormLayout(); });
    step([&] { PRJ_ShowFormInfo(this); });
    step([&] {
        if (isDefaultClubMode())
            enterDefaultClubMode();
    });
    // Reading the rows again would replace what was typed and not yet saved.
    step([&] {
        if (!hasTypedInput())
            RefreshGrid();
    });
}

// Locks the club choice and presets the default club. The lock applies even while typing is kept;
// the preset does not.
void frmPrefsVA::enterDefaultClubMode()
{
    cboVerein->setEnabled(false);
    // A mask holding typing keeps its row's club: the rows are not read again
    // then, so nothing would put the row's own club back before a save.
    if (hasTypedInput())
        return;
    // Box 12 is one of the watched boxes. Without the maskShown call that follows, this write
    // would count as typing and Form_Activate would skip RefreshGrid.
    setBox(12, QString::number(defaultClubKey()));
    // The club the program sets is nothing the user typed.
    maskShown();
}

// Reads all rows again, shows the current one in the panel and puts the count in the caption. It
// overwrites the panel, so callers that may meet unsaved typing check hasTypedInput first.
void frmPrefsVA::RefreshGrid()
{
    int count = 0;
    {
        // Redrawing is off until the end of this inner block. It has to be on again before the
        // caption and the message below, so that the user sees the emptied grid behind the
        // message.
        widgets::RedrawOff redraw(*dbgVA);
        dbgVA->removeAll();
        dbgVA->clearSelection();
        dao::Recordset rs = workingDatabase().queryDef(QStringLiteral("pS_VA_GetDialGrid")).openRecordset();
        if (!rs.eof()) {
            for (; !rs.eof(); rs.moveNext()) {
                // The cells follow the column order of InitGridColumns. The last two fields are
                // named with their table, since the club and layout tables have key fields of the
                // same name.
                dbgVA->addRow(QStringList{
                    rs.field(QStringLiteral("VA_Name")).toString(), rs.field(QStringLiteral("VA_Ort")).toString(),
                    dateText(rs.field(QStringLiteral("VA_Datum"))), rs.field(QStringLiteral("VE_Name")).toString(),
                    rs.field(QStringLiteral("UK_Name")).toString(), rs.field(QStringLiteral("VA_REF")).toString(),
                    rs.field(QStringLiteral("Veranstaltung.VE_REF")).toString(),
                    rs.field(QStringLiteral("Veranstaltung.UK_REF")).toString()});
                ++count;
            }
            // Emptying the grid can leave no current row, and RowToPanel does nothing for a
            // negative one.
            if (dbgVA->currentRow() < 0)
                dbgVA->setCurrentRow(0);
            // Called directly, because the current row number may be the same as before while the
            // row behind it has changed.
            RowToPanel();
            dbgVA->selectRow(dbgVA->currentRow());
        }
    }
    dbgVA->setCaption(QStringLiteral("Erfasste Veranstaltungen: %1").arg(count));
    // Said once the window shows the empty list and its count.
    if (count == 0)
        ui::MsgBox(QStringLiteral("keine Daten gefunden ..."), ui::OkOnly | ui::Information);
}

// Puts the panel back on the event it holds, with the values now stored. False means there is
// nothing to go back to: box 1 holds no number, as for a new event, or the event no longer exists.
bool frmPrefsVA::showStoredEvent()
{
    // Copied before RefreshGrid, which fills the panel from the current row and thereby overwrites
    // box 1.
    const QString key = box(1).trimmed();
    if (!isNumericText(key) || DB_VA_GetByIndex(PRJ_NzLong(key)).eof())
        return false;
    RefreshGrid();
    for (int row = 0; row < dbgVA->rowCount(); ++row) {
        if (dbgVA->cellText(row, 5) == key) {
            dbgVA->setCurrentRow(row);
            dbgVA->selectRow(row);
            RowToPanel();
            break;
        }
    }
    return true;
}

// Without a current row the panel stays as it is. Writing boxes 12 and 0 also updates the club and
// layout combos through the change handler. maskShown comes last, since each setBox before it
// alters a watched box or may do so.
void frmPrefsVA::RowToPanel()
{
    const int row = dbgVA->currentRow();
    if (row < 0)
        return;
    setBox(2, dbgVA->cellText(row, 0));
    setBox(3, dbgVA->cellText(row, 1));
    setBox(4, dbgVA->cellText(row, 2));
    setBox(1, dbgVA->cellText(row, 5));
    setBox(12, dbgVA->cellText(row, 6));
    setBox(0, dbgVA->cellText(row, 7));
    maskShown();
}

// Turns a club or layout key into the text of its combo. Other boxes have no combo, and an empty
// key leaves the old text standing. A key with no record shows a "kein" text, while the key itself
// stays in the box and would be saved.
void frmPrefsVA::edtDisplay_Change(int index)
{
    const QString t = box(index).trimmed();
    if (t.isEmpty() || (index != 0 && index != 12))
        return;
    step([&] {
        if (index == 0) {
            dao::Recordset rs = DB_UK_GetByIndex(PRJ_NzLong(t));
            cboUrkunde->setText(rs.eof() ? QStringLiteral("keine Urkunde")
                                         : rs.field(QStringLiteral("UK_Name")).toString());
        } else {
            dao::Recordset rs = DB_VE_GetByIndex(PRJ_NzLong(t));
            cboVerein->setText(rs.eof() ? QStringLiteral("kein Verein")
                                        : rs.field(QStringLiteral("VE_Name")).toString());
        }
    });
}

void frmPrefsVA::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        newEvent();
        break;
    case Speichern:
        // The result is not needed here: saveEvent tells the user about success and failure
        // itself.
        saveEvent();
        break;
    case Loeschen:
        deleteEvent();
        break;
    case DefaultVeranst:
        makeDefaultEvent();
        break;
    case Bearbeitungsmodus:
        switchEditMode();
        break;
    default:
        break;
    }
}

// Outside default club mode the new event starts with the club of the event shown before, because
// box 12 is not among the boxes emptied. The layout is set to the default for new events.
void frmPrefsVA::newEvent()
{
    runNewRecordSteps({[&] { setEditMode(); },
                       [&] {
                           if (isDefaultClubMode())
                               setBox(12, QString::number(defaultClubKey()));
                       },
                       [&] { setBox(0, QString::number(defaultLayoutKeyForNewEvent())); },
                       [&] {
                           // Box 1 has to be emptied with the rest; otherwise a save would carry
                           // the key of the event shown before and write over it.
                           for (int i : {2, 3, 4, 1})
                               setBox(i, QString());
                       },
                       [&] { edtDisplay.at(2)->setFocus(); }});
    // A new event: nothing typed yet.
    maskShown();
}

// Checks the input, tries an update and, if that changed no row, an insert. This way new and
// existing events share one path. False means nothing was stored and the panel still holds the
// typing.
bool frmPrefsVA::saveEvent()
{
    // Read once, so that the check, the update and the insert judge the date by the same year even
    // at the turn of a year.
    const int year = currentYear();
    if (!isValidEventDate(box(4), year)) {
        edtDisplay.at(4)->setFocus();
        ui::MsgBox(QStringLiteral("Kein gültiges Datum angegeben!"), ui::OkOnly | ui::Information);
        return false;
    }
    // Tests for empty text, not for a valid key: "0" passes.
    if (box(0).isEmpty() || box(12).isEmpty()) {
        ui::MsgBox(QStringLiteral("Bitte elle Felder mit Werten befüllen!"), ui::OkOnly | ui::Information);
        return false;
    }
    // The place is one text with a slash between postcode and town: "12345/Musterstadt" passes,
    // "Musterstadt" is turned back.
    if (box(3).isEmpty() || !box(3).contains(QLatin1Char('/'))) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie PLZ/Ort der VA an ... Format: PLZ/Ort!!!"),
                   ui::OkOnly | ui::Information);
        return false;
    }
    // Filled by position: event key, name, place, date, club key, layout key. The box numbers do
    // not follow that order.
    const EventInput va{box(1), box(2), box(3), box(4), box(12), box(0)};
    int updated = 0;
    QString reason;
    try {
        updated = UpdateVeranstaltung(va, year);
    } catch (const AppError &e) {
        // a refused update changes no row; the insert below reports
        reason = e.description;
    }
    if (updated > 0) {
        ui::MsgBox(QStringLiteral("Speichern erfolgreich ..."), ui::OkOnly | ui::Information);
    } else {
        int inserted = 0;
        try {
            inserted = InsertVeranstaltung(va, year);
        } catch (const AppError &e) {
            // For a duplicate key this first message is left out, and the closing one below gives
            // the reason. The insert's description replaces the update's; if the insert returns 0
            // without an error, the update's reason is the one shown.
            if (e.number != err::DuplicateKey)
                ui::MsgBox(QStringLiteral("-E- Kann Veranstaltung: ") + box(2) + QStringLiteral(" nicht einfügen!"),
                           ui::OkOnly);
            reason = e.description;
        }
        if (inserted > 0) {
            ui::MsgBox(QStringLiteral("Speichern erfolgreich ..."), ui::OkOnly | ui::Information);
        } else {
            // The typing stays for the user to correct; the reason says what to.
            ui::MsgBox(QStringLiteral("Fehler beim speichern!") +
                           (reason.isEmpty() ? QString() : QStringLiteral("\r") + reason),
                       ui::OkOnly | ui::Critical);
            return false;
        }
    }
    step([&] { RefreshGrid(); });
    switchEditMode();
    return true;
}

// The marks decide whether a delete can start, but the event deleted is the one whose key the
// panel holds in box 1.
void frmPrefsVA::deleteEvent()
{
    if (dbgVA->selectedCount() == 0) {
        ui::MsgBox(QStringLiteral("Bitte einen Datensatz markieren!"), ui::OkOnly | ui::Information);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Datensatz wirklich löschen???"), ui::YesNo | ui::Information) != ui::Yes)
        return;
    const QString name = box(2);
    int deleted = 0;
    QString reason;
    try {
        deleted = DeleteVeranstaltung(PRJ_NzLong(box(1)));
    } catch (const AppError &e) {
        reason = e.description;
    }
    // A count of 0 without an error is a failure too; the message then has no reason line.
    if (deleted > 0) {
        ui::MsgBox(QStringLiteral("Löschen erfolgreich ..."), ui::OkOnly | ui::Information);
    } else {
        QString message = QStringLiteral("-E- Kann Veranstaltung: ") + name + QStringLiteral(" nicht löschen!");
        if (!reason.isEmpty())
            message += QStringLiteral("\r") + reason;
        ui::MsgBox(message, ui::OkOnly);
    }
    // Done after a failure as well, so the list shows what is really stored. When the last event
    // was deleted, RefreshGrid adds its own message about the empty list.
    step([&] { RefreshGrid(); });
}

// Makes the shown event the default one, provided it is stored. The key comes from box 1, so
// typing not yet saved plays no part in what is written.
void frmPrefsVA::makeDefaultEvent()
{
    const qint32 key = PRJ_NzLong(box(1));
    bool exists = false;
    // exists starts as false, so a lookup that does not get as far as the assignment counts as an
    // event that is not there.
    step([&] { exists = eventExists(key); });
    if (!exists) {
        // An event not yet stored (or none shown) cannot become current.
        ui::MsgBox(QStringLiteral("Bitte eine Veranstaltung auswählen!"), ui::OkOnly | ui::Information);
        return;
    }
    // Named as no other event of the file is: with its place where another
    // bears its name.
    QString named = box(2);
    step([&] { named = eventApart(key); });
    // Read before anything is written, as header and footer text belong to the chosen event and go
    // into the same save.
    const EventListTexts texts = LoadVAZusatz(key);
    // The event and its list header and footer reach the settings file
    // together or not at all; only then is it confirmed.
    settings::CheckedWrites writes;
    writes.save({currentEventEntry(key), listHeaderTextEntry(texts.headerText), listFooterTextEntry(texts.footerText)});
    if (!settingsSaved(writes, QStringLiteral("> ") + named +
                                   QStringLiteral(" < ist nicht die neue default Veranstaltung: die Einstellung "
                                                  "konnte nicht gespeichert werden!")))
        return;
    ui::MsgBox(QStringLiteral("> ") + named + QStringLiteral(" < ist die neue default Veranstaltung!"),
               ui::OkOnly | ui::Information);
}

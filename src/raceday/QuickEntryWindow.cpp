/*
 * Provides the frame of windows that enter data quickly by start number: a base with the event
 * choice, and a search window on top of it. The hidden key boxes hold the real state, the combos
 * only show it: a choice writes the key, and the key's change handler fetches the name. In the
 * search window, Enter or the save button leads to commit, which looks the number up as long as
 * edtWT_Ref names no entry and stores the input once it does. A changed start number or event
 * clears that entry, so input is not stored for an old one.
 */
#include "raceday/QuickEntryWindow.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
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
#include "raceday/quickentry.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>

namespace {

// Starts from the default configuration and switches off the parts that a window for quick typing
// does not use.
frmStammdaten::Config quickConfig(const QString &caption, const QString &section)
{
    frmStammdaten::Config c;
    c.caption = caption;
    c.section = section;
    c.editPanel = false;
    c.printAndExport = false;
    c.minimizeButton = false;
    return c;
}

} // namespace

QuickEntryWindow::QuickEntryWindow(const QString &caption, const QString &section, QWidget *parent)
    : frmStammdaten(quickConfig(caption, section), parent)
{
    // These windows have no refresh.
    if (auto *refresh = controlBar()->findChild<QPushButton *>(QStringLiteral("cmdRefresh")))
        refresh->hide();
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("ssfVeranstaltung"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_eventRow = new QGridLayout(frame);
    // The visible combo and the hidden key box work as a pair; eventKey reads only the key box, so
    // code that changes the event has to write there.
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung_0"), frame);
    cboVeranstaltung->setMinimumWidth(320);
    edtDisplay3 = new widgets::KeyBox(3, frame);
    edtDisplay3->setObjectName(QStringLiteral("edtDisplay_3"));
    edtDisplay3->hide();
    // Columns 0 and 1 are taken here and column 4 stretches, which leaves 2 and 3 at their natural
    // width.
    m_eventRow->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), frame), 0, 0);
    m_eventRow->addWidget(cboVeranstaltung, 0, 1);
    m_eventRow->setColumnStretch(4, 1);
    content()->addWidget(frame);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    body()->addWidget(StatusBar1);

    edtDisplay3->setChangeHandler([this](int) { edtDisplay3_Change(); });
    // The number typed is stored with the event it was typed for, or dropped, before another is chosen.
    watchRecordChoice(cboVeranstaltung,
                      [this] { edtDisplay3->setText(cboVeranstaltung->cell(QStringLiteral("REF"))); });
    // The event chosen here stays; one deleted meanwhile leaves the window
    // without an event, as when none is current.
    m_events = new EventList(this, {cboVeranstaltung}, {});
    m_events->watchChoice(cboVeranstaltung, edtDisplay3, [this] {
        cboVeranstaltung->setText(QString());
        edtDisplay3->setText(QStringLiteral("0"));
    });
    // What the window looked up is of the event shown, however another comes.
    ShownEvent::of(this)->follow([this] { eventChanged(); });
}

QString QuickEntryWindow::statusText() const
{
    return StatusBar1->currentMessage();
}

// An empty text clears the bar, so callers can remove a message with the same call.
void QuickEntryWindow::setStatus(const QString &text)
{
    if (text.isEmpty())
        StatusBar1->clearMessage();
    else
        StatusBar1->showMessage(text);
}

// The event list is read before the current event is set, since setting the key triggers the
// lookup of its name.
void QuickEntryWindow::loadEvent()
{
    step([&] { m_events->read(); });
    step([&] { PRJ_SetFormStyle(this); });
    step([&] { edtDisplay3->setText(currentEventText()); });
}

// Gives 0 when the box holds no usable number.
qint32 QuickEntryWindow::eventKey() const
{
    return quickStartNumber(edtDisplay3->text()).value_or(0);
}

// Shows name and place of the event whose key was set. Key 0 means no event, and then the combo is
// left as it is.
void QuickEntryWindow::edtDisplay3_Change()
{
    if (edtDisplay3->text().trimmed() == QStringLiteral("0"))
        return;
    step([&] {
        const dao::Recordset event = DB_VA_GetByIndex(eventKey());
        cboVeranstaltung->setText(event.eof() ? QStringLiteral("-?\?\?-")
                                              : PRJ_NzStr(event.field(QStringLiteral("VA_Name"))) + QLatin1Char(' ') +
                                                    PRJ_NzStr(event.field(QStringLiteral("VA_Ort"))));
    });
}

// Installs the filter and notes the handler. eventFilter runs the first entry that fits, so a
// second handler for the same box would not be reached.
void QuickEntryWindow::onEnter(QWidget *box, std::function<void()> f)
{
    box->installEventFilter(this);
    m_enter.emplace_back(box, std::move(f));
}

bool QuickEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            for (const auto &[box, f] : m_enter)
                if (box == watched) {
                    // Caught here because Qt does not support exceptions that leave an event
                    // handler.
                    try {
                        f();
                    } catch (const AppError &e) {
                        PRJ_ShowError(e, QString(), windowTitle());
                    }
                    // The key is used up even when the handler failed, so neither the box nor the
                    // base class acts on it again.
                    return true;
                }
    }
    return frmStammdaten::eventFilter(watched, event);
}

bool QuickEntryWindow::queryUnload()
{
    step([&] { savePosition(section()); });
    return true;
}

// ---------------------------------------------------------------- search by start number

StartNrSearchWindow::StartNrSearchWindow(const QString &caption, const QString &section, QWidget *parent)
    : QuickEntryWindow(caption, section, parent)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("SSFrame2"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    edtEingStartNr = namedLineEdit(QStringLiteral("edtEingStartNr"), frame);
    QFont big = edtEingStartNr->font();
    big.setPointSize(18);
    big.setBold(true);
    edtEingStartNr->setFont(big);
    edtEingStartNr->setAlignment(Qt::AlignCenter);
    edtEingStartNr->setStyleSheet(QStringLiteral("background-color: #ffff80;"));
    edtEingStartNr->setMaximumWidth(160);
    grid->addWidget(new QLabel(QStringLiteral("Startnummer:"), frame), 0, 0);
    grid->addWidget(edtEingStartNr, 0, 1);
    // An empty row kept between start number and default race for further input controls.
    m_inputRow = new QGridLayout();
    grid->addLayout(m_inputRow, 1, 0, 1, 3);

    cboSelLauf = keyCombo(QStringLiteral("cboSelLauf"), frame);
    cboSelLauf->setMinimumWidth(240);
    edtSelLA_Ref = new widgets::KeyBox(-1, frame);
    edtSelLA_Ref->setObjectName(QStringLiteral("edtSelLA_Ref"));
    edtSelLA_Ref->hide();
    auto *defaultRace = new QLabel(QStringLiteral("Default Lauf bei gleicher Startnummer in mehreren Läufen"), frame);
    defaultRace->setObjectName(QStringLiteral("lblDefaultLauf"));
    grid->addWidget(defaultRace, 2, 0, 1, 2);
    grid->addWidget(cboSelLauf, 2, 2);

    dbgTN = new widgets::DataGrid(frame);
    dbgTN->setObjectName(QStringLiteral("dbgTN"));
    dbgTN->setMinimumSize(620, 130);
    dbgTN->setMultiSelect(true);
    // The program's own captions; the keys stay hidden (TN_Vorname holds the surname).
    const char *const columns[][2] = {{"WT_Ref", "WT_Ref"},     {"LA_Name", "Lauf"},   {"TN_Vorname", "Name"},
                                      {"TN_Zuname", "Vorname"}, {"TN_Jahrgang", "JG"}, {"VE_Name", "Verein"},
                                      {"LA_Ref", "LA_Ref"}};
    for (const auto &[field, caption] : columns)
        dbgTN->addColumn(QString::fromUtf8(caption), QString::fromLatin1(field)).setName(QString::fromLatin1(field));
    dbgTN->column(SnWtRef).setVisible(false);
    dbgTN->column(SnLaRef).setVisible(false);
    dbgTN->column(SnLauf).setWidth(1800);
    dbgTN->column(SnName).setWidth(1800);
    dbgTN->column(SnVorname).setWidth(1600);
    dbgTN->column(SnJahrgang).setWidth(800);
    dbgTN->column(SnVerein).setWidth(2400);
    grid->addWidget(dbgTN, 3, 0, 1, 3);
    edtWT_Ref = namedLineEdit(QStringLiteral("edtWT_Ref"), frame);
    edtWT_Ref->hide();
    content()->addWidget(frame);

    addCommand(1, QStringLiteral("&Speichern"));

    connect(edtEingStartNr, &QLineEdit::textChanged, this, [this] { edtEingStartNr_Change(); });
    // Text that is no number is refused here, before startNumberEntered is called.
    onEnter(edtEingStartNr, [this] {
        if (!readsAsNumber(edtEingStartNr->text())) {
            ui::MsgBox(QStringLiteral("Keine gültige Startnummer angegeben!"), ui::OkOnly | ui::Information);
            return;
        }
        startNumberEntered();
    });
    edtSelLA_Ref->setChangeHandler([this](int) { edtSelLA_Ref_Change(); });
    // Clearing the start number runs edtEingStartNr_Change, which drops the rows found. They were
    // preselected for the race chosen before, so the number has to be looked up again.
    watchRecordChoice(cboSelLauf, [this] {
        edtSelLA_Ref->setText(cboSelLauf->cell(QStringLiteral("REF")));
        edtEingStartNr->clear();
        edtEingStartNr->setFocus();
    });
    connect(dbgTN, &widgets::DataGrid::rowLoaded, this, [this](int row) { preselect(row); });
}

// Offers the races of one event, with a first line of key 0 that means no default race. The key is
// set to 0 as well, since a race of the previous event would not fit.
void StartNrSearchWindow::FillComboSelLauf(qint32 vaRef)
{
    dao::QueryDef def = storedQuery("pS_LA_GetBy_VARef");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    fillCombo(cboSelLauf, def.openRecordset(), {QStringLiteral("LA_Name"), QStringLiteral("LA_REF")},
              {{QStringLiteral("Teilnehmer auswählen"), QStringLiteral("0")}});
    edtSelLA_Ref->setText(QStringLiteral("0"));
}

void StartNrSearchWindow::eventChanged()
{
    // What was looked up belongs to the event before: the next Enter looks
    // the number up in the event shown, whose races the default race is
    // chosen from. The typing was stored or dropped before the event moved.
    edtWT_Ref->clear();
    dbgTN->removeAll();
    m_refusal.clear();
    setStatus(QString());
    step([&] { FillComboSelLauf(eventKey()); });
}

// An empty key is ignored. A key without a record, as with 0, shows the text of the neutral first
// line.
void StartNrSearchWindow::edtSelLA_Ref_Change()
{
    if (edtSelLA_Ref->text().trimmed().isEmpty())
        return;
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(quickStartNumber(edtSelLA_Ref->text()).value_or(0));
        cboSelLauf->setText(race.eof() ? QStringLiteral("Teilnehmer auswählen")
                                       : race.field(QStringLiteral("LA_Name")).toString());
    });
}

// Runs for each row as it is loaded. With default race 12 and a number found in races 9 and 12,
// the row of race 12 is selected and commit can go on without asking. With no default race nothing
// is selected.
void StartNrSearchWindow::preselect(int row)
{
    const qint32 race = quickStartNumber(edtSelLA_Ref->text()).value_or(0);
    if (race > 0 && dbgTN->cellText(row, SnLaRef) == QString::number(race))
        dbgTN->selectRow(row);
}

void StartNrSearchWindow::Form_Activate()
{
    frmStammdaten::Form_Activate();
    step([&] { PU_SetGridLayout(*dbgTN); });
    edtEingStartNr->setFocus();
}

// The command number is not looked at: whichever command arrives here saves.
void StartNrSearchWindow::onCommand(int)
{
    try {
        commit();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), windowTitle());
    }
}

// Only notes the entry's class; the ranking is worked out later for the noted classes in one go by
// rankStoredClasses.
void StartNrSearchWindow::timeStored(qint32 wtRef)
{
    m_storedClasses << entryClassKey(wtRef);
}

void StartNrSearchWindow::rankStoredClasses()
{
    setStatus(QStringLiteral("Berechne Plazierungen ..."));
    try {
        PRJ_SetPlatzierung(m_storedClasses, nullptr, false);
        // Reached only when the ranking did not throw. After an error the classes stay noted for
        // the next call.
        m_storedClasses.clear();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("Form_QueryUnload"));
    }
}

// Gives 0 when no entry is chosen, whether the box is empty or holds "0".
qint32 StartNrSearchWindow::chosenEntry() const
{
    return quickStartNumber(edtWT_Ref->text()).value_or(0);
}

// Registers the input box with the question asked about unsaved typing: is there any, store it,
// drop it. textEdited reacts to the user only, so values set by code do not count as typing.
void StartNrSearchWindow::watchInput(QLineEdit *box)
{
    connect(box, &QLineEdit::textEdited, this, [this] { m_inputTyped = true; });
    // "Ja" runs the window's own commit, which may refuse or ask; the typing
    // stays until it is stored.
    setTypedInput({[this] { return m_inputTyped; },
                   [this] {
                       // Set back when the function is left, also by an exception, so refuseInput
                       // opens its message box only while this question is being answered.
                       const QScopedValueRollback storing(m_storingOnClose, true);
                       m_refusedOnClose = false;
                       // As Enter twice: a number not looked up yet is looked
                       // up first (its entry found, or the default race's row
                       // chosen among several), then its entry's input stored.
                       commit();
                       // The second run happens only when the first looked up and did not store.
                       // For a number found once, the first commit sets edtWT_Ref and returns, and
                       // the second stores. After a refusal, or with no single entry, it is
                       // skipped so the user is not told the same thing twice.
                       if (m_inputTyped && !m_refusedOnClose &&
                           (chosenEntry() != 0 || dbgTN->selectedRows().size() == 1))
                           commit();
                       // Only a stored input resets the flag, so this tells whether the typing was
                       // really saved.
                       return !m_inputTyped;
                   },
                   [this] { m_inputTyped = false; }});
}

// The status text is remembered so that commit can later remove this message and leave any other
// one alone.
void StartNrSearchWindow::refuseInput(const QString &status, const QString &why)
{
    setStatus(status);
    m_refusal = status;
    if (!m_storingOnClose)
        return;
    // The closing question was answered: a line in the status bar is easily missed.
    m_refusedOnClose = true;
    ui::MsgBox(status + QStringLiteral("\r\r") + why, ui::OkOnly | ui::Exclamation);
}

// A new number makes the former result worthless, so input, entry and rows are dropped at the
// first changed character.
void StartNrSearchWindow::edtEingStartNr_Change()
{
    resetInput();
    m_inputTyped = false;
    setStatus(QString());
    edtWT_Ref->clear();
    dbgTN->removeAll();
    const QString text = edtEingStartNr->text();
    // Clearing runs this handler once more with an empty text, where it ends.
    if (!text.isEmpty() && !readsAsNumber(text))
        edtEingStartNr->clear();
}

// Sets code to 0 for one match, 1 for none and 2 for several, and returns true only for one. With
// an empty box it shows its own message and leaves code untouched.
bool StartNrSearchWindow::FindStartNr(int &code)
{
    if (edtEingStartNr->text().trimmed().isEmpty()) {
        edtEingStartNr->setFocus();
        ui::MsgBox(QStringLiteral("Keine Startnummer eingegeben!"), ui::OkOnly | ui::Information);
        return false;
    }
    dbgTN->removeAll();
    // Reset first, so an entry from an earlier lookup cannot survive when nothing or several rows
    // are found.
    edtWT_Ref->setText(QStringLiteral("0"));
    // A number beyond 32 bits is no start number of any entry.
    const std::optional<qint32> number = quickStartNumber(edtEingStartNr->text());
    std::vector<QVariantList> rows;
    if (number)
        rows = startNumberRows(eventKey(), *number);
    if (rows.size() == 1)
        edtWT_Ref->setText(rows.front().value(SnWtRef).toString());
    // Worked out before the rows are moved into the grid, after which the vector must not be
    // counted.
    code = rows.empty() ? 1 : rows.size() > 1 ? 2 : 0;
    dbgTN->addRows(std::move(rows));
    return code == 0;
}

// One call either stores or looks up. With an entry known it stores; otherwise it searches, and a
// single match ends the call without storing, so another Enter is needed.
void StartNrSearchWindow::commit()
{
    if (!inputReady())
        return;
    // What the status line refused holds no longer.
    if (!m_refusal.isEmpty() && statusText() == m_refusal)
        setStatus(QString());
    m_refusal.clear();
    const QList<int> selected = dbgTN->selectedRows();
    // A single selected row overrides the entry from the lookup. This is how one of several
    // matches gets chosen.
    if (selected.size() == 1)
        edtWT_Ref->setText(dbgTN->cellText(selected.first(), SnWtRef));
    else if (selected.size() > 1)
        ui::MsgBox(QStringLiteral("Bitte nur einen Teilnehmer auswählen!"), ui::OkOnly | ui::Information);
    if (chosenEntry() != 0) {
        // When store returns false the flag stays set, and the question about unsaved typing is
        // still asked.
        if (store())
            m_inputTyped = false;
        // With the old number selected, typing the next one replaces it.
        edtEingStartNr->selectAll();
        edtEingStartNr->setFocus();
        return;
    }
    // Starts at 0 so that an empty start number, already reported by FindStartNr, leads to no
    // second message below.
    int code = 0;
    if (FindStartNr(code))
        return;
    if (code == 1) {
        ui::MsgBox(QStringLiteral("Startnummer nicht gefunden!"), ui::OkOnly | ui::Information);
        edtEingStartNr->setFocus();
    } else if (code == 2) {
        // A row is already selected, for example that of the default race, so the user can type
        // the value and the next commit takes that row.
        if (dbgTN->selectedCount() > 0) {
            inputBox()->setFocus();
        } else {
            ui::MsgBox(QStringLiteral("Bitte einen Teilnehmer aus der Liste auswählen!"), ui::OkOnly | ui::Information);
            dbgTN->setFocus();
        }
    }
}

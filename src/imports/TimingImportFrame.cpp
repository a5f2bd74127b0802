/*
 * Lets the user pick a file, an event and a race, runs the import and keeps its log for printing
 * or saving. Two hidden key boxes hold the state that counts: a choice in a combo writes its key
 * there, and the change handlers then load the texts and the race list from that key. An import
 * checks its input, takes the target from the keys, calls the derived window's readAndBook,
 * assigns the places and closes the log with a summary. Event and race must be set through the
 * keys, as a combo's text alone changes no target.
 */
#include "imports/TimingImportFrame.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/writtencode.h"
#include "db/getters.h"
#include "db/placement.h"
#include "db/workingdatabase.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kStartNumberRow = QStringLiteral("Einbuchung über Startnummer");
const QString kUnknown = QStringLiteral("-?\?\?-");

} // namespace

TimingImportFrame::TimingImportFrame(const Look &look, QWidget *parent) : MdiChild(parent), m_look(look)
{
    setObjectName(look.name);
    setWindowTitle(look.caption);
    m_bar = addClosingMenu(this);

    auto *input = new QGroupBox(this);
    input->setObjectName(QStringLiteral("ssfEingabe"));
    auto *grid = new QGridLayout(input);
    auto *fileLabel = new QLabel(look.fileLabel, input);
    fileLabel->setObjectName(QStringLiteral("lblText_2"));
    grid->addWidget(fileLabel, 0, 0);
    m_path = namedLineEdit(QStringLiteral("edtStopuhr"), input);
    grid->addWidget(m_path, 0, 1);
    m_fileButton = namedButton(look.fileButton, QStringLiteral("..."), input);
    m_fileButton->setToolTip(QStringLiteral("Datei wählen"));
    m_fileButton->setMaximumWidth(40);
    grid->addWidget(m_fileButton, 0, 2);
    auto *eventLabel = new QLabel(QStringLiteral("Veranstaltung:"), input);
    eventLabel->setObjectName(QStringLiteral("lblText_0"));
    grid->addWidget(eventLabel, 1, 0);
    m_events = keyCombo(QStringLiteral("cboVeranstaltung"), input, 320);
    grid->addWidget(m_events, 1, 1, 1, 2);
    auto *raceLabel = new QLabel(QStringLiteral("Lauf:"), input);
    raceLabel->setObjectName(QStringLiteral("lblText_1"));
    grid->addWidget(raceLabel, 2, 0);
    m_races = keyCombo(QStringLiteral("cboLauf"), input, 320);
    grid->addWidget(m_races, 2, 1, 1, 2);
    // Stays empty here; a derived window fills it through extraControls(), so it spans all three
    // grid columns below the race.
    m_extra = new QVBoxLayout();
    grid->addLayout(m_extra, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The keys live in these boxes, apart from the combos, whose texts are for display. Whatever
    // sets a key goes through the same change handler, be it a combo, chooseEvent() or
    // chooseRace().
    m_eventKey = hiddenKeyBox(3, input);
    m_raceKey = hiddenKeyBox(4, input);
    body()->addWidget(input);

    m_log = new widgets::DataGrid(this);
    m_log->setObjectName(QStringLiteral("dbgOutput"));
    m_log->addColumn(QStringLiteral("InfoText"));
    m_log->column(0).setWidth(9000);
    PU_InitGrid(*m_log);
    m_log->setMultiSelect(false);
    widgets::installLogColouring(*m_log);
    m_log->setPrintFrame(QStringLiteral("|Stopuhr einlesen|"), QStringLiteral("Quarvel Merix||Seite %d"));
    // Long lines scroll inside the grid instead of widening the window.
    m_log->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Scrolling by item would move a whole column at a time, and this log has only one, very wide
    // column.
    m_log->view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_log->setMinimumSize(480, 220);
    body()->addWidget(m_log, 1);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    // Kept so that addButtonAfter() can insert a derived window's buttons into this row later.
    m_buttons = row;
    row->addStretch(1);
    // The order matters: the connections below pick the buttons by position, 0 for the import up
    // to 3 for closing.
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdImport"), QStringLiteral("&Datei einlesen")},
                                    {QStringLiteral("cmdSaveReport"), QStringLiteral("&Report speichern")},
                                    {QStringLiteral("cmdPrintReport"), QStringLiteral("&Report drucken")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    body()->addWidget(control);

    connect(m_fileButton, &QPushButton::clicked, this, &TimingImportFrame::cmdStopuhr_Click);
    connect(buttons[0], &QPushButton::clicked, this, &TimingImportFrame::cmdImport_Click);
    connect(buttons[1], &QPushButton::clicked, this, &TimingImportFrame::cmdSaveReport_Click);
    connect(buttons[2], &QPushButton::clicked, this, &TimingImportFrame::cmdPrintReport_Click);
    connect(buttons[3], &QPushButton::clicked, this, &QWidget::close);
    connect(m_events, &widgets::DataCombo::chosen, this,
            [this](int) { chooseEvent(m_events->cell(QStringLiteral("REF"))); });
    connect(m_races, &widgets::DataCombo::chosen, this,
            [this](int) { m_raceKey->setText(m_races->cell(QStringLiteral("REF"))); });
    // The event handler reloads the races and ends in the race handler, so a new event refreshes
    // both combos.
    m_eventKey->setChangeHandler([this](int) { eventKeyChanged(); });
    m_raceKey->setChangeHandler([this](int) { raceKeyChanged(); });

    // The rows show name and place, as the event's own text does. The event
    // chosen stays; one deleted meanwhile leaves the window without an event,
    // as when none is current.
    m_eventList = new EventList(this, {m_events}, {.withPlace = true});
    // The fallback key is "0" and not empty, because eventKeyChanged() returns at once on an empty
    // key and would leave the old event and its races on show.
    m_eventList->watchChoice(m_events, m_eventKey, [this] { chooseEvent(QStringLiteral("0")); });
    step([&] { m_eventKey->setText(currentEventText()); });
    step([&] { m_eventList->read(); });
    // Called directly once the list has been read, so that the event's text and races come from
    // the key whatever reading did to the combo.
    eventKeyChanged();
    restorePosition(m_look.name);
}

// Reads the key boxes and not the combo texts. A race key of 0 is passed on as it is and stands
// for booking by start number.
TimingTarget TimingImportFrame::target() const
{
    return TimingTarget{PRJ_NzLong(m_eventKey->text()), PRJ_NzLong(m_raceKey->text())};
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; only a show made by the program itself starts the watching.
void TimingImportFrame::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (!event->spontaneous())
        watchActivation();
}

void TimingImportFrame::activated()
{
    step([&] { PRJ_ShowFormInfo(this); });
    m_fileButton->setFocus();
}

void TimingImportFrame::chooseEvent(const QString &key)
{
    // A race of the event before would book outside the event shown: choose anew.
    m_raceKey->clear();
    m_races->setText(QString());
    // Set last, as its handler refills the races and then shows the race key, which must already
    // be empty by then.
    m_eventKey->setText(key);
}

// The extra row goes ahead of the stored query's rows. Its values follow the order of the column
// names passed to fillCombo(), text first and key second, so choosing it writes "0" into the race
// key.
void TimingImportFrame::fillRaces(qint32 vaRef)
{
    dao::QueryDef query = storedQuery("pS_LA_GetBy_VARef");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    std::vector<QStringList> first;
    if (m_look.startNumberRow)
        first.push_back({kStartNumberRow, QStringLiteral("0")});
    fillCombo(m_races, query.openRecordset(), {"LA_Name", "LA_REF"}, first);
}

// An empty key changes nothing on show. A key without a record shows the unknown text, yet the
// race list is still refilled for it, so no races of an earlier event remain.
void TimingImportFrame::eventKeyChanged()
{
    const QString key = m_eventKey->text().trimmed();
    if (key.isEmpty())
        return;
    step([&] {
        const dao::Recordset event = DB_VA_GetByIndex(PRJ_NzLong(key));
        m_events->setText(event.eof() ? kUnknown
                                      : PRJ_NzStr(event.field(QStringLiteral("VA_Name"))) + QLatin1Char(' ') +
                                            PRJ_NzStr(event.field(QStringLiteral("VA_Ort"))));
    });
    step([&] { fillRaces(PRJ_NzLong(key)); });
    // Comes after the refill so that the race combo's text again matches the race key.
    raceKeyChanged();
}

void TimingImportFrame::raceKeyChanged()
{
    const QString key = m_raceKey->text().trimmed();
    if (key.isEmpty()) {
        m_races->setText(QString());
        return;
    }
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(PRJ_NzLong(key));
        // Key 0 is expected to find no record: with the start number row offered, that case shows
        // the row's text, otherwise the unknown mark.
        m_races->setText(!race.eof()             ? PRJ_NzStr(race.field(QStringLiteral("LA_Name")))
                         : m_look.startNumberRow ? kStartNumberRow
                                                 : kUnknown);
    });
}

void TimingImportFrame::cmdStopuhr_Click()
{
    const QString typed = m_path->text().trimmed();
    // The dialog starts at the path already in the box, or in the documents folder when the box is
    // blank. An empty result leaves the box as it was.
    const QString chosen =
        ui::services().openFileName(QStringLiteral("Stopuhr Datei auswählen ..."),
                                    typed.isEmpty() ? documentsFolder() : typed, QStringLiteral("Alle Dateien (*.*)"));
    if (!chosen.isEmpty())
        m_path->setText(QDir::toNativeSeparators(chosen));
}

// Only the key is set; its change handler looks up the race and shows the name.
void TimingImportFrame::chooseRace(qint32 laRef)
{
    m_raceKey->setText(QString::number(laRef));
}

// Tests for text and not for a positive number: "0", the start number row, counts as chosen, while
// a blank box does not.
bool TimingImportFrame::raceChosen() const
{
    return !m_raceKey->text().trimmed().isEmpty();
}

QString TimingImportFrame::importablePath()
{
    const int info = ui::OkOnly | ui::Information;
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        ui::MsgBox(QStringLiteral("Bitte eine Datei auswählen!!!"), info);
        return QString();
    }
    if (!raceChosen()) {
        ui::MsgBox(QStringLiteral("Bitte einen Lauf auswählen!!!"), info);
        return QString();
    }
    // The file read is the one the box shows; one that cannot be read changes nothing.
    if (QFile probe(QDir::fromNativeSeparators(path)); !probe.open(QIODevice::ReadOnly)) {
        ui::MsgBox(QStringLiteral("Keine Datei gefunden!"), info, windowTitle());
        return QString();
    }
    // The box shows native separators, Qt's file classes take forward slashes: on Windows
    // "C:\a\b.txt" is returned as "C:/a/b.txt".
    return QDir::fromNativeSeparators(path);
}

// The position counts every layout item, including the leading stretch, which has no widget and is
// skipped by the null check. A match at index 1 inserts at 2; without a match the button goes to
// the end of the row.
QPushButton *TimingImportFrame::addButtonAfter(const QString &before, const QString &name, const QString &caption)
{
    auto *button = namedButton(name, caption, m_buttons->parentWidget());
    int at = m_buttons->count();
    for (int i = 0; i < m_buttons->count(); ++i) {
        if (QWidget *w = m_buttons->itemAt(i)->widget(); w && w->objectName() == before)
            at = i + 1;
    }
    m_buttons->insertWidget(at, button);
    return button;
}

void TimingImportFrame::cmdImport_Click()
{
    const int info = ui::OkOnly | ui::Information;
    const QString path = importablePath();
    if (path.isEmpty())
        return;
    // Taken once before the run, so that booking and ranking work on the same event and race.
    const TimingTarget to = target();
    // Declared outside the block because the result is still needed after the redraw guard has
    // ended.
    ImportRun run;
    {
        PRJ_SetHourglass(true);
        widgets::RedrawOff quiet(*m_log);
        m_log->removeAll();
        GridLog log(*m_log);
        openImportLog(log);
        try {
            run = readAndBook(path, to, log);
        } catch (const AppError &e) {
            // This path returns before the common reset below, so it has to end the hourglass
            // itself.
            PRJ_SetHourglass(false);
            PRJ_ShowError(e, QString(), QStringLiteral("cmdImport_Click"));
            return;
        }
        if (run.opened) {
            try {
                // Runs after the booking, as the places depend on the times booked. A failure here
                // becomes a log row and does not end the import: the summary and the closing
                // message still follow.
                PRJ_SetPlatzierung(&log, true, rankingEvent(to));
            } catch (const AppError &e) {
                log.addLine(QStringLiteral("-E- Plätze konnten nicht zugeteilt werden: ") + e.description);
            }
            log.addLine(QStringLiteral(" "));
            log.addLine(importSummaryLine(run.counts));
        }
        PRJ_SetHourglass(false);
    }
    // Placed after the block, when the grid draws again, so the summary at the end of the log
    // comes into view.
    m_log->view()->scrollToBottom();
    // The earlier probe opened the file only briefly; it can still fail to open when it is read,
    // and then nothing was ranked or summed up.
    if (!run.opened) {
        ui::MsgBox(QStringLiteral("Keine Datei gefunden!"), info, windowTitle());
        return;
    }
    ui::MsgBox(QStringLiteral("Datei eingelesen!\rBitte beachten Sie die Programmausgaben\rim Ausgabefenster"), info);
}

void TimingImportFrame::cmdPrintReport_Click()
{
    printLogGrid(*m_log, QStringLiteral("cmdPrintReport_Click"));
}

QString TimingImportFrame::reportProposal() const
{
    // Key 0 is left out here although raceChosen() accepts it, so the start number row never
    // becomes part of the name. With a race "Lauf 1" the name begins "Lauf 1 - ", followed by the
    // report name.
    const bool race = PRJ_NzLong(m_raceKey->text()) > 0 && !m_races->text().trimmed().isEmpty();
    const QString name =
        race ? m_races->text().trimmed() + QStringLiteral(" - ") + m_look.reportName : m_look.reportName;
    return documentsFile(PRJ_ValidFileName(name) + QStringLiteral(".txt"));
}

void TimingImportFrame::cmdSaveReport_Click()
{
    if (m_log->rowCount() == 0) {
        ui::MsgBox(QStringLiteral("Nicht zum speichern gefunden!"), ui::OkOnly | ui::Information);
        return;
    }
    const QString file = ui::services().saveFileName(QStringLiteral("Report speichern unter ..."), reportProposal(),
                                                     QStringLiteral("Text (*.txt);;Alle Dateien (*.*)"), true);
    if (file.isEmpty())
        return;
    try {
        tellWrittenCode(file, m_log->exportRows(widgets::ExportText, widgets::AllRows, file, QString()));
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdSaveReport_Click"));
    }
}

bool TimingImportFrame::queryUnload()
{
    // Uses the same section name as restorePosition() in the constructor; the two must stay equal
    // for the position to be found again. Closing is not refused here, even during the save.
    step([&] { savePosition(m_look.name); });
    return true;
}

/*
 * Shows the finish order of one race, or of all races of an event, as a grid and as a tree. Two
 * hidden key boxes hold the state: the event key is filled on construction, and the race key
 * drives the loading, because its change handler ranks owed places and then reads the rows. The
 * refresh button, the race list and a timer all end in LoadEinlauf, which m_loading keeps from
 * running inside itself. A failed load goes to a message box when the user asked for it and to the
 * status line when the timer did.
 */
#include "reports/frmStatEinlauf.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/placement.h"
#include "db/workingdatabase.h"
#include "eventdata/eventchoice.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/owedplaces.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/Outline.h"
#include "platform/widgets/units.h"
#include "reports/finishorder.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("frmStatEinlauf");
const QString kRef = QStringLiteral("REF");
const QString kAllRaces = QStringLiteral("Alle Läufe einer Veranstaltung");
constexpr int kRefreshMs = 5000;

} // namespace

frmStatEinlauf::frmStatEinlauf(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmStatEinlauf"));
    setWindowTitle(QStringLiteral("Statistik Einlauf"));
    useFixedFrame(true);
    m_bar = addGridCloseMenu(this);
    buildControls();
    InitGridEinlauf();

    // The view names the event it lists, told apart from another of its name.
    m_eventList = new EventList(this, {m_event}, {});
    step([&] { m_eventList->read(); });
    m_eventList->watchChoice(
        m_event, m_eventKey, [this] { showEventName(); }, [this] { showEventName(); });
    // Registered before the key is written on the next line, so that this first write already
    // names the event in its box.
    m_eventKey->setChangeHandler([this](int) { showEventName(); });
    m_eventKey->setText(currentEventText());
    // Needs the event key in its box, since it reads it back from there, and has to run before the
    // race key is written, whose handler sets the text of this list.
    step([&] { FillComboLauf(PRJ_NzLong(m_eventKey->text())); });
    // Choosing all races loads the view.
    m_raceKey->setText(QStringLiteral("0"));
    restorePosition(kSection);
}

void frmStatEinlauf::buildControls()
{
    auto *eventRow = new QHBoxLayout;
    eventRow->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), this));
    m_event = keyCombo(QStringLiteral("cboVeranstaltung"), this, widgets::twipsToPixels(4500), OpensOnKey::No);
    // The view keeps the event of its opening: shown, not chosen, and as
    // readable as the race below it.
    m_event->setEnabled(false);
    QPalette readable = m_event->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    m_event->setPalette(readable);
    eventRow->addWidget(m_event, 1);
    eventRow->addStretch(1);
    body()->addLayout(eventRow);

    auto *raceRow = new QHBoxLayout;
    raceRow->addWidget(new QLabel(QStringLiteral("Lauf:"), this));
    m_races = keyCombo(QStringLiteral("cboLauf"), this, widgets::twipsToPixels(4500));
    raceRow->addWidget(m_races, 1);
    m_eventKey = hiddenKeyBox(3, this);
    m_raceKey = hiddenKeyBox(17, this);
    raceRow->addWidget(m_eventKey);
    raceRow->addWidget(m_raceKey);
    raceRow->addStretch(1);
    body()->addLayout(raceRow);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_grid = new widgets::DataGrid(m_tabs);
    m_grid->setObjectName(QStringLiteral("dbgEinlauf"));
    m_tree = new widgets::Outline(m_tabs);
    m_tree->setObjectName(QStringLiteral("Outline1"));
    m_tabs->addTab(m_grid, QStringLiteral("Einlauf nach Zeit"));
    m_tabs->addTab(m_tree, QStringLiteral("Übersicht"));
    m_tabs->setMinimumSize(widgets::twipsToPixels(10500), widgets::twipsToPixels(5500));
    body()->addWidget(m_tabs, 1);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    m_autoRefresh = new QCheckBox(QStringLiteral("autom. Auffrischen"), control);
    m_autoRefresh->setObjectName(QStringLiteral("chkRefresh"));
    row->addWidget(m_autoRefresh);
    m_status = new QLabel(control);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    // A long reason does not widen the window: the whole text is the line's tip.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette failureColour = m_status->palette();
    failureColour.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_status->setPalette(failureColour);
    row->addWidget(m_status, 1);
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdRefresh"), QStringLiteral("&Auffrischen")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    body()->addWidget(control);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrRefresh"));
    // Only the interval is set here; the timer starts when the check box is ticked.
    m_timer->setInterval(kRefreshMs);

    // Picking the race already shown leaves the key text as it is, so that case ranks and loads
    // directly. Another race goes through the key box, whose change handler does the same two
    // steps.
    connect(m_races, &widgets::DataCombo::chosen, this, [this](int) {
        const QString key = m_races->cell(kRef);
        if (m_raceKey->text() == key) {
            // the same race again: its rows as they are now
            m_owedPlaces.rankEvent(eventKey());
            LoadEinlauf();
        } else
            m_raceKey->setText(key);
    });
    m_raceKey->setChangeHandler([this](int) { raceChanged(); });
    connect(m_autoRefresh, &QCheckBox::toggled, this, &frmStatEinlauf::chkRefresh_Click);
    connect(m_timer, &QTimer::timeout, this, &frmStatEinlauf::tmrRefresh_Timer);
    connect(buttons[0], &QPushButton::clicked, this, &frmStatEinlauf::cmdRefresh_Click);
    connect(buttons[1], &QPushButton::clicked, this, &QWidget::close);
    connect(m_bar, &menu::CommandBar::toolClick, this, &frmStatEinlauf::ActiveBar1_ToolClick);
}

void frmStatEinlauf::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; only a show made by the program starts the watching.
    if (!event->spontaneous())
        watchActivation();
}

void frmStatEinlauf::activated()
{
    step([&] { PRJ_ShowFormInfo(this); });
}

void frmStatEinlauf::InitGridEinlauf()
{
    step([&] { PU_SetGridLayout(*m_grid); });
    PU_InitGrid(*m_grid);
    m_grid->removeColumns();
    // LoadEinlauf adds its rows by position, so these captions have to stand in the order of the
    // cells that loadFinishOrder delivers.
    for (const char *caption : {"Platz", "Altersklasse", "Start Nr.", "Teilnehmer", "geschl.", "Jahrgang", "Verein"})
        m_grid->addColumn(QString::fromUtf8(caption));
    m_grid->column(4).setAlignment(widgets::Alignment::Center);
    m_grid->fitUnsizedColumns();
}

void frmStatEinlauf::FillComboLauf(qint32 vaRef)
{
    m_races->removeAll();
    // This row stands even when no event is current. Its key 0 is the one raceChanged takes to
    // mean no single race.
    m_races->addRow({kAllRaces, QStringLiteral("0")});
    // Without a current event there is no race to offer: never every event's races.
    if (vaRef == 0)
        return;
    dao::QueryDef query = storedQuery("pS_LA_GetBy_VARef");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    for (dao::Recordset rs = query.openRecordset(); !rs.eof(); rs.moveNext())
        m_races->addRow(
            {PRJ_NzStr(rs.field(QStringLiteral("LA_Name"))), PRJ_NzStr(rs.field(QStringLiteral("LA_REF")))});
}

// Handler of the race key box: puts the race's name into the list, or the caption for all races,
// then ranks and loads. An empty key does neither.
void frmStatEinlauf::raceChanged()
{
    const QString key = m_raceKey->text().trimmed();
    if (key.isEmpty())
        return;
    bool found = false;
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(PRJ_NzLong(key));
        // Key 0 stands for all races, so it counts as not found even if the lookup returned a
        // record.
        if (!race.eof() && PRJ_NzLong(key) != 0) {
            m_races->setText(PRJ_NzStr(race.field(QStringLiteral("LA_Name"))));
            found = true;
        }
    });
    if (!found) {
        m_races->setText(kAllRaces);
        m_races->setFocus();
    }
    // Opened or a race chosen: the places the event owes are ranked first.
    m_owedPlaces.rankEvent(eventKey());
    LoadEinlauf();
}

void frmStatEinlauf::showEventName()
{
    QString text;
    step([&] {
        const qint32 key = eventKey();
        // This return leaves only the lambda: the empty text is still written to the event box
        // below.
        if (key == 0)
            return;
        // No value means that the key names no event; the box then shows kUnknownKey.
        const std::optional<EventNames> event = eventNames(key);
        text = event ? event->name : kUnknownKey;
    });
    m_event->setText(text);
}

qint32 frmStatEinlauf::eventKey() const
{
    return PRJ_NzLong(m_eventKey->text());
}

// Replaces the rows of both views by a fresh read for the event and race keys. The answer is empty
// after a success, after a dropped call and after a failure told in a box; only a failed timer
// load returns text, which tmrRefresh_Timer hands to showTimerFailure.
QString frmStatEinlauf::LoadEinlauf(Asked asked)
{
    // A reload asked for while one runs (a timer tick behind a message) is dropped.
    if (m_loading || m_raceKey->text().trimmed().isEmpty())
        return {};
    // Stays set until the end of the method, also while the error box below is open: the box lets
    // the timer fire, and that tick must not start a second load.
    m_loading = true;
    // What the user asks for is told in a box: the line speaks for the timer.
    if (asked == Asked::ByUser)
        showTimerFailure(QString());
    QString failure;
    try {
        // Read whole before the rows shown go: a timer's failing read leaves them.
        FinishOrder order = loadFinishOrder(eventKey(), PRJ_NzLong(m_raceKey->text()), m_tabs->currentIndex() != 0,
                                            PRJ_IsBruttoWertung());
        {
            // The braces limit this object to the clearing and the refilling of the grid; it is
            // gone before the tree gets its items.
            widgets::RedrawOff quiet(*m_grid);
            m_grid->removeAll();
            m_tree->clear();
            // The grid takes rows of QVariant, so each list of strings is converted first and the
            // whole batch is handed over in one call.
            std::vector<QVariantList> rows;
            rows.reserve(order.rows.size());
            for (const QStringList &cells : order.rows)
                rows.emplace_back(cells.begin(), cells.end());
            m_grid->addRows(std::move(rows));
        }
        m_tree->addItems(order.tree);
        m_tree->expandAll();
        // Set only once both views are filled: a failing timer load quotes it as the age of the
        // rows still on the screen.
        m_loadedAt = ui::services().now().time();
    } catch (const AppError &error) {
        // The timer's failure leaves the rows alone. Without a valid time no load has succeeded
        // yet, or a failed load by the user has emptied the view, so there is no state to date and
        // the shorter text is used.
        if (asked == Asked::ByTimer) {
            failure = m_loadedAt.isValid()
                          ? QStringLiteral("Der Einlauf konnte nicht aufgefrischt werden, er zeigt den Stand von "
                                           "%1: %2")
                                .arg(m_loadedAt.toString(QStringLiteral("hh:mm:ss")), error.description)
                          : QStringLiteral("Der Einlauf konnte nicht geladen werden! ") + error.description;
        } else {
            {
                widgets::RedrawOff quiet(*m_grid);
                m_grid->removeAll();
                m_tree->clear();
            }
            // The views are empty now, so a later failing tick must not claim to show an earlier
            // state.
            m_loadedAt = QTime();
            PRJ_ShowError(error, QStringLiteral("Der Einlauf konnte nicht geladen werden!"),
                          QStringLiteral("LoadEinlauf"));
        }
    }
    m_loading = false;
    return failure;
}

// Puts the failure on the status line and into its tip; an empty text clears both. Line breaks in
// an error's description become single blanks, which keeps the text on one line and comparable
// with the one already shown.
void frmStatEinlauf::showTimerFailure(const QString &failure)
{
    // One line, said once: the same failure on the next tick leaves it as it is.
    const QString line = failure.simplified();
    if (m_status->text() == line)
        return;
    m_status->setText(line);
    m_status->setToolTip(line);
}

void frmStatEinlauf::cmdRefresh_Click()
{
    try {
        // The event the view shows, which need not be current any more.
        PRJ_SetPlatzierung(nullptr, false, eventKey());
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Die Plätze konnten nicht vergeben werden!"),
                      QStringLiteral("cmdRefresh_Click"));
    }
    // Runs even when the ranking failed, so that the view still shows the entries as they are
    // stored.
    LoadEinlauf();
}

void frmStatEinlauf::chkRefresh_Click()
{
    // Starting the timer does not refresh at once: the first pass comes one interval later, after
    // 5000 ms.
    if (m_autoRefresh->isChecked())
        m_timer->start();
    else
        m_timer->stop();
}

void frmStatEinlauf::tmrRefresh_Timer()
{
    // While a run holds the file (its progress window or box lets the timer
    // fire) what it wrote may yet be taken back, and a ranking would join its
    // transaction: the next tick looks again.
    if (m_loading || !workingDatabaseFree())
        return;
    // Kept for the end instead of being shown at once, since the rows are still reloaded after a
    // failed ranking and that load may bring a failure of its own.
    QString rankingFailure;
    try {
        // Nothing owed costs one indexed read.
        rankOwedPlaces(eventKey());
    } catch (const AppError &error) {
        rankingFailure = QStringLiteral("Die Platzierungen konnten nicht berechnet werden; die angezeigten Plätze "
                                        "sind noch nicht richtig. ") +
                         error.description;
    }
    const QString loadFailure = LoadEinlauf(Asked::ByTimer);
    // A failed load takes precedence over a failed ranking, as the rows are then out of date
    // altogether. When both texts are empty the line is cleared, so an old failure disappears with
    // the first pass that succeeds.
    showTimerFailure(loadFailure.isEmpty() ? rankingFailure : loadFailure);
}

void frmStatEinlauf::ActiveBar1_ToolClick(int id)
{
    if (id == cmd::ChildFitColumns)
        fitColumnsForUser(this, *m_grid);
    else if (id == cmd::ChildClose)
        close();
    else
        ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
}

bool frmStatEinlauf::queryUnload()
{
    // Stopped first, so that no further tick starts a load while the window closes. Closing is
    // never refused here.
    m_timer->stop();
    step([&] { savePosition(kSection); });
    return true;
}

#include "online/frmOnline.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/programfolder.h"
#include "db/workingdatabase.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/rerankhook.h"
#include "gui/runinputguard.h"
#include "gui/usermessages.h"
#include "online/layoutupload.h"
#include "online/portal.h"
#include "online/portaldownload.h"
#include "online/portalpassword.h"
#include "online/resultsupload.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kDirektLink = QStringLiteral("DirektLink");
const QString kStopuhrDatei = QStringLiteral("StopuhrDatei");
// The pause between two lines of the events upload.
constexpr int kEventPacingMs = 10000;

// The portal's answers to the live link, which come between passes: each line
// shown as it comes.
class ShownLog final : public LogSink {
public:
    explicit ShownLog(widgets::DataGrid &grid) : m_grid(grid) {}
    void addLine(const QString &line) override
    {
        GridLog(m_grid).addLine(line);
        m_grid.view()->scrollToBottom();
    }

private:
    widgets::DataGrid &m_grid;
};

// The light green of the boxes that hold a link from the portal.
void showAsLinkBox(QLineEdit *box)
{
    setControlTag(box, QStringLiteral("#"));
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(192, 255, 192));
    box->setPalette(p);
}

QLabel *namedLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// What the portal did not confirm of a run's sent records, to follow their
// count; "" when it confirmed each, or when the run does not count them
// (confirmed below 0).
QString unconfirmedCounts(int sent, int confirmed)
{
    if (confirmed < 0 || confirmed >= sent)
        return QString();
    return QStringLiteral(", %1 bestätigt, %2 nicht bestätigt").arg(confirmed).arg(sent - confirmed);
}

// The tip over a log line the log does not show whole (cut at its edge or
// scrolled away from its start): the whole line, wrapped.
void showWholeLogLine(widgets::DataGrid &log, const QHelpEvent &help)
{
    QTableView *view = log.view();
    const QModelIndex index = view->indexAt(help.pos());
    const QString line = index.isValid() ? log.cellText(index.row(), 0) : QString();
    const QRect cell = view->visualRect(index);
    // The cell's text margins, both sides, with a pixel to spare.
    constexpr int kMargins = 8;
    const int needed = QFontMetrics(log.cellFont()).horizontalAdvance(line) + kMargins;
    if (line.isEmpty() || (cell.left() >= 0 && cell.left() + needed <= view->viewport()->width())) {
        QToolTip::hideText();
        return;
    }
    // Wrapped at a width that reads as a paragraph, not as a narrow column.
    constexpr int kTipWidth = 560;
    QToolTip::showText(help.globalPos(),
                       QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                           .arg(std::min(needed, kTipWidth))
                           .arg(line.toHtmlEscaped()),
                       view->viewport(), cell);
}

} // namespace

frmOnline::frmOnline(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmOnline"));
    setWindowTitle(QStringLiteral("Online"));
    // The frame can be widened: the log takes the room, its long lines with it.

    ActiveBar1 = addCloseMenu(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildUploadTab(), QStringLiteral("Daten übertragen"));
    SSTab1->addTab(buildEventTab(), QStringLiteral("Veranstaltung"));
    SSTab1->addTab(buildDirectTab(), QStringLiteral("Direkteinbuchung"));
    SSTab1->addTab(buildStartPassTab(), QStringLiteral("Startpassnummern"));
    body()->addWidget(SSTab1);

    dbgOutput = new widgets::DataGrid(this);
    dbgOutput->setObjectName(QStringLiteral("dbgOutput"));
    dbgOutput->addColumn(QStringLiteral("InfoText"));
    // A line longer than the log is wide is read whole by scrolling, by
    // widening the window, or in the tip that shows it wrapped.
    dbgOutput->column(0).setWidth(8200).setWidensWithRows(true);
    PU_InitGrid(*dbgOutput);
    dbgOutput->setMultiSelect(false);
    widgets::installLogColouring(*dbgOutput);
    dbgOutput->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    dbgOutput->view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    dbgOutput->setMinimumSize(560, 140);
    dbgOutput->view()->viewport()->installEventFilter(this);
    body()->addWidget(dbgOutput, 1);

    auto *ssfControl = new QFrame(this);
    ssfControl->setObjectName(QStringLiteral("ssfControl"));
    auto *controlRow = new QHBoxLayout(ssfControl);
    // How far a long pass of the live link is, whatever tab is shown.
    lblDirektStand = namedLabel(QStringLiteral("lblDirektStand"), QString(), ssfControl);
    controlRow->addWidget(lblDirektStand, 1);
    cmdBeenden = namedButton(QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"), ssfControl);
    controlRow->addWidget(cmdBeenden);
    body()->addWidget(ssfControl);

    timDirekt = new QTimer(this);
    timDirekt->setObjectName(QStringLiteral("timDirekt"));
    timUploadVAs = new QTimer(this);
    timUploadVAs->setObjectName(QStringLiteral("timUploadVAs"));
    timUploadVAs->setInterval(kEventPacingMs);
    m_showLog = new QTimer(this);
    m_showLog->setSingleShot(true);
    m_showLog->setInterval(200);

    connect(ActiveBar1, &menu::CommandBar::toolClick, this, &frmOnline::ActiveBar1_ToolClick);
    connect(cmdBeenden, &QPushButton::clicked, this, [this] { ActiveBar1_ToolClick(cmd::ChildClose); });
    connect(cmdUpload, &QPushButton::clicked, this, &frmOnline::cmdUpload_Click);
    connect(cmdRetrVA, &QPushButton::clicked, this, &frmOnline::cmdRetrVA_Click);
    connect(cmdUploadTN, &QPushButton::clicked, this, &frmOnline::cmdUploadTN_Click);
    connect(cmdStartpassUpload, &QPushButton::clicked, this, &frmOnline::cmdStartpassUpload_Click);
    connect(cmdUploadUK, &QPushButton::clicked, this, &frmOnline::cmdUploadUK_Click);
    connect(cmdUploadVAs, &QPushButton::clicked, this, &frmOnline::cmdUploadVAs_Click);
    connect(timUploadVAs, &QTimer::timeout, this, &frmOnline::timUploadVAs_Timer);
    connect(sliDirektInterval, &QSlider::valueChanged, this, &frmOnline::sliDirektInterval_Change);
    connect(timDirekt, &QTimer::timeout, this, &frmOnline::timDirekt_Timer);
    connect(m_showLog, &QTimer::timeout, this, &frmOnline::showLog);
    m_answerLog = std::make_unique<ShownLog>(*dbgOutput);
    m_liveSender = std::make_unique<LiveSender>(m_liveLink, *m_answerLog, portalRequestLater);
    // Unticked, the times waiting for the portal stay owed.
    connect(chkDirektLink, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_liveSender->stop();
    });
    if (QWidget *picture = findChild<QWidget *>(QStringLiteral("Picture1")))
        picture->installEventFilter(this);

    Form_Load();
}

QPushButton *frmOnline::functionButton(const QString &name, const QString &caption, QWidget *parent, bool works)
{
    QPushButton *button = namedButton(name, caption, parent);
    button->setEnabled(works);
    m_functions.emplace_back(button, works);
    return button;
}

QWidget *frmOnline::buildUploadTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabDatenUebertragen"));
    auto *row = new QHBoxLayout(tab);
    cmdUpload = functionButton(QStringLiteral("cmdUpload"), QStringLiteral("Wertungen"), tab, true);
    cmdUploadUK = functionButton(QStringLiteral("cmdUploadUK"), QStringLiteral("Urkunden"), tab, true);
    cmdUploadTN = functionButton(QStringLiteral("cmdUploadTN"), QStringLiteral("Athleten"), tab, true);
    cmdUploadVAs = functionButton(QStringLiteral("cmdUploadVAs"), QStringLiteral("Veranstaltungen"), tab, true);
    cmdUploadTN->hide();
    cmdUploadVAs->hide();
    for (QPushButton *b : {cmdUpload, cmdUploadUK, cmdUploadTN, cmdUploadVAs})
        row->addWidget(b);
    row->addStretch(1);
    return tab;
}

QWidget *frmOnline::buildEventTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabVeranstaltung"));
    auto *box = new QVBoxLayout(tab);
    chkImportMasterData = new QCheckBox(QStringLiteral("mit Stammdaten"), tab);
    chkImportMasterData->setObjectName(QStringLiteral("chkImportMasterData"));
    edtVALink = namedLineEdit(QStringLiteral("edtVALink"), tab);
    edtVALink->setAlignment(Qt::AlignCenter);
    showAsLinkBox(edtVALink);
    cmdRetrVA = functionButton(QStringLiteral("cmdRetrVA"),
                               QStringLiteral("Aktuelle Daten mit dem Rizurizadar abgleichen"), tab, true);
    box->addWidget(chkImportMasterData);
    box->addWidget(edtVALink);
    box->addWidget(cmdRetrVA, 0, Qt::AlignLeft);
    box->addStretch(1);
    return tab;
}

QWidget *frmOnline::buildDirectTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabDirekteinbuchung"));
    auto *grid = new QGridLayout(tab);

    edtDirektFilename = namedLineEdit(QStringLiteral("edtDirektFilename"), tab);
    edtDirektFilename->setReadOnly(true);
    cmdDirektFilename = namedButton(QStringLiteral("cmdDirektFilename"), QStringLiteral("..."), tab);
    cmdDirektFilename->hide();
    grid->addWidget(namedLabel(QStringLiteral("lblStoppuhrDatei"), QStringLiteral("Stoppuhr Datei:"), tab), 0, 0);
    grid->addWidget(edtDirektFilename, 0, 1, 1, 2);
    grid->addWidget(cmdDirektFilename, 0, 3);

    lblMessstelle = namedLabel(QStringLiteral("lblMessstelle"), QStringLiteral("Messstelle:"), tab);
    cboMessstelle = new QComboBox(tab);
    cboMessstelle->setObjectName(QStringLiteral("cboMessstelle"));
    lblMessstelle->hide();
    cboMessstelle->hide();
    grid->addWidget(lblMessstelle, 1, 0);
    grid->addWidget(cboMessstelle, 1, 1);

    sliDirektInterval = new QSlider(Qt::Horizontal, tab);
    sliDirektInterval->setObjectName(QStringLiteral("sliDirektInterval"));
    sliDirektInterval->setToolTip(QStringLiteral("Wie oft soll die Stopuhr Datei ausgelesen werden?"));
    sliDirektInterval->setRange(0, 60);
    sliDirektInterval->setValue(0);
    m_functions.emplace_back(sliDirektInterval, true);
    lblDirektSek = namedLabel(QStringLiteral("lblDirektSek"), QStringLiteral("aus"), tab);
    lblDirektSek->setMinimumWidth(lblDirektSek->fontMetrics().horizontalAdvance(QStringLiteral("60 Sekunden")) + 8);
    grid->addWidget(namedLabel(QStringLiteral("lblInterval"), QStringLiteral("Interval:"), tab), 2, 0);
    grid->addWidget(sliDirektInterval, 2, 1);
    grid->addWidget(lblDirektSek, 2, 2);

    edtDirektLink = namedLineEdit(QStringLiteral("edtDirektLink"), tab);
    edtDirektLink->setToolTip(QStringLiteral("Zeichenkette aus dem Rizurizadar"));
    showAsLinkBox(edtDirektLink);
    chkDirektLink = new QCheckBox(QStringLiteral("ein/aus"), tab);
    chkDirektLink->setObjectName(QStringLiteral("chkDirektLink"));
    chkDirektLink->setToolTip(QStringLiteral("Datenübertragung ein- bzw. ausschalten"));
    m_functions.emplace_back(chkDirektLink, true);
    grid->addWidget(namedLabel(QStringLiteral("lblOnline"), QStringLiteral("Onlineübertragung:"), tab), 3, 0);
    grid->addWidget(edtDirektLink, 3, 1);
    grid->addWidget(chkDirektLink, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return tab;
}

QWidget *frmOnline::buildStartPassTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabStartpassnummern"));
    auto *box = new QVBoxLayout(tab);
    dbgStartpass = new widgets::DataGrid(tab);
    dbgStartpass->setObjectName(QStringLiteral("dbgStartpass"));
    dbgStartpass->setCaption(QStringLiteral("Startpassnummern"));
    for (const char *caption : {"Name", "Vorname", "Jahrgang", "Geschlecht", "Startpass", "Verein", "Vereinskürzel"})
        dbgStartpass->addColumn(QString::fromUtf8(caption));
    PU_InitGrid(*dbgStartpass);
    box->addWidget(dbgStartpass, 1);
    auto *row = new QHBoxLayout();
    cmdStartpassUpload =
        functionButton(QStringLiteral("cmdStartpassUpload"), QStringLiteral("Abgleich starten"), tab, true);
    lblStartpassInfo = namedLabel(QStringLiteral("lblStartpassInfo"), QString(), tab);
    pgbStartpassUpload = new QProgressBar(tab);
    pgbStartpassUpload->setObjectName(QStringLiteral("pgbStartpassUpload"));
    pgbStartpassUpload->setTextVisible(false);
    row->addWidget(cmdStartpassUpload);
    row->addWidget(lblStartpassInfo, 1);
    row->addWidget(pgbStartpassUpload, 1);
    box->addLayout(row);
    return tab;
}

// --- loading, activation, closing

void frmOnline::Form_Load()
{
    restorePosition(kOnlineSection);
    step([&] { edtVALink->setText(eventLinkSetting()); });
    step([&] { edtDirektLink->setText(appSetting(kOnlineSection, kDirektLink).trimmed()); });
    step([&] { edtDirektFilename->setText(stopwatchLogPath()); });
    // The results upload's done marks live only as long as the window stays
    // open; the live link's are in the file and stay.
    step([&] { deleteUploadMarks(); });
    step([&] { loadStartPassGrid(); });
}

void frmOnline::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (event->spontaneous())
        return;
    watchActivation();
}

void frmOnline::activated()
{
    step([&] { PRJ_ShowFormInfo(this); });
    if (testMode()) {
        cmdUploadTN->show();
        cmdUploadVAs->show();
    }
    dbgStartpass->setCaption(QStringLiteral("Startpassnummnern (%1 Einträge)").arg(dbgStartpass->rowCount()));
    cboMessstelle->clear();
    cboMessstelle->addItems({QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4"), QStringLiteral("5")});
}

bool frmOnline::queryUnload()
{
    if (m_running) {
        // The run ends after its current record; then the window closes.
        m_closeAsked = true;
        return false;
    }
    if (m_eventUpload) {
        // The paced events upload ends with the window; its timer must not
        // send another line under the box.
        timUploadVAs->stop();
        const int sent = m_eventUpload->sent();
        const int confirmed = m_eventUpload->confirmed();
        m_eventUpload.reset();
        sayUploadStopped(QStringLiteral("Veranstaltungen"), sent, confirmed);
    }
    // Lines written before the current event changed go into the event they
    // were written for now; the file keeps the change for the next opening
    // all the same, but one it could not take yet lives only in this window.
    if (m_liveLink.holdsEventChange()) {
        const int before = dbgOutput->rowCount();
        // Every line to its end, sent later.
        livePass({});
        GridLog log(*dbgOutput);
        if (!m_liveLink.writeEventChanges(log) && !m_unwrittenChangeSaid) {
            // Said once: the next close ends the window and the change with it.
            m_unwrittenChangeSaid = true;
            log.addLine(QStringLiteral("-E- Ein Wechsel der aktuellen Veranstaltung ist nicht in der Datenbank "
                                       "vermerkt: Wird das Fenster jetzt geschlossen, gehen die Zeilen der Stoppuhr "
                                       "Datei davor in die Veranstaltung, die beim nächsten Einschalten aktuell ist."));
        }
        // What that pass could not book is said only here: the window stays to show it.
        for (int row = before; row < dbgOutput->rowCount(); ++row)
            if (dbgOutput->cellText(row, 0).startsWith(QStringLiteral("-E- "))) {
                comeToFront();
                return false;
            }
    }
    saveSettings();
    return true;
}

void frmOnline::saveSettings()
{
    step([&] { savePosition(kOnlineSection); });
    step([&] { saveEventLinkSetting(edtVALink->text().trimmed()); });
    step([&] { saveAppSetting(kOnlineSection, kDirektLink, edtDirektLink->text().trimmed()); });
    step([&] { saveAppSetting(kOnlineSection, kStopuhrDatei, edtDirektFilename->text().trimmed()); });
}

void frmOnline::ActiveBar1_ToolClick(int id)
{
    if (id == cmd::ChildClose)
        close();
    else
        ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
}

bool frmOnline::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && watched == dbgOutput->view()->viewport()) {
        showWholeLogLine(*dbgOutput, *static_cast<QHelpEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("Picture1"))
        ui::services().shellOpen(programFile(QStringLiteral("Hilfe.txt")));
    return MdiChild::eventFilter(watched, event);
}

// --- running the functions

void frmOnline::setFunctionsEnabled(bool enabled)
{
    for (const auto &[control, works] : m_functions)
        control->setEnabled(enabled && works);
    // A paced events upload keeps its button off between its lines.
    if (m_eventUpload)
        cmdUploadVAs->setEnabled(false);
}

void frmOnline::runFunction(const QString &procedure, const std::function<void()> &function)
{
    if (m_running)
        return;
    m_running = true;
    m_stopAsked = false;
    setFunctionsEnabled(false);
    {
        // Between records the window handles events; while the run holds the
        // file, only its own stop takes the user's input, and another window's
        // close waits for the run to end. The main window's close stops it.
        const RunInputGuard guard(frame(), {cmdBeenden, findChild<QMenuBar *>(QStringLiteral("mnuBar"))},
                                  [this] { m_stopAsked = true; });
        try {
            function();
        } catch (const AppError &e) {
            PRJ_ShowError(e, QString(), procedure);
        }
    }
    m_running = false;
    showLog();
    setFunctionsEnabled(true);
    if (m_closeAsked)
        close();
}

bool frmOnline::betweenRecords()
{
    // Painting the log costs far more than booking a record: while a run goes
    // on, its new rows are shown a few times a second (and under any box the
    // run shows), not after each record. Events are handled after every
    // record, so a stop is taken at the next record boundary.
    QAbstractItemView *view = dbgOutput->view();
    if (!m_showLog->isActive() && view->updatesEnabled()) {
        view->setUpdatesEnabled(false);
        m_showLog->start();
    }
    QCoreApplication::processEvents();
    return !m_closeAsked && !m_stopAsked;
}

void frmOnline::sayUploadStopped(const QString &what, int sent, int confirmed, const QString &eventLine)
{
    const QString counts = QStringLiteral("%1: %2 gesendet").arg(what).arg(sent) + unconfirmedCounts(sent, confirmed);
    GridLog(*dbgOutput)
        .addLine(QStringLiteral("-E- Übertragung abgebrochen! ") +
                 (eventLine.isEmpty() ? QString() : eventLine + QStringLiteral(", ")) + counts +
                 QStringLiteral(", die übrigen nicht gesendet."));
    showLog();
    ui::MsgBox(QStringLiteral("Übertragung abgebrochen!\r\r") +
                   (eventLine.isEmpty() ? QString() : eventLine + QLatin1Char('\r')) + counts +
                   QStringLiteral(".\rDie übrigen wurden nicht gesendet."),
               ui::OkOnly | ui::Exclamation);
}

void frmOnline::showLog()
{
    m_showLog->stop();
    dbgOutput->view()->setUpdatesEnabled(true);
    if (dbgOutput->rowCount() > 0)
        dbgOutput->view()->scrollToBottom();
}

// --- the functions

void frmOnline::cmdUpload_Click()
{
    runFunction(QStringLiteral("cmdUpload_Click"), [this] {
        bool loadAll = false;
        if (PRJ_IsShiftDown())
            loadAll = ui::MsgBox(QStringLiteral("Wirklich alle Wertungen (auch ohne Zeiten) übertragen?"),
                                 ui::YesNo | ui::Critical) == ui::Yes;
        // Named, so that of two events of one name the user knows which goes.
        const QString asked = resultsEventLine(currentEventKey());
        const bool sendAllAgain = ui::MsgBox((asked.isEmpty() ? QString() : asked + QStringLiteral("\r\r")) +
                                                 QStringLiteral("Sollen alle Wertungen neu übertragen werden?\r\r"
                                                                "JA = komplette alle Wertungen\r"
                                                                "NEIN = nur die noch nicht übertragenen Wertungen"),
                                             ui::YesNo | ui::Question) == ui::Yes;
        // The marks are wiped only for a user who may send.
        if (!askProtectedFunctionPassword())
            return;
        if (sendAllAgain)
            deleteUploadMarks();

        dbgOutput->removeAll();
        GridLog log(*dbgOutput);
        const ResultsUploadOutcome outcome =
            uploadResults(loadAll, log, portalRequest, [this] { return betweenRecords(); });
        using End = ResultsUploadOutcome::End;
        switch (outcome.end) {
        case End::NoEvent:
            ui::MsgBox(QStringLiteral("Default-Veranstaltung nicht gefunden!"), ui::OkOnly | ui::Information);
            break;
        case End::NoEntries:
            ui::MsgBox(QStringLiteral("Keine Wertungen zur Übertragung gefunden!"), ui::OkOnly | ui::Information);
            break;
        case End::NoPlace:
            ui::MsgBox(QStringLiteral("Keine PLZ oder Ort für die Veranstaltung angegeben!"),
                       ui::OkOnly | ui::Critical);
            break;
        case End::Stopped:
            sayUploadStopped(QStringLiteral("Wertungen"), outcome.sent, -1, resultsEventLine(outcome.vaRef));
            break;
        case End::Done: {
            if (dbgOutput->rowCount() > 0)
                dbgOutput->view()->scrollToBottom();
            QString sent = resultsEventLine(outcome.vaRef);
            if (!sent.isEmpty())
                sent += QLatin1Char('\r');
            if (outcome.confirmed == outcome.selected)
                ui::MsgBox(QStringLiteral("Wertungen übertragen!\r\r") + sent +
                               QStringLiteral("%1 von %2 bestätigt").arg(outcome.confirmed).arg(outcome.selected),
                           ui::OkOnly | ui::Information);
            else
                ui::MsgBox(QStringLiteral("Nicht alle Wertungen wurden bestätigt!\r\r") + sent +
                               QStringLiteral("%1 von %2 bestätigt, %3 nicht bestätigt.\rDie nicht bestätigten "
                                              "Wertungen stehen im Protokoll.")
                                   .arg(outcome.confirmed)
                                   .arg(outcome.selected)
                                   .arg(outcome.selected - outcome.confirmed),
                           ui::OkOnly | ui::Exclamation);
            break;
        }
        }
    });
}

void frmOnline::cmdRetrVA_Click()
{
    runFunction(QStringLiteral("cmdRetrVA_Click"), [this] {
        dbgOutput->removeAll();
        repaint();
        GridLog log(*dbgOutput);
        const EventDownload outcome = downloadEvent(edtVALink->text(), chkImportMasterData->isChecked(), log,
                                                    [this] { return betweenRecords(); });
        using End = EventDownload::End;
        const auto tell = [](const char *text) { ui::MsgBox(QString::fromUtf8(text), ui::OkOnly | ui::Information); };
        switch (outcome.end) {
        case End::NoKey:
            tell("Kein gültiger Schlüssel angegeben!");
            break;
        case End::NoData:
            tell("Keine Daten empfangen!");
            break;
        case End::InvalidData:
            tell("Keine gültigen Daten empfangen!");
            break;
        case End::Cut:
            ui::MsgBox(QStringLiteral("Die Übertragung ist abgebrochen, die Daten sind unvollständig!\r\r"
                                      "Es wurde nichts gebucht."),
                       ui::OkOnly | ui::Exclamation);
            break;
        case End::Cancelled:
            // The user's own Abbrechen: the log's last line says nothing was booked.
            showLog();
            break;
        case End::Stopped:
        case End::Done: {
            // The box outlives the window, whose log goes when it closes.
            showLog();
            const DownloadEnding ending = downloadEnding(outcome);
            ui::MsgBox(ending.box, ending.style);
            break;
        }
        }
    });
}

// --- master data, certificate layouts and the live link

void frmOnline::loadStartPassGrid()
{
    GridLog log(*dbgOutput);
    std::vector<QVariantList> rows;
    for (const QStringList &cells : readAthletesFile(athletesFilePath(), log)) {
        QVariantList row;
        for (const QString &cell : cells)
            row << cell;
        rows.push_back(std::move(row));
    }
    dbgStartpass->removeAll();
    dbgStartpass->addRows(std::move(rows));
    // The columns have no widths of their own: a club name is read whole.
    dbgStartpass->fitColumns();
    dbgStartpass->setCaption(QStringLiteral("Startpassnummnern (%1 Einträge)").arg(dbgStartpass->rowCount()));
}

void frmOnline::cmdUploadTN_Click()
{
    runFunction(QStringLiteral("cmdUploadTN_Click"), [this] {
        dbgOutput->removeAll();
        GridLog log(*dbgOutput);
        const UploadRun run = uploadAthletes(log, portalRequest, [this] { return betweenRecords(); });
        if (run.noReply)
            ui::MsgBox(kNoReplyMessage, ui::OkOnly | ui::Information);
        else if (run.stopped)
            sayUploadStopped(QStringLiteral("Athleten"), run.sent, run.confirmed);
    });
}

void frmOnline::cmdStartpassUpload_Click()
{
    runFunction(QStringLiteral("cmdStartpassUpload_Click"), [this] {
        if (!askProtectedFunctionPassword())
            return;
        const int count = dbgStartpass->rowCount();
        std::vector<QStringList> rows;
        rows.reserve(std::size_t(count));
        for (int row = 0; row < count; ++row) {
            QStringList cells;
            for (int column = 0; column < dbgStartpass->columnCount(); ++column)
                cells << dbgStartpass->cellText(row, column);
            rows.push_back(std::move(cells));
        }
        pgbStartpassUpload->setRange(0, count);
        pgbStartpassUpload->setValue(0);
        if (count > 0)
            dbgStartpass->setCurrentRow(0);
        GridLog log(*dbgOutput);
        const UploadRun run = uploadStartPasses(rows, log, portalRequest, [&](int pass) {
            pgbStartpassUpload->setValue(pass + 1);
            lblStartpassInfo->setText(QStringLiteral("%1/%2").arg(pass).arg(count));
            if (pass + 1 < count)
                dbgStartpass->setCurrentRow(pass + 1);
            return betweenRecords();
        });
        if (run.noReply)
            ui::MsgBox(kNoReplyMessage, ui::OkOnly | ui::Information);
        else if (run.stopped)
            sayUploadStopped(QStringLiteral("Startpässe"), run.sent, run.confirmed);
    });
}

void frmOnline::cmdUploadUK_Click()
{
    runFunction(QStringLiteral("cmdUploadUK_Click"), [this] {
        if (!askProtectedFunctionPassword())
            return;
        const std::optional<LayoutUploadEvent> event = layoutUploadEvent();
        if (!event) {
            ui::MsgBox(QStringLiteral("Default-Veranstaltung nicht gefunden!"), ui::OkOnly | ui::Information);
            return;
        }
        dbgOutput->removeAll();
        GridLog log(*dbgOutput);
        using End = LayoutUploadOutcome::End;
        const LayoutUploadOutcome outcome =
            uploadCertificateLayouts(*event, log, portalRequest, [this] { return betweenRecords(); });
        switch (outcome.end) {
        case End::NoLines:
            ui::MsgBox(QStringLiteral("Keine Wertungen zur Übertragung gefunden!"), ui::OkOnly | ui::Information);
            break;
        case End::NoReply:
            ui::MsgBox(kNoReplyMessage, ui::OkOnly | ui::Information);
            break;
        case End::Stopped:
            sayUploadStopped(QStringLiteral("Urkundenzeilen"), outcome.sent, outcome.confirmed);
            break;
        case End::Done:
            break;
        }
    });
}

void frmOnline::cmdUploadVAs_Click()
{
    runFunction(QStringLiteral("cmdUploadVAs_Click"), [this] {
        const QString path = ui::services().openFileName(QStringLiteral("Stopuhr Datei auswählen ..."),
                                                         documentsFolder(), QStringLiteral("Alle Dateien (*)"));
        if (path.isEmpty())
            return;
        auto upload = std::make_unique<EventFileUpload>();
        if (!upload->open(path)) {
            // The user chose it: a file that cannot be read is said, not passed over.
            ui::MsgBox(QStringLiteral("Die Datei %1 kann nicht gelesen werden!").arg(QDir::toNativeSeparators(path)),
                       ui::OkOnly | ui::Critical);
            return;
        }
        m_eventUpload = std::move(upload);
        sendNextEventLine(true);
    });
}

void frmOnline::timUploadVAs_Timer()
{
    if (!m_eventUpload) {
        timUploadVAs->stop();
        return;
    }
    // Another function or a live pass is at work, or another window's run
    // holds the file (a box or progress window lets timers fire): this line
    // waits for the next tick.
    if (m_running || m_liveLink.isRunning() || !workingDatabaseFree())
        return;
    runFunction(QStringLiteral("timUploadVAs_Timer"), [this] { sendNextEventLine(false); });
}

void frmOnline::sendNextEventLine(bool byUser)
{
    GridLog log(*dbgOutput);
    // The run's last line: what ended it, how many lines it sent and, when
    // the portal did not confirm each, how many it did and did not.
    const auto ended = [&](const QString &ending, bool whole) {
        const int sent = m_eventUpload->sent();
        const int confirmed = m_eventUpload->confirmed();
        m_eventUpload.reset();
        timUploadVAs->stop();
        const QString counts =
            QStringLiteral(" Veranstaltungen: %1 gesendet").arg(sent) + unconfirmedCounts(sent, confirmed);
        log.addLine(ending + counts + (whole ? QStringLiteral(".") : QStringLiteral(", die übrigen nicht gesendet.")));
        showLog();
    };
    EventFileUpload::Step next = EventFileUpload::Step::End;
    try {
        next = m_eventUpload->sendNext(log, portalRequest);
    } catch (const AppError &e) {
        ended(QStringLiteral("-E- Übertragung abgebrochen: ") + e.description, false);
        // On a tick the log says it; a box only for the line the user's click sent.
        if (byUser)
            throw;
        return;
    }
    if (dbgOutput->rowCount() > 0)
        dbgOutput->view()->scrollToBottom();
    switch (next) {
    case EventFileUpload::Step::Sent:
        if (!timUploadVAs->isActive())
            timUploadVAs->start();
        return;
    case EventFileUpload::Step::End:
        ended(m_eventUpload->confirmed() == m_eventUpload->sent()
                  ? QStringLiteral("-I- Übertragung beendet!")
                  : QStringLiteral("-E- Nicht alle Veranstaltungen wurden bestätigt!"),
              true);
        return;
    case EventFileUpload::Step::NoReply:
        ended(QStringLiteral("-E- ") + kNoReplyMessage, false);
        if (byUser)
            ui::MsgBox(kNoReplyMessage, ui::OkOnly | ui::Information);
        return;
    }
}

void frmOnline::sliDirektInterval_Change(int seconds)
{
    QPalette look = palette();
    if (seconds > 0) {
        lblDirektSek->setText(QStringLiteral("%1 Sekunden").arg(seconds));
        look.setColor(QPalette::Window, QColor(0, 255, 0));
        timDirekt->start(seconds * 1000);
    } else {
        lblDirektSek->setText(QStringLiteral("aus"));
        timDirekt->stop();
        m_livePassGoesOn = false;
        showLiveProgress(QString());
    }
    lblDirektSek->setAutoFillBackground(seconds > 0);
    lblDirektSek->setPalette(look);
}

void frmOnline::currentEventChanged(qint32 before)
{
    // Heard while the window is being built, or with the link off: not noted.
    if (!sliDirektInterval || sliDirektInterval->value() <= 0)
        return;
    GridLog log(*dbgOutput);
    m_liveLink.currentEventChanged(before, stopwatchLogPath(), log);
}

void frmOnline::timDirekt_Timer()
{
    m_livePassGoesOn = false;
    QElapsedTimer slice;
    slice.start();
    const std::optional<LivePassOutcome> outcome = livePass([&](const LiveProgress &at) {
        showLiveProgress(QStringLiteral("Stoppuhr Datei: Zeile %1 von %2 eingelesen").arg(at.line).arg(at.lines));
        return slice.elapsed() < m_liveSliceMs;
    });
    if (!outcome)
        return;
    // The portal answers from the event loop: the next line is booked at
    // its pass however long a request waits.
    m_liveSender->send(outcome->owed, liveSending());
    if (!outcome->more) {
        showLiveProgress(QString());
        return;
    }
    // The rest of a long log after the window has painted and taken input.
    m_livePassGoesOn = true;
    QTimer::singleShot(0, this, [this] {
        if (m_livePassGoesOn)
            timDirekt_Timer();
    });
}

bool frmOnline::liveLinkBusy() const
{
    return m_livePassGoesOn || !m_liveSender->idle();
}

std::optional<LivePassOutcome> frmOnline::livePass(const std::function<bool(const LiveProgress &)> &betweenChunks)
{
    // A function at work (its requests wait in an event loop), a pass still
    // running, or a transaction open on the file, whoever opened it (a box or
    // a progress window lets timers fire inside it): this pass waits for the
    // next tick. What it booked inside would be undone with that transaction.
    if (sliDirektInterval->value() <= 0 || m_running || m_liveLink.isRunning() || !workingDatabaseFree())
        return std::nullopt;
    const QString path = stopwatchLogPath();
    edtDirektFilename->setText(path);
    GridLog log(*dbgOutput);
    LivePassOutcome outcome;
    try {
        outcome = m_liveLink.pass(path, liveSending(), log, {reRankOpenScreens, betweenChunks});
    } catch (const AppError &e) {
        log.addLine(QStringLiteral("-E- Direkteinbuchung: ") + e.description);
    }
    if (dbgOutput->rowCount() > 0)
        dbgOutput->view()->scrollToBottom();
    return outcome;
}

LiveSending frmOnline::liveSending() const
{
    LiveSending sending;
    sending.on = chkDirektLink->isChecked();
    sending.link = edtDirektLink->text().trimmed();
    sending.measuringPoint = qint32(readLeadingNumber(cboMessstelle->currentText()));
    return sending;
}

void frmOnline::showLiveProgress(const QString &text)
{
    lblDirektStand->setText(text);
}

#include "online/frmOnline.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "core/programfolder.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "online/portal.h"
#include "online/portaldownload.h"
#include "online/portalpassword.h"
#include "online/resultsupload.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFormTop = QStringLiteral("Form Top");
const QString kFormLeft = QStringLiteral("Form Left");
const QString kVALink = QStringLiteral("VALink");
const QString kDirektLink = QStringLiteral("DirektLink");
const QString kStopuhrDatei = QStringLiteral("StopuhrDatei");
// Where the companion stopwatch program keeps the path of its log.
const QString kStopwatchTitle = QStringLiteral("Quarvel Stoppuhr");
const QString kStopwatchSection = QStringLiteral("frmStoppuhr");
const QString kStopwatchLogKey = QStringLiteral("LogDatei");

template <typename F> void step(F &&f)
{
    try {
        f();
    } catch (const AppError &) {
        // a failing step is passed over; the others still run
    }
}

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

} // namespace

frmOnline::frmOnline(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmOnline"));
    setWindowTitle(QStringLiteral("Online"));
    useFixedFrame(true);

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
    dbgOutput->column(0).setWidth(8200);
    PU_InitGrid(*dbgOutput);
    dbgOutput->setMultiSelect(false);
    widgets::installLogColouring(*dbgOutput);
    dbgOutput->setMinimumSize(560, 140);
    body()->addWidget(dbgOutput, 1);

    auto *ssfControl = new QFrame(this);
    ssfControl->setObjectName(QStringLiteral("ssfControl"));
    auto *controlRow = new QHBoxLayout(ssfControl);
    controlRow->addStretch(1);
    cmdBeenden = namedButton(QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"), ssfControl);
    controlRow->addWidget(cmdBeenden);
    body()->addWidget(ssfControl);

    timDirekt = new QTimer(this);
    timDirekt->setObjectName(QStringLiteral("timDirekt"));

    connect(ActiveBar1, &menu::CommandBar::toolClick, this, &frmOnline::ActiveBar1_ToolClick);
    connect(cmdBeenden, &QPushButton::clicked, this, [this] { ActiveBar1_ToolClick(cmd::ChildClose); });
    connect(cmdUpload, &QPushButton::clicked, this, &frmOnline::cmdUpload_Click);
    connect(cmdRetrVA, &QPushButton::clicked, this, &frmOnline::cmdRetrVA_Click);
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
    cmdUploadUK = functionButton(QStringLiteral("cmdUploadUK"), QStringLiteral("Urkunden"), tab, false);
    cmdUploadTN = functionButton(QStringLiteral("cmdUploadTN"), QStringLiteral("Athleten"), tab, false);
    cmdUploadVAs = functionButton(QStringLiteral("cmdUploadVAs"), QStringLiteral("Veranstaltungen"), tab, false);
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
    sliDirektInterval->setEnabled(false);
    m_functions.emplace_back(sliDirektInterval, false);
    lblDirektSek = namedLabel(QStringLiteral("lblDirektSek"), QStringLiteral("aus"), tab);
    grid->addWidget(namedLabel(QStringLiteral("lblInterval"), QStringLiteral("Interval:"), tab), 2, 0);
    grid->addWidget(sliDirektInterval, 2, 1);
    grid->addWidget(lblDirektSek, 2, 2);

    edtDirektLink = namedLineEdit(QStringLiteral("edtDirektLink"), tab);
    edtDirektLink->setToolTip(QStringLiteral("Zeichenkette aus dem Rizurizadar"));
    showAsLinkBox(edtDirektLink);
    chkDirektLink = new QCheckBox(QStringLiteral("ein/aus"), tab);
    chkDirektLink->setObjectName(QStringLiteral("chkDirektLink"));
    chkDirektLink->setToolTip(QStringLiteral("Datenübertragung ein- bzw. ausschalten"));
    chkDirektLink->setEnabled(false);
    m_functions.emplace_back(chkDirektLink, false);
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
        functionButton(QStringLiteral("cmdStartpassUpload"), QStringLiteral("Abgleich starten"), tab, false);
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
    step([&] {
        placeAt(QPoint(PRJ_NzLong(appSetting(kOnlineSection, kFormLeft, QStringLiteral("0"))),
                       PRJ_NzLong(appSetting(kOnlineSection, kFormTop, QStringLiteral("0")))));
    });
    step([&] { edtVALink->setText(appSetting(kOnlineSection, kVALink).trimmed()); });
    step([&] { edtDirektLink->setText(appSetting(kOnlineSection, kDirektLink).trimmed()); });
    step([&] {
        edtDirektFilename->setText(
            settings::GetSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey).trimmed());
    });
    // The done marks live only as long as the window stays open.
    step([&] { deleteUploadMarks(); });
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
    saveSettings();
    return true;
}

void frmOnline::saveSettings()
{
    step([&] { savePosition(kOnlineSection); });
    step([&] { saveAppSetting(kOnlineSection, kVALink, edtVALink->text().trimmed()); });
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
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("Picture1"))
        ui::services().shellOpen(programFile(QStringLiteral("Hilfe.txt")));
    return MdiChild::eventFilter(watched, event);
}

// --- running the functions

void frmOnline::setFunctionsEnabled(bool enabled)
{
    for (const auto &[control, works] : m_functions)
        control->setEnabled(enabled && works);
}

void frmOnline::runFunction(const QString &procedure, const std::function<void()> &function)
{
    if (m_running)
        return;
    m_running = true;
    setFunctionsEnabled(false);
    try {
        function();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), procedure);
    }
    m_running = false;
    setFunctionsEnabled(true);
    if (m_closeAsked)
        close();
}

bool frmOnline::betweenRecords()
{
    if (dbgOutput->rowCount() > 0) {
        dbgOutput->view()->scrollToBottom();
        dbgOutput->view()->viewport()->repaint();
    }
    QCoreApplication::processEvents();
    return !m_closeAsked;
}

// --- the functions

void frmOnline::cmdUpload_Click()
{
    runFunction(QStringLiteral("cmdUpload_Click"), [this] {
        bool loadAll = false;
        if (PRJ_IsShiftDown())
            loadAll = ui::MsgBox(QStringLiteral("Wirklich alle Wertungen (auch ohne Zeiten) übertragen?"),
                                 ui::YesNo | ui::Critical) == ui::Yes;
        const bool sendAllAgain = ui::MsgBox(QStringLiteral("Sollen alle Wertungen neu übertragen werden?\r\r"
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
            break; // the window is closing
        case End::Done:
            if (dbgOutput->rowCount() > 0)
                dbgOutput->view()->scrollToBottom();
            ui::MsgBox(QStringLiteral("Wertungen übertragen!\r\r%1 von %2 bestätigt")
                           .arg(outcome.confirmed)
                           .arg(outcome.selected),
                       ui::OkOnly | ui::Information);
            break;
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
        case End::Stopped:
            break; // the window is closing
        case End::Done:
            if (dbgOutput->rowCount() > 0)
                dbgOutput->view()->scrollToBottom();
            tell("Daten mit dem Rizurizadar abgeglichen!");
            break;
        }
    });
}

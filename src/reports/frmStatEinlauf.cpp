#include "reports/frmStatEinlauf.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/placement.h"
#include "db/workingdatabase.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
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

    m_eventKey->setText(currentEventText());
    step([&] { FillComboLauf(PRJ_NzLong(m_eventKey->text())); });
    // Choosing all races loads the view.
    m_raceKey->setText(QStringLiteral("0"));
    restorePosition(kSection);
}

void frmStatEinlauf::buildControls()
{
    auto *raceRow = new QHBoxLayout;
    raceRow->addWidget(new QLabel(QStringLiteral("Lauf:"), this));
    m_races = new widgets::DataCombo(this);
    m_races->setObjectName(QStringLiteral("cboLauf"));
    m_races->setColumns({QStringLiteral("Beschreibung"), kRef});
    m_races->setColumnVisible(kRef, false);
    m_races->setMinimumWidth(widgets::twipsToPixels(4500));
    dropDownOnKey(m_races);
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
    row->addStretch(1);
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdRefresh"), QStringLiteral("&Auffrischen")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    body()->addWidget(control);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrRefresh"));
    m_timer->setInterval(kRefreshMs);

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
    // Follows the box however it changes, also when a failing reload unticks it.
    connect(m_autoRefresh, &QCheckBox::toggled, this, &frmStatEinlauf::chkRefresh_Click);
    connect(m_timer, &QTimer::timeout, this, &frmStatEinlauf::tmrRefresh_Timer);
    connect(buttons[0], &QPushButton::clicked, this, &frmStatEinlauf::cmdRefresh_Click);
    connect(buttons[1], &QPushButton::clicked, this, &QWidget::close);
    connect(m_bar, &menu::CommandBar::toolClick, this, &frmStatEinlauf::ActiveBar1_ToolClick);
}

void frmStatEinlauf::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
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
    for (const char *caption : {"Platz", "Altersklasse", "Start Nr.", "Teilnehmer", "geschl.", "Jahrgang", "Verein"})
        m_grid->addColumn(QString::fromUtf8(caption));
    m_grid->column(4).setAlignment(widgets::Alignment::Center);
    m_grid->fitUnsizedColumns();
}

void frmStatEinlauf::FillComboLauf(qint32 vaRef)
{
    m_races->removeAll();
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

void frmStatEinlauf::raceChanged()
{
    const QString key = m_raceKey->text().trimmed();
    if (key.isEmpty())
        return;
    bool found = false;
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(PRJ_NzLong(key));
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
    // The timer's reloads only read.
    m_owedPlaces.rankEvent(eventKey());
    LoadEinlauf();
}

qint32 frmStatEinlauf::eventKey() const
{
    return PRJ_NzLong(m_eventKey->text());
}

void frmStatEinlauf::LoadEinlauf()
{
    // A reload asked for while one runs (a timer tick behind a message) is dropped.
    if (m_loading || m_raceKey->text().trimmed().isEmpty())
        return;
    m_loading = true;
    {
        widgets::RedrawOff quiet(*m_grid);
        m_grid->removeAll();
        m_tree->clear();
    }
    try {
        FinishOrder order = loadFinishOrder(eventKey(), PRJ_NzLong(m_raceKey->text()), m_tabs->currentIndex() != 0,
                                            PRJ_IsBruttoWertung());
        {
            widgets::RedrawOff quiet(*m_grid);
            std::vector<QVariantList> rows;
            rows.reserve(order.rows.size());
            for (const QStringList &cells : order.rows)
                rows.emplace_back(cells.begin(), cells.end());
            m_grid->addRows(std::move(rows));
        }
        m_tree->addItems(order.tree);
        m_tree->expandAll();
    } catch (const AppError &error) {
        // Reported once: the timer stops before the message can be shown again.
        m_autoRefresh->setChecked(false);
        PRJ_ShowError(error, QStringLiteral("Der Einlauf konnte nicht geladen werden!"), QStringLiteral("LoadEinlauf"));
    }
    m_loading = false;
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
    LoadEinlauf();
}

void frmStatEinlauf::chkRefresh_Click()
{
    if (m_autoRefresh->isChecked())
        m_timer->start();
    else
        m_timer->stop();
}

void frmStatEinlauf::tmrRefresh_Timer()
{
    LoadEinlauf();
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
    m_timer->stop();
    step([&] { savePosition(kSection); });
    return true;
}

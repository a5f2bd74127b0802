#include "eventdata/frmPrefsLA.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/workingdatabase.h"
#include "eventdata/eventchoice.h"
#include "gui/boundrows.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/RowSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

frmStammdaten::Config laConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Läufe verwalten");
    c.section = QStringLiteral("LA");
    c.minimizeButton = false;
    return c;
}

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

} // namespace

frmPrefsLA::frmPrefsLA(QWidget *parent) : frmStammdaten(laConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsLA"));

    // Event bar
    auto *eventBar = new QHBoxLayout();
    auto *lblEvent = new QLabel(QStringLiteral("Veranstaltung:"), this);
    QFont bold = lblEvent->font();
    bold.setBold(true);
    lblEvent->setFont(bold);
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung"), this, 0, OpensOnKey::No);
    edtEventKey = hiddenKeyBox(3, this);
    eventBar->addWidget(lblEvent);
    eventBar->addWidget(cboVeranstaltung, 1);
    content()->addLayout(eventBar);

    dbgLA = new widgets::DataGrid(this);
    dbgLA->setObjectName(QStringLiteral("dbgLA"));
    dbgLA->setMinimumSize(720, 240);
    content()->addWidget(dbgLA, 1);
    setMainGrid(dbgLA);

    // Input frame
    auto *grid = new QGridLayout(editPanel());
    grid->addWidget(new QLabel(QStringLiteral("Lauf:"), editPanel()), 0, 0);
    edtName = lineEdit(QStringLiteral("edtName"), editPanel());
    edtName->setMaxLength(80);
    grid->addWidget(edtName, 0, 1);
    auto *ssfAutoStartNr = new QGroupBox(QStringLiteral("Automatische Startnummernvergabe"), editPanel());
    ssfAutoStartNr->setObjectName(QStringLiteral("ssfAutoStartNr"));
    auto *range = new QHBoxLayout(ssfAutoStartNr);
    chkAutoStartNr = new QCheckBox(QStringLiteral("Autom. Vergabe aktiv"), ssfAutoStartNr);
    chkAutoStartNr->setObjectName(QStringLiteral("chkAutoStartNr"));
    edtStartNrVon = lineEdit(QStringLiteral("edtStartNrVon"), ssfAutoStartNr);
    edtStartNrBis = lineEdit(QStringLiteral("edtStartNrBis"), ssfAutoStartNr);
    range->addWidget(chkAutoStartNr);
    range->addWidget(new QLabel(QStringLiteral("Start:"), ssfAutoStartNr));
    range->addWidget(edtStartNrVon);
    range->addWidget(new QLabel(QStringLiteral("Ende:"), ssfAutoStartNr));
    range->addWidget(edtStartNrBis);
    grid->addWidget(ssfAutoStartNr, 1, 0, 1, 2);
    edtVA_REF = lineEdit(QStringLiteral("edtVA_REF"), editPanel());
    edtVA_REF->setReadOnly(true);
    edtVA_REF->hide();

    addRecordCommands();
    addCommand(Bearbeitungsmodus, QStringLiteral("Bearbeitungs&modus"));

    datLA = new widgets::RowSet(this);
    datLA->setObjectName(QStringLiteral("datLA"));

    // Connections
    edtEventKey->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    // Connected first, so it runs before the window asks about the typing and
    // moves to the event: a new race typed while no event was shown belongs to it.
    connect(cboVeranstaltung, &widgets::DataCombo::chosen, this,
            [this](int) { giveEventToNewRow(*datLA, edtVA_REF, cboVeranstaltung->cell(QStringLiteral("REF"))); });
    watchRecordChoice(cboVeranstaltung, [this] { chooseEvent(cboVeranstaltung->cell(QStringLiteral("REF"))); });
    m_events = new EventList(this, {cboVeranstaltung}, {.first = {kAllEvents, QStringLiteral("0")}});
    // A deleted event leaves the window on all events, as choosing them does.
    m_events->watchChoice(cboVeranstaltung, edtEventKey, [this] { chooseEvent(QStringLiteral("0")); });
    connect(edtStartNrVon, &QLineEdit::textChanged, this, [this] { emptyUnlessNumber(edtStartNrVon); });
    connect(edtStartNrBis, &QLineEdit::textChanged, this, [this] { emptyUnlessNumber(edtStartNrBis); });
    connect(dbgLA, &widgets::DataGrid::headClicked, this, [this](int column) {
        try {
            sortRaces(column);
        } catch (const AppError &e) {
            showStepError(e);
        }
    });

    // Form_Load: the rows, the event list, the columns, the layout. The set-up
    // leaves the widths alone, so the restored widths stand whichever comes first;
    // set up first, a first opening fits the columns to the captions they show.
    step([&] {
        datLA->setDatabase(&workingDatabase());
        dao::QueryDef q = storedQuery("pS_frmPrefsLa");
        q.setParameter(QStringLiteral("iVA_REF"), 0);
        datLA->open(q);
        m_lastEventParam = 0;
        datLA->bind(edtName, QStringLiteral("LA_Name"));
        datLA->bind(chkAutoStartNr, QStringLiteral("LA_AutoStartNr"));
        datLA->bind(edtStartNrVon, QStringLiteral("LA_NKG_von"));
        datLA->bind(edtStartNrBis, QStringLiteral("LA_NKG_bis"));
        datLA->bind(edtVA_REF, QStringLiteral("VA_REF"));
        limitBoundBoxes(*datLA, QStringLiteral("Lauf"));
        // Every write of a race, whichever way it comes, names a missing event
        // and where to make one, not the engine's refusal.
        datLA->setWriteCheck([this] { requireEventOfRow(PRJ_NzLong(datLA->field(QStringLiteral("VA_REF")))); });
        // The range boxes keep the window's own rule: no number empties them.
        edtStartNrVon->setValidator(nullptr);
        edtStartNrBis->setValidator(nullptr);
        dbgLA->setRowSet(datLA);
    });
    watchBoundRows(*datLA, [this] { return saveRace(); });
    step([&] { FillComboVeranstaltung(); });
    step([&] { InitGridLA(); });
    step([&] { LoadFormLayout(); });
}

QString frmPrefsLA::eventKeyText() const
{
    return edtEventKey->text();
}

void frmPrefsLA::InitGridLA()
{
    if (dbgLA->columnCount() > 0 && dbgLA->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgLA);
    PU_InitGrid(*dbgLA);
    // Only captions, fields and looks: the widths are the layout's.
    const char *const cols[][2] = {{"REF", "LA_REF"},
                                   {"Beschreibung", "LA_Name"},
                                   {"Veranstaltung", "VA_Name"},
                                   {"Veran. Ort", "VA_Ort"},
                                   {"St.Nr.", "LA_AutoStartNr"},
                                   {"ST-Nr. (von)", "LA_NKG_von"},
                                   {"ST-Nr. (bis)", "LA_NKG_bis"},
                                   {"VA_REF", "VA_REF"}};
    dbgLA->setColumnCount(8);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (int i = 0; i < 8; ++i) {
        widgets::GridColumn c = dbgLA->column(i);
        c.setCaption(QString::fromUtf8(cols[i][0]))
            .setField(QString::fromLatin1(cols[i][1]))
            .setAlignment(widgets::Alignment::Center)
            .setVisible(true)
            .setLocked(false);
    }
    dbgLA->column(4).setCheckBox(true);
    for (int i : {0, 7})
        dbgLA->column(i).setVisible(false).setLocked(true).setBackColor(buttonFace);
    dbgLA->setCaption(QStringLiteral("Erfasste Läufe"));
    dbgLA->rebind();
}

void frmPrefsLA::FillComboVeranstaltung()
{
    m_events->read();
}

void frmPrefsLA::chooseEvent(const QString &key)
{
    edtEventKey->setText(key);
    try {
        cmdRefresh_Click();
    } catch (const AppError &e) {
        showStepError(e);
    }
}

void frmPrefsLA::Form_Activate()
{
    step([&] { sizeWindow(); });
    // A row being typed keeps its event until it is stored or dropped.
    step([&] { m_events->followCurrent([&](const QString &current) { edtEventKey->setText(current); }); });
    step([&] { PRJ_ShowFormInfo(this); });
}

void frmPrefsLA::edtDisplay_Change(int index)
{
    if (index != 3)
        return;
    step([&] {
        const QString key = eventKeyText().trimmed();
        if (key == QStringLiteral("0")) {
            cboVeranstaltung->setText(kAllEvents);
            return;
        }
        const std::optional<EventNames> event = eventNames(PRJ_NzLong(key));
        if (!event) {
            cboVeranstaltung->setText(kUnknownKey);
            showChooseEventMessage();
            return;
        }
        cboVeranstaltung->setText(event->name + QLatin1Char(' ') + event->place);
        cmdRefresh_Click();
    });
}

void frmPrefsLA::cmdRefresh_Click()
{
    // What was typed is written first; a refused row is dropped only when the user says so.
    if (!settlePendingRow(*datLA))
        return;
    qint32 key = 0;
    step([&] { key = PRJ_NzLong(eventKeyText()); });
    dao::QueryDef q = storedQuery("pS_frmPrefsLa");
    q.setParameter(QStringLiteral("iVA_REF"), key);
    datLA->open(q);
    m_lastEventParam = key;
}

void frmPrefsLA::sortRaces(int column)
{
    const QString field = dbgLA->column(column).field();
    if (field.isEmpty() || !settlePendingRow(*datLA))
        return;
    widgets::RedrawOff redraw(*dbgLA);
    // The rows are read with the event of the last read, so the filter stays.
    dao::QueryDef q = storedQuery("pS_frmPrefsLa");
    q.setParameter(QStringLiteral("iVA_REF"), m_lastEventParam);
    datLA->open(q);
    datLA->sort(field);
}

void frmPrefsLA::emptyUnlessNumber(QLineEdit *box)
{
    if (!box->text().isEmpty() && !isNumericText(box->text()))
        box->clear();
}

void frmPrefsLA::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        newRace();
        break;
    case Speichern:
        saveRace();
        break;
    case Loeschen:
        deleteRace();
        break;
    case Bearbeitungsmodus:
        switchEditMode();
        break;
    default:
        break;
    }
}

void frmPrefsLA::newRace()
{
    // A row still waiting to be stored is stored first; refused again, it stays as
    // typed with the message "&Speichern" gives, and no new row is started over it.
    if (!storePendingRow(*datLA)) {
        edtName->setFocus();
        return;
    }
    runNewRecordSteps({[&] { setEditMode(); },
                       [&] {
                           datLA->addNew();
                           // The check box shows "off" for the new row, and "off" is what it stores.
                           datLA->setField(QStringLiteral("LA_AutoStartNr"), 0);
                       },
                       [&] { edtVA_REF->update(); }, [&] { edtName->setFocus(); },
                       [&] { edtVA_REF->setText(eventKeyText()); }});
}

bool frmPrefsLA::saveRace()
{
    const bool adding = datLA->editMode() == widgets::RowSet::EditMode::Add;
    bool saved = false;
    try {
        // The range is stored as whole numbers read with a decimal point, halves to even.
        edtStartNrVon->setText(QString::number(PRJ_NzLong(edtStartNrVon->text())));
        edtStartNrBis->setText(QString::number(PRJ_NzLong(edtStartNrBis->text())));
        storeBoundRow(*datLA, *dbgLA);
        saved = true;
        // A new row is read again with its event's name and place, and stays current.
        if (adding)
            step([&] { showStoredRace(datLA->field(QStringLiteral("LA_REF"))); });
    } catch (const AppError &e) {
        showRefusedRow(e);
    }
    lockUnlessPending(*datLA);
    return saved;
}

void frmPrefsLA::showStoredRace(const QVariant &key)
{
    cmdRefresh_Click();
    for (int row = 0; row < datLA->rowCount(); ++row) {
        if (datLA->value(row, QStringLiteral("LA_REF")) == key) {
            datLA->move(row);
            return;
        }
    }
}

void frmPrefsLA::deleteRace()
{
    if (!confirmDeleteOfMarkedRow())
        return;
    try {
        deleteBoundRow(*datLA, datLA->position());
    } catch (const AppError &e) {
        showStepError(e);
    }
}

#include "people/frmPrefsWT.h"

#include "core/errordialog.h"
#include "core/eventnames.h"
#include "core/nz.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/namesapart.h"
#include "db/workingdatabase.h"
#include "gui/PopupPanel.h"
#include "gui/boundrows.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "people/participants.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>

namespace {

frmStammdaten::Config wtConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Wertungen erfassen");
    c.section = QStringLiteral("WT");
    return c;
}

const QString kUnknown = QStringLiteral("-?\?\?-");

// Rows of one name in the list show, in brackets, what the window put into
// their hidden column "Apart".
void tellsApart(widgets::DataCombo *combo)
{
    combo->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF"), QStringLiteral("Apart")});
    combo->setColumnVisible(QStringLiteral("REF"), false);
    combo->setColumnVisible(QStringLiteral("Apart"), false);
    tellApartByColumn(combo, QStringLiteral("Apart"));
}

// The rows read as text, key and what tells the row apart.
std::vector<QStringList> apartRows(const dao::Recordset &rs, const char *textField, const char *keyField,
                                   const std::function<QString(qint32 key, const std::vector<QVariant> &row)> &apart)
{
    const int text = rs.fieldIndex(QString::fromLatin1(textField));
    const int key = rs.fieldIndex(QString::fromLatin1(keyField));
    std::vector<QStringList> rows;
    for (const std::vector<QVariant> &row : rs.rows())
        rows.push_back({PRJ_NzStr(row[std::size_t(text)]), PRJ_NzStr(row[std::size_t(key)]),
                        apart(PRJ_NzLong(row[std::size_t(key)]), row)});
    return rows;
}

// The search box of the participant picker: Enter starts the search.
class EnterKey : public QObject {
public:
    EnterKey(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

frmPrefsWT::frmPrefsWT(QWidget *parent) : frmStammdaten(wtConfig(), parent)
{
    setObjectName(QStringLiteral("frmPrefsWT"));

    dbgWT = new widgets::DataGrid(this);
    dbgWT->setObjectName(QStringLiteral("dbgWT"));
    dbgWT->setMinimumSize(900, 200);
    dbgWT->setCaption(QStringLiteral("Wertungen"));
    content()->addWidget(dbgWT, 1);
    setMainGrid(dbgWT);

    // Edit frame: value boxes left, the keys with their names right.
    auto *grid = new QGridLayout(editPanel());
    auto newBox = [&](int index, bool locked) {
        auto *b = new widgets::KeyBox(index, editPanel());
        b->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
        b->setLocked(locked);
        edtDisplay[index] = b;
        return b;
    };
    auto label = [&](const QString &text, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(text, editPanel());
        l->setBuddy(buddy);
        grid->addWidget(l, row, column);
    };
    auto keyRow = [&](int row, const QString &text, QWidget *name, QWidget *extra, int keyIndex) {
        label(text, name, row, 2);
        auto *line = new QHBoxLayout();
        line->addWidget(name, 1);
        if (extra)
            line->addWidget(extra);
        widgets::KeyBox *key = newBox(keyIndex, true);
        key->setMaximumWidth(70);
        line->addWidget(key);
        grid->addLayout(line, row, 3);
    };
    label(QStringLiteral("Referenz:"), newBox(0, true), 0, 0);
    grid->addWidget(edtDisplay.at(0), 0, 1);
    label(QStringLiteral("Platz:"), newBox(9, false), 1, 0);
    grid->addWidget(edtDisplay.at(9), 1, 1);
    label(QStringLiteral("Startnummer:"), newBox(7, false), 2, 0);
    grid->addWidget(edtDisplay.at(7), 2, 1);
    label(QStringLiteral("Zeit:"), newBox(8, false), 3, 0);
    grid->addWidget(edtDisplay.at(8), 3, 1);
    chkPortobezahlt = new QCheckBox(QStringLiteral("Porto bezahlt"), editPanel());
    chkPortobezahlt->setObjectName(QStringLiteral("chkPortobezahlt"));
    chkBezahlt = new QCheckBox(QStringLiteral("Bezahlt"), editPanel());
    chkBezahlt->setObjectName(QStringLiteral("chkBezahlt"));
    chkTitelverteidiger = new QCheckBox(QStringLiteral("Titelverteidiger"), editPanel());
    chkTitelverteidiger->setObjectName(QStringLiteral("chkTitelverteidiger"));
    auto *checks = new QHBoxLayout();
    checks->addWidget(chkPortobezahlt);
    checks->addWidget(chkBezahlt);
    checks->addWidget(chkTitelverteidiger);
    grid->addLayout(checks, 4, 0, 1, 2);

    // The name box is written by the window and stored nowhere.
    widgets::KeyBox *name = newBox(1, false);
    name->setMinimumWidth(260);
    auto *cmdSelTN = namedButton(QStringLiteral("cmdSelTN"), QStringLiteral("..."), editPanel());
    cmdSelTN->setMaximumWidth(32);
    keyRow(0, QStringLiteral("Teilnehmer:"), name, cmdSelTN, 2);
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung"), editPanel(), 260, OpensOnKey::No);
    keyRow(1, QStringLiteral("Veranstaltung:"), cboVeranstaltung, nullptr, 3);
    cboLauf = keyCombo(QStringLiteral("cboLauf"), editPanel(), 260, OpensOnKey::No);
    keyRow(2, QStringLiteral("Lauf:"), cboLauf, nullptr, 4);
    cboDisziplin = keyCombo(QStringLiteral("cboDisziplin"), editPanel(), 260, OpensOnKey::No);
    keyRow(3, QStringLiteral("Disziplin:"), cboDisziplin, nullptr, 5);
    cboAltersklasse = keyCombo(QStringLiteral("cboAltersklasse"), editPanel(), 260, OpensOnKey::No);
    keyRow(4, QStringLiteral("Altersklasse:"), cboAltersklasse, nullptr, 10);
    grid->setColumnStretch(3, 1);
    // Races of one name by their events, classes of one name by their codes,
    // disciplines of one name by their classes and races.
    for (widgets::DataCombo *combo : {cboLauf, cboAltersklasse, cboDisziplin})
        tellsApart(combo);

    addRecordCommands();
    addCommand(Bearbeitungsmodus, QStringLiteral("&Bearbeitungsmodus"));

    datWT = new widgets::RowSet(this);
    datWT->setObjectName(QStringLiteral("datWT"));
    datTN = new widgets::RowSet(this);
    datTN->setObjectName(QStringLiteral("datTN"));
    datTN->setReadOnly(true);
    setUpPicker();

    // Connections
    for (auto &[index, b] : edtDisplay)
        b->setChangeHandler([this](int i) { edtDisplay_Change(i); });
    connect(dbgWT, &widgets::DataGrid::headClicked, this, [this](int column) { dbgWT_HeadClick(column); });
    connect(cboVeranstaltung, &widgets::DataCombo::chosen, this, [this](int) {
        step([&] { setBox(3, cboVeranstaltung->cell(QStringLiteral("REF"))); });
        // The race must be chosen again for the new event.
        cboLauf->setText(QString());
        step([&] { setBox(4, QString()); });
    });
    // A pick of what the row stores is input as typing is: with no row shown
    // it starts the new one. The event only narrows the races offered.
    connect(cboLauf, &widgets::DataCombo::chosen, this,
            [this](int) { step([&] { datWT->enterChoice(edtDisplay.at(4), cboLauf->cell(QStringLiteral("REF"))); }); });
    connect(cboAltersklasse, &widgets::DataCombo::chosen, this, [this](int) {
        step([&] { datWT->enterChoice(edtDisplay.at(10), cboAltersklasse->cell(QStringLiteral("REF"))); });
        step([&] { takeClassDiscipline(); });
    });
    connect(cboDisziplin, &widgets::DataCombo::chosen, this, [this](int) {
        step([&] { datWT->enterChoice(edtDisplay.at(5), cboDisziplin->cell(QStringLiteral("REF"))); });
    });
    connect(cmdSelTN, &QPushButton::clicked, this, [this] { cmdSelTN_Click(); });

    // The events an entry can move to, read again at each activation and refresh.
    m_events = new EventList(this, {cboVeranstaltung}, {.withPlace = true});

    // Form_Load
    editPanel()->setTitle(QStringLiteral("Anzeige"));
    step([&] {
        // The picker's list of all participants is read when the picker first
        // shows: opening the window does not wait for it.
        datTN->setDatabase(&workingDatabase());
        datTN->setRecordSource(QStringLiteral("pS_TN_GetAllValues"));
        datWT->setDatabase(&workingDatabase());
        datWT->setRecordSource(QStringLiteral("pS_WT_GetAllValues"));
        const char *const bound[][2] = {{"0", "WT_REF"}, {"9", "WT_Platz"}, {"2", "TN_REF"},     {"4", "LA_REF"},
                                        {"5", "DI_REF"}, {"10", "KL_REF"},  {"7", "WT_StartNr"}, {"8", "WT_Zeit"}};
        for (const auto &b : bound)
            datWT->bind(edtDisplay.at(QString::fromLatin1(b[0]).toInt()), QString::fromLatin1(b[1]));
        datWT->bind(chkPortobezahlt, QStringLiteral("WT_Portobezahlt"));
        datWT->bind(chkBezahlt, QStringLiteral("WT_Bezahlt"));
        datWT->bind(chkTitelverteidiger, QStringLiteral("WT_Titelverteidiger"));
        limitBoundBoxes(*datWT, QStringLiteral("Wertung"));
        // Every write of a row, whichever way it comes, keeps race, class and
        // discipline together.
        datWT->setWriteCheck([this] {
            requireClassOfRace(PRJ_NzLong(datWT->field(QStringLiteral("LA_REF"))),
                               PRJ_NzLong(datWT->field(QStringLiteral("KL_REF"))),
                               PRJ_NzLong(datWT->field(QStringLiteral("DI_REF"))));
        });
        cmdRefresh_Click();
    });
    // Leaving a row writes what was typed into it.
    watchBoundRows(
        *datWT, [this] { return writeRow(); }, LeavingRow::Writes);
    // The first row narrowed the lists; they start with every event, race and
    // discipline, and the classes of the row's race.
    step([&] { FillComboVeranstaltung(); });
    step([&] { FillComboDisziplin(0); });
    step([&] { FillComboLauf(0); });
    step([&] { FillComboAltersklasse(PRJ_NzLong(box(4))); });
    step([&] { InitGridColumns(); });
    step([&] { LoadFormLayout(); });
}

QString frmPrefsWT::box(int index) const
{
    return edtDisplay.at(index)->text();
}

void frmPrefsWT::setBox(int index, const QString &text)
{
    edtDisplay.at(index)->setText(text);
}

void frmPrefsWT::setUpPicker()
{
    sspTN = new PopupPanel(QStringLiteral("sspTN"), QStringLiteral("Welcher Teilnehmer ?"), this);
    edtVorname = namedLineEdit(QStringLiteral("edtVorname"), sspTN);
    sspTN->box()->addWidget(edtVorname);
    dbgTN = new widgets::DataGrid(sspTN);
    dbgTN->setObjectName(QStringLiteral("dbgTN"));
    dbgTN->setMinimumSize(480, 240);
    sspTN->box()->addWidget(dbgTN, 1);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(sspTN, buttons,
                                {{QStringLiteral("cmdTNCancel"), QStringLiteral("&Abbrechen")},
                                 {QStringLiteral("cmdTNok"), QStringLiteral("&Übernehmen")}});
    sspTN->box()->addLayout(buttons);

    PU_SetGridLayout(*dbgTN);
    PU_InitGrid(*dbgTN);
    dbgTN->setMultiSelect(false);
    dbgTN->addColumn(QStringLiteral("REF"), QStringLiteral("TN_REF")).setWidth(700);
    dbgTN->addColumn(QStringLiteral("Vorname"), QStringLiteral("TN_Vorname")).setWidth(2200);
    dbgTN->addColumn(QStringLiteral("Zuname"), QStringLiteral("TN_Zuname")).setWidth(2000);
    // Only the search's rows carry the club.
    dbgTN->addColumn(QStringLiteral("Verein"), QStringLiteral("VE_Name")).setWidth(2500);

    edtVorname->installEventFilter(new EnterKey(edtVorname, [this] { searchParticipants(); }));
    connect(made[0], &QPushButton::clicked, sspTN, &PopupPanel::cancel);
    connect(made[1], &QPushButton::clicked, this, [this] { cmdTNok_Click(); });
    connect(dbgTN, &widgets::DataGrid::doubleClicked, this, [this] { cmdTNok_Click(); });
}

void frmPrefsWT::InitGridColumns()
{
    if (dbgWT->columnCount() > 0 && dbgWT->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgWT);
    PU_InitGrid(*dbgWT);
    dbgWT->removeColumns();
    const char *const columns[][2] = {{"REF", "WT_REF"},
                                      {"LA_REF", "LA_REF"},
                                      {"KL_REF", "KL_REF"},
                                      {"DI_REF", "DI_REF"},
                                      {"TN_REF", "TN_REF"},
                                      {"WT_Platz", "WT_Platz"},
                                      {"WT_StartNr", "WT_StartNr"},
                                      {"Bezahlt", "WT_Bezahlt"},
                                      {"Porto Bezahlt", "WT_Portobezahlt"},
                                      {"Titelverteidiger", "WT_Titelverteidiger"},
                                      {"Zeit", "WT_Zeit"},
                                      {"Zeit (sek.)", "WT_Sekunden"}};
    for (const auto &c : columns)
        dbgWT->addColumn(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])).setAlignment(widgets::Alignment::Center);
    dbgWT->column(0).setLocked(true).setBackColor(QApplication::palette().color(QPalette::Button));
    for (int i = 7; i <= 9; ++i)
        dbgWT->column(i).setCheckBox(true);
    dbgWT->setRowSet(datWT);
}

void frmPrefsWT::cmdRefresh_Click()
{
    if (!settlePendingRow(*datWT))
        return;
    // The rows show the places of every event: each ranks what it owes first.
    m_owedPlaces.rankEveryEvent();
    dao::QueryDef query = storedQuery("pS_WT_GetAllValues");
    widgets::RedrawOff redraw(*dbgWT);
    datWT->open(query);
    InitGridColumns();
    dbgWT->setCaption(QStringLiteral("Erfasste Teilnehmer: %1").arg(datWT->rowCount()));
}

void frmPrefsWT::dbgWT_HeadClick(int column)
{
    const QString field = dbgWT->column(column).field();
    if (field.isEmpty() || !settlePendingRow(*datWT))
        return;
    m_owedPlaces.rankEveryEvent();
    widgets::RedrawOff redraw(*dbgWT);
    auto reported = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &e) {
            PRJ_ShowError(e, QString(), QStringLiteral("dbgWT_HeadClick"));
        }
    };
    reported([&] {
        dao::QueryDef query = storedQuery("pS_WT_GetAllValues");
        datWT->open(query);
    });
    reported([&] { datWT->sort(field); });
}

void frmPrefsWT::edtDisplay_Change(int index)
{
    const QString t = box(index).trimmed();
    // Another row shown or another race chosen: the class list follows, also
    // to none when the race is emptied.
    if (index == 4)
        step([&] { FillComboAltersklasse(PRJ_NzLong(t)); });
    if (t.isEmpty())
        return;
    // A key that names no row shows "-???-"; the row and its keys stay.
    switch (index) {
    case 2:
        step([&] {
            if (const std::optional<QString> name =
                    keyName(t, {DB_TN_GetByIndex,
                                [](const dao::Recordset &tn) {
                                    return PRJ_NzStr(tn.field(QStringLiteral("TN_Vorname"))) + QStringLiteral(", ") +
                                           PRJ_NzStr(tn.field(QStringLiteral("TN_Zuname")));
                                },
                                kUnknown}))
                setBox(1, *name);
        });
        break;
    case 3:
        step([&] { showEvent(); });
        step([&] { FillComboLauf(PRJ_NzLong(t)); });
        break;
    case 4:
        step([&] {
            // The race's event fills the race list, which shows the race then.
            const dao::Recordset la = DB_LA_GetByIndex(PRJ_NzLong(t));
            if (!la.eof())
                setBox(3, la.field(QStringLiteral("VA_REF")).toString());
            showRace();
        });
        break;
    case 5:
        step([&] { showDiscipline(); });
        break;
    case 10:
        step([&] {
            showClass();
            if (!DB_KL_GetByIndex(PRJ_NzLong(t)).eof())
                FillComboDisziplin(PRJ_NzLong(t));
        });
        break;
    default:
        break;
    }
}

void frmPrefsWT::FillComboVeranstaltung()
{
    m_events->read();
    // The row's event shows as the list shows it.
    showEvent();
}

void frmPrefsWT::FillComboLauf(qint32 eventKey)
{
    dao::QueryDef query = storedQuery("pS_LA_GetBy_VARef");
    query.setParameter(QStringLiteral("iVA_REF"), eventKey);
    const dao::Recordset rs = query.openRecordset();
    const int key = rs.fieldIndex(QStringLiteral("LA_REF"));
    const int name = rs.fieldIndex(QStringLiteral("LA_Name"));
    const int event = rs.fieldIndex(QStringLiteral("VA_REF"));
    std::vector<RaceNaming> races;
    for (const std::vector<QVariant> &row : rs.rows())
        races.push_back({PRJ_NzLong(row[std::size_t(key)]), PRJ_NzStr(row[std::size_t(name)]),
                         PRJ_NzLong(row[std::size_t(event)])});
    // Races of one name by their events, and events of one name by their places.
    const QStringList apart = raceEventsApart(races);
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < races.size(); ++i)
        rows.push_back({races[i].name, QString::number(races[i].key), apart[qsizetype(i)]});
    cboLauf->setRows(std::move(rows));
    // The row's race shows as the new list shows it.
    showRace();
}

void frmPrefsWT::FillComboAltersklasse(qint32 raceKey)
{
    if (raceKey <= 0) {
        cboAltersklasse->removeAll();
        return;
    }
    dao::QueryDef query = storedQuery("pS_KL_GetBy_LARef");
    query.setParameter(QStringLiteral("iLA_REF"), raceKey);
    const dao::Recordset rs = query.openRecordset();
    const int code = rs.fieldIndex(QStringLiteral("KL_Kz"));
    cboAltersklasse->setRows(
        apartRows(rs, "KL_Beschreibung", "KL_REF", [code](qint32, const std::vector<QVariant> &row) {
            return PRJ_NzStr(row[std::size_t(code)]).trimmed();
        }));
    // The row's class shows as the new list shows it.
    showClass();
}

void frmPrefsWT::FillComboDisziplin(qint32 classKey)
{
    dao::QueryDef query = storedQuery("pS_DI_GetBy_KLRef");
    query.setParameter(QStringLiteral("iKL_REF"), classKey);
    m_disciplineClass = classKey;
    const QHash<qint32, QString> apart = disciplinesApart(classKey);
    cboDisziplin->setRows(apartRows(query.openRecordset(), "DI_Besch", "DI_REF",
                                    [&apart](qint32 key, const std::vector<QVariant> &) { return apart.value(key); }));
    // The row's discipline shows as the new list shows it.
    showDiscipline();
}

void frmPrefsWT::showEvent()
{
    showKeyName(cboVeranstaltung, box(3),
                {DB_VA_GetByIndex,
                 [](const dao::Recordset &va) {
                     return eventNameWithPlace(PRJ_NzStr(va.field(QStringLiteral("VA_Name"))),
                                               PRJ_NzStr(va.field(QStringLiteral("VA_Ort"))));
                 },
                 kUnknown});
}

void frmPrefsWT::showRace()
{
    showKeyName(cboLauf, box(4), {DB_LA_GetByIndex, namedByField(QStringLiteral("LA_Name")), kUnknown});
}

void frmPrefsWT::showClass()
{
    showKeyName(cboAltersklasse, box(10),
                {DB_KL_GetByIndex, namedByField(QStringLiteral("KL_Beschreibung")), kUnknown});
}

void frmPrefsWT::showDiscipline()
{
    showKeyName(cboDisziplin, box(5),
                {DB_DI_GetByIndex,
                 [this](const dao::Recordset &discipline) {
                     const QString name = PRJ_NzStr(discipline.field(QStringLiteral("DI_Besch")));
                     const qint32 key = PRJ_NzLong(discipline.field(QStringLiteral("DI_REF")));
                     if (listedKeys(cboDisziplin).contains(key))
                         return name;
                     // One of another class than the listed ones: its class and race say whose.
                     return QStringLiteral("%1 (%2)").arg(name.trimmed(),
                                                          disciplinesApart(m_disciplineClass, key).value(key));
                 },
                 kUnknown});
}

void frmPrefsWT::takeClassDiscipline()
{
    // As on the results screen: a class chosen gives the entry its discipline,
    // none when it has none.
    const std::optional<ClassDiscipline> discipline = classDiscipline(PRJ_NzLong(box(10)));
    setBox(5, discipline ? QString::number(discipline->key) : QString());
    if (!discipline)
        cboDisziplin->setText(QString());
}

void frmPrefsWT::cmdSelTN_Click()
{
    if (!m_pickerRead) {
        step([&] {
            datTN->refresh();
            dbgTN->setRowSet(datTN);
            m_pickerRead = true;
        });
    }
    sspTN->showPanel();
    edtVorname->setFocus();
}

void frmPrefsWT::searchParticipants()
{
    const ui::BusyCursor busy;
    step([&] {
        const QString typed = edtVorname->text().trimmed();
        dao::QueryDef query = storedQuery("pS_TN_Search");
        query.setParameter(QStringLiteral("iTN_Vorname"),
                           participantSearchPattern(typed.isEmpty() ? QStringLiteral("*") : typed));
        query.setParameter(QStringLiteral("iTN_Zuname"), QStringLiteral("*"));
        datTN->open(query);
        if (!m_pickerRead) {
            dbgTN->setRowSet(datTN);
            m_pickerRead = true;
        }
    });
}

void frmPrefsWT::cmdTNok_Click()
{
    const int row = dbgTN->currentRow();
    if (row < 0)
        return; // nothing to take over: the picker stays open
    const QString key = dbgTN->cellText(row, QStringLiteral("REF"));
    const QString name = dbgTN->cellText(row, QStringLiteral("Vorname")) + QStringLiteral(", ") +
                         dbgTN->cellText(row, QStringLiteral("Zuname"));
    step([&] { datWT->enterChoice(edtDisplay.at(2), key); });
    setBox(1, name);
    PRJ_HidePanel(sspTN);
}

void frmPrefsWT::onCommand(int index)
{
    switch (index) {
    case Einfuegen:
        newEntry();
        break;
    case Speichern:
        saveEntry();
        break;
    case Loeschen:
        deleteEntry();
        break;
    case Bearbeitungsmodus:
        switchEditMode();
        break;
    default:
        break;
    }
}

void frmPrefsWT::newEntry()
{
    if (datWT->isDirty() && !writeRow()) {
        setEditMode();
        return;
    }
    runNewRecordSteps({[&] { setEditMode(); },
                       [&] {
                           datWT->addNew();
                           // The frame has no box for the milliseconds; the row needs a value.
                           datWT->setField(QStringLiteral("WT_MillSek"), 0);
                       },
                       [&] { edtDisplay.at(0)->update(); }, [&] { edtDisplay.at(2)->setFocus(); }});
}

void frmPrefsWT::saveEntry()
{
    writeRow();
    lockUnlessPending(*datWT);
}

bool frmPrefsWT::writeRow()
{
    try {
        storeBoundRow(*datWT, *dbgWT);
        return true;
    } catch (const AppError &e) {
        // A class of another race is said in its own words, a missing key as a missing value.
        showRefusedRow(e);
        return false;
    }
}

void frmPrefsWT::deleteEntry()
{
    // The entry goes with its split times, in one transaction.
    askAndDeleteRow(*datWT, QStringLiteral("WT_REF"), [](qint32 key) { DB_DeleteWertung(1, key); });
}

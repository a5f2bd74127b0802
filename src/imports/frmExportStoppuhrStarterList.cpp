/*
 * Collects an event, a race, an age class, a start time and a file name and hands them to
 * MakeStoppuhrStartListe. The choices form a chain: a new event refills the races and clears race
 * and class, and a new race refills the classes. The export reads the hidden key boxes and not the
 * combo texts, so each handler must keep its box in step with its combo. The event's box also
 * drives the name shown, through its textChanged signal. An activation follows the current event
 * but resets the lower choices only when that event is a different one.
 */
#include "imports/frmExportStoppuhrStarterList.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "imports/starterlist.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/MaskedEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("frmExportStoppuhrStarterList");

// Read-only keeps out typing but not setText, so the key is written by code alone.
QLineEdit *keyBox(int index, QWidget *parent)
{
    QLineEdit *box = namedLineEdit(QStringLiteral("edtDisplay_%1").arg(index), parent);
    box->setReadOnly(true);
    box->hide();
    return box;
}

} // namespace

frmExportStoppuhrStarterList::frmExportStoppuhrStarterList(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmExportStoppuhrStarterList"));
    setWindowTitle(QStringLiteral("Stoppuhr Starterliste"));
    useFixedFrame(true);
    m_bar = addClosingMenu(this);
    // The controls must exist first: the event list below is given the combo m_events and the box
    // m_eventKey.
    buildControls();
    // The list is read again at each activation. An event deleted meanwhile
    // leaves the window without an event, as when none is current.
    m_eventList = new EventList(this, {m_events}, {});
    m_eventList->watchChoice(m_events, m_eventKey, [this] {
        // eventDisplay leaves the combo alone for key 0, so the name of the deleted event has to
        // be cleared here.
        m_events->setText(QString());
        chooseEvent(QStringLiteral("0"));
    });
    step([&] { m_eventList->read(); });
    // Fills the list of races only. No key box is set by this line; that is the work of
    // chooseEvent.
    step([&] { fillRaces(currentEventKey()); });
    restorePosition(kSection);
}

void frmExportStoppuhrStarterList::buildControls()
{
    auto *form = new QWidget(this);
    auto *grid = new QGridLayout(form);
    m_events = keyCombo(QStringLiteral("cboVeranstaltung_0"), form, 320, OpensOnKey::No);
    m_races = keyCombo(QStringLiteral("cboLauf_0"), form, 320, OpensOnKey::No);
    m_classes = keyCombo(QStringLiteral("cboAltersklasse"), form, 320, OpensOnKey::No);
    // "Alle Läufe": "Männer (M)" of two races show their races.
    tellClassesApartByRace(m_classes);
    grid->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), form), 0, 0);
    grid->addWidget(m_events, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Lauf:"), form), 1, 0);
    grid->addWidget(m_races, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Altersklasse:"), form), 2, 0);
    grid->addWidget(m_classes, 2, 1, 1, 2);
    m_eventKey = keyBox(3, form);
    m_raceKey = keyBox(0, form);
    m_classKey = keyBox(1, form);

    grid->addWidget(new QLabel(QStringLiteral("Dateiname:"), form), 3, 0);
    m_file = namedLineEdit(QStringLiteral("edtFilename"), form);
    m_file->setStyleSheet(QStringLiteral("QLineEdit { background-color: #C0FFC0; }"));
    grid->addWidget(m_file, 3, 1);
    QPushButton *choose = namedButton(QStringLiteral("cmdGetFilename"), QStringLiteral("..."), form);
    choose->setToolTip(QStringLiteral("Datei wählen"));
    choose->setMaximumWidth(40);
    grid->addWidget(choose, 3, 2);

    grid->addWidget(new QLabel(QStringLiteral("Startzeit des Laufs:"), form), 4, 0);
    m_startTime = new widgets::MaskedEdit(form);
    m_startTime->setObjectName(QStringLiteral("edtStartzeit"));
    // The mask fixes only the shape of the entry. Whether the digits form a time is decided by
    // startTimeSeconds at the export.
    m_startTime->setMask(QStringLiteral("##:##:##"));
    m_startTime->setMaximumWidth(90);
    grid->addWidget(m_startTime, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    body()->addWidget(form);
    body()->addStretch(1);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    row->addStretch(1);
    // The connects below use this order: index 0 exports and index 1 closes.
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdExport"), QStringLiteral("&Export starten")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    body()->addWidget(control);

    connect(m_events, &widgets::DataCombo::chosen, this, [this](int) { cboVeranstaltung_Chosen(); });
    connect(m_races, &widgets::DataCombo::chosen, this, [this](int) { cboLauf_Chosen(); });
    connect(m_classes, &widgets::DataCombo::chosen, this, [this](int) { cboAltersklasse_Chosen(); });
    // textChanged is also emitted for setText from code, which is how chooseEvent gets the name
    // shown. Setting the same key again emits nothing, so the name is not read a second time.
    connect(m_eventKey, &QLineEdit::textChanged, this, [this](const QString &key) { eventDisplay(key); });
    connect(choose, &QPushButton::clicked, this, &frmExportStoppuhrStarterList::cmdGetFilename_Click);
    connect(buttons[0], &QPushButton::clicked, this, &frmExportStoppuhrStarterList::cmdExport_Click);
    connect(buttons[1], &QPushButton::clicked, this, &QWidget::close);
}

void frmExportStoppuhrStarterList::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // A spontaneous show, such as a restore from the minimised state, does not set up the watch
    // again.
    if (!event->spontaneous())
        watchActivation();
}

void frmExportStoppuhrStarterList::activated()
{
    // The current event, or none when it was deleted meanwhile. Another event
    // than the one shown brings its own races: a race chosen before belongs
    // to the other one.
    step([&] {
        // The key arrives as text and can be compared with the box directly. Without the
        // comparison, each return to this window would wipe the race and class already chosen.
        m_eventList->followCurrent([&](const QString &current) {
            if (current != m_eventKey->text())
                chooseEvent(current);
        });
    });
}

// Key 0 means no event and leaves the text of the combo to the caller. Other keys show name and
// place with a blank between them: "Stadtlauf" and "Bonn" give "Stadtlauf Bonn".
void frmExportStoppuhrStarterList::eventDisplay(const QString &key)
{
    if (key.trimmed() == QLatin1String("0"))
        return;
    step([&] {
        const dao::Recordset event = DB_VA_GetByIndex(PRJ_NzLong(key));
        m_events->setText(event.eof() ? QStringLiteral("-?\?\?-")
                                      : PRJ_NzStr(event.field(QStringLiteral("VA_Name"))) + QLatin1Char(' ') +
                                            PRJ_NzStr(event.field(QStringLiteral("VA_Ort"))));
    });
}

// The added row "Alle Läufe" carries key 0. That is a real choice: the export refuses an empty
// race key but lets 0 through.
void frmExportStoppuhrStarterList::fillRaces(qint32 vaRef)
{
    dao::QueryDef query = storedQuery("pS_LA_GetBy_VARef");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    fillCombo(m_races, query.openRecordset(), {"LA_Name", "LA_REF"},
              {{QStringLiteral("Alle Läufe"), QStringLiteral("0")}});
}

void frmExportStoppuhrStarterList::fillClasses(qint32 laRef)
{
    m_classes->removeAll();
    // The blank row has key 0, the same key cboLauf_Chosen sets, so picking it takes back the
    // choice of a class.
    m_classes->addRow({QStringLiteral(" "), QStringLiteral("0")});
    // Built from the rows of the race combo, so the races of the event must have been filled in
    // before. Classes whose LA_REF it does not hold are skipped below.
    const ClassesOfListedRaces offered(laRef, m_races);
    dao::QueryDef query = storedQuery("pS_KL_GetBy_LARef");
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    for (dao::Recordset rs = query.openRecordset(); !rs.eof(); rs.moveNext()) {
        if (!offered.holds(PRJ_NzLong(rs.field(QStringLiteral("LA_REF")))))
            continue;
        m_classes->addRow({PRJ_NzStr(rs.field(QStringLiteral("KL_Beschreibung"))) + QStringLiteral(" (") +
                               PRJ_NzStr(rs.field(QStringLiteral("KL_Kz"))) + QLatin1Char(')'),
                           PRJ_NzStr(rs.field(QStringLiteral("KL_REF")))});
    }
}

void frmExportStoppuhrStarterList::cboVeranstaltung_Chosen()
{
    chooseEvent(m_events->cell(QStringLiteral("REF")));
}

// The key is written first, which brings up the name by way of eventDisplay. The race key is then
// emptied and not set to 0: empty means that nothing is chosen and stops the export, while 0 would
// stand for all races.
void frmExportStoppuhrStarterList::chooseEvent(const QString &key)
{
    m_eventKey->setText(key);
    // The race and class of another event would select nothing: choose anew.
    m_raceKey->clear();
    m_races->setText(QString());
    m_classKey->clear();
    // The class list stays empty until a race is chosen, as fillRaces does not touch it.
    m_classes->removeAll();
    m_classes->setText(QString());
    step([&] { fillRaces(PRJ_NzLong(key)); });
}

void frmExportStoppuhrStarterList::cboLauf_Chosen()
{
    const QString key = m_races->cell(QStringLiteral("REF"));
    m_raceKey->setText(key);
    m_classes->setText(QString());
    step([&] { fillClasses(PRJ_NzLong(key)); });
    // The key box may still hold a class of the race chosen before; 0 keeps it from reaching the
    // export together with the new race.
    m_classKey->setText(QStringLiteral("0"));
}

void frmExportStoppuhrStarterList::cboAltersklasse_Chosen()
{
    m_classKey->setText(m_classes->cell(QStringLiteral("REF")));
}

void frmExportStoppuhrStarterList::cmdGetFilename_Click()
{
    // The file named in the box, else a name of the window's own: a folder
    // alone would leave the dialog with whatever name it held last.
    QString proposal = m_file->text().trimmed();
    if (proposal.isEmpty()) {
        const QString race = m_races->text().trimmed();
        // Only a key above 0 names a single race, so "Alle Läufe" gets the general name. A race
        // "10 km" proposes "10 km - Stoppuhr Starterliste.txt".
        const QString name = PRJ_NzLong(m_raceKey->text()) > 0 && !race.isEmpty()
                                 ? race + QStringLiteral(" - Stoppuhr Starterliste")
                                 : QStringLiteral("Stoppuhr Starterliste");
        // Race names are free text and may hold characters such as a slash, which would be taken
        // for a folder, so the name passes through PRJ_ValidFileName before the path is built.
        proposal = documentsFile(PRJ_ValidFileName(name) + QStringLiteral(".txt"));
    }
    const QString chosen = ui::services().saveFileName(QString(), proposal, QStringLiteral("Text (*.txt);;Alle (*.*)"));
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

// The checks stop at the first thing missing, in the order file name, race, start time, so the
// user sees one message at a time.
void frmExportStoppuhrStarterList::cmdExport_Click()
{
    const int info = ui::OkOnly | ui::Information;
    if (m_file->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Kein gültiger Dateiname!"), info);
        return;
    }
    if (m_raceKey->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Bitte einen Lauf auswählen!"), info);
        return;
    }
    if (!startTimeSeconds(m_startTime->text())) {
        ui::MsgBox(QStringLiteral("Bitte eine gültige Startzeit angeben!"), info);
        return;
    }
    // The start time is passed on as typed, as the check above keeps no result. The success
    // message depends on the return value; false ends the method without a further box from here.
    if (MakeStoppuhrStartListe(PRJ_NzLong(m_eventKey->text()), PRJ_NzLong(m_raceKey->text()),
                               PRJ_NzLong(m_classKey->text()), m_startTime->text(), m_file->text().trimmed()))
        ui::MsgBox(QStringLiteral("Daten exportiert!"), info);
}

bool frmExportStoppuhrStarterList::queryUnload()
{
    // An AppError while saving is swallowed without a message, so the window position is the only
    // thing lost.
    try {
        savePosition(kSection);
    } catch (const AppError &) {
        // closing is never refused
    }
    return true;
}

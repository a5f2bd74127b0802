/*
 * Runs the print window: it fills the tab pages, keeps dependent choices in step and turns a
 * page's controls into a PageSelection for the outputs. A pick goes through write() into a hidden
 * key box, whose change rule looks up the record, shows its name and refills what hangs on it:
 * event, then races, then classes. The certificate and receipts pages carry an event of their own,
 * while followCurrentEvent fills the other pages from the current event. Controls must be built
 * and connected before Form_Load writes the first keys, because those writes already rely on the
 * rules. The size is applied once the window sits in its MDI frame, and position, size and
 * currency are stored when it closes.
 */
#include "printcenter/frmDruckerei.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "db/getters.h"
#include "db/placement.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/listprint.h"
#include "gui/shownevent.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/units.h"
#include "printcenter/ParticipantPicker.h"
#include "printcenter/PrintSettingsBar.h"
#include "printcenter/presslist.h"
#include "printcenter/receipts.h"
#include "printcenter/selectionlists.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString &kSection = kCertificatePrintSection;
const QString kAllParticipants = QStringLiteral("Alle Teilnehmer drucken");
// Also written into the layout's key box itself. It is no number, so edtUK_Index_Change returns at
// once when it finds this text there, and the box then counts as key 0.
const QString kNoLayout = QStringLiteral("keine Urkunde ausgewählt");

// A stored window measure in twips; one that is no number takes its default.
int storedTwips(const QString &key, int defaultValue)
{
    // The flag separates a stored 0 from a text that cannot be read: "0" returns 0, while an empty
    // entry or "12a" returns the default.
    bool isNumber = false;
    const int value = appSetting(kSection, key).trimmed().toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

// The number a box's text begins with; 0 when it holds none or one too large.
qint32 boxKey(const QString &text)
{
    // Catching the error here lets the rules and the filter functions read a key box without a
    // guard of their own; a text such as kNoLayout simply reads as 0.
    try {
        return PRJ_NzLong(text);
    } catch (const AppError &) {
        return 0;
    }
}

// A Null column becomes an empty string, so the names put together from several fields below need
// no test of their own.
QString fieldText(const dao::Recordset &rs, const char *field)
{
    const QVariant value = rs.field(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// The order matters. The settings bar takes the printer, the picker takes its size from the
// finished pages, and Form_Load comes last because it writes keys whose rules use the pages, the
// bar and the event list made in connectControls.
frmDruckerei::frmDruckerei(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmDruckerei"));
    setWindowTitle(QStringLiteral("Drucken"));
    // No info panel here: its hidden picture carries the window's tool tip.
    infoPanel()->hide();
    body()->setContentsMargins(0, 0, 0, 0);
    buildMenu();

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("fraDrucken"));
    body()->addWidget(m_area, 1);

    m_printer = new vsp::VSPrinter(m_area);
    m_printer->setObjectName(QStringLiteral("vsPrinter"));
    m_printer->hide();
    m_bar = new PrintSettingsBar(m_printer, m_area);
    m_bar->move(widgets::twipsToPixels(45), 0);
    buildDruckereiPages(m_area, m_c);
    // The pages are never smaller than their controls need in this window's
    // fonts; a larger window gives them and their boxes more room.
    m_c.sstDrucken->setMinimumSize(m_c.sstDrucken->sizeHint());
    // A starting size for the picker to copy; Form_Resize replaces both sizes as soon as the area
    // gets its real one.
    m_c.sstDrucken->resize(m_c.sstDrucken->minimumSize());
    m_picker = new ParticipantPicker(m_area);
    // The picker covers the page tabs and the pages.
    m_picker->resize(m_c.sstDrucken->size());
    m_bar->setPreviewButtons(
        {m_c.cmdDrucken.at(0), m_c.cmdDrucken.at(1), m_c.cmdDrucken.at(2), m_c.cmdDrucken.at(3), m_c.cmdDrucken.at(4)});

    // The heading of a list's new pages hangs on the control's one handler;
    // its new-page signal is left alone, or each heading would come twice.
    m_state.installPageHeading(*m_printer);
    // Form_Resize works from the area's size and not the window's, so it has to run when the
    // layout resizes the area. The filter catches exactly that event.
    m_area->installEventFilter(this);

    // Creates m_events, which Form_Load uses through FillComboVeranstaltung, and sets the rules
    // that the first writes of the event key depend on.
    connectControls();
    enableListFileButtons();
    Form_Load();
}

frmDruckerei::~frmDruckerei() = default;

void frmDruckerei::buildMenu()
{
    m_toolBar = addCloseMenu(this);
    connect(m_toolBar, &menu::CommandBar::toolClick, this, &frmDruckerei::ActiveBar1_ToolClick);
}

void frmDruckerei::ActiveBar1_ToolClick(int id)
{
    if (id == cmd::ChildClose)
        frame()->close();
}

// Ties the controls together in three layers: change rules on the key boxes, picks that write into
// those boxes, and buttons that call the handlers. Code that sets a choice should write the key
// box, since the rule then brings the shown text and the dependent lists along.
void frmDruckerei::connectControls()
{
    // Gives every box of a map the same member function as its rule. The box passes its own index,
    // so one function serves the sets 100, 200 and so on.
    auto rule = [this](std::map<int, widgets::KeyBox *> &boxes, auto handler) {
        for (auto &[index, box] : boxes)
            box->setChangeHandler([this, handler](int i) { (this->*handler)(i); });
    };
    rule(m_c.edtVA_Index, &frmDruckerei::edtVA_Index_Change);
    rule(m_c.edtLA_Index, &frmDruckerei::edtLA_Index_Change);
    m_c.edtKL_Index.at(100)->setChangeHandler([this](int) { edtKL_Index_Change(); });
    m_c.edtUK_Index.at(100)->setChangeHandler([this](int) { edtUK_Index_Change(); });
    m_c.edtVE_Index.at(400)->setChangeHandler([this](int) { edtVE_Index_Change(); });
    m_c.edtTN_Index.at(100)->setChangeHandler([this](int) { edtTN_Index_Change(); });

    // Picking a row copies its key into the set's box.
    auto chosen = [this](widgets::DataCombo *list, widgets::KeyBox *box, const QString &column) {
        // The list, box and column are captured by value because the connection outlives this
        // function. Going through write() means that picking the row already chosen still runs the
        // box's rule.
        connect(list, &widgets::DataCombo::chosen, this, [this, list, box, column] { write(box, list->cell(column)); });
    };
    const QString ref = QStringLiteral("REF");
    connect(m_c.cboVeranstaltung.at(100), &widgets::DataCombo::chosen, this, [this, ref] {
        widgets::DataCombo *list = m_c.cboVeranstaltung.at(100);
        // The event goes first: its rule refills the race list, which the class list for race 0 is
        // then built from. Race and class follow as 0, since the old keys belong to the previous
        // event.
        write(m_c.edtVA_Index.at(100), list->cell(ref));
        write(m_c.edtUK_Index.at(100), list->cell(QStringLiteral("UK_REF")));
        write(m_c.edtLA_Index.at(100), QStringLiteral("0"));
        write(m_c.edtKL_Index.at(100), QStringLiteral("0"));
    });
    chosen(m_c.cboVeranstaltung.at(400), m_c.edtVA_Index.at(400), ref);
    // An event deleted meanwhile: the pages show no event, as when none is current.
    m_events = new EventList(this, {m_c.cboVeranstaltung.at(100), m_c.cboVeranstaltung.at(400)},
                             {.withPlace = true, .layoutKey = true});
    m_events->watchChoice(m_c.cboVeranstaltung.at(100), m_c.edtVA_Index.at(100), [this] {
        // The rule finds no event for key 0 and shows kAllEvents by itself, so the list's text is
        // not set here.
        write(m_c.edtVA_Index.at(100), QStringLiteral("0"));
        write(m_c.edtLA_Index.at(100), QStringLiteral("0"));
        write(m_c.edtKL_Index.at(100), QStringLiteral("0"));
    });
    m_events->watchChoice(m_c.cboVeranstaltung.at(400), m_c.edtVA_Index.at(400), [this] {
        // Cleared by hand, because the receipts branch of edtVA_Index_Change leaves the old text
        // standing when it finds no event.
        m_c.cboVeranstaltung.at(400)->setText(QString());
        write(m_c.edtVA_Index.at(400), QStringLiteral("0"));
    });
    for (int index : {100, 200, 201, 500, 600})
        chosen(m_c.cboLauf.at(index), m_c.edtLA_Index.at(index), ref);
    chosen(m_c.cboAltersklasse.at(100), m_c.edtKL_Index.at(100), ref);
    for (int index : {100, 400})
        chosen(m_c.cboLandesverband.at(index), m_c.edtLVA_Kz.at(index), ref);
    chosen(m_c.cboLandesverbaende3, m_c.edtLVA.at(200), ref);
    chosen(m_c.cboLandesverbaende, m_c.edtLVA.at(201), ref);
    chosen(m_c.cboLandesverbaende2, m_c.edtLVA.at(500), ref);
    chosen(m_c.cboVerein.at(400), m_c.edtVE_Index.at(400), ref);
    // The edtDisplay boxes have no change rule: a pick merely stores the key there, and the list
    // already shows the row's text.
    chosen(m_c.cboMannschaft, m_c.edtDisplay.at(1), ref);
    chosen(m_c.cboUrkunde, m_c.edtDisplay.at(0), QStringLiteral("Ref"));
    chosen(m_c.cboStaffelSelListe, m_c.edtDisplay.at(4), QStringLiteral("Ref"));
    connect(m_c.cboStaffelSelListe, &widgets::DataCombo::chosen, this, &frmDruckerei::enableListFileButtons);
    // A certificate layout and a label layout are never chosen together.
    connect(m_c.cboEinzelUrkunde, &widgets::DataCombo::chosen, this, [this, ref] {
        // The key goes in first so that its rule can show the layout's name; the label's text and
        // key are emptied after it.
        write(m_c.edtUK_Index.at(100), m_c.cboEinzelUrkunde->cell(ref));
        m_c.cboEtiketten->setText(QString());
        write(m_c.edtLB_Index.at(100), QString());
    });
    connect(m_c.cboEtiketten, &widgets::DataCombo::chosen, this, [this, ref] {
        write(m_c.edtLB_Index.at(100), m_c.cboEtiketten->cell(ref));
        m_c.cboEinzelUrkunde->setText(QString());
        // Empty text is no number, so edtUK_Index_Change returns without a lookup and the name
        // cleared above stays cleared.
        write(m_c.edtUK_Index.at(100), QString());
    });

    for (QRadioButton *kind :
         {m_c.ssoAltersklassen, m_c.ssoEinlaufliste.at(0), m_c.ssoEinlaufliste.at(1), m_c.ssoEinlaufliste.at(2)})
        connect(kind, &QRadioButton::toggled, this, [this](bool on) {
            // A change within the group toggles two buttons, one off and one on. Reacting to the
            // one going on runs the rule once, after the new kind is set.
            if (on)
                applyResultKind();
        });
    connect(m_c.cmdSelTN, &QPushButton::clicked, this, &frmDruckerei::cmdSelTN_Click);
    connect(m_c.cmdAllTN, &QPushButton::clicked, this, &frmDruckerei::cmdAllTN_Click);
    connect(m_picker, &ParticipantPicker::taken, this, &frmDruckerei::takeParticipant);
    // The certificate page's event is the one the window shows: the picker
    // lists finishers of the event before, and closes.
    ShownEvent::of(this)->follow([this] { m_picker->cancel(); });
    connect(m_c.edtPageCaption, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state.mPageCaption = text; });
    // Uses clicked, not toggled, so the file name changes when the user picks a kind and not when
    // code checks a button. The option is copied into the lambda by name because a structured
    // binding cannot be captured directly before C++20.
    for (const auto &[option, button] : m_c.ssoPresseliste)
        connect(button, &QRadioButton::clicked, this, [this, option = option] { ssoPresseliste_Click(option); });
    connect(m_c.upDownUp, &QToolButton::clicked, this,
            [this] { m_c.edtPresseAnzTn->setText(pressListCountUp(m_c.edtPresseAnzTn->text())); });
    connect(m_c.upDownDown, &QToolButton::clicked, this,
            [this] { m_c.edtPresseAnzTn->setText(pressListCountDown(m_c.edtPresseAnzTn->text())); });
    connect(m_c.cmdSelSavePath, &QPushButton::clicked, this, &frmDruckerei::cmdSelSavePath_Click);
    for (const auto &[index, button] : m_c.cmdDrucken)
        connect(button, &QPushButton::clicked, this, [this, index = index] { cmdDrucken_Click(index); });
    for (const auto &[index, button] : m_c.sscPDF)
        connect(button, &QPushButton::clicked, this, [this, index = index] { sscPDF_Click(index); });
    connect(m_bar, &PrintSettingsBar::printRequested, this, &frmDruckerei::cmdPrint_Click);
    connect(m_bar, &PrintSettingsBar::zoomChanged, this, [this](int percent) { m_state.mZoom = percent; });
    connect(m_bar, &PrintSettingsBar::closeRequested, this, [this] { frame()->close(); });
}

// --- boxes ---------------------------------------------------------------

qint32 frmDruckerei::keyOf(const QString &text)
{
    return boxKey(text);
}

qint32 frmDruckerei::keyOf(const widgets::KeyBox *box) const
{
    return keyOf(box->text());
}

// The way to set a key box from code. A new text is left to the box, which runs its rule itself;
// an unchanged text gets the rule called by hand. With race box 100 holding "7", writing "8" goes
// through setText, and writing "7" again calls edtLA_Index_Change(100).
void frmDruckerei::write(widgets::KeyBox *box, const QString &text)
{
    if (box->text() != text) {
        box->setText(text);
        return;
    }
    // The box runs its rule only on a change; writing the same key again (the
    // boxes that start with "2", the same race picked again) must run it too.
    const int index = box->index();
    // The index alone does not tell which rule applies, since 100 occurs in several maps; the
    // pointer has to match too. Boxes found in none of the maps below, such as edtLVA or
    // edtDisplay, have no rule and nothing happens.
    auto holds = [box, index](const std::map<int, widgets::KeyBox *> &boxes) {
        const auto it = boxes.find(index);
        return it != boxes.end() && it->second == box;
    };
    if (holds(m_c.edtVA_Index))
        edtVA_Index_Change(index);
    else if (holds(m_c.edtLA_Index))
        edtLA_Index_Change(index);
    else if (holds(m_c.edtKL_Index))
        edtKL_Index_Change();
    else if (holds(m_c.edtUK_Index))
        edtUK_Index_Change();
    else if (holds(m_c.edtVE_Index))
        edtVE_Index_Change();
    else if (holds(m_c.edtTN_Index))
        edtTN_Index_Change();
}

// Empty text changes nothing, while a key without a record still counts as a choice. Set 400
// refreshes its event name and club list and stops there; set 100 goes on to the layout, the
// races, the participant, the club number and the captions.
void frmDruckerei::edtVA_Index_Change(int index)
{
    widgets::KeyBox *box = m_c.edtVA_Index.at(index);
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return;
    const qint32 key = keyOf(text);
    widgets::DataCombo *list = m_c.cboVeranstaltung.at(index);
    if (index == 400) {
        step([&] {
            const dao::Recordset event = DB_VA_GetByIndex(key);
            if (!event.eof())
                list->setText(fieldText(event, "VA_Name") + QLatin1Char(' ') + fieldText(event, "VA_Ort"));
        });
        // The receipts page offers the clubs of its own event.
        step([&] { FillComboVerein(); });
        return;
    }

    // Both are filled inside the step but used after it, so the layout key is written, and its own
    // rule run, once the event lookup is over.
    bool found = false;
    QString layout;
    step([&] {
        const dao::Recordset event = DB_VA_GetByIndex(key);
        if (event.eof())
            return;
        found = true;
        list->setText(fieldText(event, "VA_Name") + QLatin1Char(' ') + fieldText(event, "VA_Ort"));
        layout = fieldText(event, "UK_REF");
    });
    if (found)
        write(m_c.edtUK_Index.at(100), layout);
    // Refills the list alone. The race and class keys are put back to 0 by the handlers in
    // connectControls that change the event.
    step([&] { FillComboLauf(key); });
    if (!found)
        list->setText(kAllEvents);
    // A participant picked under another event has no certificate in this one.
    if (m_pageEvent && *m_pageEvent != key && keyOf(m_c.edtTN_Index.at(100)) != 0) {
        // Emptying the box looks nobody up, because edtTN_Index_Change returns on empty text; the
        // shown name therefore has to be cleared separately.
        m_c.edtTN_Index.at(100)->setText(QString());
        m_c.edtTeilnehmer->clear();
    }
    // Remembered for the next change. With event 12 stored and a participant picked, a switch to
    // 15 drops the participant, while choosing 12 again keeps it. Before the first event nothing
    // is stored and nothing is dropped.
    m_pageEvent = key;
    // Has to precede showMasterCaptions, which reads the number loaded here for the label of set
    // 100.
    m_state.loadRefClubNumber(key);
    showMasterCaptions();
}

void frmDruckerei::showMasterCaptions()
{
    auto caption = [](const QString &number) {
        bool isNumber = false;
        const qint64 value = number.trimmed().toLongLong(&isNumber);
        return isNumber && value > 999 ? QStringLiteral("Meister (") + number.left(2) + QStringLiteral("):")
                                       : QStringLiteral("Meister (?\?\?\?):");
    };
    // The certificate page's event, or the current one.
    for (auto &[index, label] : m_c.lblMeisterschaften)
        label->setText(caption(index == 100 ? m_state.mRefClubNumber : m_currentRefClubNumber));
}

// Shows the race's name on the page the index stands for; a key without a record, as 0 is meant to
// be, shows kAllRaces. Set 100 alone also passes the choice on to the class list.
void frmDruckerei::edtLA_Index_Change(int index)
{
    const QString text = m_c.edtLA_Index.at(index)->text().trimmed();
    if (text.isEmpty())
        return;
    const qint32 key = keyOf(text);
    widgets::DataCombo *list = m_c.cboLauf.at(index);
    step([&] {
        const dao::Recordset race = DB_LA_GetByIndex(key);
        list->setText(race.eof() ? kAllRaces : fieldText(race, "LA_Name"));
    });
    // Only the certificate page has a class list, and its classes are those of
    // its own race: a race chosen on another page leaves list and class alone,
    // or the page would show one race and print the classes of another.
    if (index != 100)
        return;
    step([&] { FillComboAK(key); });
    // The class chosen so far may not exist in the new race, so the choice returns to 0 after the
    // list is refilled.
    write(m_c.edtKL_Index.at(100), QStringLiteral("0"));
}

// Two keys stand for no single class: 0 is all classes together and 9999 is all classes one after
// the other. Both skip the lookup and get fixed texts below.
void frmDruckerei::edtKL_Index_Change()
{
    const qint32 key = keyOf(m_c.edtKL_Index.at(100));
    widgets::DataCombo *list = m_c.cboAltersklasse.at(100);
    QCheckBox *preview = m_bar->chkVorschau();
    if (key != 0 && key != 9999)
        step([&] {
            const dao::Recordset ageClass = DB_KL_GetByIndex(key);
            list->setText(ageClass.eof()
                              ? kAllClasses
                              : textOfKey(list, QString::number(key), fieldText(ageClass, "KL_Beschreibung")));
        });
    // Unlocks the preview box before the special cases, so leaving 9999 makes it usable again. The
    // tick taken away by 9999 is not put back here.
    preview->setEnabled(true);
    if (key == 0) {
        list->setText(kAllClasses);
        return;
    }
    if (key == 9999) {
        // Certificates of every class one after the other go straight to the printer.
        list->setText(kAllClassesSorted);
        preview->setChecked(false);
        preview->setEnabled(false);
    }
}

// Reads the number itself instead of using keyOf, because it must tell "no number" from 0. For a
// key without a layout it writes kNoLayout into the box; that change calls this rule again, which
// sees no number and returns, so the nesting ends after one level.
void frmDruckerei::edtUK_Index_Change()
{
    widgets::KeyBox *box = m_c.edtUK_Index.at(100);
    bool isNumber = false;
    const qint64 key = box->text().trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return;
    bool found = false;
    step([&] {
        const dao::Recordset layout = DB_UK_GetByIndex(qint32(key));
        found = !layout.eof();
        if (found)
            m_c.cboEinzelUrkunde->setText(fieldText(layout, "UK_Name"));
    });
    if (!found)
        write(box, kNoLayout);
}

// Zero and negative keys mean all clubs. A positive key without a record leaves the shown text as
// it is.
void frmDruckerei::edtVE_Index_Change()
{
    const qint32 key = keyOf(m_c.edtVE_Index.at(400));
    widgets::DataCombo *list = m_c.cboVerein.at(400);
    if (key <= 0) {
        list->setText(kAllClubs);
        return;
    }
    step([&] {
        const dao::Recordset club = DB_VE_GetByIndex(key);
        if (!club.eof())
            list->setText(fieldText(club, "VE_Name"));
    });
}

// Empty text leaves the name field alone, whereas a key without a record shows kAllParticipants.
// This is how "0" from cmdAllTN_Click gets its text.
void frmDruckerei::edtTN_Index_Change()
{
    const QString text = m_c.edtTN_Index.at(100)->text().trimmed();
    if (text.isEmpty())
        return;
    step([&] {
        const dao::Recordset participant = DB_TN_GetByIndex(keyOf(text));
        m_c.edtTeilnehmer->setText(participant.eof() ? kAllParticipants
                                                     : fieldText(participant, "TN_Vorname") + QStringLiteral(", ") +
                                                           fieldText(participant, "TN_Zuname"));
    });
}

// Runs when a list kind is switched on and again on each activation, so the orientation buttons
// always match the kind that is checked.
void frmDruckerei::applyResultKind()
{
    // The finish list by class is always portrait; the overall lists may be
    // printed as the landscape or the portrait class overview.
    const bool byClass = m_c.ssoAltersklassen->isChecked();
    // Checked before the buttons are disabled, so a landscape choice left from an overall list
    // cannot stay fixed under the list by class. Going back to an overall list frees both buttons
    // and leaves portrait selected.
    if (byClass)
        m_c.optHochformat->setChecked(true);
    m_c.optHochformat->setEnabled(!byClass);
    m_c.optQuerformat->setEnabled(!byClass);
}

// --- the participant choice -----------------------------------------------

void frmDruckerei::cmdSelTN_Click()
{
    try {
        // The picker is given the event, race and class of the certificate page; 0 is passed for a
        // box without a number.
        m_picker->open(m_area, keyOf(m_c.edtVA_Index.at(100)), keyOf(m_c.edtLA_Index.at(100)),
                       keyOf(m_c.edtKL_Index.at(100)));
        // Laid over the pages and raised, because both are children of the same area and the pages
        // could otherwise cover it.
        m_picker->move(m_c.sstDrucken->pos());
        m_picker->raise();
    } catch (const AppError &error) {
        PRJ_ShowError(error, QString(), QStringLiteral("cmdSelTN_Click"));
    }
}

void frmDruckerei::cmdAllTN_Click()
{
    // Cleared before the key is written: the rule of key "0" fills this field with its text, which
    // a later clear would wipe out.
    m_c.edtTeilnehmer->clear();
    write(m_c.edtTN_Index.at(100), QStringLiteral("0"));
}

void frmDruckerei::takeParticipant(const QString &key, const QString &name)
{
    // Only the certificate page has a participant; the picker covers the pages.
    write(m_c.edtTN_Index.at(100), key);
    // Set after the key, because the key's rule has just put its own form of the name here and the
    // picker's name is the one to stay.
    m_c.edtTeilnehmer->setText(name);
    m_c.cmdDrucken.at(2)->setFocus();
}

// --- press lists -------------------------------------------------------------

void frmDruckerei::savePressList()
{
    // Gathers the page's fields for SavePresseliste and takes the file name back from the same
    // record afterwards. The race is read once through pressListFilter, so the ranking and the
    // list work on the same key.
    PressListPage page;
    page.raceText = m_c.cboLauf.at(500)->text();
    const PageSelection selection = pressListFilter();
    // The finish lists read the stored places.
    rankOwedPlaces(listEventKey(selection.race));
    page.race = selection.race;
    page.filter = selection.filter;
    page.fileName = m_c.edtFilename->text();
    page.count = m_c.edtPresseAnzTn->text();
    for (const auto &[option, button] : m_c.ssoPresseliste)
        if (button->isChecked())
            page.option = option;
    const bool saved = SavePresseliste(page);
    m_c.edtFilename->setText(page.fileName);
    // The cursor moves to the count when nothing was saved and the count is the text that cannot
    // be used. After a failure with a usable count the focus stays where it was.
    if (!saved && !pressListCount(page.count)) {
        m_c.edtPresseAnzTn->setFocus();
        m_c.edtPresseAnzTn->selectAll();
    }
}

void frmDruckerei::ssoPresseliste_Click(int option)
{
    m_c.edtFilename->setText(pressListFileFor(m_c.edtFilename->text(), option));
}

void frmDruckerei::cmdSelSavePath_Click()
{
    // The name part as a file may carry it; the folders of the path stay.
    const QFileInfo current(m_c.edtFilename->text());
    // A text without a name part, such as an empty one or one ending in a slash, is offered as it
    // stands. Otherwise the cleaned name is joined to its folder again, so a slash in the path is
    // not treated as part of the name.
    const QString preset = current.fileName().isEmpty()
                               ? m_c.edtFilename->text()
                               : QDir(current.path()).filePath(PRJ_ValidFileName(current.fileName()));
    const QString chosen = ui::services().saveFileName(QStringLiteral("Presseliste speichern unter"), preset,
                                                       QStringLiteral("Text (*.txt);;Alle (*.*)"), false);
    // An empty answer means that no file was chosen, and the old name stays.
    if (!chosen.isEmpty())
        m_c.edtFilename->setText(QDir::toNativeSeparators(chosen));
}

// Translates the visible tab into a selection set: tabs 0, 1 and 2 give 100, 200 and 300, any
// other gives 0. Tab 1 answers 200 for its result lists too, although their controls are kept
// under 201.
int frmDruckerei::GetPageIndex() const
{
    switch (m_c.sstDrucken->currentIndex()) {
    case 0:
        return 100;
    case 1:
        return 200;
    case 2:
        return 300;
    default:
        return 0;
    }
}

// --- fill routines ---------------------------------------------------------

void frmDruckerei::FillComboVeranstaltung()
{
    m_events->read();
}

void frmDruckerei::FillComboVerein()
{
    widgets::KeyBox *box = m_c.edtVE_Index.at(400);
    // On true the choice goes back to all clubs. Otherwise the key is kept, and since it has not
    // changed, its rule is called directly to show the club's name again.
    if (fillClubList(*m_c.cboVerein.at(400), keyOf(m_c.edtVA_Index.at(400))))
        write(box, QStringLiteral("0"));
    else
        edtVE_Index_Change();
}

// Serves the certificate page alone, whose event can differ from the current one; the race lists
// of the other pages are filled by fillListPageRaces.
void frmDruckerei::FillComboLauf(qint32 vaRef)
{
    fillRaceLists({m_c.cboLauf.at(100)}, {}, vaRef);
}

// Start and result lists open with race 0, press lists and relays with the key fillRaceLists
// returns. The keys are written after the fill so that their rules set the shown names last.
void frmDruckerei::fillListPageRaces(qint32 vaRef)
{
    const qint32 first =
        fillRaceLists({m_c.cboLauf.at(200), m_c.cboLauf.at(201), m_c.cboLauf.at(500), m_c.cboLauf.at(600)},
                      {m_c.cboLauf.at(200), m_c.cboLauf.at(201)}, vaRef);
    write(m_c.edtLA_Index.at(200), QStringLiteral("0"));
    write(m_c.edtLA_Index.at(201), QStringLiteral("0"));
    write(m_c.edtLA_Index.at(500), QString::number(first));
    write(m_c.edtLA_Index.at(600), QString::number(first));
}

void frmDruckerei::FillComboAK(qint32 laRef)
{
    // A class whose first finisher was booked without a ranking (the live link)
    // has no stored place until its event is ranked. Race 0 lists the classes
    // of the races the page lists: those of its event, every race without one.
    widgets::DataCombo *races = m_c.cboLauf.at(100);
    // A single race needs just its own event ranked. This must happen before fillClassList, which
    // would otherwise miss classes whose places are still owed.
    if (laRef != 0) {
        m_owedPlaces.rankEvent(listEventKey(laRef));
    } else {
        // A set, because several races share an event: races 4 and 5 of event 2 and race 9 of
        // event 3 lead to two rankings, not three. The keys come from the race list, so that list
        // has to be filled before this is called with 0.
        QSet<qint32> events;
        for (const qint32 race : listedKeys(races))
            events.insert(listEventKey(race));
        for (const qint32 event : events)
            m_owedPlaces.rankEvent(event);
    }
    fillClassList(*m_c.cboAltersklasse.at(100), laRef, *races);
}

void frmDruckerei::FillComboLandesverband()
{
    fillAssociationLists({m_c.cboLandesverband.at(100), m_c.cboLandesverband.at(400)});
    for (int index : {100, 400}) {
        // The association boxes have no rule that would show a name, so text and key are set side
        // by side and must be changed together.
        m_c.cboLandesverband.at(index)->setText(kNoAssociation);
        write(m_c.edtLVA_Kz.at(index), QStringLiteral("-"));
    }
}

void frmDruckerei::FillComboLandesverbaende()
{
    fillAssociationLists({m_c.cboLandesverbaende, m_c.cboLandesverbaende2, m_c.cboLandesverbaende3});
    for (widgets::DataCombo *list : {m_c.cboLandesverbaende, m_c.cboLandesverbaende2, m_c.cboLandesverbaende3})
        list->setText(kNoAssociation);
    // The numbers follow the pairing in connectControls: cboLandesverbaende3 belongs to 200,
    // cboLandesverbaende to 201 and cboLandesverbaende2 to 500.
    for (int index : {200, 201, 500})
        write(m_c.edtLVA.at(index), QStringLiteral("-"));
}

void frmDruckerei::FillComboListenModus()
{
    fillListModeLists(*m_c.cboUrkunde, *m_c.cboStaffelSelListe);
    // Text and key are again set as a pair, since edtDisplay has no rule: "S" goes with the start
    // list on the relay tab, "-" with the plain list on the team tab.
    m_c.cboStaffelSelListe->setText(kPrintStartList);
    write(m_c.edtDisplay.at(4), QStringLiteral("S"));
    m_c.cboUrkunde->setText(kPrintList);
    write(m_c.edtDisplay.at(0), QStringLiteral("-"));
    // The file buttons depend on the relay tab's choice, which has just been set by code; picking
    // a row triggers the same call.
    enableListFileButtons();
}

void frmDruckerei::FillComboMannschaft(qint32 vaRef)
{
    fillTeamList(*m_c.cboMannschaft, vaRef);
    m_c.cboMannschaft->setText(kAllTeams);
    write(m_c.edtDisplay.at(1), QStringLiteral("-"));
}

void frmDruckerei::FillComboEtikette()
{
    fillLabelLayoutList(*m_c.cboEtiketten);
}

void frmDruckerei::FillComboEinzelUrkunde()
{
    fillCertificateLayoutList(*m_c.cboEinzelUrkunde);
}

void frmDruckerei::FillComboUrkundeGeschl()
{
    fillSexList(*m_c.cboUrkundeGeschl);
    m_c.cboUrkundeGeschl->setText(QStringLiteral("alle"));
}

void frmDruckerei::FillComboSonderwertung(qint32 vaRef)
{
    fillSpecialCodeLists({m_c.cboSonderwertung.at(200), m_c.cboSonderwertung.at(201)}, vaRef);
}

// Brings everything that hangs on the current event up to date. The caller supplies the runner and
// with it the handling of errors: Form_Load passes one that notes the first error and carries on.
// The certificate and receipts pages keep their own events and are not touched.
void frmDruckerei::followCurrentEvent(const StepRunner &run)
{
    const qint32 event = currentEventKey();
    run("FillComboLauf", [&] { fillListPageRaces(event); });
    run("FillComboMannschaft", [&] { FillComboMannschaft(event); });
    run("FillComboSonderwertung", [&] { FillComboSonderwertung(event); });
    // The settings hold the current event's header and footer texts.
    run("LoadPrintSettings", [&] { PRJ_GetListSettings(m_state.mListSettings); });
    // Without a number the text becomes empty, for which showMasterCaptions shows question marks.
    // It is set before the captions because the labels other than 100 read it.
    m_currentRefClubNumber = organiserClubNumber(event).value_or(QString());
    showMasterCaptions();
}

void frmDruckerei::FillGridTNUrkunde()
{
    m_picker->fillAll(keyOf(m_c.edtVA_Index.at(100)));
}

// --- loading, activation, resizing, closing --------------------------------

void frmDruckerei::Form_Load()
{
    // A failing read is reported once; the window opens with what it could fill.
    std::optional<AppError> failed;
    QString failedIn;
    // Runs one step and keeps just the first error with its step name. If the clubs and the label
    // layouts both fail, the message names FillComboVerein, and the steps in between and after
    // still run.
    auto loadStep = [&](const char *name, auto &&f) {
        try {
            f();
        } catch (const AppError &error) {
            if (!failed) {
                failed = error;
                failedIn = QString::fromLatin1(name);
            }
        }
    };
    const QString currentEvent = currentEventText();
    // Running the rule of box 100 also fills the race list, which FillComboAK(0) further down
    // takes its races from.
    loadStep("Form_Load", [&] { write(m_c.edtVA_Index.at(100), currentEvent); });
    loadStep("Form_Load", [&] { write(m_c.edtVA_Index.at(400), currentEvent); });

    // LoadPrintSettings
    PRJ_SetHourglass(true);
    loadStep("LoadPrintSettings", [&] { m_bar->loadOrientations(); });
    m_bar->loadZoom(50);
    m_state.mZoom = m_bar->zoom();
    showStoredCurrency();
    loadStep("FillComboVeranstaltung", [&] { FillComboVeranstaltung(); });
    // Needs the event key of set 400 written above, since the clubs offered are those of that
    // event.
    loadStep("FillComboVerein", [&] { FillComboVerein(); });
    followCurrentEvent([&](const char *name, const std::function<void()> &fill) { loadStep(name, fill); });
    loadStep("FillComboAK", [&] {
        FillComboAK(0);
        write(m_c.edtKL_Index.at(100), QStringLiteral("0"));
    });
    loadStep("FillComboLandesverbaende", [&] { FillComboLandesverbaende(); });
    loadStep("FillComboLandesverband", [&] { FillComboLandesverband(); });
    loadStep("FillComboListenModus", [&] { FillComboListenModus(); });
    loadStep("FillComboEtikette", [&] { FillComboEtikette(); });
    loadStep("FillComboEinzelUrkunde", [&] { FillComboEinzelUrkunde(); });
    loadStep("FillComboUrkundeGeschl", [&] { FillComboUrkundeGeschl(); });
    loadStep("FillGridTNUrkunde", [&] { FillGridTNUrkunde(); });
    PRJ_SetHourglass(false);

    LoadFormSettings();
    // Reported last, after the hourglass is gone and the window has its position and size.
    if (failed)
        PRJ_ShowError(*failed, QString(), failedIn);
}

void frmDruckerei::LoadFormSettings()
{
    restorePosition(kSection, QPoint(1665, 705));
    // The key's spelling is part of the stored data: SaveFormSettings writes the same text, and
    // changing one alone would lose the saved width. The defaults are twips, 1440 to the inch, so
    // 11430 by 7560 is 762 by 504 pixels at 96 dpi.
    const int width = storedTwips(QStringLiteral("Form With"), 11430);
    const int height = storedTwips(QStringLiteral("Form Height"), 7560);
    m_pendingSize = QSize(widgets::twipsToPixels(width), widgets::twipsToPixels(height));
    // During construction the window may not sit in its MDI frame yet. The size then waits in
    // m_pendingSize until showEvent finds the frame; once applied it is reset to an invalid size,
    // so it is used a single time.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->resize(m_pendingSize);
        m_pendingSize = QSize();
    }
}

void frmDruckerei::SaveFormSettings()
{
    savePosition(kSection);
    // Measures the frame and not the form, because the stored size is applied to the MDI subwindow
    // when it is read back.
    const QWidget *placed = frame();
    saveAppSetting(kSection, QStringLiteral("Form With"), QString::number(widgets::pixelsToTwips(placed->width())));
    saveAppSetting(kSection, QStringLiteral("Form Height"), QString::number(widgets::pixelsToTwips(placed->height())));
    if (const auto values = m_currencyShown.toWrite(shownCurrency()); !values.empty())
        saveAppSettings(values);
}

// The one place that turns the box into a settings entry. Recording, comparing and saving all go
// through it, so they work on the same form of the value.
std::vector<settings::Entry> frmDruckerei::shownCurrency() const
{
    return {currencyEntry(m_c.edtWaehrung->text())};
}

void frmDruckerei::showStoredCurrency()
{
    // The box is filled first because shownCurrency reads it; recording before that would keep the
    // old text as the state to compare with.
    m_c.edtWaehrung->setText(currencySetting());
    m_currencyShown.filled(shownCurrency());
}

// Refreshes what other windows may have changed while this one was in the background. The zoom is
// loaded before applyZoom uses it.
void frmDruckerei::Form_Activate()
{
    step([&] { PRJ_ShowFormInfo(this); });
    step([&] { m_bar->loadZoom(100); });
    step([&] { applyResultKind(); });
    step([&] { m_bar->applyZoom(); });
    step([&] { PRJ_GetListSettings(m_state.mListSettings); });
    step([&] { m_picker->applyGridLook(); });
    step([&] { m_bar->applyPreviewSwitch(); });
    // Writers may have been installed since the window was last in front.
    step([&] { enableListFileButtons(); });
    // The basic settings may have saved another currency meanwhile.
    step([&] {
        // A currency typed here but not yet saved counts as changed and is kept; an untouched box
        // is read afresh from the settings.
        if (!m_currencyShown.changed(shownCurrency()))
            showStoredCurrency();
    });
}

void frmDruckerei::Form_Resize()
{
    const int width = m_area->width();
    const int height = m_area->height();
    // The preview starts 45 twips from the left and 675 from the top, so taking off 60 and 750
    // leaves 15 free on the right and 75 at the bottom.
    const int previewWidth = width - widgets::twipsToPixels(60);
    const int previewHeight = height - widgets::twipsToPixels(750);
    // Tests isHidden, which is the printer's own state; isVisible would also be false while the
    // window around it is not shown. A hidden preview is left alone and gets its place from
    // showPreview.
    if (!m_printer->isHidden() && previewWidth > 0 && previewHeight > 0)
        m_printer->setGeometry(widgets::twipsToPixels(45), widgets::twipsToPixels(675), previewWidth, previewHeight);
    if (previewWidth > 0)
        m_bar->resize(previewWidth, m_bar->height());
    // The pages fill the room below the settings bar; where it is too small
    // they keep their least size, centred, never over the bar.
    const int margin = widgets::twipsToPixels(45);
    const QSize tab =
        m_c.sstDrucken->minimumSize().expandedTo(QSize(width - 2 * margin, height - m_bar->height() - 2 * margin));
    m_c.sstDrucken->resize(tab);
    m_picker->resize(tab);
    // For an area of 900 by 700, a bar of 40 and a margin of 3, the pages get 894 by 654 and start
    // at max(40, 370 - 327) = 43. With a height of 500 and pages at least 600 high the middle
    // would give -30, so the bar's 40 wins.
    const int top = std::max(m_bar->height(), (height + m_bar->height()) / 2 - tab.height() / 2);
    m_c.sstDrucken->move(width / 2 - tab.width() / 2, top);
    m_picker->move(m_c.sstDrucken->pos());
}

// The document is ended before its first page is selected. The printer must be shown before
// Form_Resize is called, because that skips a hidden one and the preview would keep an outdated
// place.
void frmDruckerei::showPreview()
{
    m_printer->EndDoc();
    m_printer->setPreviewPage(1);
    m_bar->showPageNumber();
    m_printer->show();
    m_printer->raise();
    Form_Resize();
    m_printer->setPreview(true);
}

bool frmDruckerei::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        Form_Resize();
    return MdiChild::eventFilter(watched, event);
}

void frmDruckerei::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window, and needs neither the stored size nor the activation watch set up again.
    if (event->spontaneous())
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && m_pendingSize.isValid()) {
        sub->resize(m_pendingSize);
        // Cleared so that a later show does not undo a size the user has given the window since.
        m_pendingSize = QSize();
    }
    watchActivation();
}

bool frmDruckerei::queryUnload()
{
    step([&] { SaveFormSettings(); });
    ui::services().sleep(1000);
    return true;
}

// --- page selections ---------------------------------------------------------

namespace {

// The one list filter of a page's controls, with the list state's reference
// club number; the association trimmed unless an output takes it as typed.
ListFilter filterOf(const QString &association, bool trimmed, const QCheckBox *startPass, const QCheckBox *district,
                    const QCheckBox *county, const QString &specialCode, const QString &refClubNumber)
{
    ListFilter filter;
    filter.association = trimmed ? association.trimmed() : association;
    filter.startPass = startPass->isChecked();
    filter.district = district->isChecked();
    filter.county = county->isChecked();
    filter.specialCode = specialCode;
    filter.refClubNumber = refClubNumber;
    return filter;
}

qint32 raceIn(const widgets::KeyBox *race)
{
    return boxKey(race->text());
}

qint32 numberIn(const QLineEdit *box)
{
    // A place limit from a text box, taken from the number its text starts with.
    return qint32(readLeadingNumber(box->text()));
}

// "-", "m" or "w" of the overall list options 0, 1, 2; "" for the list by class.
QString sexOfOption(const std::map<int, QRadioButton *> &overall)
{
    static const char *const codes[] = {"-", "m", "w"};
    // The bounds test protects the table, as a map may hold options beyond 2. Checked option 1
    // gives "m"; an option 3, or none checked, gives an empty text.
    for (const auto &[index, option] : overall)
        if (option->isChecked() && index >= 0 && index < 3)
            return QString::fromLatin1(codes[index]);
    return QString();
}

} // namespace

// Passes the association as typed, untrimmed, and the current event's club number. Sex and places
// keep their defaults, as this page has no controls read for them here.
frmDruckerei::PageSelection frmDruckerei::startListFilter() const
{
    PageSelection page;
    page.race = raceIn(m_c.edtLA_Index.at(200));
    page.filter =
        filterOf(m_c.edtLVA.at(200)->text(), false, m_c.sscUKTNmitStartpassNr.at(200), m_c.sscUKTNBezirk.at(200),
                 m_c.sscUKTNKreis.at(200), m_c.cboSonderwertung.at(200)->text(), m_currentRefClubNumber);
    return page;
}

frmDruckerei::PageSelection frmDruckerei::resultListFilter(bool associationAsTyped) const
{
    PageSelection page;
    page.race = raceIn(m_c.edtLA_Index.at(201));
    // The caller's flag is turned round: association "as typed" means not trimmed, which is what
    // filterOf asks for.
    page.filter = filterOf(m_c.edtLVA.at(201)->text(), !associationAsTyped, m_c.sscUKTNmitStartpassNr.at(201),
                           m_c.sscUKTNBezirk.at(201), m_c.sscUKTNKreis.at(201), m_c.cboSonderwertung.at(201)->text(),
                           m_currentRefClubNumber);
    page.sex = resultListSex();
    return page;
}

QString frmDruckerei::resultListSex() const
{
    return sexOfOption(m_c.ssoEinlaufliste);
}

// Uses the club number of the page's own event, loaded by edtVA_Index_Change, where the other
// filters take the current event's. Mixing them up would check titles against the wrong organiser
// once the two events differ.
frmDruckerei::PageSelection frmDruckerei::certificateFilter() const
{
    PageSelection page;
    page.race = raceIn(m_c.edtLA_Index.at(100));
    page.filter =
        filterOf(m_c.edtLVA_Kz.at(100)->text(), true, m_c.sscUKTNmitStartpassNr.at(100), m_c.sscUKTNBezirk.at(100),
                 m_c.sscUKTNKreis.at(100), m_c.cboSonderwertung.at(100)->text(), m_state.mRefClubNumber);
    // The first letter of the shown text is the code, so "alle" becomes "a"; an empty box gives an
    // empty code.
    page.sex = m_c.cboUrkundeGeschl->text().left(1);
    page.placeFrom = numberIn(m_c.edtUKDvon);
    page.placeTo = numberIn(m_c.edtUKDbis);
    return page;
}

frmDruckerei::PageSelection frmDruckerei::teamFilter() const
{
    PageSelection page;
    // The "Land" check goes into the filter's startPass field, which the start and result lists
    // fill from the start-pass box. The association comes from set 400 and the checks from set
    // 300, and there is no special code here.
    page.filter = filterOf(m_c.edtLVA_Kz.at(400)->text(), true, m_c.sscUKTNLand.at(300), m_c.sscUKTNBezirk.at(300),
                           m_c.sscUKTNKreis.at(300), QString(), m_currentRefClubNumber);
    page.placeFrom = numberIn(m_c.edtUKMvon);
    page.placeTo = numberIn(m_c.edtUKMbis);
    return page;
}

frmDruckerei::PageSelection frmDruckerei::relayFilter() const
{
    // The relay tab shares the team tab's association and flags.
    PageSelection page = teamFilter();
    // Race, special code and both places replace what teamFilter left; without the last two the
    // relay would print with the place range typed on the team tab.
    page.race = raceIn(m_c.edtLA_Index.at(600));
    page.filter.specialCode = m_c.edtStaffelSoWe->text();
    page.placeFrom = numberIn(m_c.edtStaffelUKMvon);
    page.placeTo = numberIn(m_c.edtStaffelUKMbis);
    return page;
}

frmDruckerei::PageSelection frmDruckerei::pressListFilter() const
{
    PageSelection page;
    page.race = raceIn(m_c.edtLA_Index.at(500));
    // As on the team tab, the "Land" check fills the startPass field. The association is trimmed
    // here, unlike on the start list page.
    page.filter = filterOf(m_c.edtLVA.at(500)->text(), true, m_c.sscUKTNLand.at(500), m_c.sscUKTNBezirk.at(500),
                           m_c.sscUKTNKreis.at(500), m_c.cboSonderwertung.at(500)->text(), m_currentRefClubNumber);
    // The press kinds share the option numbers of the overall lists: 0, 1 and 2 give "-", "m" and
    // "w", and any other kind gives an empty text.
    page.sex = sexOfOption(m_c.ssoPresseliste);
    return page;
}

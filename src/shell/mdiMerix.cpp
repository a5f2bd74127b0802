/*
 * Turns command ids into actions: callers register windows, plain actions and guards by id, and a
 * click in the command bar reaches runCommand, which tries the guard, then the window, the action
 * and last the window's own commands. The same registrations decide in updateCommandStates which
 * menu entries are enabled, so each new window or action refreshes them, as does a rebuilt layout.
 * Working windows are made on demand and shown through the window list, to which the constructor
 * hands the MDI area and the command bar. Closing runs the other way: child windows first, then
 * the stored window place, the menu layout and the clean-end mark.
 */
#include "shell/mdiMerix.h"

#include "core/appversion.h"
#include "core/commandids.h"
#include "core/lastuser.h"
#include "core/programfolder.h"
#include "gui/activemnemonics.h"
#include "gui/formlook.h"
#include "gui/windowlist.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/menu/MenuPresenter.h"
#include "shell/startup.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace {

// Panels are numbered from 1, while m_panels counts from 0: panel 7 sits at index 6.
constexpr int kPanelCount = 7;
// A twip is 1/1440 inch, so 15 of them make one pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// Commands the main window carries out itself: window arrangement and exit.
constexpr int kOwnCommands[] = {cmd::Cascade, cmd::Tile, cmd::CentreAll, cmd::Exit};

// Adds an entry that opens a pop-up band instead of running a command: subBand carries the link,
// and no command id is set here. For the pop-up "bndDatei" the tool is named "bndDatei_Titel".
void addTitle(menu::CommandBar &bar, const QString &band, const QString &caption, const QString &popup,
              const QString &category = QStringLiteral("Menus"))
{
    menu::Tool t;
    t.name = popup + QStringLiteral("_Titel");
    t.caption = caption;
    t.subBand = popup;
    t.category = category;
    bar.addTool(band, t);
}

} // namespace

mdiMerix::mdiMerix(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMerix"));
    setWindowTitle(appTitle() + QStringLiteral(" V ") + versionText());
    resize(1024, 700);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(Qt::black);
    setCentralWidget(m_area);

    m_bar = new menu::CommandBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    // The layout is filled before the presenter is made and before this window connects to
    // layoutChanged, so the direct call of updateCommandStates further down sets the first enabled
    // states.
    buildDefaultLayout(*m_bar);
    m_presenter = new menu::MenuPresenter(m_bar, this);

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    // Creates the labels in panel order, which the index panel - 1 in setPanelText and panelText
    // relies on. Both check only the number against kPanelCount, not the size of m_panels, so
    // neither may be called before this loop has ended.
    for (int i = 1; i <= kPanelCount; ++i) {
        auto *panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        // The database path and the free text take the room; the state panels stay small.
        status->addPermanentWidget(panel, (i == 2 || i == 7) ? 1 : 0);
        m_panels.push_back(panel);
    }
    setPanelText(3, QStringLiteral("CAPS"));
    setPanelText(4, QStringLiteral("NUM"));
    setPanelText(5, QStringLiteral("INS"));
    refreshDate();
    auto *clock = new QTimer(this);
    // One tick a minute is enough for a date: after midnight the panel shows the old day for about
    // a minute at most.
    clock->setInterval(60 * 1000);
    connect(clock, &QTimer::timeout, this, &mdiMerix::refreshDate);
    clock->start();

    setWindowHost(m_area, m_bar);
    preferActiveWindowMnemonics(m_area);
    connect(m_bar, &menu::CommandBar::toolClick, this, &mdiMerix::runCommand);
    // After the presenter has rebuilt its menus (it connected first).
    connect(m_bar, &menu::CommandBar::layoutChanged, this, &mdiMerix::updateCommandStates);
    // Nothing is registered yet at this point, so of the entries with a command id only those in
    // kOwnCommands come out enabled; the others follow as their windows and actions are
    // registered.
    updateCommandStates();
    // Mouse events on a scroll area, which QMdiArea is, arrive at its viewport, so a filter on the
    // area itself would miss the double click.
    m_area->viewport()->installEventFilter(this);
    PRJ_SetFormStyle(this);
}

mdiMerix::~mdiMerix()
{
    // Withdraws the area and bar from the window list before Qt deletes them as children, so that
    // no dangling pointers remain there. The comparison leaves the entry alone if another main
    // window has become the host since.
    if (windowHostArea() == m_area)
        setWindowHost(nullptr, nullptr);
}

void mdiMerix::registerWindow(std::initializer_list<int> ids, WindowFactory factory)
{
    registerWindow(std::vector<int>(ids), std::move(factory));
}

void mdiMerix::registerWindow(const std::vector<int> &ids, WindowFactory factory)
{
    // Each kind lives in its own allocation, so a WindowKind pointer got from kindOf stays valid
    // when m_kinds grows, for instance when a factory registers a further window while openWindow
    // is still using its kind.
    auto kind = std::make_unique<WindowKind>();
    kind->ids = ids;
    kind->factory = std::move(factory);
    m_kinds.push_back(std::move(kind));
    updateCommandStates();
}

// Registering an id again replaces its earlier action. An id that also belongs to a window opens
// the window, since runCommand looks there first.
void mdiMerix::registerCommand(int id, std::function<void()> action)
{
    m_commands[id] = std::move(action);
    updateCommandStates();
}

// Every id gets its own copy of the check, and a later guard for the same id replaces the earlier
// one. Menu states are not refreshed because guards play no part in them: a guarded entry stays
// enabled and is turned down only on the click.
void mdiMerix::registerGuard(std::initializer_list<int> ids, std::function<bool()> allow)
{
    for (int id : ids)
        m_guards[id] = allow;
}

bool mdiMerix::isCommandAvailable(int id) const
{
    // Must cover the same three sources that runCommand serves; a new case in its switch also
    // needs its id in kOwnCommands, or the menu entry stays disabled.
    if (kindOf(id) || m_commands.count(id))
        return true;
    return std::find(std::begin(kOwnCommands), std::end(kOwnCommands), id) != std::end(kOwnCommands);
}

// Walks the actions of every band, since one id can occur several times: cmd::Clubs, for example,
// stands both in a menu and in a toolbar.
void mdiMerix::updateCommandStates()
{
    for (const menu::Band &band : m_bar->bands())
        for (QAction *action : m_presenter->actionsOf(band.name)) {
            bool ok = false;
            // The action's data holds the command id. Actions without a number, or with 0, keep
            // their state, as they name no command that could be looked up.
            const int id = action->data().toInt(&ok);
            if (ok && id != 0)
                action->setEnabled(isCommandAvailable(id));
        }
}

mdiMerix::WindowKind *mdiMerix::kindOf(int id)
{
    // The first kind that lists the id wins, so registering an id a second time for another window
    // has no effect on which one opens.
    for (auto &k : m_kinds)
        if (std::find(k->ids.begin(), k->ids.end(), id) != k->ids.end())
            return k.get();
    return nullptr;
}

const mdiMerix::WindowKind *mdiMerix::kindOf(int id) const
{
    return const_cast<mdiMerix *>(this)->kindOf(id);
}

// The result says whether the id belongs to a window, not whether one is showing: a factory that
// returns null still gives true, which keeps runCommand from going on to its fallback message.
bool mdiMerix::openWindow(int id)
{
    WindowKind *kind = kindOf(id);
    if (!kind)
        return false;
    // The instance is empty before the first use and again once the window has been destroyed;
    // only then is the factory called. A window that is merely hidden still exists and is shown
    // again.
    if (!kind->instance) {
        QWidget *window = kind->factory();
        if (!window)
            return true;
        kind->instance = window;
    }
    PRJ_ShowDialogWindow(id, kind->instance);
    return true;
}

QWidget *mdiMerix::openedWindow(int id) const
{
    const WindowKind *kind = kindOf(id);
    return kind ? kind->instance : nullptr;
}

// The order matters: guard, window, registered action, own command. The first that applies ends
// the search, and an id nobody serves ends in a message box with its number.
void mdiMerix::runCommand(int id)
{
    try {
        // The guard is called inside the try block, so one that throws stops the command just as
        // one that answers false.
        if (auto guard = m_guards.find(id); guard != m_guards.end() && !guard->second())
            return;
        if (openWindow(id))
            return;
        if (auto it = m_commands.find(id); it != m_commands.end()) {
            // The function runs from its place in m_commands, so an action must not register a new
            // one under its own id while it is running.
            it->second();
            return;
        }
        switch (id) {
        case cmd::Cascade:
            m_area->cascadeSubWindows();
            break;
        case cmd::Tile:
            tileChildWindows(m_area);
            break;
        case cmd::CentreAll:
            centreAll();
            break;
        case cmd::Exit:
            // Goes through closeEvent like the window's close button, so a child window can still
            // refuse the exit.
            close();
            break;
        default:
            ui::MsgBox(QString::number(id), ui::OkOnly);
            break;
        }
    } catch (const std::exception &) {
        // A failing command (our AppError or a fault of a library) is not reported
        // here; windows report through their own handling.
    }
}

void mdiMerix::centreAll()
{
    for (QMdiSubWindow *sub : m_area->subWindowList())
        PRJ_CenterForm(m_area, sub);
}

void mdiMerix::setPanelText(int panel, const QString &text)
{
    // A number outside 1 to 7 is ignored here, and panelText answers it with an empty string.
    if (panel >= 1 && panel <= kPanelCount)
        m_panels[panel - 1]->setText(text);
}

QString mdiMerix::panelText(int panel) const
{
    return panel >= 1 && panel <= kPanelCount ? m_panels[panel - 1]->text() : QString();
}

void mdiMerix::refreshDate()
{
    // Takes the time from the ui services instead of asking the system clock directly, so the date
    // follows whatever those services supply.
    setPanelText(1, ui::services().now().date().toString(kGermanDateForm));
}

QString mdiMerix::menuLayoutPath()
{
    return programFile(QStringLiteral("USERLAYOUT.TB"));
}

void mdiMerix::loadMenuLayout()
{
    m_bar->loadLayout(menuLayoutPath());
}

void mdiMerix::saveMenuLayout()
{
    m_bar->saveLayout(menuLayoutPath());
}

bool mdiMerix::deleteMenuLayout()
{
    return menu::CommandBar::deleteLayout(menuLayoutPath());
}

void mdiMerix::closeEvent(QCloseEvent *event)
{
    // The child windows go first, each leaving the window list; one that refuses
    // keeps the program running, and the windows after it as they are.
    if (!closeEveryWindow(m_area)) {
        event->ignore();
        return;
    }
    // Reached only when every child window has closed. After a refusal the mark written on
    // activation stays, and the run still counts as not ended cleanly.
    MDIForm_Unload();
    event->accept();
}

void mdiMerix::MDIForm_Activate()
{
    raise();
    saveCleanEndMark(false);
}

void mdiMerix::MDIForm_Unload()
{
    // Position and size are kept for reference only; nothing reads them back.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Converts pixels to twips: a window of 1024 by 700 pixels is stored as 15360 by 10500. For a
    // maximized window the rectangle is the one it would have when restored, if Qt knows it.
    saveMainWindowPlace(r.left() * kTwipsPerPixel, r.top() * kTwipsPerPixel, r.width() * kTwipsPerPixel,
                        r.height() * kTwipsPerPixel);
    try {
        saveMenuLayout();
    } catch (const AppError &) {
        // a layout that cannot be saved does not keep the clean-end mark from being written
    }
    // A ranking the start could not do and the file does not keep owed is
    // kept owed by the mark of an unclean end.
    saveCleanEndMark(!rankingsOwedAfterThisRun());
}

bool mdiMerix::event(QEvent *event)
{
    // The activation is handled first and the event still goes on to QMainWindow, whose own
    // handling must not be lost.
    if (event->type() == QEvent::WindowActivate)
        MDIForm_Activate();
    return QMainWindow::event(event);
}

bool mdiMerix::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the background of the MDI area maximizes the main window, and with Shift
    // held it also opens the help text. Returning true ends the event here; everything else goes
    // on to the base class.
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        showMaximized();
        if (PRJ_IsShiftDown())
            ui::services().shellOpen(programFile(QStringLiteral("Hilfe.txt")));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Clears the bar and builds it anew, so it can be called on a bar that already has a layout. It
// needs no main window, only the bar. A band is added before the tools that go into it.
void mdiMerix::buildDefaultLayout(menu::CommandBar &bar)
{
    using menu::BandType;
    bar.clear();
    const QString haupt = QStringLiteral("bndHauptband");
    bar.addBand(haupt, QStringLiteral("Hauptband"), BandType::MenuBar);

    struct Popup {
        const char *title;
        const char *band;
        const char *caption;
        const char *category;
    };
    // The order of the rows is the order of the titles in the menu bar. The band names tie the
    // rows to the addTools calls below and must be spelled the same there.
    const Popup popups[] = {
        {"&Datei", "bndDatei", "Datei", "Datei"},
        {"D&atenbank", "bndDatabase", "Datenbank", "Datenbank"},
        {"&Veranstaltung", "bndVeranstaltung", "PopupBand1", "Veranstaltung"},
        {"Dr&ucken", "bndDrucken", "Drucken", "Druckerei"},
        {"&Grundeinstellungen", "bndEinstellungen", "Grundeinstellungen", "Grundeinstellungen"},
        {"&Stammdaten", "bndDatenerfassung", "Stammdaten", "Stammdaten"},
        {"&Tools", "bntTools", "Tools", "Tools"},
        {"S&tatistik", "bndStatistik", "Statistik", "Statistik"},
        {"&Window", "bndWindow", "bndWindow", "Window"},
        {"&Hilfe", "bndHilfe", "Hilfe", "Hilfe"},
        {"&Online", "bntOnline", "Online", "Online"},
    };
    // Each row yields two things: an empty pop-up band and the title in the main band that opens
    // it. The first row makes the band "bndDatei" and the title "&Datei" pointing to it.
    for (const Popup &p : popups) {
        bar.addBand(QString::fromUtf8(p.band), QString::fromUtf8(p.caption), BandType::Popup);
        addTitle(bar, haupt, QString::fromUtf8(p.title), QString::fromUtf8(p.band));
    }
    // Has no row in the table because it gets no title in the menu bar; it opens as a submenu from
    // the print menu.
    bar.addBand(QStringLiteral("bndDruckenEinst"), QStringLiteral("DruckenEinst"), BandType::Popup);

    menu::addTools(bar, QStringLiteral("bndDatei"), QStringLiteral("Datei"),
                   {{cmd::TextFileImport, "Text-Datei einlesen"},
                    {cmd::RegistrationImport, "&Anmelde-Datei einlesen"},
                    {cmd::Exit, "&Beenden"}});
    menu::addTools(bar, QStringLiteral("bndDatabase"), QStringLiteral("Datenbank"),
                   {{cmd::RepairNextStart, "&Reparieren"},
                    {cmd::CompactNextStart, "&Komprimieren"},
                    {cmd::BackupNextStart, "Backup erstellen"},
                    {cmd::ConsistencyCheck, "Konsistentz &prüfen"},
                    {cmd::ExportMasterData, "Stammdaten &sichern"},
                    {cmd::ImportMasterData, "Stammdaten &laden"},
                    {cmd::DeleteAllData, "&Alle Tabellen löschen"},
                    {cmd::DeleteUnusedData, "Unnötige Daten löschen"},
                    {cmd::CreateDatabase, "&Datenbank anlegen"},
                    {cmd::ReinstallQueries, "S&QL-Query einlesen"}});
    menu::addTools(bar, QStringLiteral("bndVeranstaltung"), QStringLiteral("Veranstaltung"),
                   {{cmd::ResultsScreen, "&Teilnehmer für VA anmelden"},
                    {cmd::StopwatchImport, "&Stoppuhr Datei einlesen"},
                    {cmd::RelayStopwatchImport, "&Staffel Dateien einlesen"},
                    {cmd::TimeFileImport, "Zeit-Datei einlesen"}});
    menu::addTools(
        bar, QStringLiteral("bndDrucken"), QStringLiteral("Druckerei"),
        {{cmd::PrintCenter, "&Druckerei"}, {cmd::EventReport, "&Veranstaltungsbericht"}, {cmd::Hardcopy, "&Hardcopy"}});
    // Added after the three print commands so that the submenu entry follows them.
    addTitle(bar, QStringLiteral("bndDrucken"), QStringLiteral("&Einstellungen ..."), QStringLiteral("bndDruckenEinst"),
             QStringLiteral("File"));
    menu::addTools(bar, QStringLiteral("bndDruckenEinst"), QStringLiteral("Druckerei"),
                   {{cmd::ListPrintSettings, "&Listendruck"},
                    {cmd::CertificateSettings, "&Urkundendruck"},
                    {cmd::LabelSettings, "&Etikettendruck"},
                    {cmd::PrinterSettings, "&Drucker Einstellungen..."}});
    menu::addTools(bar, QStringLiteral("bndEinstellungen"), QStringLiteral("Grundeinstellungen"),
                   {{cmd::Events, "&Veranstaltungen"},
                    {cmd::Races, "&Läufe je Veranstaltung"},
                    {cmd::AgeClasses, "&Altersklassen"},
                    {cmd::Disciplines, "&Diszipline"},
                    {cmd::Associations, "La&ndesverbände"},
                    {cmd::TeamDefinitions, "&Mannschaften"},
                    {cmd::BasicSettings, "&Grundeinstellungen"}});
    menu::addTools(
        bar, QStringLiteral("bndDatenerfassung"), QStringLiteral("Stammdaten"),
        {{cmd::Clubs, "&Verein"}, {cmd::Participants, "&Teilnehmer"}, {cmd::EntryRecords, "Wertungen erfassen"}});
    menu::addTools(bar, QStringLiteral("bntTools"), QStringLiteral("Tools"),
                   {{cmd::SeriesExport, "&Export Serienwertung"},
                    {cmd::StarterListExport, "Export Stoppuhr Starterdatei"},
                    {cmd::EventOverview, "&Veranstaltunsübersicht"},
                    {cmd::QuickLookUp, "Schnellansicht &Teilnehmer"},
                    {cmd::QuickTimeEntry, "Schnelleingabe &Laufzeit"},
                    {cmd::QuickMissedShots, "Schnelleingabe Fehlschüsse"},
                    {cmd::FinishOrderView, "Schnellansicht Einlauf"}});
    menu::addTools(bar, QStringLiteral("bndStatistik"), QStringLiteral("Statistik"),
                   {{cmd::FinanceStatistics, "Finanz - Statistik"},
                    {cmd::ClubStatistics, "Vereins - Statistik"},
                    {cmd::DisciplineStatistics, "Disziplin - Statistik"}});
    // The band name is a shared constant here, while the table above spells it "bndWindow"; the
    // two have to agree for these entries to land in that menu.
    menu::addTools(
        bar, kWindowBand, QStringLiteral("Window"),
        {{cmd::Cascade, "Ü&berlappend"}, {cmd::Tile, "&Alle anordnen"}, {cmd::CentreAll, "Alle Fenster zentrieren"}});
    menu::addTools(bar, QStringLiteral("bndHilfe"), QStringLiteral("Hilfe"),
                   {{cmd::HelpSearch, "&Suchen"},
                    {cmd::HelpContents, "&Inhalt"},
                    {cmd::Homepage, "Homepage besuchen ..."},
                    {cmd::About, "&Über ..."}});
    menu::addTools(bar, QStringLiteral("bntOnline"), QStringLiteral("Online"), {{cmd::Online, "Rizurizadar sync."}});

    bar.addBand(QStringLiteral("Grundeinstellungen"), QStringLiteral("Grundeinstellungen"), BandType::Toolbar);
    // Toolbar rows carry two more texts than the menu rows: the hint and the name of the icon. The
    // ids are those of the menu entries, so a button and its menu entry run the same command and
    // are enabled together.
    menu::addTools(
        bar, QStringLiteral("Grundeinstellungen"), QStringLiteral("Grundeinstellungen"),
        {{cmd::Clubs, "&Verein", "Vereine anlegen und bearbeiten ...", "go-home"},
         {cmd::Participants, "&Teilnehmer", "Teilnehmer anlegen und bearbeiten ...", "avatar-default"},
         {cmd::Events, "&Veranstaltungen", "Veranstaltung anlegen und bearbeiten ...", "x-office-calendar"},
         {cmd::Races, "&Läufe je Veranstaltung", "Läufe einer Veranstaltung anlegen und bearbeiten ...",
          "appointment-new"},
         {cmd::AgeClasses, "&Altersklassen", "Altersklassen einer Veranstaltung anlegen und bearbeiten ...",
          "view-sort-ascending"},
         {cmd::Associations, "La&ndesverbände", "Landesverbände anlegen und bearbeiten ...", "network-workgroup"},
         {cmd::TeamDefinitions, "&Mannschaften", "Mannschaften anlegen und bearbeiten ...", "system-users"}});
    bar.addBand(QStringLiteral("Standart Tools"), QStringLiteral("Standart Tools"), BandType::Toolbar);
    menu::addTools(
        bar, QStringLiteral("Standart Tools"), QStringLiteral("Druckerei"),
        {{cmd::PrintCenter, "&Druckerei", "Druckdialog aufrufen ...", "document-print"},
         {cmd::Hardcopy, "&Hardcopy", "Hardcopy des Bildschirms erstellen ... ", "camera-photo"},
         {cmd::ListPrintSettings, "&Listendruck", "Einstellungen für den Listendruck ...", "document-page-setup"},
         {cmd::CertificateSettings, "&Urkundendruck", "Einstellungen für den Urkundendruck ...", "emblem-favorite"},
         {cmd::LabelSettings, "&Etikettendruck", "Einstellungen für den Etikettendruck ...", "x-office-address-book"},
         {cmd::QuickTimeEntry, "Schnelleingabe &Laufzeit", "", "appointment-soon"},
         {cmd::QuickLookUp, "Schnellansicht &Teilnehmer", "Teilnehmer einer Veranstaltung anzeigen", "edit-find"}});
}

#include "core/programfolder.h"
#include "db/workingdatabase.h"
#include "gui/formlook.h"
#include "gui/frmAbout.h"
#include "gui/frmStammdaten.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/menu/CommandBar.h"
#include "platform/menu/MenuPresenter.h"
#include "platform/vsp/PrintTarget.h"
#include "shell/dispatcher.h"
#include "shell/frmGetDatabase.h"
#include "shell/mdiMerix.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kApp = appTitle();

// Reads the stored value, so a test sees what the next start would find and not what a window
// still holds in memory.
QString lastUser(const QString &key)
{
    return storedSetting(QStringLiteral("LastUser"), key);
}

// One recorded call of the hardcopy service. install() fills it from a braced list, so the fields
// must keep the order of the service's parameters.
struct HardcopyCall {
    QWidget *window = nullptr;
    short a = -1;
    double b = 0;
    int c = 0, d = 0, e = 0;
    bool f = false;
};

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the main window exists, so that whatever it looks up in the program folder
        // comes from the test's temporary one.
        setProgramFolder(db.folder().path());
        main = std::make_unique<mdiMerix>();
        main->resize(1000, 700);
        main->show();
    }
    void TearDown() override
    {
        // The window goes first, while the program folder is still set and the database is still
        // open.
        main.reset();
        // The runner is static and may hold references to a test's local variables; left in place,
        // it would be called by a later test after those are gone.
        frmAbout::setModalRunner({});
        setProgramFolder(QString());
    }
    // Installs the dispatcher with chosen services. Without the hardcopy service its slot stays
    // empty, which leaves command 30014 disabled.
    void install(bool printer = true, bool withHardcopy = true)
    {
        DispatcherServices services;
        services.printerInstalled = [printer] { return printer; };
        if (withHardcopy)
            services.hardcopy = [this](QWidget *w, short a, double b, int c, int d, int e, bool f) {
                // The flag is read at each call, so a test can switch to failing after the
                // installation. The throw comes before the recording, so a failed printout does
                // not appear in the list.
                if (failHardcopy)
                    throw AppError(482, QStringLiteral("Drucker"), QStringLiteral("Druckerfehler"));
                hardcopies.push_back({w, a, b, c, d, e, f});
            };
        installDispatcher(*main, services);
    }
    // A plain window that counts how often it was made.
    WindowEntry window(std::vector<int> ids, const QString &caption)
    {
        // The counter rises when the window is created, not when it is registered, so clicking an
        // entry whose window is already open leaves it unchanged.
        return {std::move(ids), [this, caption] {
                    ++made;
                    auto *w = new QLabel(caption);
                    w->setWindowTitle(caption);
                    return static_cast<QWidget *>(w);
                }};
    }
    // Every action showing the tool of id, in menus and toolbars.
    QList<QAction *> actionsFor(int id) const
    {
        // A tool placed in a menu and in a toolbar has an action in each, and both are collected.
        QList<QAction *> found;
        for (const menu::Band &band : main->commandBar()->bands())
            for (QAction *a : main->menuPresenter()->actionsOf(band.name))
                if (a->data().toInt() == id)
                    found << a;
        return found;
    }
    bool enabled(int id) const
    {
        // True only if each action of the tool is enabled. An id without any action fails the test
        // here as well, because the plain false it returns would otherwise pass for "disabled" in
        // an EXPECT_FALSE.
        const QList<QAction *> actions = actionsFor(id);
        EXPECT_FALSE(actions.isEmpty()) << id;
        for (QAction *a : actions)
            if (!a->isEnabled())
                return false;
        return !actions.isEmpty();
    }
    qint64 clubCount() const
    {
        // Throws if the open database no longer answers, which the maintenance test uses as its
        // sign of life.
        return gDatenbank->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Verein")).field(0).toLongLong();
    }

    // Declared first and so destroyed last, after the scripted messages and the main window that
    // work with it.
    TestDatabase db{TestDatabase::Schema::Upgraded};
    ScriptedUiGuard ui;
    std::unique_ptr<mdiMerix> main;
    std::vector<HardcopyCall> hardcopies;
    bool failHardcopy = false;
    int made = 0;
};

} // namespace

TEST_F(Dispatcher, EntriesWithoutAWindowOrActionAreDisabledUntilOneRegisters)
{
    install(true, false);
    // These commands are carried out by the dispatcher itself, so they are enabled with no window
    // registered.
    for (int id : {20010, 20020, 20025, 20060, 20070, 20080, 20090, 30013, 60010, 60020, 60030, 10090, 90010, 90020,
                   90030, 90040})
        EXPECT_TRUE(enabled(id)) << id;
    // These need a registered window or, for 30014, the hardcopy service that was left out above.
    for (int id : {40070, 40060, 70010, 30014, 10030, 100010})
        EXPECT_FALSE(enabled(id)) << id;

    registerWindows(*main, {window({40070}, QStringLiteral("Teilnehmer"))});
    EXPECT_TRUE(enabled(40070));
    // The menus are built anew when the window list changes; the states stay.
    main->commandBar()->click(40070);
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(enabled(40070));
    // Registering 40070 must enable that id alone and leave its neighbours as they were.
    EXPECT_FALSE(enabled(40060));
    EXPECT_FALSE(enabled(30014));
    const QList<QAction *> entry = main->menuPresenter()->actionsOf(QStringLiteral("bndWindow"));
    EXPECT_TRUE(entry.back()->isEnabled());
}

TEST_F(Dispatcher, WindowEntriesOpenUnderEachOfTheirIds)
{
    install();
    registerWindows(*main, {window({30011, 4}, QStringLiteral("Listendruck"))});
    // Both ids belong to one entry, so the second click, under the other id, has to find the
    // window already open: one creation, one child window.
    main->commandBar()->click(4);
    main->commandBar()->click(30011);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

TEST_F(Dispatcher, MaintenanceCommandsOnlyScheduleTheNextStart)
{
    install();
    struct Case {
        int id;
        const char *action;
        QString message;
    };
    const Case cases[] = {
        {20010, "2", QStringLiteral("Beim nächsten Programmstart wird die Datenbank repariert!")},
        {20020, "1", QStringLiteral("Beim nächsten Programmstart wird die Datenbank komprimiert!")},
        {20025, "3", QStringLiteral("Beim nächsten Programmstart wird eine Sicherungskopie der Datenbank angelegt!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // Back to "no work" before each command, since requests add up: after the repair of the
        // first case, a compaction would leave "2" stored and not the expected "1".
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("DBStartupAction"), QStringLiteral("0"));
        ui->answerMessage(ui::Ok, c.message);
        main->commandBar()->click(c.id);
        // A queued answer may hold just a part of the message, as in the delete test below, so the
        // full wording is compared separately.
        EXPECT_EQ(ui->shown().back().text, c.message);
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
        EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QString::fromLatin1(c.action));
        // The open database goes on working; nothing is done to the file now.
        EXPECT_NO_THROW(clubCount());
        // A compaction that ran now instead of at the next start would show by this file beside
        // the database.
        EXPECT_FALSE(QFile::exists(db.path() + QStringLiteral("_new")));
    }
}

// A request adds to the one before, in either order: a dated copy and a
// compaction asked for are both done at the next start (the copy first), each
// confirmed. A compaction beside a repair is done by the repair.
TEST_F(Dispatcher, MaintenanceRequestsAddUpForTheNextStart)
{
    install();
    const QString repaired = QStringLiteral("Beim nächsten Programmstart wird die Datenbank repariert!");
    const QString compacted = QStringLiteral("Beim nächsten Programmstart wird die Datenbank komprimiert!");
    const QString copied =
        QStringLiteral("Beim nächsten Programmstart wird eine Sicherungskopie der Datenbank angelegt!");
    // Alone, compaction stores 1, repair 2 and a copy 3. Copy with compaction gives 4 and copy
    // with repair 5, in either order. It is not plain addition: repair with compaction stays 2,
    // and a copy asked for twice stays 3.
    const struct {
        int first, second;
        QString firstMessage, secondMessage;
        const char *stored;
    } cases[] = {
        {20025, 20020, copied, compacted, "4"},   {20020, 20025, compacted, copied, "4"},
        {20025, 20010, copied, repaired, "5"},    {20010, 20025, repaired, copied, "5"},
        {20010, 20020, repaired, compacted, "2"}, {20020, 20010, compacted, repaired, "2"},
        {20025, 20025, copied, copied, "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("DBStartupAction"), QStringLiteral("0"));
        ui->answerMessage(ui::Ok, c.firstMessage);
        ui->answerMessage(ui::Ok, c.secondMessage);
        main->commandBar()->click(c.first);
        main->commandBar()->click(c.second);
        // Both messages must have appeared, so the second request is confirmed even where it
        // leaves the stored number as it was.
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QString::fromLatin1(c.stored));
    }
}

// Work the next start could not do is said when it is asked for, and not
// kept: a file that may not be written is neither compacted nor repaired, and
// a folder that may not be written takes no copy. The tests may run as root,
// for whom nothing is read-only: the commands run as another user then.
TEST_F(Dispatcher, MaintenanceTheNextStartCannotDoIsSaidWhenAskedFor)
{
    install();
    const QString folder = db.folder().file(QStringLiteral("nurlesen"));
    const QString file = folder + QStringLiteral("/Lauf.mdb");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The permissions are changed on a copy, so the database the program has open stays usable.
    ASSERT_TRUE(QFile::copy(db.path(), file));
    // The commands judge the file the next start will open, which is the stored path and not the
    // database open now.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Datenbank"), file);
    const QString settingsFile = QDir(settings::storeFolder()).filePath(appTitle() + QStringLiteral(".ini"));
    // The other user must be able to reach the files and write the settings; otherwise the command
    // would refuse for a reason this test is not about.
    allowEveryone(db.folder().path());
    allowEveryone(settings::storeFolder());
    ::chmod(QFile::encodeName(settingsFile).constData(), 0666);
    const QString fileNamed = QStringLiteral("die Datei \"%1\" ist schreibgeschützt").arg(file);
    const QString folderNamed = QStringLiteral("der Ordner \"%1\" ist schreibgeschützt").arg(folder);
    // A copy only reads the database, so a read-only file does not prevent it, but it needs a
    // folder that takes new files. Compaction needs both: the last case refuses it although the
    // file itself may be written. Mode 0555 allows listing and entering a folder but not creating
    // files in it.
    const struct {
        const char *name;
        mode_t folderMode, fileMode;
        int id;
        const char *said; // the start of the message
        QString why;      // empty: kept and confirmed
    } cases[] = {
        {"file read-only, compact", 0777, 0444, 20020,
         "Die Datenbank wird beim nächsten Programmstart nicht komprimiert: ", fileNamed},
        {"file read-only, repair", 0777, 0444, 20010,
         "Die Datenbank wird beim nächsten Programmstart nicht repariert: ", fileNamed},
        {"file read-only, copy", 0777, 0444, 20025, "Beim nächsten Programmstart wird eine Sicherungskopie", {}},
        {"folder read-only, copy", 0555, 0666, 20025,
         "Beim nächsten Programmstart wird keine Sicherungskopie der Datenbank angelegt: ", folderNamed},
        {"folder read-only, compact", 0555, 0666, 20020,
         "Die Datenbank wird beim nächsten Programmstart nicht komprimiert: ", folderNamed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("DBStartupAction"), QStringLiteral("0"));
        ::chmod(QFile::encodeName(file).constData(), c.fileMode);
        ::chmod(QFile::encodeName(folder).constData(), c.folderMode);
        // Failed expectations inside a child process would not reach this test, so the checks
        // return a number: 1 for a wrong count of messages, 2 for a missing confirmation, 3 for
        // wrong wording or icon, 4 for a mark that was stored despite the refusal.
        const int result = inChildProcess(
            [&] {
                ui->answerMessage(ui::Ok, QString::fromUtf8(c.said));
                // Counting from here demands exactly one message for the click, so a refusal
                // followed by a confirmation would be noticed.
                const size_t shownBefore = ui->shown().size();
                main->commandBar()->click(c.id);
                if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
                    return 1;
                const ScriptedUi::Shown &shown = ui->shown().back();
                // The one case without a reason is the copy of a read-only file, hence the fixed
                // mark "3".
                if (c.why.isEmpty())
                    return shown.style == (ui::OkOnly | ui::Information) &&
                                   lastUser(QStringLiteral("DBStartupAction")) == QStringLiteral("3")
                               ? 0
                               : 2;
                if (!shown.text.contains(c.why) || shown.style != (ui::OkOnly | ui::Exclamation))
                    return 3;
                return lastUser(QStringLiteral("DBStartupAction")) == QStringLiteral("0") ? 0 : 4;
            },
            /*asOtherUser=*/true);
        EXPECT_EQ(result, 0);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// A maintenance mark that does not reach the settings file is not confirmed:
// the next start would not do the work. The command says so and why.
TEST_F(Dispatcher, AMaintenanceMarkThatDidNotReachTheSettingsFileIsNotConfirmed)
{
    install();
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("DBStartupAction"), QStringLiteral("0"));
    // The file itself may be worked on by the user the commands run as.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Datenbank"), db.path());
    ::chmod(QFile::encodeName(db.path()).constData(), 0666);
    const struct {
        int id;
        const char *notDone;
    } commands[] = {
        {20010, "Die Datenbank wird beim nächsten Programmstart nicht repariert: "},
        {20020, "Die Datenbank wird beim nächsten Programmstart nicht komprimiert: "},
        {20025, "Beim nächsten Programmstart wird keine Sicherungskopie der Datenbank angelegt: "},
    };
    // Runs the block once for each way of making the settings unwritable; 0 means that all three
    // commands behaved. The message must name the reason belonging to that way.
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        for (const auto &command : commands) {
            ui->answerMessage(ui::Ok, QString::fromUtf8(command.notDone));
            const size_t shownBefore = ui->shown().size();
            main->commandBar()->click(command.id);
            if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
                return 1;
            if (!ui->shown().back().text.contains(way.reason) ||
                ui->shown().back().style != (ui::OkOnly | ui::Exclamation))
                return 2;
            // The mark must still read "0" as seeded above; a new value seen here would mean the
            // work had been noted after all.
            if (lastUser(QStringLiteral("DBStartupAction")) != QStringLiteral("0"))
                return 3;
        }
        return 0;
    });
}

TEST_F(Dispatcher, ReinstallingTheStoredQueriesBringsBackALostOne)
{
    install();
    gDatenbank->deleteQueryDef(QStringLiteral("pS_VE_GetAllValues"));
    // Starting from "0" makes the "1" below proof that the command wrote it.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime"), QStringLiteral("0"));
    ui->answerMessage(ui::Ok, QStringLiteral("SQL-Abfragen erfolgreich eingelesen!"));
    main->commandBar()->click(20060);
    EXPECT_TRUE(gDatenbank->hasQueryDef(QStringLiteral("pS_VE_GetAllValues")));
    // The command marks the catalogue installed; the routine over the file does not.
    EXPECT_EQ(lastUser(QStringLiteral("Abfragen Filetime")), QStringLiteral("1"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
}

TEST_F(Dispatcher, DeleteCommandsAskFirstAndANoKeepsEverything)
{
    install();
    const qint64 clubs = clubCount();
    const std::pair<int, QString> cases[] = {{20080, QStringLiteral("Wirkliche alle Daten löschen?")},
                                             {20090, QStringLiteral("Wirkliche unnötige Daten")}};
    // With No as the only queued answer, a command that went on regardless would show up as a
    // changed number of clubs.
    for (const auto &[id, question] : cases) {
        ui->answerMessage(ui::No, question);
        main->commandBar()->click(id);
        EXPECT_TRUE(ui->allAnswersUsed()) << id;
        EXPECT_EQ(clubCount(), clubs);
    }
}

TEST_F(Dispatcher, PrintingWindowsNeedAPrinter)
{
    for (bool printer : {false, true}) {
        SCOPED_TRACE(printer);
        // The services are fixed when the dispatcher is installed, so each round needs a fresh
        // main window. The new one is built before the assignment destroys the old one.
        main = std::make_unique<mdiMerix>();
        made = 0;
        install(printer);
        registerWindows(*main, {window({30012, 5}, QStringLiteral("Urkunden")),
                                window({30015, 7}, QStringLiteral("Etiketten")),
                                window({70010}, QStringLiteral("Druckerei")), window({40010}, QStringLiteral("VA"))});
        // Five ids, but three windows: 30012 and 5 share one, 30015 and 7 another. Without a
        // printer, each of the five clicks brings the message and no window is made.
        for (int id : {30012, 5, 30015, 7, 70010}) {
            if (!printer)
                ui->answerMessage(ui::Ok,
                                  QStringLiteral("Keinen Drucker gefunden - Bitte installieren Sie einen Drucker!"));
            main->commandBar()->click(id);
        }
        EXPECT_EQ(made, printer ? 3 : 0);
        // Other windows need no printer.
        main->commandBar()->click(40010);
        // The window without a print command opens in both rounds, which adds one: 3 becomes 4,
        // and 0 becomes 1.
        EXPECT_EQ(made, printer ? 4 : 1);
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

TEST_F(Dispatcher, PrintingWindowsOpenWithoutASystemPrinterBecausePrintsThenGoToPdf)
{
    main = std::make_unique<mdiMerix>();
    made = 0;
    // Empty services give no answer about printers, and the window must open without a message, as
    // none is queued.
    installDispatcher(*main, DispatcherServices{});
    registerWindows(*main, {window({70010}, QStringLiteral("Druckerei"))});
    main->commandBar()->click(70010);
    EXPECT_EQ(made, 1);
}

TEST_F(Dispatcher, PrinterChoiceIsKeptForPrinting)
{
    install();
    // The print target is one object shared by the whole test program, so its name is put back at
    // the end. The check before that does not abort the test, so the restoring line runs even if
    // it fails.
    const QString before = vsp::PrintTarget::instance().printerName();
    ui->answerPrinter(QStringLiteral("Laser im Zielhaus"));
    main->commandBar()->click(30013);
    EXPECT_EQ(vsp::PrintTarget::instance().printerName(), QStringLiteral("Laser im Zielhaus"));
    vsp::PrintTarget::instance().setPrinterName(before);
}

TEST_F(Dispatcher, HardcopyPrintsTheActiveChildWindowOnly)
{
    install();
    // With no child window open, the command explains itself and must not call the service with a
    // null window.
    ui->answerMessage(ui::Ok, QStringLiteral("Kein Dialog geöffnet!"));
    main->commandBar()->click(30014);
    EXPECT_TRUE(hardcopies.empty());
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);

    registerWindows(*main, {window({40010}, QStringLiteral("VA")), window({40070}, QStringLiteral("TN"))});
    main->commandBar()->click(40010);
    main->commandBar()->click(40070);
    main->commandBar()->click(30014);
    ASSERT_EQ(hardcopies.size(), 1u);
    // Window 40070 was opened last and is therefore the active one; 40010 is still open and must
    // not be printed.
    EXPECT_EQ(hardcopies[0].window, main->openedWindow(40070));
    EXPECT_EQ(hardcopies[0].a, 0);
    EXPECT_DOUBLE_EQ(hardcopies[0].b, 1.0);
    EXPECT_EQ(hardcopies[0].c, 1);
    EXPECT_EQ(hardcopies[0].d, 10);
    EXPECT_EQ(hardcopies[0].e, 10);
    EXPECT_TRUE(hardcopies[0].f);

    // A failing printout ends the command quietly.
    failHardcopy = true;
    // The service throws an AppError here. It must be caught inside the command, and no message
    // may follow, since none is queued.
    EXPECT_NO_THROW(main->commandBar()->click(30014));
}

TEST_F(Dispatcher, ManualAndHomepageOpenThroughTheDesktop)
{
    install();
    for (int id : {90010, 90020, 90040})
        main->commandBar()->click(id);
    // 90010 and 90020 both open the manual, so it is recorded twice, followed by the homepage. The
    // assertion guards the indexing below.
    ASSERT_EQ(ui->openedByShell.size(), 3u);
    EXPECT_EQ(ui->openedByShell[0], programFile(QStringLiteral("Handbuch Merix.pdf")));
    EXPECT_EQ(ui->openedByShell[1], programFile(QStringLiteral("Handbuch Merix.pdf")));
    EXPECT_EQ(ui->openedByShell[2], kHomepage);
}

TEST_F(Dispatcher, AboutWindowShowsNameVersionAndFileTime)
{
    install();
    bool shown = false;
    // Takes the place of the blocking dialog loop: the block runs during the click on 90030, while
    // the window exists. If it were not called, its checks would be skipped without notice, which
    // is why the flag is tested after the click.
    frmAbout::setModalRunner([&](frmAbout &about) {
        shown = true;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("Über Quarvel Merix"));
        EXPECT_EQ(about.lblTitle()->text(), appTitle());
        EXPECT_EQ(about.lblVersion()->text(), QStringLiteral("Version 5.0.59"));
        // Their own fonts, kept through the common form look.
        for (QLabel *label : {about.lblTitle(), about.lblVersion()}) {
            EXPECT_EQ(label->font().family(), QStringLiteral("MS Sans Serif"));
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 13.5);
            EXPECT_TRUE(label->font().bold());
        }
        EXPECT_EQ(about.lblFiletime()->font().family(), QStringLiteral("MS Serif"));
        EXPECT_DOUBLE_EQ(about.lblFiletime()->font().pointSizeF(), 6.75);
        // Without the program update its button cannot be pressed.
        EXPECT_FALSE(about.cmdCheckNewVersion()->isEnabled());
        ui->answerMessage(ui::Ok, QStringLiteral("System Information Is Unavailable At This Time"));
        about.cmdSysInfo()->click();
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly);
    });
    main->commandBar()->click(90030);
    EXPECT_TRUE(shown);

    const QString file = db.folder().file(QStringLiteral("merix"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // Opened again for the time stamp, so that the written byte is already on its way and closing
    // the file cannot move the modification time afterwards.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 3)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(frmAbout::fileTimeText(file), QStringLiteral("01.03.2024 09:05:03"));
    // A missing file gives the text of an empty date value, whose day zero is 30 December 1899,
    // rather than an error.
    EXPECT_EQ(frmAbout::fileTimeText(db.folder().file(QStringLiteral("fehlt"))), QStringLiteral("30.12.1899 00:00:00"));
}

TEST_F(Dispatcher, ChooserFromTheMenuIsModelessAndChangesOnlyTheStoredPath)
{
    install();
    main->commandBar()->click(20070);
    // The second click can run at all only because the first returns with the chooser still open,
    // and it must reuse that chooser: just one is found.
    main->commandBar()->click(20070);
    const QList<frmGetDatabase *> choosers = main->findChildren<frmGetDatabase *>();
    ASSERT_EQ(choosers.size(), 1);
    frmGetDatabase *chooser = choosers[0];
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(chooser->isModal());
    EXPECT_TRUE(chooser->onRequest());

    const QString other = db.folder().file(QStringLiteral("Anders.mdb"));
    QFile::copy(db.path(), other);
    chooser->edtDatabase()->setText(other);
    chooser->cmdOK_Click(); // no message on request
    // Confirming changes the stored path while the program goes on with the database it has open.
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), other);
    EXPECT_EQ(gDatenbank->path(), db.path());
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(Dispatcher, QuietIdsDoNothingAndAnUnknownIdShowsItsNumber)
{
    install();
    // These ids are accepted silently. The unknown id below shows its own number, so a menu entry
    // nobody handles becomes visible.
    for (int id : {10010, 10020, 50050, 50060, 70030})
        main->commandBar()->click(id);
    EXPECT_TRUE(ui->shown().empty());
    ui->answerMessage(ui::Ok, QStringLiteral("123456"));
    main->commandBar()->click(123456);
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("123456"));
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly);
}

TEST_F(Dispatcher, ExitCommandEndsTheRunCleanly)
{
    install();
    registerWindows(*main, {window({40010}, QStringLiteral("VA"))});
    main->commandBar()->click(40010);
    // Activation stores "0" for a run in progress, and an orderly end turns it into "1". Without
    // this call the final check could pass on an older value.
    main->MDIForm_Activate();
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("0"));
    main->commandBar()->click(10090);
    EXPECT_FALSE(main->isVisible());
    // Qt may delete a closed child window later, so it may still be listed as long as it is
    // hidden.
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty() || !main->mdiArea()->subWindowList()[0]->isVisible());
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("1"));
}

TEST_F(Dispatcher, ToolIdsOfAChildWindowStayWithTheChild)
{
    install();
    registerWindows(*main, {{{40060}, [] {
                                 frmStammdaten::Config config;
                                 config.caption = QStringLiteral("Vereine");
                                 config.section = QStringLiteral("frmPrefsVE");
                                 return static_cast<QWidget *>(new frmStammdaten(config));
                             }}});
    main->commandBar()->click(40060);
    auto *child = qobject_cast<frmStammdaten *>(main->openedWindow(40060));
    ASSERT_NE(child, nullptr);
    // Puts "0" into the setting, so that still finding it at the end proves that closing the child
    // did not end the program.
    main->MDIForm_Activate();

    // 10010 and 10020 mean nothing to the main window, 10090 would end the program.
    child->toolBar()->click(frmStammdaten::ToolPrint);
    child->toolBar()->click(frmStammdaten::ToolClose);
    // Closing merely schedules the deletion, and no event loop runs here, so the pending deletions
    // are carried out by hand. Before that the window could still be found as open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->openedWindow(40060), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("0"));
}

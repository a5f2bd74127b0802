#include "shell/dispatcher.h"

#include "core/commandids.h"
#include "core/lastuser.h"
#include "core/programfolder.h"
#include "db/querydefs.h"
#include "db/workingdatabase.h"
#include "gui/frmAbout.h"
#include "gui/usermessages.h"
#include "gui/windowlist.h"
#include "platform/base/ui.h"
#include "platform/vsp/PrintTarget.h"
#include "shell/datacleanup.h"
#include "shell/frmGetDatabase.h"
#include "shell/mdiMerix.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The work is confirmed only once its mark is in the settings file: the next
// start reads it from there.
void scheduleAction(StartupAction action, const QString &message, const QString &notSaved)
{
    settings::CheckedWrites writes;
    writes.save({startupActionEntry(action)});
    if (settingsSaved(writes, notSaved + QStringLiteral(": die Einstellung konnte nicht gespeichert werden!")))
        ui::MsgBox(message, ui::OkOnly | ui::Information);
}

// The chooser from the menu: it only changes the stored path, so the user may go
// on working while it is open. A second call brings the open one to the front.
void showChooser(mdiMerix &main)
{
    for (frmGetDatabase *open : main.findChildren<frmGetDatabase *>())
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    auto *chooser = new frmGetDatabase(&main);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setMode(QStringLiteral("1"));
    chooser->setModal(false);
    chooser->show();
}

} // namespace

void installDispatcher(mdiMerix &main, DispatcherServices services)
{
    if (!services.printerInstalled)
        services.printerInstalled = [] { return PRJ_PrinterInstalled(); };

    // Ids whose tools exist but do nothing.
    for (int id : {cmd::NothingD, cmd::AthleteFileImport, cmd::NothingA, cmd::NothingB, cmd::NothingC})
        main.registerCommand(id, [] {});

    main.registerCommand(cmd::RepairNextStart, [] {
        scheduleAction(StartupAction::Repair,
                       QStringLiteral("Beim nächsten Programmstart wird die Datenbank repariert!"),
                       QStringLiteral("Die Datenbank wird beim nächsten Programmstart nicht repariert"));
    });
    main.registerCommand(cmd::CompactNextStart, [] {
        scheduleAction(StartupAction::Compact,
                       QStringLiteral("Beim nächsten Programmstart wird die Datenbank komprimiert!"),
                       QStringLiteral("Die Datenbank wird beim nächsten Programmstart nicht komprimiert"));
    });
    main.registerCommand(cmd::BackupNextStart, [] {
        scheduleAction(StartupAction::Copy,
                       QStringLiteral("Beim nächsten Programmstart wird eine Sicherungskopie der Datenbank "
                                      "angelegt!"),
                       QStringLiteral("Beim nächsten Programmstart wird keine Sicherungskopie der Datenbank "
                                      "angelegt"));
    });
    main.registerCommand(cmd::ReinstallQueries, [] {
        if (gDatenbank && CreateQueryDefs(*gDatenbank)) {
            saveQueriesInstalledMark(true);
            ui::MsgBox(QStringLiteral("SQL-Abfragen erfolgreich eingelesen!"), ui::OkOnly | ui::Information);
        }
    });
    main.registerCommand(cmd::CreateDatabase, [&main] { showChooser(main); });
    main.registerCommand(cmd::DeleteAllData, [] {
        if (gDatenbank)
            DB_DeleteAllData();
    });
    main.registerCommand(cmd::DeleteUnusedData, [] {
        if (gDatenbank)
            DB_DeleteUnusedData();
    });
    main.registerCommand(cmd::PrinterSettings, [] { vsp::PrintTarget::instance().choosePrinter(); });

    if (services.hardcopy) {
        auto hardcopy = services.hardcopy;
        main.registerCommand(cmd::Hardcopy, [&main, hardcopy] {
            // The hardcopy is of a working window; the main window alone has none.
            QMdiSubWindow *sub = main.mdiArea()->currentSubWindow();
            if (!sub || !sub->widget()) {
                ui::MsgBox(QStringLiteral("Kein Dialog geöffnet!"), ui::OkOnly | ui::Information);
                return;
            }
            try {
                ui::BusyCursor busy;
                sub->widget()->setFocus();
                sub->widget()->repaint();
                hardcopy(sub->widget(), 0, 1.0, 1, 10, 10, true);
            } catch (const AppError &) {
                // the pointer is normal again; the command ends without a message
            }
        });
    }

    const auto openManual = [] { ui::services().shellOpen(programFile(kManualFile)); };
    main.registerCommand(cmd::HelpSearch, openManual);
    main.registerCommand(cmd::HelpContents, openManual);
    main.registerCommand(cmd::About, [&main] {
        frmAbout about(&main);
        about.runModal();
    });
    main.registerCommand(cmd::Homepage, [] { ui::services().shellOpen(kHomepage); });

    auto printerCheck = [installed = services.printerInstalled] {
        if (installed())
            return true;
        ui::MsgBox(QStringLiteral("Keinen Drucker gefunden - Bitte installieren Sie einen Drucker!"),
                   ui::OkOnly | ui::Information);
        return false;
    };
    main.registerGuard({cmd::CertificateSettings, cmd::CertificateSettingsAlias, cmd::LabelSettings,
                        cmd::LabelSettingsAlias, cmd::PrintCenter},
                       printerCheck);
}

void registerWindows(mdiMerix &main, const std::vector<WindowEntry> &windows)
{
    for (const WindowEntry &entry : windows)
        main.registerWindow(entry.ids, entry.factory);
}

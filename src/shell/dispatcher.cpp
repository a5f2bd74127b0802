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

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Why the next start could not do the work on the file it opens: a rewrite
// needs to write the file and its folder, a dated copy the folder. Empty when
// it can, and for a file that is missing (the next start asks for another).
QString whyNotPossible(StartupAction action)
{
    const QFileInfo file(databasePathSetting());
    if (!file.exists())
        return {};
    const QFileInfo folder(file.absolutePath());
    QString why;
    if (!folder.isWritable())
        why = QStringLiteral("der Ordner \"%1\" ist schreibgeschützt").arg(QDir::toNativeSeparators(folder.filePath()));
    else if (action != StartupAction::Copy && !file.isWritable())
        why = QStringLiteral("die Datei \"%1\" ist schreibgeschützt").arg(QDir::toNativeSeparators(file.filePath()));
    return why;
}

// The work is confirmed only once its mark is in the settings file: the next
// start reads it from there. It adds to the work asked for before, so a copy
// and a compaction are both done. Work the next start could not do is said
// now, not confirmed.
void scheduleAction(StartupAction action, const QString &message, const QString &notSaved)
{
    if (const QString why = whyNotPossible(action); !why.isEmpty()) {
        ui::MsgBox(QStringLiteral("%1: %2.\n\nHeben Sie den Schreibschutz auf und wählen Sie den Befehl dann noch "
                                  "einmal.")
                       .arg(notSaved, why),
                   ui::OkOnly | ui::Exclamation);
        return;
    }
    settings::CheckedWrites writes;
    writes.save({startupWorkEntry(startupWorkSetting().with(action))});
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

#include "shell/startup.h"

#include "core/appversion.h"
#include "core/errordialog.h"
#include "core/helptexts.h"
#include "core/lastuser.h"
#include "core/programfolder.h"
#include "db/createdatabase.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "db/livemarks.h"
#include "db/maintenance.h"
#include "db/owedrankings.h"
#include "db/placement.h"
#include "db/querydefs.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "gui/formlook.h"
#include "gui/frmSplash.h"
#include "gui/programwindows.h"
#include "gui/qttranslations.h"
#include "gui/usermessages.h"
#include "gui/windowhardcopy.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/qtui/qtservices.h"
#include "platform/vsp/PrintTarget.h"
#include "shell/dispatcher.h"
#include "shell/frmGetDatabase.h"
#include "shell/mdiMerix.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSysInfo>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

const QString kApp = appTitle();

// Only the length is read: a missing file or folder fails here, before the
// maintenance works on the file.
void checkDatabaseFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.dir().exists())
        throw AppError(err::PathNotFound, kApp, QStringLiteral("Pfad nicht gefunden: %1").arg(path));
    if (!file.isFile())
        throw AppError(err::FileNotFound, kApp, QStringLiteral("Datei nicht gefunden: %1").arg(path));
    (void)file.size();
}

struct Step {
    std::function<void()> run;
    // Steps from the opening of the database on cannot run without it.
    bool needsDatabase = false;
};

[[noreturn]] void endRun()
{
    ui::services().endProgram(0);
    throw ui::ProgramEnded{0}; // not reached: every implementation ends the run
}

// The chooser after a failed start; when the user closes it without a choice
// there is no database to work on, so the run ends as well. Where no message
// said why the chooser came (no file yet, as on a first start), the end is
// said.
[[noreturn]] void chooseAnotherDatabase(bool reasonShown = true)
{
    if (!MDI_ShowGetDatabase(-1) && !reasonShown)
        ui::MsgBox(QStringLiteral("Keine Datenbank gewählt."), ui::OkOnly | ui::Information);
    endRun();
}

QString shownPath()
{
    return QDir::toNativeSeparators(gDatenbankPfad);
}

// Opens the database file; each fault of the file gets its one message here.
// A damaged file may be repaired at once and is then opened again. checked:
// the maintenance of this start has just checked the whole file and found it
// sound; its pages are not read a second time. True when it repaired the file.
bool openDatabaseAtStart(bool checked)
{
    bool repaired = false;
    try {
        openWorkingDatabase(checked ? PageCheck::CheckedBefore : PageCheck::Whole);
    } catch (const AppError &e) {
        switch (e.number) {
        case err::InvalidFileFormat:
            ui::MsgBox(QStringLiteral("Die Datei \"%1\" ist keine Datenbank von %2.").arg(shownPath(), kApp),
                       ui::OkOnly | ui::Critical);
            chooseAnotherDatabase();
        case err::FileTruncated:
            ui::MsgBox(QStringLiteral("Die Datenbank \"%1\" ist leer oder unvollständig und kann nicht geöffnet "
                                      "werden.\n\nBitte wählen Sie eine andere Datenbank, zum Beispiel eine "
                                      "Sicherungskopie.")
                           .arg(shownPath()),
                       ui::OkOnly | ui::Critical);
            chooseAnotherDatabase();
        case err::FileInUse:
            ui::MsgBox(QStringLiteral("Die Datenbank \"%1\" wird gerade von einem anderen Programm benutzt.\n\n"
                                      "Bitte beenden Sie das andere Programm und starten Sie %2 dann neu.")
                           .arg(shownPath(), kApp),
                       ui::OkOnly | ui::Critical);
            endRun();
        case err::DiskFull:
            // No repair: nothing is wrong with the file, there is no room beside it.
            ui::MsgBox(QStringLiteral("Der Datenträger der Datenbank \"%1\" ist voll: die Datenbank kann nicht "
                                      "geöffnet werden.\n\nBitte schaffen Sie Platz auf dem Datenträger und starten "
                                      "Sie %2 dann neu.")
                           .arg(shownPath(), kApp),
                       ui::OkOnly | ui::Critical);
            endRun();
        case err::DatabaseDamaged:
            if (ui::MsgBox(QStringLiteral("Die Datenbank \"%1\" ist beschädigt.\n\nSoll sie jetzt repariert "
                                          "werden?")
                               .arg(shownPath()),
                           ui::YesNo | ui::Critical) != ui::Yes)
                chooseAnotherDatabase();
            try {
                DB_RepairDatabase();
            } catch (const AppError &failed) {
                if (failed.number != err::DatabaseDamaged)
                    throw;
                ui::MsgBox(QStringLiteral("Die Datenbank \"%1\" konnte nicht repariert werden.\n\nBitte wählen "
                                          "Sie eine andere Datenbank, zum Beispiel eine Sicherungskopie.")
                               .arg(shownPath()),
                           ui::OkOnly | ui::Critical);
                chooseAnotherDatabase();
            }
            repaired = true;
            // The repair has checked the file whole after its work.
            openWorkingDatabase(PageCheck::CheckedBefore);
            break;
        default:
            throw;
        }
    }
    // Read-only: the program shows what is there; it says once that nothing
    // can be saved and what helps.
    if (gDatenbank && gDatenbank->isReadOnly())
        ui::MsgBox(QStringLiteral("Die Datenbank \"%1\" ist schreibgeschützt: Änderungen können nicht gespeichert "
                                  "werden.\n\nHeben Sie den Schreibschutz der Datei und ihres Ordners auf, oder "
                                  "kopieren Sie die Datei in einen Ordner, in dem Sie schreiben dürfen, und wählen "
                                  "Sie die Kopie beim nächsten Start (Umschalttaste gedrückt halten).")
                       .arg(shownPath()),
                   ui::OkOnly | ui::Exclamation);
    return repaired;
}

// Says the work asked for that the maintenance could not do, once the file is
// open: a fault of the file that ended the opening was named by it instead, and
// a repair there has done the compaction's work.
void sayUnkeptStartupWork(StartupMaintenance &maintenance, bool repaired)
{
    if (repaired && maintenance.unkept.rewrite != StartupAction::None) {
        maintenance.unkept.rewrite = StartupAction::None;
        maintenance.rewriteFailure.clear();
        saveStartupWork(maintenance.unkept);
    }
    const QString text = unkeptStartupWorkText(maintenance, shownPath());
    if (!text.isEmpty())
        ui::MsgBox(text, ui::OkOnly | ui::Exclamation);
}

// The event as the user knows it: its name in quotes, its number where even
// that cannot be read.
QString eventName(qint32 vaRef)
{
    try {
        const dao::Recordset event = DB_VA_GetByIndex(vaRef);
        if (!event.eof())
            return QLatin1Char('"') + event.field(QStringLiteral("VA_Name")).toString().trimmed() + QLatin1Char('"');
    } catch (const AppError &) {
    }
    return QStringLiteral("Nr. %1").arg(vaRef);
}

// Set by the start when a ranking it owed failed and no mark in the file keeps
// it owed (a file without marks, the current event after an unclean end), and
// whenever the file it may write keeps no marks.
bool &unmarkedRankingsOwed()
{
    static bool owed = false;
    return owed;
}

// The places the file owes: a booking that committed before its ranking (a
// run that ended in between, a ranking that failed, the live link with no
// results screen open) left its classes marked. Every start ranks those events;
// after an unclean end the current event too, and every event of a file that
// keeps no marks, whose debts are unknown. No other event is touched: a file
// from another computer keeps the places its events were given there. A
// ranking that fails keeps its marks for the next start and is said once, in
// the one message that also says that the marks could not be added
// (marksFailure, MDI_UpgradeSchema).
void rankOwedAtStart(bool endedCleanly, const std::optional<AppError> &marksFailure)
{
    dao::Database &db = workingDatabase();
    // A file that may not be written keeps what it holds.
    if (db.isReadOnly())
        return;
    const qint32 current = currentEventKey();
    QList<qint32> events = owedRankingEvents(db, !endedCleanly);
    // The current event last: the ranking this run then knows is its own.
    const bool currentOwed = events.removeAll(current) > 0;
    if (currentOwed || (!endedCleanly && current != 0))
        events << current;
    QList<qint32> failed;
    QString reason;
    for (const qint32 event : std::as_const(events)) {
        try {
            PRJ_SetPlatzierung(nullptr, false, event);
        } catch (const AppError &e) {
            failed << event;
            if (reason.isEmpty())
                reason = e.description;
        }
    }
    // What no mark keeps owed, the run's end keeps: it is not marked clean.
    // So does a run on a file that keeps no marks: what it books and leaves
    // unranked (the live link without a results screen) leaves no trace, and
    // the next start, which may add the marks, must rank every event.
    QList<qint32> marked;
    bool marksKept = false;
    try {
        marksKept = owedRankingsKnown(db);
        marked = owedRankingEvents(db, false);
    } catch (const AppError &) {
    }
    unmarkedRankingsOwed() =
        !marksKept || std::any_of(failed.begin(), failed.end(), [&](qint32 event) { return !marked.contains(event); });

    const QString marksText = QStringLiteral("Die Datenbank \"%1\" konnte nicht erweitert werden, damit sie sich "
                                             "offene Platzierungen merkt")
                                  .arg(shownPath());
    QString message;
    if (failed.isEmpty()) {
        if (!marksFailure)
            return;
        message = QStringLiteral("%1.\n\n%2\n\nBeim nächsten Start wird es wieder versucht; bis dahin werden nach "
                                 "einem Absturz die Platzierungen aller Veranstaltungen neu berechnet.")
                      .arg(marksText, marksFailure->description);
    } else {
        QStringList names;
        for (const qint32 event : std::as_const(failed))
            names << eventName(event);
        const QString which = names.size() == 1
                                  ? QStringLiteral("der Veranstaltung %1").arg(names.first())
                                  : QStringLiteral("der Veranstaltungen %1").arg(names.join(QStringLiteral(", ")));
        const QString places =
            QStringLiteral("Platzierungen %1 konnten nicht berechnet werden und sind noch nicht richtig").arg(which);
        if (marksFailure) {
            QString reasons = marksFailure->description;
            if (reason != reasons)
                reasons += QLatin1Char('\n') + reason;
            message = QStringLiteral("%1, und die %2.\n\n%3\n\nBeides wird beim nächsten Start wieder versucht.")
                          .arg(marksText, places, reasons);
        } else {
            message =
                QStringLiteral("Die %1.\n\n%2\n\nSie werden beim nächsten Start wieder berechnet.").arg(places, reason);
        }
    }
    ui::MsgBox(message, ui::OkOnly | ui::Exclamation);
}

// A fault outside our own errors (a bad index, no memory) as the error dialog shows it.
AppError libraryFault(const std::exception &e)
{
    return AppError(err::Generic, kApp, QString::fromLocal8Bit(e.what()));
}

// An end requested from inside the event loop: "at once". Settings are written as
// they change; the database closes cleanly.
[[noreturn]] void endNow(const ui::ProgramEnded &end)
{
    closeWorkingDatabase();
    std::exit(end.exitCode);
}

// The database file whose lock this run holds.
QString &lockedDatabase()
{
    static QString path;
    return path;
}

// How a question names the computer a lock comes from.
QString computerNamed(const QString &computer)
{
    if (computer.isEmpty())
        return QStringLiteral("einem anderen Rechner");
    if (computer == QSysInfo::machineHostName())
        return QStringLiteral("einem anderen Rechner namens \"%1\"").arg(computer);
    return QStringLiteral("dem Rechner \"%1\"").arg(computer);
}

// Why another copy keeps this start out.
QString otherCopyText(const ui::InstanceFound &found, const QString &databasePath)
{
    const QString lock = QDir::toNativeSeparators(found.lockFile);
    if (!found.computer.isEmpty())
        return QStringLiteral("%1 läuft bereits auf %2!\n\nDie Sperrdatei \"%3\" ist dort noch in Gebrauch.")
            .arg(kApp, computerNamed(found.computer), lock);
    if (found.of == ui::InstanceLockOf::Settings)
        return kApp + QStringLiteral(" läuft bereits!");
    return QStringLiteral("%1 läuft bereits!\n\nDie Datenbank \"%2\" ist schon geöffnet, vielleicht von einem "
                          "anderen Benutzer dieses Rechners (Sperrdatei \"%3\").")
        .arg(kApp, QDir::toNativeSeparators(databasePath), lock);
}

// The question before a lock another computer wrote is replaced: only the user
// can know that the copy there no longer runs.
QString otherComputerQuestion(const ui::InstanceFound &found, const QString &databasePath)
{
    const QString where = computerNamed(found.computer);
    const QString lock = QDir::toNativeSeparators(found.lockFile);
    const QString what =
        found.of == ui::InstanceLockOf::Settings
            ? QStringLiteral("%1 wurde auf %2 mit denselben Einstellungen gestartet (Sperrdatei \"%3\").")
                  .arg(kApp, where, lock)
            : QStringLiteral("Die Datenbank \"%1\" wurde auf %2 mit %3 geöffnet (Sperrdatei \"%4\").")
                  .arg(QDir::toNativeSeparators(databasePath), where, kApp, lock);
    return QStringLiteral("%1 Ob %2 dort noch läuft, lässt sich von hier aus nicht erkennen.\n\nZwei Programme an "
                          "einer Datenbank überschreiben sich gegenseitig die Änderungen. Starten Sie %2 hier nur, "
                          "wenn Sie sicher wissen, dass es dort nicht mehr läuft (zum Beispiel weil der Rechner "
                          "abgestürzt ist).\n\n%2 trotzdem starten?")
        .arg(what, kApp);
}

QString noLockText(const ui::InstanceFound &found)
{
    QStringList labels;
    if (found.of != ui::InstanceLockOf::Database)
        labels << QStringLiteral("im Ordner der Einstellungen");
    if (found.of != ui::InstanceLockOf::Settings)
        labels << QStringLiteral("im Ordner der Datenbank");
    labels << QStringLiteral("im Ordner für temporäre Dateien");
    QStringList places;
    for (qsizetype i = 0; i < labels.size(); ++i)
        places << QStringLiteral("%1 \"%2\"").arg(labels[i], QDir::toNativeSeparators(found.folders.value(i)));
    return QStringLiteral("%1 kann nicht erkennen, ob es bereits läuft: weder %2 lässt sich eine Sperrdatei "
                          "anlegen.\n\nBitte starten Sie %1 nur einmal: zwei Programme an einer Datenbank "
                          "überschreiben sich gegenseitig die Änderungen.")
        .arg(kApp, places.join(QStringLiteral(" noch ")));
}

// One copy per user and one per database file: a second one ends at once.
// Another computer's lock is replaced only when the user says its copy no
// longer runs. Where no lock can be made at all, nothing tells whether another
// copy runs: the start goes on and says so.
void refuseSecondCopy(const QString &databasePath)
{
    lockedDatabase() = databasePath;
    std::optional<QString> endedOn;
    for (;;) {
        const ui::InstanceFound found = ui::services().acquireSingleInstance(kApp, databasePath, endedOn);
        switch (found.found) {
        case ui::SingleInstance::Held:
            return;
        case ui::SingleInstance::OtherComputer:
            // A second computer's lock is asked about in turn; the same one
            // again is not replaceable.
            if (endedOn != found.computer) {
                if (ui::MsgBox(otherComputerQuestion(found, databasePath),
                               ui::YesNo | ui::Question | ui::DefaultButton2) != ui::Yes)
                    endRun();
                endedOn = found.computer;
                continue;
            }
            [[fallthrough]];
        case ui::SingleInstance::OtherCopy:
            ui::MsgBox(otherCopyText(found, databasePath), ui::OkOnly | ui::Information);
            endRun();
        case ui::SingleInstance::NoLock:
            ui::MsgBox(noLockText(found), ui::OkOnly | ui::Exclamation);
            return;
        }
    }
}

} // namespace

short GetWinVersion()
{
    return 0;
}

bool MDI_ShowGetDatabase(int mode)
{
    // Added to what was asked for before: a copy asked for is still made.
    saveStartupWork(startupWorkSetting().with(StartupAction::Compact));
    frmGetDatabase chooser;
    chooser.setMode(mode == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    chooser.runModal();
    gDatenbankNeu.reset();
    if (chooser.endRequested())
        endRun();
    return chooser.confirmed();
}

StartupMaintenance MDI_StartupMaintenance()
{
    StartupMaintenance done;
    const bool endedCleanly = cleanEndMark();
    // Whether the last rewrite checked the file whole and found it sound; a
    // dated copy only reads it.
    if (!endedCleanly || autoCompactSetting())
        done.checked = DB_CompactDatabase();
    // The copy first: it keeps the file as it was before a rewrite asked for.
    const StartupWork work = startupWorkSetting();
    if (work.copy) {
        if (const std::optional<AppError> failure = copyDatabaseFile()) {
            done.unkept.copy = true;
            done.copyFailure = failure->description;
        } else {
            done.copyMade = datedCopyPath(gDatenbankPfad, ui::services().now().date());
        }
    }
    switch (work.rewrite) {
    case StartupAction::Compact:
        if (const std::optional<AppError> failure = compactDatabaseFile()) {
            done.checked = false;
            done.unkept.rewrite = StartupAction::Compact;
            done.rewriteFailure = failure->description;
        } else {
            done.checked = true;
        }
        break;
    case StartupAction::Repair:
        try {
            DB_RepairDatabase();
        } catch (const AppError &) {
            saveStartupWork(done.unkept.with(StartupAction::Repair));
            throw;
        }
        done.checked = true;
        break;
    case StartupAction::Copy:
    case StartupAction::None:
        break;
    }
    saveStartupWork(done.unkept);
    return done;
}

QString unkeptStartupWorkText(const StartupMaintenance &maintenance, const QString &path)
{
    const bool copy = maintenance.unkept.copy;
    const bool compaction = maintenance.unkept.rewrite == StartupAction::Compact;
    if (!copy && !compaction)
        return QString();
    QStringList reasons;
    if (copy)
        reasons << maintenance.copyFailure;
    if (compaction && maintenance.rewriteFailure != maintenance.copyFailure)
        reasons << maintenance.rewriteFailure;
    QString text =
        copy && compaction
            ? QStringLiteral("Die für diesen Start angeforderte Sicherungskopie und Komprimierung der Datenbank \"%1\" "
                             "konnten nicht ausgeführt werden:")
        : copy ? QStringLiteral("Die für diesen Start angeforderte Sicherungskopie der Datenbank \"%1\" konnte nicht "
                                "angelegt werden:")
               : QStringLiteral("Die für diesen Start angeforderte Komprimierung der Datenbank \"%1\" konnte nicht "
                                "ausgeführt werden:");
    text = text.arg(path) + QLatin1Char('\n') + reasons.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    if (compaction)
        text += QStringLiteral("Die Datei bleibt unverändert. ");
    if (!maintenance.copyMade.isEmpty())
        text += QStringLiteral("Die Sicherungskopie \"%1\" wurde angelegt. ")
                    .arg(QDir::toNativeSeparators(maintenance.copyMade));
    return text + (copy && compaction ? QStringLiteral("Beides wird beim nächsten Start wieder versucht.")
                                      : QStringLiteral("Sie wird beim nächsten Start wieder versucht."));
}

void MDI_ReadSQLQueries()
{
    try {
        if (gDatenbank && CreateQueryDefs(*gDatenbank))
            saveQueriesInstalledMark(true);
    } catch (const AppError &) {
    }
}

std::optional<AppError> MDI_UpgradeSchema(bool lastEndUnclean)
{
    dao::Database &db = *gDatenbank;
    std::optional<AppError> marksFailure;
    DB_UpgradeSchema(db, lastEndUnclean, &marksFailure);
    // The live link's table, made or remade in a form of its own: a file that
    // could not take it books no stopwatch line until a start that can, and
    // the link says why (liveLineMarksFault).
    const QString liveMarksFault = liveLineMarksFault(db);
    if (!liveMarksFault.isEmpty() && !db.isReadOnly())
        ui::MsgBox(QStringLiteral("Die Datenbank \"%1\" konnte nicht %2 werden, damit sich die Direkteinbuchung "
                                  "merkt, welche Zeilen der Stoppuhr Datei eingebucht sind.\n\n%3\n\nBeim "
                                  "nächsten Start wird es wieder versucht; bis dahin bucht die Direkteinbuchung "
                                  "nichts ein.")
                       .arg(shownPath(),
                            liveLineMarksForm(db) == LiveMarksForm::Missing ? QStringLiteral("erweitert")
                                                                            : QStringLiteral("umgestellt"),
                            liveMarksFault),
                   ui::OkOnly | ui::Exclamation);
    // A read-only file was named as such already; a trigger that could not be
    // replaced left the old one, which still marks.
    if (db.isReadOnly() || owedRankingsKnown(db))
        marksFailure.reset();
    return marksFailure;
}

bool rankingsOwedAfterThisRun()
{
    return unmarkedRankingsOwed();
}

void MDIForm_Load(mdiMerix &main)
{
    // Read before anything of this run can set it.
    const bool endedCleanly = cleanEndMark();
    // Said by the ranking step, in one message with its own failures.
    std::optional<AppError> marksFailure;
    // What the maintenance did: when it has checked the whole file the opening
    // does not read every page again; what it could not do is said once the
    // file is open.
    StartupMaintenance maintenance;
    bool repaired = false;
    unmarkedRankingsOwed() = false;
    const std::vector<Step> steps = {
        {[] { refuseSecondCopy(databasePathSetting()); }},
        {[] { gHelpFile = programFile(QStringLiteral("Merixerfassung.hlp")); }},
        {[] { gTemplatePath = programFile(QStringLiteral("Template.html")); }},
        {[] { saveProgramFolderMark(); }},
        // What writers of a killed run left of the program folder's own files.
        {[] { files::removeLeftoverTemporaries(programFolder()); }},
        {[] { HLP_LoadHilfe(); }},
        {[] {
            if (PRJ_IsCtrlDown() &&
                ui::MsgBox(QStringLiteral("Menu-Einstellungen löschen?"), ui::YesNo | ui::Question) == ui::Yes)
                mdiMerix::deleteMenuLayout();
        }},
        {[] {
            if (PRJ_IsShiftDown())
                MDI_ShowGetDatabase(0);
        }},
        {[] { gDatenbankPfad = databasePathSetting(); }},
        // The chooser may have named another file: its lock is the one to hold.
        {[] {
            if (gDatenbankPfad != lockedDatabase())
                refuseSecondCopy(gDatenbankPfad);
        }},
        {[] { checkDatabaseFile(gDatenbankPfad); }},
        {[&maintenance] { maintenance = MDI_StartupMaintenance(); }},
        // No workspace of its own: transactions run on the open database.
        {[&maintenance, &repaired] { repaired = openDatabaseAtStart(maintenance.checked); }},
        {[&maintenance, &repaired] { sayUnkeptStartupWork(maintenance, repaired); }, true},
        {[] { MDI_ReadSQLQueries(); }, true},
        {[endedCleanly, &marksFailure] { marksFailure = MDI_UpgradeSchema(!endedCleanly); }, true},
        {[&main] { main.setPanelText(2, QDir::toNativeSeparators(gDatenbankPfad)); }, true},
        {[] {
            if (splashScreenSetting()) {
                frmSplash splash;
                splash.run();
            }
        }},
        {[&main] { main.setWindowTitle(kApp + QStringLiteral(" V ") + versionText()); }},
        {[] { GetWinVersion(); }},
        {[] { ensureDefaultRecords(); }, true},
        {[endedCleanly, &marksFailure] { rankOwedAtStart(endedCleanly, marksFailure); }, true},
        {[&main] {
            if (QFileInfo::exists(mdiMerix::menuLayoutPath()))
                main.loadMenuLayout();
        }},
        {[&main] { PRJ_SetFormStyle(&main); }},
    };

    for (const Step &step : steps) {
        // A step that needs the database never runs past a failed opening.
        if (step.needsDatabase && !gDatenbank)
            chooseAnotherDatabase();
        try {
            step.run();
        } catch (const AppError &e) {
            switch (e.number) {
            case err::FileNotFound:
            case err::PathNotFound:
            case err::DatabasePathNotFound:
            case err::DatabaseFileNotFound:
                chooseAnotherDatabase(false);
            case err::NotAValidPassword:
                ui::MsgBox(QStringLiteral("Keine gültige Datenbank! (Passwort stimmt nicht)"),
                           ui::OkOnly | ui::Critical);
                chooseAnotherDatabase();
            default:
                if (PRJ_ShowError(e, QString(), QStringLiteral("MDIForm_Load")) != QStringLiteral("w"))
                    endRun();
                break;
            }
        } catch (const std::exception &e) {
            if (PRJ_ShowError(libraryFault(e), QString(), QStringLiteral("MDIForm_Load")) != QStringLiteral("w"))
                endRun();
        }
    }
}

MerixApplication::MerixApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(kApp);
    // The user is reached through Qt's dialogs; the routines below the windows
    // report to the user through the program's message boxes.
    ui::install(ui::makeQtServices());
    installUserMessageBoxes();
    installQtGermanTranslations(*this);
    // Toolbar pictures come from the desktop's icon theme; where it lacks one, from
    // the theme the program's package list installs.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

bool MerixApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); },
                          receiver ? receiver->objectName() : QString());
}

bool deliverGuarded(const std::function<bool()> &deliver, const QString &where)
{
    std::optional<AppError> escaped;
    try {
        return deliver();
    } catch (const ui::ProgramEnded &end) {
        endNow(end);
    } catch (const AppError &e) {
        escaped = e;
    } catch (const std::exception &e) {
        // An exception that left the event loop would take the program down.
        escaped = libraryFault(e);
    }
    try {
        PRJ_ShowError(*escaped, QString(), where);
    } catch (const ui::ProgramEnded &end) {
        endNow(end);
    }
    return false;
}

int runMerix(const std::vector<WindowEntry> &windows, DispatcherServices services)
{
    installProgramWindows();
    setWindowHardcopy(services.hardcopy);
    vsp::installPrinterDialog();
    int code = 0;
    {
        mdiMerix window;
        installDispatcher(window, services);
        registerWindows(window, windows);
        try {
            MDIForm_Load(window);
            window.showMaximized();
            window.activateWindow();
            code = QApplication::exec();
        } catch (const ui::ProgramEnded &end) {
            code = end.exitCode;
        }
    }
    closeWorkingDatabase();
    return code;
}

#include "db/deleteall.h"

#include "db/layoutsdefaults.h"
#include "db/livemarks.h"
#include "db/workingdatabase.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace {

// Each table emptied after every table whose rows refer to it.
const char *const kDeleteAllQueries[] = {
    "pD_AM_all", "pD_WT_all", "pD_UKZ_all", "pD_LBZ_all", "pD_LB_all", "pD_MA_all", "pD_DI_all",  "pD_KL_all",
    "pD_LA_all", "pD_VB_all", "pD_VAZ_all", "pD_VA_all",  "pD_UK_all", "pD_TN_all", "pD_LVA_all", "pD_VE_all",
};

// Split times and chip numbers have no relation that would keep them from
// outliving their entries and participants; a stale chip row would block its
// number for the next participant.
const char *const kDeleteAllPlain[] = {
    "DELETE FROM Zwischenzeit",
    "DELETE FROM Chip",
};

const char *const kEmptiedTables[] = {
    "Anmeldung",     "Wertung", "Urkundezeilen",         "Labelzeilen", "Label",         "Mannschaften", "Disziplin",
    "Altersklasse",  "Lauf",    "Veranstaltungsbericht", "VAZusatz",    "Veranstaltung", "Urkunde",      "Teilnehmer",
    "Landesverband", "Verein",  "Zwischenzeit",          "Chip",
};

const QString kNoClub = QStringLiteral("ohne Verein");

// The table counters start again where a new file starts them, so the default
// records get the keys of a new file (layout 1, "ohne Verein" 1, organiser 2).
void resetKeyCounters(dao::Database &db)
{
    QStringList names;
    QVariantList values;
    for (const char *table : kEmptiedTables) {
        names << QStringLiteral("?%1").arg(names.size() + 1);
        values << QString::fromLatin1(table);
    }
    db.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN (%1)").arg(names.join(QLatin1Char(','))),
               values);
}

void requireDefaults()
{
    if (defaultLayoutKey() == 0 || noClubKey() == 0 || organiserClubKey(gVeranstalterVerein) == 0)
        throw AppError(err::NoCurrentRecord, QStringLiteral("DB_DeleteAllData"),
                       QStringLiteral("Die Standard-Datensätze konnten nicht wieder angelegt werden."));
}

// Runs the work in one transaction while the progress window shows its steps.
// A refusal rolls everything back and is reported; otherwise the closing
// message says it is done. What the work's routines report is held until the
// transaction has ended and then said in that one closing message, below its
// first words: never a box of its own.
bool deleteWhole(LogSink &report, int steps,
                 const std::function<void(dao::Database &, ui::Progress &, LogSink &held)> &work, const QString &done)
{
    if (!gDatenbank)
        return false;
    dao::Database &db = *gDatenbank;
    std::optional<AppError> failure;
    HeldReports held;
    {
        ui::Progress progress(steps);
        try {
            // The whole file at once, or "in use" before the first step: never a
            // wait at every step behind another program's reading.
            dao::Transaction transaction(db, dao::Lock::Exclusive);
            work(db, progress, held);
            transaction.commit();
        } catch (const AppError &e) {
            failure = e;
        }
    }
    LineLog lines;
    held.replay(lines);
    const QString reasons = lines.lines.isEmpty() ? QString() : QStringLiteral("\n") + linesForBox(lines.lines);
    if (failure) {
        report.report(Report::refusal(
            QStringLiteral("Die Daten konnten nicht gelöscht werden:\n%1%2\n\nEs wurde nichts gelöscht.")
                .arg(failure->description, reasons),
            ui::OkOnly | ui::Exclamation));
        return false;
    }
    report.report(Report::information(done + reasons, ui::OkOnly | ui::Information));
    return true;
}

} // namespace

bool deleteAllData(LogSink &report)
{
    return deleteWhole(
        report, static_cast<int>(std::size(kDeleteAllQueries) + std::size(kDeleteAllPlain)),
        [](dao::Database &db, ui::Progress &progress, LogSink &held) {
            for (const char *name : kDeleteAllQueries) {
                db.queryDef(QString::fromLatin1(name)).execute();
                progress.step();
            }
            for (const char *sql : kDeleteAllPlain) {
                db.execute(QString::fromLatin1(sql));
                progress.step();
            }
            // The live link's marks name events that are gone: a log is booked
            // again into the new entries. A file the upgrade could not give
            // the table has none to empty. The logs it follows stay: one it
            // has still to read to its end is read there. Its event changes
            // name events that are gone too: the key counters start again,
            // and a new event of an old key would take the lines before one.
            for (const QString &table : {kLiveMarksTable, kEventChangesTable})
                if (db.tableExists(table))
                    db.execute(QStringLiteral("DELETE FROM ") + table);
            resetKeyCounters(db);
            DB_CheckDefaults(gVeranstalterVerein, held);
            requireDefaults();
        },
        QStringLiteral("Alle Daten erfolgreich gelöscht!"));
}

bool deleteUnusedData(LogSink &report)
{
    return deleteWhole(
        report, 2,
        [](dao::Database &db, ui::Progress &progress, LogSink &) {
            db.queryDef(QStringLiteral("pD_TN_clean")).execute();
            db.execute(QStringLiteral(
                "DELETE FROM Chip WHERE NOT EXISTS (SELECT 1 FROM Teilnehmer WHERE Teilnehmer.TN_REF = Chip.TN_REF)"));
            progress.step();
            // As pD_VE_clean, but the default clubs stay: other parts book into
            // them by name and by key.
            db.execute(
                QStringLiteral("DELETE FROM Verein"
                               " WHERE NOT EXISTS (SELECT 1 FROM Teilnehmer WHERE Teilnehmer.VE_REF = Verein.VE_REF)"
                               " AND NOT EXISTS (SELECT 1 FROM Veranstaltung"
                               " WHERE Veranstaltung.VE_REF = Verein.VE_REF)"
                               " AND VE_Name <> ?1 AND VE_Name <> ?2"),
                {kNoClub, organiserClubName(gVeranstalterVerein)});
            progress.step();
        },
        QStringLiteral("Daten erfolgreich gelöscht!"));
}

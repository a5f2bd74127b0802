#include "db/deleteall.h"

#include "core/frmWorking.h"
#include "core/globals.h"
#include "db/layoutsdefaults.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <QStringList>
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

QString organiserName()
{
    return gVeranstalterVerein.trimmed().isEmpty() ? QStringLiteral("Default Verein") : gVeranstalterVerein;
}

void reportFailure(const AppError &e)
{
    ui::MsgBox(
        QStringLiteral("Die Daten konnten nicht gelöscht werden:\n%1\n\nEs wurde nichts gelöscht.").arg(e.description),
        ui::OkOnly | ui::Exclamation);
}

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
        throw AppError(3021, QStringLiteral("DB_DeleteAllData"),
                       QStringLiteral("Die Standard-Datensätze konnten nicht wieder angelegt werden."));
}

} // namespace

void DB_DeleteAllData()
{
    if (ui::MsgBox(QStringLiteral("Wirkliche alle Daten löschen?"), ui::YesNo | ui::Critical) != ui::Yes)
        return;
    if (!gDatenbank)
        return;
    dao::Database &db = *gDatenbank;
    std::optional<AppError> failure;
    {
        Progress progress(static_cast<int>(std::size(kDeleteAllQueries) + std::size(kDeleteAllPlain)));
        try {
            dao::Transaction transaction(db);
            for (const char *name : kDeleteAllQueries) {
                db.queryDef(QString::fromLatin1(name)).execute();
                progress.step();
            }
            for (const char *sql : kDeleteAllPlain) {
                db.execute(QString::fromLatin1(sql));
                progress.step();
            }
            resetKeyCounters(db);
            DB_CheckDefaults(gVeranstalterVerein);
            requireDefaults();
            transaction.commit();
        } catch (const AppError &e) {
            failure = e;
        }
    }
    if (failure) {
        reportFailure(*failure);
        return;
    }
    ui::MsgBox(QStringLiteral("Alle Daten erfolgreich gelöscht!"), ui::OkOnly | ui::Information);
}

void DB_DeleteUnusedData()
{
    if (ui::MsgBox(QStringLiteral("Wirkliche unnötige Daten aus den Stammdaten löschen?"), ui::YesNo | ui::Critical) !=
        ui::Yes)
        return;
    if (!gDatenbank)
        return;
    dao::Database &db = *gDatenbank;
    std::optional<AppError> failure;
    {
        Progress progress(2);
        try {
            dao::Transaction transaction(db);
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
                {kNoClub, organiserName()});
            progress.step();
            transaction.commit();
        } catch (const AppError &e) {
            failure = e;
        }
    }
    if (failure) {
        reportFailure(*failure);
        return;
    }
    ui::MsgBox(QStringLiteral("Daten erfolgreich gelöscht!"), ui::OkOnly | ui::Information);
}

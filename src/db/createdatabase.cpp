#include "db/createdatabase.h"

#include "db/querydefs.h"
#include "db/schema.h"
#include "db/version.h"
#include "platform/base/ui.h"

#include <QFile>

namespace {

void build(dao::Database &db, const std::function<void(const QString &)> &progress)
{
    const auto &tables = schema::tables();
    // Chip and Zwischenzeit come after the relations.
    const qsizetype beforeRelations = static_cast<qsizetype>(tables.size()) - 2;
    for (qsizetype i = 0; i < beforeRelations; ++i)
        schema::createTable(db, tables[i]);
    schema::createRelations(db);
    for (qsizetype i = beforeRelations; i < static_cast<qsizetype>(tables.size()); ++i)
        schema::createTable(db, tables[i]);

    QStringList failed;
    CreateQueryDefs(db, progress, &failed);
    if (!failed.isEmpty())
        throw AppError(err::Generic, QStringLiteral("DB_CreateDatabase"),
                       QStringLiteral("Abfragen: ") + failed.join(QStringLiteral(", ")));

    VersionRecord version;
    version.VER_Database = 1.0;
    version.VER_SQLQueries = 1.0;
    version.VER_GenDate = ui::services().now();
    DB_InsertVersion(db, version);
}

void removeFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

bool DB_CreateDatabase(const QString &path, const std::function<void(const QString &)> &progress)
{
    const QString failure = QStringLiteral("Datenbank konnte nicht erstellt werden!");
    gDatenbankNeu.reset();

    std::unique_ptr<dao::Database> db;
    try {
        db = dao::Database::create(path, QString::fromLatin1(dao::kPassword));
    } catch (const AppError &) {
        ui::MsgBox(failure, ui::Information);
        return false;
    }

    bool built = false;
    {
        ui::BusyCursor busy;
        try {
            dao::Transaction transaction(*db);
            build(*db, progress);
            transaction.commit();
            built = true;
        } catch (const AppError &) {
        }
    }
    if (!built) {
        const QString file = db->path();
        db.reset();
        removeFile(file);
        ui::MsgBox(failure, ui::Information);
        return false;
    }
    gDatenbankNeu = std::move(db);
    return true;
}

#include "db/createdatabase.h"

#include "db/fieldlabels.h"
#include "db/querydefs.h"
#include "db/schema.h"
#include "db/version.h"
#include "platform/base/ui.h"
#include "platform/dao/maintenance.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
                       QStringLiteral("Die gespeicherten Abfragen konnten nicht angelegt werden."),
                       QStringLiteral("failed queries: ") + failed.join(QStringLiteral(", ")));

    VersionRecord version;
    version.VER_Database = 1.0;
    version.VER_SQLQueries = 1.0;
    version.VER_GenDate = ui::services().now();
    DB_InsertVersion(db, version);
}

void removeFile(const QString &path)
{
    for (const QString &file : {path, path + QStringLiteral("-journal")})
        if (QFileInfo(file).isFile())
            QFile::remove(file);
}

// Gives the finished file its name, unless a file of that name appeared
// meanwhile: a hard link cannot replace anything. The name stays durable.
bool takeName(const QString &temporary, const QString &path)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) != 0) {
        // A file system without hard links: a plain rename, after one more look.
        if ((errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) || QFileInfo::exists(path) ||
            ::rename(from.constData(), to.constData()) != 0)
            return false;
    } else {
        ::unlink(from.constData());
    }
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

bool DB_CreateDatabase(const QString &path, const std::function<void(const QString &)> &progress, LogSink &report)
{
    const QString failure = QStringLiteral("Datenbank konnte nicht erstellt werden!");
    const auto reportFailure = [&] { report.report(Report::refusal(failure, ui::Information)); };
    gDatenbankNeu.reset();
    installFieldLabels();

    // The file is built under a name of its own beside the target and takes the
    // target's name only when complete: a crash leaves no half-made file there.
    const QString temporary = dao::temporaryPath(QFileInfo(path).absoluteFilePath());
    std::unique_ptr<dao::Database> db;
    try {
        if (path.trimmed().isEmpty() || QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            throw AppError(err::DatabaseExists, QStringLiteral("DB_CreateDatabase"), failure);
        removeFile(temporary); // left by a creation that broke off
        db = dao::Database::create(temporary, QString::fromLatin1(dao::kPassword));
    } catch (const AppError &) {
        reportFailure();
        return false;
    }

    bool built = false;
    {
        ui::BusyCursor busy;
        try {
            dao::Transaction transaction(*db);
            build(*db, progress);
            transaction.commit();
            db->close();
            built = takeName(temporary, path);
        } catch (const AppError &) {
        }
    }
    db.reset();
    if (!built) {
        removeFile(temporary);
        reportFailure();
        return false;
    }
    try {
        gDatenbankNeu = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    } catch (const AppError &) {
        // The file is complete at its place; only keeping it open failed.
    }
    return true;
}

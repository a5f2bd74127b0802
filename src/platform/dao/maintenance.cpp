#include "platform/dao/maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#define SQLITE_HAS_CODEC 1
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO");
const QString kAlias = QStringLiteral("merix_rebuild");

[[noreturn]] void raise(int number, const QString &text)
{
    throw AppError(number, kSource, text);
}

QString quoteId(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Runs statements on a raw connection; the engine's message on failure.
int exec(sqlite3 *db, const QString &sql, QString *message)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK && message)
        *message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(error);
    return rc;
}

// Removes the temporary file we may have made; a directory or anything else at
// that path is never touched.
void removeTemporary(const QString &target)
{
    const QFileInfo info(target);
    if (info.isFile() || info.isSymLink())
        QFile::remove(target);
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = target + QLatin1String(suffix);
        if (QFileInfo(side).isFile())
            QFile::remove(side);
    }
}

// Makes the rename itself durable.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Holds the write lock of a file for its lifetime, so that no other program
// changes the file while it is rewritten.
class WriteLock {
public:
    WriteLock(const QString &path, const QString &password) : m_db(Database::open(path, password))
    {
        QString message;
        const int rc = exec(m_db->handle(), QStringLiteral("BEGIN IMMEDIATE"), &message);
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            raise(err::FileInUse, QStringLiteral("Die Datenbank \"%1\" wird gerade von einem anderen Programm "
                                                 "benutzt.")
                                      .arg(QDir::toNativeSeparators(path)));
        if (rc != SQLITE_OK)
            raise(err::DatabaseDamaged,
                  QStringLiteral("Die Datenbank \"%1\" kann nicht gelesen werden (%2).").arg(path, message));
    }
    ~WriteLock() { exec(m_db->handle(), QStringLiteral("ROLLBACK"), nullptr); }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    std::unique_ptr<Database> m_db;
};

void exportInto(Database &source, const QString &target, const QString &password)
{
    sqlite3 *db = source.handle();
    QString message;
    // The source connection may not create files; an empty file is an empty
    // database to the engine, and the key applies from its first page on.
    {
        QFile empty(target);
        if (!empty.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            raise(err::PathFileAccess, QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden (%2).")
                                           .arg(QDir::toNativeSeparators(target), empty.errorString()));
    }
    // The file's relations hold already; checking them row by row while copying
    // would only fail on the order in which the tables are copied.
    exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"), nullptr);

    sqlite3_stmt *attach = nullptr;
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(kAlias).toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray file = QFile::encodeName(target);
        const QByteArray key = password.toUtf8();
        sqlite3_bind_text(attach, 1, file.constData(), file.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(attach, 2, key.constData(), key.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(attach);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(attach);
    if (rc != SQLITE_OK)
        raise(err::PathFileAccess, QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden (%2).")
                                       .arg(QDir::toNativeSeparators(target), message));

    rc = exec(db, QStringLiteral("BEGIN; SELECT sqlcipher_export('%1'); COMMIT").arg(kAlias), &message);
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db))
            exec(db, QStringLiteral("ROLLBACK"), nullptr);
        exec(db, QStringLiteral("DETACH DATABASE %1").arg(kAlias), nullptr);
        const int primary = rc & 0xFF;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            raise(err::DatabaseDamaged,
                  QStringLiteral("Die Datenbank kann nicht vollständig gelesen werden (%1).").arg(message));
        raise(err::PathFileAccess, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                                       .arg(QDir::toNativeSeparators(target), message));
    }
    exec(db, QStringLiteral("DETACH DATABASE %1").arg(kAlias), nullptr);
}

void verifyCopy(const QString &target, const QString &password, const ContentSummary &expected)
{
    std::unique_ptr<Database> copy = Database::open(target, password);
    // The export may take an index over page by page, damage included; built
    // again from the rows it is sound (or refused, when the rows break a rule).
    try {
        copy->execute(QStringLiteral("REINDEX"));
    } catch (const AppError &e) {
        raise(err::DatabaseDamaged,
              QStringLiteral("Die Indizes der Datenbank lassen sich nicht neu aufbauen (%1).").arg(e.description));
    }
    const QStringList problems = integrityProblems(*copy);
    if (!problems.isEmpty())
        raise(err::DatabaseDamaged,
              QStringLiteral("Die neu geschriebene Datenbank ist fehlerhaft (%1).").arg(problems.first()));
    if (!(contentSummary(*copy) == expected))
        raise(err::DatabaseDamaged, QStringLiteral("Die neu geschriebene Datenbank ist unvollständig."));
}

} // namespace

QStringList integrityProblems(Database &db)
{
    QStringList problems;
    try {
        Recordset rs = db.openRecordset(QStringLiteral("PRAGMA integrity_check"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString line = rs.field(0).toString();
            if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                problems << line;
        }
    } catch (const AppError &e) {
        raise(err::DatabaseDamaged, QStringLiteral("Die Datenbank kann nicht geprüft werden (%1).").arg(e.description));
    }
    return problems;
}

ContentSummary contentSummary(Database &db)
{
    ContentSummary summary;
    Recordset tables = db.openRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"));
    for (; !tables.eof(); tables.moveNext()) {
        const QString name = tables.field(0).toString();
        Recordset count = db.openRecordset(QStringLiteral("SELECT count(*) FROM %1").arg(quoteId(name)));
        summary.rows.insert(name.toLower(), count.field(0).toLongLong());
    }
    Recordset hasCounters =
        db.openRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"));
    if (hasCounters.field(0).toInt() > 0) {
        Recordset counters = db.openRecordset(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        for (; !counters.eof(); counters.moveNext())
            summary.counters.insert(counters.field(0).toString().toLower(), counters.field(1).toLongLong());
    }
    return summary;
}

QString rebuildTargetPath(const QString &path)
{
    return path + QLatin1String("_new");
}

QStringList rebuildFile(const QString &path, const QString &password)
{
    const QString target = rebuildTargetPath(path);
    // A file left by an earlier run that broke off goes first.
    removeTemporary(target);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        raise(err::PathFileAccess, QStringLiteral("Die Datei \"%1\" ist im Weg und kann nicht entfernt werden.")
                                       .arg(QDir::toNativeSeparators(target)));

    WriteLock lock(path, password);
    QStringList problems;
    try {
        ContentSummary expected;
        {
            std::unique_ptr<Database> source = Database::open(path, password);
            problems = integrityProblems(*source);
            expected = contentSummary(*source);
            exportInto(*source, target, password);
        }
        verifyCopy(target, password, expected);

        const QFile::Permissions permissions = QFile::permissions(path);
        if (permissions)
            QFile::setPermissions(target, permissions);
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(target).toStdString()),
                                std::filesystem::path(QFile::encodeName(path).toStdString()), error);
        if (error)
            raise(err::PathFileAccess,
                  QStringLiteral("Die Datei \"%1\" kann nicht ersetzt werden (%2).")
                      .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.message())));
        syncFolder(QFileInfo(path).absolutePath());
    } catch (...) {
        removeTemporary(target);
        throw;
    }
    return problems;
}

} // namespace dao

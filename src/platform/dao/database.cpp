#include "platform/base/filereasons.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetcollation.h"
#include "platform/dao/queryparser.h"
#include "platform/dao/statementcolumns.h"
#include "platform/dao/writeaheadlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <unistd.h>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace dao {

namespace {

// Marks the files this program makes ("MERX").
constexpr int kApplicationId = 0x4D455258;

std::chrono::milliseconds &currentLockWait()
{
    static std::chrono::milliseconds wait = kLockWait;
    return wait;
}

// A fault of the file itself, with its path for the user.
[[noreturn]] void raiseFile(int number, const QString &path, const QString &detail = QString())
{
    throw AppError(number, QStringLiteral("DAO"),
                   describeError(number) + QStringLiteral(" (") + QDir::toNativeSeparators(path) + QLatin1Char(')'),
                   detail);
}

QString quoteId(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString firstWord(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)"));
    return re.match(sql).captured(1).toUpper();
}

// Runs one statement on a raw connection and hands back its result code.
int execRaw(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A number a pragma answers; 0 when it cannot.
qint64 pragmaValue(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    qint64 value = 0;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// The number of pages the file's own header claims, read on a connection of
// its own that passes over the tables it cannot read. 0 when the header cannot
// be read.
qint64 claimedPages(const QString &path, const QString &password, qint64 *pageSize)
{
    sqlite3 *db = nullptr;
    qint64 pages = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // A plain file (no password) is read without a key.
        const QByteArray key = password.toUtf8();
        if (!password.isNull())
            sqlite3_key(db, key.constData(), key.size());
        execRaw(db, "PRAGMA writable_schema = ON");
        pages = pragmaValue(db, "PRAGMA page_count");
        *pageSize = pragmaValue(db, "PRAGMA page_size");
    }
    sqlite3_close_v2(db);
    return pages;
}

// A file cut short: not a whole number of pages, or a page it claims is
// neither in the file nor in the log beside it. Pages a commit added since
// the last checkpoint are only in the log until the next one writes them.
bool pagesMissing(const QString &path, qint64 pages, qint64 pageSize)
{
    const qint64 size = QFileInfo(path).size();
    if (pageSize <= 0)
        return false;
    if (size % pageSize != 0)
        return true;
    if (pages * pageSize <= size)
        return false;
    const QSet<qint64> logged = pagesInLog(path);
    // The engine never uses the page that holds the file's lock bytes at 1 GiB.
    const qint64 lockPage = (qint64(1) << 30) / pageSize + 1;
    for (qint64 page = size / pageSize + 1; page <= pages; ++page)
        if (page != lockPage && !logged.contains(page))
            return true;
    return false;
}

bool isTruncated(const QString &path, const QString &password)
{
    qint64 pageSize = 0;
    const qint64 pages = claimedPages(path, password, &pageSize);
    return pagesMissing(path, pages, pageSize);
}

// Closes a file that cannot be used (a new one is removed again) and says why.
[[noreturn]] void refuseFile(Database &db, bool created, int number, const QString &path, const QString &detail)
{
    const QString file = db.path();
    db.close();
    if (created)
        QFile::remove(file);
    raiseFile(number, path, detail);
}

bool folderWritable(const QString &path)
{
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

bool fileWritable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The smallest page the engine writes: an encrypted database of any page size
// is a whole number of them.
constexpr qint64 kSmallestPage = 512;
constexpr qint64 kOurPage = 1024;

// What a file is that our key does not open. An encrypted database looks like
// random bytes without its key, so only its outer form tells: a plain database
// of another program shows its header, a file shorter than a page is cut short,
// one that is no whole number of pages was never an encrypted database.
int unreadableKind(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return err::NotAValidPassword;
    if (file.read(16) == QByteArray("SQLite format 3", 16))
        return err::InvalidFileFormat;
    const qint64 size = file.size();
    if (size < kOurPage)
        return err::FileTruncated;
    if (size % kSmallestPage != 0)
        return err::InvalidFileFormat;
    return err::NotAValidPassword;
}

// The checks of a path before any file is opened: the folder is there, a new
// file is not, an existing one is a file with content. An empty file would
// read as an empty database and take whatever is written: it is no database.
QFileInfo checkedPath(const QString &path, bool create)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.absoluteDir().exists())
        raiseFile(err::DatabasePathNotFound, path);
    if (create && (info.exists() || info.isSymLink()))
        raiseFile(err::DatabaseExists, path);
    if (!create && !info.isFile())
        raiseFile(err::DatabaseFileNotFound, path);
    if (!create && info.size() == 0)
        raiseFile(err::FileTruncated, path);
    return info;
}

// The engine's connection to a file; one it cannot open at all is refused.
sqlite3 *connectTo(const QString &opened, int flags, const QString &path, bool create)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(opened).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        raiseFile(create ? err::DatabasePathNotFound : err::DatabaseFileNotFound, path, detail);
    }
    sqlite3_extended_result_codes(db, 1);
    jet::registerFunctions(db);
    return db;
}

// What the first read of a file names when it fails (0: it did not). A null
// password is a plain file, read without a key.
int firstReadFault(int rc, sqlite3 *db, const QString &path, const QString &password)
{
    // The first read makes the index of the write-ahead log beside the file:
    // on a full disk it cannot, which says nothing of the file itself.
    const int systemError = sqlite3_system_errno(db);
    if (rc != SQLITE_OK && ((rc & 0xFF) == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT))
        return err::DiskFull;
    switch (rc & 0xFF) {
    case SQLITE_OK:
        return 0;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::FileInUse;
    case SQLITE_NOTADB:
        // Our key does not open the first page: another key, or no file of ours.
        return password.isNull() ? err::InvalidFileFormat : unreadableKind(path);
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    // The first read is a statement of ours that cannot be wrong: an error of
    // it is a schema the file no longer holds readable.
    case SQLITE_ERROR:
        // The first page opened, but the file does not hold together.
        return isTruncated(path, password) ? err::FileTruncated : err::DatabaseDamaged;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return err::PathFileAccess;
    default:
        return err::Generic;
    }
}

// Copies the file whole into target, a new file this user alone may read.
// On failure reason says why, and sourceFault whether the file itself could
// not be read (else the target could not be written).
bool copyPrivately(const QString &source, const QString &target, QString &reason, bool &sourceFault)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        sourceFault = true;
        reason = files::systemReason(in);
        return false;
    }
    // Unbuffered: a full disk is told by the write that finds no room.
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                  QFile::ReadOwner | QFile::WriteOwner)) {
        reason = files::systemReason(out);
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk;
    while (!(chunk = in.read(kChunk)).isEmpty()) {
        // A disk that takes part of a chunk names its fault at the next write.
        for (qint64 done = 0; done < chunk.size();) {
            const qint64 written = out.write(chunk.constData() + done, chunk.size() - done);
            if (written <= 0) {
                reason = files::systemReason(out);
                return false;
            }
            done += written;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        sourceFault = true;
        reason = files::systemReason(in);
        return false;
    }
    return true;
}

// The refusal of a file that may not be written when the temporary folder
// takes no private copy of it (the copy, or the side files the engine makes
// beside it to read it).
[[noreturn]] void refuseTemporaryFolder(const QString &path, const QString &folder, const QString &reason)
{
    throw AppError(err::DatabaseReadOnly, QStringLiteral("DAO"),
                   QStringLiteral("Die Datenbank \"%1\" ist schreibgeschützt und wird aus einer Kopie gelesen: die "
                                  "Kopie im temporären Ordner \"%2\" konnte nicht angelegt werden (%3).")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder), reason),
                   QStringLiteral("the read-only file could not be copied for reading"));
}

// A private copy of a file that may not be written, with the side files the
// engine reads with it, in a folder of its own in the temporary folder.
// Returns the copy's path. When no copy can be made, throws 3051 naming why:
// the file that cannot be read, or the temporary folder and why it takes
// no copy.
QString snapshotOf(const QString &path, QString &folder)
{
    // Qt names no temporary folder when the one the system's setting names
    // does not exist; the copy would go elsewhere.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        refuseTemporaryFolder(path, qEnvironmentVariable("TMPDIR"), files::systemReason(ENOENT));
    QTemporaryDir dir(QDir(temporary).filePath(QStringLiteral("merix-XXXXXX")));
    if (!dir.isValid())
        refuseTemporaryFolder(path, temporary, files::systemReasonOfText(dir.errorString()));
    dir.setAutoRemove(false);
    const QString copy = dir.filePath(QFileInfo(path).fileName());
    QString reason;
    bool sourceFault = false;
    bool copied = copyPrivately(path, copy, reason, sourceFault);
    for (const char *side : {"-wal", "-journal"})
        if (copied && QFileInfo(path + QLatin1String(side)).isFile())
            copied = copyPrivately(path + QLatin1String(side), copy + QLatin1String(side), reason, sourceFault);
    if (!copied) {
        QDir(dir.path()).removeRecursively();
        if (sourceFault)
            throw AppError(
                err::DatabaseReadOnly, QStringLiteral("DAO"),
                QStringLiteral("Die Datenbank \"%1\" ist schreibgeschützt und kann nicht gelesen werden (%2).")
                    .arg(QDir::toNativeSeparators(path), reason),
                QStringLiteral("the read-only file could not be read for its copy"));
        refuseTemporaryFolder(path, temporary, reason);
    }
    folder = dir.path();
    return copy;
}

// The columns of the cached selects of every open database, named once. The
// engine prepares a statement anew after a change of the schema, with texts
// of its own for the names: other names mean the columns are named again.
struct KnownColumns {
    std::vector<QByteArray> engineNames;
    std::shared_ptr<const detail::ColumnNames> columns;
};
QMutex knownColumnsLock;
QHash<sqlite3_stmt *, KnownColumns> knownColumns;

std::shared_ptr<const detail::ColumnNames> columnsOf(sqlite3_stmt *stmt)
{
    const int count = sqlite3_column_count(stmt);
    {
        const QMutexLocker lock(&knownColumnsLock);
        const auto known = knownColumns.constFind(stmt);
        bool same = known != knownColumns.constEnd() && known->engineNames.size() == std::size_t(count);
        for (int c = 0; same && c < count; ++c)
            same = known->engineNames[std::size_t(c)] == sqlite3_column_name(stmt, c);
        if (same)
            return known->columns;
    }
    KnownColumns fresh;
    for (int c = 0; c < count; ++c)
        fresh.engineNames.push_back(sqlite3_column_name(stmt, c));
    fresh.columns = std::make_shared<const detail::ColumnNames>(detail::columnNames(stmt));
    const QMutexLocker lock(&knownColumnsLock);
    knownColumns.insert(stmt, fresh);
    return fresh.columns;
}

void forgetColumns(sqlite3_stmt *stmt)
{
    const QMutexLocker lock(&knownColumnsLock);
    knownColumns.remove(stmt);
}

} // namespace

std::chrono::milliseconds lockWait()
{
    return currentLockWait();
}

void setLockWait(std::chrono::milliseconds wait)
{
    currentLockWait() = wait;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    for (sqlite3_stmt *s : std::as_const(m_cache)) {
        forgetColumns(s);
        sqlite3_finalize(s);
    }
    m_cache.clear();
    for (sqlite3_stmt *s : std::as_const(m_idleCursors))
        sqlite3_finalize(s);
    m_idleCursors.clear();
    m_queryCache.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_depth = 0;
    if (!m_snapshotFolder.isEmpty()) {
        QDir(m_snapshotFolder).removeRecursively();
        m_snapshotFolder.clear();
    }
}

std::unique_ptr<Database> Database::create(const QString &path, const QString &password)
{
    return openFile(path, password, true);
}

std::unique_ptr<Database> Database::open(const QString &path, const QString &password)
{
    return openFile(path, password, false);
}

std::unique_ptr<Database> Database::openFile(const QString &path, const QString &password, bool create)
{
    const QFileInfo info = checkedPath(path, create);

    std::unique_ptr<Database> db(new Database);
    db->m_path = info.absoluteFilePath();
    // A file this user may not write is read from a copy of its own: beside
    // the file the engine would leave side files that later block its owner,
    // and a file in the write-ahead mode could not be read at all.
    QString opened = db->m_path;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (!create && (!fileWritable(db->m_path) || !folderWritable(db->m_path))) {
        opened = snapshotOf(db->m_path, db->m_snapshotFolder);
        flags = SQLITE_OPEN_READONLY;
    }
    db->m_db = connectTo(opened, flags, path, create);
    // Set before the first read: a file that another program is writing answers
    // "busy" at once without it, which would read as a wrong password.
    db->applyLockWait();
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db->m_db, key.constData(), key.size()) != SQLITE_OK)
        refuseFile(*db, create, err::NotAValidPassword, path, QStringLiteral("key refused"));
    const int rc = execRaw(db->m_db, "SELECT count(*) FROM sqlite_master");
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db->m_db));
    // Our key opened the first page, but a page the schema needs was cut off
    // in its middle: however the engine words that, the file is cut short.
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_NOTADB && (rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED &&
        !create && QFileInfo(path).size() % kSmallestPage != 0)
        refuseFile(*db, create, err::FileTruncated, path, detail);
    if (const int fault = firstReadFault(rc, db->m_db, path, password)) {
        // The copy fitted, the side files the engine makes beside it did not:
        // the temporary folder has no room, not the file's disk.
        if (fault == err::DiskFull && !db->m_snapshotFolder.isEmpty()) {
            const int systemError = sqlite3_system_errno(db->m_db);
            const QString temporary = QFileInfo(db->m_snapshotFolder).absolutePath();
            const QString file = db->m_path;
            db->close();
            refuseTemporaryFolder(file, temporary, files::systemReason(systemError == EDQUOT ? EDQUOT : ENOSPC));
        }
        refuseFile(*db, create, fault, path, detail);
    }
    if (!create) {
        // A copy cut short still opens while the pages it lost are not read: the
        // file's own page count tells.
        const qint64 pageSize = pragmaValue(db->m_db, "PRAGMA page_size");
        const qint64 pages = pragmaValue(db->m_db, "PRAGMA page_count");
        if (pagesMissing(path, pages, pageSize))
            refuseFile(*db, create, err::FileTruncated, path,
                       QStringLiteral("%1 bytes, %2 pages of %3 claimed")
                           .arg(QFileInfo(path).size())
                           .arg(pages)
                           .arg(pageSize));
    }
    db->m_readOnly =
        !db->m_snapshotFolder.isEmpty() || sqlite3_db_readonly(db->m_db, "main") == 1 || !folderWritable(db->m_path);
    try {
        db->runPlain(QStringLiteral("PRAGMA foreign_keys = ON"));
        // The first page is written at once, with our key: a new file is an
        // encrypted database from the start, never an empty file.
        if (create)
            db->runPlain(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    } catch (...) {
        db->close();
        if (create)
            QFile::remove(db->m_path);
        throw;
    }
    return db;
}

bool Database::useWriteAheadLog()
{
    if (m_readOnly)
        return false;
    // Every commit is written on into the file as soon as no reader holds it
    // back: a copy of the file alone, taken while the program waits, is whole.
    runPlain(QStringLiteral("PRAGMA wal_autocheckpoint = 1"));
    if (selectUncached(QStringLiteral("PRAGMA journal_mode"))
            .field(0)
            .toString()
            .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return true;
    // The switch needs the file alone for a moment; a program that reads it
    // now is not waited for.
    sqlite3_busy_timeout(m_db, 0);
    bool switched = false;
    try {
        switched = selectUncached(QStringLiteral("PRAGMA journal_mode = WAL"))
                       .field(0)
                       .toString()
                       .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    } catch (const AppError &e) {
        if (e.number != err::FileInUse) {
            applyLockWait();
            throw;
        }
    }
    applyLockWait();
    return switched;
}

std::unique_ptr<Database> Database::openPlain(const QString &path, Access access)
{
    return openPlainFile(path, access, false);
}

std::unique_ptr<Database> Database::createPlain(const QString &path)
{
    return openPlainFile(path, Access::ReadWrite, true);
}

std::unique_ptr<Database> Database::openPlainFile(const QString &path, Access access, bool create)
{
    const QFileInfo info = checkedPath(path, create);

    std::unique_ptr<Database> db(new Database);
    db->m_path = info.absoluteFilePath();
    const int flags =
        access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    db->m_db = connectTo(db->m_path, flags, path, create);
    // Before the first read: another program writing the file is waited for.
    db->applyLockWait();
    const int rc = execRaw(db->m_db, "SELECT count(*) FROM sqlite_master");
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db->m_db));
    if (const int fault = firstReadFault(rc, db->m_db, path, QString()))
        refuseFile(*db, create, fault, path, detail);
    if (!create && isTruncated(path, QString()))
        refuseFile(*db, create, err::FileTruncated, path, QStringLiteral("shorter than the pages it claims"));
    db->m_readOnly =
        access == Access::ReadOnly || sqlite3_db_readonly(db->m_db, "main") == 1 || !folderWritable(db->m_path);
    // No pragma of ours: the file keeps the rules of the program that made it.
    // A new file gets its first page at once, so it is a database from the start.
    if (create) {
        try {
            db->runPlain(QStringLiteral("PRAGMA user_version = 0"));
        } catch (...) {
            db->close();
            QFile::remove(db->m_path);
            throw;
        }
    }
    return db;
}

bool Database::hasQueryTable()
{
    return !select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'MSysQueryDefs'"), {})
                .eof();
}

void Database::ensureQueryTable()
{
    runPlain(QStringLiteral("CREATE TABLE IF NOT EXISTS MSysQueryDefs (Name TEXT NOT NULL COLLATE NOCASE "
                            "PRIMARY KEY, SQL TEXT NOT NULL)"));
}

void Database::applyLockWait()
{
    m_lockWait = lockWait();
    sqlite3_busy_timeout(m_db, static_cast<int>(m_lockWait.count()));
}

void Database::runPlain(const QString &sql)
{
    if (m_lockWait != lockWait())
        applyLockWait();
    const QByteArray text = sql.toUtf8();
    const char *tail = text.constData();
    while (tail && *tail) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, -1, &stmt, &tail) != SQLITE_OK)
            fail(sql);
        if (!stmt)
            continue; // blanks or a comment
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            fail(sql);
        }
        m_affected = sqlite3_changes(m_db);
        sqlite3_finalize(stmt);
    }
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    if (!m_db)
        raise(err::InvalidArgument, QStringLiteral("database closed"));
    if (m_lockWait != lockWait())
        applyLockWait();
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return *it;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        fail(sql);
    }
    m_cache.insert(sql, stmt);
    return stmt;
}

sqlite3_stmt *Database::takeCursorStatement(const QString &sql)
{
    return m_idleCursors.take(sql);
}

void Database::keepCursorStatement(const QString &sql, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    // One kept per text; a second cursor of the same text that ran meanwhile ends here.
    if (!m_db || m_idleCursors.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    m_idleCursors.insert(sql, stmt);
}

void Database::bindAll(sqlite3_stmt *stmt, const QVariantList &values)
{
    detail::bindValues(stmt, values);
}

Recordset Database::collect(sqlite3_stmt *stmt, const QString &sql)
{
    const bool cached = m_cache.value(sql) == stmt;
    Recordset rs;
    // Named after the first step: a statement the engine prepares anew there
    // for a changed schema may have other columns.
    int rc = sqlite3_step(stmt);
    const std::shared_ptr<const detail::ColumnNames> named =
        cached ? columnsOf(stmt) : std::make_shared<const detail::ColumnNames>(detail::columnNames(stmt));
    const detail::ColumnNames &columns = *named;
    rs.m_names = columns.names;
    rs.m_index = columns.index;
    const int count = static_cast<int>(rs.m_names.size());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        std::vector<QVariant> row(count);
        for (int c = 0; c < count; ++c)
            row[c] = detail::cellValue(stmt, c, columns.isDate[c]);
        rs.m_rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        fail(sql);
    }
    sqlite3_reset(stmt);
    rs.m_pos = 0;
    return rs;
}

Recordset Database::selectUncached(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        fail(sql);
    }
    struct Finalizer {
        sqlite3_stmt *s;
        ~Finalizer() { sqlite3_finalize(s); }
    } guard{stmt};
    return collect(stmt, sql);
}

Recordset Database::select(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *stmt = prepare(sql);
    sqlite3_clear_bindings(stmt);
    bindAll(stmt, values);
    return collect(stmt, sql);
}

int Database::run(const QString &sql, const QVariantList &values, bool failOnError)
{
    sqlite3_stmt *stmt = prepare(sql);
    sqlite3_clear_bindings(stmt);
    bindAll(stmt, values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        m_affected = 0;
        if (failOnError || (rc & 0xFF) != SQLITE_CONSTRAINT)
            fail(sql);
        return 0;
    }
    m_affected = sqlite3_changes(m_db);
    sqlite3_reset(stmt);
    return m_affected;
}

Recordset Database::openRecordset(const QString &sql)
{
    return select(sql, {});
}

Recordset Database::openRecordset(const QString &sql, const QVariantList &values)
{
    return select(sql, values);
}

int Database::execute(const QString &sql, bool failOnError)
{
    if (!m_db)
        raise(err::InvalidArgument, QStringLiteral("database closed"));
    try {
        runPlain(sql);
    } catch (const AppError &e) {
        m_affected = 0;
        const bool constraint = e.number == err::DuplicateKey || e.number == err::RelatedRecordsExist ||
                                e.number == err::RelatedRecordRequired || e.number == err::FieldRequired ||
                                e.number == err::ZeroLengthNotAllowed || e.number == err::FieldTooSmall ||
                                e.number == err::NumericFieldOverflow;
        if (failOnError || !constraint)
            throw;
    }
    return m_affected;
}

int Database::execute(const QString &sql, const QVariantList &values, bool failOnError)
{
    return run(sql, values, failOnError);
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// Every engine refusal becomes its number here and nowhere else. The user reads
// the German text of the number; the engine's own words and the statement go
// into the detail.
void Database::fail(const QString &sql)
{
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const QString detail = message + QStringLiteral(" [") + sql.simplified().left(200) + QLatin1Char(']');
    // "NOT NULL constraint failed: Table.Field" names the field; a unique index
    // over several fields names them all, the first one stands for them.
    auto failedField = [&message] {
        const qsizetype at = message.indexOf(QLatin1String("failed: "));
        return at < 0 ? QString() : message.mid(at + 8).section(QLatin1Char(','), 0, 0).trimmed();
    };
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        raise(err::DuplicateKey, detail, failedField());
    case SQLITE_CONSTRAINT_NOTNULL:
        raise(err::FieldRequired, detail, failedField());
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        const QString kind = firstWord(sql);
        if (kind == QLatin1String("DELETE"))
            raise(err::RelatedRecordsExist, detail);
        if (kind == QLatin1String("UPDATE")) {
            // A key that other rows refer to is changed: refused for the referring rows' sake.
            static const QRegularExpression tableRe(QStringLiteral("^\\s*UPDATE\\s+\\[?(\\w+)\\]?"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const QString table = tableRe.match(sql).captured(1);
            const qsizetype set = sql.indexOf(QLatin1String("SET"), 0, Qt::CaseInsensitive);
            qsizetype where = sql.indexOf(QLatin1String("WHERE"), set, Qt::CaseInsensitive);
            const QString assignments = sql.mid(set, where < 0 ? -1 : where - set);
            bool keyChanged = false;
            for (const QString &child : tableNames()) {
                Recordset fks = selectUncached(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoteId(child)));
                for (; !fks.eof(); fks.moveNext()) {
                    if (fks.field(QStringLiteral("table")).toString().compare(table, Qt::CaseInsensitive) != 0)
                        continue;
                    const QString column = fks.field(QStringLiteral("to")).toString();
                    const QRegularExpression assign(
                        QStringLiteral("\\b%1\\]?\\s*=").arg(QRegularExpression::escape(column)),
                        QRegularExpression::CaseInsensitiveOption);
                    if (assign.match(assignments).hasMatch())
                        keyChanged = true;
                }
            }
            raise(keyChanged ? err::RelatedRecordsExist : err::RelatedRecordRequired, detail);
        }
        raise(err::RelatedRecordRequired, detail);
    }
    case SQLITE_CONSTRAINT_CHECK: {
        // Our CHECK constraints are named "<rule>:<Table>.<Field>".
        const QString name = failedField();
        if (name.startsWith(QLatin1String("zls:")))
            raise(err::ZeroLengthNotAllowed, detail, name.mid(4));
        if (name.startsWith(QLatin1String("len:")))
            raise(err::FieldTooSmall, detail, name.mid(4));
        if (name.startsWith(QLatin1String("rng:")))
            raise(err::NumericFieldOverflow, detail, name.mid(4));
        raise(err::Generic, detail);
    }
    default:
        break;
    }
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(err::FileInUse, detail);
    case SQLITE_READONLY:
        raise(err::DatabaseReadOnly, detail);
    case SQLITE_CANTOPEN:
        // The journal beside the file cannot be made: a folder we may not write.
        raise(m_readOnly ? err::DatabaseReadOnly : err::PathFileAccess, detail);
    case SQLITE_FULL:
        raise(err::DiskFull, detail);
    case SQLITE_CORRUPT:
        raise(err::DatabaseDamaged, detail);
    case SQLITE_NOTADB:
        raise(err::NotAValidPassword, detail);
    case SQLITE_IOERR:
        raise(err::PathFileAccess, detail);
    default:
        break;
    }
    if (message.startsWith(QLatin1String("no such table")))
        raise(err::TableNotFound, detail);
    if (message.startsWith(QLatin1String("no such column")))
        raise(err::TooFewParameters, detail);
    if (message.contains(QLatin1String("syntax error")))
        raise(err::SyntaxError, detail);
    raise(err::Generic, detail);
}

// ---- stored queries ----

QueryDef Database::queryDef(const QString &name)
{
    const QString key = name.toLower();
    auto it = m_queryCache.find(key);
    if (it != m_queryCache.end())
        return *it;
    if (!hasQueryTable())
        raise(err::ItemNotFound, name);
    Recordset rs = select(QStringLiteral("SELECT Name, SQL FROM MSysQueryDefs WHERE Name = ?1"), {name});
    if (rs.eof())
        raise(err::ItemNotFound, name);
    QueryDef q;
    q.m_db = this;
    q.m_name = rs.field(0).toString();
    q.m_sql = rs.field(1).toString();
    ParsedQuery parsed = parseQuery(q.m_sql);
    q.m_params = std::move(parsed.parameters);
    q.m_runSql = std::move(parsed.sql);
    m_queryCache.insert(key, q);
    return q;
}

bool Database::hasQueryDef(const QString &name)
{
    if (!hasQueryTable())
        return false;
    return !select(QStringLiteral("SELECT 1 FROM MSysQueryDefs WHERE Name = ?1"), {name}).eof();
}

QStringList Database::queryDefNames()
{
    QStringList names;
    if (!hasQueryTable())
        return names;
    Recordset rs = select(QStringLiteral("SELECT Name FROM MSysQueryDefs ORDER BY rowid"), {});
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(0).toString();
    return names;
}

void Database::createQueryDef(const QString &name, const QString &sql)
{
    if (name.isEmpty())
        raise(err::InvalidArgument, QStringLiteral("query name"));
    parseQuery(sql); // refuses a broken PARAMETERS clause
    ensureQueryTable();
    m_queryCache.remove(name.toLower());
    run(QStringLiteral("DELETE FROM MSysQueryDefs WHERE Name = ?1"), {name}, true);
    run(QStringLiteral("INSERT INTO MSysQueryDefs (Name, SQL) VALUES (?1, ?2)"), {name, sql}, true);
}

void Database::deleteQueryDef(const QString &name)
{
    m_queryCache.remove(name.toLower());
    if (!hasQueryTable() || run(QStringLiteral("DELETE FROM MSysQueryDefs WHERE Name = ?1"), {name}, true) == 0)
        raise(err::ItemNotFound, name);
}

// ---- schema facts ----

QStringList Database::tableNames()
{
    QStringList names;
    Recordset rs = select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite~_%' ESCAPE '~' AND name NOT LIKE 'MSys%' ORDER BY rowid"),
                          {});
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(0).toString();
    return names;
}

QStringList Database::fieldNames(const QString &table)
{
    QStringList names;
    Recordset rs = selectUncached(QStringLiteral("PRAGMA table_info(%1)").arg(quoteId(table)));
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(QStringLiteral("name")).toString();
    return names;
}

bool Database::tableExists(const QString &table)
{
    return !select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                   {table})
                .eof();
}

bool Database::fieldExists(const QString &table, const QString &field)
{
    return fieldNames(table).contains(field, Qt::CaseInsensitive);
}

// ---- transactions ----

void Database::beginTrans(Lock lock)
{
    if (m_depth == 0)
        runPlain(lock == Lock::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                 : lock == Lock::Write   ? QStringLiteral("BEGIN IMMEDIATE")
                                         : QStringLiteral("BEGIN"));
    else
        run(QStringLiteral("SAVEPOINT sp%1").arg(m_depth), {}, true); // prepared once: bulk runs take one per record
    ++m_depth;
}

void Database::commitTrans()
{
    if (m_depth == 0)
        raise(err::NoTransaction);
    if (m_depth == 1)
        runPlain(QStringLiteral("COMMIT"));
    else
        run(QStringLiteral("RELEASE sp%1").arg(m_depth - 1), {}, true);
    --m_depth;
}

void Database::rollback()
{
    if (m_depth == 0)
        raise(err::NoTransaction);
    --m_depth;
    if (m_depth == 0) {
        if (!sqlite3_get_autocommit(m_db))
            runPlain(QStringLiteral("ROLLBACK"));
    } else {
        runPlain(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(m_depth));
    }
    m_queryCache.clear(); // stored queries written inside may be gone
}

} // namespace dao

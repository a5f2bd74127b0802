#include "platform/dao/maintenance.h"

#include <QDir>

namespace dao {

namespace {

QString quoteId(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

[[noreturn]] void damaged(const QString &path, const QString &detail)
{
    throw AppError(err::DatabaseDamaged, QStringLiteral("DAO"),
                   describeError(err::DatabaseDamaged) + QStringLiteral(" (") + QDir::toNativeSeparators(path) +
                       QLatin1Char(')'),
                   detail);
}

} // namespace

QStringList integrityProblems(Database &db)
{
    QStringList problems;
    try {
        // The first findings tell enough; a badly damaged file yields thousands.
        Recordset rs = db.openRecordset(QStringLiteral("PRAGMA integrity_check(20)"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString line = rs.field(0).toString();
            if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                problems << line;
        }
    } catch (const AppError &e) {
        if (e.number == err::FileInUse)
            throw;
        damaged(db.path(), e.detail);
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

QString temporaryPath(const QString &path)
{
    return path + QLatin1String("_new");
}

QStringList rebuildFile(Database &file, Rebuild mode)
{
    Database *db = &file;
    const QString path = db->path();
    if (db->isReadOnly())
        raise(err::DatabaseReadOnly, QDir::toNativeSeparators(path));
    const QStringList problems = integrityProblems(*db);
    if (!problems.isEmpty()) {
        if (mode == Rebuild::Compact)
            damaged(path, problems.join(QStringLiteral("; ")));
        // Indexes are built again from the rows: what a damaged index held is
        // of no account. Rows that break a unique rule refuse the rebuild.
        try {
            Transaction transaction(*db, Lock::Exclusive);
            db->execute(QStringLiteral("REINDEX"));
            transaction.commit();
        } catch (const AppError &e) {
            if (e.number == err::FileInUse || e.number == err::DiskFull || e.number == err::DatabaseReadOnly)
                throw;
            damaged(path, e.detail);
        }
        const QStringList left = integrityProblems(*db);
        if (!left.isEmpty())
            damaged(path, left.join(QStringLiteral("; ")));
    }
    // The engine builds the compacted copy aside (in memory) and writes it back
    // into the file's own pages inside one journaled transaction that holds the
    // file exclusively: no other program reads a half-written file, none keeps
    // a replaced one open.
    db->execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    db->execute(QStringLiteral("VACUUM"));
    return problems;
}

} // namespace dao

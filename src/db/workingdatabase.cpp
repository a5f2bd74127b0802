#include "db/workingdatabase.h"

#include "db/fieldlabels.h"
#include "db/schema.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"

#include <QDir>
#include <memory>

namespace {

std::unique_ptr<dao::Database> &ownedDatabase()
{
    static std::unique_ptr<dao::Database> db;
    return db;
}

} // namespace

dao::Database &workingDatabase()
{
    if (!gDatenbank)
        throw AppError(err::ObjectNotSet, appTitle(), QStringLiteral("Objektvariable nicht festgelegt"));
    return *gDatenbank;
}

dao::QueryDef storedQuery(const char *name)
{
    return workingDatabase().queryDef(QString::fromLatin1(name));
}

bool workingDatabaseFree()
{
    return !gDatenbank || gDatenbank->transactionDepth() == 0;
}

std::unique_ptr<dao::Database> openProgramDatabase(const QString &path, PageCheck check)
{
    installFieldLabels();
    std::unique_ptr<dao::Database> db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    const QString shown = QStringLiteral(" (") + QDir::toNativeSeparators(path) + QLatin1Char(')');
    const auto damaged = [&](const QString &finding) {
        return AppError(err::DatabaseDamaged, QStringLiteral("DAO"), dao::describeError(err::DatabaseDamaged) + shown,
                        finding);
    };

    // Our key opens it, but a file of ours has every table of a new file: a
    // file left half-made by a crash, or another program's, is never written to.
    // The schema is read from pages of its own: one that fails to read here,
    // other than for another program's lock, is damage of the file.
    QStringList have;
    try {
        have = db->tableNames();
    } catch (const AppError &e) {
        if (e.number == err::FileInUse || e.number == err::DiskFull)
            throw;
        throw damaged(e.detail.isEmpty() ? e.description : e.detail);
    }
    for (QString &name : have)
        name = name.toLower();
    QStringList missing;
    for (const schema::TableDef &table : schema::tables())
        if (!have.contains(table.name.toLower()))
            missing << table.name;
    if (!missing.isEmpty())
        throw AppError(err::InvalidFileFormat, QStringLiteral("DAO"),
                       QStringLiteral("Die Datei ist keine Datenbank von %1.").arg(appTitle()) + shown,
                       QStringLiteral("missing tables: ") + missing.join(QStringLiteral(", ")));

    // Every page is read once and every index held against its rows: damage in
    // the middle of the file shows now, not when a list or a save happens to
    // reach it.
    QString finding;
    try {
        if (check == PageCheck::Whole) {
            dao::Recordset rs = db->openRecordset(QStringLiteral("PRAGMA integrity_check(1)"));
            finding = rs.eof() ? QString() : rs.field(0).toString();
        }
    } catch (const AppError &e) {
        // Another program's lock and a full disk are no damage of the file.
        if (e.number == err::FileInUse || e.number == err::DiskFull)
            throw;
        finding = e.detail.isEmpty() ? e.description : e.detail;
    }
    if (!finding.isEmpty() && finding.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        throw damaged(finding);

    // Another program that writes the file now would make every save of ours
    // wait and fail: say so at once. One that only reads it is no hindrance.
    if (!db->isReadOnly()) {
        dao::Transaction probe(*db, dao::Lock::Write);
        probe.rollback();
        // From now on readers and this program no longer wait for one another;
        // a file that another program still reads the old way switches at a
        // later opening. Only a file found sound is changed.
        if (check != PageCheck::Skipped)
            db->useWriteAheadLog();
    }
    // Room for the pages of a large event: with the engine's default of 2 MB
    // the list of a race of 25,000 finishers is sorted through files, and a
    // run over all races grows dearer per entry than one over a few.
    db->execute(QStringLiteral("PRAGMA cache_size = -16384"));
    return db;
}

void openWorkingDatabase(PageCheck check)
{
    closeWorkingDatabase();
    ownedDatabase() = openProgramDatabase(gDatenbankPfad, check);
    gDatenbank = ownedDatabase().get();
}

void closeWorkingDatabase()
{
    if (gDatenbank && gDatenbank == ownedDatabase().get())
        gDatenbank = nullptr;
    ownedDatabase().reset();
}

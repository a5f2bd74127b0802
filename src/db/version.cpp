/*
 * Reads and writes the version record through stored queries; insert and update bind the same
 * three parameters in one shared helper.
 */
#include "db/version.h"

namespace {

void runVersionQuery(dao::Database &db, const QString &name, const VersionRecord &version)
{
    dao::QueryDef q = db.queryDef(name);
    q.setParameter(QStringLiteral("iVER_Database"), version.VER_Database);
    q.setParameter(QStringLiteral("iVER_SQLQueries"), version.VER_SQLQueries);
    q.setParameter(QStringLiteral("iVER_GenDate"), version.VER_GenDate);
    q.execute(true);
}

} // namespace

bool DB_GetVersion(dao::Database &db, VersionRecord &version)
{
    dao::Recordset rs = db.queryDef(QStringLiteral("pS_Version")).openRecordset();
    // An empty table leaves the record untouched, so DB_UpgradeSchema can preset 1.0 and the
    // current time and then insert that same record.
    if (rs.eof())
        return false;
    version.VER_Database = rs.field(QStringLiteral("VER_Database")).toDouble();
    version.VER_SQLQueries = rs.field(QStringLiteral("VER_SQLQueries")).toDouble();
    version.VER_GenDate = rs.field(QStringLiteral("VER_GenDate")).toDateTime();
    return true;
}

void DB_InsertVersion(dao::Database &db, const VersionRecord &version)
{
    runVersionQuery(db, QStringLiteral("pI_Version"), version);
}

void DB_UpdateVersion(dao::Database &db, const VersionRecord &version)
{
    // The date is bound here too, so the record must carry the one DB_GetVersion read for it to be
    // kept.
    runVersionQuery(db, QStringLiteral("pU_Version"), version);
}

#pragma once

#include "platform/dao/dao.h"

#include <QDateTime>

// The one row of table Version: schema version, stored-query version, first written.
struct VersionRecord {
    double VER_Database = 0;
    double VER_SQLQueries = 0;
    QDateTime VER_GenDate;
};

// True when Version has a row; the first row is then copied into version.
// Engine failures pass to the caller.
bool DB_GetVersion(dao::Database &db, VersionRecord &version);
void DB_InsertVersion(dao::Database &db, const VersionRecord &version);
// Sets every row of Version to the record's values.
void DB_UpdateVersion(dao::Database &db, const VersionRecord &version);

#pragma once

#include "core/logsink.h"
#include "platform/dao/dao.h"

#include <QString>
#include <functional>
#include <memory>

// The file made by the last successful DB_CreateDatabase of this run; it stays
// open until the program ends. Creation never touches gDatenbank.
inline std::unique_ptr<dao::Database> gDatenbankNeu;

// Makes a new database file at path: its tables, indexes, relations, the stored
// queries and the version row 1.0. All or nothing, on disk too: the file is
// built in one transaction beside the target (dao::temporaryPath, a leftover of
// an earlier crash removed first) and takes the target's name only when
// complete; a failure or a crash leaves nothing at path. A refused path or any
// failure reports "Datenbank konnte nicht erstellt werden!" and returns False.
// progress receives ">>>name<<<" per stored query (see CreateQueryDefs).
bool DB_CreateDatabase(const QString &path, const std::function<void(const QString &)> &progress = {},
                       LogSink &report = userMessages());

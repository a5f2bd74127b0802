#pragma once

// A benchmark's own database file: created with today's schema and opened as
// the program opens its working file (openProgramDatabase: checked, then in
// the write-ahead mode), so a save costs what it costs in real use.

#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace bench {

// A new database file at path, opened as the program's working file.
inline std::unique_ptr<dao::Database> createProgramFile(const QString &path)
{
    if (!DB_CreateDatabase(path))
        throw std::runtime_error("cannot create the benchmark database");
    gDatenbankNeu.reset();
    std::unique_ptr<dao::Database> db = openProgramDatabase(path, PageCheck::Whole);
    DB_UpgradeSchema(*db);
    return db;
}

// Makes a benchmark's database the working one, with the settings store beside
// its file: an executable with databases of several benchmarks takes each back
// before its benchmarks run, whatever ran before them.
inline void useBenchDatabase(dao::Database &db)
{
    const QString folder = QFileInfo(db.path()).dir().filePath(QStringLiteral("settings"));
    if (settings::storeFolder() != folder)
        settings::setStoreFolder(folder);
    gDatenbank = &db;
}

// A new database file in the folder with the settings store beside it, made
// the working database.
inline std::unique_ptr<dao::Database> openBenchDatabase(const QTemporaryDir &dir)
{
    settings::setStoreFolder(dir.filePath(QStringLiteral("settings")));
    std::unique_ptr<dao::Database> db = createProgramFile(dir.filePath(QStringLiteral("Merix.mdb")));
    useBenchDatabase(*db);
    return db;
}

} // namespace bench

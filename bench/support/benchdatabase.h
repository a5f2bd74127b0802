#pragma once

// A benchmark's own database file: created in the given folder with the
// settings store beside it, brought to today's schema and made the working
// database.

#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace bench {

inline std::unique_ptr<dao::Database> openBenchDatabase(const QTemporaryDir &dir)
{
    settings::setStoreFolder(dir.filePath(QStringLiteral("settings")));
    const QString path = dir.filePath(QStringLiteral("Merix.mdb"));
    if (!DB_CreateDatabase(path))
        throw std::runtime_error("cannot create the benchmark database");
    gDatenbankNeu.reset();
    std::unique_ptr<dao::Database> db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    DB_UpgradeSchema(*db);
    gDatenbank = db.get();
    return db;
}

} // namespace bench

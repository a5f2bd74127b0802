#include "TestDatabase.h"

#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "platform/base/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Built once per test program through DB_CreateDatabase; every fixture starts
// from a copy of it, which keeps the tests quick.
QString templateFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = dir.filePath(QStringLiteral("Template.mdb"));
        // Creation writes settings; they must not leak into the test that happens
        // to build the template first.
        const QString testSettings = settings::storeFolder();
        settings::setStoreFolder(dir.filePath(QStringLiteral("settings")));
        const bool created = DB_CreateDatabase(candidate);
        settings::setStoreFolder(testSettings);
        if (!created)
            throw std::runtime_error("DB_CreateDatabase failed for the test template");
        gDatenbankNeu.reset();
        path = candidate;
    }
    return path;
}

// The template after the start-up upgrade, built once from the created one.
QString upgradedTemplateFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = dir.filePath(QStringLiteral("Upgraded.mdb"));
        if (!QFile::copy(templateFile(), candidate))
            throw std::runtime_error("cannot copy the test template");
        auto db = dao::Database::open(candidate, QString::fromLatin1(dao::kPassword));
        DB_UpgradeSchema(*db);
        path = candidate;
    }
    return path;
}

} // namespace

TestDatabase::TestDatabase(Schema schema)
{
    m_path = m_folder.file(QStringLiteral("Merix.mdb"));
    if (!QFile::copy(schema == Schema::Upgraded ? upgradedTemplateFile() : templateFile(), m_path))
        throw std::runtime_error("cannot copy the test database");
    m_db = dao::Database::open(m_path, QString::fromLatin1(dao::kPassword));
    m_previous = gDatenbank;
    m_previousPath = gDatenbankPfad;
    gDatenbank = m_db.get();
    gDatenbankPfad = m_path;
}

TestDatabase::~TestDatabase()
{
    gDatenbank = m_previous;
    gDatenbankPfad = m_previousPath;
    m_db.reset();
}

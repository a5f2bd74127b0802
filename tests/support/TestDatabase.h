#pragma once

#include "TempFolder.h"
#include "platform/dao/dao.h"

#include <QString>
#include <memory>

// A fresh database file, made through DB_CreateDatabase, in its own temporary
// program folder (with private settings), opened with the program password as
// gDatenbank for the lifetime of the object. gDatenbank and gDatenbankPfad are
// restored afterwards. Link with the db library (tests/support does).
class TestDatabase {
public:
    // Created: the file as DB_CreateDatabase leaves it (schema 1.0).
    // Upgraded: then brought to 1.4 by the start-up upgrade (DB_UpgradeSchema).
    enum class Schema { Created, Upgraded };

    explicit TestDatabase(Schema schema = Schema::Created);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    dao::Database &db() { return *m_db; }
    dao::Database *operator->() { return m_db.get(); }
    QString path() const { return m_path; }
    TempFolder &folder() { return m_folder; }

private:
    TempFolder m_folder;
    QString m_path;
    std::unique_ptr<dao::Database> m_db;
    dao::Database *m_previous = nullptr;
    QString m_previousPath;
};

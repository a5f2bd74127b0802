#pragma once

#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

#include <functional>

// A bulk run of records (an import, a booking, a download, a series export):
// the run in one transaction, each record in a savepoint of its own, so a
// record rolled back takes nothing of the others with it and the run goes on.
// A run destroyed before its commit rolls back whole.
class RecordRun {
public:
    explicit RecordRun(dao::Database &db, dao::Lock lock = dao::Lock::Deferred) : m_db(db), m_run(db, lock) {}

    // One record: kept when book answers true; rolled back when it answers
    // false or throws, and what it throws passes on.
    bool record(const std::function<bool()> &book);
    // The same, except that an error refusing the record's own values
    // (refusesTheRecord) is told to refused, after the rollback, and answers
    // false; other errors pass on.
    bool record(const std::function<bool()> &book, const std::function<void(const AppError &)> &refused);

    void commit() { m_run.commit(); }

private:
    dao::Database &m_db;
    dao::Transaction m_run;
};

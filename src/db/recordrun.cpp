/*
 * Runs one record's work in a nested transaction.
 */
#include "db/recordrun.h"

#include "core/logsink.h"

bool RecordRun::record(const std::function<bool()> &book)
{
    dao::Transaction one(m_db);
    // Leaving without the commit, by false or by an exception, rolls back.
    if (!book())
        return false;
    one.commit();
    return true;
}

bool RecordRun::record(const std::function<bool()> &book, const std::function<void(const AppError &)> &refused)
{
    try {
        return record(book);
    } catch (const AppError &e) {
        // The savepoint has already ended when this handler runs.
        if (!refusesTheRecord(e))
            throw;
        refused(e);
        return false;
    }
}

/*
 * Looks a row up, updates or inserts it and hands back its key, while reportingFailures turns an
 * AppError thrown by a routine into a report and False.
 */
#include "db/findorcreate.h"

#include "db/getters.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"

bool findOrCreate(const FindOrCreate &how, qint32 &key, LogSink &report)
{
    const dao::Recordset found = how.lookUp();
    if (!found.eof()) {
        const qint32 foundKey = keyField(found, how.keyField);
        if (!how.keyAfterUpdate)
            key = foundKey;
        if (how.update && how.update(found, foundKey).execute() == 0) {
            report.report(Report::refusal(
                how.notChangedText.isEmpty() ? QStringLiteral("-E- Kann %1: %2 nicht ändern!").arg(how.entity, how.name)
                                             : how.notChangedText,
                ui::OkOnly));
            return false;
        }
        key = foundKey;
        return true;
    }
    if (how.insert().execute() == 0) {
        report.report(
            Report::refusal(QStringLiteral("-E- Kann %1: %2 nicht einfügen!").arg(how.entity, how.name), ui::OkOnly));
        return false;
    }
    // The key is read by a second look-up, so lookUp must find the row that insert has just
    // stored. A failed insert leaves key as it was.
    key = keyField(how.lookUp(), how.keyField);
    return true;
}

bool reportingFailures(const QString &procedure, LogSink &report, const std::function<bool()> &routine)
{
    try {
        return routine();
    } catch (const AppError &e) {
        // Exceptions of other types are not caught here.
        report.report(Report::failure(e, procedure));
        return false;
    }
}

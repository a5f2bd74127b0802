#pragma once

#include "core/logsink.h"
#include "platform/dao/dao.h"

#include <QString>
#include <functional>

// The one shape of the insert-or-update routines: find the row by its natural
// key; found, rewrite it (when the routine rewrites) or take it as it is; not
// found, insert it and read its key from the row found again.
struct FindOrCreate {
    // In the reports: "-E- Kann <entity>: <name> nicht einfügen!" / "… nicht ändern!".
    QString entity;
    QString name;
    const char *keyField = nullptr;
    std::function<dao::Recordset()> lookUp;
    // The insert with its parameters set.
    std::function<dao::QueryDef()> insert;
    // The update of the found row (given with its key), parameters set; none
    // takes a found row as it is.
    std::function<dao::QueryDef(const dao::Recordset &found, qint32 key)> update = {};
    // Replaces the "… nicht ändern!" report where a routine has its own text.
    QString notChangedText = {};
    // A found row's key is handed back before its update, so also when the
    // update fails; with keyAfterUpdate only once the update stored it.
    bool keyAfterUpdate = false;
};

// True with the row's key in key. A write that stores or changes no row is
// reported (a window shows the message) and answers False. Database errors pass
// to the caller.
bool findOrCreate(const FindOrCreate &how, qint32 &key, LogSink &report = userMessages());

// Runs a routine that reports its own failures: an AppError is reported under
// the routine's name (a window shows the common error dialog) and the answer is
// False.
bool reportingFailures(const QString &procedure, LogSink &report, const std::function<bool()> &routine);
// The same for a window's call: reported to the user.
inline bool reportingFailures(const QString &procedure, const std::function<bool()> &routine)
{
    return reportingFailures(procedure, userMessages(), routine);
}

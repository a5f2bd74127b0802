#pragma once

#include "core/logsink.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Find-or-create of the event structure by natural key. Each answers True and
// hands the row's key back through its key argument; a write that stores or
// changes no row reports "-E- Kann …" to report and answers False.
// CheckVeranstaltung, CheckLauf, DB_CheckDisziplin and DB_CheckMannschaft report
// a database error there too (a window shows the common error dialog) and answer
// False; DB_CheckAltersklasse lets it pass to the caller.

// Found by the trimmed name and the place "postcode/place": name, place, date,
// club and layout are rewritten. Events of the name at other places stay as
// they are; a new one made beside them is reported as an information naming
// it and their places. The layout is "Default Urkunde" (created when missing). The date is read in the
// forms dd.MM.yyyy, d.M.yyyy or yyyy-MM-dd, optionally followed by a time; a
// blank date stores none.
bool CheckVeranstaltung(const QString &name, const QString &dateText, const QString &postcode, const QString &place,
                        qint32 veRef, qint32 &vaRef, LogSink &report = userMessages());

// Found by name and event: left as it is.
bool CheckLauf(const QString &name, qint32 vaRef, qint32 autoStartNr, qint32 startNrFrom, qint32 startNrTo,
               qint32 &laRef, LogSink &report = userMessages());

// Found by race (-1: any race), trimmed description and code: every value is
// rewritten. A blank fee is 0.
bool DB_CheckAltersklasse(const QString &description, const QString &code, const QString &firstYear,
                          const QString &lastYear, const QString &sex, const QString &fee, const QString &sortIndex,
                          const QString &specialCode, const QVariant &recordTime, qint32 laRef, qint32 &klRef,
                          LogSink &report = userMessages());

// Found by class and trimmed description: left as it is.
bool DB_CheckDisziplin(const QString &description, const QString &code, qint32 klRef, qint32 &diRef,
                       LogSink &report = userMessages());

// Found by event and trimmed description: rewritten, with the class added to
// its class list "/12/5/" unless the list holds it already.
bool DB_CheckMannschaft(qint32 vaRef, const QString &description, const QString &classKey, const QString &mode,
                        const QString &memberCount, const QString &sortIndex, const QString &recordTime, qint32 &maRef,
                        LogSink &report = userMessages());

// An event date in one of the fixed forms; nullopt for any other text.
std::optional<QDateTime> parseEventDate(const QString &text);

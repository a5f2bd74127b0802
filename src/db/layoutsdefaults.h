#pragma once

#include "core/logsink.h"

#include <QString>
#include <QVariant>

// Certificate layouts and their lines by natural key, the records every start
// makes sure of, and two value conversions.

// The organiser club's name: heads printed lists and names the default club.
// ensureDefaultRecords fills it from the settings at every start; an empty one
// becomes "Default Verein" there.
inline QString gVeranstalterVerein;

// Found by name: description (trimmed, " " when empty), background, orientation
// and block offsets are rewritten. A write that stores or changes no row
// reports its message and answers False; database errors pass to the caller. An
// empty background is stored as one blank.
bool DB_CheckUrkunde(const QString &name, const QString &description, const QString &background, qint32 orientation,
                     qint32 shiftX, qint32 shiftY, qint32 &ukRef, LogSink &report = userMessages());

// Found by layout and line number: the whole line is rewritten. The colour is
// the decimal text of the colour value; any other text raises AppError 13.
// Empty field and default texts are stored as one blank. Database errors pass
// to the caller.
bool DB_CheckUrkundeZeile(qint32 ukRef, qint32 line, const QString &dbField, const QString &fontName, qint32 bold,
                          qint32 fontSize, const QString &colour, qint32 x, qint32 y, const QString &defaultText,
                          qint32 &ukzRef, LogSink &report = userMessages());

// Creates the layout "Default Urkunde" unless a layout of that name exists. A
// database error is reported under "DB_InsertUrkunde" and the answer is False.
bool DB_InsertUrkunde(const QString &name, LogSink &report = userMessages());

// Makes sure of the layout "Default Urkunde", the club "ohne Verein" and the
// organiser's club, in that order, each found by name; a blank organiser name
// becomes "Default Verein", also in the caller's variable. Reports what it
// could not create and goes on.
void DB_CheckDefaults(QString &organiser, LogSink &report = userMessages());

// The start-up's call: the organiser text from setting Veranstalter of LastUser
// into gVeranstalterVerein, then DB_CheckDefaults on it.
void ensureDefaultRecords(LogSink &report = userMessages());

// An empty value becomes " ", also in the caller's variable.
QString DB_SpaceIfEmpty(QString &value);
// The whole number the value's text begins with (halves to even); 0 for none.
qint32 DB_ValLong(const QVariant &value);

// Keys of the default records, found by name; 0 when there is none. With
// create, a missing "Default Urkunde" is made first (a failure reported to report).
qint32 defaultLayoutKey(bool create = false, LogSink &report = userMessages());
qint32 noClubKey();                                // "ohne Verein"
qint32 organiserClubKey(const QString &organiser); // blank: "Default Verein"
// The name the organiser's club is stored under: "Default Verein" for a blank text.
QString organiserClubName(const QString &organiser);

#pragma once

#include "core/logsink.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// Find-or-create of the event structure by natural key. Each answers True and
// hands the row's key back through its key argument; a write that stores or
// changes no row reports "-E- Kann …" to report and answers False.
// CheckVeranstaltung, CheckLauf, DB_CheckDisziplin and DB_CheckMannschaft report
// a database error there too (a window shows the common error dialog) and answer
// False; DB_CheckAltersklasse lets it pass to the caller.

// An event is known by its name (eventName), its place "postcode/town"
// (placeKey of core/eventnames.h) and its day. Found so, its name, place, date,
// club and layout are rewritten; chosen, the key of another event of the name
// that the user named to take these values, rewrites that one instead (a key
// no longer in the file is refused). Else a new event is made; events of the
// name at other places or days stay as they are. What was done, one sentence
// naming the event ("Die Veranstaltung "Stadtlauf" in 21244/Buchholz am
// 15.05.2027 wurde neu angelegt; …"), is handed back through said, and
// reported as an information where a namesake stays beside a new event or an
// event moved to another place or day. The place is stored trimmed; the layout is "Default
// Urkunde" (created when missing). The date is read in the forms dd.MM.yyyy,
// d.M.yyyy or yyyy-MM-dd, optionally followed by a time; a blank date stores
// none.
bool CheckVeranstaltung(const QString &name, const QString &dateText, const QString &postcode, const QString &place,
                        qint32 veRef, qint32 &vaRef, LogSink &report = userMessages(), qint32 chosen = 0,
                        QString *said = nullptr);

// An event's name and place from outside as they are stored and looked up:
// the white space at their ends gone, whatever its kind (outsideName), so a
// tab or a no-break space makes no second event. A blank name is " ", the
// place postcode and town joined by "/".
QString eventName(const QString &name);
QString eventPlace(const QString &postcode, const QString &town);
// An event's place and day as messages name them: "21244/Buchholz am
// 16.05.2026", "21244/Buchholz ohne Datum".
QString eventPlaceAndDay(const QString &place, const QVariant &date);

// A stored event as the choice of the event to update shows it.
struct StoredEvent {
    qint32 vaRef = 0;
    QString name;
    QString place;
    QVariant date; // Null: none
    // "Die Veranstaltung "Stadtlauf" in 21244/Buchholz am 16.05.2026".
    QString named() const;
};
// The stored events of the name (trimmed, letter case aside). same: the one
// of that place and day (of several, the lowest key). others: the rest, those
// at that place first, then those of that day, then the later days first.
struct EventsOfName {
    std::optional<StoredEvent> same;
    std::vector<StoredEvent> others;
};
EventsOfName eventsOfName(const QString &name, const QString &place, const QVariant &date);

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
// The date text of a downloaded event as stored: Null for a blank text, else
// the date in one of the fixed forms; nullopt for a text that is no date.
std::optional<QVariant> eventDateValue(const QString &text);

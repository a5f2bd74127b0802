#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Reading and writing events and the current event, as the events window uses
// them. Database failures pass to the caller as AppError.

// The texts of the events window's edit boxes.
struct EventInput {
    QString vaRef; // empty for an event not yet stored
    QString name;
    QString ort; // "PLZ/Ort"
    QString datum;
    QString veRef;
    QString ukRef;
};

// The organiser's club name: gVeranstalterVerein, else setting Veranstalter of
// LastUser, else "Default Verein".
QString organiserText();
// Default-club mode: the organiser text is "Default Verein".
bool isDefaultClubMode();
// Club key of default-club mode: the club "Default Verein" found by name (2, as
// in a new file, when there is none).
qint32 defaultClubKey();
// Certificate layout proposed for a new event: "Default Urkunde" by name (1 when
// there is none).
qint32 defaultLayoutKeyForNewEvent();

// A date as typed: "d.M.yyyy", "d.M.yy" (yy above this year's two digits is
// 19yy, else 20yy) or "yyyy-MM-dd". nullopt for a blank text; an invalid QDate
// for a text that is no date (31.02.2008).
std::optional<QDate> parseEventDate(const QString &text, int currentYear);
bool isValidEventDate(const QString &text, int currentYear);

// pU_Veranstaltung; the number of rows changed. A blank date is stored as no date.
int UpdateVeranstaltung(const EventInput &va, int currentYear);
// pI_VA_OhneReferenz; the number of rows inserted.
int InsertVeranstaltung(const EventInput &va, int currentYear);
// pD_VA_By_VA_Ref; the number of rows deleted (the engine refuses, with 3200,
// while races or other rows refer to the event).
int DeleteVeranstaltung(qint32 vaRef);
// True when an event with that key is stored.
bool eventExists(qint32 vaRef);

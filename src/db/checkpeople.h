#pragma once

#include "core/logsink.h"

#include <QString>
#include <QVariant>

// Find-or-create of clubs, participants and registrations by natural key, and
// the plain insert of a regional association. A find-or-create answers True and
// hands the key back through its key argument; an insert that stores no row
// reports "-E- Kann …" to report and answers False; a database error is
// reported there with the routine's name (a window shows the common error
// dialog) and the answer is False. An empty text is stored as one blank.

// How CheckTeilnehmer writes. The bookings rewrite a found participant and
// store the start pass as the whole number its text begins with ("0123" ->
// "123", "A17" -> "0"); the results screen takes a found participant as it is
// and stores a new one's start pass as typed, trimmed ("-" when empty).
struct ParticipantWrite {
    bool rewriteFound = true;
    bool passAsText = false;
};

// A participant as it is stored: every text in the form its caller stores it.
struct ParticipantRecord {
    QString surname;   // TN_Vorname
    QString firstName; // TN_Zuname
    QVariant year;     // looked up and rewritten as given, inserted as a whole number
    QString sex;
    qint32 veRef = 0;
    QString street, postcode, town, phone, startPass, info;
    // In the reports ("-E- Kann Teilnehmer: <name> nicht einfügen!").
    QString name;
};

// What becomes of a participant that is found: taken as it is, or its club,
// names, year, sex, additional info and start pass rewritten from the record
// (the info or the start pass kept as stored where told).
struct FoundParticipant {
    bool rewrite = false;
    bool keepInfo = false;
    bool keepStartPass = false;
    // Replaces the "… nicht ändern!" report of a rewrite that changed no row.
    QString notChangedText = {};
};

// The one find-or-create of a participant: found by surname, first name,
// year, sex and club, else inserted with every field of the record. Answers
// and reports as findOrCreate; database errors pass to the caller.
bool findOrCreateParticipant(const ParticipantRecord &record, const FoundParticipant &found, qint32 &tnRef,
                             LogSink &report);

// A club as it is stored: every text in the form its caller stores it.
struct ClubRecord {
    QString name;
    QVariant number; // inserted as a whole number
    QString associations, contact, street, postcode, town, phone, fax, email, web;
};

// The one find-or-create of a club: found by name (also in the reports), else
// inserted with every field of the record; a found one is taken as it is.
// Answers and reports as findOrCreate; database errors pass to the caller.
bool findOrCreateClub(const ClubRecord &record, qint32 &veRef, LogSink &report);

// Found by trimmed surname (TN_Vorname) and first name (TN_Zuname), year, sex
// and club: then (unless told otherwise) its club, names, year, sex, additional
// info and start pass are rewritten; street, postcode, town and telephone stay.
bool CheckTeilnehmer(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                     const QString &phone, const QString &startPass, qint32 veRef, const QString &info, qint32 &tnRef,
                     const ParticipantWrite &how = {}, LogSink &report = userMessages());

// Found by event and the five texts as given (not trimmed); a found one is left
// as it is. The sixth argument is not used.
bool CheckAnmeldung(const QString &name, const QString &firstName, const QString &year, const QString &sex,
                    const QString &club, const QString &unused, qint32 vaRef, qint32 &amRef,
                    LogSink &report = userMessages());

// Found by name as given: left as it is. A new club gets "-" for its address texts.
bool CheckVerein(const QString &name, const QString &number, const QString &associations, qint32 &veRef,
                 LogSink &report = userMessages());

// Finds or creates the club by name; a blank name becomes "Default Verein",
// also in the caller's variable. No key is returned. A database error is
// reported under "DB_InsertVerein" and the answer is False.
bool DB_InsertVerein(QString &name, LogSink &report = userMessages());

// Adds an association with the trimmed texts; always True, failures are passed over.
bool DB_InsertLandesverband(const QString &description, const QString &code);

// Deletes a participant together with its chip numbers, in one transaction.
// False when there was no such participant; an entry still naming the
// participant refuses the delete (AppError 3200) and nothing is removed.
bool deleteParticipant(qint32 tnRef);

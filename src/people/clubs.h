#pragma once

#include <QString>

// Routines of the clubs window: the writes of one club from the mask, and the
// merge of two clubs.

// The mask of one club as typed. Stored, the number is the whole number the
// text begins with (0 for none) and every text is trimmed, an empty one
// becoming one blank.
struct ClubInput {
    QString key;
    QString number;
    QString name;
    QString associations;
    QString contact;
    QString street;
    QString postcode;
    QString town;
    QString phone;
    QString fax;
    QString email;
    QString http;
};

// True when a club has that key.
bool clubExists(qint32 key);
// Rewrites the club of the input's key; true when a row changed. A refusal of
// the database (a name another club has, a text longer than its field, a
// number beyond its range) throws AppError and changes nothing.
bool updateClub(const ClubInput &club);
// Inserts the club under a new key; true when a row was stored. A name that
// exists throws AppError 3022.
bool insertClub(const ClubInput &club);
// True when the club was deleted; a club that participants or an event still
// name throws AppError 3200.
bool deleteClub(qint32 key);

struct ClubMerge {
    int participantsMoved = 0;
    int clubsDeleted = 0;
    // Why the merge was not done ("" when it was); nothing has changed then.
    QString refusal;
};

// Moves every participant of the club removeKey to keepKey and deletes
// removeKey, in one transaction. Refused, with nothing changed, when removeKey
// is "ohne Verein" or organises an event; a database failure throws AppError
// and changes nothing either. Entries follow their participants.
ClubMerge mergeClubs(qint32 keepKey, qint32 removeKey);

#pragma once

#include <QString>

// Routines of the participants window: the search pattern and the merge of two
// records of one person.

// The LIKE pattern of a surname search: the typed text, in which "*" (any run of
// characters) and "?" (any one character) are wildcards and every other
// character matches itself, followed by "*". Letter case counts for nothing.
QString participantSearchPattern(const QString &typed);

struct ParticipantMerge {
    int entriesMoved = 0;
    int participantsDeleted = 0;
};

// Moves every entry of the participant removeKey to keepKey and deletes removeKey
// with its chip numbers, in one transaction: on any failure (AppError) nothing
// has changed. The participant that stays keeps all of its own data.
ParticipantMerge mergeParticipants(qint32 keepKey, qint32 removeKey);

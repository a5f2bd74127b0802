/*
 * Builds the LIKE pattern of the surname search and folds one participant into another through a
 * stored query followed by a delete.
 */
#include "people/participants.h"

#include "db/checkpeople.h"
#include "db/workingdatabase.h"
#include "platform/dao/dao.h"

QString participantSearchPattern(const QString &typed)
{
    // "#" and "[" are wildcards of the engine but not of the user: each stands for itself.
    QString pattern;
    pattern.reserve(typed.size() + 4);
    for (QChar c : typed) {
        // In brackets a wildcard stands for itself: "A#1" becomes "A[#]1*".
        if (c == QLatin1Char('#') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('*');
}

ParticipantMerge mergeParticipants(qint32 keepKey, qint32 removeKey)
{
    ParticipantMerge result;
    dao::Transaction transaction(workingDatabase());
    dao::QueryDef move = storedQuery("pU_MergeTeilnehmer");
    move.setParameter(QStringLiteral("iNewTN_Ref"), keepKey);
    move.setParameter(QStringLiteral("iOldTN_Ref"), removeKey);
    result.entriesMoved = static_cast<int>(move.execute());
    // The delete comes after the move, when the entries already carry keepKey; a throw here skips
    // the commit.
    if (deleteParticipant(removeKey))
        result.participantsDeleted = 1;
    transaction.commit();
    return result;
}

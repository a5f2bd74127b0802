/*
 * Writes clubs through stored queries and merges two of them in one transaction. Insert and update
 * share the routine that fills the parameters; update adds the key of the row to change. A merge
 * checks its reasons for refusal before it writes, then moves the participants and deletes the
 * emptied club last.
 */
#include "people/clubs.h"

#include "core/nz.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "platform/dao/dao.h"

namespace {

void setClubParameters(dao::QueryDef &query, const ClubInput &club)
{
    query.setParameter(QStringLiteral("iVE_Nummer"), PRJ_NzLong(club.number));
    // The pairs only point into the input, which outlives this call. Names such as "iVE_Straße"
    // are not plain ASCII, hence fromUtf8() below.
    const std::pair<const char *, const QString *> texts[] = {{"iVE_Name", &club.name},
                                                              {"iVE_Landesverbände", &club.associations},
                                                              {"iVE_Ansprechpartner", &club.contact},
                                                              {"iVE_Straße", &club.street},
                                                              {"iVE_Plz", &club.postcode},
                                                              {"iVE_Ort", &club.town},
                                                              {"iVE_Tel", &club.phone},
                                                              {"iVE_Fax", &club.fax},
                                                              {"iVE_EMail", &club.email},
                                                              {"iVE_Http", &club.http}};
    for (const auto &[name, text] : texts)
        query.setParameter(QString::fromUtf8(name), PRJ_NzStr(*text));
}

} // namespace

bool clubExists(qint32 key)
{
    return !DB_VE_GetByIndex(key).eof();
}

bool updateClub(const ClubInput &club)
{
    dao::QueryDef update = storedQuery("pU_Verein");
    update.setParameter(QStringLiteral("iVE_Ref"), PRJ_NzLong(club.key));
    setClubParameters(update, club);
    return update.execute() > 0;
}

bool insertClub(const ClubInput &club)
{
    dao::QueryDef insert = storedQuery("pI_VE_OhneReferenz");
    setClubParameters(insert, club);
    return insert.execute() > 0;
}

bool deleteClub(qint32 key)
{
    dao::QueryDef remove = storedQuery("pD_VE_By_VE_Ref");
    remove.setParameter(QStringLiteral("iVE_Ref"), key);
    return remove.execute() > 0;
}

ClubMerge mergeClubs(qint32 keepKey, qint32 removeKey)
{
    ClubMerge result;
    // The key is looked up, not assumed, and compared before the transaction starts, so a refusal
    // has nothing to undo.
    if (removeKey == noClubKey()) {
        result.refusal = QStringLiteral("Der Verein \"ohne Verein\" kann nicht entfernt werden!");
        return result;
    }
    // One event is enough to refuse; of several, the message names the first by name.
    dao::Recordset organised = workingDatabase().openRecordset(
        QStringLiteral("SELECT VA_Name FROM Veranstaltung WHERE VE_REF = ? ORDER BY VA_Name"), {removeKey});
    if (!organised.eof()) {
        result.refusal = QStringLiteral("Der Verein richtet die Veranstaltung \"%1\" aus und kann nicht entfernt "
                                        "werden!")
                             .arg(organised.field(0).toString());
        return result;
    }
    dao::Transaction transaction(workingDatabase());
    dao::QueryDef move = storedQuery("pU_MergeVereine");
    move.setParameter(QStringLiteral("iNewVE_Ref"), keepKey);
    move.setParameter(QStringLiteral("iOldVE_Ref"), removeKey);
    result.participantsMoved = move.execute();
    // The delete has to follow the move: while participants still name the club, deleteClub()
    // throws 3200. The exception then leaves before commit(), so the move is not kept either.
    result.clubsDeleted = deleteClub(removeKey) ? 1 : 0;
    transaction.commit();
    return result;
}

/*
 * Turns find-or-create requests for participants, registrations and clubs into parameter sets for
 * stored queries, and also adds associations and deletes participants. The Check routines first
 * normalise their texts and then hand over closures that look a row up, insert it or, for
 * participants, rewrite it; findOrCreate decides which of them run. Lookup and insert must bind
 * the same key values, or a stored row would not be found again and a second one would appear.
 * Database errors pass through the two findOrCreate wrappers here and become reports in the Check
 * routines around them, while deleteParticipant leaves them to its caller.
 */
#include "db/checkpeople.h"

#include "core/nz.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "platform/base/AppError.h"

namespace {

QString wholeNumberText(const QString &text)
{
    return QString::number(PRJ_NzLong(text));
}

} // namespace

// Only describes the work: the closures below bind the parameters, and findOrCreate opens the
// lookup and picks insert or update. They read record and found by reference, so both must stay
// unchanged until the call returns.
bool findOrCreateParticipant(const ParticipantRecord &record, const FoundParticipant &found, qint32 &tnRef,
                             LogSink &report)
{
    // The fields every statement over the participant takes alike.
    auto withPerson = [&](const char *query, const QVariant &year) {
        // Lookup, update and insert all get their key fields here, so surname lands in TN_Vorname
        // and firstName in TN_Zuname in all three. Changing that pairing in one statement alone
        // would make existing participants unfindable.
        dao::QueryDef def = storedQuery(query);
        def.setParameter(QStringLiteral("iVE_REF"), record.veRef);
        def.setParameter(QStringLiteral("iTN_Vorname"), record.surname);
        def.setParameter(QStringLiteral("iTN_Zuname"), record.firstName);
        // A parameter of its own because the statements differ: lookup and rewrite bind the year
        // as given, the insert binds it as a whole number, so a text "1985" is inserted as 1985.
        def.setParameter(QStringLiteral("iTN_Jahrgang"), year);
        def.setParameter(QStringLiteral("iTN_Geschlecht"), record.sex);
        return def;
    };
    // Street, postcode, town and telephone are not bound here, which is why a rewrite leaves them
    // alone.
    auto rewrite = [&](const dao::Recordset &row, qint32 key) {
        dao::QueryDef update = withPerson("pU_TN_by_TNRef", record.year);
        update.setParameter(QStringLiteral("iTN_REF"), key);
        // The update always binds this field, so keeping the stored info means reading it from the
        // found row and writing it back. The start pass below works the same way.
        update.setParameter(QStringLiteral("iTN_Zusatzinfo"),
                            found.keepInfo ? row.field(QStringLiteral("TN_Zusatzinfo")) : QVariant(record.info));
        update.setParameter(QStringLiteral("iTN_StartpassNr"), found.keepStartPass
                                                                   ? row.field(QStringLiteral("TN_StartpassNr"))
                                                                   : QVariant(record.startPass));
        return update;
    };
    using Update = std::function<dao::QueryDef(const dao::Recordset &, qint32)>;
    // The last closure is optional: with found.rewrite off, an empty function is passed and the
    // found row is taken without an update.
    return findOrCreate({QStringLiteral("Teilnehmer"), record.name, "TN_REF",
                         [&] { return withPerson("pS_CheckTeilnehmer", record.year).openRecordset(); },
                         [&] {
                             dao::QueryDef insert = withPerson("pI_TN_OhneReferenz", PRJ_NzLong(record.year));
                             insert.setParameter(QStringLiteral("iTN_Straße"), record.street);
                             insert.setParameter(QStringLiteral("iTN_Plz"), record.postcode);
                             insert.setParameter(QStringLiteral("iTN_Ort"), record.town);
                             insert.setParameter(QStringLiteral("iTN_Tel"), record.phone);
                             insert.setParameter(QStringLiteral("iTN_StartpassNr"), record.startPass);
                             insert.setParameter(QStringLiteral("iTN_Zusatzinfo"), record.info);
                             return insert;
                         },
                         found.rewrite ? Update(rewrite) : Update(), found.notChangedText},
                        tnRef, report);
}

// The list ends after the insert closure, so there is no update to run on a club that is found.
bool findOrCreateClub(const ClubRecord &record, qint32 &veRef, LogSink &report)
{
    return findOrCreate({QStringLiteral("Verein"), record.name, "VE_REF",
                         [&] {
                             dao::QueryDef def = storedQuery("pS_CheckVerein");
                             def.setParameter(QStringLiteral("iVE_Name"), record.name);
                             return def.openRecordset();
                         },
                         [&] {
                             dao::QueryDef insert = storedQuery("pI_VE_OhneReferenz");
                             // The number may arrive as text; "0123" is stored as 123.
                             insert.setParameter(QStringLiteral("iVE_Nummer"), PRJ_NzLong(record.number));
                             insert.setParameter(QStringLiteral("iVE_Name"), record.name);
                             insert.setParameter(QStringLiteral("iVE_Landesverbände"), record.associations);
                             insert.setParameter(QStringLiteral("iVE_Ansprechpartner"), record.contact);
                             insert.setParameter(QStringLiteral("iVE_Straße"), record.street);
                             insert.setParameter(QStringLiteral("iVE_Plz"), record.postcode);
                             insert.setParameter(QStringLiteral("iVE_Ort"), record.town);
                             insert.setParameter(QStringLiteral("iVE_Tel"), record.phone);
                             insert.setParameter(QStringLiteral("iVE_Fax"), record.fax);
                             insert.setParameter(QStringLiteral("iVE_EMail"), record.email);
                             insert.setParameter(QStringLiteral("iVE_Http"), record.web);
                             return insert;
                         }},
                        veRef, report);
}

bool CheckTeilnehmer(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                     const QString &phone, const QString &startPass, qint32 veRef, const QString &info, qint32 &tnRef,
                     const ParticipantWrite &how, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckTeilnehmer"), report, [&] {
        const QString dash = QStringLiteral("-");
        ParticipantRecord record;
        // Names are trimmed before the lookup, so " Meier " and "Meier" lead to the same
        // participant.
        record.surname = PRJ_NzStr(surname);
        record.firstName = PRJ_NzStr(firstName);
        record.year = year;
        record.sex = storedText(sex);
        record.veRef = veRef;
        // These reach the database only when a new participant is inserted.
        record.street = record.postcode = record.town = dash;
        // Only a truly empty phone becomes "-"; a text of spaces is stored as it is.
        record.phone = phone.isEmpty() ? dash : phone;
        // With passAsText, " A17 " is stored as "A17" and "   " as "-"; without it the text passes
        // through a number, so leading zeros and letters are lost.
        record.startPass = !how.passAsText                 ? wholeNumberText(startPass)
                           : startPass.trimmed().isEmpty() ? dash
                                                           : startPass.trimmed();
        record.info = storedText(info);
        // Serves the reports only, so it keeps the untrimmed texts: "Meier,Anna".
        record.name = surname + QLatin1Char(',') + firstName;
        // keepInfo and keepStartPass stay off, so a rewrite replaces both stored values, and an
        // empty info overwrites an earlier one with a blank.
        return findOrCreateParticipant(record, {.rewrite = how.rewriteFound}, tnRef, report);
    });
}

bool CheckAnmeldung(const QString &name, const QString &firstName, const QString &year, const QString &sex,
                    const QString &club, const QString &unused, qint32 vaRef, qint32 &amRef, LogSink &report)
{
    Q_UNUSED(unused);
    return reportingFailures(QStringLiteral("CheckAnmeldung"), report, [&] {
        // Binds the event and the five texts for lookup and insert alike, so a registration just
        // inserted is found by the next call with the same arguments.
        auto withKey = [&](const char *query) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iAM_Name"), storedText(name));
            def.setParameter(QStringLiteral("iAM_Vorname"), storedText(firstName));
            def.setParameter(QStringLiteral("iAM_Jahrgang"), year);
            def.setParameter(QStringLiteral("iAM_Geschlecht"), storedText(sex));
            def.setParameter(QStringLiteral("iAM_Verein"), storedText(club));
            return def;
        };
        return findOrCreate({QStringLiteral("Anmeldung"), name + QLatin1Char(',') + firstName, "AM_REF",
                             [&] { return withKey("pS_CheckAnmeldung").openRecordset(); },
                             [&] {
                                 dao::QueryDef insert = withKey("pI_AM_OhneReferenz");
                                 // Fields outside the key are not known here and get neutral
                                 // values: a blank for texts, 0 for the chip number.
                                 insert.setParameter(QStringLiteral("iAM_StartpassNr"), QStringLiteral(" "));
                                 insert.setParameter(QStringLiteral("iAM_Chipnummer"), 0);
                                 insert.setParameter(QStringLiteral("iAM_EMail"), QStringLiteral(" "));
                                 insert.setParameter(QStringLiteral("iAM_Lauf"), QStringLiteral(" "));
                                 return insert;
                             }},
                            amRef, report);
    });
}

bool CheckVerein(const QString &name, const QString &number, const QString &associations, qint32 &veRef,
                 LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckVerein"), report, [&] {
        const QString dash = QStringLiteral("-");
        // The name goes in untouched: spaces around it count in the lookup, and a blank one gets
        // no default as in DB_InsertVerein.
        return findOrCreateClub({.name = name,
                                 .number = number,
                                 .associations = PRJ_NzStr(associations),
                                 .contact = dash,
                                 .street = dash,
                                 .postcode = dash,
                                 .town = dash,
                                 .phone = dash,
                                 .fax = dash,
                                 .email = dash,
                                 .web = dash},
                                veRef, report);
    });
}

bool DB_InsertVerein(QString &name, LogSink &report)
{
    try {
        // Replaced before the lookup, so repeated calls with a blank name meet the same default
        // club instead of adding another. Other names keep their outer spaces.
        if (name.trimmed().isEmpty())
            name = QStringLiteral("Default Verein");
        dao::QueryDef lookUp = storedQuery("pS_CheckVerein");
        lookUp.setParameter(QStringLiteral("iVE_Name"), name);
        if (!lookUp.openRecordset().eof())
            return true;
        // Clubs made here carry blanks in their address texts, those from CheckVerein "-"; code
        // testing for a missing address has to expect both.
        const QString blank = QStringLiteral(" ");
        dao::QueryDef insert = storedQuery("pI_VE_OhneReferenz");
        insert.setParameter(QStringLiteral("iVE_Nummer"), 0);
        insert.setParameter(QStringLiteral("iVE_Name"), name);
        // The names contain umlauts and ß, so they are decoded as UTF-8; a Latin-1 conversion
        // would yield parameter names the query does not have.
        for (const char *field : {"iVE_Landesverbände", "iVE_Ansprechpartner", "iVE_Straße", "iVE_Plz", "iVE_Ort",
                                  "iVE_Tel", "iVE_Fax", "iVE_EMail", "iVE_Http"})
            insert.setParameter(QString::fromUtf8(field), blank);
        return insert.execute() > 0;
    } catch (const AppError &e) {
        report.report(Report::failure(e, QStringLiteral("DB_InsertVerein")));
        return false;
    }
}

// Inserts without looking for an existing entry first, and the True it returns says nothing about
// whether a row was stored.
bool DB_InsertLandesverband(const QString &description, const QString &code)
{
    try {
        dao::QueryDef insert = storedQuery("pI_LVA_OhneReferenz");
        insert.setParameter(QStringLiteral("iLVA_Kz"), PRJ_NzStr(code));
        insert.setParameter(QStringLiteral("iLVA_Beschreibung"), PRJ_NzStr(description));
        insert.execute();
    } catch (const AppError &) {
        // Passed over: the booking goes on without this association.
    }
    return true;
}

bool deleteParticipant(qint32 tnRef)
{
    dao::Database &db = workingDatabase();
    // Undoes its work unless commit is reached, so an AppError thrown by either delete also leaves
    // chips and participant in place.
    dao::Transaction transaction(db);
    // The row count is ignored, since a participant without chips is normal; only the second
    // delete tells whether the participant existed.
    db.execute(QStringLiteral("DELETE FROM Chip WHERE TN_REF = ?"), QVariantList{tnRef});
    dao::QueryDef remove = storedQuery("pD_TN_By_TN_Ref");
    remove.setParameter(QStringLiteral("iTN_REF"), tnRef);
    if (remove.execute() == 0)
        return false; // rolls the chip delete back
    transaction.commit();
    return true;
}

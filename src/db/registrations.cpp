/*
 * Writes, reads and deletes waiting registrations through stored queries, with one SELECT of its
 * own. Records pass through the fixed-width form on their way in and out, so rows, keys and
 * results have the same shape. Each routine sets up a transaction, runs its query and commits when
 * the work is done; the delete can instead run inside the caller's. Reading and deleting report
 * database errors to a log sink, while inserting quietly answers false for a refused record and
 * throws on other errors.
 */
#include "db/registrations.h"

#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/dao/dao.h"

namespace {

// Gives the error for a mode outside a routine's range, for example "Unbekannter Modus 5.";
// routine is the name the error carries.
AppError unknownMode(const char *routine, qint32 mode)
{
    return AppError(err::InvalidProcedureCall, QString::fromLatin1(routine),
                    QStringLiteral("Unbekannter Modus %1.").arg(mode));
}

AnmeldeSatz recordOf(const dao::Recordset &rs)
{
    // A null text becomes an empty string here, which fixedWidth then fills with blanks.
    auto text = [&](const char *field) {
        const QVariant v = rs.field(QString::fromLatin1(field));
        return v.isNull() ? QString() : v.toString();
    };
    auto number = [&](const char *field) { return PRJ_NzLong(rs.field(QString::fromLatin1(field))); };
    AnmeldeSatz r;
    r.AM_REF = number("AM_REF");
    r.VA_REF = number("VA_REF");
    r.AM_Name = text("AM_Name");
    r.AM_Vorname = text("AM_Vorname");
    r.AM_Geschlecht = text("AM_Geschlecht");
    r.AM_Jahrgang = number("AM_Jahrgang");
    r.AM_Verein = text("AM_Verein");
    r.AM_Chipnummer = number("AM_Chipnummer");
    r.AM_StartpassNr = text("AM_StartpassNr");
    r.AM_EMail = text("AM_EMail");
    r.AM_Lauf = text("AM_Lauf");
    return fixedWidth(r);
}

} // namespace

// Takes the record by value, so the caller's copy keeps its texts as they were.
AnmeldeSatz fixedWidth(AnmeldeSatz r)
{
    r.AM_Name = fixedText(r.AM_Name, 80);
    r.AM_Vorname = fixedText(r.AM_Vorname, 80);
    r.AM_Geschlecht = fixedText(r.AM_Geschlecht, 1);
    r.AM_Verein = fixedText(r.AM_Verein, 80);
    r.AM_StartpassNr = fixedText(r.AM_StartpassNr, 25);
    r.AM_EMail = fixedText(r.AM_EMail, 80);
    r.AM_Lauf = fixedText(r.AM_Lauf, 80);
    return r;
}

bool pI_Anmeldung(const AnmeldeSatz &registration, qint32 &count)
{
    // The Anmeldung columns refuse an empty string; a blank-padded one has a length above zero and
    // passes, so an unset e-mail address can still be stored.
    const AnmeldeSatz r = fixedWidth(registration);
    try {
        dao::Transaction transaction(workingDatabase());
        dao::QueryDef insert = storedQuery("pI_AM");
        insert.setParameter(QStringLiteral("iVA_REF"), r.VA_REF);
        insert.setParameter(QStringLiteral("iAM_Name"), r.AM_Name);
        insert.setParameter(QStringLiteral("iAM_Vorname"), r.AM_Vorname);
        insert.setParameter(QStringLiteral("iAM_Jahrgang"), r.AM_Jahrgang);
        insert.setParameter(QStringLiteral("iAM_Geschlecht"), r.AM_Geschlecht);
        insert.setParameter(QStringLiteral("iAM_Verein"), r.AM_Verein);
        insert.setParameter(QStringLiteral("iAM_Chipnummer"), r.AM_Chipnummer);
        insert.setParameter(QStringLiteral("iAM_StartpassNr"), r.AM_StartpassNr);
        insert.setParameter(QStringLiteral("iAM_EMail"), r.AM_EMail);
        insert.setParameter(QStringLiteral("iAM_Lauf"), r.AM_Lauf);
        const int stored = insert.execute(true);
        // No row stored counts as a refusal, not as an error.
        if (stored < 1)
            return false; // the transaction rolls back as it ends
        transaction.commit();
        // Set after the commit, so a commit that throws leaves the caller's count alone.
        count = stored;
        return true;
    } catch (const AppError &e) {
        // Separates a record the table turns down, which answers false, from a fault that would
        // hit the next record as well.
        if (!refusesTheRecord(e))
            throw;
        return false;
    }
}

bool pS_Anmeldung(qint32 mode, const AnmeldeSatz &key, std::vector<AnmeldeSatz> &records, qint32 &count,
                  LogSink &report)
{
    bool result = false;
    try {
        dao::Transaction transaction(workingDatabase());
        dao::QueryDef def;
        if (mode == 0) {
            def = storedQuery("pS_AM_GetAllValues");
        } else if (mode != 1) {
            // Thrown inside the try, so an unknown mode ends in the same report as a database
            // error.
            throw unknownMode("pS_Anmeldung", mode);
        }
        // The file's stored queries have no selection by key: mode 1 states its own.
        dao::Recordset rs =
            mode == 0
                ? def.openRecordset()
                : workingDatabase().select(QStringLiteral("SELECT * FROM Anmeldung WHERE VA_REF = ?1 AND AM_REF = ?2"),
                                           {key.VA_REF, key.AM_REF});
        if (!rs.eof()) {
            std::vector<AnmeldeSatz> read;
            // recordCount only sizes the reservation; the count handed back comes from the rows
            // read. The extra place is for the empty element at the end.
            read.reserve(size_t(rs.recordCount()) + 1);
            for (; !rs.eof(); rs.moveNext())
                read.push_back(recordOf(rs));
            // Taken before the empty element is added: three rows give count 3 and a vector of
            // four.
            const qint32 n = qint32(read.size());
            read.emplace_back();
            // The rows were gathered in a local vector, so an error halfway through leaves the
            // caller's records and count untouched.
            records = std::move(read);
            count = n;
            result = true;
        }
        transaction.commit();
    } catch (const AppError &e) {
        report.report(Report::failure(e, QStringLiteral("pS_Anmeldung"), QStringLiteral("Fehler beim SELECT!")));
    }
    return result;
}

// Chooses the stored query by mode and binds what that mode needs. An unknown mode throws before
// anything is executed.
int deleteRegistrations(qint32 mode, const AnmeldeSatz &key)
{
    dao::QueryDef def;
    switch (mode) {
    case 0:
        def = storedQuery("pD_AM_AllValues");
        break;
    case 1:
        def = storedQuery("pD_AM_ByIndex");
        def.setParameter(QStringLiteral("iAM_REF"), key.AM_REF);
        break;
    case 2: {
        // Cut and padded like the stored rows, so a name longer than 80 characters still meets the
        // row that was stored from it.
        const AnmeldeSatz person = fixedWidth(key);
        def = storedQuery("pD_AM_TN");
        def.setParameter(QStringLiteral("iAM_Name"), person.AM_Name);
        def.setParameter(QStringLiteral("iAM_Vorname"), person.AM_Vorname);
        def.setParameter(QStringLiteral("iAM_Jahrgang"), person.AM_Jahrgang);
        def.setParameter(QStringLiteral("iAM_Geschlecht"), person.AM_Geschlecht);
        def.setParameter(QStringLiteral("iAM_Verein"), person.AM_Verein);
        break;
    }
    default:
        throw unknownMode("pD_Anmeldung", mode);
    }
    // Common to the three modes: even mode 0 is confined to one event.
    def.setParameter(QStringLiteral("iVA_REF"), key.VA_REF);
    return def.execute(true);
}

bool pD_Anmeldung(qint32 mode, const AnmeldeSatz &key, qint32 &count, bool ownTransaction, LogSink &report)
{
    // Declared outside the try so that the handler can still reach it; it stays empty when the
    // caller owns the transaction.
    std::optional<dao::Transaction> transaction;
    try {
        if (ownTransaction)
            transaction.emplace(workingDatabase());
        const int deleted = deleteRegistrations(mode, key);
        // Nothing deleted is an ordinary answer: no report, and count keeps its value.
        if (deleted < 1)
            return false; // the own transaction rolls back as it ends
        count = deleted;
        if (transaction)
            transaction->commit();
        return true;
    } catch (const AppError &e) {
        // Rolled back before the report, so the transaction is not held open while a message is on
        // the screen.
        if (transaction)
            transaction->rollback();
        report.report(Report::failure(e, QStringLiteral("pD_Anmeldung"), QStringLiteral("Fehler beim DELETE!")));
        return false;
    }
}

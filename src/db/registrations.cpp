#include "db/registrations.h"

#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/dao/dao.h"

namespace {

AppError unknownMode(const char *routine, qint32 mode)
{
    return AppError(err::InvalidProcedureCall, QString::fromLatin1(routine),
                    QStringLiteral("Unbekannter Modus %1.").arg(mode));
}

AnmeldeSatz recordOf(const dao::Recordset &rs)
{
    auto text = [&](const char *field, int width) {
        const QVariant v = rs.field(QString::fromLatin1(field));
        return fixedText(v.isNull() ? QString() : v.toString(), width);
    };
    auto number = [&](const char *field) { return PRJ_NzLong(rs.field(QString::fromLatin1(field))); };
    AnmeldeSatz r;
    r.AM_REF = number("AM_REF");
    r.VA_REF = number("VA_REF");
    r.AM_Name = text("AM_Name", 80);
    r.AM_Vorname = text("AM_Vorname", 80);
    r.AM_Geschlecht = text("AM_Geschlecht", 1);
    r.AM_Jahrgang = number("AM_Jahrgang");
    r.AM_Verein = text("AM_Verein", 80);
    r.AM_Chipnummer = number("AM_Chipnummer");
    r.AM_StartpassNr = text("AM_StartpassNr", 25);
    r.AM_EMail = text("AM_EMail", 80);
    r.AM_Lauf = text("AM_Lauf", 80);
    return r;
}

} // namespace

bool pS_Anmeldung(qint32 mode, const AnmeldeSatz &key, std::vector<AnmeldeSatz> &records, qint32 &count,
                  LogSink &report)
{
    bool result = false;
    try {
        dao::Transaction transaction(workingDatabase());
        dao::QueryDef def;
        if (mode == 0) {
            def = storedQuery("pS_AM_GetAllValues");
        } else if (mode == 1) {
            def = storedQuery("pS_AM_GetByIndex");
            def.setParameter(QStringLiteral("iVA_REF"), key.VA_REF);
            def.setParameter(QStringLiteral("iAM_REF"), key.AM_REF);
        } else {
            throw unknownMode("pS_Anmeldung", mode);
        }
        dao::Recordset rs = def.openRecordset();
        if (!rs.eof()) {
            std::vector<AnmeldeSatz> read;
            read.reserve(size_t(rs.recordCount()) + 1);
            for (; !rs.eof(); rs.moveNext())
                read.push_back(recordOf(rs));
            const qint32 n = qint32(read.size());
            read.emplace_back();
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
    case 2:
        def = storedQuery("pD_AM_TN");
        def.setParameter(QStringLiteral("iAM_Name"), fixedText(key.AM_Name, 80));
        def.setParameter(QStringLiteral("iAM_Vorname"), fixedText(key.AM_Vorname, 80));
        def.setParameter(QStringLiteral("iAM_Jahrgang"), key.AM_Jahrgang);
        def.setParameter(QStringLiteral("iAM_Geschlecht"), fixedText(key.AM_Geschlecht, 1));
        def.setParameter(QStringLiteral("iAM_Verein"), fixedText(key.AM_Verein, 80));
        break;
    default:
        throw unknownMode("pD_Anmeldung", mode);
    }
    def.setParameter(QStringLiteral("iVA_REF"), key.VA_REF);
    return def.execute(true);
}

bool pD_Anmeldung(qint32 mode, const AnmeldeSatz &key, qint32 &count, bool ownTransaction, LogSink &report)
{
    std::optional<dao::Transaction> transaction;
    try {
        if (ownTransaction)
            transaction.emplace(workingDatabase());
        const int deleted = deleteRegistrations(mode, key);
        if (deleted < 1)
            return false; // the own transaction rolls back as it ends
        count = deleted;
        if (transaction)
            transaction->commit();
        return true;
    } catch (const AppError &e) {
        if (transaction)
            transaction->rollback();
        report.report(Report::failure(e, QStringLiteral("pD_Anmeldung"), QStringLiteral("Fehler beim DELETE!")));
        return false;
    }
}

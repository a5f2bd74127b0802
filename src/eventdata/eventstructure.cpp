#include "eventdata/eventstructure.h"

#include "core/errordialog.h"
#include "core/logsink.h"
#include "db/checkeventstructure.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

#include <optional>

namespace {

QString text(const dao::Recordset &rs, const char *field)
{
    return rs.field(QString::fromLatin1(field)).toString();
}

dao::Recordset rowsOf(const char *query, const char *parameter, qint32 key)
{
    dao::QueryDef q = storedQuery(query);
    q.setParameter(QString::fromLatin1(parameter), key);
    return q.openRecordset();
}

} // namespace

namespace {

// Keeps the last report of a row: it says why the row was refused, on the
// row's one log line. A fault of the file is thrown on, as by every log, so
// the copy ends at that row with one message.
class RowReason final : public LogSink {
public:
    explicit RowReason(const std::function<void(const QString &line)> &log) : m_log(log) {}
    void addLine(const QString &line) override { m_log(line); }
    void report(const Report &report) override
    {
        if (report.error && !refusesTheRecord(*report.error))
            throw *report.error;
        m_last = report;
    }
    // "-E- <row>: <why>", and forgets the reason for the next row.
    QString refusedLine(const QString &row)
    {
        Report named = m_last.value_or(Report::refusal(QStringLiteral("nicht kopiert"), 0));
        m_last.reset();
        return named.about(row).logLine();
    }

private:
    const std::function<void(const QString &line)> &m_log;
    std::optional<Report> m_last;
};

} // namespace

StructureCopy copyEventStructure(qint32 sourceEvent, qint32 targetEvent,
                                 const std::function<void(const QString &line)> &log)
{
    StructureCopy result;
    dao::Recordset rs = rowsOf("pS_KL_GetBy_VARef2", "iVA_REF", sourceEvent);
    if (rs.eof())
        return result;
    // A refused row is one "-E-" line of the log, never a box of its own: a
    // copy into an event deleted meanwhile refuses every row, and a box runs
    // the event loop while the copy holds the file.
    RowReason reports(log);
    std::optional<AppError> failure;
    QString row;
    try {
        // All or nothing: a copy broken off half way would leave a target no one asked for.
        dao::Transaction transaction(workingDatabase());
        for (; !rs.eof(); rs.moveNext()) {
            ++result.read;
            row = text(rs, "LA_Name") + QStringLiteral(", ") + text(rs, "KL_Beschreibung") + QStringLiteral(", ") +
                  text(rs, "DI_Besch");
            const QVariant sortIndex = rs.field(QStringLiteral("KL_SortIndex"));
            const QVariant specialCode = rs.field(QStringLiteral("KL_SonderKz"));
            qint32 laRef = 0;
            qint32 klRef = 0;
            qint32 diRef = 0;
            const bool copied =
                CheckLauf(text(rs, "LA_Name"), targetEvent, rs.field(QStringLiteral("LA_AutoStartNr")).toInt(),
                          rs.field(QStringLiteral("LA_NKG_von")).toInt(),
                          rs.field(QStringLiteral("LA_NKG_bis")).toInt(), laRef, reports) &&
                DB_CheckAltersklasse(text(rs, "KL_Beschreibung"), text(rs, "KL_Kz"), text(rs, "KL_JGvon"),
                                     text(rs, "KL_JGbis"), text(rs, "KL_Geschlecht"), text(rs, "KL_Startgeld"),
                                     sortIndex.isNull() ? QStringLiteral("0") : sortIndex.toString(),
                                     specialCode.isNull() ? QString() : specialCode.toString(),
                                     rs.field(QStringLiteral("KL_MeisterZeit")), laRef, klRef, reports) &&
                DB_CheckDisziplin(text(rs, "DI_Besch"), text(rs, "DI_Kz"), klRef, diRef, reports);
            if (!copied) {
                const QString line = reports.refusedLine(row);
                result.refusedLines << line;
                log(line);
                continue;
            }
            ++result.copied;
            log(row + QStringLiteral(" angelegt."));
        }
        transaction.commit();
    } catch (const AppError &e) {
        failure = e;
    }
    if (failure) {
        log(QStringLiteral("-E- ") + row + QStringLiteral(": ") + failure->description);
        // The rows logged as made went with the rollback.
        if (result.copied > 0)
            log(QStringLiteral("-E- Kopieren abgebrochen! Nichts angelegt: die %1 Zeilen oben sind zurückgenommen.")
                    .arg(result.copied));
        PRJ_ShowError(*failure, QString(), QStringLiteral("frmPrefsKL - cmdKopieren"));
        result.outcome = CopyOutcome::Failed;
        result.copied = 0;
        return result;
    }
    result.outcome = CopyOutcome::Copied;
    return result;
}

void shiftBirthYears(qint32 vaRef, int step)
{
    dao::Transaction transaction(workingDatabase());
    for (dao::Recordset rs = rowsOf("pS_KL_GetBy_VARef", "iVA_REF", vaRef); !rs.eof(); rs.moveNext()) {
        dao::QueryDef update = storedQuery("pU_KL_Jahrgang");
        update.setParameter(QStringLiteral("iKL_REF"), rs.field(QStringLiteral("KL_REF")));
        update.setParameter(QStringLiteral("iKL_JGvon"), rs.field(QStringLiteral("KL_JGvon")).toInt() + step);
        update.setParameter(QStringLiteral("iKL_JGbis"), rs.field(QStringLiteral("KL_JGbis")).toInt() + step);
        update.execute(true);
    }
    transaction.commit();
}

std::vector<StructureLine> eventStructureLines(qint32 vaRef)
{
    std::vector<StructureLine> lines;
    for (dao::Recordset va = rowsOf("pS_VA_GetBy_VARef", "iVA_REF", vaRef); !va.eof(); va.moveNext()) {
        lines.push_back({text(va, "VA_Name") + QLatin1Char(' ') + text(va, "VA_Ort"), 1});
        const qint32 vaKey = va.field(QStringLiteral("VA_REF")).toInt();
        for (dao::Recordset la = rowsOf("pS_LA_GetBy_VARef", "iVA_REF", vaKey); !la.eof(); la.moveNext()) {
            lines.push_back({text(la, "LA_Name"), 2});
            const qint32 laKey = la.field(QStringLiteral("LA_REF")).toInt();
            for (dao::Recordset kl = rowsOf("pS_KL_GetBy_LARef", "iLA_REF", laKey); !kl.eof(); kl.moveNext()) {
                lines.push_back({text(kl, "KL_Beschreibung") + QStringLiteral(" von: ") + text(kl, "KL_JGvon") +
                                     QStringLiteral(" bis: ") + text(kl, "KL_JGbis"),
                                 3});
                const qint32 klKey = kl.field(QStringLiteral("KL_REF")).toInt();
                for (dao::Recordset di = rowsOf("pS_DI_GetBy_KLRef", "iKL_REF", klKey); !di.eof(); di.moveNext())
                    lines.push_back({text(di, "DI_Besch"), 4});
            }
        }
    }
    return lines;
}

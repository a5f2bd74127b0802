#include "db/placement.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/ranking.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

namespace {

QString startNumberText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

void PRJ_SetPlatzierung(LogSink *log, bool verbose)
{
    dao::Database &db = workingDatabase();
    const QString event = currentEventText();
    const bool gross = PRJ_IsBruttoWertung();
    const Resolution resolution = rankingResolution();
    const bool logging = verbose && log != nullptr;
    // Lines reach the log only once the places are committed, so it never reports
    // a place that a later failure rolled back.
    QStringList lines;

    // Takes the right to write at once (inside a caller's transaction, that
    // one's lock holds): another program that writes the file refuses the run
    // before any place is written, instead of a wait at the commit; one that
    // only reads it is no hindrance.
    dao::Transaction transaction(db, dao::Lock::Write);

    dao::QueryDef query =
        db.queryDef(gross ? QStringLiteral("pS_CountPlatzierungB") : QStringLiteral("pS_CountPlatzierungN"));
    query.setParameter(QStringLiteral("iVA_Ref"), event);
    const dao::Recordset ranked = query.openRecordset();
    if (ranked.recordCount() == 0)
        return;

    const int classColumn = ranked.fieldIndex(QStringLiteral("KL_REF"));
    const int timeColumn = ranked.fieldIndex(gross ? QStringLiteral("WT_MillSek") : QStringLiteral("WT_MillSekNetto"));
    const int startColumn = ranked.fieldIndex(QStringLiteral("WT_StartNr"));
    const int keyColumn = ranked.fieldIndex(QStringLiteral("WT_REF"));
    // With the stored place at hand an unchanged place need not be written again;
    // the log of a verbose run reports every update, so that run writes them all.
    const int placeColumn =
        !verbose && ranked.hasField(QStringLiteral("WT_Platz")) ? ranked.fieldIndex(QStringLiteral("WT_Platz")) : -1;

    dao::QueryDef update = db.queryDef(QStringLiteral("pU_WT_2"));

    Ranking<qint64> places;
    for (const auto &row : ranked.rows()) {
        const qint64 reduced = millSekToUnit(nzLongWide(row[size_t(timeColumn)]), resolution);
        const qint64 place = places.place(nzLongWide(row[size_t(classColumn)]), reduced);

        const QVariant &startNumber = row[size_t(startColumn)];
        if (logging)
            lines.append(QStringLiteral("Startnummer: ") + startNumberText(startNumber) +
                         QStringLiteral(" gewertet auf Platz: ") + QString::number(place));

        const bool unchanged =
            placeColumn >= 0 && !row[size_t(placeColumn)].isNull() && nzLongWide(row[size_t(placeColumn)]) == place;
        if (!unchanged) {
            update.setParameter(QStringLiteral("iWT_Ref"), row[size_t(keyColumn)]);
            update.setParameter(QStringLiteral("iWT_Platz"), place);
            const int changed = update.execute(true);
            if (logging) {
                if (changed != 0)
                    lines.append(QStringLiteral("-I- Startnummer: ") + startNumberText(startNumber) +
                                 QStringLiteral(" Platz zugeteilt!"));
                else
                    lines.append(QStringLiteral("-E- Startnummer: ") + startNumberText(startNumber) +
                                 QStringLiteral(" konnte kein Platz zugeteilt werden!"));
            }
        }
    }
    transaction.commit();
    if (logging)
        for (const QString &line : lines)
            log->addLine(line);
}

QList<qint32> SumZwischenzeiten()
{
    dao::Database &db = workingDatabase();
    dao::Transaction transaction(db);
    // One read of every total of the event instead of one sum query per entry.
    const dao::Recordset totals =
        db.select(QStringLiteral("SELECT Wertung.WT_REF, Wertung.WT_StartNr, SUM(Zwischenzeit.ZZ_MillSek)\n"
                                 "FROM Wertung\n"
                                 "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"
                                 "INNER JOIN Zwischenzeit ON Zwischenzeit.WT_REF = Wertung.WT_REF\n"
                                 "WHERE Lauf.VA_REF = ?1\n"
                                 "GROUP BY Wertung.WT_REF, Wertung.WT_StartNr\n"
                                 "ORDER BY Wertung.WT_REF"),
                  {currentEventKey()});
    QList<qint32> leftOut;
    dao::QueryDef update = db.queryDef(QStringLiteral("pU_WT_Zeiten"));
    constexpr qint64 kDay = 24 * 3600;
    for (const auto &row : totals.rows()) {
        const qint64 total = row[2].isNull() ? 0 : roundToWhole(row[2].toDouble());
        if (total <= 0)
            continue;
        const qint64 seconds = roundToWhole(double(total) / 1000.0);
        if (seconds >= kDay) {
            leftOut.append(PRJ_NzLong(row[1]));
            continue;
        }
        const QString text = PRJ_SecToTime(seconds);
        update.setParameter(QStringLiteral("iWT_Ref"), row[0]);
        update.setParameter(QStringLiteral("iWT_Zeit"), text);
        update.setParameter(QStringLiteral("iWT_ZeitNetto"), text);
        update.setParameter(QStringLiteral("iWT_Sekunden"), seconds);
        update.setParameter(QStringLiteral("iWT_SekundenNetto"), seconds);
        update.setParameter(QStringLiteral("iWT_MillSek"), total);
        update.setParameter(QStringLiteral("iWT_MillSekNetto"), total);
        update.execute(true);
    }
    transaction.commit();
    return leftOut;
}

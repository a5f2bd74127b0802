#include "db/placement.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/ranking.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "db/owedrankings.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <algorithm>

namespace {

QString startNumberText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// What decides the places of an event: the file, the event, the scoring basis
// and the ranking resolution.
struct RankingRule {
    const dao::Database *database = nullptr;
    QString path;
    qint32 event = 0;
    bool gross = true;
    Resolution resolution = Resolution::Sek;

    bool operator==(const RankingRule &) const = default;
};

RankingRule ruleOfNow(dao::Database &db, qint32 event)
{
    return {&db, db.path(), event, PRJ_IsBruttoWertung(), rankingResolution()};
}

// The rule under which the whole event was last ranked in this run of the
// program and committed: its places all follow it, so a change needs only its
// own classes ranked again. Unknown at the start of a run.
std::optional<RankingRule> &rankedWholeUnder()
{
    static std::optional<RankingRule> rule;
    return rule;
}

// The entries of one class of the event that the full ranking takes, with the
// columns it reads: the same joins and the same time condition.
QString classRowsSql(bool gross)
{
    const QString time = gross ? QStringLiteral("Wertung.WT_MillSek") : QStringLiteral("Wertung.WT_MillSekNetto");
    return QStringLiteral("SELECT Wertung.KL_REF, %1, Wertung.WT_StartNr, Wertung.WT_REF, Wertung.WT_Platz\n"
                          "FROM Wertung\n"
                          "INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF\n"
                          "INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF\n"
                          "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"
                          "INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF\n"
                          "INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF\n"
                          "WHERE Wertung.KL_REF = ?1 AND Veranstaltung.VA_REF = ?2 AND %1 > 1000\n"
                          "ORDER BY %1")
        .arg(time);
}

// One ranking pass: rows come ordered by class, then time; places go to the
// database, log lines to lines.
class PlacePass {
public:
    PlacePass(dao::Database &db, const RankingRule &rule, bool verbose, QStringList *lines)
        : m_update(db.queryDef(QStringLiteral("pU_WT_2"))), m_rule(rule), m_verbose(verbose), m_lines(lines)
    {
    }

    void rank(const dao::Recordset &ranked)
    {
        if (ranked.recordCount() == 0)
            return;
        const int classColumn = ranked.fieldIndex(QStringLiteral("KL_REF"));
        const int timeColumn =
            ranked.fieldIndex(m_rule.gross ? QStringLiteral("WT_MillSek") : QStringLiteral("WT_MillSekNetto"));
        const int startColumn = ranked.fieldIndex(QStringLiteral("WT_StartNr"));
        const int keyColumn = ranked.fieldIndex(QStringLiteral("WT_REF"));
        // With the stored place at hand an unchanged place need not be written
        // again; the log of a verbose run reports every update, so that run
        // writes them all.
        const int placeColumn = !m_verbose && ranked.hasField(QStringLiteral("WT_Platz"))
                                    ? ranked.fieldIndex(QStringLiteral("WT_Platz"))
                                    : -1;
        for (const auto &row : ranked.rows()) {
            const qint64 reduced = millSekToUnit(nzLongWide(row[size_t(timeColumn)]), m_rule.resolution);
            const qint64 place = m_places.place(nzLongWide(row[size_t(classColumn)]), reduced);

            const QVariant &startNumber = row[size_t(startColumn)];
            if (m_lines)
                m_lines->append(QStringLiteral("Startnummer: ") + startNumberText(startNumber) +
                                QStringLiteral(" gewertet auf Platz: ") + QString::number(place));

            const bool unchanged =
                placeColumn >= 0 && !row[size_t(placeColumn)].isNull() && nzLongWide(row[size_t(placeColumn)]) == place;
            if (unchanged)
                continue;
            m_update.setParameter(QStringLiteral("iWT_Ref"), row[size_t(keyColumn)]);
            m_update.setParameter(QStringLiteral("iWT_Platz"), place);
            const int changed = m_update.execute(true);
            if (m_lines) {
                if (changed != 0)
                    m_lines->append(QStringLiteral("-I- Startnummer: ") + startNumberText(startNumber) +
                                    QStringLiteral(" Platz zugeteilt!"));
                else
                    m_lines->append(QStringLiteral("-E- Startnummer: ") + startNumberText(startNumber) +
                                    QStringLiteral(" konnte kein Platz zugeteilt werden!"));
            }
        }
    }

private:
    dao::QueryDef m_update;
    RankingRule m_rule;
    bool m_verbose;
    QStringList *m_lines;
    Ranking<qint64> m_places;
};

// Runs a pass in one transaction and hands its lines to the log once the places
// are committed, so the log never reports a place that a later failure rolled
// back. True when the pass committed a transaction of its own (not a savepoint
// of the caller's, whose end it cannot know).
template <typename Pass> bool runRanking(dao::Database &db, LogSink *log, bool verbose, Pass &&pass)
{
    const bool logging = verbose && log != nullptr;
    QStringList lines;
    const bool outermost = db.transactionDepth() == 0;
    {
        // Takes the right to write at once (inside a caller's transaction, that
        // one's lock holds): another program that writes the file refuses the run
        // before any place is written, instead of a wait at the commit; one that
        // only reads it is no hindrance.
        dao::Transaction transaction(db, dao::Lock::Write);
        pass(logging ? &lines : nullptr);
        transaction.commit();
    }
    if (logging)
        for (const QString &line : std::as_const(lines))
            log->addLine(line);
    return outermost;
}

void rankWholeEvent(dao::Database &db, const RankingRule &rule, LogSink *log, bool verbose)
{
    // Until this pass is committed the event's places follow no known rule.
    rankedWholeUnder().reset();
    const bool committed = runRanking(db, log, verbose, [&](QStringList *lines) {
        dao::QueryDef query =
            db.queryDef(rule.gross ? QStringLiteral("pS_CountPlatzierungB") : QStringLiteral("pS_CountPlatzierungN"));
        query.setParameter(QStringLiteral("iVA_Ref"), rule.event);
        PlacePass(db, rule, verbose, lines).rank(query.openRecordset());
        clearOwedRanking(db, rule.event);
    });
    if (committed)
        rankedWholeUnder() = rule;
}

// Ranks the classes of the rule's event together with those the file marks as
// owing their places, and clears the event's marks in the same transaction:
// afterwards every place of the event is right.
void rankClassesWithOwed(dao::Database &db, const RankingRule &rule, const ClassKeys &classes, LogSink *log,
                         bool verbose)
{
    const QString sql = classRowsSql(rule.gross);
    runRanking(db, log, verbose, [&](QStringList *lines) {
        // Read inside the transaction: what is marked is what gets cleared.
        const ClassKeys owed = owedRankingClasses(db, rule.event);
        QList<qint32> keys(classes.begin(), classes.end());
        for (const qint32 klRef : owed)
            if (!classes.contains(klRef))
                keys << klRef;
        std::sort(keys.begin(), keys.end());
        PlacePass pass(db, rule, verbose, lines);
        for (const qint32 klRef : std::as_const(keys))
            pass.rank(db.select(sql, {klRef, rule.event}));
        clearOwedRanking(db, rule.event);
    });
}

} // namespace

void PRJ_SetPlatzierung(LogSink *log, bool verbose, std::optional<qint32> eventKey)
{
    dao::Database &db = workingDatabase();
    rankWholeEvent(db, ruleOfNow(db, eventKey.value_or(currentEventKey())), log, verbose);
}

void PRJ_SetPlatzierung(const ClassKeys &classes, LogSink *log, bool verbose, std::optional<qint32> eventKey)
{
    if (classes.isEmpty())
        return;
    dao::Database &db = workingDatabase();
    const RankingRule rule = ruleOfNow(db, eventKey.value_or(currentEventKey()));
    if (rankedWholeUnder() != rule) {
        rankWholeEvent(db, rule, log, verbose);
        return;
    }
    try {
        rankClassesWithOwed(db, rule, classes, log, verbose);
    } catch (...) {
        // The change that asked for this ranking may stand without it: the next
        // ranking takes the whole event.
        rankedWholeUnder().reset();
        throw;
    }
}

void rankOwedPlaces(qint32 eventKey)
{
    dao::Database &db = workingDatabase();
    // A file that may not be written shows what it holds.
    if (db.isReadOnly() || !owesRanking(db, eventKey))
        return;
    const RankingRule rule = ruleOfNow(db, eventKey);
    // Only the classes owed: the file says the others are ranked. Where this
    // run ranked the whole event under another basis or resolution, the
    // others follow that rule, and the whole event takes the rule of now.
    const std::optional<RankingRule> &known = rankedWholeUnder();
    if (known && known->database == rule.database && known->path == rule.path && known->event == rule.event &&
        *known != rule) {
        rankWholeEvent(db, rule, nullptr, false);
        return;
    }
    rankClassesWithOwed(db, rule, {}, nullptr, false);
}

void rankEveryOwedEvent()
{
    dao::Database &db = workingDatabase();
    if (db.isReadOnly())
        return;
    for (const qint32 event : eventsOwingRanking(db))
        rankOwedPlaces(event);
}

qint32 entryClassKey(qint32 wtRef)
{
    const dao::Recordset rs =
        workingDatabase().select(QStringLiteral("SELECT KL_REF FROM Wertung WHERE WT_REF = ?1"), {wtRef});
    return rs.eof() ? 0 : PRJ_NzLong(rs.field(0));
}

QList<qint32> SumZwischenzeiten(std::optional<qint32> eventKey)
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
                  {eventKey.value_or(currentEventKey())});
    QList<qint32> leftOut;
    dao::QueryDef update = db.queryDef(QStringLiteral("pU_WT_Zeiten"));
    constexpr qint64 kDay = 24 * 3600;
    for (const auto &row : totals.rows()) {
        const qint64 total = row[2].isNull() ? 0 : roundToWhole(row[2].toDouble());
        if (total <= 0)
            continue;
        const TimeForms forms = timeForms(total);
        if (forms.seconds >= kDay) {
            leftOut.append(PRJ_NzLong(row[1]));
            continue;
        }
        update.setParameter(QStringLiteral("iWT_Ref"), row[0]);
        setStoredTimes(update, forms, forms);
        update.execute(true);
    }
    transaction.commit();
    return leftOut;
}

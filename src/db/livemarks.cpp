/*
 * Keeps in the database file which live lines have been taken in, which logs are followed and
 * which logs belong to a change of event. addLiveLineMarks must have brought the tables to their
 * current form before the other functions read or write them; it asks liveLineMarksForm what is
 * there and upgrades in one transaction. After that markLiveLine adds marks, liveLineTookNoEntry
 * and liveLineSent reset single columns, and liveLineMarksAfter reads the marks in key order.
 * Followed logs and event changes have their own load and save functions. The last failed upgrade
 * is remembered per process, not per database.
 */
#include "db/livemarks.h"

#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

#include <QVariant>
#include <algorithm>
#include <iterator>

namespace {

// The table under a name: the marks' own, or the new one while it is remade.
QString createTable(const QString &name)
{
    // SQLite treats Nulls in a unique constraint as different from each other, so marks without
    // times never clash, even with the same DE_Kennung; with both times present the three columns
    // name one line. DE_REF is the row id, for which SQLite picks the highest one plus one.
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "  DE_REF INTEGER PRIMARY KEY,\n"
                          "  DE_Kennung TEXT NOT NULL,\n"
                          "  DE_Brutto INTEGER,\n"
                          "  DE_Netto INTEGER,\n"
                          "  VA_REF INTEGER NOT NULL,\n"
                          "  DE_SendenOffen INTEGER NOT NULL DEFAULT 0,\n"
                          "  DE_Folge INTEGER,\n"
                          "  DE_StartNr INTEGER,\n"
                          "  UNIQUE (DE_Kennung, DE_Brutto, DE_Netto)\n"
                          ")")
        .arg(name);
}

// The columns that came after the times: the log a line came from, the
// number whose entries took its times.
const char *const kAddedMarkColumns[] = {"DE_Folge", "DE_StartNr"};

const QString kCreateFollowedLogs = QStringLiteral("CREATE TABLE %1 (\n"
                                                   "  DD_REF INTEGER PRIMARY KEY,\n"
                                                   "  DD_Pfad TEXT NOT NULL,\n"
                                                   "  DD_Folge INTEGER NOT NULL,\n"
                                                   "  DD_Stand INTEGER NOT NULL,\n"
                                                   "  DD_Gelesen INTEGER NOT NULL DEFAULT 0\n"
                                                   ")")
                                        .arg(kFollowedLogsTable);

// One row per log. Rows with the same DW_Wechsel form one change and repeat its VA_REF; the last
// three columns stay Null together until the log has been measured.
const QString kCreateEventChanges = QStringLiteral("CREATE TABLE %1 (\n"
                                                   "  DW_REF INTEGER PRIMARY KEY,\n"
                                                   "  DW_Wechsel INTEGER NOT NULL,\n"
                                                   "  VA_REF INTEGER NOT NULL,\n"
                                                   "  DW_Pfad TEXT NOT NULL,\n"
                                                   "  DW_Laenge INTEGER,\n"
                                                   "  DW_Pruefsumme INTEGER,\n"
                                                   "  DW_Ende BLOB\n"
                                                   ")")
                                        .arg(kEventChangesTable);

// A statement over the table: %1 stands for its name.
QString onMarks(const char *sql)
{
    return QString::fromLatin1(sql).arg(kLiveMarksTable);
}

// The last failure of addLiveLineMarks in this run, and the file it concerns.
struct MarksFault {
    QString path;
    QString reason;
};
MarksFault &marksFault()
{
    static MarksFault fault;
    return fault;
}

// Creates missing tables, adds missing columns and rebuilds the marks table when it has no
// DE_Brutto. SQLite cannot change a unique constraint in place, which is why that last case copies
// the rows to a new table.
void makeLiveLineMarks(dao::Database &db)
{
    const LiveMarksForm form = liveLineMarksForm(db);
    if (form == LiveMarksForm::Current)
        return;
    dao::Transaction transaction(db);
    // Tested one by one, because Older covers several states: a file may have the marks but
    // neither of the other tables, or lack just DW_Ende.
    if (!db.tableExists(kFollowedLogsTable))
        db.execute(kCreateFollowedLogs);
    if (!db.tableExists(kEventChangesTable))
        db.execute(kCreateEventChanges);
    else if (!db.fieldExists(kEventChangesTable, QStringLiteral("DW_Ende")))
        db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN DW_Ende BLOB").arg(kEventChangesTable));
    if (form == LiveMarksForm::Missing) {
        db.execute(createTable(kLiveMarksTable));
    } else if (db.fieldExists(kLiveMarksTable, QStringLiteral("DE_Brutto"))) {
        // Its marks name no log and no number: no later log's time is known
        // to stand in their entries.
        for (const char *column : kAddedMarkColumns)
            if (!db.fieldExists(kLiveMarksTable, QString::fromLatin1(column)))
                db.execute(onMarks("ALTER TABLE %1 ADD COLUMN ") + QString::fromLatin1(column) +
                           QStringLiteral(" INTEGER"));
    } else {
        // Its keys were unique in the whole file: a new event's log with the
        // numbers and stamps of an old one was passed over. The marks stay,
        // without times; the lines they stand for are not known otherwise.
        const QString remade = kLiveMarksTable + QStringLiteral("_neu");
        db.execute(createTable(remade));
        // DE_REF is copied so that a key a reader remembers still names the same mark. The columns
        // left out stay Null, which liveLineMarksAfter reports as timesKnown false.
        db.execute(QStringLiteral("INSERT INTO %1 (DE_REF, DE_Kennung, VA_REF, DE_SendenOffen) "
                                  "SELECT DE_REF, DE_Kennung, VA_REF, DE_SendenOffen FROM %2")
                       .arg(remade, kLiveMarksTable));
        db.execute(onMarks("DROP TABLE %1"));
        db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(remade, kLiveMarksTable));
    }
    transaction.commit();
}

} // namespace

// Judges by tables and columns alone and changes nothing. Missing speaks of the marks table only;
// a file that has it but lacks any one of the other parts is Older.
LiveMarksForm liveLineMarksForm(dao::Database &db)
{
    if (!db.tableExists(kLiveMarksTable))
        return LiveMarksForm::Missing;
    // The times came with the form that names a line by key and times, the
    // log and number with the table of logs; the event changes after them.
    const bool current =
        db.fieldExists(kLiveMarksTable, QStringLiteral("DE_Brutto")) &&
        std::all_of(std::begin(kAddedMarkColumns), std::end(kAddedMarkColumns),
                    [&](const char *column) { return db.fieldExists(kLiveMarksTable, QString::fromLatin1(column)); }) &&
        db.tableExists(kFollowedLogsTable) && db.tableExists(kEventChangesTable) &&
        db.fieldExists(kEventChangesTable, QStringLiteral("DW_Ende"));
    return current ? LiveMarksForm::Current : LiveMarksForm::Older;
}

void addLiveLineMarks(dao::Database &db)
{
    // Cleared first, so a later success removes the fault of an earlier attempt.
    marksFault() = {};
    try {
        makeLiveLineMarks(db);
    } catch (const AppError &e) {
        marksFault() = {db.path(), e.description};
        throw;
    }
}

QString liveLineMarksFault(const dao::Database &db)
{
    // A fault is given out for its own file only; after an attempt on another file, the earlier
    // reason is gone.
    return marksFault().path == db.path() ? marksFault().reason : QString();
}

std::vector<LiveLineMark> liveLineMarksAfter(dao::Database &db, qint64 after)
{
    std::vector<LiveLineMark> marks;
    // The bound is exclusive, so the ref of the last mark seen can be passed as the next after:
    // with refs 1 to 5 and after 3, marks 4 and 5 come back.
    static const QString sql = onMarks("SELECT DE_REF, DE_Kennung, DE_Brutto, DE_Netto, VA_REF, DE_SendenOffen, "
                                       "DE_Folge, DE_StartNr FROM %1 WHERE DE_REF > ?1 ORDER BY DE_REF");
    const dao::Recordset rs = db.select(sql, {after});
    marks.reserve(std::size_t(rs.rows().size()));
    for (const auto &row : rs.rows()) {
        LiveLineMark mark;
        mark.ref = row[0].toLongLong();
        mark.line = {row[1].toString(), row[2].toLongLong(), row[3].toLongLong()};
        mark.timesKnown = !row[2].isNull() && !row[3].isNull();
        mark.vaRef = row[4].toInt();
        mark.sendOwed = row[5].toInt() != 0;
        mark.logOrder = row[6].toLongLong();
        mark.bookedStartNr = row[7].toInt();
        marks.push_back(mark);
    }
    return marks;
}

bool liveLineMarksHeld(dao::Database &db, qint64 count, const LiveLineMark &last)
{
    // A bare count of the table reads no row (the engine counts its pages'
    // cells); the last mark is one look-up.
    static const QString sql =
        onMarks("SELECT (SELECT COUNT(*) FROM %1), (SELECT COUNT(*) FROM %1 WHERE DE_REF = ?1 AND DE_Kennung = ?2 "
                "AND DE_Brutto IS ?3 AND DE_Netto IS ?4 AND VA_REF = ?5)");
    // Null is bound for unknown times, and IS in the statement matches Null with Null, where =
    // would match no row.
    const dao::Recordset rs =
        db.select(sql, {last.ref, last.line.key, last.timesKnown ? QVariant(last.line.grossMs) : QVariant(),
                        last.timesKnown ? QVariant(last.line.netMs) : QVariant(), last.vaRef});
    const auto &row = rs.rows().front();
    // Both parts must hold: the count shows rows added or removed, the look-up a last mark that
    // was replaced. An empty table gives False even for count 0, since no last mark is found.
    // DE_SendenOffen is not compared, so a line sent in the meantime makes no difference.
    return row[0].toLongLong() == count && row[1].toLongLong() == 1;
}

bool markLiveLine(dao::Database &db, const LiveLineId &line, qint32 vaRef, bool sendOwed, qint64 logOrder,
                  qint32 bookedStartNr)
{
    // The unique constraint decides whether a line is new: for a key and times already marked the
    // insert is skipped, no row is written and the answer is False. The older mark keeps its
    // event, log and number.
    static const QString sql = onMarks("INSERT OR IGNORE INTO %1 (DE_Kennung, DE_Brutto, DE_Netto, VA_REF, "
                                       "DE_SendenOffen, DE_Folge, DE_StartNr) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    return db.run(sql,
                  {line.key, line.grossMs, line.netMs, vaRef, sendOwed ? 1 : 0,
                   logOrder > 0 ? QVariant(logOrder) : QVariant(),
                   bookedStartNr > 0 ? QVariant(bookedStartNr) : QVariant()},
                  true) > 0;
}

// Takes the number back from a line already marked; liveLineMarksAfter then gives bookedStartNr 0.
// The mark itself stays, so the line is still known.
void liveLineTookNoEntry(dao::Database &db, const LiveLineId &line)
{
    static const QString sql =
        onMarks("UPDATE %1 SET DE_StartNr = NULL WHERE DE_Kennung = ?1 AND DE_Brutto = ?2 AND DE_Netto = ?3");
    db.run(sql, {line.key, line.grossMs, line.netMs}, true);
}

// Key and both times must match, compared with =, so a mark without times is never reached from
// here.
void liveLineSent(dao::Database &db, const LiveLineId &line)
{
    static const QString sql =
        onMarks("UPDATE %1 SET DE_SendenOffen = 0 WHERE DE_Kennung = ?1 AND DE_Brutto = ?2 AND DE_Netto = ?3");
    db.run(sql, {line.key, line.grossMs, line.netMs}, true);
}

std::vector<FollowedLog> followedLogs(dao::Database &db)
{
    static const QString sql = QStringLiteral("SELECT DD_REF, DD_Pfad, DD_Folge, DD_Stand, DD_Gelesen FROM %1 "
                                              "ORDER BY DD_Folge, DD_REF")
                                   .arg(kFollowedLogsTable);
    std::vector<FollowedLog> logs;
    const dao::Recordset rs = db.select(sql, {});
    for (const auto &row : rs.rows()) {
        FollowedLog log;
        log.ref = row[0].toLongLong();
        log.path = row[1].toString();
        log.order = row[2].toLongLong();
        const int state = row[3].toInt();
        // A state this program does not know: read to its end, as a log left behind is.
        log.state = state >= 0 && state <= int(FollowedLog::State::Finished) ? FollowedLog::State(state)
                                                                             : FollowedLog::State::ToFinish;
        log.read = row[4].toInt() != 0;
        logs.push_back(log);
    }
    return logs;
}

// Ref 0 means a log not yet stored. The keys of inserted rows are not handed back, so read the
// list again with followedLogs before the next save; otherwise the same log would be inserted
// twice.
void saveFollowedLogs(dao::Database &db, const std::vector<FollowedLog> &logs)
{
    if (logs.empty())
        return;
    static const QString insert =
        QStringLiteral("INSERT INTO %1 (DD_Pfad, DD_Folge, DD_Stand, DD_Gelesen) VALUES (?1, ?2, ?3, ?4)")
            .arg(kFollowedLogsTable);
    static const QString update =
        QStringLiteral("UPDATE %1 SET DD_Pfad = ?1, DD_Folge = ?2, DD_Stand = ?3, DD_Gelesen = ?4 WHERE DD_REF = ?5")
            .arg(kFollowedLogsTable);
    dao::Transaction transaction(db);
    for (const FollowedLog &log : logs) {
        const QVariantList values{log.path, log.order, int(log.state), log.read ? 1 : 0};
        if (log.ref == 0)
            db.run(insert, values, true);
        else
            db.run(update, values + QVariantList{log.ref}, true);
    }
    transaction.commit();
}

std::vector<LiveEventChange> liveEventChanges(dao::Database &db)
{
    static const QString sql =
        QStringLiteral("SELECT DW_REF, DW_Wechsel, VA_REF, DW_Pfad, DW_Laenge, DW_Pruefsumme, DW_Ende "
                       "FROM %1 ORDER BY DW_Wechsel, DW_REF")
            .arg(kEventChangesTable);
    std::vector<LiveEventChange> changes;
    const dao::Recordset rs = db.select(sql, {});
    for (const auto &row : rs.rows()) {
        const qint64 order = row[1].toLongLong();
        // Works because the rows arrive sorted by DW_Wechsel: orders 1, 1, 2 give one change with
        // two logs and one with a single log.
        if (changes.empty() || changes.back().order != order)
            changes.push_back({order, row[2].toInt(), {}});
        EventChangeLog log;
        log.ref = row[0].toLongLong();
        log.path = row[3].toString();
        // -1 stands for not measured, since 0 is a possible length.
        log.length = row[4].isNull() ? -1 : row[4].toLongLong();
        // The digest's 64 bits as the file's signed integer holds them.
        log.digest = quint64(row[5].toLongLong());
        log.ending = row[6].toByteArray();
        changes.back().logs.push_back(log);
    }
    return changes;
}

namespace {

// The three values belong together: an unmeasured log gives Null for all of them. A digest above
// the signed range turns negative in the cast and comes back unchanged in liveEventChanges, so
// 2^64 - 1 is stored as -1.
QVariantList lengthAndDigest(const EventChangeLog &log)
{
    if (!log.measured())
        return {QVariant(), QVariant(), QVariant()};
    return {log.length, qint64(log.digest), log.ending};
}

} // namespace

LiveEventChange saveLiveEventChange(dao::Database &db, const LiveEventChange &change)
{
    static const QString next =
        QStringLiteral("SELECT COALESCE(MAX(DW_Wechsel), 0) + 1 FROM %1").arg(kEventChangesTable);
    static const QString insert = QStringLiteral("INSERT INTO %1 (DW_Wechsel, VA_REF, DW_Pfad, DW_Laenge, "
                                                 "DW_Pruefsumme, DW_Ende) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                                      .arg(kEventChangesTable);
    LiveEventChange saved = change;
    dao::Transaction transaction(db);
    // Read inside the transaction that inserts the rows; the order the caller passed is ignored.
    // An empty table gives 0 + 1 = 1, and after a highest change 4 comes 5. A change without logs
    // writes no row.
    saved.order = db.select(next, {}).rows().front()[0].toLongLong();
    for (EventChangeLog &log : saved.logs) {
        db.run(insert, QVariantList{saved.order, saved.vaRef, log.path} + lengthAndDigest(log), true);
        // Must follow its own insert directly, as the next one replaces the id.
        log.ref = db.lastInsertId();
    }
    transaction.commit();
    return saved;
}

// Needs a log whose ref came from liveEventChanges or saveLiveEventChange. An unmeasured log sets
// the three columns back to Null.
void measureEventChangeLog(dao::Database &db, const EventChangeLog &log)
{
    static const QString sql =
        QStringLiteral("UPDATE %1 SET DW_Laenge = ?1, DW_Pruefsumme = ?2, DW_Ende = ?3 WHERE DW_REF = ?4")
            .arg(kEventChangesTable);
    db.run(sql, lengthAndDigest(log) + QVariantList{log.ref}, true);
}

// A change exists only through its rows, so once its last log is deleted it is gone from
// liveEventChanges. If it was the highest one, its number is given out again.
void settleEventChangeLogs(dao::Database &db, const std::vector<qint64> &refs)
{
    if (refs.empty())
        return;
    static const QString sql = QStringLiteral("DELETE FROM %1 WHERE DW_REF = ?1").arg(kEventChangesTable);
    dao::Transaction transaction(db);
    for (const qint64 ref : refs)
        db.run(sql, {ref}, true);
    transaction.commit();
}

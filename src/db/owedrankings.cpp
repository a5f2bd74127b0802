#include "db/owedrankings.h"

#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

// Marks the class of one side (OLD or NEW) of a written entry. Through its race
// and class rows: an entry whose race or class is gone is ranked by nobody and
// owes nothing.
QString markSide(const char *side)
{
    return QStringLiteral("INSERT INTO PlatzierungOffen (VA_REF, KL_REF) "
                          "SELECT Lauf.VA_REF, Altersklasse.KL_REF FROM Lauf, Altersklasse "
                          "WHERE Lauf.LA_REF = %1.LA_REF AND Altersklasse.KL_REF = %1.KL_REF "
                          "AND NOT EXISTS (SELECT 1 FROM PlatzierungOffen o "
                          "WHERE o.VA_REF = Lauf.VA_REF AND o.KL_REF = Altersklasse.KL_REF);")
        .arg(QLatin1String(side));
}

// Only an entry with a time above 1000 ms takes or gives a place.
QString timed(const char *side)
{
    return QStringLiteral("(%1.WT_MillSek > 1000 OR %1.WT_MillSekNetto > 1000)").arg(QLatin1String(side));
}

// The event and class of every timed entry, as the triggers would have marked
// them (once per entry).
QString timedClassesSql()
{
    return QStringLiteral("SELECT Lauf.VA_REF, Altersklasse.KL_REF FROM Wertung "
                          "INNER JOIN Lauf ON Lauf.LA_REF = Wertung.LA_REF "
                          "INNER JOIN Altersklasse ON Altersklasse.KL_REF = Wertung.KL_REF WHERE %1")
        .arg(timed("Wertung"));
}

enum class Kind { Table, Index, Trigger };

struct Object {
    Kind kind;
    const char *name;
    // As the engine keeps it in sqlite_master, so that a file made by this
    // program compares equal.
    QString sql;
};

const std::vector<Object> &objects()
{
    static const std::vector<Object> all = {
        {Kind::Table, "PlatzierungOffen",
         QStringLiteral("CREATE TABLE PlatzierungOffen (\n"
                        "  VA_REF INTEGER NOT NULL REFERENCES Veranstaltung (VA_REF) ON DELETE CASCADE,\n"
                        "  KL_REF INTEGER NOT NULL REFERENCES Altersklasse (KL_REF) ON DELETE CASCADE,\n"
                        "  PRIMARY KEY (VA_REF, KL_REF)\n"
                        ")")},
        // A deleted class looks its marks up by class.
        {Kind::Index, "PO_Index_KL", QStringLiteral("CREATE INDEX PO_Index_KL ON PlatzierungOffen (KL_REF)")},
        {Kind::Trigger, "PlatzierungOffen:Wertung:i",
         QStringLiteral("CREATE TRIGGER \"PlatzierungOffen:Wertung:i\" AFTER INSERT ON Wertung "
                        "WHEN %1 BEGIN %2 END")
             .arg(timed("NEW"), markSide("NEW"))},
        {Kind::Trigger, "PlatzierungOffen:Wertung:d",
         QStringLiteral("CREATE TRIGGER \"PlatzierungOffen:Wertung:d\" AFTER DELETE ON Wertung "
                        "WHEN %1 BEGIN %2 END")
             .arg(timed("OLD"), markSide("OLD"))},
        // A rewrite of the same values (a save that changed nothing of them)
        // moves no place; the place itself is what a ranking writes.
        {Kind::Trigger, "PlatzierungOffen:Wertung:u",
         QStringLiteral("CREATE TRIGGER \"PlatzierungOffen:Wertung:u\" "
                        "AFTER UPDATE OF LA_REF, KL_REF, WT_MillSek, WT_MillSekNetto ON Wertung "
                        "WHEN (OLD.LA_REF IS NOT NEW.LA_REF OR OLD.KL_REF IS NOT NEW.KL_REF "
                        "OR OLD.WT_MillSek IS NOT NEW.WT_MillSek OR OLD.WT_MillSekNetto IS NOT NEW.WT_MillSekNetto) "
                        "AND (%1 OR %2) BEGIN %3 %4 END")
             .arg(timed("OLD"), timed("NEW"), markSide("OLD"), markSide("NEW"))},
    };
    return all;
}

// The stored texts of the objects the file has, by name: one read.
QHash<QString, QString> storedObjects(dao::Database &db)
{
    QStringList names;
    QVariantList values;
    for (const Object &o : objects()) {
        names << QStringLiteral("?%1").arg(names.size() + 1);
        values << QString::fromLatin1(o.name);
    }
    const dao::Recordset rs = db.select(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name IN (%1)").arg(names.join(QLatin1Char(','))),
        values);
    QHash<QString, QString> stored;
    for (const auto &row : rs.rows())
        stored.insert(row[0].toString(), row[1].toString());
    return stored;
}

// The index only speeds up a deletion; the table and its triggers keep the marks.
bool keepsMarks(const Object &o)
{
    return o.kind != Kind::Index;
}

bool marksKnown(const QHash<QString, QString> &stored)
{
    for (const Object &o : objects())
        if (keepsMarks(o) && !stored.contains(QString::fromLatin1(o.name)))
            return false;
    return true;
}

bool hasMarkTable(dao::Database &db)
{
    return db.tableExists(kOwedRankingTable);
}

// What a run takes as owed, by event and class: a view in the connection's
// own temporary schema, made when the connection is first asked. So whether
// the file keeps its marks is read once per opened file, not at every ask,
// and goes with the connection: a file opened later is read anew.
const QString kOwedView = QStringLiteral("PlatzierungOffenLauf");

void dropOwedView(dao::Database &db)
{
    db.execute(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"").arg(kOwedView));
}

// Where the file keeps its marks, the view reads them by their key; where
// not, every class with a timed entry owes its places, since a booking of
// this run or of another program left no mark.
void makeOwedView(dao::Database &db)
{
    const QString owed =
        owedRankingsKnown(db) ? QStringLiteral("SELECT VA_REF, KL_REF FROM PlatzierungOffen") : timedClassesSql();
    dropOwedView(db);
    db.execute(QStringLiteral("CREATE TEMP VIEW \"%1\" (VA_REF, KL_REF) AS %2").arg(kOwedView, owed));
}

// A read of what the run takes as owed (sql names the view as %1). Fails only
// where the view is not made yet on this connection, or its table went since
// (a read that fails for another reason fails again after).
dao::Recordset selectOwed(dao::Database &db, const QString &sql, const QVariantList &values)
{
    const QString query = sql.arg(QStringLiteral("temp.\"%1\"").arg(kOwedView));
    try {
        return db.select(query, values);
    } catch (const AppError &) {
        makeOwedView(db);
        return db.select(query, values);
    }
}

} // namespace

bool owedRankingsKnown(dao::Database &db)
{
    return marksKnown(storedObjects(db));
}

void addOwedRankingMarks(dao::Database &db, bool lastEndUnclean)
{
    const QHash<QString, QString> stored = storedObjects(db);
    const auto differs = [&](const Object &o) {
        const auto it = stored.constFind(QString::fromLatin1(o.name));
        // The table holds the marks and is never made anew.
        return it == stored.constEnd() || (o.kind != Kind::Table && *it != o.sql);
    };
    if (std::none_of(objects().begin(), objects().end(), differs))
        return;
    const bool known = marksKnown(stored);
    // One transaction: a kill leaves the old triggers or the new ones, never none.
    dao::Transaction transaction(db);
    for (const Object &o : objects()) {
        if (!differs(o))
            continue;
        if (stored.contains(QString::fromLatin1(o.name)))
            db.execute(QStringLiteral("DROP %1 \"%2\"")
                           .arg(o.kind == Kind::Index ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER"),
                                QString::fromLatin1(o.name)));
        db.execute(o.sql);
    }
    // What the last run booked and did not rank is unknown: the file owes
    // every class with a time, in the transaction that starts its marks.
    if (!known && lastEndUnclean)
        db.execute(QStringLiteral("INSERT OR IGNORE INTO PlatzierungOffen (VA_REF, KL_REF) ") + timedClassesSql());
    // Asked after this, the connection reads the marks it keeps from now on.
    dropOwedView(db);
    transaction.commit();
}

QList<qint32> owedRankingEvents(dao::Database &db, bool lastEndUnclean)
{
    QList<qint32> events;
    QString sql;
    if (owedRankingsKnown(db))
        sql = QStringLiteral("SELECT DISTINCT VA_REF FROM PlatzierungOffen ORDER BY VA_REF");
    else if (lastEndUnclean)
        sql = QStringLiteral("SELECT DISTINCT VA_REF FROM (%1) ORDER BY VA_REF").arg(timedClassesSql());
    else
        return events;
    const dao::Recordset rs = db.select(sql, {});
    for (const auto &row : rs.rows())
        events << row[0].toInt();
    return events;
}

QList<qint32> eventsOwingRanking(dao::Database &db)
{
    QList<qint32> events;
    const dao::Recordset rs = selectOwed(db, QStringLiteral("SELECT DISTINCT VA_REF FROM %1 ORDER BY VA_REF"), {});
    for (const auto &row : rs.rows())
        events << row[0].toInt();
    return events;
}

QSet<qint32> owedRankingClasses(dao::Database &db, qint32 eventKey)
{
    QSet<qint32> classes;
    const dao::Recordset rs =
        selectOwed(db, QStringLiteral("SELECT DISTINCT KL_REF FROM %1 WHERE VA_REF = ?1"), {eventKey});
    for (const auto &row : rs.rows())
        classes << row[0].toInt();
    return classes;
}

void clearOwedRanking(dao::Database &db, qint32 eventKey)
{
    if (hasMarkTable(db))
        db.run(QStringLiteral("DELETE FROM PlatzierungOffen WHERE VA_REF = ?1"), {eventKey}, true);
}

bool owesRanking(dao::Database &db, qint32 eventKey)
{
    return !selectOwed(db, QStringLiteral("SELECT 1 FROM %1 WHERE VA_REF = ?1 LIMIT 1"), {eventKey}).eof();
}

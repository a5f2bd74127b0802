#include "db/owedrankings.h"

#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

#include <QStringList>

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

struct Object {
    const char *name;
    QString sql;
};

const std::vector<Object> &objects()
{
    static const std::vector<Object> all = {
        {"PlatzierungOffen",
         QStringLiteral("CREATE TABLE IF NOT EXISTS PlatzierungOffen (\n"
                        "  VA_REF INTEGER NOT NULL REFERENCES Veranstaltung (VA_REF) ON DELETE CASCADE,\n"
                        "  KL_REF INTEGER NOT NULL REFERENCES Altersklasse (KL_REF) ON DELETE CASCADE,\n"
                        "  PRIMARY KEY (VA_REF, KL_REF)\n"
                        ")")},
        // A deleted class looks its marks up by class.
        {"PO_Index_KL", QStringLiteral("CREATE INDEX IF NOT EXISTS PO_Index_KL ON PlatzierungOffen (KL_REF)")},
        {"PlatzierungOffen:Wertung:i",
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"PlatzierungOffen:Wertung:i\" AFTER INSERT ON Wertung "
                        "WHEN %1 BEGIN %2 END")
             .arg(timed("NEW"), markSide("NEW"))},
        {"PlatzierungOffen:Wertung:d",
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"PlatzierungOffen:Wertung:d\" AFTER DELETE ON Wertung "
                        "WHEN %1 BEGIN %2 END")
             .arg(timed("OLD"), markSide("OLD"))},
        // A rewrite of the same values (a save that changed nothing of them)
        // moves no place; the place itself is what a ranking writes.
        {"PlatzierungOffen:Wertung:u",
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"PlatzierungOffen:Wertung:u\" "
                        "AFTER UPDATE OF LA_REF, KL_REF, WT_MillSek, WT_MillSekNetto ON Wertung "
                        "WHEN (OLD.LA_REF IS NOT NEW.LA_REF OR OLD.KL_REF IS NOT NEW.KL_REF "
                        "OR OLD.WT_MillSek IS NOT NEW.WT_MillSek OR OLD.WT_MillSekNetto IS NOT NEW.WT_MillSekNetto) "
                        "AND (%1 OR %2) BEGIN %3 %4 END")
             .arg(timed("OLD"), timed("NEW"), markSide("OLD"), markSide("NEW"))},
    };
    return all;
}

bool hasMarkTable(dao::Database &db)
{
    return db.tableExists(kOwedRankingTable);
}

} // namespace

void addOwedRankingMarks(dao::Database &db)
{
    QStringList names;
    for (const Object &o : objects())
        names << QString::fromLatin1(o.name);
    const dao::Recordset present =
        db.select(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (?1, ?2, ?3, ?4, ?5)"),
                  {names[0], names[1], names[2], names[3], names[4]});
    if (present.field(0).toInt() == int(objects().size()))
        return;
    dao::Transaction transaction(db);
    for (const Object &o : objects())
        db.execute(o.sql);
    transaction.commit();
}

QList<qint32> owedRankingEvents(dao::Database &db)
{
    QList<qint32> events;
    if (!hasMarkTable(db))
        return events;
    const dao::Recordset rs =
        db.select(QStringLiteral("SELECT DISTINCT VA_REF FROM PlatzierungOffen ORDER BY VA_REF"), {});
    for (const auto &row : rs.rows())
        events << row[0].toInt();
    return events;
}

QSet<qint32> owedRankingClasses(dao::Database &db, qint32 eventKey)
{
    QSet<qint32> classes;
    if (!hasMarkTable(db))
        return classes;
    const dao::Recordset rs =
        db.select(QStringLiteral("SELECT KL_REF FROM PlatzierungOffen WHERE VA_REF = ?1"), {eventKey});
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
    try {
        return !db.select(QStringLiteral("SELECT 1 FROM PlatzierungOffen WHERE VA_REF = ?1 LIMIT 1"), {eventKey}).eof();
    } catch (const AppError &) {
        // The table is looked for only when the read fails: asked where there
        // is one, the answer costs one read.
        if (!hasMarkTable(db))
            return false;
        throw;
    }
}

#include "db/livemarks.h"

#include "platform/base/AppError.h"
#include "platform/dao/dao.h"

void addLiveLineMarks(dao::Database &db)
{
    if (db.tableExists(kLiveMarksTable))
        return;
    dao::Transaction transaction(db);
    db.execute(QStringLiteral("CREATE TABLE Direkteinbuchung (\n"
                              "  DE_REF INTEGER PRIMARY KEY,\n"
                              "  DE_Kennung TEXT NOT NULL UNIQUE,\n"
                              "  VA_REF INTEGER NOT NULL,\n"
                              "  DE_SendenOffen INTEGER NOT NULL DEFAULT 0\n"
                              ")"));
    transaction.commit();
}

std::vector<LiveLineMark> liveLineMarksAfter(dao::Database &db, qint64 after)
{
    std::vector<LiveLineMark> marks;
    const dao::Recordset rs =
        db.select(QStringLiteral("SELECT DE_REF, DE_Kennung, VA_REF, DE_SendenOffen FROM Direkteinbuchung "
                                 "WHERE DE_REF > ?1 ORDER BY DE_REF"),
                  {after});
    marks.reserve(std::size_t(rs.rows().size()));
    for (const auto &row : rs.rows())
        marks.push_back({row[0].toLongLong(), row[1].toString(), row[2].toInt(), row[3].toInt() != 0});
    return marks;
}

bool markLiveLine(dao::Database &db, const QString &key, qint32 vaRef, bool sendOwed)
{
    return db.run(QStringLiteral("INSERT OR IGNORE INTO Direkteinbuchung (DE_Kennung, VA_REF, DE_SendenOffen) "
                                 "VALUES (?1, ?2, ?3)"),
                  {key, vaRef, sendOwed ? 1 : 0}, true) > 0;
}

void liveLineSent(dao::Database &db, const QString &key)
{
    db.run(QStringLiteral("UPDATE Direkteinbuchung SET DE_SendenOffen = 0 WHERE DE_Kennung = ?1"), {key}, true);
}

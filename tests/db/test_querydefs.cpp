#include "db/querycatalog.h"
#include "db/querydefs.h"
#include "db/version.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Names of the catalogue entries from the first to the last id.
QStringList catalogueNames()
{
    QStringList names;
    const int first = catalogString(9998).toInt(), last = catalogString(9999).toInt();
    for (int id = first; id <= last; ++id) {
        const QString entry = catalogString(id);
        if (entry.contains(QChar(0x00A7)))
            names << entry.section(QChar(0x00A7), 0, 0);
    }
    return names;
}

QString abfragenFiletime()
{
    return settings::GetSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime"));
}

} // namespace

TEST(CreateQueryDefs, InstallsTheCatalogueKeepsOthersAndRestoresChanged)
{
    TestDatabase t;
    dao::Database &db = t.db();
    const QStringList names = catalogueNames();
    ASSERT_FALSE(names.isEmpty());

    // A file that lost its queries, holds a changed one and one of its own.
    {
        dao::Transaction tr(db);
        for (const QString &n : db.queryDefNames())
            db.deleteQueryDef(n);
        tr.commit();
    }
    db.createQueryDef(names.last(), QStringLiteral("SELECT 'geändert'"));
    db.createQueryDef(QStringLiteral("pS_Eigene"), QStringLiteral("SELECT 42 AS Antwort"));
    // Texts that no longer read as a query, written into the file by other means.
    db.execute(QStringLiteral("INSERT INTO MSysQueryDefs (Name, SQL) VALUES (?1, 'PARAMETERS iX Widget; SELECT 1'), "
                              "('pS_Kaputt', 'PARAMETERS iX Widget; SELECT 1')"),
               {names.first()});
    settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Abfragen Filetime"),
                          QStringLiteral("0"));

    std::vector<QString> progress;
    EXPECT_TRUE(CreateQueryDefs(db, [&](const QString &s) { progress.push_back(s); }));

    for (const QString &n : names) {
        SCOPED_TRACE(n.toStdString());
        ASSERT_TRUE(db.hasQueryDef(n));
        const int id = [&] {
            for (int i = catalogString(9998).toInt(); i <= catalogString(9999).toInt(); ++i)
                if (catalogString(i).startsWith(n + QChar(0x00A7)))
                    return i;
            return -1;
        }();
        EXPECT_EQ(db.queryDef(n).sql(), catalogString(id).section(QChar(0x00A7), 1));
    }
    EXPECT_EQ(db.queryDef(QStringLiteral("PS_EIGENE")).openRecordset().field(QStringLiteral("antwort")), 42);
    EXPECT_TRUE(db.hasQueryDef(QStringLiteral("pS_Kaputt")));
    ASSERT_EQ(progress.size(), static_cast<size_t>(names.size()));
    EXPECT_EQ(progress.back(), QStringLiteral(">>>") + names.last() + QStringLiteral("<<<"));
    // A routine over the file writes no setting: its caller marks the catalogue
    // installed when it returns True (tests/shell).
    EXPECT_EQ(abfragenFiletime(), QStringLiteral("0"));

    // Run again on an unchanged file: nothing differs, and it says True all the same.
    EXPECT_TRUE(CreateQueryDefs(db));
    EXPECT_EQ(db.queryDefNames().size(), names.size() + 2);
    EXPECT_EQ(abfragenFiletime(), QStringLiteral("0"));
}

TEST(CreateQueryDefs, VersionQueriesByNameInAnyCase)
{
    TestDatabase t;
    dao::Database &db = t.db();
    VersionRecord v;
    ASSERT_TRUE(DB_GetVersion(db, v));
    EXPECT_EQ(v.VER_Database, 1.0);
    const QDateTime created = v.VER_GenDate;

    v.VER_Database = 1.4;
    v.VER_SQLQueries = 1.4;
    DB_UpdateVersion(db, v);
    VersionRecord read;
    ASSERT_TRUE(DB_GetVersion(db, read));
    EXPECT_DOUBLE_EQ(read.VER_Database, 1.4);
    EXPECT_DOUBLE_EQ(read.VER_SQLQueries, 1.4);
    EXPECT_EQ(read.VER_GenDate, created);

    db.execute(QStringLiteral("DELETE FROM Version"));
    VersionRecord untouched{9, 9, {}};
    EXPECT_FALSE(DB_GetVersion(db, untouched));
    EXPECT_EQ(untouched.VER_Database, 9);

    dao::QueryDef q = db.queryDef(QStringLiteral("pi_VERSION"));
    q.setParameter(QStringLiteral("IVER_DATABASE"), QStringLiteral("1"));
    q.setParameter(QStringLiteral("iver_sqlqueries"), 1);
    q.setParameter(QStringLiteral("iVER_GenDate"), QStringLiteral("01.05.2026 10:00:00"));
    EXPECT_EQ(q.execute(), 1);
    ASSERT_TRUE(DB_GetVersion(db, read));
    EXPECT_EQ(read.VER_GenDate, QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
    EXPECT_THROW(q.setParameter(QStringLiteral("iVER_Fehlt"), 1), AppError);
    // The key of Version refuses a second row with the same schema version.
    try {
        q.execute();
        ADD_FAILURE() << "second version row accepted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::DuplicateKey);
    }
}

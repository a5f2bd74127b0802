// The whole stored-query catalogue against a freshly created and upgraded file:
// every id from the first to the last holds a query, names are unique, and every
// statement compiles against the schema the program works with.

#include "db/createdatabase.h"
#include "db/querycatalog.h"
#include "db/querydefs.h"
#include "db/upgrade.h"
#include "platform/dao/queryparser.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QSet>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

std::unique_ptr<dao::Database> freshUpgradedFile(const TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("Merix.mdb"));
    if (!DB_CreateDatabase(path))
        return nullptr;
    gDatenbankNeu.reset();
    auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    CreateQueryDefs(*db);
    DB_UpgradeSchema(*db);
    return db;
}

// Empty when the statement compiles, else SQLite's message.
QString prepareError(dao::Database &db, const QString &storedSql)
{
    const dao::ParsedQuery parsed = dao::parseQuery(storedSql);
    const QByteArray sql = parsed.sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), sql.constData(), sql.size(), &stmt, nullptr);
    QString error;
    if (rc != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    sqlite3_finalize(stmt);
    return error;
}

} // namespace

TEST(CatalogueComplete, EveryIdFromFirstToLastHoldsOneUniquelyNamedQuery)
{
    ASSERT_EQ(catalogString(9998), QStringLiteral("1"));
    ASSERT_EQ(catalogString(9999), QStringLiteral("240"));
    QSet<QString> names;
    for (int id = 1; id <= 240; ++id) {
        const QString entry = catalogString(id);
        const qsizetype split = entry.indexOf(QChar(0x00A7));
        ASSERT_GT(split, 0) << "id " << id << " has no query";
        const QString name = entry.left(split);
        EXPECT_FALSE(name.contains(QLatin1Char(' '))) << "id " << id;
        EXPECT_TRUE(entry.mid(split + 1).startsWith(QStringLiteral(" \n"))) << name.toStdString();
        EXPECT_FALSE(names.contains(name.toLower())) << "name twice: " << name.toStdString();
        names.insert(name.toLower());
    }
    EXPECT_EQ(names.size(), 240);
}

TEST(CatalogueComplete, AllQueriesPrepareOnAFreshUpgradedFile)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    auto db = freshUpgradedFile(folder);
    ASSERT_TRUE(db);

    QStringList failures;
    for (int id = 1; id <= 240; ++id) {
        const QString entry = catalogString(id);
        const QString name = entry.left(entry.indexOf(QChar(0x00A7)));
        if (name.isEmpty() || !db->hasQueryDef(name)) {
            failures << QStringLiteral("%1 %2: not installed").arg(id).arg(name);
            continue;
        }
        try {
            const QString error = prepareError(*db, db->queryDef(name).sql());
            if (!error.isEmpty())
                failures << QStringLiteral("%1 %2: %3").arg(id).arg(name, error);
        } catch (const AppError &e) {
            failures << QStringLiteral("%1 %2: %3").arg(id).arg(name, e.description);
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

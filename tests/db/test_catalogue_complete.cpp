// The whole stored-query catalogue against a freshly created and upgraded file:
// every id from the first to the last holds a query, names are unique, and every
// statement compiles against the schema the program works with.

#include "db/querycatalog.h"
#include "platform/dao/queryparser.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

// Empty when the statement compiles, else SQLite's message.
QString prepareError(dao::Database &db, const QString &storedSql)
{
    // The stored text may open with a PARAMETERS clause, which SQLite's grammar does not have, so
    // the text goes through parseQuery first and only its sql part is compiled.
    const dao::ParsedQuery parsed = dao::parseQuery(storedSql);
    const QByteArray sql = parsed.sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Preparing compiles the statement against the schema without running it, so no parameter
    // needs a value and no row changes. The length passed is the byte count of the UTF-8 text,
    // which is larger than the character count once a name holds an umlaut.
    const int rc = sqlite3_prepare_v2(db.handle(), sql.constData(), sql.size(), &stmt, nullptr);
    QString error;
    if (rc != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    // The message was copied above, before this call. After a failed prepare stmt is still null,
    // and finalizing null does nothing.
    sqlite3_finalize(stmt);
    return error;
}

} // namespace

// Entries 9998 and 9999 hold the first and last id as text. The loop repeats that range as a
// constant, so a query added to the catalogue means changing 240, withParameters and the prefix
// counts together.
TEST(CatalogueComplete, EveryIdFromFirstToLastHoldsOneUniquelyNamedQuery)
{
    ASSERT_EQ(catalogString(9998), QStringLiteral("1"));
    ASSERT_EQ(catalogString(9999), QStringLiteral("240"));
    QSet<QString> names;
    QMap<QString, int> kinds; // name prefix -> entries
    int withParameters = 0;
    for (int id = 1; id <= 240; ++id) {
        const QString entry = catalogString(id);
        // An entry reads name, separator, blank and line feed, statement. A missing separator
        // gives -1 and an empty name gives 0, and both stop the test here.
        const qsizetype split = entry.indexOf(QChar(0x00A7));
        ASSERT_GT(split, 0) << "id " << id << " has no query";
        const QString name = entry.left(split);
        EXPECT_FALSE(name.contains(QLatin1Char(' '))) << "id " << id;
        EXPECT_TRUE(entry.mid(split + 1).startsWith(QStringLiteral(" \n"))) << name.toStdString();
        // Names are compared in lower case, so two that differ only in letter case count as one
        // name used twice.
        EXPECT_FALSE(names.contains(name.toLower())) << "name twice: " << name.toStdString();
        names.insert(name.toLower());
        kinds[name.left(3).toLower()] += 1;
        if (entry.mid(split + 1).trimmed().startsWith(QStringLiteral("PARAMETERS ")))
            ++withParameters;
    }
    EXPECT_EQ(names.size(), 240);
    EXPECT_EQ(withParameters, 200);
    // The counts add up to the whole range: 143 + 30 + 29 + 37 + 1 = 240.
    const QMap<QString, int> expected = {{"ps_", 143}, {"pi_", 30}, {"pu_", 29}, {"pd_", 37}, {"che", 1}};
    EXPECT_EQ(kinds, expected);
}

TEST(CatalogueComplete, AllQueriesPrepareOnAFreshUpgradedFile)
{
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    dao::Database *db = &file.db();

    // Failures are collected instead of asserted one by one, so a single run lists every query
    // that does not compile.
    QStringList failures;
    for (int id = 1; id <= 240; ++id) {
        const QString entry = catalogString(id);
        const QString name = entry.left(entry.indexOf(QChar(0x00A7)));
        if (name.isEmpty() || !db->hasQueryDef(name)) {
            failures << QStringLiteral("%1 %2: not installed").arg(id).arg(name);
            continue;
        }
        try {
            // The statement is read back from the file, not taken from the catalogue, so the
            // installed form is what gets compiled.
            const QString error = prepareError(*db, db->queryDef(name).sql());
            if (!error.isEmpty())
                failures << QStringLiteral("%1 %2: %3").arg(id).arg(name, error);
        } catch (const AppError &e) {
            // An AppError thrown while reading or parsing one query becomes one more line, and the
            // loop goes on with the next id.
            failures << QStringLiteral("%1 %2: %3").arg(id).arg(name, e.description);
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

#pragma once

#include "db/querycatalog.h"
#include "platform/dao/dao.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

// Table-driven checks of stored queries: each case runs one query by name on a
// fixture, inside a transaction that is rolled back afterwards, and compares
// the rows it returns or the rows its statement leaves behind.

using QueryParams = std::vector<std::pair<QString, QVariant>>;

enum class Order { Any, Exact };

struct QueryCase {
    const char *query;
    QueryParams params{};
    // Statements run first, inside the same rolled-back transaction.
    QStringList setup{};
    // Select: the columns projected from each row, comma-separated; "#0" reads
    // a column by position. Each expected row is its cells joined by "|";
    // Null reads "<null>".
    const char *columns = "";
    QStringList rows{};
    Order order = Order::Any;
    // Action: the affected rows expected (or the engine error expected
    // instead), and a check select whose rows (all columns joined by "|") must
    // match afterwards, in any order.
    int affected = -1;
    int error = 0;
    const char *check = "";
    QStringList checkRows{};
};

// Runs every case and reports each mismatch with the query's name.
void runQueryCases(dao::Database &db, std::span<const QueryCase> cases);

// Cells of a value as the cases write them.
QString cellText(const QVariant &value);

// All rows of a plain select, cells joined by "|".
QStringList selectRows(dao::Database &db, const QString &sql);

// The fields of a table as the callers expect them, in their order, the fields
// of the schema upgrade included.
QStringList tableFields(const QString &table);

// The column names of a select listing parts in order: "Table" for all fields of
// a table, "Table.Field" for one field. A name that occurs more than once in
// the whole row is qualified with its table's name.
QStringList expectedColumns(const QStringList &parts);

// The column names a query returns (its first row's layout; the set may be empty).
QStringList queryColumns(dao::Database &db, const QString &query, const QueryParams &params);

// Every name of the group prepares and runs against db: selects are opened,
// action queries executed inside a rolled-back transaction.
void expectEveryQueryRuns(dao::Database &db, const QStringList &names);

// A file at schema 1.4 holding the fixture rows that the derived test of a
// query group hands over.
class QueryGroupTest : public ::testing::Test {
protected:
    explicit QueryGroupTest(QStringList fixture) : m_fixture(std::move(fixture)) {}
    void SetUp() override;
    dao::Database &db() { return m_file.db(); }

private:
    QStringList m_fixture;
    TestDatabase m_file{TestDatabase::Schema::Upgraded};
};

// The query names of a catalogue group, in its order.
QStringList catalogNames(std::span<const CatalogString> group);

// Every query of the group is the subject of at least one case of the tables.
void expectEveryQueryHasACase(std::span<const CatalogString> group,
                              std::initializer_list<std::span<const QueryCase>> tables);

// A select and the parts its rows are made of, as expectedColumns takes them.
struct ColumnLayout {
    const char *query;
    QueryParams params;
    QStringList parts;
};

// Each select returns exactly the columns of its parts, in their order.
void expectColumnLayouts(dao::Database &db, std::span<const ColumnLayout> layouts);

// The group holds exactly these ids, each with its name and an SQL text that
// starts with a blank and a line feed.
void expectCatalogEntries(std::span<const CatalogString> group, std::span<const std::pair<int, const char *>> expected);

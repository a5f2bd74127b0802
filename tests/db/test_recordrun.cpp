/*
 * Five records go through one RecordRun over a table whose primary key supplies the refusal, and
 * the table is read back after the commit. A second run then ends without a commit, and the table
 * must read as before.
 */
#include "db/recordrun.h"
#include "platform/base/errors.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/tablereads.h"

#include <gtest/gtest.h>

// A record declined, refused or failing is rolled back alone; a refusal is
// told and the run goes on, any other error passes on; a run never committed
// leaves nothing.
TEST(RecordRun, EachRecordIsKeptOrRolledBackAloneAndTheRunWhole)
{
    ScriptedUiGuard ui;
    TestDatabase file;
    file->execute(QStringLiteral("CREATE TABLE Kept (Name TEXT PRIMARY KEY)"));
    auto add = [&](const char *name) {
        file->execute(QStringLiteral("INSERT INTO Kept (Name) VALUES (?1)"), {QString::fromLatin1(name)});
    };
    auto kept = [&] { return rows(file.db(), QStringLiteral("SELECT Name FROM Kept ORDER BY Name")); };
    {
        RecordRun run(file.db());
        EXPECT_TRUE(run.record([&] {
            add("a");
            return true;
        }));
        EXPECT_FALSE(run.record([&] {
            add("b");
            return false;
        }));
        std::vector<int> told;
        EXPECT_FALSE(run.record(
            [&] {
                // "c" is stored before the duplicate "a", so the refusal has earlier work of the
                // same record to undo. The handler below must already read "a" alone.
                add("c");
                add("a");
                return true;
            },
            [&](const AppError &e) {
                EXPECT_EQ(kept(), QStringList{QStringLiteral("a")}) << "rolled back before it is told";
                told.push_back(e.number);
            }));
        EXPECT_EQ(told, std::vector<int>{err::DuplicateKey});
        // A handler is given, yet DiskFull passes it by and reaches the caller. The run stays
        // usable: "e" is still kept after it, and "d" is gone.
        EXPECT_THROW(run.record(
                         [&]() -> bool {
                             add("d");
                             throw AppError(err::DiskFull, QStringLiteral("test"), QStringLiteral("voll"));
                         },
                         [](const AppError &) { ADD_FAILURE() << "a fault of the file is no refusal"; }),
                     AppError);
        EXPECT_TRUE(run.record([&] {
            add("e");
            return true;
        }));
        run.commit();
    }
    EXPECT_EQ(kept(), QStringList({"a", "e"}));
    {
        RecordRun run(file.db());
        // The record itself succeeds, so "f" can only be missing afterwards because the run went
        // out of scope uncommitted.
        run.record([&] {
            add("f");
            return true;
        });
    }
    EXPECT_EQ(kept(), QStringList({"a", "e"}));
}

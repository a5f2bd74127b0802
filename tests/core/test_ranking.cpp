/*
 * Feeds rows one by one into a Ranking and checks the places it returns. place() ranks a row by
 * its group and value, while passOver() takes a row that gets no place. The object remembers the
 * rows before, so their order decides the result and each case needs a new object.
 */
#include "core/ranking.h"

#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <vector>

namespace {

constexpr std::nullopt_t kPassed = std::nullopt;

// One row fed to the ranking: its group and its value, or a row passed over.
struct Row {
    QString group;
    std::optional<qint64> value;
};

struct RankingCase {
    const char *name;
    std::vector<Row> rows;
    std::vector<qint64> places; // of the ranked rows, in their order
};

TEST(Ranking, TiesShareAPlaceTheNextPlaceSkipsAndEachGroupRestarts)
{
    // A place is the row's position in its group, unless the value equals that of the last ranked
    // row, whose place is then shared. A passed row uses a position but leaves that value alone:
    // 10, passed, 10, 11 gives 1, 1, 4.
    const std::vector<RankingCase> cases{
        {"one group", {{"1", 10}, {"1", 20}, {"1", 20}, {"1", 30}}, {1, 2, 2, 4}},
        {"the tie after the first place", {{"1", 10}, {"1", 10}, {"1", 12}}, {1, 1, 3}},
        {"three tied at the start", {{"1", 3600}, {"1", 3600}, {"1", 3600}, {"1", 3610}}, {1, 1, 1, 4}},
        {"the next group starts at 1 on the same value",
         {{"1", 3600}, {"1", 3610}, {"2", 3610}, {"2", 3620}},
         {1, 2, 1, 2}},
        {"a group that comes back restarts", {{"1", 5}, {"2", 5}, {"1", 5}}, {1, 1, 1}},
        {"a first value of 0 is a place like any other", {{"1", 0}, {"1", 0}, {"1", 4}}, {1, 1, 3}},
        {"a passed row uses up its position", {{"1", 10}, {"1", kPassed}, {"1", 20}}, {1, 3}},
        {"a passed row is never tied with", {{"1", 10}, {"1", kPassed}, {"1", 10}, {"1", 11}}, {1, 1, 4}},
        {"a passed first row", {{"1", kPassed}, {"1", 7}, {"1", 7}}, {2, 2}},
        {"a passed row begins its own group", {{"1", 10}, {"2", kPassed}, {"2", 10}}, {1, 2}},
    };
    for (const RankingCase &c : cases) {
        Ranking<QString> ranking;
        std::vector<qint64> places;
        for (const Row &row : c.rows) {
            if (row.value)
                places.push_back(ranking.place(row.group, *row.value));
            else
                ranking.passOver(row.group);
        }
        EXPECT_EQ(places, c.places) << c.name;
    }
}

TEST(Ranking, OneGroupWithoutAKey)
{
    Ranking<> ranking;
    std::vector<qint64> places;
    for (const qint64 sum : {7, 7, 9})
        places.push_back(ranking.place(sum));
    // This row uses position 4; the 9 after it still ties with the earlier 9 and gets 3, not 5.
    ranking.passOver();
    places.push_back(ranking.place(9));
    EXPECT_EQ(places, (std::vector<qint64>{1, 1, 3, 3}));
}

} // namespace

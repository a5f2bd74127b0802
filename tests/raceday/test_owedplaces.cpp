#include "db/entryservices.h"
#include "db/placement.h"
#include "raceday/entrymaskroutines.h"
#include "raceday/quickentry.h"
#include "raceentries.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList owedMarks(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT VA_REF || ':' || KL_REF FROM PlatzierungOffen ORDER BY VA_REF, KL_REF"));
}

QStringList places(dao::Database &db)
{
    return rows(db, QStringLiteral("SELECT WT_REF, WT_Platz FROM Wertung ORDER BY WT_REF"));
}

// Entry 2 of the race day in the mask, 41:40 made 30:00: faster than entry 1.
MaskEntry fasterEntry2()
{
    MaskEntry e = storedMaskEntry();
    e.grossTime = QStringLiteral("00:30:00");
    e.netTime = QStringLiteral("00:29:40");
    return e;
}

} // namespace

// Each writer of race day commits its time before the places are ranked (the
// window ranks later, on closing or after the save): until a ranking has run,
// the file says which classes owe their places, and whatever ranks what is
// owed next leaves every place as a ranking of the whole event gives it.
TEST(OwedPlaces, EachWriterOfRaceDayLeavesItsClassOwedUntilItIsRanked)
{
    const struct {
        const char *name;
        std::function<void(dao::Database &)> book;
        QStringList marks;
    } cases[] = {
        {"a save of the results screen whose ranking fails",
         [](dao::Database &db) {
             // The save writes the place the mask shows; the ranking would move it.
             db.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                       "WHEN NEW.WT_Platz <> OLD.WT_Platz BEGIN SELECT RAISE(ABORT, 'voll'); END"));
             const MaskSaved saved = storeMaskEntry(fasterEntry2(), true);
             EXPECT_TRUE(saved.rankingFailure.has_value());
             db.execute(QStringLiteral("DROP TRIGGER refuse_place"));
         },
         {QStringLiteral("1:1")}},
        {"a quick time",
         [](dao::Database &) { SaveSchnellZeit(5, QStringLiteral("00:40:00"), 2400, 0, false, {}); },
         {QStringLiteral("1:2")}},
        {"missed shots", [](dao::Database &) { SaveStrafZeit(1, 4, 30); }, {QStringLiteral("1:1")}},
        {"a deleted entry", [](dao::Database &) { DB_DeleteWertung(1, 6); }, {QStringLiteral("1:3")}},
        {"a quick split time moves no place",
         [](dao::Database &) { SaveSchnellZeit(1, QStringLiteral("00:10:00"), 600, 0, true, {}); },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiGuard ui;
        RaceDayFixture race;
        c.book(race.db());
        EXPECT_EQ(owedMarks(race.db()), c.marks);

        rankOwedPlaces(1);
        EXPECT_TRUE(owedMarks(race.db()).isEmpty());
        const QStringList ranked = places(race.db());
        PRJ_SetPlatzierung(nullptr, false);
        EXPECT_EQ(places(race.db()), ranked);
    }
}

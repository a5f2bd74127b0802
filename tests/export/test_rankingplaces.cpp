#include "export/csvrankings.h"
#include "export/htmlrankings.h"
#include "platform/base/codec1252.h"
#include "rankingtesting.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QRegularExpression>

// The places the team and relay files show, one table of cases for both
// formats: each file writer must follow the one ranking rule.

namespace {

struct Ranked {
    qint64 sum = 0;
    bool placed = true; // false: place sum 0, left out of the file
};
// What one call of a writer gets: one team definition, or the relays of one race.
using Call = std::vector<Ranked>;

// Every ranking sum of a record holds the same order, so each mode ranks alike.
MannschaftsErgebnisse rankingsOf(const Call &call)
{
    MannschaftsErgebnisse list;
    for (const Ranked &r : call)
        list.push_back(ranked("SC Alpha", r.placed ? r.sum + 1 : 0, r.sum, r.sum));
    return list;
}

// The number before ". Platz " of every line that shows one, in file order.
QList<qint64> shownPlaces(const QString &path)
{
    static const QRegularExpression place(QStringLiteral("(\\d+)\\. Platz "));
    QList<qint64> places;
    for (const QString &line : files::fromWindows1252(readAll(path)).split(QStringLiteral("\r\n"))) {
        if (const QRegularExpressionMatch m = place.match(line); m.hasMatch())
            places << m.captured(1).toLongLong();
    }
    return places;
}

class RankingFilePlaces : public ::testing::Test {
protected:
    // The places of a file the writer writes with those calls: teams in the
    // scoring mode, relays with mode -1.
    template <class Writer> QList<qint64> placesWritten(const std::vector<Call> &calls, int mode)
    {
        const QString path = folder.file(QStringLiteral("wertung"));
        QFile::remove(path);
        Writer writer;
        EXPECT_TRUE(writer.open(path));
        for (const Call &call : calls) {
            const MannschaftsErgebnisse list = rankingsOf(call);
            if (mode < 0)
                writer.writeRelays(list, {});
            else
                writer.writeTeams(list, qint32(list.size()), 1, mode, QStringLiteral("Männer"), {});
        }
        writer.writeFooter(QStringLiteral("||"));
        EXPECT_TRUE(writer.close());
        return shownPlaces(path);
    }

    ScriptedUiGuard ui;
    TempFolder folder;
};

} // namespace

// Equal sums share a place and the next place skips; a record left out (place
// sum 0) uses up its position but is never compared; a sum of 0 is a sum like
// any other; each team definition or race ranks from 1 again.
TEST_F(RankingFilePlaces, HtmlAndCsvFilesShowTheSamePlaces)
{
    const Ranked unplaced0{0, false}, unplaced7{7, false}, unplaced10{10, false}, unplaced20{20, false};
    const struct {
        const char *what;
        std::vector<Call> calls;
        QList<qint64> places;
    } cases[] = {
        {"a tie shares, the next skips", {{{10}, {20}, {20}, {30}}}, {1, 2, 2, 4}},
        {"three tied first", {{{5}, {5}, {5}, {9}}}, {1, 1, 1, 4}},
        {"the left out count, the next compares with the one before them",
         {{{10}, unplaced10, {10}, unplaced20, {20}}},
         {1, 1, 5}},
        {"left out first", {{unplaced7, {7}, {8}}}, {2, 3}},
        {"left out first with no time", {{unplaced0, {0}, {0}}}, {2, 2}},
        {"no time ties too", {{{0}, {0}, {5}}}, {1, 1, 3}},
        {"each definition or race from 1", {{{10}, {10}, {20}}, {{10}, {15}}, {{3}}}, {1, 1, 3, 1, 2, 1}},
        {"nothing placed", {{unplaced10, unplaced20}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const int mode : {0, 1, 2, -1}) {
            SCOPED_TRACE(mode < 0 ? "relays" : "teams, mode " + std::to_string(mode));
            EXPECT_EQ(placesWritten<HtmlRankingFile>(c.calls, mode), c.places) << "HTML";
            EXPECT_EQ(placesWritten<CsvRankingFile>(c.calls, mode), c.places) << "CSV";
        }
    }
}

#include "core/lastuser.h"
#include "core/printsettings.h"
#include "csvtesting.h"
#include "export/csvrankings.h"
#include "platform/base/settings.h"
#include "rankingtesting.h"
#include "support/LockedPath.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "teams/teamscoring.h"
#include "teams/teamtesting.h"

#include <QTemporaryDir>

namespace {

const QString kOverwrite = QStringLiteral("Es gibt schon ein CSV File!");

class CsvRankings : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("wertung.csv")); }

    // One file framed as the scoring frames it, with what body writes.
    std::vector<QStringList> file(const std::function<void(CsvRankingFile &)> &body)
    {
        QFile::remove(path());
        CsvRankingFile writer;
        EXPECT_TRUE(writer.open(path()));
        body(writer);
        EXPECT_TRUE(writer.close());
        return csvRecordsOf(path());
    }

    std::vector<QStringList> teams(const MannschaftsErgebnisse &list, qint32 size, qint32 mode,
                                   const QString &title = QStringLiteral("Männer"))
    {
        return file([&](CsvRankingFile &f) { f.writeTeams(list, qint32(list.size()), size, mode, title, {}); });
    }

    // The title lines: those holding ". Platz ".
    static std::vector<QStringList> titles(const std::vector<QStringList> &records)
    {
        std::vector<QStringList> lines;
        for (const QStringList &r : records)
            if (r.value(0).endsWith(QLatin1String(". Platz ")))
                lines.push_back(r);
        return lines;
    }

    TempFolder folder;
    ScriptedUiGuard ui;
};

} // namespace

// Mode 1 with the heading flag on: the naming line, the member heading, each
// team's title line and its members, byte for byte.
TEST_F(CsvRankings, ATeamFileByteForByte)
{
    storeCsv(kHeadingKeyName, QStringLiteral("-1"));
    teams({ranked(" SC Alpha ", 3, 1201, 9, {member(11, "Albers", 1, 600000), member(12, "Claßen", 2, 601499)})}, 2, 1,
          QStringLiteral(" Männer M40 "));
    EXPECT_EQ(readAll(path()), csvBytes({
                                   "Männer M40",
                                   "St.Nr.;Name, Vorname;JG;Platz;Zeit",
                                   "1. Platz ; SC Alpha ; ; ; Punkte: 3",
                                   "11;Albers, Vn;1980;1;00:10:00",
                                   "12;Claßen, Vn;1980;2;00:10:01",
                               }));
    // Heading off: the naming line alone before the teams.
    storeCsv(kHeadingKeyName, QStringLiteral("0"));
    EXPECT_EQ(teams({ranked("SC Alpha", 3, 1201, 9)}, 1, 1).front(), QStringList{QStringLiteral("Männer")});
}

// Places by mode: equal sums share, the next takes its position with the
// skipped teams (place sum 0) counted; mode 2 shows whole seconds as
// hh:mm:ss, hours past 24; another mode numbers the written teams.
TEST_F(CsvRankings, PlacesAndTitleCellsByMode)
{
    const MannschaftsErgebnisse bySum{ranked("A", 7, 100, 7), ranked("B", 9, 200, 9), ranked("C", 9, 300, 9),
                                      ranked("D", 12, 400, 12)};
    EXPECT_EQ(titles(teams(bySum, 1, 1)), (std::vector<QStringList>{{"1. Platz ", "A", " ", " ", " Punkte: 7"},
                                                                    {"2. Platz ", "B", " ", " ", " Punkte: 9"},
                                                                    {"2. Platz ", "C", " ", " ", " Punkte: 9"},
                                                                    {"4. Platz ", "D", " ", " ", " Punkte: 12"}}));
    EXPECT_EQ(titles(teams(bySum, 1, 0)).at(2), QStringList({"2. Platz ", "C", " ", " ", " Punkte: 9"}));

    const MannschaftsErgebnisse byTime{ranked("A", 5, 90061, 1), ranked("B", 0, 90061, 2), ranked("C", 6, 90062, 3),
                                       ranked("D", 7, 90062, 4)};
    EXPECT_EQ(titles(teams(byTime, 1, 2)), (std::vector<QStringList>{{"1. Platz ", "A", " ", " ", " Zeit: 25:01:01"},
                                                                     {"3. Platz ", "C", " ", " ", " Zeit: 25:01:02"},
                                                                     {"3. Platz ", "D", " ", " ", " Zeit: 25:01:02"}}));
    EXPECT_EQ(titles(teams(byTime, 1, 5)),
              (std::vector<QStringList>{{"1. Platz ", "A"}, {"2. Platz ", "C"}, {"3. Platz ", "D"}}));
}

// Mode 0: a member's fourth cell is its finish rank; the others its class
// place. Never more members than the team size.
TEST_F(CsvRankings, MemberLinesByMode)
{
    saveAppSetting(kListPrintSection, kResolutionKeyName, QStringLiteral("ZehnSek"));
    const MannschaftsErgebnisse list{
        ranked("A", 2, 600, 14, {member(7, "Albers", 2, 600440, 14), member(8, "Brandt", 3, 700000, 15)})};
    EXPECT_EQ(teams(list, 1, 0).at(2), QStringList({"7", "Albers, Vn", "1980", "14", "00:10:00,4"}));
    EXPECT_EQ(teams(list, 1, 1).at(2), QStringList({"7", "Albers, Vn", "1980", "2", "00:10:00,4"}));
    EXPECT_EQ(teams(list, 1, 1).size(), 3u);
}

// Relays: the name without outer blanks, the time sum at the list resolution,
// equal sums sharing; every leg; place sum 0 left out but counted.
TEST_F(CsvRankings, RelayLines)
{
    saveAppSetting(kListPrintSection, kResolutionKeyName, QStringLiteral("HundSek"));
    MannschaftsErgebnis first =
        ranked("X", 3, 3723410, 0, {member(1, "Albers", 1, 1800000), member(2, "Brandt", 2, 1923410)});
    first.Titel = QStringLiteral("  Die \"Schnellen\"; & Co ");
    MannschaftsErgebnis unplaced = ranked("X", 0, 3723410, 0);
    MannschaftsErgebnis same = ranked("X", 4, 3723410, 0);
    same.Titel = QStringLiteral("Nordlichter");
    MannschaftsErgebnis last = ranked("X", 5, 3800000, 0);
    last.Titel = QStringLiteral("Südlichter");
    EXPECT_EQ(file([&](CsvRankingFile &f) {
                  f.writeRelays({first, unplaced, same, last}, {});
              }),
              (std::vector<QStringList>{{"1. Platz ", "Die \"Schnellen\"; & Co", " ", " ", " Zeit: 01:02:03,41"},
                                        {"1", "Albers, Vn", "1980", "1", "00:30:00,00"},
                                        {"2", "Brandt, Vn", "1980", "2", "00:32:03,41"},
                                        {"1. Platz ", "Nordlichter", " ", " ", " Zeit: 01:02:03,41"},
                                        {"1", "Erster, Vn", "1980", "1", "00:10:00,00"},
                                        {"4. Platz ", QStringLiteral("Südlichter"), " ", " ", " Zeit: 01:03:20,00"},
                                        {"1", "Erster, Vn", "1980", "1", "00:10:00,00"}}));
}

// Overwrite declined: nothing opened, the old file stays. The target turns
// read-only before the close: one error with the reason, the old file stays.
TEST_F(CsvRankings, ADeclinedOrFailedFileKeepsTheOldOne)
{
    writePlain(path(), "alt");
    ui->answerMessage(ui::No, kOverwrite);
    CsvRankingFile writer;
    EXPECT_FALSE(writer.open(path()));
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(readAll(path()), QByteArray("alt"));

    ui->answerMessage(ui::Yes, kOverwrite);
    ASSERT_TRUE(writer.open(path()));
    writer.writeTeams({ranked("Alpha", 1, 1, 1)}, 1, 1, 1, QStringLiteral("Männer"), {});
    {
        const LockedPath lock(path());
        if (!lock.locked())
            GTEST_SKIP() << "the file cannot be locked here";
        ui->answerError();
        EXPECT_FALSE(writer.close());
        ASSERT_EQ(ui->errors().size(), 1u);
        EXPECT_TRUE(ui->errors()[0].description.contains(QStringLiteral("konnte nicht geschrieben werden")));
    }
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

namespace {

// The team scoring framing the CSV writer.
class CsvTeamFile : public TeamTest {
protected:
    QTemporaryDir folder;
};

} // namespace

// Two definitions in one file: each named by its line, no footer.
TEST_F(CsvTeamFile, TwoDefinitionsAreNamedEach)
{
    definition(1, "/20/", 1, 2, "Männer");
    definition(2, "/20/21/", 2, 2, " Mixed; Co ");
    const QString path = folder.filePath(QStringLiteral("teams.csv"));
    CsvRankingFile writer;
    RankingPageValues page;
    bool written = false;
    PL_Mannschaftswertung(doc, state, page, 3, 0, ListFilter(), written, QStringLiteral("C"), path, &writer);
    EXPECT_TRUE(written);
    const std::vector<QStringList> records = csvRecordsOf(path);
    std::vector<QStringList> named;
    for (const QStringList &r : records)
        if (r.size() == 1)
            named.push_back(r);
    EXPECT_EQ(named, (std::vector<QStringList>{{QStringLiteral("Männer")}, {QStringLiteral("Mixed; Co")}}));
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records[0], QStringList{QStringLiteral("Männer")});
    EXPECT_EQ(records[1], QStringList({"1. Platz ", "SC Alpha", " ", " ", " Punkte: 6"}));
    EXPECT_TRUE(ui->errors().empty());
}

/*
 * Checks the pages HtmlRankingFile writes for team and relay rankings: places, heading cells,
 * member rows and what becomes of the file when writing fails. Most tests hand made-up results to
 * page(), which runs the calls in the order the writer needs: open, writeTeams or writeRelays,
 * writeFooter, close. The page is then read back as lines or as tables. The last test lets the
 * real team scoring drive the writer, to show that several definitions share one file and one
 * footer.
 */
#include "core/lastuser.h"
#include "export/htmlrankings.h"
#include "htmltesting.h"
#include "platform/base/settings.h"
#include "rankingtesting.h"
#include "support/LockedPath.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "teams/teamscoring.h"
#include "teams/teamtesting.h"

#include <QTemporaryDir>

namespace {

const QString kOverwrite = QStringLiteral("Es gibt schon ein HTML File!");

// The heading cells of each table of a page: the TH lines between table starts.
std::vector<QStringList> headings(const QStringList &lines)
{
    std::vector<QStringList> all;
    for (const QString &line : lines) {
        // A table start opens a new list, and each TH line goes to the latest one; the test for
        // empty keeps back() from being called before any table. From <TH
        // bgcolor=#FFC0C0><I>Alpha</I></TH>, mid drops everything through <I> and chopped(9) drops
        // </I></TH>, which leaves Alpha. The texts stay escaped as in the page.
        if (line.startsWith(QLatin1String("<CENTER><TABLE border=1")))
            all.emplace_back();
        else if (line.startsWith(QLatin1String("<TH ")) && !all.empty())
            all.back() << line.mid(line.indexOf(QLatin1String("<I>")) + 3).chopped(9);
    }
    return all;
}

class HtmlRankings : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("wertung.html")); }

    // One file framed as the scoring frames it, with what body writes.
    QStringList page(const std::function<void(HtmlRankingFile &)> &body)
    {
        // Some tests write several pages in a row; with the last one still there, open would ask
        // whether to overwrite it.
        QFile::remove(path());
        HtmlRankingFile file;
        EXPECT_TRUE(file.open(path()));
        body(file);
        // The footer comes as one string that is split at each |: here the time, Fuß and an empty
        // third cell.
        file.writeFooter(QStringLiteral("01.05.2026 10:00:00|Fuß|"));
        EXPECT_TRUE(file.close());
        return pageLinesOf(path());
    }

    // Hands over the full length of list as the number of teams, so that a test chooses just the
    // team size, which limits the member rows, and the mode.
    QStringList teams(const MannschaftsErgebnisse &list, qint32 size, qint32 mode)
    {
        return page([&](HtmlRankingFile &f) { f.writeTeams(list, qint32(list.size()), size, mode, {}, {}); });
    }

    ScriptedUiGuard ui;
    TempFolder folder;
};

} // namespace

// Mode 1, members with class places 1, 1, 3: the whole page.
TEST_F(HtmlRankings, ATeamPageByteForByte)
{
    // The 5 points are the class places 1 + 1 + 3; the 9 passed as the last number must not appear
    // in this mode. Member times are milliseconds: 602499 shows as 00:10:02 when no resolution is
    // stored by the test.
    const QStringList lines = teams(
        {ranked("SC Alpha", 5, 1800, 9,
                {member(11, "Albers", 1, 600000), member(12, "Brandt", 1, 601000), member(13, "Claßen", 3, 602499)})},
        3, 1);
    const QStringList expected =
        plainHeadLines(QStringLiteral("Mannschaftswertung")) +
        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Teamlauf - Celle"), QStringLiteral("Männer"),
                   QStringLiteral("01.06.2024")) +
        plainTableLines(QString(), {QStringLiteral("1. Platz "), QStringLiteral("SC Alpha"), QStringLiteral("-"),
                                    QStringLiteral("-"), QStringLiteral(" Punkte: 5")}) +
        rowLines({"St.Nr.", "Name, Vorname", "JG", "Platz", "Zeit"}) +
        rowLines({"11", "Albers, Vn", "1980", "1", "00:10:00"}) +
        rowLines({"12", "Brandt, Vn", "1980", "1", "00:10:01"}) +
        rowLines({"13", QStringLiteral("Claßen, Vn"), "1980", "3", "00:10:02"}) + tableEndLines() +
        frameLines("<A Name=\"Ende\"></A>", QStringLiteral("01.05.2026 10:00:00"), QStringLiteral("Fuß"), QString()) +
        linesOf({"</BODY>", "</HTML>"});
    EXPECT_EQ(lines, expected);
}

// Places and heading cells by mode: equal sums share, the next takes its
// position with the skipped teams counted; place sum 0 writes nothing.
TEST_F(HtmlRankings, PlacesAndHeadingsByMode)
{
    // Beta has the best time and the lowest last number, so it can be missing only because of its
    // place sum 0. It still takes position 2: Alpha is first, Gamma in position 3 shares that
    // place, and Delta in position 4 becomes fourth.
    const MannschaftsErgebnisse list{ranked("Alpha", 5, 3723, 12), ranked("Beta", 0, 100, 1),
                                     ranked("Gamma", 5, 3723, 12), ranked("Delta", 8, 4000, 20)};
    // Each mode takes its value from another number of the team: mode 0 the last one, mode 1 the
    // place sum, mode 2 the time. Team times are seconds here, so 3723 gives 01:02:03 and 4000
    // gives 01:06:40. Mode 7 writes two heading cells and numbers the written teams one after the
    // other, without sharing and without a gap for Beta.
    const struct {
        int mode;
        std::vector<QStringList> headings;
    } cases[] = {
        {0,
         {{"1. Platz ", "Alpha", "-", "-", " Punkte: 12"},
          {"1. Platz ", "Gamma", "-", "-", " Punkte: 12"},
          {"4. Platz ", "Delta", "-", "-", " Punkte: 20"}}},
        {1,
         {{"1. Platz ", "Alpha", "-", "-", " Punkte: 5"},
          {"1. Platz ", "Gamma", "-", "-", " Punkte: 5"},
          {"4. Platz ", "Delta", "-", "-", " Punkte: 8"}}},
        {2,
         {{"1. Platz ", "Alpha", "-", "-", " Zeit: 01:02:03"},
          {"1. Platz ", "Gamma", "-", "-", " Zeit: 01:02:03"},
          {"4. Platz ", "Delta", "-", "-", " Zeit: 01:06:40"}}},
        {7, {{"1. Platz ", "Alpha"}, {"2. Platz ", "Gamma"}, {"3. Platz ", "Delta"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const QStringList lines = teams(list, 1, c.mode);
        EXPECT_EQ(headings(lines), c.headings);
        EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("Beta")));
    }
}

// Mode 0 shows the finish rank and the stored time text; the other modes the
// class place and the time at the list resolution.
TEST_F(HtmlRankings, MemberRowsByMode)
{
    saveAppSetting(QStringLiteral("Listendruck"), kResolutionKeyName, QStringLiteral("ZehnSek"));
    // Class place 2 and finish rank 4 differ on purpose, so that the place column tells which of
    // them was used.
    const MannschaftsErgebnisse list{ranked("Alpha", 2, 600, 4, {member(7, "Albers", 2, 600440, 4)})};
    // Row 0 holds the column titles, so the first member is row 1. The stored text keeps its
    // leading blank and ignores the resolution, while mode 2 below turns 600440 ms into
    // 00:10:00,4.
    EXPECT_EQ(tablesOf(teams(list, 1, 0))[0].rows[1], QStringList({"7", "Albers, Vn", "1980", "4", " 00:10:00"}));
    EXPECT_EQ(tablesOf(teams(list, 1, 2))[0].rows[1], QStringList({"7", "Albers, Vn", "1980", "2", "00:10:00,4"}));
    // No more member rows than the team size.
    EXPECT_EQ(tablesOf(teams(list, 0, 1))[0].rows.size(), 1u);
}

// Relays: times at the list resolution, names as one cell whatever they hold,
// relays of place sum 0 left out.
TEST_F(HtmlRankings, RelayPage)
{
    saveAppSetting(QStringLiteral("Listendruck"), kResolutionKeyName, QStringLiteral("HundSek"));
    // Relay totals are milliseconds, unlike those of the teams: 600000 + 634560 = 1234560, shown
    // as 00:20:34,56.
    MannschaftsErgebnis first =
        ranked("Alpha", 3, 1234560, 0, {member(1, "Albers", 1, 600000), member(2, "Brandt", 2, 634560)});
    // The heading shows Titel and not the team name Alpha. The | has to stay inside its cell
    // although it separates cells in the footer string.
    first.Titel = QStringLiteral("Die <Schnellen> | & Co");
    MannschaftsErgebnis unplaced = ranked("Beta", 0, 1300000, 0);
    unplaced.Titel = QStringLiteral("Ohne Platz");
    MannschaftsErgebnis second = ranked("Gamma", 4, 1400000, 0);
    second.Titel = QStringLiteral("Nordlichter");
    const QStringList lines = page([&](HtmlRankingFile &f) { f.writeRelays({first, unplaced, second}, {}); });
    EXPECT_TRUE(lines.contains(QStringLiteral("<TITLE>Staffelwertung</TITLE>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<TD ALIGN=center width=\"33%\"><H3>Staffelwertung</H3></TD>")));
    // The unplaced relay is left out but keeps its position, so the relay after it is third and
    // not second.
    EXPECT_EQ(headings(lines), (std::vector<QStringList>{
                                   {"1. Platz ", "Die &lt;Schnellen&gt; | &amp; Co", "-", "-", " Zeit: 00:20:34,56"},
                                   {"3. Platz ", "Nordlichter", "-", "-", " Zeit: 00:23:20,00"}}));
    const std::vector<PageTable> tables = tablesOf(lines);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].rows[2], QStringList({"2", "Brandt, Vn", "1980", "2", "00:10:34,56"}));
}

// An empty ranking still gives a whole page.
TEST_F(HtmlRankings, NoRelaysGiveAnEmptyPage)
{
    const QStringList lines = page([](HtmlRankingFile &f) { f.writeRelays({}, {}); });
    EXPECT_TRUE(headings(lines).empty());
    EXPECT_EQ(lines.back(), QStringLiteral("</HTML>"));
}

// The target turns read-only while the ranking is written: one error with the
// reason, the old file stays; a locked folder refuses the file at once.
TEST_F(HtmlRankings, AFailedFileIsReportedOnceAndKeepsTheOldOne)
{
    writePlain(path(), "alt");
    ui->answerMessage(ui::Yes, kOverwrite);
    // The same object is used for both failures, so the test also shows that a writer can be
    // opened again after a failed close.
    HtmlRankingFile file;
    ASSERT_TRUE(file.open(path()));
    file.writeTeams({ranked("Alpha", 1, 1, 1)}, 1, 1, 1, {}, {});
    {
        // Locked after open has succeeded, so that the failure comes when the page is put in
        // place. The block ends the lock, since the old file is removed further down.
        const LockedPath lock(path());
        if (!lock.locked())
            GTEST_SKIP() << "the file cannot be locked here";
        ui->answerError();
        file.writeFooter(QStringLiteral("a|b|c"));
        EXPECT_FALSE(file.close());
        ASSERT_EQ(ui->errors().size(), 1u);
        EXPECT_TRUE(ui->errors()[0].description.contains(QStringLiteral("konnte nicht geschrieben werden")));
    }
    EXPECT_EQ(readAll(path()), QByteArray("alt"));

    // With no file at the target, the next open has no overwrite question to ask, and the one
    // scripted answer is for the error message.
    QFile::remove(path());
    const LockedPath lock(folder.path());
    ui->answerMessage(ui::Ok, QStringLiteral("konnte nicht geschrieben werden"));
    EXPECT_FALSE(file.open(path()));
    EXPECT_TRUE(ui->allAnswersUsed());
    // After a refused open there is nothing to close, and close says so by returning false.
    EXPECT_FALSE(file.close());
    EXPECT_FALSE(QFile::exists(path()));
}

namespace {

// The team scoring framing the HTML writer: two definitions in one file.
class HtmlTeamFile : public TeamTest {
protected:
    QTemporaryDir folder;
};

} // namespace

TEST_F(HtmlTeamFile, TwoDefinitionsGiveOneHeadEachAndOneFooter)
{
    definition(1, "/20/", 1, 2, "Männer");
    definition(2, "/20/21/", 2, 2, "Mixed & Co");
    const QString path = folder.filePath(QStringLiteral("teams.html"));
    HtmlRankingFile writer;
    RankingPageValues page;
    bool printed = false;
    // The scoring opens, fills and closes the file through the writer it is given. Both
    // definitions go into this one page, each with a head and an upper frame, while the lower
    // frame and the end tags follow once after the last.
    PL_Mannschaftswertung(doc, state, page, 3, 0, ListFilter(), printed, QStringLiteral("H"), path, &writer);
    EXPECT_TRUE(printed);
    const QStringList lines = pageLinesOf(path);
    EXPECT_EQ(lines.count(QStringLiteral("<TITLE>Mannschaftswertung</TITLE>")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("<A Name=\"Anfang\"></A>")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("<A Name=\"Ende\"></A>")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("</HTML>")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("<TD ALIGN=center width=\"33%\"><H3>Mixed &amp; Co</H3></TD>")));
    EXPECT_EQ(lines.back(), QStringLiteral("</HTML>"));
    EXPECT_TRUE(ui->errors().empty());
}

/*
 * Checks team scoring from the choice of members up to the printed list, the certificates or the
 * written file. Most tests put team definitions and runners into the race database, run
 * PL_Mannschaftswertung through score(), and read back the document's text, the messages shown or
 * the calls a recording writer received. Some ask the loader PL_GetMannschaftsDaten directly, to
 * look at members and ranks before teams are cut. The list tests at the end skip the database rows
 * and hand records built in memory to PL_PrintMannschaftswertung, with the document opened and
 * closed by the test itself.
 */
#include "certificates/testlayout.h"
#include "teams/rankinglists.h"
#include "teams/teamscoring.h"
#include "teamtesting.h"

#include <algorithm>
#include <tuple>

namespace {

// A record line as one text: "1. Platz SC Alpha Punkte: 8".
QString lineText(const QStringList &line)
{
    // Empty cells leave runs of blanks after the join; simplified() reduces each run to one and
    // trims the ends, so expected texts need not know the column layout.
    return line.join(QLatin1Char(' ')).simplified();
}

class TeamScoringTest : public TeamTest {
protected:
    // Scores the definitions (0: all) into the document.
    void score(qint32 maRef, const QString &mode = QStringLiteral("-"), TeamFileWriter *writer = nullptr)
    {
        // page, filter and printed are fixture members, so a test sets them before the call and
        // reads printed afterwards. They keep their values from one call to the next in the same
        // test.
        PL_Mannschaftswertung(doc, state, page, 3, maRef, filter, printed, mode, QStringLiteral("/tmp/teams.html"),
                              writer);
    }

    std::vector<QString> lines() const
    {
        std::vector<QString> texts;
        for (const QStringList &line : recordLines())
            texts.push_back(lineText(line));
        return texts;
    }

    // The members the loader selects for the class list, mode 1.
    std::vector<QString> members(const char *classes, const ListFilter &memberFilter, qint32 mode = 1)
    {
        TeilnehmerErgebnisse rows;
        std::vector<QString> names;
        // A refusal by the loader comes back as an empty list. Every list expected from members()
        // has entries, so a refusal fails the comparison.
        if (!PL_GetMannschaftsDaten(3, QString::fromUtf8(classes), mode, memberFilter, rows))
            return names;
        // Members start at index 1; slot 0 is no member. Starting there also copes with an empty
        // vector, since 1 < 0 is false.
        for (std::size_t i = 1; i < rows.size(); ++i)
            names.push_back(rows[i].TN_Vorname);
        return names;
    }

    RankingPageValues page;
    ListFilter filter;
};

TEST_F(TeamScoringTest, EachModeRanksTheClubsByItsSum)
{
    struct Case {
        int mode;
        std::vector<QString> expected;
    };
    // The time sums are 1890 s, which is 31:30, and 1895 s, which is 31:35. The same six runners
    // thus give Alpha the lead by places and by time, but a tie by finish rank.
    const Case cases[] = {
        // Class places 1+2+5 and 2+1+6.
        {1, {QStringLiteral("1. Platz SC Alpha Punkte: 8"), QStringLiteral("2. Platz LT Beta Punkte: 9")}},
        // Finish ranks 1+5+6 and 2+3+7: equal sums share the place.
        {0, {QStringLiteral("1. Platz SC Alpha Punkte: 12"), QStringLiteral("1. Platz LT Beta Punkte: 12")}},
        // Whole seconds 600+640+650 and 610+620+665.
        {2, {QStringLiteral("1. Platz SC Alpha Zeit: 00:31:30"), QStringLiteral("2. Platz LT Beta Zeit: 00:31:35")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // Each round stores its definition under key 1 again, so the one from the round before has
        // to go first.
        race->execute(QStringLiteral("DELETE FROM Mannschaften"));
        definition(1, "/20/21/", c.mode, 3, "Dreier");
        // Without the reset, the true left by an earlier mode would hide a round that printed
        // nothing.
        printed = false;
        score(1);
        EXPECT_TRUE(printed);
        std::vector<QString> got = lines();
        std::vector<QString> expected = c.expected;
        // Both sides are sorted in mode 0 alone; in the other modes the comparison also checks the
        // order of the clubs.
        if (c.mode == 0) { // the order of a tie is the sort's
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(allBody().front(), cells({"Dreier"}));
        EXPECT_TRUE(ui->messages().empty());
    }
}

TEST_F(TeamScoringTest, FinishRankModeShowsRanksAndGroupsEachClubInRankOrder)
{
    definition(1, "/20/21/", 0, 3, "Dreier");
    score(1);
    const std::vector<QStringList> rows = dataRows();
    // Gives an empty list when no row has the start number, which is how the absent runners are
    // checked below. value(0) yields an empty string for a row without cells, where at(0) would be
    // out of range.
    auto rowOf = [&rows](const char *startNr) {
        for (const QStringList &r : rows)
            if (r.value(0) == QString::fromUtf8(startNr))
                return r;
        return QStringList();
    };
    // Start number, surname, first name, year, finish rank, time.
    EXPECT_EQ(rowOf("201"), cells({"201", "A1", "Vn", "1980", "1", "00:10:00"}));
    // Rank 5 follows Beta's 2 and 3 because the Gamma runner holds rank 4: a member counts in the
    // finish ranks even when the club forms no team.
    EXPECT_EQ(rowOf("207"), cells({"207", "A2", "Vn", "1980", "5", "00:10:40"}));
    EXPECT_EQ(rowOf("209"), cells({"209", "B3", "Vn", "1980", "7", "00:11:05"}));
    EXPECT_TRUE(rowOf("202").isEmpty()); // other class
    EXPECT_TRUE(rowOf("204").isEmpty()); // ohne Verein
    EXPECT_TRUE(rowOf("206").isEmpty()); // Gamma has one member only
}

TEST_F(TeamScoringTest, PairsAreCutFromEachClubAndARemainderFormsNoTeam)
{
    definition(1, "/20/21/", 1, 2, "Paare");
    score(1);
    // Alpha: places 1, 2 (5 left over); Beta: 1, 2 (6 left over); equal sums.
    std::vector<QString> got = lines();
    // Equal sums leave the order of the two clubs open, so the lines are sorted before comparing.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<QString>{QStringLiteral("1. Platz LT Beta Punkte: 3"),
                                         QStringLiteral("1. Platz SC Alpha Punkte: 3")}));
    // Four numbers mean two members for each of the two teams. The third runner of each club, such
    // as 209 for Beta, must not appear as a row either.
    std::vector<QString> startNumbers;
    for (const QStringList &r : dataRows())
        startNumbers.push_back(r.value(0));
    std::sort(startNumbers.begin(), startNumbers.end());
    EXPECT_EQ(startNumbers, (std::vector<QString>{QStringLiteral("201"), QStringLiteral("203"), QStringLiteral("205"),
                                                  QStringLiteral("207")}));
}

TEST_F(TeamScoringTest, ASizeNoClubReachesAndBadDefinitionsGiveTheirMessages)
{
    // Both clubs have three runners in these classes, so a size of four forms no team. The blanks
    // around the name must not reach the message, which shows it just like the unpadded "Null"
    // below.
    definition(1, "/20/21/", 1, 4, " Vierer ", 1);
    // The unknown mode 5 leads to the message about results not found, while the size 0 below ends
    // in the same message as a size that is too large.
    definition(2, "/20/21/", 5, 3, "Modus5", 2);
    definition(3, "/20/21/", 1, 0, "Null", 3);
    ui->answerMessage(ui::Ok).answerMessage(ui::Ok).answerMessage(ui::Ok);
    score(0);
    EXPECT_EQ(ui->messages(), (std::vector<QString>{
                                  QStringLiteral("Habe für die Mannschaft \r> Vierer <\rkeine Teilnehmer gefunden!"),
                                  QStringLiteral("Keine Wertungen für Mannschaft >Modus5< gefunden!"),
                                  QStringLiteral("Habe für die Mannschaft \r> Null <\rkeine Teilnehmer gefunden!"),
                              }));
    EXPECT_FALSE(printed);
    // Three definitions without a team must not leave an open document behind.
    EXPECT_FALSE(doc.IsDocOpen());

    ScriptedUi &scripted = ui.get();
    // Messages pile up over the whole test, so the count is compared with the one taken before
    // this call. Key 99 belongs to none of the three definitions.
    const auto before = scripted.messages().size();
    scripted.answerMessage(ui::Ok);
    PL_Mannschaftswertung(doc, state, page, 3, 99, filter, printed, QStringLiteral("-"), QString(), nullptr);
    ASSERT_EQ(scripted.messages().size(), before + 1);
    EXPECT_EQ(scripted.messages().back(), QStringLiteral("Mannschaft nicht gefunden!"));
}

// All definitions: after one with members but no complete team the next list
// continues on the page; after one without any member it starts a new page.
// Definitions go by MA_SortIndex, not by key.
TEST_F(TeamScoringTest, ThePageRuleOfAllDefinitions)
{
    for (const bool membersInSecond : {true, false}) {
        SCOPED_TRACE(membersInSecond);
        race->execute(QStringLiteral("DELETE FROM Mannschaften"));
        // The keys run 3, 2, 1 against the sort indexes 1, 2, 3, so "Erste" heads page 1 only if
        // the index decides.
        definition(3, "/20/21/", 1, 3, "Erste", 1);
        // Size 4 finds members but no full team; class 99 finds no members at all. The two cases
        // differ in their message and in the page on which "Dritte" starts.
        definition(2, membersInSecond ? "/20/21/" : "/99/", 1, 4, "Zweite", 2);
        definition(1, "/20/21/", 2, 3, "Dritte", 3);
        ui->answerMessage(ui::Ok, QStringLiteral("Zweite"));
        score(0);
        ASSERT_EQ(doc.PageCount(), membersInSecond ? 1 : 2);
        EXPECT_EQ(body(1).front(), cells({"Erste"}));
        const std::vector<QStringList> last = body(doc.PageCount());
        EXPECT_NE(std::find(last.begin(), last.end(), cells({"Dritte"})), last.end());
        // On a shared page "Dritte" stands somewhere below "Erste", so the search above is enough
        // there. On a new page it has to be the first line.
        if (!membersInSecond) {
            EXPECT_EQ(last.front(), cells({"Dritte"}));
        }
        EXPECT_EQ(ui->messages().back(),
                  membersInSecond ? QStringLiteral("Habe für die Mannschaft \r> Zweite <\rkeine Teilnehmer gefunden!")
                                  : QStringLiteral("Keine Wertungen für Mannschaft >Zweite< gefunden!"));
    }
}

TEST_F(TeamScoringTest, TheFiltersNarrowTheMembers)
{
    struct Case {
        const char *name;
        ListFilter filter;
        std::vector<QString> members; // mode 1: by club key, then class place
    };
    const auto alpha = std::vector<QString>{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};
    // Takes the base list by value, so alpha stays unchanged for the next case.
    auto with = [](std::vector<QString> a, std::initializer_list<const char *> more) {
        for (const char *m : more)
            a.push_back(QString::fromUtf8(m));
        return a;
    };
    ListFilter none;
    ListFilter nw;
    nw.association = QStringLiteral("nw");
    ListFilter district;
    district.district = true;
    district.refClubNumber = QStringLiteral("2150");
    // Copying keeps the reference number 2150 and swaps just the flags. The same number is then
    // compared by its first digit for the district, which keeps Alpha and Beta, and by its first
    // two for the county, which keeps Alpha.
    ListFilter county = district;
    county.district = false;
    county.county = true;
    ListFilter startPass;
    startPass.startPass = true;
    const Case cases[] = {
        // "ohne Verein" and the other class never count; a Null start pass is no failure.
        {"none", none, with(alpha, {"B2", "B1", "B3", "G1"})},
        // "nw" is found in "/NW/" and "/NWX/" whatever the case, not in "/BY/".
        {"association", nw, with(alpha, {"B2", "B1", "B3"})},
        // Clubs numbered 2…; the member without start pass drops out.
        {"district", district, with(alpha, {"B2", "B1"})},
        // Clubs numbered 21…
        {"county", county, alpha},
        {"start pass", startPass, with(alpha, {"B2", "B1", "G1"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(members("/20/21/", c.filter), c.members);
    }
    // A class stands in the list only between its slashes: "/2/" is no "/20/".
    EXPECT_EQ(members("/2/21/", none), (std::vector<QString>{QStringLiteral("A2"), QStringLiteral("B2")}));
}

TEST_F(TeamScoringTest, TheCountyFilterComparesWithTheFiltersClubNumber)
{
    definition(1, "/20/21/", 1, 2, "Paare");
    filter.county = true;
    filter.refClubNumber = state.mRefClubNumber; // as the print window builds the filter
    // The filter acts before teams are cut and ranked: Beta, which ties with Alpha at 3 points
    // without it, gets no line.
    score(1);
    EXPECT_EQ(lines(), std::vector<QString>{QStringLiteral("1. Platz SC Alpha Punkte: 3")});
}

TEST_F(TeamScoringTest, MemberRowsCarryTheClubKeyButNeitherEntryNorParticipantKey)
{
    TeilnehmerErgebnisse rows;
    ASSERT_TRUE(PL_GetMannschaftsDaten(3, QStringLiteral("/20/21/"), 1, ListFilter(), rows));
    // Stops here when no member was loaded, as the loop below would then check nothing and still
    // pass.
    ASSERT_GT(rows.size(), 1u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].TN_Vorname.toStdString());
        // Code working on these rows cannot use either key to find the entry or the participant
        // again; both are 0 for every member.
        EXPECT_EQ(std::tuple(rows[i].WT_REF, rows[i].TN_REF), std::tuple(0, 0));
        EXPECT_NE(rows[i].VE_REF, 0);
        EXPECT_EQ(rows[i].KL_MeisterZeit, QString());
    }
}

TEST_F(TeamScoringTest, FinishRanksTieOnTheReducedTimeAndRestartPerRace)
{
    // Equal times share a rank and the next time skips ahead: 600, 600, 605, 610, 610 gives 1, 1,
    // 3, 4, 4. The clubs change from runner to runner, so the ties are between members of
    // different clubs.
    const qint64 times[] = {600, 600, 605, 610, 610};
    for (int i = 0; i < 5; ++i)
        runner(230 + i, "C", 10 + i % 3, 23, times[i], i + 1);
    TeilnehmerErgebnisse rows;
    ASSERT_TRUE(PL_GetMannschaftsDaten(3, QStringLiteral("/20/23/"), 0, ListFilter(), rows));
    std::vector<qint32> race10;
    std::vector<qint32> race11;
    // The rows come in rank order within a race, not club by club, and the second race begins
    // again at 1 although the first ended at 5.
    for (std::size_t i = 1; i < rows.size(); ++i)
        (rows[i].LA_Name == QStringLiteral("Lauf A") ? race10 : race11).push_back(rows[i].Einlaufrang);
    EXPECT_EQ(race10, (std::vector<qint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(race11, (std::vector<qint32>{1, 1, 3, 4, 4}));
    EXPECT_EQ(rows[1].ZeitReduziert, 600);
    EXPECT_EQ(rows[1].VA_Datum.date(), QDate(2024, 6, 1));
}

TEST_F(TeamScoringTest, ClubKeysBeyondAJoinedNumberStillGroupTheirMembers)
{
    exec("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name) VALUES (300000, 9001, 'Großclub')", {});
    exec("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name) VALUES (300001, 9002, 'Riesenclub')", {});
    // The two clubs have neighbouring keys and finish alternately, at ranks 6 to 9. Kept apart
    // they score 6+8=14 and 7+9=16; runners paired across the clubs would give other sums.
    runner(240, "G", 300000, 20, 700, 7);
    runner(241, "R", 300001, 20, 705, 8);
    runner(242, "G", 300000, 20, 710, 9);
    runner(243, "R", 300001, 20, 715, 10);
    definition(1, "/20/", 0, 2, "Paare");
    score(1);
    // Finish ranks in class 20: A1 1, B1 2, G1 3, A3 4, B3 5, then 6 to 9.
    EXPECT_EQ(lines(), (std::vector<QString>{QStringLiteral("1. Platz SC Alpha Punkte: 5"),
                                             QStringLiteral("2. Platz LT Beta Punkte: 7"),
                                             QStringLiteral("3. Platz Großclub Punkte: 14"),
                                             QStringLiteral("4. Platz Riesenclub Punkte: 16")}));
}

TEST_F(TeamScoringTest, FilesGetEveryRankingAndTheFooterOrNothingWhenNotOpened)
{
    definition(1, "/20/21/", 1, 3, "Erste", 1);
    definition(2, "/20/21/", 2, 3, "Zweite", 2);
    state.mListSettings.Footertext = QStringLiteral("Fuß");

    // A writer that fails to open gets no further call, not even close, and the run ends without a
    // message or the printed flag.
    RecordingWriter refused;
    refused.opens = false;
    score(0, QStringLiteral("H"), &refused);
    EXPECT_EQ(refused.calls, std::vector<QString>{QStringLiteral("open")});
    EXPECT_FALSE(printed);
    EXPECT_TRUE(ui->messages().empty());

    RecordingWriter html;
    // Both definitions go into one file: a single open and close enclose the rankings, and the
    // footer is written once after the last.
    score(0, QStringLiteral("H"), &html);
    EXPECT_EQ(html.openedPath, QStringLiteral("/tmp/teams.html"));
    EXPECT_EQ(html.calls, (std::vector<QString>{
                              QStringLiteral("open"), QStringLiteral("teams Erste"), QStringLiteral("teams Zweite"),
                              QStringLiteral("footer 01.05.2026 10:00:00|Fuß|"), QStringLiteral("close")}));
    ASSERT_EQ(html.rankings.size(), 2u);
    ASSERT_EQ(html.rankings[0].size(), 2u);
    EXPECT_EQ(html.rankings[0][0].PlatzSumme, 8);
    EXPECT_EQ(html.rankings[0][0].Titel, QStringLiteral("Erste"));
    EXPECT_EQ(html.rankings[0][0].VA_Datum, QStringLiteral("01.06.2024"));
    EXPECT_EQ(html.rankings[0][0].Mitglieder.size(), 3u);
    EXPECT_TRUE(printed);

    RecordingWriter csv;
    score(0, QStringLiteral("C"), &csv);
    EXPECT_EQ(csv.calls.back(), QStringLiteral("close"));
    // The call before close is the last content written, and for mode "C" it must not be the
    // footer that mode "H" gets.
    EXPECT_FALSE(csv.calls[csv.calls.size() - 2].startsWith(QStringLiteral("footer")));
}

TEST_F(TeamScoringTest, CertificatesNeedACopiesNumber)
{
    definition(1, "/20/21/", 1, 3, "Dreier");
    TestLayout layout(race.db(), 7);
    layout.line(QStringLiteral("Beschreibung Mannschaft"));
    page.copies = RankingPageValues::Copies::Typed;
    // A text that is no number stops the certificates entirely; it is not taken as one copy.
    page.copiesText = QStringLiteral("viele");
    score(1, QStringLiteral("7"));
    EXPECT_FALSE(printed);

    page.copiesText = QStringLiteral("2");
    score(1, QStringLiteral("7"));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.PageCount(), 4); // two teams, two copies each
}

// The printed list on records made in the test.
class TeamListTest : public TeamTest {
protected:
    static MannschaftsErgebnisse teams(int count, int skipped = -1)
    {
        MannschaftsErgebnisse result;
        for (int i = 0; i < count; ++i) {
            MannschaftsErgebnis t;
            // A sum of 0 marks a team the list leaves out; the others get sums from 1 upward. The
            // default -1 equals no index, so then none is skipped.
            t.PlatzSumme = i == skipped ? 0 : i + 1;
            t.VA_Name = QStringLiteral("Teamlauf");
            t.VA_Ort = QStringLiteral("Celle");
            for (int m = 0; m < 2; ++m) {
                TeilnehmerErgebnis member;
                member.WT_StartNr = 100 * i + m;
                member.TN_Vorname = QStringLiteral("Läufer");
                // The club name carries the record's index, so a printed line shows which record
                // it came from.
                member.VE_Name = QStringLiteral("Club %1").arg(i);
                t.Mitglieder.push_back(member);
            }
            result.push_back(t);
        }
        return result;
    }

    // Record lines per page.
    std::vector<int> linesPerPage() const
    {
        std::vector<int> counts;
        for (int p = 1; p <= doc.PageCount(); ++p) {
            int n = 0;
            // The cells are joined without a separator, so the blanks around "Platz" must come
            // from the printed text itself. Titles and member rows do not contain it and are not
            // counted.
            for (const QStringList &line : body(p))
                n += line.join(QString()).contains(QStringLiteral(". Platz ")) ? 1 : 0;
            counts.push_back(n);
        }
        return counts;
    }
};

TEST_F(TeamListTest, EightBlocksAPageEachPageWithTheTitle)
{
    // "acht" is no number and "-2" is no usable count; both must lead to the same eight blocks as
    // a typed "8", so 20 teams fill 8, 8 and 4.
    for (const char *box : {"8", "acht", "-2"}) {
        SCOPED_TRACE(box);
        doc.StartDoc();
        PL_PrintMannschaftswertung(doc, state, 3, teams(20), 20, 2, 1, QStringLiteral("Titel"), QString::fromUtf8(box));
        doc.EndDoc();
        EXPECT_EQ(linesPerPage(), (std::vector<int>{8, 8, 4}));
        for (int p = 1; p <= doc.PageCount(); ++p)
            EXPECT_EQ(body(p).front(), cells({"Titel"}));
    }
}

TEST_F(TeamListTest, ASkippedTeamUsesItsPlaceButNotAPageBlock)
{
    doc.StartDoc();
    // Of 21 records, the one at index 3 is left out and 20 are printed. If it took up a block, the
    // pages would hold 7, 8 and 5.
    PL_PrintMannschaftswertung(doc, state, 3, teams(21, 3), 21, 2, 1, QStringLiteral("Titel"), QStringLiteral("8"));
    doc.EndDoc();
    EXPECT_EQ(linesPerPage(), (std::vector<int>{8, 8, 4}));
    const std::vector<QStringList> first = recordLines();
    EXPECT_EQ(lineText(first[2]), QStringLiteral("3. Platz Club 2 Punkte: 3"));
    // The place follows the record's position, not the number of lines printed: the fourth line is
    // the record at index 4 and so shows place 5.
    EXPECT_EQ(lineText(first[3]), QStringLiteral("5. Platz Club 4 Punkte: 5"));
}

// Long one-word names, a long club and title: every text stays in its cell
// and on the paper, and the long name is printed whole across its lines.
TEST_F(TeamListTest, LongNamesStayInsideTheirCells)
{
    MannschaftsErgebnisse records = teams(2);
    TeilnehmerErgebnis &first = records[0].Mitglieder[0];
    first.TN_Vorname = QStringLiteral("Weiß-Großmann-Überschär,");
    first.TN_Zuname = QStringLiteral("Anna-Katharina-Mariä-Himmelfahrt");
    // Each member of the team gets the long club name, so it does not matter from which of them
    // the heading takes it.
    for (TeilnehmerErgebnis &member : records[0].Mitglieder)
        member.VE_Name = QStringLiteral("Leichtathletikgemeinschaftsverein-Nordheide Überlingen e.V. 1898");
    doc.StartDoc();
    PL_PrintMannschaftswertung(doc, state, 3, records, 2, 2, 1,
                               QStringLiteral("Mannschaftswertung der Senioren über alle Altersklassen des Kreises"),
                               QStringLiteral("8"));
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(vsptest::overprints(doc.page(1)), QStringList());
    // Joining without a separator puts a name broken over several lines together again, so the
    // search finds it only if no character was lost.
    const QString texts = doc.pageTexts(1).join(QString());
    EXPECT_TRUE(texts.contains(QStringLiteral("Weiß-Großmann-Überschär,")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Anna-Katharina-Mariä-Himmelfahrt")));
}

} // namespace

/*
 * Tests the relay ranking from the stored legs to the printed list, the output file and the
 * certificates. The fixture enters legs as entries of race 12 whose attribute text names their
 * relay; score runs the whole evaluation on them, and lines reads the ranking back from the
 * document. Other tests call PL_GetStaffelDaten, buildRelays or PL_PrintStaffelwertung directly to
 * check one step alone. The constructor enters relays 1 and 2 only, so a test that needs the third
 * calls gamma before it scores. The printed flag outlives a score, so a test that expects it unset
 * after a successful run resets it first.
 */
#include "certificates/testlayout.h"
#include "platform/base/userfolders.h"
#include "teams/rankinglists.h"
#include "teams/relayscoring.h"
#include "teams/teamscoring.h"
#include "teamtesting.h"

#include <QDir>

namespace {

// Joins the cells with blanks and collapses runs of white space, so that empty cells and padding
// do not matter in a comparison.
QString lineText(const QStringList &line)
{
    return line.join(QLatin1Char(' ')).simplified();
}

// Three relays of two legs in race 12 (relay start number, name, code, leg
// seconds and class places):
//   1 "Alpha Staffel" "A"   700 + 600 = 1300 s, places 1, 2
//   2 "Beta Staffel"  "ABC" 550 + 650 = 1200 s, places 3, 4
//   3 "Gamma Staffel" ""    620 + 630 = 1250 s, places 5, 6
// so the ranking (2, 3, 1) differs from the start numbers.
class RelayTest : public TeamTest {
protected:
    RelayTest()
    {
        page.raceText = QStringLiteral("Staffel");
        leg(301, 10, 1, "Alpha Staffel", 1, "A", 700, 1);
        leg(302, 10, 2, "Alpha Staffel", 1, "A", 600, 2);
        leg(303, 11, 1, "Beta Staffel", 2, "ABC", 550, 3);
        leg(304, 11, 2, "Beta Staffel", 2, "ABC", 650, 4);
    }

    // Adds relay 3, by default with 620 + 630 = 1250 s and places 5 and 6. A place of 0 goes to
    // both legs, which leaves the whole relay without a place; any other place gives the second
    // leg the next number.
    void gamma(qint64 secondLeg = 630, int place = 5)
    {
        leg(305, 12, 1, "Gamma Staffel", 3, "", 620, place);
        leg(306, 12, 2, "Gamma Staffel", 3, "", secondLeg, place == 0 ? 0 : place + 1);
    }

    // The relay travels in the entry's attribute as "position,name,relay,code": leg 301 gets
    // "1,Alpha Staffel,1,A". Class 25 is what puts the entry into race 12. The key serves as
    // participant, entry and start number at once, so it must be new. A negative netMs makes
    // runner copy the gross time, while 0 is stored as a net time of zero.
    void leg(int key, int club, int position, const char *name, int relay, const char *code, qint64 seconds, int place,
             qint64 netMs = -1)
    {
        runner(key, "Läufer", club, 25, seconds, place, QStringLiteral("1"),
               QStringLiteral("%1,%2,%3,%4")
                   .arg(position)
                   .arg(QString::fromUtf8(name))
                   .arg(relay)
                   .arg(QString::fromUtf8(code)),
               netMs);
    }

    // The relay page's filter: its special-ranking code, nothing else chosen.
    static ListFilter relayFilter(const QString &code)
    {
        ListFilter filter;
        filter.specialCode = code;
        return filter;
    }

    // Mode "-" prints the list, "H" and "C" go to a file through the writer, and a number prints
    // certificates with the layout of that key. The printed flag and fileName are passed along so
    // that tests can check them afterwards.
    void score(const QString &mode = QStringLiteral("-"), RelayFileWriter *writer = nullptr,
               const QString &specialFilter = QString(), qint32 laRef = 12)
    {
        PL_Staffelwertung(doc, state, page, laRef, relayFilter(specialFilter), printed, mode, fileName, writer);
    }

    // Holds the relays' own lines only: the leg rows and their headings lack the ". Platz " that
    // recordLines looks for.
    std::vector<QString> lines() const
    {
        std::vector<QString> texts;
        for (const QStringList &line : recordLines())
            texts.push_back(lineText(line));
        return texts;
    }

    // The relays of race 12 as titles.
    std::vector<QString> relayTitles(const QString &specialFilter)
    {
        // A failed read gives no titles, just as a filter without a match would.
        TeilnehmerErgebnisse legs;
        std::vector<QString> titles;
        if (!PL_GetStaffelDaten(12, relayFilter(specialFilter), legs))
            return titles;
        for (const MannschaftsErgebnis &r : buildRelays(legs))
            titles.push_back(r.Titel);
        return titles;
    }

    RankingPageValues page;
    QString fileName;
};

TEST_F(RelayTest, RelaysAreRankedByTheirTimeSums)
{
    gamma();
    score();
    EXPECT_TRUE(printed);
    EXPECT_EQ(lines(), (std::vector<QString>{QStringLiteral("1. Platz Beta Staffel Zeit: 00:20:00"),
                                             QStringLiteral("2. Platz Gamma Staffel Zeit: 00:20:50"),
                                             QStringLiteral("3. Platz Alpha Staffel Zeit: 00:21:40")}));
    // The legs with their class places, in leg order; no title line.
    const std::vector<QStringList> body1 = body(1);
    EXPECT_EQ(lineText(body1.front()), QStringLiteral("1. Platz Beta Staffel Zeit: 00:20:00"));
    EXPECT_EQ(body1[1], cells({"StNr.", "Name", "Vorname", "JG", "Platz", "Zeit"}));
    // "Platz" in a leg's row is the leg's place in its class, not the relay's rank; 550 s print as
    // 00:09:10.
    EXPECT_EQ(body1[2], cells({"303", "Läufer", "Vn", "1980", "3", "00:09:10"}));
    EXPECT_EQ(body1[3], cells({"304", "Läufer", "Vn", "1980", "4", "00:10:50"}));
    EXPECT_EQ(doc.Tag(), QStringLiteral("Staffelwertung_Gesamt"));
}

TEST_F(RelayTest, EqualSumsShareAPlaceAndAPlacelessRelayIsSkipped)
{
    struct Case {
        qint64 gammaSecondLeg;
        int gammaPlace;
        std::vector<QString> lines;
    };
    // In the first case Gamma runs 620 + 680 = 1300 s, level with Alpha, so both are second. In
    // the second its legs have place 0: its 1250 s are not listed but still use up rank 2, so
    // Alpha's 1300 s come third.
    const Case cases[] = {
        {680,
         5,
         {QStringLiteral("1. Platz Beta Staffel Zeit: 00:20:00"), QStringLiteral("2. Platz * Zeit: 00:21:40"),
          QStringLiteral("2. Platz * Zeit: 00:21:40")}},
        {630,
         0,
         {QStringLiteral("1. Platz Beta Staffel Zeit: 00:20:00"),
          QStringLiteral("3. Platz Alpha Staffel Zeit: 00:21:40")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gammaPlace);
        // gamma enters the legs under the same keys in each round, so those of the round before
        // must go first. The first round has nothing to delete.
        race->execute(QStringLiteral("DELETE FROM Wertung WHERE WT_REF IN (305, 306)"));
        race->execute(QStringLiteral("DELETE FROM Teilnehmer WHERE TN_REF IN (305, 306)"));
        gamma(c.gammaSecondLeg, c.gammaPlace);
        score();
        std::vector<QString> got = lines();
        // The loop below indexes the expected lines by the position in got, so a different count
        // has to end the test here.
        ASSERT_EQ(got.size(), c.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The order of a tie is the sort's: compare the name only where it is given.
            const QString expected = c.lines[i];
            if (expected.contains(QLatin1Char('*'))) {
                // The one "*" splits the line into the text before and after the name, here "2.
                // Platz " and " Zeit: 00:21:40".
                const QStringList parts = expected.split(QLatin1Char('*'));
                EXPECT_TRUE(got[i].startsWith(parts[0]) && got[i].endsWith(parts[1])) << got[i].toStdString();
            } else {
                EXPECT_EQ(got[i], expected);
            }
        }
    }
}

TEST_F(RelayTest, TheSpecialRankingFilterAndTheDefaultAttribute)
{
    gamma();
    // "a" is found in "A" and "ABC" whatever the case; the empty code is not.
    EXPECT_EQ(relayTitles(QStringLiteral(" a ")),
              (std::vector<QString>{QStringLiteral("Beta Staffel"), QStringLiteral("Alpha Staffel")}));
    // A filter of blanks filters nothing, so even Gamma with its empty code is listed.
    EXPECT_EQ(relayTitles(QStringLiteral("  ")).size(), 3u);

    // Both runners carry relay number 0 and the same name, so buildRelays gathers them into one
    // relay beside the three real ones: 900 + 910 s make 1'810'000 ms. Its code is empty, which
    // keeps it out of the filtered list at the end.
    runner(310, "Ohne1", 10, 25, 900, 7, QStringLiteral("1"), QStringLiteral("0,keine Staffel,0,"));
    runner(311, "Ohne2", 11, 25, 910, 8, QStringLiteral("1"), QStringLiteral("0,keine Staffel,0,"));
    TeilnehmerErgebnisse legs;
    ASSERT_TRUE(PL_GetStaffelDaten(12, ListFilter(), legs));
    const MannschaftsErgebnisse relays = buildRelays(legs);
    ASSERT_EQ(relays.size(), 4u);
    const auto none = std::find_if(relays.begin(), relays.end(), [](const MannschaftsErgebnis &r) {
        return r.Titel == QStringLiteral("keine Staffel");
    });
    ASSERT_NE(none, relays.end());
    EXPECT_EQ(none->Mitglieder.size(), 2u);
    EXPECT_EQ(none->ZeitSumme, 1'810'000);
    EXPECT_EQ(relayTitles(QStringLiteral("a")).size(), 2u);
}

TEST_F(RelayTest, LegsOfTenAndMoreStayWithTheirRelay)
{
    // The time is derived from the leg number, so a member's time tells which leg it is: leg 12
    // has 12000 ms, leg -1 has -1000. The name is padded to 80 characters, whereas the relays are
    // looked up below by the bare name.
    auto legOf = [](qint32 relay, qint32 position, const char *name) {
        TeilnehmerErgebnis r;
        r.StaffelStartNr = relay;
        r.StaffelPosition = position;
        r.StaffelName = QString::fromUtf8(name).leftJustified(80);
        r.MillSekBasis = 1000 * position;
        r.WT_Platz = 1;
        return r;
    };
    // Relay 1, legs 12 and 9, 10 and relay 11, leg 2 (joined digits: 112 twice).
    TeilnehmerErgebnisse legs{TeilnehmerErgebnis(), legOf(11, 2, "Elf"),  legOf(1, 12, "Eins"),
                              legOf(1, 9, "Eins"),  legOf(1, 10, "Eins"), legOf(1, -1, "Eins")};
    // Relay 1 with leg 12 and relay 11 with leg 2 both read 112 when joined, so relay and leg must
    // be compared separately. The default element at the front of the list must not become a
    // relay, hence two and not three.
    const MannschaftsErgebnisse relays = buildRelays(legs);
    ASSERT_EQ(relays.size(), 2u);
    // The two relays are found by title, so the test does not depend on their order in the result.
    const MannschaftsErgebnis &one = relays[0].Titel == QStringLiteral("Eins") ? relays[0] : relays[1];
    const MannschaftsErgebnis &eleven = relays[0].Titel == QStringLiteral("Elf") ? relays[0] : relays[1];
    EXPECT_EQ(eleven.Mitglieder.size(), 1u);
    std::vector<qint32> times;
    for (const TeilnehmerErgebnis &m : one.Mitglieder)
        times.push_back(m.MillSekBasis);
    // The legs are ordered as numbers: as text, 10 and 12 would come before 9. The sum below is -1
    // + 9 + 10 + 12 = 30 s.
    EXPECT_EQ(times, (std::vector<qint32>{-1000, 9000, 10000, 12000})); // legs -1, 9, 10, 12
    EXPECT_EQ(one.ZeitSumme, 30000);
    EXPECT_EQ(one.Anzahl, 4);
    EXPECT_TRUE(one.Mitglieder[0].StaffelName.isEmpty()); // members do not carry the relay name
}

TEST_F(RelayTest, OnTheNetBasisALegNeedsItsNetTime)
{
    // The net time of 0 is stored as it is, since runner replaces only negative values by the
    // gross time. The other four legs have net equal to gross.
    leg(307, 10, 3, "Alpha Staffel", 1, "A", 500, 9, 0);
    TeilnehmerErgebnisse legs;
    ASSERT_TRUE(PL_GetStaffelDaten(12, ListFilter(), legs));
    // Five legs give six elements because the list starts with one that is no leg; buildRelays
    // passes over it.
    EXPECT_EQ(legs.size(), 6u); // gross basis: every leg with a gross time
    setting("LastUser", "Wertungsmodus", "0");
    // Emptied so that the second count cannot include legs of the first read.
    legs.clear();
    ASSERT_TRUE(PL_GetStaffelDaten(12, ListFilter(), legs));
    ASSERT_EQ(legs.size(), 5u);
    for (const TeilnehmerErgebnis &l : legs)
        EXPECT_NE(l.WT_StartNr, 307);
    // Index 1 is the first real leg.
    EXPECT_EQ(legs[1].MillSekBasis, legs[1].WT_MillSekNetto);
}

TEST_F(RelayTest, SumsAtTheListResolution)
{
    setting("Listendruck", "Auflösung", "MillSek");
    // Two legs of 1950 s make 3900 s, or 01:05:00, which carries the sum past a full hour. Beta
    // falls behind Alpha's 1300 s and, without Gamma, is second and last.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1950000 WHERE WT_REF IN (303, 304)"));
    score();
    EXPECT_EQ(lines().back(), QStringLiteral("2. Platz Beta Staffel Zeit: 01:05:00,000"));
}

TEST_F(RelayTest, NineRelaysWithEightBlocksGoOnTwoPagesWithoutTitle)
{
    MannschaftsErgebnisse relays;
    for (int i = 0; i < 9; ++i) {
        MannschaftsErgebnis r;
        r.Titel = QStringLiteral("Staffel %1").arg(i + 1);
        r.PlatzSumme = 3;
        // The sums rise with the index, so the relays are already in ranking order: the ninth has
        // 600 + 8 = 608 s, printed as 00:10:08.
        r.ZeitSumme = 600'000 + i * 1000;
        r.Mitglieder.resize(2);
        relays.push_back(r);
    }
    // Without score, the test itself has to open and close the document around the print call. The
    // "8" is the number of relay blocks to a page, so the ninth starts page 2.
    doc.StartDoc();
    PL_PrintStaffelwertung(doc, state, 3, relays, QStringLiteral("8"));
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 2);
    // The page's body begins with the relay's own line, which shows that no title stands above it.
    EXPECT_EQ(lineText(body(2).front()), QStringLiteral("9. Platz Staffel 9 Zeit: 00:10:08"));
    EXPECT_EQ(recordLines().size(), 9u);
}

TEST_F(RelayTest, FilesAreChosenByTheUserAndGetTheRanking)
{
    gamma();
    const QString proposal = documentsFile(QStringLiteral("Staffel - Staffelliste"));

    RecordingWriter cancelled;
    // An empty answer is the user cancelling the file question; the writer must then not be
    // touched at all.
    ui->answerFile(QString());
    score(QStringLiteral("H"), &cancelled);
    EXPECT_TRUE(cancelled.calls.empty());
    EXPECT_FALSE(printed);
    ASSERT_EQ(ui->shown().back().kind, QStringLiteral("save"));
    EXPECT_EQ(ui->shown().back().text, proposal);
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("HTML Datei speichern unter ..."));

    RecordingWriter html;
    ui->answerFile(QStringLiteral("/tmp/staffel.html"));
    score(QStringLiteral("H"), &html);
    EXPECT_EQ(html.openedPath, QStringLiteral("/tmp/staffel.html"));
    EXPECT_EQ(fileName, QStringLiteral("/tmp/staffel.html"));
    ASSERT_EQ(html.rankings.size(), 1u);
    std::vector<QString> titles;
    for (const MannschaftsErgebnis &r : html.rankings[0])
        titles.push_back(r.Titel);
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Beta Staffel"), QStringLiteral("Gamma Staffel"),
                                            QStringLiteral("Alpha Staffel")}));
    EXPECT_EQ(html.calls.front(), QStringLiteral("open"));
    // The calls come as open, relays, footer, close, so the footer has index 2.
    EXPECT_TRUE(html.calls[2].startsWith(QStringLiteral("footer ")));
    EXPECT_EQ(html.calls.back(), QStringLiteral("close"));
    EXPECT_TRUE(printed);

    // A file the writer cannot open: nothing written, the flag as it was.
    printed = false;
    RecordingWriter refused;
    refused.opens = false;
    ui->answerFile(QStringLiteral("/tmp/staffel.csv"));
    score(QStringLiteral("C"), &refused);
    // After a refused open there is no close and no discard either.
    EXPECT_EQ(refused.calls, std::vector<QString>{QStringLiteral("open")});
    EXPECT_FALSE(printed);
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("CSV Datei speichern unter ..."));
}

TEST_F(RelayTest, CertificatesOnePerLegOrNoneWithoutACopiesNumber)
{
    gamma();
    // The key 7 is the one the mode "7" names in the calls of score below.
    TestLayout layout(race.db(), 7);
    layout.line(QStringLiteral("STA Name"));
    page.copies = RankingPageValues::Copies::Typed;
    // "x" is no number of copies, so nothing may be printed and the flag stays unset.
    page.copiesText = QStringLiteral("x");
    score(QStringLiteral("7"));
    EXPECT_FALSE(printed);

    page.copies = RankingPageValues::Copies::EachMember;
    score(QStringLiteral("7"));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.PageCount(), 6); // three relays, one page per leg
    EXPECT_FALSE(doc.IsDocOpen());
}

TEST_F(RelayTest, NoLegsNoDialog)
{
    RecordingWriter writer;
    ui->answerMessage(ui::Ok);
    // Race 11 has a class but no entries in this fixture. The legs are looked up before a file
    // name is asked for, so the user sees the message and no save question.
    score(QStringLiteral("H"), &writer, QString(), 11);
    EXPECT_EQ(ui->messages(), std::vector<QString>{QStringLiteral("Keine Daten gefunden!")});
    EXPECT_TRUE(writer.calls.empty());
    EXPECT_FALSE(printed);
    for (const ScriptedUi::Shown &s : ui->shown())
        EXPECT_NE(s.kind, QStringLiteral("save"));
}

// The relay list of event 3's race while event 1 is current: on paper and in
// the file's footer it carries event 3's own texts, none of those the
// list-print settings hold for the current event. The team lists, whose
// definitions are always the current event's, keep the settings' texts
// whatever the event's row holds.
TEST_F(RelayTest, ListsCarryTheTextsOfTheirOwnEvent)
{
    gamma();
    // The team lists need a definition to rank; the relay outputs do not use it.
    definition(1, "/20/21/", 1, 3, "Erste");
    setting("Listendruck", "Headertext", "Stadtlauf-Kopf");
    setting("Listendruck", "Footertext", "Stadtlauf-Fuß");
    // Reads the two texts just saved into the state, so it has to come after them.
    PRJ_GetListSettings(state.mListSettings);
    exec("INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintFooterText) VALUES (3, ?, ?)",
         {QStringLiteral("Teamlauf-Kopf"), QStringLiteral("Teamlauf-Fuß")});

    const auto teams = [&](const QString &mode, TeamFileWriter *writer) {
        PL_Mannschaftswertung(doc, state, page, 3, 1, ListFilter(), printed, mode, QStringLiteral("/tmp/teams.html"),
                              writer);
    };
    // `current` is the event number stored as the current one, and `file` tells whether the footer
    // is checked in the writer's calls or on the pages. `other` is the beginning shared by the
    // header and footer of the wrong source, so one search rules out both.
    const struct {
        const char *name;
        const char *current;
        std::function<void(RecordingWriter &)> run;
        bool file;
        QString header, footer, other;
    } outputs[] = {
        {"relay list", "1", [&](RecordingWriter &) { score(); }, false, QStringLiteral("Teamlauf-Kopf"),
         QStringLiteral("Teamlauf-Fuß"), QStringLiteral("Stadtlauf-")},
        {"relay file", "1",
         [&](RecordingWriter &w) {
             ui->answerFile(QStringLiteral("/tmp/staffel.html"));
             score(QStringLiteral("H"), &w);
         },
         true, QStringLiteral("Teamlauf-Kopf"), QStringLiteral("Teamlauf-Fuß"), QStringLiteral("Stadtlauf-")},
        {"team list", "3", [&](RecordingWriter &) { teams(QStringLiteral("-"), nullptr); }, false,
         QStringLiteral("Stadtlauf-Kopf"), QStringLiteral("Stadtlauf-Fuß"), QStringLiteral("Teamlauf-")},
        {"team file", "3", [&](RecordingWriter &w) { teams(QStringLiteral("H"), &w); }, true,
         QStringLiteral("Stadtlauf-Kopf"), QStringLiteral("Stadtlauf-Fuß"), QStringLiteral("Teamlauf-")},
    };
    for (const auto &output : outputs) {
        SCOPED_TRACE(output.name);
        // The current event has to be switched before the output runs, as the outputs are to
        // differ by it.
        setting("LastUser", "Default VA", output.current);
        printed = false;
        RecordingWriter writer;
        output.run(writer);
        ASSERT_TRUE(printed);
        if (output.file) {
            // The footer is the last call before close, hence the last but one. Its cells are
            // parted by "|": the time, the footer text and an empty third.
            EXPECT_EQ(writer.calls.at(writer.calls.size() - 2),
                      QStringLiteral("footer 01.05.2026 10:00:00|") + output.footer + QLatin1Char('|'));
            continue;
        }
        for (int p = 1; p <= doc.PageCount(); ++p) {
            const QStringList texts = doc.pageTexts(p);
            // The heading names event 3 and its town in both lists, even while event 1 is the
            // current one.
            EXPECT_TRUE(texts.contains(QStringLiteral("Teamlauf - Celle"))) << p;
            EXPECT_TRUE(texts.contains(output.header)) << p;
            EXPECT_TRUE(texts.contains(output.footer)) << p;
            EXPECT_FALSE(texts.join(QLatin1Char(' ')).contains(output.other)) << p;
        }
    }
}

} // namespace

/*
 * Drives team and relay certificate printing with hand-built results and checks the pages,
 * progress, messages and errors left behind. record() builds a team with its sums and members,
 * teams() hands a list of them to PU_PrintUrkundeMannschaft, and the relay tests call
 * PU_PrintUrkundenStaffel directly. Both calls draw into a document that the caller has already
 * started, so the fixture starts it, and tests with several runs start it again when they need
 * empty pages. The layout comes from the database, so its lines must be added before the call.
 */
#include "certificates/certificatepage.h"
#include "certificates/teamcertificates.h"
#include "platform/vsp/Document.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"
#include "testlayout.h"

#include <gtest/gtest.h>

namespace {

constexpr qint32 kLayout = 7;
// The full message with its \r line breaks. Scripted answers quote just the beginning, so one test
// compares the whole text separately.
const QString kMismatch = QStringLiteral("Urkundenlayout stimmt nicht mit der Mannschaftsdefinition überein!\r"
                                         "Bitte die Anzahl der Teilnehmer überprüfen!\r"
                                         "Zeile beginnt möglicherweise mit einer Nummer!\r"
                                         "Bitte Doku lesen!");

TeilnehmerErgebnis member(const QString &surname, const QString &firstName, qint32 classPlace = 3,
                          qint32 finishRank = 7, qint32 ms = 725'000)
{
    // The names go in crosswise: TN_Vorname holds the surname and TN_Zuname the first name. The
    // pages expected for TN Name and TN Vorname lines rest on this, so both sides have to change
    // together.
    TeilnehmerErgebnis m;
    m.TN_Vorname = surname;
    m.TN_Zuname = firstName;
    // Class place 3 and finish rank 7 differ, so the number in brackets on a page shows which of
    // the two a mode uses.
    m.WT_Platz = classPlace;
    m.Einlaufrang = finishRank;
    m.MillSekBasis = ms;
    m.WT_Zeit = QStringLiteral("00:12:05");
    m.VE_Name = QStringLiteral("LG Nordheide");
    return m;
}

// A team (or relay) with its sums and one member row per name.
MannschaftsErgebnis record(const QString &title, qint64 platz, qint64 zeit, qint64 einlauf, int members)
{
    MannschaftsErgebnis r;
    r.PlatzSumme = platz;
    // The unit depends on the call: seconds for teams (3570 prints as 00:59:30), milliseconds for
    // relays (2'500'000 prints as 00:41:40).
    r.ZeitSumme = zeit;
    r.EinlaufSumme = einlauf;
    r.Anzahl = members;
    r.VA_Name = QStringLiteral("Stadtlauf");
    r.VA_Ort = QStringLiteral("Buchholz");
    r.VA_Datum = QStringLiteral("12.05.2024");
    // The blanks check that the title is trimmed: the pages are expected to read "A", not "  A ".
    r.Titel = QStringLiteral("  ") + title + QStringLiteral(" ");
    for (int i = 1; i <= members; ++i)
        r.Mitglieder.push_back(member(title + QStringLiteral("-Name%1").arg(i), QStringLiteral("Vorname%1").arg(i)));
    return r;
}

class TeamCertificates : public ::testing::Test {
protected:
    TeamCertificates()
    {
        // This already makes page 1, which the first certificate has to use; a call that prints
        // nothing leaves it blank.
        doc.StartDoc(); // team and relay scoring start the document
    }
    void line(const QString &field, const QString &defaultText = QStringLiteral(" "))
    {
        layout.line(field, defaultText);
    }
    void teams(const MannschaftsErgebnisse &t, qint32 mode = 1, qint32 copies = 1, qint32 from = 0, qint32 to = 0)
    {
        // The member count comes from the first team, so an empty list must be caught before t[0].
        PU_PrintUrkundeMannschaft(doc, kLayout, t, qint32(t.size()), t.empty() ? 0 : qint32(t[0].Mitglieder.size()),
                                  mode, printed, copies, from, to);
    }
    QStringList texts(int page) { return doc.pageTexts(page); }
    // The leading :: reaches the free helper; without it the name would mean this member, which
    // takes no argument.
    QStringList firstTexts() { return ::firstTexts(doc); }

    RaceDayFixture day;
    TestLayout layout{day.db(), kLayout};
    ScriptedUiGuard ui;
    vsp::Document doc;
    bool printed = false;
};

} // namespace

TEST(LineMember, NumberInTheFirstTwoCharacters)
{
    struct Case {
        const char *field;
        const char *defaultText;
        qint32 member;
    };
    // Just the first two characters are read as a number: "25 Jahre %" picks member 25, and "2,5
    // Runde" is read as "2," and picks 2. Whatever is no number or comes to less than 1 falls back
    // to member 1, as "2a" and "-2" do. Ordinary text that begins with digits therefore picks a
    // member too.
    const Case cases[] = {
        {"TN Name", "2", 2},
        {"TN Name", "12", 12},
        {"TN Name", " 3", 3},
        {"TN Name", "3 %", 3},
        {"TN Name", "+2", 2},
        {"TN Name", "2.", 2},
        {"TN Name", "2,5 Runde", 2},
        {"TN Name", "25 Jahre %", 25},
        {"TN Name", "2a", 1},
        {"TN Name", "Platz 2", 1},
        {"TN Name", "", 1},
        {"TN Name", " ", 1},
        {"TN Name", "%", 1},
        {"TN Name", "0", 1},
        {"TN Name", "-2", 1},
        {"TN Name", ".5", 1}, // rounds to 0: no member
        {"Text", "2", 1},     // a Text line never chooses
    };
    for (const Case &c : cases) {
        Urkundenzeile line;
        line.UKZ_DBField = QString::fromUtf8(c.field);
        line.UKZ_DefaultText = QString::fromUtf8(c.defaultText);
        EXPECT_EQ(lineMemberNumber(line), c.member) << c.field << " / \"" << c.defaultText << "\"";
    }
}

TEST_F(TeamCertificates, CopiesPerTeamInRankedOrderWithoutABlankLastPage)
{
    line(QStringLiteral("Beschreibung Mannschaft"));
    // Two teams with three copies make 6 pages and 6 progress steps, with the copies of one team
    // together.
    teams({record(QStringLiteral("A"), 10, 0, 0, 3), record(QStringLiteral("B"), 20, 0, 0, 3)}, 1, 3);
    EXPECT_EQ(firstTexts(), (QStringList{"A", "A", "A", "B", "B", "B"}));
    EXPECT_TRUE(printed);
    EXPECT_EQ(ui->progressStarts, std::vector<int>{6});
    EXPECT_EQ(ui->progressSteps, 6);
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_TRUE(ui->messages().empty());
    doc.EndDoc();
    EXPECT_EQ(doc.PageCount(), 6);
}

TEST_F(TeamCertificates, TwoCallsIntoOneDocumentNeverSharePageOrLeaveABlankOne)
{
    line(QStringLiteral("Beschreibung Mannschaft"));
    teams({record(QStringLiteral("A"), 10, 0, 0, 2), record(QStringLiteral("B"), 20, 0, 0, 2)});
    // B still occupies the last page, so this call has to open a new one before it draws C.
    teams({record(QStringLiteral("C"), 5, 0, 0, 4)});
    doc.EndDoc();
    EXPECT_EQ(firstTexts(), (QStringList{"A", "B", "C"}));
}

TEST_F(TeamCertificates, PlacesByTheModesSumAndPositionsInTheRange)
{
    line(QStringLiteral("Platz Mannschaft"));
    line(QStringLiteral("Beschreibung Mannschaft"));
    // The printing keeps the order of the list. Equal sums share a place and use up the next: 10,
    // 20, 20, 30 give 1, 2, 2, 4.
    const MannschaftsErgebnisse ranked{
        record(QStringLiteral("A"), 10, 0, 0, 1), record(QStringLiteral("B"), 20, 0, 0, 1),
        record(QStringLiteral("C"), 20, 0, 0, 1), record(QStringLiteral("D"), 30, 0, 0, 1)};
    struct Case {
        qint32 from, to;
        QList<QStringList> pages;
    };
    // from and to count positions in the list, not places: 3..4 takes C, whose place is 2, as well
    // as D. Teams before the range still count for the places.
    const Case cases[] = {
        {0, 0, {{"1.", "A"}, {"2.", "B"}, {"2.", "C"}, {"4.", "D"}}},
        {2, 3, {{"2.", "B"}, {"2.", "C"}}},
        {3, 4, {{"2.", "C"}, {"4.", "D"}}},
        {3, 0, {}}, // "to" 0 is a bound once "from" is not 0
    };
    for (const Case &c : cases) {
        doc.StartDoc();
        teams(ranked, 1, 1, c.from, c.to);
        // Blank pages are left out, so the page made by StartDoc does not count when the range
        // holds nobody.
        QList<QStringList> pages;
        for (int p = 1; p <= doc.PageCount(); ++p)
            if (!texts(p).isEmpty())
                pages << texts(p);
        EXPECT_EQ(pages, c.pages) << c.from << ".." << c.to;
    }
    // The same keys in mode 2 rank on the time sum, which ties nothing here.
    doc.StartDoc();
    // By PlatzSumme, 10 each, both would be first; by ZeitSumme, 100 against 200, B is second.
    teams({record(QStringLiteral("A"), 10, 100, 0, 1), record(QStringLiteral("B"), 10, 200, 0, 1)}, 2);
    EXPECT_EQ(texts(2), (QStringList{"2.", "B"}));
}

TEST_F(TeamCertificates, ATeamWithoutSumsGetsNoPageButCountsForTheTie)
{
    line(QStringLiteral("Platz Mannschaft"));
    line(QStringLiteral("Beschreibung Mannschaft"));
    // Leer has all three sums at 0 and is skipped, whereas C has a time sum and prints. Leer still
    // takes position 2, so C shares place 2 and does not get 3.
    teams({record(QStringLiteral("A"), 10, 50, 5, 1), record(QStringLiteral("Leer"), 0, 0, 0, 1),
           record(QStringLiteral("C"), 0, 100, 0, 1)},
          1, 2);
    EXPECT_EQ(doc.PageCount(), 4);
    EXPECT_EQ(texts(1), (QStringList{"1.", "A"}));
    EXPECT_EQ(texts(3), (QStringList{"2.", "C"})) << "tied on PlatzSumme 0 with the team before it";
}

TEST_F(TeamCertificates, TeamValues)
{
    line(QStringLiteral("Platz Mannschaft"));
    line(QStringLiteral("Punkte Mannschaft"));
    line(QStringLiteral("Gesamtzeit Mannschaft"));
    line(QStringLiteral("Meister Text"), QStringLiteral("Neuer Rekord!"));
    line(QStringLiteral("Gesamtname + Punkte"));
    line(QStringLiteral("TN Name"));
    line(QStringLiteral("TN Vorname"));
    line(QStringLiteral("WT Platzierung AK"));
    line(QStringLiteral("VA Veranstaltungsdatum"));
    line(QStringLiteral("WT Zeit1"));
    // 3570 s is under the record of 01:00:00, or 3600 s, so the winner gets the note.
    MannschaftsErgebnis first = record(QStringLiteral("A"), 9, 3570, 21, 3); // 59:30
    first.MeisterZeit = QStringLiteral("01:00:00");
    // 90000 s prints as 25:00:00, as the hours run on past 24. It also lies under the 99 hour
    // record, which leaves place 2 as the reason for the missing note.
    MannschaftsErgebnis second = record(QStringLiteral("B"), 12, 90000, 30, 3); // 25 hours
    second.MeisterZeit = QStringLiteral("99:00:00");
    teams({first, second}, 0);
    // Mode 0 works with the finish order: the points are EinlaufSumme 21 and the brackets hold
    // Einlaufrang 7.
    EXPECT_EQ(texts(1), (QStringList{"1.", "21", "00:59:30", "Neuer Rekord!", "A-Name1 Vorname1 (7)", "A-Name1",
                                     "Vorname1", "3", "12.05.2024", "-?\?\?-"}));
    EXPECT_EQ(texts(2), (QStringList{"2.", "30", "25:00:00", "B-Name1 Vorname1 (7)", "B-Name1", "Vorname1", "3",
                                     "12.05.2024", "-?\?\?-"}))
        << "place 2 gets no record note";

    // Modes 1 and 2 both print PlatzSumme 9 as points and class place 3 in the brackets, although
    // mode 2 ranks by time.
    for (const qint32 mode : {1, 2}) {
        doc.StartDoc();
        teams({first}, mode);
        EXPECT_EQ(texts(1).at(1), QStringLiteral("9")) << mode;
        EXPECT_EQ(texts(1).at(4), QStringLiteral("A-Name1 Vorname1 (3)")) << mode;
    }
    // A blank record time gives no note.
    first.MeisterZeit = QStringLiteral(" ");
    doc.StartDoc();
    teams({first}, 0);
    EXPECT_FALSE(texts(1).contains(QStringLiteral("Neuer Rekord!")));
}

TEST_F(TeamCertificates, LineNumberChoosesTheMemberAndAMissingOneStaysEmptyOnce)
{
    line(QStringLiteral("TN Name"), QStringLiteral("2"));
    // The 3 picks the member and also stays in the text, since just the % is replaced; the bare
    // "2" above gives way to the value entirely.
    line(QStringLiteral("TN Name"), QStringLiteral("3 war %"));
    line(QStringLiteral("Text"), QStringLiteral("2 Tage"));
    line(QStringLiteral("Beschreibung Mannschaft"));
    teams({record(QStringLiteral("A"), 10, 0, 0, 3)});
    EXPECT_EQ(texts(1), (QStringList{"A-Name2", "3 war A-Name3", "2 Tage", "A"}));

    doc.StartDoc();
    // One answer is enough: two member lines miss on each of two teams, four misses in all, yet
    // the message comes once.
    ui->answerMessage(ui::Ok, QStringLiteral("Urkundenlayout stimmt nicht"));
    teams({record(QStringLiteral("X"), 10, 0, 0, 1), record(QStringLiteral("Y"), 20, 0, 0, 1)});
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->shown().back().text, kMismatch);
    EXPECT_EQ(ui->shown().back().style, ui::Critical | ui::OkOnly);
    EXPECT_EQ(ui->shown().back().title, appTitle());
    EXPECT_EQ(texts(1), (QStringList{"2 Tage", "X"})) << "the member lines stay empty, the run goes on";
    EXPECT_EQ(texts(2), (QStringList{"2 Tage", "Y"}));
    EXPECT_TRUE(ui->errors().empty());
}

TEST_F(TeamCertificates, LayoutWithoutLinesOneMessageNoPage)
{
    ui->answerMessage(ui::Cancel, QStringLiteral("Bitte Urkundenzeilen definieren!"));
    teams({record(QStringLiteral("A"), 10, 0, 0, 1), record(QStringLiteral("B"), 20, 0, 0, 1)}, 1, 2);
    EXPECT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->shown().back().style, ui::Information | ui::OkCancel);
    EXPECT_FALSE(printed);
    // The page from StartDoc stays: the document is the caller's and is not discarded here, unlike
    // after an empty single certificate run.
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.page(1).items.empty());
    EXPECT_FALSE(ui->progressOpen);
}

TEST_F(TeamCertificates, NothingToPrint)
{
    line(QStringLiteral("Beschreibung Mannschaft"));
    teams({}, 1, 1);                                         // an empty array
    teams({record(QStringLiteral("A"), 10, 0, 0, 1)}, 1, 0); // copies 0
    // A negative count prints nothing here, while the relay call takes -1 as one copy per leg.
    teams({record(QStringLiteral("A"), 10, 0, 0, 1)}, 1, -2);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(ui->progressStarts.empty());
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.page(1).items.empty());
}

TEST_F(TeamCertificates, PagesTakeTheLayoutsOrientationFromTheFirstOn)
{
    // Page 1 exists before the call reads the layout, so the call must also turn a page that is
    // already there.
    day->execute(QStringLiteral("UPDATE Urkunde SET UK_Orientation = 1 WHERE UK_REF = %1").arg(kLayout));
    line(QStringLiteral("Beschreibung Mannschaft"));
    doc.setFontBold(true); // left so by an earlier output
    teams({record(QStringLiteral("A"), 10, 0, 0, 1), record(QStringLiteral("B"), 20, 0, 0, 1)});
    ASSERT_EQ(doc.PageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(doc.page(p).orientation, 1) << p;
        EXPECT_GT(doc.page(p).width, doc.page(p).height) << p;
    }
    EXPECT_FALSE(doc.font(vsptest::findText(doc.page(1), QStringLiteral("A")).font).bold());
}

TEST_F(TeamCertificates, AFailureIsReportedAndEndsTheCall)
{
    TempFolder files;
    const QString broken = files.file(QStringLiteral("kaputt.bmp"));
    writePlain(broken, "no picture");
    day->execute(QStringLiteral("UPDATE Urkunde SET UK_Hintergrund = ?1 WHERE UK_REF = %1").arg(kLayout), {broken});
    line(QStringLiteral("Beschreibung Mannschaft"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PU_PrintUrkundeMannschaft"));
    // A colour other than 0 makes the reset after the failure visible.
    doc.setTextColor(255);
    teams({record(QStringLiteral("A"), 10, 0, 0, 1), record(QStringLiteral("B"), 20, 0, 0, 1)});
    // One report for two teams that share the broken background: the first failure ends the call.
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler beim drucken."));
    EXPECT_EQ(ui->errors()[0].number, 481);
    EXPECT_EQ(doc.TextColor(), 0);
    EXPECT_FALSE(ui->progressOpen);

    MannschaftsErgebnisse relays{record(QStringLiteral("R"), 1, 100, 0, 2)};
    // The relay call writes to copies, so it needs a variable and not a literal.
    qint32 copies = 1;
    ui->answerError(QStringLiteral("w"), QStringLiteral("PU_PrintUrkundenStaffel"));
    PU_PrintUrkundenStaffel(doc, kLayout, relays, printed, copies, 0, 0);
    EXPECT_EQ(ui->errors().size(), 2u);
}

TEST_F(TeamCertificates, RelaysCopiesPerLegOfTheFirstRelay)
{
    line(QStringLiteral("STA Name"));
    MannschaftsErgebnisse relays{record(QStringLiteral("Vier"), 4, 1000, 0, 4),
                                 record(QStringLiteral("Drei"), 3, 2000, 0, 3),
                                 record(QStringLiteral("Fünf"), 5, 3000, 0, 5)};
    // -1 asks for one copy per leg, counted on the first relay: it has 4, so the relays with 3 and
    // 5 legs get 4 copies too. The number is written back, and 3 * 4 = 12 sets the progress.
    qint32 copies = -1;
    PU_PrintUrkundenStaffel(doc, kLayout, relays, printed, copies, 0, 0);
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(firstTexts(), (QStringList{"Vier", "Vier", "Vier", "Vier", "Drei", "Drei", "Drei", "Drei", "Fünf", "Fünf",
                                         "Fünf", "Fünf"}));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{12});
    EXPECT_TRUE(printed);

    // One relay: no progress window.
    doc.StartDoc();
    copies = 2;
    PU_PrintUrkundenStaffel(doc, kLayout, {relays[0]}, printed, copies, 0, 0);
    EXPECT_EQ(doc.PageCount(), 2);
    // Still the one start from the call above; a window for the single relay would have added a
    // second.
    EXPECT_EQ(ui->progressStarts.size(), 1u);
}

TEST_F(TeamCertificates, RelayValues)
{
    line(QStringLiteral("STA Platz"));
    line(QStringLiteral("Platz Mannschaft"));
    line(QStringLiteral("STA Zeit"));
    line(QStringLiteral("Gesamtzeit Mannschaft"));
    line(QStringLiteral("STA Athlet"), QStringLiteral("2"));
    line(QStringLiteral("STA Athlet (ohne Zeit)"), QStringLiteral("0"));
    line(QStringLiteral("Meister Text"), QStringLiteral("Rekord"));
    line(QStringLiteral("TN Vorname"), QStringLiteral("3"));
    line(QStringLiteral("Punkte Mannschaft"));
    line(QStringLiteral("STA SoWe"));
    // Equal times tie these two on place 1 although their PlatzSumme is 6 and 9, because relays
    // rank by ZeitSumme.
    MannschaftsErgebnis fast = record(QStringLiteral("Erste"), 6, 2'400'000, 0, 3);
    MannschaftsErgebnis slow = record(QStringLiteral("Zweite"), 9, 2'400'000, 0, 3);
    MannschaftsErgebnis third = record(QStringLiteral("Dritte"), 12, 2'500'000, 0, 3);
    third.Mitglieder[0].StaffelSoWe = QStringLiteral(" SW ");
    qint32 copies = 1;
    // Only position 3 is printed, but its place counts the two relays left out.
    PU_PrintUrkundenStaffel(doc, kLayout, {fast, slow, third}, printed, copies, 3, 3);
    ASSERT_EQ(doc.PageCount(), 1);
    // STA Platz prints the bare number and Platz Mannschaft adds the dot. Leg "0" falls back to
    // the first member.
    EXPECT_EQ(texts(1), (QStringList{"3", "3.", "00:41:40", "00:41:40", "Dritte-Name2 Vorname2 (00:12:05)",
                                     "Dritte-Name1 Vorname1", "-?\?\?-", "Vorname3", "12", "SW"}));
    doc.StartDoc();
    PU_PrintUrkundenStaffel(doc, kLayout, {fast, slow, third}, printed, copies, 2, 2);
    EXPECT_EQ(texts(1).mid(0, 2), (QStringList{"1", "1."})) << "tied with the relay before it";
}

TEST_F(TeamCertificates, RelayLegBeyondTheRelayShowsTheMessageOnce)
{
    line(QStringLiteral("STA Athlet (ohne Zeit)"), QStringLiteral("4"));
    line(QStringLiteral("STA Name"));
    ui->answerMessage(ui::Ok, QStringLiteral("Urkundenlayout stimmt nicht"));
    qint32 copies = 1;
    // Leg 4 exists in A but not in B and C, so each relay is checked for itself. The two misses
    // share one message, and the STA Name line still prints.
    PU_PrintUrkundenStaffel(doc, kLayout,
                            {record(QStringLiteral("A"), 1, 100, 0, 4), record(QStringLiteral("B"), 2, 200, 0, 3),
                             record(QStringLiteral("C"), 3, 300, 0, 3)},
                            printed, copies, 0, 0);
    EXPECT_EQ(texts(1), (QStringList{"A-Name4 Vorname4", "A"}));
    EXPECT_EQ(texts(2), (QStringList{"B"}));
    EXPECT_EQ(texts(3), (QStringList{"C"}));
    EXPECT_EQ(ui->messages().size(), 1u);
}

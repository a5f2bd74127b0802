/*
 * Prints the start list by club and the relay start list from a test database and compares what
 * lands on the pages. Tests change rows through race, call their fixture's print, which passes the
 * shared doc, state and printed flag to the list function, and read the cells back with body,
 * allBody or dataRows. Data changes and answers to expected dialogs have to be in place before
 * print, because the call needs both. A second print within a test takes a document of its own, so
 * the pages don't mix.
 */
#include "core/lastuser.h"
#include "lists/startlists.h"
#include "listtesting.h"

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Startliste gefunden!");
const QStringList kClubHeadings = cells({"StNr.", "Name, Vorname", "JG", "AK", "Disziplin", "Info"});
const QStringList kRelayHeadings = cells({"StNr.", "Name, Vorname", "JG", "Staffelname", "Starter", "Info"});

class StartListByClub : public ListTest {
protected:
    bool print(qint32 race, const QString &association = QStringLiteral("-"))
    {
        return PL_PrintStartlisteVE(doc, state, race, filterOf(association), printed);
    }
};

TEST_F(StartListByClub, ClubsInNameOrderEachWithBarTitleHeadingsAndRowsByNumber)
{
    // Three cases of the info column: a title defender with a text of her own, a plain participant
    // with one, and a participant whose info is Null.
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = 'Vorjahressiegerin' WHERE TN_REF = 2"));
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = 'Laufgruppe' WHERE TN_REF = 3"));
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = NULL WHERE TN_REF = 4"));
    ASSERT_TRUE(print(1));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.Tag(), QStringLiteral("StartlisteVE"));
    // An empty cell leaves no text on the page, so rows without info are expected with five cells
    // instead of six.
    const std::vector<QStringList> expected{
        cells({" "}), cells({"LG Nordheide"}), kClubHeadings,
        cells({"101", "Albers, Jan", "1990", "Männer 30 (M30)", "10 km Lauf"}),
        cells({"103", "Fuchs, Max", "1986", "Männer 30 (M30)", "10 km Walking"}),
        // a title defender's additional info gives way to "Titelverteidiger"
        cells({"104", "Brandt, Eva", "1988", "Frauen 30 (W30)", "10 km Lauf", "Titelverteidiger"}), cells({" "}),
        cells({"TV Südstadt"}), kClubHeadings,
        cells({"102", "Carstens, Ole", "1992", "Männer 30 (M30)", "10 km Lauf", "Laufgruppe"}),
        cells({"105", "Dahl, Lena", "1991", "Frauen 30 (W30)", "10 km Lauf"}), // Null info: empty
    };
    EXPECT_EQ(body(1), expected);
    EXPECT_EQ(state.mGroupTitleStartlisteVE, QStringLiteral("TV Südstadt"));
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Stadtlauf - 21244/Buchholz")));
}

TEST_F(StartListByClub, AClubRunningOverAPageGoesOnWithItsTitleAndHeadings)
{
    addWomen(80);
    ASSERT_TRUE(print(1));
    ASSERT_GE(doc.PageCount(), 2);
    const auto second = body(2);
    EXPECT_EQ(second.at(0), cells({"LG Nordheide"})); // one title row, no blank bar
    EXPECT_EQ(second.at(1), kClubHeadings);
    EXPECT_EQ(second.at(2).value(2), QStringLiteral("1990"));
}

TEST_F(StartListByClub, RaceZeroRunsAClubOnFromTheEndOfOneRaceIntoTheNext)
{
    // Race 2 keeps only Carstens of "TV Südstadt", the last club of race 1.
    race->execute(QStringLiteral("DELETE FROM Wertung WHERE WT_REF IN (6, 7)"));
    // Race 0 takes the races of the current event one after another. Carstens and Dahl end race 1,
    // and Carstens's entry 203 opens race 2 with the same club, so no second title may appear
    // between them.
    ASSERT_TRUE(print(0));
    const auto lines = allBody();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), cells({"TV Südstadt"})), 1);
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3].value(0), QStringLiteral("102"));
    EXPECT_EQ(rows[4].value(0), QStringLiteral("105"));
    EXPECT_EQ(rows[5].value(0), QStringLiteral("203"));
    // the other event's race is not listed
    for (const QStringList &row : rows)
        EXPECT_NE(row.value(1), QStringLiteral("Gerdes, Paul"));
}

TEST_F(StartListByClub, AnEntryWithoutStartNumberShowsItsOtherCells)
{
    race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL WHERE WT_REF = 3"));
    ASSERT_TRUE(print(1));
    const auto lines = body(1);
    EXPECT_EQ(lines.at(3), cells({"Fuchs, Max", "1986", "Männer 30 (M30)", "10 km Walking"}));
}

TEST_F(StartListByClub, FilterChosenRaceAndEmptyCases)
{
    ASSERT_TRUE(print(1, QStringLiteral("/WLV")));
    for (const QStringList &row : dataRows())
        EXPECT_EQ(row.value(1) == QStringLiteral("Carstens, Ole") || row.value(1) == QStringLiteral("Dahl, Lena"),
                  true);

    // A chosen race of another event lists that race under its own event.
    vsp::Document other;
    state.installPageHeading(other);
    ASSERT_TRUE(PL_PrintStartlisteVE(other, state, 3, filterOf(QStringLiteral("-")), printed));
    EXPECT_TRUE(other.pageTexts(1).contains(QStringLiteral("Gerdes, Paul")));
    EXPECT_TRUE(other.pageTexts(1).contains(QStringLiteral("Herbstlauf - 70173/Stuttgart")));

    // Rows, but none kept: an ended empty document.
    vsp::Document none;
    bool nonePrinted = false;
    // True means the list ran; the flag says whether a row was written. Race 1 has entries but
    // none with code XX, so the call succeeds, the flag stays false and one empty page remains.
    ASSERT_TRUE(PL_PrintStartlisteVE(none, state, 1, filterOf(QStringLiteral("-"), QStringLiteral("XX")), nonePrinted));
    EXPECT_FALSE(nonePrinted);
    EXPECT_FALSE(none.IsDocOpen());
    EXPECT_EQ(none.PageCount(), 1);

    // Race 0 without a current event: nothing, never every event of the file.
    saveCurrentEvent(0);
    // The message comes up during the print call, so its answer is registered beforehand. In
    // contrast to the case above, no page is made and the call returns false.
    ui->answerMessage(ui::Ok, kNoData);
    vsp::Document empty;
    EXPECT_FALSE(PL_PrintStartlisteVE(empty, state, 0, filterOf(QStringLiteral("-")), nonePrinted));
    EXPECT_EQ(empty.PageCount(), 0);
}

TEST_F(StartListByClub, AFailureIsReportedWithTheListsName)
{
    // Deleting the stored query makes the list fail when it fetches its rows; the error has to be
    // caught inside, reported once and turned into a false return.
    race->deleteQueryDef(QStringLiteral("pS_GetStartlisteVE"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintStartlisteVE"));
    EXPECT_FALSE(print(1));
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler in Funktion PL_PrintStartlisteVE"));
}

class RelayStartList : public ListTest {
protected:
    bool print(qint32 race, const QString &code = QString())
    {
        // The text goes in as the special code, which this list seeks in the fourth part of the
        // relay attribute.
        return PL_PrintStartlisteStaffel(doc, state, race, filterOf(QStringLiteral("-"), code), printed);
    }
    // The attribute holds leg, relay name, relay number and code between commas: "3,Blitz,7,A" is
    // leg 3 of relay 7, "Blitz", with code A.
    void setAttribute(int wt, const QVariant &attribute)
    {
        race->execute(QStringLiteral("UPDATE Wertung SET WT_AttribExt = ? WHERE WT_REF = ?"), {attribute, wt});
    }
    // The five entries of race 1 in relays "Blitz" (7) and "Donner" (5), and one without relay.
    void relaysOfRaceOne()
    {
        // The keys run against the order wanted: relay 7 is stored before 5 and 0, and its legs
        // come as 3, 1, 2. An unsorted list would fail.
        setAttribute(1, QStringLiteral("3,Blitz,7,A"));
        setAttribute(2, QStringLiteral("1,Blitz,7,AB"));
        setAttribute(3, QStringLiteral("2,Blitz,7,BA"));
        setAttribute(4, QStringLiteral("1,Donner,5,a"));
        setAttribute(5, QStringLiteral("0,keine Staffel,0,"));
    }
};

TEST_F(RelayStartList, RelaysInOrderOfNumberAndLegUnderTheirTitles)
{
    relaysOfRaceOne();
    ASSERT_TRUE(print(1));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.Tag(), QStringLiteral("StartlisteStaffel"));
    // Sorted by relay number 0, 5, 7 and then by leg, so relay 7 gives start numbers 102, 103, 101
    // for legs 1, 2, 3.
    const std::vector<QStringList> expected{
        cells({" "}),
        cells({"keine Staffel (Staffelnummer 0)"}),
        kRelayHeadings,
        cells({"105", "Dahl, Lena", "1991", "keine Staffel", "0"}),
        cells({" "}),
        cells({"Donner (Staffelnummer 5)"}),
        kRelayHeadings,
        cells({"104", "Brandt, Eva", "1988", "Donner", "1"}),
        cells({" "}),
        cells({"Blitz (Staffelnummer 7)"}),
        kRelayHeadings,
        cells({"102", "Carstens, Ole", "1992", "Blitz", "1"}),
        cells({"103", "Fuchs, Max", "1986", "Blitz", "2"}),
        cells({"101", "Albers, Jan", "1990", "Blitz", "3"}),
    };
    EXPECT_EQ(body(1), expected);
    // no caption and no event on the left of the header
    EXPECT_FALSE(doc.pageTexts(1).contains(QStringLiteral("Zusatz")));
    EXPECT_FALSE(doc.pageTexts(1).contains(QStringLiteral("Stadtlauf - 21244/Buchholz")));
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("01.05.2026 10:00:00")));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{5});
}

TEST_F(RelayStartList, TheFilterTextIsSoughtAsTypedInTheTrimmedCode)
{
    relaysOfRaceOne();
    ASSERT_TRUE(print(1, QStringLiteral("A")));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 3u); // A, AB, BA; not "a", not the empty code
    for (const QStringList &row : rows)
        EXPECT_EQ(row.value(3), QStringLiteral("Blitz"));

    // The stored " B A " trims to "B A", which holds " A". The filter text keeps its leading
    // blank; if it were trimmed too, "AB" would match and Carstens would be listed.
    setAttribute(1, QStringLiteral("3,Blitz,7, B A "));
    vsp::Document blank;
    bool blankPrinted = false;
    ASSERT_TRUE(
        PL_PrintStartlisteStaffel(blank, state, 1, filterOf(QStringLiteral("-"), QStringLiteral(" A")), blankPrinted));
    EXPECT_TRUE(blank.pageTexts(1).contains(QStringLiteral("Albers, Jan")));
    EXPECT_FALSE(blank.pageTexts(1).contains(QStringLiteral("Carstens, Ole"))); // "AB" holds no " A"

    vsp::Document none;
    bool nonePrinted = false;
    ASSERT_TRUE(
        PL_PrintStartlisteStaffel(none, state, 1, filterOf(QStringLiteral("-"), QStringLiteral("Z")), nonePrinted));
    EXPECT_FALSE(nonePrinted);
    EXPECT_EQ(none.PageCount(), 1);
}

TEST_F(RelayStartList, ALegOfAHundredStaysInItsRelay)
{
    // A single sort key of number * 100 + leg would give leg 150 of relay 1 the value 250, behind
    // leg 30 of relay 2 with 230. The relay number has to outrank a leg of any size, so Albers
    // stays before Carstens.
    setAttribute(1, QStringLiteral("150,Eins,1,"));
    setAttribute(2, QStringLiteral("30,Zwei,2,"));
    setAttribute(3, QStringLiteral("5,Eins,1,"));
    // fewer than four parts: leg 0, relay 0, no name
    setAttribute(4, QStringLiteral("1,Drei,3"));
    ASSERT_TRUE(print(1));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], cells({"104", "Brandt, Eva", "1988", "0"}));
    EXPECT_EQ(rows[1].value(1), QStringLiteral("Fuchs, Max"));
    EXPECT_EQ(rows[2].value(1), QStringLiteral("Albers, Jan"));
    EXPECT_EQ(rows[2].value(4), QStringLiteral("150"));
    EXPECT_EQ(rows[3].value(1), QStringLiteral("Carstens, Ole"));
    // The unnamed first row opens no group: its title is the first "Eins".
    const auto lines = body(1);
    EXPECT_EQ(lines.at(0), rows[0]);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), cells({"Eins (Staffelnummer 1)"})), 1);
}

TEST_F(RelayStartList, ASecondPageHasNoHeading)
{
    addWomen(80);
    dao::Transaction t(race.db());
    for (int i = 0; i < 80; ++i)
        setAttribute(100 + i, QStringLiteral("%1,Lange Staffel,9,").arg(i + 1));
    t.commit();
    ASSERT_TRUE(print(1));
    ASSERT_GE(doc.PageCount(), 2);
    const auto second = body(2);
    // Page 2 starts straight with a data row: unlike the list by club, this one repeats neither
    // title nor headings.
    EXPECT_EQ(second.at(0).value(3), QStringLiteral("Lange Staffel"));
    // The flag sits in the shared state, so left on it would reach the next list printed with the
    // same state.
    EXPECT_FALSE(state.mSuppressPageHeading);
}

TEST_F(RelayStartList, WithoutRelayEntriesTheListSaysSo)
{
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(print(1));
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(printed);
}

} // namespace

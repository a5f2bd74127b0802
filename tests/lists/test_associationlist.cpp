/*
 * Tests PL_PrintKlassenListeLVA, which prints finishers by class, with a new page for each group,
 * for one race or, given race 0, for the current event. The tests change the race data first, then
 * call print(), then read the pages back through the ListTest helpers. A successful run returns
 * true and sets printed; a run without rows shows a message and returns false before any page
 * exists.
 */
#include "core/lastuser.h"
#include "lists/finishlists.h"
#include "listtesting.h"

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Landesverbands-Wertung gefunden!");
const QStringList kHeadings = cells({"Platz", "Name, Vorname", "JG", "M/W", "Verein", "Disziplin", "Zeit"});

class AssociationList : public ListTest {
protected:
    // The default "-" applies no association filter, while a value such as "/WLV" narrows the list
    // to that association.
    bool print(qint32 race, const QString &association = QStringLiteral("-"))
    {
        return PL_PrintKlassenListeLVA(doc, state, race, filterOf(association), printed);
    }

    // Race 2 with reduced times 70, 70 and 75 in its class and a second class
    // "Männer 40" whose one finisher also has 75.
    void tiesInRaceTwo()
    {
        // 70000 and 70400 ms both reduce to 70 whole seconds, so these two share place 1 and the
        // 75 second runner gets place 3, not 2.
        race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 70000 WHERE WT_REF = 6"));
        race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 70400 WHERE WT_REF = 8"));
        // The stored place is 0, yet this runner is printed as third: the list counts places from
        // the times and does not read them.
        race.addEntry(
            {.wt = 20, .la = 2, .kl = 3, .di = 4, .tn = 6, .startNr = 204, .platz = 0, .grossMs = 75000, .netMs = 0});
        race->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                                     " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES"
                                     " (5, 2, 2, 'M40', 'Männer 40', 'm', 1975, 1984, 8.5)"));
        race->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES"
                                     " (6, '5', 5, '5 km Lauf')"));
        race.addEntry(
            {.wt = 21, .la = 2, .kl = 5, .di = 6, .tn = 7, .startNr = 205, .platz = 0, .grossMs = 75000, .netMs = 0});
    }
};

TEST_F(AssociationList, EachClassOnItsOwnPageWithPlacesAmongTheListedRows)
{
    tiesInRaceTwo();
    ASSERT_TRUE(print(2));
    EXPECT_TRUE(printed);
    EXPECT_EQ(doc.Tag(), QStringLiteral("PL_PrintKlassenListeLVA"));
    ASSERT_EQ(doc.PageCount(), 2);
    const std::vector<QStringList> first{
        cells({"Männer Hauptklasse"}),
        kHeadings,
        cells({"1", "Ehlers, Tom", "1995", "m", "ohne Verein", "5 km Lauf", "00:01:10"}),
        cells({"1", "Carstens, Ole", "1992", "m", "TV Südstadt", "5 km Lauf", "00:01:10"}),
        cells({"3", "Fuchs, Max", "1986", "m", "LG Nordheide", "5 km Lauf", "00:01:15"}),
    };
    EXPECT_EQ(body(1), first);
    // Gerdes has the same 75 seconds as Fuchs, who is third on page 1, but counting starts again
    // with his class.
    const std::vector<QStringList> second{
        cells({"Männer 40"}),
        kHeadings,
        cells({"1", "Gerdes, Paul", "1989", "m", "TV Südstadt", "5 km Lauf", "00:01:15"}),
    };
    EXPECT_EQ(body(2), second);
    EXPECT_EQ(vsptest::itemsOf<vsp::RectItem>(doc.page(2)).at(0).width, 10160);
    // The header's centre names the race; the footer carries the date alone.
    for (int p = 1; p <= 2; ++p) {
        const QStringList texts = doc.pageTexts(p);
        EXPECT_TRUE(texts.contains(QStringLiteral("5 km")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Stadtlauf - 21244/Buchholz")));
        EXPECT_TRUE(texts.contains(QStringLiteral("01.05.2026")));
        EXPECT_FALSE(texts.contains(QStringLiteral("01.05.2026 10:00:00")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Seite %1").arg(p)));
    }
}

TEST_F(AssociationList, ClassesOfOneDescriptionFormOneGroupWithPlacesRestarting)
{
    tiesInRaceTwo();
    // Groups follow the description, so two classes with the same one share a page. Places still
    // follow the class itself, which is why Gerdes is 1 here and not 3 beside Fuchs.
    race->execute(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Männer Hauptklasse' WHERE KL_REF = 5"));
    ASSERT_TRUE(print(2));
    ASSERT_EQ(doc.PageCount(), 1);
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].mid(0, 2), cells({"1", "Gerdes, Paul"}));
}

TEST_F(AssociationList, RaceZeroPutsEveryClassOnANewPageWithItsOwnRaceInTheHeader)
{
    ASSERT_TRUE(print(0));
    // race 1: M30, W30; race 2: MHK
    ASSERT_EQ(doc.PageCount(), 3);
    // Pages go by race first. Within race 1 the men's class precedes the women's, although W30 has
    // the lower sort index.
    EXPECT_EQ(body(1).at(0), cells({"Männer 30"}));
    EXPECT_EQ(body(2).at(0), cells({"Frauen 30"}));
    EXPECT_EQ(body(3).at(0), cells({"Männer Hauptklasse"}));
    EXPECT_TRUE(doc.pageTexts(2).contains(QStringLiteral("10 km")));
    EXPECT_FALSE(doc.pageTexts(2).contains(QStringLiteral("5 km")));
    EXPECT_TRUE(doc.pageTexts(3).contains(QStringLiteral("5 km")));
    // Gerdes finished in race 3, which belongs to another event, so race 0 must leave him out.
    for (int p = 1; p <= 3; ++p)
        EXPECT_FALSE(doc.pageTexts(p).contains(QStringLiteral("Gerdes, Paul")));
}

TEST_F(AssociationList, AnAssociationsFastestIsFirstEvenBehindOthers)
{
    ASSERT_TRUE(print(1, QStringLiteral("/WLV")));
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 1u);
    // Carstens is second in his class in the stored data; places are counted after filtering, so
    // he becomes 1.
    EXPECT_EQ(rows[0], cells({"1", "Carstens, Ole", "1992", "m", "TV Südstadt", "10 km Lauf", "00:41:40"}));
}

TEST_F(AssociationList, NoRowOrNoCurrentEventMeansTheMessage)
{
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(print(1, QStringLiteral("/XYZ")));
    // Without a current event, race 0 has no races to gather, so even the unfiltered call finds
    // nothing.
    saveCurrentEvent(0);
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(print(0));
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(printed);
}

TEST_F(AssociationList, AFailureIsReportedWithTheListsName)
{
    // Removing a stored query the list depends on forces an error, which is reported differently
    // from an empty result.
    race->deleteQueryDef(QStringLiteral("pS_GetGesamteinlaufB"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintKlassenListeLVA"));
    EXPECT_FALSE(print(1));
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("There was a problem printing to your printer."));
}

} // namespace

/*
 * Prints the start lists, the finish list and both overviews with very long texts and looks for
 * texts that overlap. The fixture's constructor puts the long values into the database, and the
 * test then prints one list after another into the same document. A list passes only if printing
 * succeeds, the long surname turns up on a page and no page reports an overprint.
 */
#include "lists/classoverview.h"
#include "lists/finishlists.h"
#include "lists/startlists.h"
#include "listtesting.h"

#include <functional>

namespace {

// A surname of one long word, a long club name and a long event: on every
// list each text stays clear of the texts around it and on the paper.
class LongNames : public ListTest {
protected:
    LongNames()
    {
        // TN_Vorname holds the part printed before the comma, as in "Albers, Jan", so this is the
        // surname on the lists.
        race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Weiß-Großmann-Überschär,' WHERE TN_REF = 1"));
        race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Donaudampfschifffahrtskapitänsmützenträger'"
                                     " WHERE TN_REF = 3"));
        race->execute(QStringLiteral(
            "UPDATE Verein SET VE_Name = 'Leichtathletikgemeinschaftsverein-Nordheide' WHERE VE_REF = 2"));
        race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Name = 'Großer Preis der Stadt Überlingen -"
                                     " Kreismeisterschaften 64521/Groß-Gerau', VA_Ort = 'Überlingen-Großgerauer-"
                                     "Landstraße' WHERE VA_REF = 1"));
    }

    // No text reaches into another, under a line or off the paper.
    void expectNoOverprint() const
    {
        // Pages count from 1. A document without pages skips the loop and passes, so the caller
        // has to check separately that something was printed.
        for (int p = 1; p <= doc.PageCount(); ++p)
            EXPECT_EQ(vsptest::overprints(doc.page(p)), QStringList()) << "page " << p;
    }
};

TEST_F(LongNames, NoListPrintsATextIntoItsNeighbour)
{
    const ListFilter all = filterOf(QStringLiteral("-"));
    const std::pair<const char *, std::function<bool()>> lists[] = {
        {"start list by class", [&] { return PL_PrintStartlisteAK(doc, state, 1, all, printed); }},
        {"start list by number", [&] { return PL_PrintStartlisteSTN(doc, state, 1, all, printed); }},
        {"start list by name", [&] { return PL_PrintStartlisteTN(doc, state, 1, all, printed); }},
        {"start list by club", [&] { return PL_PrintStartlisteVE(doc, state, 1, all, printed); }},
        {"finish list by class", [&] { return PL_PrintGesamteinlauf(doc, state, 1, all, printed); }},
        {"overview, landscape",
         [&] { return PL_PrintGesamteinlaufAlles(doc, state, 1, QStringLiteral("-"), all, printed); }},
        {"overview, portrait",
         [&] { return PL_PrintGesamteinlaufAllesHoch(doc, state, 1, QStringLiteral("-"), all, printed); }},
    };
    for (const auto &[name, print] : lists) {
        SCOPED_TRACE(name);
        // The lists share one document, so it is cleared first; the page loops below then see the
        // current list alone.
        doc.KillDoc();
        ASSERT_TRUE(print());
        bool printedName = false;
        // Only the start is compared, so a name broken after its first hyphen to fit a narrow
        // column still counts.
        for (int p = 1; p <= doc.PageCount(); ++p)
            for (const QString &text : doc.pageTexts(p))
                printedName = printedName || text.startsWith(QStringLiteral("Weiß-"));
        EXPECT_TRUE(printedName);
        expectNoOverprint();
    }
}

} // namespace

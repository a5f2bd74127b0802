#include "lists/classoverview.h"
#include "lists/finishlists.h"
#include "lists/startlists.h"
#include "listtesting.h"

#include <functional>

namespace {

// A surname of one long word and a long club name: on every list each text
// stays clear of the texts beside it on its line.
class LongNames : public ListTest {
protected:
    LongNames()
    {
        race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Weiß-Großmann-Überschär,' WHERE TN_REF = 1"));
        race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Donaudampfschifffahrtskapitänsmützenträger'"
                                     " WHERE TN_REF = 3"));
        race->execute(QStringLiteral(
            "UPDATE Verein SET VE_Name = 'Leichtathletikgemeinschaftsverein-Nordheide' WHERE VE_REF = 2"));
    }

    // Texts whose tops are equal share a line; on it none reaches into the next.
    void expectNoOverprint() const
    {
        for (int p = 1; p <= doc.PageCount(); ++p) {
            std::vector<vsp::TextItem> items = vsptest::textItems(doc.page(p));
            std::sort(items.begin(), items.end(), [](const vsp::TextItem &a, const vsp::TextItem &b) {
                return std::lround(a.y) != std::lround(b.y) ? a.y < b.y : a.x < b.x;
            });
            for (std::size_t i = 1; i < items.size(); ++i) {
                const vsp::TextItem &a = items[i - 1];
                const vsp::TextItem &b = items[i];
                if (std::lround(a.y) == std::lround(b.y)) {
                    EXPECT_LE(a.x + a.width, b.x + 0.5) << "page " << p << ": \"" << a.text.toStdString()
                                                        << "\" runs into \"" << b.text.toStdString() << '"';
                }
            }
        }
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
        doc.KillDoc();
        ASSERT_TRUE(print());
        bool printedName = false;
        for (int p = 1; p <= doc.PageCount(); ++p)
            for (const QString &text : doc.pageTexts(p))
                printedName = printedName || text.startsWith(QStringLiteral("Weiß-"));
        EXPECT_TRUE(printedName);
        expectNoOverprint();
    }
}

} // namespace

#include "certificates/singlecertificates.h"
#include "certificates/testlayout.h"
#include "export/finishfilerows.h"
#include "lists/ListPrintState.h"
#include "lists/finishlists.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "online/seriesexport.h"
#include "platform/vsp/Document.h"
#include "printcenter/listfiles.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr qint32 kRace = RaceDayFixture::kHalfMarathon;
constexpr qint32 kLayout = 7;

// Start number and class place of each finisher, in the order written.
using Finish = std::pair<QString, QString>;
using Finishes = std::vector<Finish>;

// Race 4 of event 1: class 10 (M40) and class 11 (W40), club 2 in the
// association "NLV", club 3 not. Gross and net times (min:s):
//   401 club 2  30:00.0  29:00      402 club 2  30:00.4  28:00
//   403 club 3  29:00    31:00      404 club 2  31:00    30:00
//   405 club 2  33:00    33:00 (W40)
// No stored places: a place shown is one counted among the kept rows.
class FinisherPaths : public ::testing::Test {
protected:
    FinisherPaths()
    {
        day.addHalfMarathon(
            {{10, 1, QStringLiteral("M40"), QStringLiteral("m")}, {11, 2, QStringLiteral("W40"), QStringLiteral("w")}});
        for (const RaceDayFixture::Runner &r : {
                 RaceDayFixture::Runner{401, 2, 10, 1'800'000, 1'740'000},
                 RaceDayFixture::Runner{402, 2, 10, 1'800'400, 1'680'000},
                 RaceDayFixture::Runner{403, 3, 10, 1'740'000, 1'860'000},
                 RaceDayFixture::Runner{404, 2, 10, 1'860'000, 1'800'000},
                 RaceDayFixture::Runner{405, 2, 11, 1'980'000, 1'980'000},
             })
            day.addRunner(r);
        testLayout.line(QStringLiteral("WT Startnummer"));
        testLayout.line(QStringLiteral("WT Platzierung AK"));
        filter.association = QStringLiteral("NLV");
    }

    // The printed finish list: its rows' start number and place.
    Finishes printedList()
    {
        vsp::Document doc;
        ListPrintState state;
        bool printed = false;
        EXPECT_TRUE(PL_PrintGesamteinlauf(doc, state, kRace, filter, printed));
        Finishes rows;
        for (int p = 1; p <= doc.PageCount(); ++p)
            for (const QStringList &line : vsptest::pageLines(doc.page(p))) {
                bool number = false;
                line.value(0).toInt(&number);
                if (number && line.size() >= 7)
                    rows.emplace_back(line[1], line[0]);
            }
        return rows;
    }

    // What the HTML and CSV finish list files write.
    Finishes fileRows()
    {
        ListFileRequest request;
        request.race = kRace;
        request.filter = filter;
        Finishes rows;
        classListSelection(request, listEventKey(kRace)).visit([&rows](const TeilnehmerErgebnis &r) {
            rows.emplace_back(QString::number(r.WT_StartNr), QString::number(r.WT_Platz));
        });
        return rows;
    }

    // One certificate a finisher, in the order of the finish query.
    Finishes certificates()
    {
        vsp::Document doc;
        bool printed = false;
        PU_PrintUrkunde(doc, listEventKey(kRace), kRace, 0, 0, kLayout, filter, 0, 0, 0, QStringLiteral("a"), printed);
        Finishes pages;
        for (int p = 1; p <= doc.PageCount(); ++p) {
            const QStringList texts = doc.pageTexts(p);
            QString place = texts.value(1);
            place.chop(1); // "1."
            pages.emplace_back(texts.value(0), place);
        }
        return pages;
    }

    Finishes seriesFile() { return finishes(seriesExportRows(1, kRace, filter.association)); }

    static Finishes finishes(const TeilnehmerErgebnisse &rows)
    {
        Finishes result;
        for (const TeilnehmerErgebnis &r : rows)
            result.emplace_back(QString::number(r.WT_StartNr), QString::number(r.WT_Platz));
        return result;
    }

    RaceDayFixture day;
    TestLayout testLayout{day.db(), kLayout};
    ScriptedUiGuard ui;
    ListFilter filter;
};

} // namespace

// One finisher selection behind every finish output: the same finishers of
// the filter, in the order of the scoring basis, with the same places (equal
// times at the ranking resolution sharing one).
TEST_F(FinisherPaths, EveryOutputWritesTheSameFinishersInTheSameOrderWithTheSamePlaces)
{
    struct Case {
        const char *basis;
        const char *scoringMode;
        Finishes expected;
    };
    const Case cases[] = {
        {"gross", "1", {{"401", "1"}, {"402", "1"}, {"404", "3"}, {"405", "1"}}},
        {"net", "2", {{"402", "1"}, {"401", "2"}, {"404", "3"}, {"405", "1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.basis);
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QString::fromLatin1(c.scoringMode));
        EXPECT_EQ(printedList(), c.expected) << "printed finish list";
        EXPECT_EQ(fileRows(), c.expected) << "HTML and CSV finish list files";
        EXPECT_EQ(certificates(), c.expected) << "single certificates";
        EXPECT_EQ(seriesFile(), c.expected) << "series file";
    }
}

/*
 * Tests the heading a ListPrintState puts on new pages and the reference club number it loads.
 * installPageHeading() ties a state to a document; at a page break the document's tag then selects
 * one of the state's titles, and the column headings follow below it. Tag, titles and the suppress
 * flag therefore have to be set before the break they should affect. The last heading test covers
 * a group heading that causes the break itself.
 */
#include "lists/ListPrintState.h"
#include "listtesting.h"
#include "platform/vsp/VSPrinter.h"
#include "support/TempFolder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using vsptest::itemsOf;
using vsptest::pageLines;

struct TagCase {
    QString tag;
    // Points to the title member the tag should select, so one loop can check a different field
    // for each case.
    QString ListPrintState::*title;
    double titleWidth;
};

// A state whose every title names its variable, with fonts that tell the
// three rows apart.
ListPrintState headingState()
{
    ListPrintState s;
    s.mGroupTitleStartlisteKL = QStringLiteral("Titel KL");
    s.mGroupTitleStartlisteVE = QStringLiteral("Titel VE");
    s.mGroupTitleStartlisteSTN = QStringLiteral("Titel STN");
    s.mGroupTitleStartlisteTN = QStringLiteral("Titel TN");
    s.mGroupTitleEinlauf = QStringLiteral("Titel Einlauf");
    s.mGroupTitleKlassen = QStringLiteral("Titel Klassen");
    s.mGroupTitleMannschaft = QStringLiteral("Titel Mannschaft");
    s.mGroupTitleWidth = 6900;
    s.mHeadingFormat = QStringLiteral("<1000|<2000;");
    s.mHeadingText = QStringLiteral("StNr.|Name;");
    s.mListSettings.GruppenFontname = QStringLiteral("Times New Roman");
    s.mListSettings.GruppenFontSize = 14;
    s.mListSettings.GruppenFontArt = QStringLiteral("Fett");
    s.mListSettings.GruppenueberschriftFontname = QStringLiteral("Courier New");
    s.mListSettings.GruppenueberschriftFontSize = 9;
    s.mListSettings.GruppenueberschriftFontArt = QStringLiteral("Kursiv");
    s.mListSettings.ListenFontnameKlein = QStringLiteral("Arial");
    s.mListSettings.ListenFontSizeKlein = 8;
    s.mListSettings.ColorGruppe = 12632256;
    s.mListSettings.ColorListenkopf = QStringLiteral("15790320");
    return s;
}

TEST(PageHeading, EveryNewPageBeginsWithTheTagsTitleAndTheColumnHeadings)
{
    // Two tags can share a title and still differ in width: the LVA list takes the Einlauf title
    // at 10160, Gesamteinlauf at 10260. Both Klassenübersicht tags use the state's own
    // mGroupTitleWidth, set to 6900 above.
    const std::vector<TagCase> cases{
        {QStringLiteral("StartlisteKL"), &ListPrintState::mGroupTitleStartlisteKL, 10100},
        {QStringLiteral("StartlisteVE"), &ListPrintState::mGroupTitleStartlisteVE, 10100},
        {QStringLiteral("StartlisteSTN"), &ListPrintState::mGroupTitleStartlisteSTN, 10550},
        {QStringLiteral("StartlisteTN"), &ListPrintState::mGroupTitleStartlisteTN, 10550},
        {QStringLiteral("Gesamteinlauf"), &ListPrintState::mGroupTitleEinlauf, 10260},
        {QStringLiteral("PL_PrintKlassenListeLVA"), &ListPrintState::mGroupTitleEinlauf, 10160},
        {QStringLiteral("Klassenübersicht"), &ListPrintState::mGroupTitleKlassen, 6900},
        {QStringLiteral("Klassenübersicht(Hochformat)"), &ListPrintState::mGroupTitleKlassen, 6900},
        {QStringLiteral("Mannschaftswertung_Gesamt"), &ListPrintState::mGroupTitleMannschaft, 14540},
    };
    for (const TagCase &c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        ListPrintState state = headingState();
        vsp::Document doc;
        state.installPageHeading(doc);
        doc.setTag(c.tag);
        doc.StartDoc();
        doc.NewPage();
        const vsp::Page &page = doc.page(2);
        const auto lines = pageLines(page);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], QStringList{state.*c.title});
        EXPECT_EQ(lines[1], (QStringList{QStringLiteral("StNr."), QStringLiteral("Name")}));

        const auto shades = itemsOf<vsp::RectItem>(page);
        ASSERT_EQ(shades.size(), 2u);
        EXPECT_DOUBLE_EQ(shades[0].width, c.titleWidth);
        // 12632256 is 0xC0C0C0, which gives 192 in each channel; 15790320, held as text, is
        // 0xF0F0F0 and gives 240.
        EXPECT_EQ(shades[0].fill, qRgb(192, 192, 192));
        // The headings' shading spans the columns of mHeadingFormat: 1000 + 2000.
        EXPECT_DOUBLE_EQ(shades[1].width, 3000);
        EXPECT_EQ(shades[1].fill, qRgb(240, 240, 240));

        const auto texts = vsptest::textItems(page);
        const QFont &title = doc.font(texts[0].font);
        // The style names in the settings choose the font: "Fett" makes the title bold, "Kursiv"
        // the headings italic.
        EXPECT_TRUE(title.bold());
        // Sizes become pixels at 20 per point, so 14 gives 280 and the headings' 9 gives 180.
        EXPECT_EQ(title.pixelSize(), 14 * 20);
        const QFont &heading = doc.font(texts[1].font);
        EXPECT_TRUE(heading.italic());
        EXPECT_EQ(heading.pixelSize(), 9 * 20);
        // The rows that follow keep the row font.
        EXPECT_EQ(doc.FontSize(), 8);
        EXPECT_FALSE(doc.FontBold());
        EXPECT_FALSE(doc.FontItalic());
    }
}

TEST(PageHeading, NothingWhileSuppressedOrForATagWithoutHeading)
{
    // The last tag differs from a known one only in the case of its first letter, so tags must
    // match exactly.
    for (const QString &tag : {QStringLiteral("StartlisteStaffel"), QStringLiteral("PrintQuittung"), QString(),
                               QStringLiteral("startlisteKL")}) {
        ListPrintState state = headingState();
        vsp::Document doc;
        state.installPageHeading(doc);
        doc.setTag(tag);
        doc.StartDoc();
        doc.NewPage();
        EXPECT_TRUE(doc.page(2).items.empty()) << tag.toStdString();
    }
    // This tag does have a heading, so only the flag can keep the pages empty. Page 1 is checked
    // as well because StartDoc opens it.
    ListPrintState state = headingState();
    state.mSuppressPageHeading = true;
    vsp::Document doc;
    state.installPageHeading(doc);
    doc.setTag(QStringLiteral("StartlisteKL"));
    doc.StartDoc();
    doc.NewPage();
    EXPECT_TRUE(doc.page(1).items.empty());
    EXPECT_TRUE(doc.page(2).items.empty());
}

// The print window's control raises its new-page signal as well: the heading
// hangs on the handler only, so it is drawn once.
TEST(PageHeading, OnThePrintControlTheHeadingComesOnce)
{
    ListPrintState state = headingState();
    vsp::VSPrinter printer;
    state.installPageHeading(printer);
    printer.setTag(QStringLiteral("StartlisteSTN"));
    printer.StartDoc();
    printer.NewPage();
    EXPECT_EQ(pageLines(printer.page(2)).size(), 2u);
}

TEST(PageHeading, AGroupHeadingBrokenOverAPageShowsItsTitleOnce)
{
    ListPrintState state = headingState();
    vsp::Document doc;
    state.installPageHeading(doc);
    doc.setTag(QStringLiteral("StartlisteKL"));
    doc.StartDoc();
    state.mSuppressPageHeading = false;
    // Fill the page until one more row would not fit the title row.
    while (doc.PageCount() == 1 && doc.CurrentY() < doc.PageHeight() - doc.MarginBottom() - 400)
        state.addRow(doc, {QStringLiteral("1"), QStringLiteral("Zeile")});
    // The loop stopped with at most 400 units left above the bottom margin, so the break that
    // follows is caused by the group heading and not by a row.
    ASSERT_EQ(doc.PageCount(), 1);
    // The page handler reads this field, so it must hold the new title before the call. If the
    // handler drew it as well as addGroupHeading(), the count below would be 2.
    state.mGroupTitleStartlisteKL = QStringLiteral("Neue Klasse");
    state.addGroupHeading(doc, QStringLiteral("^10100"), state.mGroupTitleStartlisteKL, true);
    ASSERT_EQ(doc.PageCount(), 2);
    int titles = 0;
    for (int p = 1; p <= 2; ++p)
        for (const QStringList &line : pageLines(doc.page(p)))
            titles += line.count(QStringLiteral("Neue Klasse"));
    EXPECT_EQ(titles, 1);
    // The flag was off before the call and must be off after it, or later pages would lose their
    // headings.
    EXPECT_FALSE(state.mSuppressPageHeading);
}

TEST(ReferenceClubNumber, IsTheOrganiserClubsNumber)
{
    // Not named again, but it has to live through the calls: loadRefClubNumber() gets only an
    // event key and finds the data by itself.
    RaceDayFixture race;
    ListPrintState state;
    state.loadRefClubNumber(1);
    EXPECT_EQ(state.mRefClubNumber, QStringLiteral("2101"));
    state.loadRefClubNumber(2);
    EXPECT_EQ(state.mRefClubNumber, QStringLiteral("3205"));
    state.loadRefClubNumber(99); // no such event: unchanged
    EXPECT_EQ(state.mRefClubNumber, QStringLiteral("3205"));
}

} // namespace

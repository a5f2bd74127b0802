/*
 * Checks two parts of list printing: reading the "Listendruck" settings section into a
 * ListendruckEinstellungen record, and the helpers that set margins or put text and lines on a
 * vsp::Document. The settings tests store text values, call PRJ_GetListSettings and compare the
 * fields. The drawing tests call StartDoc first, then one helper, and read the resulting items
 * back from page 1. Positions are in twips, and font pixel sizes are 20 to a point.
 */
#include "gui/listprint.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/vsp/Document.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The value is stored as text whatever type the field has, so the tests also cover how the text is
// converted.
void store(const QString &key, const QString &value)
{
    settings::SaveSetting(appTitle(), QStringLiteral("Listendruck"), key, value);
}

TEST(ListSettings, WithoutStoredKeysTheRecordHoldsTheDefaults)
{
    TempFolder folder;
    ListendruckEinstellungen s;
    // Fills three fields with values other than their defaults. A reader that skipped keys without
    // a stored value would leave these in place and fail below.
    s.Headertext = QStringLiteral("alt");
    s.Gitter = true;
    s.ColorGruppe = 99;
    PRJ_GetListSettings(s);
    // The fonts the list-print settings show for keys never saved.
    for (const QString &name :
         {s.FooterFontname, s.ListenFontnameKlein, s.GruppenFontname, s.GruppenueberschriftFontname})
        EXPECT_EQ(name, QStringLiteral("Arial"));
    EXPECT_EQ(s.FooterFontSize, 12);
    EXPECT_EQ(s.ListenFontSizeKlein, 10);
    EXPECT_EQ(s.GruppenFontSize, 10);
    EXPECT_EQ(s.GruppenueberschriftFontSize, 10);
    for (const QString &style : {s.FooterFontArt, s.ListenFontArtKlein, s.GruppenFontArt, s.GruppenueberschriftFontArt})
        EXPECT_EQ(style, QStringLiteral("Standart"));
    // The list head colour is kept as text, while the group colour is a number, so the two are
    // compared differently.
    EXPECT_EQ(s.ColorListenkopf, QStringLiteral("0"));
    EXPECT_EQ(s.ColorGruppe, 0);
    EXPECT_EQ(s.Headertext, QString());
    EXPECT_EQ(s.Footertext, QString());
    EXPECT_FALSE(s.Gitter);
}

TEST(ListSettings, StoredValuesReachTheirFields)
{
    TempFolder folder;
    store(QStringLiteral("Footer Fontname"), QStringLiteral("Times New Roman"));
    // The four sizes, 8, 9, 14 and 11, all differ, so a size read from the wrong key shows up.
    store(QStringLiteral("Footer FontSize"), QStringLiteral("8"));
    store(QStringLiteral("Footer FontArt"), QStringLiteral("Kursiv"));
    store(QStringLiteral("Listen Fontname Klein"), QStringLiteral("Arial"));
    store(QStringLiteral("Listen FontSize Klein"), QStringLiteral("9"));
    store(QStringLiteral("Listen FontArt Klein"), QStringLiteral("Standart"));
    store(QStringLiteral("Gruppen Fontname"), QStringLiteral("Arial Black"));
    store(QStringLiteral("Gruppen FontSize"), QStringLiteral("14"));
    store(QStringLiteral("Gruppen FontArt"), QStringLiteral("Fett"));
    store(QStringLiteral("Gruppenueberschrift Fontname"), QStringLiteral("Courier New"));
    store(QStringLiteral("Gruppenueberschrift FontSize"), QStringLiteral("11"));
    store(QStringLiteral("Gruppenueberschrift FontArt"), QStringLiteral("Kursiv/Fett"));
    store(QStringLiteral("Color Listenkopf"), QStringLiteral("12632256"));
    store(QStringLiteral("Color Gruppe"), QStringLiteral("65535"));
    store(QStringLiteral("Headertext"), QStringLiteral("Stadtlauf 2026"));
    store(QStringLiteral("Footertext"), QStringLiteral("Zeitmessung: LG Nord"));
    // "-1" is the stored form of true for this flag.
    store(QStringLiteral("Gitter"), QStringLiteral("-1"));
    ListendruckEinstellungen s;
    PRJ_GetListSettings(s);
    EXPECT_EQ(s.FooterFontname, QStringLiteral("Times New Roman"));
    EXPECT_EQ(s.FooterFontSize, 8);
    EXPECT_EQ(s.FooterFontArt, QStringLiteral("Kursiv"));
    EXPECT_EQ(s.ListenFontnameKlein, QStringLiteral("Arial"));
    EXPECT_EQ(s.ListenFontSizeKlein, 9);
    EXPECT_EQ(s.GruppenFontname, QStringLiteral("Arial Black"));
    EXPECT_EQ(s.GruppenFontSize, 14);
    EXPECT_EQ(s.GruppenFontArt, QStringLiteral("Fett"));
    EXPECT_EQ(s.GruppenueberschriftFontname, QStringLiteral("Courier New"));
    EXPECT_EQ(s.GruppenueberschriftFontSize, 11);
    EXPECT_EQ(s.GruppenueberschriftFontArt, QStringLiteral("Kursiv/Fett"));
    // The text comes back exactly as stored, with no conversion to a number.
    EXPECT_EQ(s.ColorListenkopf, QStringLiteral("12632256"));
    EXPECT_EQ(s.ColorGruppe, 65535);
    EXPECT_EQ(s.Headertext, QStringLiteral("Stadtlauf 2026"));
    EXPECT_EQ(s.Footertext, QStringLiteral("Zeitmessung: LG Nord"));
    EXPECT_TRUE(s.Gitter);
}

// Sizes are whole numbers in the record, so fractions are rounded, and an exact half goes to the
// even neighbour: 10,5 becomes 10 but 11,5 becomes 12. Comma and point both work as the decimal
// separator, and blanks around the number are ignored.
TEST(ListSettings, SizesRoundHalfToEvenAndFlagsReadAsStored)
{
    struct Case {
        QString stored;
        qint32 size;
    } sizes[] = {{"10,5", 10}, {"11,5", 12}, {"10.4", 10}, {"9,6", 10}, {" 12 ", 12}, {"", 0}};
    for (const Case &c : sizes) {
        TempFolder folder;
        store(QStringLiteral("Listen FontSize Klein"), c.stored);
        ListendruckEinstellungen s;
        PRJ_GetListSettings(s);
        EXPECT_EQ(s.ListenFontSizeKlein, c.size) << c.stored.toStdString();
    }
    struct Flag {
        QString stored;
        // True and false may be stored as numbers or as words, and true also in German.
        bool grid;
    } flags[] = {{"-1", true}, {"True", true}, {"Wahr", true}, {"0", false}, {"False", false}};
    // Each value gets its own TempFolder, so no flag stored by an earlier round is read.
    for (const Flag &f : flags) {
        TempFolder folder;
        store(QStringLiteral("Gitter"), f.stored);
        ListendruckEinstellungen s;
        PRJ_GetListSettings(s);
        EXPECT_EQ(s.Gitter, f.grid) << f.stored.toStdString();
    }
}

// Unlike the grid look, which keeps the old value, a bad size here stops the reading with an
// AppError that the caller has to handle.
TEST(ListSettings, ASizeThatIsNoNumberFailsToTheCaller)
{
    TempFolder folder;
    store(QStringLiteral("Gruppen FontSize"), QStringLiteral("groß"));
    ListendruckEinstellungen s;
    try {
        PRJ_GetListSettings(s);
        // FAIL leaves the test at once, so a missing error cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 13);
    }
}

TEST(PrintHelpers, StandardMargins)
{
    vsp::Document doc;
    // Clears the margins first, so the values checked below can come only from
    // PRJ_SetPrintMargins.
    doc.setMarginLeft(0);
    doc.setMarginRight(0);
    doc.setMarginTop(0);
    doc.setMarginBottom(0);
    PRJ_SetPrintMargins(doc);
    // With 1440 twips to an inch, 1080 is three quarters of an inch at top and bottom, and 720 is
    // half an inch at the sides.
    EXPECT_EQ(doc.MarginBottom(), 1080);
    EXPECT_EQ(doc.MarginLeft(), 720);
    EXPECT_EQ(doc.MarginRight(), 720);
    EXPECT_EQ(doc.MarginTop(), 1080);
}

// Returns copies of the text items on page 1 in their stored order and passes over other kinds of
// item. Being copies, they stay usable while the document changes further.
std::vector<vsp::TextItem> texts(const vsp::Document &doc)
{
    std::vector<vsp::TextItem> result;
    for (const vsp::Item &item : doc.page(1).items)
        if (const auto *t = std::get_if<vsp::TextItem>(&item))
            result.push_back(*t);
    return result;
}

// An x of 0 asks for centring and is not a position. On a page 11906 twips wide, a text 1906 wide
// starts at 5953 - 953 = 5000.
TEST(PrintHelpers, TextAtZeroIsCentredOnTheA4Page)
{
    vsp::Document doc;
    doc.StartDoc();
    PRJ_PrintTextAt(doc, QStringLiteral("Bericht"), true, 0, 1200, 20, true);
    const auto items = texts(doc);
    // Stops the test before items[0] is read from an empty list.
    ASSERT_EQ(items.size(), 1u);
    const vsp::TextItem &t = items[0];
    EXPECT_NEAR(doc.PageWidth(), 11906, 10) << "A4 portrait";
    EXPECT_NEAR(t.x + t.width / 2, doc.PageWidth() / 2, 1);
    EXPECT_EQ(t.y, 1200);
    const QFont &font = doc.font(t.font);
    // 20 points * 20 twips = 400.
    EXPECT_EQ(font.pixelSize(), 400);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    // The name goes through resolveFamily because the document may use another family for Arial on
    // this system.
    EXPECT_EQ(font.family(), vsp::Document::resolveFamily(QStringLiteral("Arial")));
}

// The start is worked out without the leading blanks, but they are still printed, so the visible
// word sits a little right of the centre. If "Mitte" were 400 twips wide, the text would start at
// 5953 - 200 = 5753, blanks first.
TEST(PrintHelpers, CentringMeasuresTheTrimmedTextButPrintsItUntrimmed)
{
    vsp::Document doc;
    doc.StartDoc();
    PRJ_PrintTextAt(doc, QStringLiteral("   Mitte"), false, 0, 500, 10, false);
    const vsp::TextItem t = texts(doc).at(0);
    EXPECT_EQ(t.text, QStringLiteral("   Mitte"));
    // TextWidth measures in the document's current font, so the font and size used for printing
    // are set before the expected width is taken.
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(10);
    const double trimmedWidth = doc.TextWidth(QStringLiteral("Mitte"));
    EXPECT_NEAR(t.x, doc.PageWidth() / 2 - trimmedWidth / 2, 0.5);
}

// Only 0 means centred; 1 is already a real position. A size of 0 selects 10 points, hence 10 * 20
// = 200.
TEST(PrintHelpers, TextAtOneStartsOneTwipFromTheEdgeAndSizeZeroIsTenPoints)
{
    vsp::Document doc;
    doc.StartDoc();
    PRJ_PrintTextAt(doc, QStringLiteral("links"), false, 1, 700, 0, false);
    const vsp::TextItem t = texts(doc).at(0);
    EXPECT_EQ(t.x, 1);
    EXPECT_EQ(t.y, 700);
    EXPECT_EQ(doc.font(t.font).pixelSize(), 200);
}

TEST(PrintHelpers, LineKeepsItsCoordinatesInOrder)
{
    vsp::Document doc;
    doc.StartDoc();
    // The line rises from y 11100 to y 430. A helper that sorted the coordinates would turn it
    // into the other diagonal, which the checks below would catch.
    PRJ_PrintLine(doc, 600, 11100, 15250, 430);
    ASSERT_EQ(doc.page(1).items.size(), 1u);
    const auto &line = std::get<vsp::LineItem>(doc.page(1).items[0]);
    EXPECT_EQ(line.x1, 600);
    EXPECT_EQ(line.y1, 11100);
    EXPECT_EQ(line.x2, 15250);
    EXPECT_EQ(line.y2, 430);
}

} // namespace

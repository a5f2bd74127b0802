/*
 * Drives vsp::Document through its drawing calls and reads back the items recorded on its pages,
 * so layout is checked by numbers in twips and not by looking at output. Each test builds its own
 * Document, which keeps font, position and margin state from leaking between tests. The usual path
 * is settings, StartDoc, drawing, then page or pageTexts with page numbers counted from 1. Tests
 * of headers and footers call EndDoc before they read. Positions are compared exactly where they
 * are set directly, and with a tolerance where font measures or paper sizes come in.
 */
#include "platform/base/AppError.h"
#include "platform/vsp/Document.h"
#include "support/pagereads.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace vsptest;

namespace {

// A4 in twips.
constexpr double kA4Width = 11906;
// A twip is 1/1440 inch: 297 mm / 25.4 * 1440 gives 16838, and 210 mm gives 11906. The page size
// checks allow 10 twips for rounding.
constexpr double kA4Height = 16838;

TEST(Colors, TextAndShadeTakeTheNumberAsWindowsDoes)
{
    vsp::Document doc;
    doc.StartDoc();
    // Colour numbers carry red in the lowest byte and blue in the third, the reverse of the usual
    // RRGGBB. So 255 is pure red and the 0xFF0000 passed to AddTable below is pure blue.
    doc.setTextColor(255);
    doc.setText(QStringLiteral("rot"));
    doc.AddTable(QStringLiteral("<2000;"), QString(), QStringLiteral("blau hinterlegt"), 0, 0xFF0000);
    const vsp::TextItem red = findText(doc.page(1), QStringLiteral("rot"));
    // QColor equality also compares alpha, so this holds only if the recorded colour is fully
    // opaque.
    EXPECT_EQ(QColor::fromRgba(red.color), QColor(255, 0, 0));
    const auto shades = itemsOf<vsp::RectItem>(doc.page(1));
    ASSERT_EQ(shades.size(), 1u);
    EXPECT_EQ(QColor::fromRgba(shades[0].fill), QColor(0, 0, 255));
}

TEST(DocumentFrame, NotificationForEveryPageTheFirstToo)
{
    vsp::Document doc;
    std::vector<int> raised;
    doc.setNewPageHandler([&](int page) { raised.push_back(page); });
    doc.StartDoc();
    EXPECT_EQ(raised, std::vector<int>{1});
    doc.NewPage();
    doc.NewPage();
    // StartDoc has already announced page 1, so two calls of NewPage bring the list to three
    // entries.
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(doc.PageCount(), 3);

    // A new document starts over with page 1.
    doc.StartDoc();
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(raised.back(), 1);
}

TEST(DocumentFrame, HandlerContentLandsOnTheNewPageAndItsOwnBreaksRaiseNothing)
{
    vsp::Document doc;
    int calls = 0;
    doc.setNewPageHandler([&](int page) {
        ++calls;
        doc.setText(QStringLiteral("Kopf %1").arg(page));
        if (page == 2)
            doc.NewPage(); // a page the handler starts itself is not announced again
    });
    // StartDoc calls the handler with 1, which prints "Kopf 1". NewPage then calls it with 2,
    // which prints "Kopf 2" and starts page 3 from inside the handler. That nested break stays
    // silent, so calls ends at 2 while PageCount is 3 and page 3 is empty.
    doc.StartDoc();
    doc.NewPage();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.pageTexts(1), QStringList{"Kopf 1"});
    EXPECT_EQ(doc.pageTexts(2), QStringList{"Kopf 2"});
    EXPECT_TRUE(doc.pageTexts(3).isEmpty());
}

TEST(DocumentFrame, EndKillAndDrawingWithoutDocument)
{
    vsp::Document doc;
    // Two separators leave the left and centre parts empty, so the text belongs to the right part;
    // %d becomes the page number.
    doc.setFooter(QStringLiteral("||Seite %d"));
    doc.StartDoc();
    doc.setText(QStringLiteral("x"));
    doc.EndDoc();
    const QStringList once = doc.pageTexts(1);
    doc.EndDoc(); // a second call changes nothing
    EXPECT_EQ(doc.pageTexts(1), once);
    // Guards against the second EndDoc printing the footer again on the same page.
    EXPECT_EQ(once.count(QStringLiteral("Seite 1")), 1);
    EXPECT_FALSE(doc.IsDocOpen());

    // EndDoc closes the document but keeps its pages readable; KillDoc drops them, so the count
    // falls to 0.
    doc.KillDoc();
    EXPECT_EQ(doc.PageCount(), 0);

    // Drawing without a document starts one.
    doc.setText(QStringLiteral("neu"));
    EXPECT_TRUE(doc.IsDocOpen());
    EXPECT_EQ(doc.PageCount(), 1);
}

TEST(PageSetup, DefaultsAreA4PortraitWithStandardMargins)
{
    vsp::Document doc;
    // Margins and page size can be read before StartDoc. 720 twips are half an inch, 1080 three
    // quarters.
    EXPECT_EQ(doc.MarginLeft(), 720);
    EXPECT_EQ(doc.MarginRight(), 720);
    EXPECT_EQ(doc.MarginTop(), 1080);
    EXPECT_EQ(doc.MarginBottom(), 1080);
    EXPECT_NEAR(doc.PageWidth(), kA4Width, 10);
    EXPECT_NEAR(doc.PageHeight(), kA4Height, 10);
    doc.StartDoc();
    // A new document puts the drawing position at the corner of the left and top margins.
    EXPECT_EQ(doc.CurrentX(), 720);
    EXPECT_EQ(doc.CurrentY(), 1080);
}

TEST(PageSetup, OrientationAppliesToTheEmptyCurrentPageElseToTheNext)
{
    vsp::Document doc;
    // 1 is landscape and 0 portrait. Set before StartDoc, it already applies to page 1.
    doc.setOrientation(1);
    doc.StartDoc();
    EXPECT_EQ(doc.page(1).orientation, 1);
    EXPECT_GT(doc.PageWidth(), doc.PageHeight());

    // Page 1 has content: the change waits for page 2.
    doc.setText(QStringLiteral("quer"));
    doc.setOrientation(0);
    // Turning a page that has content would leave its items placed for the wrong width, so page 1
    // must keep its orientation.
    EXPECT_EQ(doc.page(1).orientation, 1);
    doc.NewPage();
    EXPECT_EQ(doc.page(2).orientation, 0);
    EXPECT_LT(doc.PageWidth(), doc.PageHeight());

    // Page 2 is still empty: it turns at once.
    doc.setOrientation(1);
    EXPECT_EQ(doc.page(2).orientation, 1);
    // Turning swaps the sizes stored in the page itself: width takes the A4 height and height the
    // A4 width.
    EXPECT_NEAR(doc.page(2).width, kA4Height, 10);
    EXPECT_NEAR(doc.page(2).height, kA4Width, 10);
    EXPECT_EQ(doc.page(1).orientation, 1);
}

TEST(Text, PrintsAtCurrentPositionAndMovesPastIt)
{
    vsp::Document doc;
    doc.StartDoc();
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(12);
    doc.setCurrentX(2000);
    doc.setCurrentY(3000);
    // Measured with the font just set, so font name and size must come first for the width to
    // match the text drawn below.
    const double width = doc.TextWidth(QStringLiteral("Startnummer"));
    EXPECT_GT(width, 0);
    doc.setText(QStringLiteral("Startnummer"));
    const vsp::TextItem t = findText(doc.page(1), QStringLiteral("Startnummer"));
    // The item's y is the top of the text, not its baseline, which lies further down the page.
    EXPECT_EQ(t.x, 2000);
    EXPECT_EQ(t.y, 3000);
    EXPECT_GT(t.baseline, t.y);
    // Only X advances, by the measured width, so a following text would continue on the same line.
    EXPECT_NEAR(doc.CurrentX(), 2000 + width, 0.01);
    EXPECT_EQ(doc.CurrentY(), 3000);

    // A wider text in a bigger font measures wider.
    doc.setFontSize(24);
    // Doubling the size should about double the width; 1.8 leaves room for glyph widths that do
    // not scale exactly.
    EXPECT_GT(doc.TextWidth(QStringLiteral("Startnummer")), 1.8 * width);
}

TEST(Text, BlankFontNameAndSizeZeroFallBackToArialTen)
{
    vsp::Document doc;
    doc.StartDoc();
    doc.setFontName(QStringLiteral(" "));
    doc.setFontSize(0);
    doc.setText(QStringLiteral("a"));
    const vsp::TextItem t = findText(doc.page(1), QStringLiteral("a"));
    const QFont &font = doc.font(t.font);
    EXPECT_EQ(font.pixelSize(), 200); // 10 points in twips
    // QFont::family returns the name asked for, while QFontInfo below reports the font really
    // matched. Both are needed to show that the resolved family exists on this machine.
    EXPECT_EQ(font.family(), vsp::Document::resolveFamily(QStringLiteral("Arial")));

    // The stand-in is installed, so measures match the layouts' twip positions.
    EXPECT_EQ(QFontInfo(font).family(), vsp::Document::resolveFamily(QStringLiteral("Arial")));
}

TEST(Tables, CellsAreAlignedInTheirColumns)
{
    vsp::Document doc;
    doc.StartDoc();
    // In a format, "<", "^" and ">" align left, centred and right, the number is the column width
    // in twips, "|" separates columns and ";" ends the format. From the left margin at 720 the
    // columns span 720 to 2720, 2720 to 5720 and 5720 to 7220.
    doc.AddTable(QStringLiteral("<2000|^3000|>1500;"), QString(), QStringLiteral("links|mitte|rechts"));
    const vsp::TextItem l = findText(doc.page(1), QStringLiteral("links"));
    const vsp::TextItem m = findText(doc.page(1), QStringLiteral("mitte"));
    const vsp::TextItem r = findText(doc.page(1), QStringLiteral("rechts"));
    const double left = doc.MarginLeft();
    EXPECT_GE(l.x, left);
    EXPECT_LT(l.x, left + 200);
    // The centre of the second column is 720 + 2000 + 1500 = 4220. The outer cells get up to 200
    // twips of slack for the padding between text and cell edge.
    EXPECT_NEAR(m.x + m.width / 2, left + 2000 + 1500, 1);
    EXPECT_LE(r.x + r.width, left + 2000 + 3000 + 1500);
    EXPECT_GT(r.x + r.width, left + 2000 + 3000 + 1500 - 200);
    EXPECT_EQ(l.y, m.y);
    EXPECT_EQ(m.y, r.y);
    EXPECT_GT(doc.CurrentY(), l.y);
}

TEST(Tables, RowsStackAndCellsBeyondTheColumnsAreDropped)
{
    vsp::Document doc;
    doc.StartDoc();
    // The third cell of the first row has no column and vanishes without shifting "c" and "d". The
    // ";" after the last row adds no empty row.
    doc.AddTable(QStringLiteral("<1000|<1000|;"), QString(), QStringLiteral("a|b|zuviel;c|d;"));
    EXPECT_EQ(doc.pageTexts(1), (QStringList{"a", "b", "c", "d"}));
    EXPECT_LT(findText(doc.page(1), "a").y, findText(doc.page(1), "c").y);
}

TEST(Tables, StructuredRowsKeepSeparatorsInsideCells)
{
    vsp::Document doc;
    doc.StartDoc();
    // Cells arrive as separate strings and are not split again, so ";" and "|" stay ordinary
    // characters. The joined-text form of AddTable would cut them into more cells and rows.
    doc.AddTableRows(QStringLiteral("<3000|<3000;"), {QStringLiteral("Verein"), QStringLiteral("Info")},
                     {{QStringLiteral("LG Nord; Süd"), QStringLiteral("a|b")}});
    EXPECT_EQ(doc.pageTexts(1), (QStringList{"Verein", "Info", "LG Nord; Süd", "a|b"}));
}

TEST(Tables, ShadesAndGridLinesFollowTheSettings)
{
    struct Case {
        int border;
        std::size_t lines; // for one row of three columns
    } cases[] = {{0, 6u}, {5, 0u}, {4, 4u}};
    // A full grid around one row of three columns has two horizontal and four vertical lines,
    // which gives the 6 for border 0. Border 5 draws no lines. A fresh document per case keeps the
    // counts apart.
    for (const Case &c : cases) {
        vsp::Document doc;
        doc.StartDoc();
        doc.setTableBorder(c.border);
        doc.AddTable(QStringLiteral("<1000|<1000|<1000;"), QString(), QStringLiteral("a|b|c"), 0, 0);
        EXPECT_EQ(itemsOf<vsp::LineItem>(doc.page(1)).size(), c.lines) << c.border;
        EXPECT_TRUE(itemsOf<vsp::RectItem>(doc.page(1)).empty()) << "shade 0 draws nothing";
    }
    vsp::Document doc;
    doc.StartDoc();
    // The first shade fills the heading row, the second the body. With red in the low byte,
    // 0x00FFFF is red plus green, so yellow. One rectangle covers a whole row: 1000 + 1000 = 2000
    // wide, and the body starts exactly where the heading ends.
    doc.AddTable(QStringLiteral("<1000|<1000;"), QStringLiteral("K1|K2"), QStringLiteral("a|b"), 0xC0C0C0, 0x00FFFF);
    const auto shades = itemsOf<vsp::RectItem>(doc.page(1));
    ASSERT_EQ(shades.size(), 2u);
    EXPECT_EQ(QColor::fromRgba(shades[0].fill), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QColor::fromRgba(shades[1].fill), QColor(255, 255, 0));
    EXPECT_EQ(shades[0].width, 2000);
    EXPECT_EQ(shades[1].y, shades[0].y + shades[0].height);

    // The shade as the settings hold it: decimal text.
    vsp::Document fromText;
    fromText.StartDoc();
    fromText.AddTable(QStringLiteral("<1000;"), QString(), QStringLiteral("x"), 0, QStringLiteral("255"));
    ASSERT_EQ(itemsOf<vsp::RectItem>(fromText.page(1)).size(), 1u);
    EXPECT_EQ(QColor::fromRgba(itemsOf<vsp::RectItem>(fromText.page(1))[0].fill), QColor(255, 0, 0));
}

TEST(Tables, TableFromOneTextAndLongCellsWrapWithoutSplittingTheRow)
{
    vsp::Document doc;
    doc.StartDoc();
    // The part before the first ";" is the format, the rest are the rows. Unwrapped, the two rows
    // would give four texts, so more than four proves that the name was broken.
    doc.setTable(QStringLiteral("<1100|<1500;1|Ein sehr langer Vereinsname e.V.;2|Kurz;"));
    const QStringList texts = doc.pageTexts(1);
    EXPECT_EQ(texts.first(), QStringLiteral("1"));
    EXPECT_GT(texts.size(), 4) << "the long name wraps onto more lines";
    const vsp::TextItem one = findText(doc.page(1), "1");
    const vsp::TextItem two = findText(doc.page(1), "2");
    EXPECT_GT(two.y - one.y, 1.5 * doc.TextHeight(QStringLiteral("x"))) << "the first row grew";
}

// A word wider than its cell breaks inside the cell, after a hyphen where one
// fits; the pieces read as the word, every piece inside its own column.
TEST(Tables, AWordWiderThanItsCellBreaksInsideTheCell)
{
    // The formats cover all three alignments, since an overlong word would spill to the right, to
    // both sides or to the left. The second column holds a year, to show that nothing runs into
    // it.
    struct Case {
        const char *format;
        const char *word;
        QStringList pieces; // empty: only the bounds are checked
    } cases[] = {
        {"<1300|<600;", "Weiß-Großmann-Überschär,", {"Weiß-", "Großmann-", "Überschär,"}},
        {"^900|<600;", "Donaudampfschifffahrtskapitän", {}},
        {">700|<600;", "Weiß-Großmann-Überschär, Anna-Lena", {}},
        {"<300|<600;", "Donaudampfschifffahrtskapitän", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        vsp::Document doc;
        doc.StartDoc();
        doc.AddTable(QString::fromLatin1(c.format), QString(), QString::fromUtf8(c.word) + QStringLiteral("|1985"));
        // Parsing the same format again takes the cell bounds from the real column width: "<1300"
        // gives 720 to 2020.
        const QList<vsp::TableColumn> columns = vsp::parseTableFormat(QString::fromLatin1(c.format));
        const double left = doc.MarginLeft();
        const double right = left + columns[0].width;
        QStringList pieces;
        for (const vsp::TextItem &t : textItems(doc.page(1))) {
            if (t.text == QStringLiteral("1985")) {
                EXPECT_GE(t.x, right) << "the year stays in its own cell";
                continue;
            }
            pieces << t.text;
            EXPECT_GE(t.x, left - 0.5) << t.text.toStdString();
            EXPECT_LE(t.x + t.width, right + 0.5) << t.text.toStdString();
        }
        // Spaces are removed on both sides because one may be lost at a line break. Apart from
        // them no character may be dropped, and no hyphen added at a forced break.
        EXPECT_EQ(pieces.join(QString()).remove(QLatin1Char(' ')), QString::fromUtf8(c.word).remove(QLatin1Char(' ')));
        if (!c.pieces.isEmpty()) {
            EXPECT_EQ(pieces, c.pieces);
        }
        EXPECT_GT(pieces.size(), 1);
    }
}

TEST(Paragraph, EmptyTextAddsALineAndLongTextWrapsBetweenTheMargins)
{
    vsp::Document doc;
    doc.StartDoc();
    const double line = doc.TextHeight(QStringLiteral("x"));
    doc.setParagraph(QString());
    // An empty paragraph still takes one line: from the top margin at 1080 down by the height of
    // the current font.
    EXPECT_NEAR(doc.CurrentY(), 1080 + line, 0.01);
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("Wort%1 ").arg(i);
    doc.setParagraph(longText.trimmed());
    const auto items = textItems(doc.page(1));
    ASSERT_GT(items.size(), 1u);
    for (const vsp::TextItem &t : items) {
        EXPECT_GE(t.x, doc.MarginLeft());
        EXPECT_LE(t.x + t.width, doc.PageWidth() - doc.MarginRight() + 0.5);
    }
}

TEST(Pictures, StretchedIntoTheRectangleAndMeasuredInScreenTwips)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 40 by 20 pixels become 600 by 300.
    EXPECT_EQ(vsp::naturalSizeTwips(logo), QSizeF(600, 300));

    vsp::Document doc;
    doc.StartDoc();
    doc.setX1(600);
    doc.setY1(430);
    doc.setX2(4200);
    doc.setY2(2500);
    doc.setPicture(logo);
    const auto pictures = itemsOf<vsp::PictureItem>(doc.page(1));
    ASSERT_EQ(pictures.size(), 1u);
    // X1, Y1 and X2, Y2 are opposite corners: 4200 - 600 = 3600 and 2500 - 430 = 2070. The 2:1
    // image is stretched to fit and does not keep its proportions.
    EXPECT_EQ(QRectF(pictures[0].x, pictures[0].y, pictures[0].width, pictures[0].height),
              QRectF(600, 430, 3600, 2070));

    EXPECT_THROW(vsp::LoadPicture(QStringLiteral("/nicht/da.bmp")), AppError);
}

TEST(HeaderFooter, PartsAreLeftCentredRightWithLineBreakAndPageNumber)
{
    vsp::Document doc;
    // "|" separates the left, centre and right parts. Braces mark a part as rich text, in which
    // \line starts a new line and the space after it is not printed.
    doc.setHeader(QStringLiteral("{Zusatz\\line Stadtlauf - Kassel}|Kopfzeile|LG Nord"));
    doc.setFooter(QStringLiteral("01.05.2026 10:00:00|Fußtext|Seite %d"));
    doc.StartDoc();
    doc.NewPage();
    doc.EndDoc();
    // Page 2 is read because it shows that header and footer repeat and that %d follows the page.
    const vsp::Page &page = doc.page(2);
    const double left = doc.MarginLeft();
    const double right = page.width - doc.MarginRight();

    const vsp::TextItem first = findText(page, QStringLiteral("Zusatz"));
    const vsp::TextItem second = findText(page, QStringLiteral("Stadtlauf - Kassel"));
    EXPECT_EQ(first.x, left);
    EXPECT_EQ(second.x, left);
    EXPECT_GT(second.y, first.y);
    EXPECT_LT(second.y, doc.MarginTop()) << "the header stays in the top margin";

    const vsp::TextItem centre = findText(page, QStringLiteral("Kopfzeile"));
    EXPECT_NEAR(centre.x + centre.width / 2, (left + right) / 2, 0.5);
    const vsp::TextItem organiser = findText(page, QStringLiteral("LG Nord"));
    EXPECT_NEAR(organiser.x + organiser.width, right, 0.5);

    const vsp::TextItem number = findText(page, QStringLiteral("Seite 2"));
    // The footer lies within the bottom margin, below the area for page content.
    EXPECT_GT(number.y, page.height - doc.MarginBottom());
    EXPECT_FALSE(doc.pageTexts(1).contains(QStringLiteral("Seite 2")));
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Seite 1")));

    // Escaped characters of a rich part print as typed, also a "|" that would
    // otherwise end the part.
    vsp::Document escaped;
    // The escaped text holds braces, a literal \line, a "|" and a final backslash. Only the \line
    // added outside richTextLiteral breaks the line, so the left part gives two texts. The centre
    // part shows that escapes also work without braces.
    escaped.setHeader(QStringLiteral("{") + vsp::richTextLiteral(QStringLiteral("Lauf {A}\\line B|C\\")) +
                      QStringLiteral("\\line zwei}|") + vsp::richTextLiteral(QStringLiteral("Kopf|Mitte")) +
                      QStringLiteral("|rechts"));
    escaped.StartDoc();
    escaped.EndDoc();
    EXPECT_EQ(escaped.pageTexts(1), (QStringList{QStringLiteral("Lauf {A}\\line B|C\\"), QStringLiteral("zwei"),
                                                 QStringLiteral("Kopf|Mitte"), QStringLiteral("rechts")}));

    // Without the rich-text reading the braces print as they are.
    vsp::Document plain;
    plain.setHeaderRichText(false);
    // Read as rich text, this would lose its braces and print "a" and "b" on two lines; here it
    // stays one text.
    plain.setHeader(QStringLiteral("{a\\line b}"));
    plain.StartDoc();
    plain.EndDoc();
    EXPECT_EQ(plain.pageTexts(1), QStringList{QStringLiteral("{a\\line b}")});
}

} // namespace

/*
 * Checks how certificate lines, backgrounds and page settings reach a vsp::Document, and how
 * layouts are read from the database. The drawing tests share a fixture whose document is already
 * started; they draw with PU_PrintUrkundeZeile() or PU_PrintUrkundeHintergrund() and then read the
 * text and picture items back from the page. Positions and sizes are in twips, and an x of 0 asks
 * for a centred text. The page set-up test works on documents of its own, and the layout test
 * fills the tables of a race day database before it reads them.
 */
#include "certificates/certificatepage.h"
#include "platform/base/colornumber.h"
#include "platform/vsp/Document.h"
#include "support/RaceDayFixture.h"
#include "support/TempFolder.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"

#include <QImage>
#include <gtest/gtest.h>

using vsptest::findText;
using vsptest::itemsOf;
using vsptest::textItems;

namespace {

// The default x of 1000 makes a placed line; a test that wants a centred one has to pass 0.
Urkundenzeile textLine(const QString &field, const QString &defaultText, qint32 x = 1000, qint32 y = 2000)
{
    Urkundenzeile line;
    line.UKZ_DBField = field;
    line.UKZ_DefaultText = defaultText;
    line.UKZ_Fontname = QStringLiteral("Arial");
    line.UKZ_Fontsize = 20;
    line.UKZ_XPos = x;
    line.UKZ_YPos = y;
    return line;
}

class PageDrawing : public ::testing::Test {
protected:
    // The drawing functions are called without starting the document themselves, so the first page
    // has to exist before a test body runs.
    PageDrawing() { doc.StartDoc(); }
    // Looked up at each call and taken from the end: after NewPage() it is the new page, which
    // holds only what was drawn since.
    const vsp::Page &page() { return doc.page(doc.PageCount()); }
    // A picture of 20 x 10 pixels, 300 x 150 twips on the screen.
    QString picture()
    {
        const QString path = folder.file(QStringLiteral("logo.png"));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning
        // QString does not allow.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    TempFolder folder;
    vsp::Document doc;
};

} // namespace

TEST_F(PageDrawing, CentredLineOnThePaperWidthPlusTheBlockShift)
{
    const double middle = doc.PageWidth() / 2; // A4 portrait, margins aside
    PU_PrintUrkundeZeile(doc, textLine(QStringLiteral("TN Name"), QString(), 0, 3000), QStringLiteral("Albers"), 0, 0);
    PU_PrintUrkundeZeile(doc, textLine(QStringLiteral("TN Name"), QString(), 0, 4000), QStringLiteral("Albers"), 100,
                         -50);
    const auto texts = textItems(page());
    ASSERT_EQ(texts.size(), 2u);
    // The text's middle lies on the paper's middle, then moves by the shift
    // (11906 twips wide, 2000 twips of text: 4953, shifted 5053).
    EXPECT_GT(texts[0].width, 0);
    EXPECT_DOUBLE_EQ(texts[0].x, middle - texts[0].width / 2);
    EXPECT_DOUBLE_EQ(texts[1].x, middle - texts[1].width / 2 + 100);
    // The vertical shift applies to a centred line too: 4000 - 50 = 3950, while the unshifted line
    // stays at its 3000.
    EXPECT_DOUBLE_EQ(texts[0].y, 3000);
    EXPECT_DOUBLE_EQ(texts[1].y, 3950);
}

// A name wider than the paper would be cut off at its edges: centred or
// placed, the line is set smaller until it fits between the margins, and a
// centred one keeps its middle.
TEST_F(PageDrawing, ALineTooWideForThePaperIsSetSmallerBetweenTheMargins)
{
    const QString name = QStringLiteral("Anna-Katharina-Mariä Weiß-Großmann-Überschär,");
    // An x of 0 is centred, so "centred, shifted" has its middle 400 right of the paper's middle;
    // "placed" starts at 1500 + 200 = 1700.
    const struct {
        const char *name;
        qint32 x, blockX;
    } cases[] = {{"centred", 0, 0}, {"centred, shifted", 0, 400}, {"placed", 1500, 200}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A page for each case: the name is the same in all of them, so on a shared page
        // findText() could not tell them apart.
        doc.NewPage();
        Urkundenzeile line = textLine(QStringLiteral("TN Gesamtname (V,N)"), QString(), c.x, 3000);
        line.UKZ_Fontsize = 36;
        PU_PrintUrkundeZeile(doc, line, name, c.blockX, 0);
        const vsp::TextItem item = findText(page(), name);
        // At 20 twips a point, 36 points would be 720; a smaller value shows that the line was
        // reduced.
        EXPECT_LT(doc.font(item.font).pixelSize(), 36 * 20);
        // MarginRight() is a distance from the right edge, so the band ends at the paper width
        // less that margin.
        EXPECT_EQ(vsptest::overprints(page(), doc.MarginLeft(), doc.PageWidth() - doc.MarginRight()), QStringList());
        if (c.x == 0)
            EXPECT_NEAR(item.x + item.width / 2, doc.PageWidth() / 2 + c.blockX, 1);
        else
            EXPECT_DOUBLE_EQ(item.x, c.x + c.blockX);
    }
}

TEST_F(PageDrawing, PositionFontAndColourOfAPlacedLine)
{
    Urkundenzeile line = textLine(QStringLiteral("TN Name"), QString(), 1500, 2500);
    line.UKZ_Fontname = QStringLiteral("Times New Roman");
    line.UKZ_Fontsize = 24;
    line.UKZ_Farbe = 255;  // red
    doc.setFontBold(true); // left bold by an earlier drawing: the line does not change it
    PU_PrintUrkundeZeile(doc, line, QStringLiteral("Albers"), 200, -100);
    const vsp::TextItem item = findText(page(), QStringLiteral("Albers"));
    // The block shift is added to the line's own place: 1500 + 200 = 1700 across and 2500 - 100 =
    // 2400 down.
    EXPECT_DOUBLE_EQ(item.x, 1700);
    EXPECT_DOUBLE_EQ(item.y, 2400);
    EXPECT_EQ(item.color, colors::colorFromNumber(255).rgba());
    // The item's font has the family the name resolves to, whereas FontName() below still gives
    // the name as the line has it; comparing the item with the plain name could fail where the
    // font is replaced.
    EXPECT_EQ(doc.font(item.font).family(), vsp::Document::resolveFamily(QStringLiteral("Times New Roman")));
    EXPECT_EQ(doc.font(item.font).pixelSize(), 24 * 20);
    // Font name and colour stay set in the document after the line is drawn, so whatever is drawn
    // next starts from them.
    EXPECT_EQ(doc.FontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(doc.TextColor(), 255);
}

TEST_F(PageDrawing, PercentInTheTemplate)
{
    struct Case {
        const char *name;
        const char *templateText;
        const char *value;
        const char *printed; // "" prints nothing
    };
    // The trimmed value replaces each % of the template, and the result is trimmed again: "Platz
    // %" with a blank value gives "Platz". A template without % is dropped in favour of the value.
    // The replacement is a single pass: a % that comes in with the value stays, as the last case
    // shows.
    const Case cases[] = {
        {"words around one %", "  Platz % in der AK ", "3.", "Platz 3. in der AK"},
        {"two %", "% / %", "Albers", "Albers / Albers"},
        {"no %: the value alone", "Name", " Albers ", "Albers"},
        {"empty value without %", "Name", "", ""},
        {"empty value with %", "Platz %", " ", "Platz"},
        {"a Text line: its text for every %", "Text mit %", "Text mit %", "Text mit Text mit %"},
    };
    for (const Case &c : cases) {
        // A document for each case instead of the fixture's, so that page 1 holds the texts of
        // this case alone.
        vsp::Document d;
        d.StartDoc();
        PU_PrintUrkundeZeile(d, textLine(QStringLiteral("TN Name"), QString::fromUtf8(c.templateText)),
                             QString::fromUtf8(c.value), 0, 0);
        const QStringList texts = d.pageTexts(1);
        // An empty expectation means no text item at all, not an item with an empty text.
        if (*c.printed == 0)
            EXPECT_TRUE(texts.isEmpty()) << c.name;
        else
            EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.printed)}) << c.name;
    }
}

TEST_F(PageDrawing, NothingAndItsCapitalisedNamesake)
{
    // The field name counts without its surrounding blanks. The value "x" and the template "%"
    // would give a visible text, so an empty page shows that the name alone suppresses the line.
    PU_PrintUrkundeZeile(doc, textLine(QStringLiteral("  nichts "), QStringLiteral("%")), QStringLiteral("x"), 0, 0);
    EXPECT_TRUE(page().items.empty());
    // With a capital N it is a name like any other: the printer passes its value.
    PU_PrintUrkundeZeile(doc, textLine(QStringLiteral("Nichts"), QStringLiteral("%")), QStringLiteral("-?\?\?-"), 0, 0);
    EXPECT_EQ(doc.pageTexts(1), QStringList{QStringLiteral("-?\?\?-")});
}

TEST_F(PageDrawing, LinePictureAtItsOwnSizeNeverCentred)
{
    // Field name and path both carry extra blanks, which must not keep the line from being taken
    // as a picture or the file from being found.
    Urkundenzeile line = textLine(QStringLiteral(" Bitmap Datei "), QStringLiteral(" ") + picture() + " ", 0, 500);
    PU_PrintUrkundeZeile(doc, line, QString(), 200, -100);
    line.UKZ_XPos = 3000;
    PU_PrintUrkundeZeile(doc, line, QString(), 200, -100);
    const auto pictures = itemsOf<vsp::PictureItem>(page());
    ASSERT_EQ(pictures.size(), 2u);
    // For a picture x 0 is a real position: 0 + 200 = 200, where a text would have been centred.
    // The second one lies at 3000 + 200 = 3200.
    EXPECT_DOUBLE_EQ(pictures[0].x, 200);
    EXPECT_DOUBLE_EQ(pictures[0].y, 400);
    EXPECT_DOUBLE_EQ(pictures[0].width, 300);
    EXPECT_DOUBLE_EQ(pictures[0].height, 150);
    EXPECT_DOUBLE_EQ(pictures[1].x, 3200);
    EXPECT_DOUBLE_EQ(pictures[1].width, 300);
    EXPECT_TRUE(textItems(page()).empty());
}

// A path without a file and a blank path both pass quietly: no item is drawn and no error is
// raised.
TEST_F(PageDrawing, MissingPicturesDrawNothing)
{
    PU_PrintUrkundeZeile(doc, textLine(QStringLiteral("Bitmap Datei"), folder.file(QStringLiteral("fehlt.bmp"))),
                         QString(), 0, 0);
    PU_PrintUrkundeHintergrund(doc, folder.file(QStringLiteral("fehlt.bmp")));
    PU_PrintUrkundeHintergrund(doc, QStringLiteral(" "));
    EXPECT_TRUE(page().items.empty());
}

// Unlike a missing file, a file that exists but cannot be read as a picture raises error 481, for
// the background as well as for a line.
TEST_F(PageDrawing, AFileThatIsNoPictureIsAFailure)
{
    const QString path = folder.file(QStringLiteral("kaputt.bmp"));
    writePlain(path, "no picture");
    EXPECT_EQ(errorOf([&] { PU_PrintUrkundeHintergrund(doc, path); }), 481);
    EXPECT_EQ(errorOf([&] { PU_PrintUrkundeZeile(doc, textLine(QStringLiteral("Bitmap Datei"), path), {}, 0, 0); }),
              481);
}

TEST_F(PageDrawing, BackgroundCoversThePaperWhateverTheShift)
{
    UrkundeLayout layout;
    // Code 1 is landscape, which the last check of this test relies on when it expects the page
    // wider than high.
    layout.orientationCode = 1;
    setUpCertificatePage(doc, layout);
    PU_PrintUrkundeHintergrund(doc, picture());
    const auto pictures = itemsOf<vsp::PictureItem>(page());
    ASSERT_EQ(pictures.size(), 1u);
    // The 20 x 10 picture is stretched to the whole paper from its corner, over the margins and
    // without keeping its proportions.
    EXPECT_DOUBLE_EQ(pictures[0].x, 0);
    EXPECT_DOUBLE_EQ(pictures[0].y, 0);
    EXPECT_DOUBLE_EQ(pictures[0].width, doc.PageWidth());
    EXPECT_DOUBLE_EQ(pictures[0].height, doc.PageHeight());
    EXPECT_GT(pictures[0].width, pictures[0].height);
}

TEST(PageSetUp, OrientationByCodeMarginsNoHeaderFooterOrBorder)
{
    // Only code 1 gives landscape; 0, 2 and 3 all end in portrait.
    for (const int code : {0, 1, 2, 3}) {
        vsp::Document doc;
        // Header, footer, border and top margin are first set to other values, so that the checks
        // see them being reset and not just a new document's defaults.
        doc.setHeader(QStringLiteral("a|b|c"));
        doc.setFooter(QStringLiteral("x|y|z"));
        doc.setPageBorder(1);
        doc.setMarginTop(0);
        UrkundeLayout layout;
        layout.orientationCode = code;
        setUpCertificatePage(doc, layout);
        EXPECT_EQ(doc.Orientation(), code == 1 ? 1 : 0) << code;
        EXPECT_EQ(doc.Header(), QString());
        EXPECT_EQ(doc.Footer(), QString());
        EXPECT_EQ(doc.PageBorder(), 0);
        EXPECT_DOUBLE_EQ(doc.MarginTop(), 1080);
        EXPECT_DOUBLE_EQ(doc.MarginLeft(), 720);
    }
}

TEST(LayoutReading, LayoutAndLinesFromTheDatabase)
{
    // readLayout() and readLayoutLines() are given a key and no database, so the fixture has to be
    // open before either is called.
    RaceDayFixture day;
    day->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation, "
                                "UK_Hintergrund, UK_BlockVerschiebungX, UK_BlockVerschiebungY) "
                                "VALUES (5, 'Quer', ' ', 1, ' C:\\bild.bmp ', 200, -100)"));
    // Layout 6 has no background in its row, which reads back as a single blank, while the path of
    // layout 5 comes back trimmed.
    day->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation, "
                                "UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (6, 'Ohne', ' ', 2, 0, 0)"));
    const char *line = "INSERT INTO Urkundezeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, UKZ_Fontbold, "
                       "UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) VALUES (5, ?1, ?2, 'Arial', 0, "
                       "?3, 255, ?4, 1000, ?5)";
    day->execute(QString::fromLatin1(line), {3, QStringLiteral("TN Name"), 18, 0, QStringLiteral("%")});
    day->execute(QString::fromLatin1(line), {1, QStringLiteral("Text"), 30, 500, QStringLiteral("Urkunde")});

    const UrkundeLayout quer = readLayout(5);
    EXPECT_EQ(quer.orientationCode, 1);
    EXPECT_EQ(quer.blockX, 200);
    EXPECT_EQ(quer.blockY, -100);
    EXPECT_EQ(quer.background, QStringLiteral("C:\\bild.bmp"));
    const UrkundeLayout alt = readLayout(6);
    EXPECT_EQ(alt.blockX, 0);
    EXPECT_EQ(alt.blockY, 0);
    EXPECT_EQ(alt.background, QStringLiteral(" "));
    // A key without a row raises error 3021 instead of giving an empty layout.
    EXPECT_EQ(errorOf([] { readLayout(99); }), 3021);

    std::vector<Urkundenzeile> lines;
    ASSERT_TRUE(readLayoutLines(5, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].UKZ_Zeile, 1);
    EXPECT_EQ(lines[0].UKZ_DBField, QStringLiteral("Text"));
    EXPECT_EQ(lines[0].UKZ_Fontsize, 30);
    EXPECT_EQ(lines[0].UKZ_XPos, 500);
    EXPECT_EQ(lines[1].UKZ_DBField, QStringLiteral("TN Name"));
    EXPECT_EQ(lines[1].UKZ_Farbe, 255);
    // The vector still holds the two lines of layout 5 here; a layout without lines has to clear
    // it as well as return false.
    EXPECT_FALSE(readLayoutLines(6, lines));
    EXPECT_TRUE(lines.empty());
    // Key 0 names no layout, although the query gives the lines of every layout for it.
    EXPECT_FALSE(readLayoutLines(0, lines));
}

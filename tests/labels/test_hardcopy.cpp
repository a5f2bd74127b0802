/*
 * Checks how a window gets onto paper, in three stages. The placement test feeds image sizes,
 * scales, margins and device resolutions to hardcopyPlacement and compares the resulting printer
 * pixels. The page test draws header and image into a document in memory and reads its items back
 * in twips. The HardcopyPrint tests send a real widget through HC_PrintForm, with the shared
 * PrintTarget pointed at a PDF in a temporary folder. Where pdftotext or pdftoppm is not
 * installed, the checks that need the tool are left out and the test still passes.
 */
#include "labels/hardcopy.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PrintTarget.h"
#include "support/ScriptedUi.h"
#include "support/pagereads.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Resolutions are twips per pixel: 1440 / 2.4 is a 600 dpi printer and 1440 / 15 a 96 dpi screen.
// The default 4961 × 7016 pixels are an A4 portrait page at 600 dpi.
HardcopyDevices devices(double screen, double printer, double width = 4961, double height = 7016)
{
    HardcopyDevices d;
    d.screenTwipsX = d.screenTwipsY = screen;
    d.printerTwipsX = d.printerTwipsY = printer;
    d.printableWidth = width;
    d.printableHeight = height;
    return d;
}

} // namespace

TEST(HardcopyPlacement, MarginsScaleAndFitInPrinterPixels)
{
    struct Case {
        const char *what;
        int w, h;
        // 0 fits the image into the space right of and below the margins; 1 and 2 multiply its
        // screen size.
        double scale;
        // The top gets 5 mm more than asked: 10 mm become 15 / 25.4 × 600 = 354.3, so 354, while
        // 10 mm on the left stay 236. A top margin of 0 therefore still gives 118 at 600 dpi.
        int leftMm, topMm;
        HardcopyDevices d;
        qint64 left, top, width, height;
    };
    // In "fit, tall" the height decides: 7016 - 354 = 6662 pixels are left, and the width follows
    // as 6662 × 300 / 2000 = 999.3, so 999.
    const Case cases[] = {
        // 640 pixels at 15 twips each are 4,000 pixels of a 600 dpi printer.
        {"screen size", 640, 480, 1, 10, 10, devices(15, 2.4), 236, 354, 4000, 3000},
        {"twice the size", 640, 480, 2, 10, 10, devices(15, 2.4), 236, 354, 8000, 6000},
        // Wider than tall on a portrait page: the width decides and the image
        // ends at the right edge.
        {"fit, wide", 800, 400, 0, 10, 10, devices(15, 2.4), 236, 354, 4961 - 236, 2362},
        {"fit, tall", 300, 2000, 0, 10, 10, devices(15, 2.4), 236, 354, 999, 7016 - 354},
        // 7.5 goes to 8 and 2.5 (also 2362.5 above) to 2.
        {"halves to even", 1, 3, 1, 0, 0, devices(5, 2), 0, 142, 2, 8},
        // 200,000 mm × 14,400 does not fit 32 bits.
        {"wide margin", 10, 10, 1, 200000, 0, devices(15, 2.4), 4724409, 118, 62, 62},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = hardcopyPlacement(c.w, c.h, c.scale, c.leftMm, c.topMm, c.d);
        // Has to stop the case here, because the checks below dereference p.
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->left, c.left);
        EXPECT_EQ(p->top, c.top);
        EXPECT_EQ(p->width, c.width);
        EXPECT_EQ(p->height, c.height);
    }
    // An image without width or height has no placement, whether it is to be fitted or scaled.
    EXPECT_FALSE(hardcopyPlacement(0, 480, 0, 10, 10, devices(15, 2.4)).has_value());
    EXPECT_FALSE(hardcopyPlacement(640, 0, 1, 10, 10, devices(15, 2.4)).has_value());
}

TEST(HardcopyPage, ThreeBoldLabelsAtTheLeftMarginAndTheImageBelowTheTopMargin)
{
    const HardcopyDevices d = devices(15, 2.4);
    const HardcopyPlacement p = *hardcopyPlacement(640, 480, 1, 10, 10, d);
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::red);
    vsp::Document page;
    // Margin and current position both start at 0, so a label found at a y above 0 shows space
    // that drawHardcopy added itself.
    page.setMarginTop(0);
    page.StartDoc();
    page.setCurrentY(0);
    // Day, month, hour, minute and second have one digit each, so the expected texts also prove
    // the leading zeros.
    drawHardcopy(page, image, QStringLiteral("Teilnehmer"), QDateTime(QDate(2026, 5, 1), QTime(9, 5, 7)), p, d);

    const std::vector<QStringList> lines = vsptest::pageLines(page.page(1));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (QStringList{QStringLiteral("Titel:"), QStringLiteral("Teilnehmer")}));
    EXPECT_EQ(lines[1], (QStringList{QStringLiteral("Datum:"), QStringLiteral("01.05.2026")}));
    EXPECT_EQ(lines[2], (QStringList{QStringLiteral("Uhrzeit:"), QStringLiteral("09:05:07")}));
    for (const char *label : {"Titel:", "Datum:", "Uhrzeit:"}) {
        const vsp::TextItem t = vsptest::findText(page.page(1), QString::fromLatin1(label));
        // The placement is in printer pixels and the document in twips, so positions are
        // multiplied by 2.4: 236 pixels are 566.4 twips.
        EXPECT_DOUBLE_EQ(t.x, 236 * 2.4);
        EXPECT_TRUE(page.font(t.font).bold());
        EXPECT_GT(t.y, 0); // below one empty line
    }
    EXPECT_FALSE(page.font(vsptest::findText(page.page(1), QStringLiteral("Teilnehmer")).font).bold());
    const auto pictures = vsptest::itemsOf<vsp::PictureItem>(page.page(1));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_DOUBLE_EQ(pictures[0].x, 236 * 2.4);
    EXPECT_DOUBLE_EQ(pictures[0].y, 354 * 2.4);
    EXPECT_DOUBLE_EQ(pictures[0].width, 4000 * 2.4);
    EXPECT_DOUBLE_EQ(pictures[0].height, 3000 * 2.4);
}

namespace {

// A red window, printed to a PDF file that the test reads back.
class HardcopyPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setWindowTitle(QStringLiteral("Rotes Fenster"));
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::red);
        window.setPalette(palette);
        window.resize(200, 100);
        window.show();
        vsp::PrintTarget::instance().setOutputFile(pdf());
    }
    // The print target outlives the test; without the reset it would still name a file in this
    // test's deleted folder.
    void TearDown() override { vsp::PrintTarget::instance().setOutputFile(QString()); }
    QString pdf() const { return folder.filePath(QStringLiteral("hardcopy.pdf")); }
    // The page at 72 dpi; a null image without pdftoppm.
    QImage rendered()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (tool.isEmpty())
            return QImage();
        QProcess p;
        // With -singlefile pdftoppm adds no page number to the name, so the picture is page.png,
        // as read below.
        p.start(tool, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf(), folder.filePath(QStringLiteral("page"))});
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // must return an image.
        EXPECT_TRUE(p.waitForFinished(30000));
        return QImage(folder.filePath(QStringLiteral("page.png")));
    }

    ScriptedUiGuard ui;
    QTemporaryDir folder;
    QWidget window;
};

} // namespace

TEST_F(HardcopyPrint, OnePageWithTheHeaderAndTheImageAtTheMargins)
{
    HC_PrintForm(&window, 1, 1.0, 1, 10, 10, true);
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {pdf(), QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // Date and time are constants here, so the header has to take them from a clock that
        // stands still, not from the system's.
        for (const char *part : {"Titel:", "Rotes Fenster", "Datum:", "01.05.2026", "Uhrzeit:", "10:00:00"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    }
    const QImage page = rendered();
    if (page.isNull())
        return;
    EXPECT_LT(page.width(), page.height());
    // 10 mm from the left and 15 mm from the top are 28.3 and 42.5 points; the
    // window is 150 points wide at 15 twips per pixel.
    const auto red = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.red() > 240 && c.green() < 16 && c.blue() < 16;
    };
    // The red area runs from 28.3 to 178.3 points across and from 42.5 to 117.5 down. The first
    // two points lie about three pixels inside opposite corners, the other three just left of it,
    // above it and right of it.
    EXPECT_TRUE(red(31, 46));
    EXPECT_TRUE(red(175, 115));
    EXPECT_FALSE(red(25, 60));
    EXPECT_FALSE(red(60, 39));
    EXPECT_FALSE(red(181, 60));
}

TEST_F(HardcopyPrint, OrientationsOtherThanPortraitAndLandscapeKeepThePrinters)
{
    // The order matters, as the printer keeps its orientation between calls: 2 sets landscape,
    // which 0 and 3 leave alone, then 1 sets portrait, which the last 0 leaves alone.
    const std::pair<int, bool> calls[] = {{2, true}, {0, true}, {3, true}, {1, false}, {0, false}};
    for (const auto &[orientation, landscape] : calls) {
        SCOPED_TRACE(orientation);
        QFile::remove(pdf());
        HC_PrintForm(&window, 1, 0.0, orientation, 10, 10, true);
        const QImage page = rendered();
        if (page.isNull())
            return;
        EXPECT_EQ(page.width() > page.height(), landscape);
    }
}

TEST_F(HardcopyPrint, AWindowWithoutSizePrintsNothing)
{
    QWidget empty;
    empty.resize(0, 0);
    HC_PrintForm(&empty, 1, 0.0, 1, 10, 10, true);
    // Has to be checked before the second print, which writes to the same path.
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    // The next window prints on a page of its own.
    HC_PrintForm(&window, 1, 1.0, 1, 10, 10, true);
    EXPECT_TRUE(QFileInfo::exists(pdf()));
}

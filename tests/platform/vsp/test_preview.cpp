/*
 * Drives the VSPrinter widget as a window would, to check which page its preview shows, when that
 * page is drawn and how zoom and page requests are limited. Tests that look at the picture call
 * grab() first, which paints the widget at once, so renderedPage() and renderCount() are settled
 * when read. The others need no painting and ask the widget for its state directly.
 */
#include "platform/vsp/VSPrinter.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// StartDoc opens page 1 itself, so NewPage is called one time fewer than there are pages. The
// large type gives strokes thick enough for hasInk() to hit at a small zoom.
void fillPages(vsp::VSPrinter &printer, int pages)
{
    printer.StartDoc();
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            printer.NewPage();
        printer.setFontSize(48);
        printer.setCurrentX(1440);
        printer.setCurrentY(1440);
        printer.setText(QStringLiteral("Seite %1").arg(i));
    }
    printer.EndDoc();
}

// Looks at every second pixel in both directions, a quarter of the image, for one darker than
// middle grey. A null image has no pixels and gives false.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(Preview, ShowsTheChosenPageRenderingOnlyThatPage)
{
    vsp::VSPrinter printer;
    printer.resize(800, 600);
    fillPages(printer, 40);
    printer.setZoom(50);
    printer.show();
    (void)printer.grab();
    EXPECT_EQ(printer.PageCount(), 40);
    EXPECT_EQ(printer.PreviewPage(), 1);
    EXPECT_EQ(printer.renderCount(), 1) << "page 1 is shown without drawing the other pages";
    EXPECT_TRUE(hasInk(printer.renderedPage()));

    const QSize half = printer.renderedPage().size();
    printer.setZoom(100);
    (void)printer.grab();
    // Doubling the zoom doubles the width; the 2 pixels allow for rounding at either size.
    EXPECT_NEAR(printer.renderedPage().width(), 2 * half.width(), 2);

    printer.setPreviewPage(7);
    (void)printer.grab();
    EXPECT_EQ(printer.PreviewPage(), 7);
    // Three drawings in all: page 1 at 50, page 1 at 100, and page 7 at 100.
    EXPECT_EQ(printer.renderCount(), 3);
}

TEST(Preview, PageAndZoomStayWithinTheirRanges)
{
    vsp::VSPrinter printer;
    fillPages(printer, 3);
    struct Case {
        int asked;
        int shown;
    } pages[] = {{2, 2}, {0, 1}, {-5, 1}, {3, 3}, {9, 3}};
    for (const Case &c : pages) {
        printer.setPreviewPage(c.asked);
        EXPECT_EQ(printer.PreviewPage(), c.shown) << c.asked;
    }
    printer.setZoom(5);
    EXPECT_EQ(printer.Zoom(), vsp::PreviewWidget::kMinZoom);
    printer.setZoom(1000);
    EXPECT_EQ(printer.Zoom(), vsp::PreviewWidget::kMaxZoom);

    // A new, shorter document brings the preview back into range.
    fillPages(printer, 1);
    // The last case above left the preview on page 3, which the new document no longer has.
    EXPECT_EQ(printer.PreviewPage(), 1);
    printer.KillDoc();
    EXPECT_EQ(printer.PageCount(), 0);
}

TEST(Preview, UserZoomIsAnnouncedButZoomSetByTheProgramIsNot)
{
    vsp::VSPrinter printer;
    fillPages(printer, 2);
    printer.setZoom(60);
    QSignalSpy spy(&printer, &vsp::PreviewWidget::zoomChangedByUser);
    QTest::keyClick(&printer, Qt::Key_Plus);
    ASSERT_EQ(spy.count(), 1);
    // One key press moves the zoom by 10, from 60 to 70, and the signal carries the new value.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 70);
    EXPECT_EQ(printer.Zoom(), 70);
    printer.setZoom(80);
    EXPECT_EQ(spy.count(), 1);

    QTest::keyClick(&printer, Qt::Key_PageDown);
    EXPECT_EQ(printer.PreviewPage(), 2);
}

TEST(Preview, SwitchedOffShowsNothing)
{
    vsp::VSPrinter printer;
    printer.resize(400, 300);
    fillPages(printer, 1);
    printer.setPreview(false);
    printer.show();
    (void)printer.grab();
    EXPECT_TRUE(printer.renderedPage().isNull());
    printer.setPreview(true);
    (void)printer.grab();
    EXPECT_FALSE(printer.renderedPage().isNull());
}

TEST(Preview, NewPageSignalRunsBeforeTheCallReturns)
{
    vsp::VSPrinter printer;
    QStringList log;
    // Connected without a context object, the lambda runs directly inside the emit. Text it sets
    // is therefore on the new page before StartDoc or NewPage returns.
    QObject::connect(&printer, &vsp::VSPrinter::newPageStarted, [&](int page) {
        log << QStringLiteral("neu %1").arg(page);
        printer.setText(QStringLiteral("Kopf"));
    });
    printer.StartDoc();
    log << QStringLiteral("nach StartDoc");
    printer.NewPage();
    log << QStringLiteral("nach NewPage");
    EXPECT_EQ(log, (QStringList{"neu 1", "nach StartDoc", "neu 2", "nach NewPage"}));
    EXPECT_EQ(printer.pageTexts(2), QStringList{"Kopf"});
}

} // namespace

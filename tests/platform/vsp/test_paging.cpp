/*
 * Builds documents through vsp::Document and reads back what landed on each page, to pin down page
 * breaks, repeated headings, footers and printed ranges. ClubList stands in for a print window:
 * its new-page handler and its build() share the flag and the title that decide whether a fresh
 * page gets a heading. The layout tests look at the pages in memory. The output tests write a PDF
 * and read it with pdftotext or pdfinfo, and skip where the tool they look for is absent.
 */
#include "platform/vsp/Document.h"
#include "platform/vsp/renderer.h"
#include "support/pagereads.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vsptest;

namespace {

// Four columns, centred, left, left and right aligned, with widths 1000, 4000, 3000 and 1500. The
// rows, the headings and the height probe share this format, so a change here moves the page
// breaks of all of them together.
const QString kFormat = QStringLiteral("^1000|<4000|<3000|>1500;");
const QString kHeading = QStringLiteral("StNr.|Name, Vorname|Verein|Zeit;");

// A list built the way the print window builds one: the per-page heading handler
// repeats the group title and the column headings once the first group printed them.
struct ClubList {
    vsp::Document doc;
    // Stays true while StartDoc announces page 1, because build() prints the first heading itself.
    // Were it false from the start, page 1 would carry "StNr." twice, the first time under a title
    // still empty.
    bool suppressHeading = true;
    QString groupTitle;
    // Both vectors are filled before the handler can return early, so they also hold page 1, where
    // the heading is suppressed.
    std::vector<double> yAtNotification;
    std::vector<std::size_t> itemsAtNotification;

    ClubList()
    {
        // The handler captures this, so a ClubList has to stay where it was constructed and must
        // not be copied or moved.
        doc.setNewPageHandler([this](int) {
            yAtNotification.push_back(doc.CurrentY());
            // PageCount() already includes the new page when the handler runs, so it serves as
            // that page's number, counted from 1.
            itemsAtNotification.push_back(doc.page(doc.PageCount()).items.size());
            if (suppressHeading || doc.Tag() != QStringLiteral("StartlisteVE"))
                return;
            doc.setFontBold(true);
            doc.AddTable(QStringLiteral("^10100"), QString(), groupTitle, 0, 0xC0C0C0);
            doc.AddTable(kFormat, QString(), kHeading, 0, 0xE0E0E0);
            // The handler runs in the middle of adding a row, and bold is a state of the document.
            // Left on, it would carry over to the rows that follow on the new page.
            doc.setFontBold(false);
        });
    }

    // Order matters: tag and footer come before StartDoc, the first heading is printed by hand,
    // and only then is the handler allowed to repeat it. The handler needs groupTitle and the tag
    // for as long as rows are being added.
    void build(int rows)
    {
        doc.setTag(QStringLiteral("StartlisteVE"));
        doc.setFooter(QStringLiteral("01.05.2026 10:00|Stadtlauf|Seite %d"));
        doc.StartDoc();
        groupTitle = QStringLiteral("LG Nordhausen");
        doc.setFontBold(true);
        doc.AddTable(QStringLiteral("^10100"), QString(), groupTitle, 0, 0xC0C0C0);
        doc.AddTable(kFormat, QString(), kHeading, 0, 0xE0E0E0);
        doc.setFontBold(false);
        suppressHeading = false;
        // Row 1 becomes "1|Läufer 1, Anna|LG Nordhausen|00:21:00". The remainder keeps the minutes
        // between 20 and 59, so row 40 gets 20 and the field is always two digits.
        for (int i = 1; i <= rows; ++i)
            doc.AddTable(kFormat, QString(),
                         QStringLiteral("%1|Läufer %1, Anna|LG Nordhausen|00:%2:00")
                             .arg(i)
                             .arg(20 + i % 40, 2, 10, QLatin1Char('0')));
        doc.EndDoc();
    }
};

// Rows needed for three pages.
int rowsForThreePages()
{
    // A probe document measures the height of a single row, so the count follows the font and
    // margins in use. If 40 rows fit on a page the result is 100: two full pages take at most 80,
    // and the 20 left over, plus those displaced by repeated headings, start a third page without
    // filling it.
    vsp::Document probe;
    probe.StartDoc();
    probe.AddTable(kFormat, QString(), QStringLiteral("1|a|b|c"));
    const double row = probe.CurrentY() - probe.MarginTop();
    const double usable = probe.PageHeight() - probe.MarginTop() - probe.MarginBottom();
    return int(usable / row) * 2 + 20;
}

TEST(Paging, ListOverThreePagesRepeatsGroupHeadingAndNumbersItsPages)
{
    ClubList list;
    const int rows = rowsForThreePages();
    list.build(rows);
    ASSERT_EQ(list.doc.PageCount(), 3);

    for (int p = 1; p <= 3; ++p) {
        const vsp::Page &page = list.doc.page(p);
        // The texts come in the order they were placed. The title and four column headings make
        // five, so a sixth shows that something follows them.
        const QStringList texts = page.texts();
        // Title first, then the column headings, then rows.
        ASSERT_GE(texts.size(), 6);
        EXPECT_EQ(texts.at(0), QStringLiteral("LG Nordhausen")) << "page " << p;
        EXPECT_EQ(texts.at(1), QStringLiteral("StNr.")) << "page " << p;
        EXPECT_EQ(texts.count(QStringLiteral("StNr.")), 1) << "page " << p;
        // The club name also stands in the third column of each row, so the height is what tells
        // the title apart: it must begin less than 100 below the top margin.
        const vsp::TextItem title = findText(page, QStringLiteral("LG Nordhausen"));
        EXPECT_LT(title.y, list.doc.MarginTop() + 100) << "page " << p;

        // Footer with the page's own number and no other.
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(texts.contains(QStringLiteral("Seite %1").arg(q)), p == q) << "page " << p;
    }

    // Every row exactly once, whole on one page, above the bottom margin.
    int seen = 0;
    for (int p = 1; p <= 3; ++p) {
        const vsp::Page &page = list.doc.page(p);
        const double bottom = page.height - list.doc.MarginBottom();
        for (const vsp::TextItem &t : textItems(page)) {
            if (t.text.startsWith(QStringLiteral("Läufer "))) {
                ++seen;
                // The half unit allows for rounding in the summed row heights.
                EXPECT_LE(t.y + list.doc.TextHeight(t.text), bottom + 0.5) << t.text.toStdString();
                // From "Läufer 12, Anna" the part after the first blank is "12,", and chopping the
                // comma leaves "12", the text of the row's first cell.
                const QString number = t.text.section(QLatin1Char(' '), 1, 1).chopped(1);
                // A row is whole if its number stands on the same page at the same height as its
                // name; a break between the cells would leave the number on another page.
                bool rowNumberOnPage = false;
                for (const vsp::TextItem &u : textItems(page))
                    rowNumberOnPage |= u.text == number && std::abs(u.y - t.y) < 0.5;
                EXPECT_TRUE(rowNumberOnPage) << "row " << number.toStdString() << " split";
            }
        }
    }
    EXPECT_EQ(seen, rows);

    // The notification came before anything was placed on each new page.
    ASSERT_EQ(list.yAtNotification.size(), 3u);
    // Entry 0 belongs to page 1, so StartDoc notifies just as the breaks inside AddTable do.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.yAtNotification[i], list.doc.MarginTop());
        EXPECT_EQ(list.itemsAtNotification[i], 0u);
    }
}

TEST(Paging, ATableWithAHeadingRowRepeatsItOnEveryPageItContinuesOn)
{
    // No handler is set here. The headings are passed to AddTableRows apart from the rows, and the
    // repeats come from that one call.
    vsp::Document doc;
    doc.StartDoc();
    QList<QStringList> rows;
    for (int i = 1; i <= rowsForThreePages(); ++i)
        rows.append({QString::number(i), QStringLiteral("Name %1").arg(i)});
    doc.AddTableRows(QStringLiteral("<1000|<4000;"), {QStringLiteral("Nr"), QStringLiteral("Name")}, rows);
    ASSERT_EQ(doc.PageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(doc.pageTexts(p).mid(0, 2), (QStringList{"Nr", "Name"})) << p;
        EXPECT_EQ(doc.pageTexts(p).count(QStringLiteral("Nr")), 1) << p;
    }
}

TEST(Paging, SuppressedOrUnknownTagGetsNoRepeatedHeading)
{
    ClubList list;
    // Replaces the handler from ClubList's constructor, which leaves only the heading build()
    // prints on page 1.
    list.doc.setNewPageHandler([&](int) {}); // the relay start list's case: nothing repeated
    list.build(rowsForThreePages());
    ASSERT_EQ(list.doc.PageCount(), 3);
    // toInt() gives 0 for text that is not a number, so the title or a column heading at the top
    // of page 2 would fail both halves.
    EXPECT_TRUE(list.doc.pageTexts(2).first().startsWith(QStringLiteral("Läufer")) ||
                list.doc.pageTexts(2).first().toInt() > 0);
    EXPECT_FALSE(list.doc.pageTexts(2).contains(QStringLiteral("StNr.")));
}

TEST(Paging, ARowTallerThanThePageIsPlacedOnceInsteadOfLooping)
{
    // The text "oben" occupies page 1, so the tall row first moves to page 2. It does not fit
    // there either, and breaking again would never end, so it is placed regardless: two pages, two
    // notifications.
    vsp::Document doc;
    int notifications = 0;
    doc.setNewPageHandler([&](int) { ++notifications; });
    doc.StartDoc();
    doc.setText(QStringLiteral("oben"));
    doc.setParagraph(QStringLiteral("Zeile"));
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    // One row with a single cell of 120 lines, not 120 rows, so there is no row boundary to break
    // at.
    doc.AddTableRows(QStringLiteral("<5000;"), {}, {{lines.join(QLatin1Char('\n'))}});
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(notifications, 2);
    EXPECT_TRUE(doc.pageTexts(2).contains(QStringLiteral("Zeile 119")));
}

TEST(Paging, PdfTextCarriesHeadingAndPageNumbers)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ClubList list;
    list.build(rowsForThreePages());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    vsp::writePdf(list.doc, pdf);

    QProcess p;
    // The final "-" makes pdftotext write to standard output, where the test reads it.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed. Without SkipEmptyParts the empty rest after the
    // last one would count as a fourth page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("LG Nordhausen"))) << i;
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Name, Vorname"))) << i;
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Seite %1").arg(i + 1))) << i;
    }
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Läufer 1, Anna")));
}

TEST(Paging, PdfPagesKeepTheirOwnOrientationAndARangePrintsOnlyItsPages)
{
    vsp::Document doc;
    doc.StartDoc();
    doc.setText(QStringLiteral("hoch"));
    // The orientation applies to the page begun next; page 1 is already open and stays portrait.
    doc.setOrientation(1);
    doc.NewPage();
    doc.setText(QStringLiteral("quer"));
    doc.EndDoc();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("o.pdf"));
    vsp::writePdf(doc, pdf);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess p;
    p.start(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), pdf});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // A4 is about 595 by 842 points. The patterns accept 590 to 599 and 840 to 849, so rounding
    // does not matter but swapped sides do.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+59[0-9](\\.\\d+)? x 84[0-9]"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84[0-9](\\.\\d+)? x 59[0-9]"))))
        << info.toStdString();

    const QString second = dir.filePath(QStringLiteral("s.pdf"));
    // First and last page are both inclusive and counted from 1, so 2, 2 writes just the landscape
    // page.
    vsp::writePdf(doc, second, 2, 2);
    QProcess t;
    t.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {second, QStringLiteral("-")});
    ASSERT_TRUE(t.waitForFinished(30000));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("quer")));
    EXPECT_FALSE(text.contains(QStringLiteral("hoch")));
}

// The printer path scales twips to the printer's resolution: a range printed
// through a printer (here one writing PDF) keeps each page's text on its page.
TEST(Paging, PrinterPrintsTheRangeScaledToItsResolution)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    vsp::Document doc;
    doc.setFooter(QStringLiteral("||Seite %d"));
    doc.StartDoc();
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            doc.NewPage();
        // Near the bottom right corner: a wrong scale puts it off the paper.
        doc.setCurrentX(doc.PageWidth() - 3000);
        doc.setCurrentY(doc.PageHeight() - 1500);
        doc.setText(QStringLiteral("Ecke %1").arg(p));
    }
    doc.EndDoc();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("drucker.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Prints pages 2 and 3 of three, so the output has two pages and its page i, counted from 0,
    // is document page i + 2.
    vsp::printDocument(doc, printer, 2, 3);

    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Ecke %1").arg(i + 2))) << pages.at(i).toStdString();
        // The footer keeps the document's own numbering: the first printed sheet says "Seite 2",
        // not "Seite 1".
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Seite %1").arg(i + 2))) << pages.at(i).toStdString();
        EXPECT_FALSE(pages.at(i).contains(QStringLiteral("Ecke 1")));
    }
}

} // namespace

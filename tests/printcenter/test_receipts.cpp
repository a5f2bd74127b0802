/*
 * Checks the receipts for entry fees, from the place of a text on the page up to the button in the
 * print window. The fixture runs PL_PrintQuittung on a plain document over the race-day file, and
 * the tests read the pages back as texts, lines and fonts. Message boxes and error dialogs are
 * answered from a script, so a test queues its answers before it prints. Some tests change the
 * file by SQL and print again, emptying the document in between. The last test goes through the
 * window and covers both the preview and direct printing.
 */
#include "printcenter/receipts.h"
#include "printcentertesting.h"

#include "platform/vsp/PrintTarget.h"
#include "support/TempFolder.h"

#include <QFileInfo>

namespace {

using vsptest::findText;
using vsptest::itemsOf;

const QString kNoClubData = QStringLiteral("Keine Daten für diesen Verein gefunden!");

// The receipts of the race-day file on a plain document. Club 2 "LG Nordheide"
// has four entries in event 1: Albers twice (10 km, 10,00, paid; 5 km, 8,50),
// Brandt (10,00) and Fuchs (10,00, paid).
class ReceiptTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so doc and state both exist here, and the heading
    // is in place before a test prints.
    ReceiptTest() { state.installPageHeading(doc); }

    // Club 0 stands for all clubs. The flag in the options adds "(inklusive Ergebnisliste)" to the
    // amount line, and the text is the currency. The outcome arrives in the member printed.
    void print(qint32 club, qint32 event, const ReceiptOptions &options = {false, QStringLiteral("€")})
    {
        PL_PrintQuittung(doc, state, options, club, event, printed);
    }

    // The entry rows of a page: lines whose first cell is a start number.
    std::vector<QStringList> entryRows(int page)
    {
        std::vector<QStringList> rows;
        // Taken by value, because the cells are trimmed in place below.
        for (QStringList line : vsptest::pageLines(doc.page(page))) {
            bool number = false;
            line.value(0).toInt(&number);
            // A line without cells gives an empty first cell, which is no number. A date or
            // "21244/Buchholz" fails the conversion too, and the cell count drops short lines that
            // happen to start with a number.
            if (!number || line.size() < 6)
                continue;
            for (QString &cell : line)
                cell = cell.trimmed();
            rows.push_back(line);
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the scripted answers and the race-day file
    // outlast the document and its print state.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    vsp::Document doc;
    ListPrintState state;
    bool printed = false;
};

} // namespace

TEST_F(ReceiptTest, OneClubsReceiptWithItsFrameAmountAndEntries)
{
    print(2, 1);
    EXPECT_TRUE(printed);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Tag(), QStringLiteral("PrintQuittung"));
    const vsp::Page &page = doc.page(1);

    const vsp::TextItem title = findText(page, QStringLiteral("Quittung"));
    EXPECT_DOUBLE_EQ(title.x, 4200);
    EXPECT_DOUBLE_EQ(title.y, 750);
    // Font sizes are held as points times 20: the 40 point title gives 800.
    EXPECT_EQ(doc.font(title.font).pixelSize(), 40 * 20);
    EXPECT_TRUE(doc.font(title.font).underline());
    EXPECT_EQ(doc.font(title.font).family(), vsp::Document::resolveFamily(QStringLiteral("Arial")));

    struct Placed {
        const char *text;
        double x, y;
        int points;
    };
    // The amount is what is still unpaid: Albers' 5 km (8,50) and Brandt (10,00) make 18,50. The
    // paid entries of Albers and Fuchs do not count.
    const Placed texts[] = {
        {"Unterschrift/Stempel", 7000, 4075, 14}, {"von LG Nordheide", 1450, 1800, 14},
        {"für Stadtlauf", 1450, 2200, 14},        {"an Startgeld € 18,50 erhalten.", 1450, 3000, 16},
        {"Default Verein", 1450, 3400, 12},       {"21244/Buchholz, 12.05.2024", 1450, 3900, 16}};
    for (const Placed &p : texts) {
        const vsp::TextItem item = findText(page, QString::fromUtf8(p.text));
        EXPECT_DOUBLE_EQ(item.x, p.x) << p.text;
        EXPECT_DOUBLE_EQ(item.y, p.y) << p.text;
        EXPECT_EQ(doc.font(item.font).pixelSize(), p.points * 20) << p.text;
        EXPECT_FALSE(doc.font(item.font).bold()) << p.text;
        EXPECT_FALSE(doc.font(item.font).underline()) << p.text;
    }

    std::vector<std::array<double, 4>> lines;
    for (const vsp::LineItem &line : itemsOf<vsp::LineItem>(page))
        lines.push_back({line.x1, line.y1, line.x2, line.y2});
    // Four sides of the box from (1300, 730) to (10000, 4450), then the signature line at y 4000,
    // just above its caption at 4075.
    const std::vector<std::array<double, 4>> frame{{1300, 730, 10000, 730},
                                                   {1300, 4450, 10000, 4450},
                                                   {1300, 730, 1300, 4450},
                                                   {10000, 730, 10000, 4450},
                                                   {6800, 4000, 9700, 4000}};
    // Looks for these lines among all lines of the page, so further ones, such as rules of the
    // table, do no harm.
    for (const auto &line : frame)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line[0] << "," << line[1];

    // Every entry of the club by surname and first name; unpaid ones marked.
    const std::vector<QStringList> rows = entryRows(1);
    // Stops the test on a wrong count, since the rows are indexed below.
    ASSERT_EQ(rows.size(), 4u);
    // Both rows carry the same name, so their order among themselves is left open: they are joined
    // and sorted before the comparison.
    QStringList albers{rows[0].join(QLatin1Char('|')), rows[1].join(QLatin1Char('|'))};
    albers.sort();
    EXPECT_EQ(albers, (QStringList{QStringLiteral("101|Albers, Jan|1990|M30|10 km Lauf|10,00|€"),
                                   QStringLiteral("202|Albers, Jan|1990|MHK|5 km Lauf|8,50|€*")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("104"), QStringLiteral("Brandt, Eva"), QStringLiteral("1988"),
                                    QStringLiteral("W30"), QStringLiteral("10 km Lauf"), QStringLiteral("10,00"),
                                    QStringLiteral("€*")}));
    EXPECT_EQ(rows[3].value(1), QStringLiteral("Fuchs, Max"));
    // Fuchs has paid, so the currency cell has no star.
    EXPECT_EQ(rows[3].value(6), QStringLiteral("€"));
    // The entry table begins below the receipt.
    for (const vsp::TextItem &item : vsptest::textItems(page)) {
        if (item.text == QStringLiteral("104")) {
            EXPECT_GE(item.y, 5300);
        }
    }

    // The footer: date and time, the organiser, the page number.
    const QStringList all = page.texts();
    // A constant time can match only while the clock is held fixed for the test.
    EXPECT_TRUE(all.contains(QStringLiteral("01.05.2026 10:00:00")));
    EXPECT_TRUE(all.contains(QStringLiteral("Seite 1")));
    EXPECT_TRUE(ui->messages().empty());
}

// Long names in every place of the receipt: each text stays whole, inside the
// frame and clear of the signature line, and no entry cell prints into the next.
TEST_F(ReceiptTest, LongNamesStayInsideTheFrameAndTheirCells)
{
    const QString club = QStringLiteral("Leichtathletikgemeinschaftsverein-Nordheide Überlingen e.V. 1898");
    const QString event = QStringLiteral("Großer Preis der Stadt Überlingen - Kreismeisterschaften 64521/Groß-Gerau");
    file->execute(QStringLiteral("UPDATE Verein SET VE_Name = ? WHERE VE_REF = 2"), {club});
    file->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Name = ?, VA_Ort = ? WHERE VA_REF = 1"),
                  {event, QStringLiteral("Überlingen-Großgerauer-Landstraße")});
    // TN_Vorname holds the surname and TN_Zuname the first name, so this lengthens the part before
    // "Jan" in the name cell.
    file->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Weiß-Großmann-Überschär,' WHERE TN_REF = 1"));
    print(2, 1, {true, QStringLiteral("€")});
    ASSERT_EQ(doc.PageCount(), 1);
    const vsp::Page &page = doc.page(1);

    EXPECT_EQ(vsptest::overprints(page), QStringList());
    for (const QString &text : {QStringLiteral("von ") + club, QStringLiteral("für ") + event,
                                QStringLiteral("Überlingen-Großgerauer-Landstraße, 12.05.2024")}) {
        const vsp::TextItem item = findText(page, text);
        // The text was found as one item, so it was not split; 10000 is the right side of the
        // frame.
        EXPECT_LE(item.x + item.width, 10000) << text.toStdString() << " stays inside the frame";
    }
    // The cell breaks after the second hyphen, so the first part stands as an item of its own,
    // still at 12 points (240).
    const vsp::TextItem name = findText(page, QStringLiteral("Weiß-Großmann-"));
    EXPECT_EQ(doc.font(name.font).pixelSize(), 12 * 20) << "a cell breaks its text rather than shrinking it";
}

TEST_F(ReceiptTest, AmountWordingCurrencyAndAllPaid)
{
    // The amount line keeps the blanks around " EUR ", hence the double spaces. The entry row
    // shows "EUR*", so the print itself drops the blanks there: trimming a cell in entryRows could
    // not remove one before the star.
    print(2, 1, {true, QStringLiteral(" EUR ")});
    findText(doc.page(1), QStringLiteral("an Startgeld (inklusive Ergebnisliste)  EUR  18,50 erhalten."));
    EXPECT_EQ(entryRows(1)[2].value(6), QStringLiteral("EUR*"));

    // -1 is the stored value for paid; it now applies to all entries.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_Bezahlt = -1"));
    // Page 1 is read again below, so the first receipt has to be gone before the second run.
    doc.KillDoc();
    print(2, 1);
    // With nothing left unpaid the receipt is still printed, with a sum of zero and no digit
    // before the comma.
    findText(doc.page(1), QStringLiteral("an Startgeld € ,00 erhalten."));
    for (const QStringList &row : entryRows(1))
        EXPECT_EQ(row.value(6), QStringLiteral("€"));
}

TEST_F(ReceiptTest, AllClubsEachOnItsOwnPageInNameOrder)
{
    print(0, 1);
    EXPECT_TRUE(printed);
    ASSERT_EQ(doc.PageCount(), 3);
    // The name order ignores case: "ohne Verein" stands between L and T, where a comparison by
    // character code would put its small o last.
    findText(doc.page(1), QStringLiteral("von LG Nordheide"));
    findText(doc.page(2), QStringLiteral("von ohne Verein"));
    findText(doc.page(3), QStringLiteral("von TV Südstadt"));
    // TV Südstadt: Carstens twice and Dahl, none paid (10 + 8,50 + 10).
    findText(doc.page(3), QStringLiteral("an Startgeld € 28,50 erhalten."));
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(ReceiptTest, ClubsWithoutEntriesShowTheMessageAndKeepTheirEmptyPages)
{
    // Event 0: the clubs of every event, none with an entry in "event 0".
    for (int i = 0; i < 3; ++i)
        ui->answerMessage(ui::Ok, kNoClubData);
    print(0, 0);
    EXPECT_FALSE(printed);
    // Three clubs give three messages and three pages, although nothing counts as printed.
    EXPECT_EQ(doc.PageCount(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(entryRows(page).empty());

    // An event without entries has no club: nothing at all, no message.
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (3,"
                                 " 'Leer', 2, 1, 'Nirgends')"));
    doc.KillDoc();
    // No answer is queued for this run, as no message is expected.
    print(0, 3);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(doc.page(1).texts().filter(QStringLiteral("von ")).isEmpty());

    // A club picked that has no entry in the event.
    ui->answerMessage(ui::Ok, kNoClubData);
    doc.KillDoc();
    // The same empty event, but a club named outright does bring the message.
    print(2, 3);
    EXPECT_FALSE(printed);
}

TEST_F(ReceiptTest, AFailureReachesTheErrorDialog)
{
    // Without this stored query the print cannot read its entries and fails inside
    // PL_PrintQuittung.
    file->deleteQueryDef(QStringLiteral("pS_GetQuittung"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("PL_PrintQuittung"));
    print(2, 1);
    EXPECT_FALSE(printed);
    // Must hold before front() is called, which is undefined on an empty list.
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors().front().message, QStringLiteral("Fehler in der Funktion"));
}

TEST(ReceiptAmount, FourDecimalsShownAsTwoWithADecimalComma)
{
    // Amounts count ten-thousandths, so 185000 is 18,50. A tie goes to the even digit: 50 (0,0050)
    // becomes ",00" and 150 (0,0150) becomes ",02". Below one the zero before the comma is left
    // out, also after a minus sign.
    const std::pair<qint64, const char *> cases[] = {
        {0, ",00"},   {125000, "12,50"}, {10000, "1,00"},         {50, ",00"},
        {150, ",02"}, {185000, "18,50"}, {123456789, "12345,68"}, {-5000, "-,50"}};
    for (const auto &[units, text] : cases)
        EXPECT_EQ(receiptAmountText(units), QString::fromLatin1(text)) << units;
}

TEST_F(PrintWindowTest, ReceiptButtonPreviewsPrintsOrSaysThereIsNothing)
{
    // Stored before the window opens, so that the event can be picked there at the end.
    run(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (3, 'Leer', 2, 1,"
                       " 'Nirgends')"));
    open();
    showPage(3);
    pickText(QStringLiteral("cboVerein_400"), QStringLiteral("LG Nordheide"), QStringLiteral("Vereinsname"));
    control<QCheckBox>(window, QStringLiteral("sscInklErgebnisliste"))->click();
    press(window, QStringLiteral("cmdDrucken_3"));
    vsp::VSPrinter &printer = window->vsPrinter();
    EXPECT_FALSE(printer.isHidden());
    EXPECT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblPage"))->text(), QStringLiteral("Seite 1/1"));
    const vsp::Document &doc = printer;
    EXPECT_TRUE(
        doc.page(1).texts().contains(QStringLiteral("an Startgeld (inklusive Ergebnisliste) € 18,50 erhalten.")));

    // Preview off: straight to the printer (a PDF file here).
    TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("quittung.pdf"));
    // The print target is shared by the whole process, so the file name is taken back after the
    // print; otherwise later prints would go to this file too.
    vsp::PrintTarget::instance().setOutputFile(pdf);
    // The preview is closed first, so that a hidden printer afterwards shows that the second print
    // did not open it again.
    press(window, QStringLiteral("cmdClosePreview"));
    control<QCheckBox>(window, QStringLiteral("chkVorschau"))->click();
    pickText(QStringLiteral("cboVerein_400"), QStringLiteral("Alle Vereine"), QStringLiteral("Vereinsname"));
    press(window, QStringLiteral("cmdDrucken_3"));
    vsp::PrintTarget::instance().setOutputFile(QString());
    EXPECT_TRUE(printer.isHidden());
    // QFileInfo gives size 0 for a missing file, so this covers both that the PDF exists and that
    // it has content.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(printer.PageCount(), 3);

    // An event without entries: the message in the window's caption.
    pickText(QStringLiteral("cboVeranstaltung_400"), QStringLiteral("Leer Nirgends"));
    // "Alle Vereine" is still picked, so the print itself stays silent as for club 0 above, and
    // this message comes from the window.
    ui->answerMessage(ui::Ok, QStringLiteral("Nichts zum ausgeben gefunden!"));
    press(window, QStringLiteral("cmdDrucken_3"));
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("Drucken"));
}

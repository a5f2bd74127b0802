/*
 * Runs the four start list writers against a race day database and checks the pages they leave:
 * tables, cells, filters, progress and errors. A test may first change the data with run(), then
 * builds a ListFileRequest and calls a writer, which reads the rows, filters them and writes one
 * HTML file. tables() does this on a fresh file and returns the tables read back, from which small
 * helpers pick start numbers, captions or single rows. The scripted user answers the dialogs and
 * records the progress display.
 */
#include "core/lastuser.h"
#include "export/htmlstartlists.h"
#include "htmltesting.h"
#include "lists/listfilter.h"
#include "printcenter/listfiles.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The message for a query without rows. It is not shown when rows were read and the filter then
// refused them; that case gives a page without a table.
const QString kNoData = QStringLiteral("Keine Daten für die Startliste gefunden!");
const QString kFooterTime = QStringLiteral("01.05.2026 10:00:00"); // the scripted clock

using Writer = bool (*)(const ListFileRequest &);

struct StartListWriter {
    const char *name;
    Writer write;
    const char *listName;
};
// TheCellsOfTheFourLists names its cases by index into this array, so the order here and there
// must stay the same.
const StartListWriter kWriters[] = {
    {"HTML_GenStartlisteAK", HTML_GenStartlisteAK, "Startliste nach Altersklassen"},
    {"HTML_GenStartlisteVE", HTML_GenStartlisteVE, "Startliste nach Vereinen"},
    {"HTML_GenStartlisteSTN", HTML_GenStartlisteSTN, "Startliste nach Startnummer"},
    {"HTML_GenStartlisteTN", HTML_GenStartlisteTN, "Startliste nach Teilnehmern"},
};

// The race day (current event 1 "Stadtlauf"), a scripted user and a folder
// for the pages.
class HtmlStartLists : public ::testing::Test {
protected:
    QString path() const { return out.filePath(QStringLiteral("start.html")); }

    // Fills in what the lists have in common. Header and footer text end up in the middle cell of
    // the upper and the lower frame.
    ListFileRequest request(qint32 race, const ListFilter &filter = ListFilter())
    {
        ListFileRequest r;
        r.path = path();
        r.race = race;
        r.filter = filter;
        r.settings.Headertext = QStringLiteral("Kopf");
        r.settings.Footertext = QStringLiteral("Fuß");
        return r;
    }

    // Writes a fresh page (the one before removed) and reads its tables.
    std::vector<PageTable> tables(Writer write, qint32 race, const ListFilter &filter = ListFilter())
    {
        // A page from an earlier call would bring up the overwrite question, for which no answer
        // is scripted.
        QFile::remove(path());
        EXPECT_TRUE(write(request(race, filter)));
        return tablesOf(pageLinesOf(path()));
    }

    // Changes the race day's data for the running test; it has to come before the writer that is
    // to see the change.
    void run(const QString &sql) { file->execute(sql, {}); }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    QTemporaryDir out;
};

// The start numbers of a page's rows, table after table.
QStringList startNumbers(const std::vector<PageTable> &tables)
{
    // Keeps page order and duplicates, so one comparison covers both which rows are written and
    // how they are sorted. value(0) gives an empty text for a row without cells, where at(0) would
    // assert.
    QStringList numbers;
    for (const PageTable &t : tables)
        for (const QStringList &row : t.rows)
            numbers << row.value(0);
    return numbers;
}

QStringList captions(const std::vector<PageTable> &tables)
{
    QStringList list;
    for (const PageTable &t : tables)
        list << t.caption;
    return list;
}

// Returns the first row with this number. A missing row is reported as a failure, and the empty
// list returned lets the calling test go on to its other checks.
QStringList rowOf(const std::vector<PageTable> &tables, const QString &startNr)
{
    for (const PageTable &t : tables)
        for (const QStringList &row : t.rows)
            if (row.value(0) == startNr)
                return row;
    ADD_FAILURE() << "no row " << startNr.toStdString();
    return {};
}

} // namespace

TEST_F(HtmlStartLists, TheClassListOfOneRowIsTheWholePageByteForByte)
{
    // Just one of the race's five entries passes, number 101, which keeps the whole page short
    // enough to spell out.
    const ListFilter onlyFw{.specialCode = QStringLiteral("FW"), .refClubNumber = QStringLiteral("2101")};
    ASSERT_TRUE(HTML_GenStartlisteAK(request(1, onlyFw)));
    const QString name = QStringLiteral("Startliste nach Altersklassen");
    const QStringList lines =
        plainHeadLines(QStringLiteral("Merix - ") + name) +
        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Stadtlauf - 21244/Buchholz"), QStringLiteral("Kopf"),
                   QStringLiteral("Default Verein")) +
        plainTableLines(QStringLiteral("Männer 30 / 10 km Lauf"),
                        {QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                         QStringLiteral("Verein"), QStringLiteral("Info")}) +
        rowLines({QStringLiteral("101"), QStringLiteral("Albers, Jan"), QStringLiteral("1990"),
                  QStringLiteral("LG Nordheide"), QStringLiteral("-")}) +
        tableEndLines() + frameLines("<A Name=\"Ende\"></A>", name, QStringLiteral("Fuß"), kFooterTime) +
        linesOf({"</BODY>", "</HTML>"});
    // Compares bytes and not lines, so the encoding, the CRLF line ends and the one after the last
    // line are covered as well.
    EXPECT_EQ(readAll(path()), files::toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // Every row read is a step of its five.
    EXPECT_EQ(ui->progressStarts, std::vector<int>{5});
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_TRUE(ui->shown().empty());
}

// Tables start where the group value changes from the row before: classes of
// one description in a row share a table, a club gets one per race.
TEST_F(HtmlStartLists, TablesFollowTheGroupValueOfTheRowBefore)
{
    // Gives a second class the description of an existing one. The class list compares
    // descriptions and not classes, so the rows of both go into one table, captioned from its
    // first row.
    run(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Männer 30' WHERE KL_REF = 3"));
    const std::vector<PageTable> byClass = tables(HTML_GenStartlisteAK, 0);
    EXPECT_EQ(captions(byClass),
              QStringList({QStringLiteral("Frauen 30 / 10 km Lauf"), QStringLiteral("Männer 30 / 10 km Lauf")}));
    EXPECT_EQ(startNumbers(byClass), QStringList({"104", "105", "101", "102", "103", "201", "202", "203"}));

    // A change of race comes before the club: LG Nordheide has 101, 103 and 104 in the first race
    // and 202 in the second, so it heads two tables with others between them.
    const std::vector<PageTable> byClub = tables(HTML_GenStartlisteVE, 0);
    EXPECT_EQ(captions(byClub),
              QStringList({"LG Nordheide", "TV Südstadt", "LG Nordheide", "ohne Verein", "TV Südstadt"}));
    EXPECT_EQ(startNumbers(byClub), QStringList({"101", "103", "104", "102", "105", "202", "201", "203"}));

    const std::vector<PageTable> byNumber = tables(HTML_GenStartlisteSTN, 0);
    EXPECT_EQ(captions(byNumber), QStringList({"10 km", "5 km"}));
    // The names list sorts by name, from Albers (101) over Brandt (104), Carstens (102) and Dahl
    // (105) to Fuchs (103), so its numbers are not ascending.
    const std::vector<PageTable> byName = tables(HTML_GenStartlisteTN, 1);
    EXPECT_EQ(captions(byName), QStringList{"10 km"});
    EXPECT_EQ(startNumbers(byName), QStringList({"101", "104", "102", "105", "103"}));
}

// The class and club lists write values as stored and mark the title
// defender; the race lists trim, and put the additional info first.
TEST_F(HtmlStartLists, TheCellsOfTheFourLists)
{
    // Blanks are stored around the info, the first name and the club name to tell the lists apart.
    // TN_REF 2 is number 104, 4 is 105 and 5 is 201, the three rows compared below.
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = '  Vorjahressiegerin ' WHERE TN_REF = 2"));
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = 'Gast ' WHERE TN_REF = 4"));
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Zuname = ' ' WHERE TN_REF = 5"));
    run(QStringLiteral("UPDATE Verein SET VE_Name = 'TV Südstadt ' WHERE VE_REF = 3"));
    struct Case {
        Writer write;
        QStringList defender, guest, blankFirstName;
    };
    // The class and club lists leave the additional info out, so 105 shows a dash there, and the
    // blank first name of 201 stays behind the comma and blank. The other two trim it away. In
    // their info cell a blank follows the text whether or not the defender mark comes after it,
    // which is why Gast keeps one at the end.
    const Case cases[] = {
        {HTML_GenStartlisteAK,
         {"104", "Brandt, Eva", "1988", "LG Nordheide", "Titelverteidiger"},
         {"105", "Dahl, Lena", "1991", "TV Südstadt ", "-"},
         {"201", "Ehlers,  ", "1995", "ohne Verein", "-"}},
        {HTML_GenStartlisteVE,
         {"104", "Brandt, Eva", "1988", "Frauen 30", "10 km Lauf", "Titelverteidiger"},
         {"105", "Dahl, Lena", "1991", "Frauen 30", "10 km Lauf", "-"},
         {"201", "Ehlers,  ", "1995", "Männer Hauptklasse", "5 km Lauf", "-"}},
        {HTML_GenStartlisteSTN,
         {"104", "Brandt, Eva", "1988", "LG Nordheide", "W30", "Vorjahressiegerin Titelverteidiger"},
         {"105", "Dahl, Lena", "1991", "TV Südstadt", "W30", "Gast "},
         {"201", "Ehlers, ", "1995", "ohne Verein", "MHK", "-"}},
        {HTML_GenStartlisteTN,
         {"104", "Brandt, Eva", "1988", "LG Nordheide", "W30", "Vorjahressiegerin Titelverteidiger"},
         {"105", "Dahl, Lena", "1991", "TV Südstadt", "W30", "Gast "},
         {"201", "Ehlers, ", "1995", "ohne Verein", "MHK", "-"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(kWriters[i].name);
        const std::vector<PageTable> page = tables(cases[i].write, 0);
        EXPECT_EQ(rowOf(page, QStringLiteral("104")), cases[i].defender);
        EXPECT_EQ(rowOf(page, QStringLiteral("105")), cases[i].guest);
        EXPECT_EQ(rowOf(page, QStringLiteral("201")), cases[i].blankFirstName);
    }
}

// The files filter exactly as the printed lists: a Null club number or start
// pass counts as none, whatever the choices.
TEST_F(HtmlStartLists, TheListFilterDecidesWhichRowsAreWritten)
{
    // Number 201 now has a start pass but a club without a number, and 105 in the next line has a
    // club but no pass, so that each kind of missing value is met by a filter.
    run(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = '1005' WHERE TN_REF = 5")); // club without number
    run(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = NULL WHERE TN_REF = 4"));
    struct Case {
        const char *what;
        ListFilter filter;
        QStringList numbers;
    };
    auto filter = [](bool pass, bool district, bool county, const char *code, const char *association,
                     const char *ref) {
        // The values are given in the field order of ListFilter, where the association stands
        // first, and not in the lambda's own order. Swapping two fields of the same type there
        // would still compile and change the meaning here.
        return ListFilter{QString::fromUtf8(association), pass, district, county, QString::fromUtf8(code),
                          QString::fromUtf8(ref)};
    };
    // A dash as association turns that filter off, while an empty one drops just 201, which has no
    // club. The start pass filter keeps 201 and drops 105; district and county ask for a pass too,
    // so 105 is missing from the county's rows although 102 and 203 of its club are there. 201
    // fails both for want of a club number. With district and county chosen together the result is
    // that of the district. The special code is trimmed before it is compared.
    const Case cases[] = {
        {"none", filter(0, 0, 0, "", "-", "2101"), {"101", "102", "103", "104", "105", "201", "202", "203"}},
        {"association", filter(0, 0, 0, "", "WLV", "2101"), {"102", "105", "203"}},
        {"empty association: every club with one",
         filter(0, 0, 0, "", "", "2101"),
         {"101", "102", "103", "104", "105", "202", "203"}},
        {"start pass", filter(1, 0, 0, "", "-", "2101"), {"101", "102", "201", "202", "203"}},
        {"district", filter(0, 1, 0, "", "-", "2101"), {"101", "202"}},
        {"county", filter(0, 0, 1, "", "-", "3299"), {"102", "203"}},
        {"district and county", filter(1, 1, 1, "", "-", "2101"), {"101", "202"}},
        {"special code", filter(0, 0, 0, " FW ", "-", "2101"), {"101"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startNumbers(tables(HTML_GenStartlisteSTN, 0, c.filter)), c.numbers) << c.what;
}

TEST_F(HtmlStartLists, AllRowsFilteredOutGiveTheFrameWithoutATable)
{
    // The rows are read but none passes. The writer still succeeds: true is returned, no message
    // appears and the page has head, both frames and end tags.
    const ListFilter noReference{.district = true, .specialCode = QString(), .refClubNumber = QString()};
    ASSERT_TRUE(HTML_GenStartlisteVE(request(0, noReference)));
    const QString name = QStringLiteral("Startliste nach Vereinen");
    EXPECT_EQ(pageLinesOf(path()),
              plainHeadLines(QStringLiteral("Merix - ") + name) +
                  frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Stadtlauf - 21244/Buchholz"),
                             QStringLiteral("Kopf"), QStringLiteral("Default Verein")) +
                  frameLines("<A Name=\"Ende\"></A>", name, QStringLiteral("Fuß"), kFooterTime) +
                  linesOf({"</BODY>", "</HTML>"}));
}

// A chosen race lists its own event's entries in every list; race 0 is the
// current event's races, and with no current event there is nothing.
TEST_F(HtmlStartLists, ARaceOfAnotherEventAndRaceZeroWithoutACurrentEvent)
{
    for (const StartListWriter &w : kWriters) {
        SCOPED_TRACE(w.name);
        QFile::remove(path());
        // Race 3 belongs to another event than the current one. Its start number 101 also exists
        // in the current event, so the name checked below shows that the entry comes from the
        // right one.
        ASSERT_TRUE(w.write(request(3)));
        const QStringList lines = pageLinesOf(path());
        EXPECT_TRUE(
            lines.contains(QStringLiteral("<TD ALIGN=left width=\"33%\"><H3>Herbstlauf - 70173/Stuttgart</H3></TD>")));
        EXPECT_EQ(startNumbers(tablesOf(lines)), QStringList{"101"});
        EXPECT_EQ(rowOf(tablesOf(lines), QStringLiteral("101")).value(1), QStringLiteral("Gerdes, Paul"));
    }
    saveCurrentEvent(0);
    // Nothing may be written in this part, and the old content proves it. No overwrite question is
    // scripted either, because the writers find out that there are no rows before they open the
    // file.
    writePlain(path(), "alt");
    for (const StartListWriter &w : kWriters) {
        ui->answerMessage(ui::Ok, kNoData);
        EXPECT_FALSE(w.write(request(0))) << w.name;
        EXPECT_EQ(ui->shown().back().style, ui::Information);
    }
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
}

// A failure after the file was opened ends the writer with the common error
// dialog under its name; the file that was there stays as it was.
TEST_F(HtmlStartLists, AFailureWhileWritingIsReportedOnceAndKeepsTheOldFile)
{
    // A start-number query without the club's associations: the filter cannot read its rows.
    run(QStringLiteral("UPDATE MSysQueryDefs SET SQL = 'PARAMETERS iVA_REF Long, iLA_REF Long; "
                       "SELECT Wertung.WT_StartNr, Teilnehmer.TN_Vorname FROM Wertung "
                       "INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF' "
                       "WHERE Name = 'pS_GetStartlisteSTN'"));
    // The query replaced above still takes its two parameters and returns rows, so the writer gets
    // as far as opening the file and fails while working on them.
    writePlain(path(), "alt");
    // This answer being needed shows that the file was opened: the question comes before the
    // error.
    ui->answerMessage(ui::Yes, QStringLiteral("Es gibt schon ein HTML File!"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("HTML_GenStartlisteSTN"));
    EXPECT_FALSE(HTML_GenStartlisteSTN(request(0)));
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler beim erstellen des HTML-Reports"));
    // The progress display has to be closed on the way out of a failure too, not only after the
    // last row.
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
    // Hidden files are included, so an unfinished page left behind under another name would be
    // found.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("start.html")});
}

// A browser's reading of the page: Qt's HTML reader finds the rows' texts in
// the table cells, entities and references read back as the characters.
TEST_F(HtmlStartLists, QtsHtmlReaderReadsTheCellsBackAsTheRowsTexts)
{
    // Club 2 is the one of numbers 101, 103 and 104. Its new name has the characters that are
    // escaped, and the new surname, of number 101, begins with a letter Windows-1252 lacks, which
    // the page holds as a reference.
    run(QStringLiteral("UPDATE Verein SET VE_Name = 'A&B <X>|Y' WHERE VE_REF = 2"));
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Zuname = 'Łukasz' WHERE TN_REF = 1"));
    ASSERT_TRUE(HTML_GenStartlisteAK(request(1)));
    QTextDocument document;
    // setHtml takes a QString, so the bytes have to be decoded from the page's own encoding first.
    document.setHtml(files::fromWindows1252(readAll(path())));

    // The rows of the list tables (five columns). The heading cells stand
    // without a row of their own, which browsers read as a row and Qt's
    // reader leaves out.
    std::vector<QStringList> cells;
    // In a QTextDocument a table is a kind of frame, so the cast gives null for frames that are
    // none. The column count then drops the tables of header and footer, which have three cells.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table || table->columns() != 5)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                // The cell's text is what a cursor selects from the first to the last position;
                // KeepAnchor holds the start in place while the end moves.
                QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
                cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                row << cursor.selectedText();
            }
            cells.push_back(row);
        }
    }
    // The rows of both class tables in page order, women before men. Where the file has &amp;,
    // &lt; or &#321;, the characters themselves must come back.
    const std::vector<QStringList> expected{
        {"104", "Brandt, Eva", "1988", "A&B <X>|Y", "Titelverteidiger"},
        {"105", "Dahl, Lena", "1991", "TV Südstadt", "-"},
        {"101", "Albers, Łukasz", "1990", "A&B <X>|Y", "-"},
        {"102", "Carstens, Ole", "1992", "TV Südstadt", "-"},
        {"103", "Fuchs, Max", "1986", "A&B <X>|Y", "-"},
    };
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle),
              QStringLiteral("Merix - Startliste nach Altersklassen"));
}

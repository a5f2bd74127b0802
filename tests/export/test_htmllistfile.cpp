/*
 * Checks HtmlListFile, which writes one list as an HTML page, by writing pages into a temporary
 * folder and comparing the lines or bytes read back. Content tests go through page(), which opens,
 * fills and closes a writer; the tests of refused or failed writing drive HTML_OpenFile and
 * HTML_CloseFile themselves. Dialogs are answered by a scripted user, whose answers must be set
 * before the call that asks. Colours and the style sheet choice come from stored settings, so a
 * test stores them before it writes its page.
 */
#include "core/listfilesettings.h"
#include "core/programfolder.h"
#include "export/htmllistfile.h"
#include "htmltesting.h"
#include "platform/base/AppError.h"
#include "support/LockedPath.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

namespace {

// Only the opening words of the question. The full text goes on with the date of the old file, so
// the tests hand this part to answerMessage and add the rest where they compare the whole text.
const QString kOverwrite = QStringLiteral("Es gibt schon ein HTML File!");
const QString kNotWritten = QStringLiteral("konnte nicht geschrieben werden");

// Gives each test a folder and a scripted user of its own: googletest builds a new fixture object
// per test, so no page and no waiting answer passes from one test to the next.
class HtmlPage : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("liste.html")); }

    // A new page written whole with what body writes between opening and closing.
    QStringList page(const std::function<void(HtmlListFile &)> &body)
    {
        // page() may run several times in one test on the same path. A file left there would make
        // HTML_OpenFile ask whether to overwrite it, and no answer is scripted for that.
        QFile::remove(path());
        HtmlListFile file;
        EXPECT_TRUE(file.HTML_OpenFile(path()));
        body(file);
        // Must come before the reading: the target gets its new content only at this call.
        file.HTML_CloseFile();
        return pageLinesOf(path());
    }

    void storeHtml(const QString &key, const QString &value) { storeSetting(kHtmlListsSection, key, value); }

    TempFolder folder;
    ScriptedUiGuard ui;
};

} // namespace

// With no colour saved the page is white and its text black (white on white
// could not be read); the table colour has no "#" and blanks around "=".
TEST_F(HtmlPage, AWholePageWithoutStoredColoursIsTheFrameLineForLine)
{
    // The writer appends in call order, so the calls run from the top of the page to its end. The
    // expected lines are joined in the same order from the helpers for head, frame, table and
    // rows; one line too many, missing or moved fails the comparison.
    const QStringList written = page([](HtmlListFile &f) {
        f.HTML_WriteHead(QStringLiteral("Merix - Liste"));
        f.HTML_WriteHeader({QStringLiteral("Stadtlauf - Buchholz"), QString(), QStringLiteral("LG Nordheide")});
        f.HTML_BeginTable({QStringLiteral("StNr."), QStringLiteral("Name")}, QStringLiteral("-"),
                          QStringLiteral("Männer 30 / 10 km Lauf"));
        f.HTML_WriteRow({QStringLiteral("101"), QStringLiteral("Albers, Jan")});
        f.HTML_EndTable();
        f.HTML_WriteFooter({QStringLiteral("Startliste"), QStringLiteral("Fuß"), QStringLiteral("01.05.2026")});
        f.HTML_WriteEnd();
    });
    const QStringList expected =
        plainHeadLines(QStringLiteral("Merix - Liste")) +
        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Stadtlauf - Buchholz"), QString(),
                   QStringLiteral("LG Nordheide")) +
        plainTableLines(QStringLiteral("Männer 30 / 10 km Lauf"), {QStringLiteral("StNr."), QStringLiteral("Name")}) +
        rowLines({QStringLiteral("101"), QStringLiteral("Albers, Jan")}) + tableEndLines() +
        frameLines("<A Name=\"Ende\"></A>", QStringLiteral("Startliste"), QStringLiteral("Fuß"),
                   QStringLiteral("01.05.2026")) +
        linesOf({"</BODY>", "</HTML>"});
    EXPECT_EQ(written, expected);
    // Windows-1252 bytes, not UTF-8.
    EXPECT_TRUE(readAll(path()).contains("M\xE4nner 30"));
}

TEST(HtmlColour, StoredNumbersBecomeRedGreenBlueAndBadTextsTheKeysDefault)
{
    TempFolder folder;
    struct Case {
        const char *stored; // nullptr: no key
        const QString &key;
        const char *digits;
    };
    // A stored number holds red in its lowest byte, then green, then blue, while the page wants
    // red first. 74565 is 0x012345, so red is 45, green 23 and blue 01, giving 452301. The range
    // ends at 16777215 (0xFFFFFF); 16777216 and -5 fall back to the key's default. Blanks around a
    // number are ignored, but 12abc is refused as a whole. 0 is a valid black and must not count
    // as missing, which for the page colour would give 54A3BC.
    const Case cases[] = {
        {nullptr, kPageColourKeyName, "54A3BC"},    {nullptr, kTextColourKeyName, "000000"},
        {nullptr, kTableColourKeyName, "60BFB6"},   {nullptr, kTableHeadColourKeyName, "FFC0C0"},
        {"16777215", kTextColourKeyName, "FFFFFF"}, {"255", kPageColourKeyName, "FF0000"},
        {"65280", kPageColourKeyName, "00FF00"},    {"16711680", kPageColourKeyName, "0000FF"},
        {"74565", kPageColourKeyName, "452301"},    {"0", kPageColourKeyName, "000000"},
        {" 255 ", kTableColourKeyName, "FF0000"},   {"abc", kTextColourKeyName, "000000"},
        {"abc", kPageColourKeyName, "54A3BC"},      {"-5", kTableHeadColourKeyName, "FFC0C0"},
        {"99999999", kTextColourKeyName, "000000"}, {"16777216", kTableColourKeyName, "60BFB6"},
        {"12abc", kPageColourKeyName, "54A3BC"},
    };
    for (const Case &c : cases) {
        // Each case begins without the key, so a number stored by an earlier case cannot take the
        // place of the default.
        settings::DeleteSetting(appTitle(), kHtmlListsSection, c.key);
        if (c.stored)
            storeSetting(kHtmlListsSection, c.key, QString::fromUtf8(c.stored));
        EXPECT_EQ(HTML_GetColor(c.key), QString::fromUtf8(c.digits))
            << c.key.toStdString() << " = " << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(HtmlPage, StoredColoursReachBodyTableAndHeadingsAndTheStyleSheetOnlyWhenChosen)
{
    // Four different numbers, so that a colour read from the wrong key shows: blue page, red text,
    // green table and 452301 for the heading cells.
    storeHtml(kPageColourKeyName, QStringLiteral("16711680"));
    storeHtml(kTextColourKeyName, QStringLiteral("255"));
    storeHtml(kTableColourKeyName, QStringLiteral("65280"));
    storeHtml(kTableHeadColourKeyName, QStringLiteral("74565"));
    auto write = [](HtmlListFile &f) {
        f.HTML_WriteHead(QStringLiteral("T"));
        f.HTML_BeginTable({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("-"), QStringLiteral("C"));
    };
    for (const char *option : {"0", "", "-1"}) {
        if (*option)
            storeHtml(kStyleSheetKeyName, QString::fromUtf8(option));
        const QStringList written = page(write);
        QStringList expected = linesOf(
            {"<HTML>", "<HEAD>", "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
             "<TITLE>T</TITLE>"});
        // QByteArray compares the characters, where == on two char pointers would compare
        // addresses. The LINK line belongs between the title and the end of the head.
        if (QByteArray(option) == "-1")
            expected << QStringLiteral("<LINK HREF=Classic.css REL=stylesheet TYPE=text/css>");
        expected << linesOf({"</HEAD>", "<BODY bgcolor=#0000FF text=#FF0000>", "<A Name=-></A>",
                             "<CENTER><TABLE border=1 cellpadding=3 width=\"90%\" bgcolor = 00FF00>",
                             "<CAPTION><H2>C</H2></CAPTION>", "<TH bgcolor=#452301><I>A</I></TH>",
                             "<TH bgcolor=#452301><I>B</I></TH>"});
        EXPECT_EQ(written, expected) << "LayoutStyleSheet " << option;
    }
}

// The linked sheet must be a file a browser finds beside the page: the program
// folder's sheet is copied there; a sheet the user put there stays as it is.
TEST_F(HtmlPage, ALinkedStyleSheetLiesBesideThePage)
{
    const QString shippedFolder = qEnvironmentVariable("MERIX_RESOURCE_DIR");
    const QByteArray shipped = readAll(QDir(shippedFolder).filePath(QStringLiteral("Classic.css")));
    // With an empty sheet the later comparison of the copy with the shipped bytes would prove
    // nothing, so the test stops here.
    ASSERT_FALSE(shipped.isEmpty()) << "the program folder ships no style sheet";
    // The writer copies the sheet from the program folder, so this has to point at the shipped
    // files before the first linked page is written.
    setProgramFolder(shippedFolder);
    const QString sheet = folder.file(QStringLiteral("Classic.css"));
    auto writeHead = [](HtmlListFile &f) { f.HTML_WriteHead(QStringLiteral("T")); };
    // Finds the linked file as a browser would, by taking the HREF relative to the page's own
    // folder. The name is not quoted in the page, so it ends at the first blank. Without a LINK
    // line the result is an empty string.
    auto linkedFile = [&](const QStringList &lines) {
        static const QRegularExpression link(QStringLiteral("^<LINK HREF=(\\S+) REL=stylesheet"));
        for (const QString &line : lines)
            if (const auto m = link.match(line); m.hasMatch())
                return QFileInfo(path()).absoluteDir().filePath(m.captured(1));
        return QString();
    };

    // The choice without a link has to be tried first: the copy made for a linked page stays in
    // the folder and would spoil the check that nothing was copied.
    storeHtml(kStyleSheetKeyName, QStringLiteral("0"));
    EXPECT_EQ(linkedFile(page(writeHead)), QString());
    EXPECT_FALSE(QFileInfo::exists(sheet)) << "copied though no page links it";

    storeHtml(kStyleSheetKeyName, QStringLiteral("-1"));
    const QString linked = linkedFile(page(writeHead));
    ASSERT_FALSE(linked.isEmpty());
    EXPECT_TRUE(QFileInfo(linked).isFile()) << linked.toStdString();
    EXPECT_EQ(readAll(linked), shipped);

    // Puts other content in place of the copy, so that overwriting it would be seen. The file is
    // closed before the next page is written, which makes sure the bytes have reached it.
    QFile own(sheet);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write("body { color: navy; }\n");
    own.close();
    EXPECT_EQ(linkedFile(page(writeHead)), linked);
    EXPECT_EQ(readAll(sheet), QByteArray("body { color: navy; }\n"));
    setProgramFolder(QString());
}

TEST_F(HtmlPage, CellsBlankAsDashLeadingBlanksKeptAndThreeHeaderCells)
{
    const QStringList written = page([](HtmlListFile &f) {
        // An empty cell and one of blanks only both become a dash: a, two blanks, b and a null
        // string come out as a, -, b, -. Blanks next to other text stay, at the end as well as at
        // the front.
        f.HTML_WriteRow({QStringLiteral("a"), QStringLiteral("  "), QStringLiteral("b"), QString()});
        f.HTML_WriteRow({QStringLiteral(" vorne"), QStringLiteral("hinten ")});
        // A row without cells still gets one cell with a dash, so no row is written empty.
        f.HTML_WriteRow({});
        // Headings are not treated like cells: with none given, one TH with no text is written and
        // no dash, and an empty caption keeps its CAPTION line.
        f.HTML_BeginTable({}, QStringLiteral("-"), QString());
        // The frame has a fixed three cells. The fourth text is dropped here, and the footer
        // below, given one text, leaves its other two cells empty.
        f.HTML_WriteHeader({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        f.HTML_WriteFooter({QStringLiteral("nur links")});
    });
    const QStringList expected =
        rowLines({QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("b"), QStringLiteral("-")}) +
        rowLines({QStringLiteral(" vorne"), QStringLiteral("hinten ")}) + rowLines({QStringLiteral("-")}) +
        linesOf({"<A Name=-></A>", "<CENTER><TABLE border=1 cellpadding=3 width=\"90%\" bgcolor = 60BFB6>",
                 "<CAPTION><H2></H2></CAPTION>", "<TH bgcolor=#FFC0C0><I></I></TH>"}) +
        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")) +
        frameLines("<A Name=\"Ende\"></A>", QStringLiteral("nur links"), QString(), QString());
    EXPECT_EQ(written, expected);
}

// Names as users type them and imports bring them: every text is escaped in
// the one way, a "|" stays inside its cell, a character the code page lacks
// is a reference, a control character a blank.
TEST_F(HtmlPage, EveryTextIsEscapedAndEncodedInOneWay)
{
    const QString club = QStringLiteral("A&B <X>|Y");
    page([&](HtmlListFile &f) {
        f.HTML_WriteHead(QStringLiteral("\"<script>\" & Co"));
        f.HTML_WriteHeader({club, QStringLiteral("Łódź"), QStringLiteral("5 €")});
        f.HTML_BeginTable({QStringLiteral("<b>")}, QStringLiteral("-"), club);
        // CR and LF become one blank each, hence the two blanks between Zeile and zwei; the tab
        // and the 0x01 also give one each, the last at the end of the cell.
        f.HTML_WriteRow({club, QStringLiteral("Ł"), QStringLiteral("€"), QStringLiteral("Zeile\r\nzwei\tTab\x01"),
                         QStringLiteral("Jürgen 😀")});
    });
    // Raw bytes are searched, since decoded text would not show how a character was stored. The
    // code page has € as 0x80 and ó as 0xF3, but not Ł, which is code point 321 and so becomes
    // &#321;. The emoji takes two UTF-16 units in a QString yet must give one reference,
    // &#128512;. The literal is split after \xF3 because the d that follows would be read as a
    // further hex digit.
    const QByteArray bytes = readAll(path());
    for (const char *part : {
             "<TITLE>&quot;&lt;script&gt;&quot; &amp; Co</TITLE>\r\n",
             "<H3>A&amp;B &lt;X&gt;|Y</H3>",
             "<H3>&#321;\xF3"
             "d&#378;</H3>",
             "<H3>5 \x80</H3>",
             "<I>&lt;b&gt;</I>",
             "<CAPTION><H2>A&amp;B &lt;X&gt;|Y</H2></CAPTION>",
             "<TR>\r\n<TD>A&amp;B &lt;X&gt;|Y</TD>\r\n<TD>&#321;</TD>\r\n<TD>\x80</TD>\r\n"
             "<TD>Zeile  zwei Tab </TD>\r\n<TD>J\xFCrgen &#128512;</TD>\r\n</TR>\r\n",
         })
        EXPECT_TRUE(bytes.contains(part)) << part;
}

TEST_F(HtmlPage, AnExistingFileIsReplacedOnlyOnYes)
{
    writePlain(path(), "alte Liste\r\n");
    // A fixed time long past makes the date in the question predictable, and it would change if
    // the declined call touched the file, even with the same bytes.
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        // setFileTime needs an open file, and ReadWrite opens it without emptying it as WriteOnly
        // alone would. The block closes the handle before the writer comes to the file.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ui->answerMessage(ui::No);
    HtmlListFile declined;
    EXPECT_FALSE(declined.HTML_OpenFile(path()));
    EXPECT_FALSE(declined.isOpen());
    // An ASSERT, because the next lines index the first message and must not run on an empty list.
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, kOverwrite + QStringLiteral("\rSoll das File überschrieben werden?\r\r"
                                                               "Erstellungsdatum: 02.01.2020 03:04:05"));
    EXPECT_EQ(ui->shown()[0].style, ui::YesNo | ui::Critical);
    EXPECT_EQ(readAll(path()), QByteArray("alte Liste\r\n"));
    EXPECT_EQ(QFileInfo(path()).lastModified(), old);

    // Yes: the old file stays until the new page is whole.
    ui->answerMessage(ui::Yes, kOverwrite);
    HtmlListFile replaced;
    ASSERT_TRUE(replaced.HTML_OpenFile(path()));
    replaced.HTML_WriteEnd();
    EXPECT_EQ(readAll(path()), QByteArray("alte Liste\r\n"));
    replaced.HTML_CloseFile();
    EXPECT_EQ(readAll(path()), QByteArray("</BODY>\r\n</HTML>\r\n"));

    // A page never closed leaves the file as it was, and nothing beside it.
    ui->answerMessage(ui::Yes, kOverwrite);
    {
        // Has a block of its own so that its destructor runs, without HTML_CloseFile, before the
        // checks below. Destroying an open writer has to discard the page, not finish it.
        HtmlListFile dropped;
        ASSERT_TRUE(dropped.HTML_OpenFile(path()));
        dropped.HTML_WriteHead(QStringLiteral("neu"));
    }
    EXPECT_EQ(readAll(path()), QByteArray("</BODY>\r\n</HTML>\r\n"));
    // Hidden files are listed too, so that a leftover temporary file whose name starts with a dot
    // would be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.html")});
}

TEST_F(HtmlPage, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    // A missing folder: said at once, nothing made.
    const QString missing = folder.file(QStringLiteral("fehlt/liste.html"));
    // One answer is enough: with no file at the target, no overwrite question comes before the
    // error.
    ui->answerMessage(ui::Ok, kNotWritten);
    HtmlListFile nowhere;
    EXPECT_FALSE(nowhere.HTML_OpenFile(missing));
    EXPECT_EQ(ui->shown().back().style, ui::Critical);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("fehlt"))));

    // A file that may not be replaced: said when it is opened.
    const QString readOnly = folder.file(QStringLiteral("gesperrt.html"));
    writePlain(readOnly, "alt");
    {
        const LockedPath lock(readOnly);
        // Where the system lets the test write despite the lock, only this part is passed over and
        // the next ones still run.
        if (lock.locked()) {
            // The dialogs come in this order: first the consent to overwrite, then the message
            // that writing is impossible.
            ui->answerMessage(ui::Yes, kOverwrite);
            ui->answerMessage(ui::Ok, kNotWritten);
            HtmlListFile page;
            EXPECT_FALSE(page.HTML_OpenFile(readOnly));
            EXPECT_EQ(readAll(readOnly), QByteArray("alt"));
        }
    }

    // The file becomes read-only while the page is written: putting it in
    // place fails with the German reason, the old file stays, nothing is left
    // beside it.
    {
        ui->answerMessage(ui::Yes, kOverwrite);
        HtmlListFile page;
        ASSERT_TRUE(page.HTML_OpenFile(readOnly));
        page.HTML_WriteHead(QStringLiteral("neu"));
        // Locked only after HTML_OpenFile has succeeded, since a file already locked is refused
        // there, as the part before shows. Declared after page, the lock is released before page
        // is destroyed.
        const LockedPath lock(readOnly);
        if (lock.locked()) {
            try {
                // A failed close throws AppError, unlike HTML_OpenFile, which shows a message and
                // returns false, so a caller has to catch it. The next line is reached only if
                // nothing was thrown.
                page.HTML_CloseFile();
                ADD_FAILURE() << "closing reported nothing";
            } catch (const AppError &error) {
                EXPECT_TRUE(error.description.contains(kNotWritten)) << error.description.toStdString();
            }
            // Even a failed close ends the writer: it no longer counts as open.
            EXPECT_FALSE(page.isOpen());
            EXPECT_EQ(readAll(readOnly), QByteArray("alt"));
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("gesperrt.html")});
        }
    }

    // A folder that may not be written: said when the file is opened.
    const QString locked = folder.file(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString target = locked + QStringLiteral("/liste.html");
    // The old list has to be there before the folder is locked, as no file could be added
    // afterwards.
    writePlain(target, "alt");
    // Here the lock is on the folder, not on the list itself. It is released when the test body
    // ends, before the fixture removes its folder.
    const LockedPath lock(locked);
    // GTEST_SKIP leaves the whole test function, which is why this part stands last and the ones
    // above have already run.
    if (!lock.locked())
        GTEST_SKIP() << "this system lets the test write into any folder";
    ui->answerMessage(ui::Yes, kOverwrite);
    ui->answerMessage(ui::Ok, kNotWritten);
    HtmlListFile page;
    EXPECT_FALSE(page.HTML_OpenFile(target));
    EXPECT_EQ(readAll(target), QByteArray("alt"));
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.html")});
}

/*
 * Tests the two readers that store registrations from files, one for CSV and one for fixed-width
 * columns, together with the closing message and the parsing of the column boxes. Test bytes are
 * written to a temporary file, read with ReadCSVDatei or ReadAnmeldedatei and compared with the
 * rows in Anmeldung, the log lines and the returned counts. When RegistrationRun::book is set, the
 * reader goes on to book what it stored, and the checks move to entries, participants and clubs.
 * Cases that would disturb one another run inside a transaction that is not committed.
 */
#include "imports/registrationbooking.h"
#include "imports/registrationfiles.h"
#include "registrationtesting.h"

#include <gtest/gtest.h>

namespace {

// Zero-based positions of surname, first name, year, sex, club and race. A race position of 0
// means that there is no race column, so the race cannot stand in the first column of a file.
const CsvColumns kColumns{0, 1, 2, 3, 4, 5};

// One reading run over a file of the given bytes, into event 1 unless told.
struct Reading {
    RegistrationReadResult result;
    QStringList lines;
    // What the counted callback was handed, in the order of its calls; empty when nothing was
    // stored.
    std::vector<int> counted;
};

class RegistrationFiles : public ::testing::Test {
protected:
    // Writes the bytes under a fixed name for each form and reads them. A second call in one test
    // replaces the file but not the rows already stored, which is how a repeated reading is
    // tested.
    Reading read(const QByteArray &bytes, bool csv, const CsvColumns &columns = kColumns, qint32 event = 1)
    {
        const QString path = folder.file(csv ? QStringLiteral("anmeldung.csv") : QStringLiteral("anmeldung.txt"));
        writePlain(path, bytes);
        return readPath(path, csv, columns, event);
    }
    // Separate from read() so that a path can be given that is no readable file. The columns
    // matter for CSV alone. The run is not told to book, so what was stored is still waiting when
    // this returns.
    Reading readPath(const QString &path, bool csv, const CsvColumns &columns = kColumns, qint32 event = 1)
    {
        Reading reading;
        RegistrationRun run;
        run.vaRef = event;
        // Captures reading by reference, so run must not outlive this function.
        run.counted = [&reading](int stored) { reading.counted.push_back(stored); };
        LineLog log;
        reading.result = csv ? ReadCSVDatei(path, columns, run, log) : ReadAnmeldedatei(path, run, log);
        reading.lines = log.lines;
        return reading;
    }

    ScriptedUiGuard ui;
    TempFolder folder; // before the race day, whose settings it would replace
    RaceDayFixture file;
};

// The fields are surname, first name, year, sex, club, pass number, chip number, race and e-mail.
// The capital W and the chip number with blanks and a letter around it are there for the reader to
// put right: they are stored as w and 815.
const FixedWidthFields kAnna{"Muster",  "Anna",  "1990",           "W", "LG Nordheide", "P-4711",
                             "  815 x", "10 km", "anna@example.de"};

TEST_F(RegistrationFiles, EveryFixedWidthColumnIsStoredAndASecondReadIsRefused)
{
    const QByteArray bytes = fileOf({fixedWidthLine(kAnna)});
    const Reading first = read(bytes, false);
    EXPECT_TRUE(first.result.opened);
    EXPECT_EQ(first.result.stored, 1);
    EXPECT_EQ(first.counted, std::vector<int>{1});
    EXPECT_EQ(first.lines, QStringList{QStringLiteral("-I- Muster, Anna, 1990 ,w ,LG Nordheide - Anmeldung erfasst!")});
    EXPECT_EQ(waiting(file.db()),
              QStringList{QStringLiteral("1|Muster|Anna|1990|w|LG Nordheide|P-4711|815|10 km|anna@example.de")});
    // The reader must have closed its transaction, or the second reading would run inside it.
    EXPECT_EQ(file->transactionDepth(), 0);

    // The same bytes meet the row of the first reading. A refused line is not counted, neither in
    // stored nor through the callback, and its wording covers errors and duplicates alike.
    const Reading second = read(bytes, false);
    EXPECT_EQ(second.result.stored, 0);
    EXPECT_TRUE(second.counted.empty());
    EXPECT_EQ(second.lines,
              QStringList{QStringLiteral("-E- Muster, Anna, 1990 ,w ,LG Nordheide - Fehler bzw. Anmeldung schon da!")});
    EXPECT_EQ(waiting(file.db()).size(), 1);
}

TEST_F(RegistrationFiles, FixedWidthLinesAsTheyComeInFiles)
{
    // With nothing but the two names, the stored row shows what the reader puts in for missing
    // values: the year 1900, the club "ohne Verein" and the chip number 0.
    FixedWidthFields shortLine{"Kurz", "Karl", "", "", "", "", "", "", ""};
    // A copy with spoilt fields: F has to become w, the year 19x0 becomes 1900, the empty club
    // "ohne Verein" and the chip number abc becomes 0.
    FixedWidthFields female = kAnna;
    female.sex = QStringLiteral("F");
    female.year = QStringLiteral("19x0");
    female.club = QString();
    female.chip = QStringLiteral("abc");
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList stored;
    };
    // In the first case the three leading blanks must go before the line is cut into columns, or
    // every field would start three places off. In the last case Müller is padded to 40
    // characters, the width of the surname's column, so the first name begins with the mark; the
    // mark takes up no column, and the two halves of the line are decoded differently.
    const Case cases[] = {
        {"leading blanks shift the columns",
         fileOf({QStringLiteral("   ") + fixedWidthLine(kAnna) + QStringLiteral("  ")}),
         {"1|Muster|Anna|1990|w|LG Nordheide|P-4711|815|10 km|anna@example.de"}},
        {"a line ending before the year",
         fileOf({fixedWidthLine(shortLine).trimmed()}),
         {"1|Kurz|Karl|1900||ohne Verein||0||"}},
        {"F is a woman; no year, club or chip number",
         fileOf({fixedWidthLine(female)}),
         {"1|Muster|Anna|1900|w|ohne Verein|P-4711|0|10 km|anna@example.de"}},
        {"blank lines hold nothing",
         fileOf({QStringLiteral("     "), QString(), fixedWidthLine(shortLine)}),
         {"1|Kurz|Karl|1900||ohne Verein||0||"}},
        {"LF ends a line",
         fileOf({fixedWidthLine(kAnna), fixedWidthLine(shortLine)}, "\n"),
         {"1|Muster|Anna|1990|w|LG Nordheide|P-4711|815|10 km|anna@example.de", "1|Kurz|Karl|1900||ohne Verein||0||"}},
        {"CR ends a line, the last needs no end",
         fileOf({fixedWidthLine(kAnna)}, "\r") + files::toWindows1252(fixedWidthLine(shortLine)),
         {"1|Muster|Anna|1990|w|LG Nordheide|P-4711|815|10 km|anna@example.de", "1|Kurz|Karl|1900||ohne Verein||0||"}},
        {"Windows-1252, then UTF-8 after a mark",
         files::toWindows1252(QStringLiteral("Müller").leftJustified(40)) + "\xEF\xBB\xBFJ\xC3\xBCrgen\r\n",
         {"1|Müller|Jürgen|1900||ohne Verein||0||"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db()); // every case starts without registrations
        const Reading r = read(c.bytes, false);
        EXPECT_EQ(waiting(file.db()), c.stored);
        EXPECT_EQ(r.result.stored, c.stored.size());
        EXPECT_EQ(r.lines.size(), c.stored.size()); // one line each, none for blank lines
    }
}

TEST_F(RegistrationFiles, CsvLinesAsTheyComeInFiles)
{
    struct Case {
        const char *name;
        QByteArray line;
        CsvColumns columns;
        QString stored;
    };
    // Five columns are enough for this shape. The person called Hauptlauf shows that a race
    // position of 0 is not read as column 0: the race stays empty and does not become the surname.
    const CsvColumns noRace{0, 1, 2, 3, 4, 0};
    // Surname from column 3, first name from 2, year from 1, sex from 0, club from 5 and race from
    // 4, so m;1970;Ole;Lind;10 km;TV comes out as Lind, Ole, 1970, m, TV, 10 km.
    const CsvColumns reordered{3, 2, 1, 0, 5, 4};
    // Fields are decoded like form data: %C3%BC becomes ü and + a blank, while a percent sign
    // without two hex digits behind it stays, as in 100%+fit. Bytes that are no valid UTF-8, such
    // as a lone FC, are read as Windows-1252. A full date gives its year, and a year that cannot
    // be read becomes 1900. Sex is cut to one small letter, with f turned into w.
    const Case cases[] = {
        {"percent escapes of UTF-8", "M%C3%BCller;J%C3%BCrgen;1980;m;SV;10 km", kColumns,
         "1|Müller|Jürgen|1980|m|SV||0|10 km|"},
        {"raw UTF-8 bytes", "M\xC3\xBCller;J\xC3\xBCrgen;1980;M;SV;", kColumns, "1|Müller|Jürgen|1980|m|SV||0||"},
        {"raw Windows-1252 bytes", "M\xFCller;J\xFCrgen;1980;m;SV;", kColumns, "1|Müller|Jürgen|1980|m|SV||0||"},
        {"plus is a blank, a lone percent stays", "Van+Dyk;Ina;1985;f;LG+Ost;100%+fit", kColumns,
         "1|Van Dyk|Ina|1985|w|LG Ost||0|100% fit|"},
        {"quotes vanish, a blank club is none", "\"Schulz\";\"Eva\";\"1988\";\"F\";\"\";\"5 km\"", kColumns,
         "1|Schulz|Eva|1988|w|ohne Verein||0|5 km|"},
        {"a longer sex keeps its first letter", "Roth;Ute;19x8;Frau;TV;", kColumns, "1|Roth|Ute|1900|f|TV||0||"},
        {"a birth date for a year", "Roth;Ute;01.02.1980;w;TV;", kColumns, "1|Roth|Ute|1980|w|TV||0||"},
        {"a birth date in the stored form", "Roth;Ute; 1980-02-01 ;w;TV;", kColumns, "1|Roth|Ute|1980|w|TV||0||"},
        {"a birth date with slashes, quoted", "Roth;Ute;\"1/2/1980\";w;TV;", kColumns, "1|Roth|Ute|1980|w|TV||0||"},
        {"a date without a year", "Roth;Ute;01.02.;w;TV;", kColumns, "1|Roth|Ute|1900|w|TV||0||"},
        {"race column 0: no race", "Hauptlauf;Ole;1970;m;TV", noRace, "1|Hauptlauf|Ole|1970|m|TV||0||"},
        {"columns in any order", "m;1970;Ole;Lind;10 km;TV", reordered, "1|Lind|Ole|1970|m|TV||0|10 km|"},
        {"an empty line", "", kColumns, ""},
        {"a line without a separator", "Nur ein Feld", kColumns, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        const Reading r = read(c.line + "\r\n", true, c.columns);
        // An empty stored text marks a line that is passed over silently, without a row and
        // without a log line. A line that has separators but too few columns is reported instead.
        EXPECT_EQ(waiting(file.db()), c.stored.isEmpty() ? QStringList() : QStringList{c.stored});
        EXPECT_EQ(r.lines.size(), c.stored.isEmpty() ? 0 : 1);
    }
}

// A file of Windows-1252 lines with UTF-8 lines pasted behind, whose names hold
// nothing beyond ASCII but Polish, Czech or Turkish letters: each name is
// stored as written, in both file forms.
TEST_F(RegistrationFiles, UTF8NamesBehindAWindows1252LineAreStoredAsWritten)
{
    // The bytes of these letters are the point. In UTF-8 ą is C4 85, and the same two bytes are
    // also the Windows-1252 characters Ä and …, so such a line can be read either way without an
    // error. A reader that settled on Windows-1252 after the first line would store a wrong name
    // and notice nothing.
    const struct {
        QString name, firstName, club;
    } people[] = {
        {QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("TV Süd")},
        {QStringLiteral("Dąbrowski"), QStringLiteral("Jan"), QStringLiteral("KS Opole")},
        {QStringLiteral("Čapek"), QStringLiteral("Karel"), QStringLiteral("SK Slavia")},
        {QStringLiteral("Doğan"), QStringLiteral("Emre"), QStringLiteral("SK Izmir")},
        {QStringLiteral("WĄSIK"), QStringLiteral("İlkay"), QStringLiteral("AZS Warszawa")},
    };
    for (const bool csv : {true, false}) {
        SCOPED_TRACE(csv ? "CSV" : "fixed width");
        dao::Transaction scope(file.db());
        QByteArray bytes;
        QStringList stored;
        for (const auto &p : people) {
            // The same people in both forms. The CSV line ends with an empty sixth field because
            // kColumns asks for a race column, and a line without it would be refused.
            const QString line =
                csv ? QStringList{p.name, p.firstName, QStringLiteral("1980"), QStringLiteral("m"), p.club, QString()}
                          .join(u';')
                    : fixedWidthLine({p.name, p.firstName, "1980", "m", p.club, "", "", "", ""});
            // The first line in Windows-1252, the others in UTF-8.
            bytes += (bytes.isEmpty() ? files::toWindows1252(line) : line.toUtf8()) + "\r\n";
            stored << QStringLiteral("1|%1|%2|1980|m|%3||0||").arg(p.name, p.firstName, p.club);
        }
        const Reading r = read(bytes, csv);
        EXPECT_EQ(waiting(file.db()), stored);
        EXPECT_EQ(r.result.stored, int(std::size(people)));
    }
}

// A line too short for a column says so and the reading goes on with the next.
TEST_F(RegistrationFiles, AMissingCsvColumnIsLoggedAndReadingGoesOn)
{
    const Reading r = read("Alt;Udo;1950;m;SV;5 km\nKurz;Ina;1980\r\nNeu;Eva;1990;w;SV\n", true);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("-I- Alt, Udo, 1950 ,m ,SV - Anmeldung erfasst!"),
                                    QStringLiteral("-E- Zeile 2: Spalte 3 fehlt!"),
                                    QStringLiteral("-E- Zeile 3: Spalte 5 fehlt!")}));
    EXPECT_EQ(r.result.stored, 1);
    // The line refused above is accepted once the race position is 0, because nothing beyond
    // column 4 is needed then.
    const Reading noRace = read("Neu;Eva;1990;w;SV\n", true, CsvColumns{0, 1, 2, 3, 4, 0});
    EXPECT_EQ(noRace.result.stored, 1);
}

// Values the table cannot hold are named in the line instead of "schon da",
// and nothing of the line is stored.
TEST_F(RegistrationFiles, ValuesTheTableCannotHoldAreNamed)
{
    // A signed 16-bit field ends at 32767, so 70000 cannot be stored.
    FixedWidthFields chip = kAnna;
    chip.chip = QStringLiteral("70000");
    FixedWidthFields year = kAnna;
    year.year = QStringLiteral("2090");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool csv;
        const char *names;
    };
    // The bad years fail in different ways: 70000 is beyond the field, the long row of nines is
    // beyond a 64-bit integer, and 2090 fits the field but is no year of birth. Numbers that are
    // too large have to be named and must not fall back to 1900, as a word in that column does.
    const Case cases[] = {
        {"chip number beyond 16 bits", fileOf({fixedWidthLine(chip)}), false, "\"Chipnummer\""},
        {"year beyond 16 bits", "Alt;Udo;70000;m;SV;\r\n", true, "\"Jahrgang\""},
        {"year beyond 64 bits", "Alt;Udo;99999999999999999999999;m;SV;\r\n", true, "\"Jahrgang\""},
        {"a year nobody is born in", fileOf({fixedWidthLine(year)}), false, "Jahrgang 2090"},
        {"a control character", "Alt\tX;Udo;1950;m;SV;\r\n", true, "Steuerzeichen"},
        {"no first name", "Alt;;1950;m;SV;\r\n", true, "\"Vorname\" ist leer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reading r = read(c.bytes, c.csv);
        // A refused value gives one line with its reason and no general message after it. The
        // cases need no transaction, because none of them may leave a row behind.
        ASSERT_EQ(r.lines.size(), 1);
        EXPECT_TRUE(r.lines[0].startsWith(QStringLiteral("-E- "))) << r.lines[0].toStdString();
        EXPECT_TRUE(r.lines[0].contains(QString::fromUtf8(c.names))) << r.lines[0].toStdString();
        EXPECT_FALSE(r.lines[0].contains(QStringLiteral("schon da")));
        EXPECT_EQ(r.result.stored, 0);
    }
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

// A text longer than its field is cut at the field's width with one line naming
// the record and the fields, and the runner is booked under the cut name.
TEST_F(RegistrationFiles, TextsLongerThanTheirFieldAreCutNamedAndBooked)
{
    addCitylauf(file.db());
    // The pattern has 19 characters, so five of them make 95 and left() keeps 88, eight more than
    // the field takes. The club's pattern has 17, and 85 is five of them, ending in a blank; even
    // without that blank the text is too long for 80.
    const QString name = QStringLiteral("Mustermann-Schulze-").repeated(5).left(88);
    const QString club = QStringLiteral("Laufgemeinschaft ").repeated(6).left(85);
    const QString cutName = name.left(80);
    const QString cutClub = club.left(80).trimmed();
    // The second record's club is SV followed by 90 blanks, 92 characters in sum. The blanks go
    // before the length is measured, so this club must not be reported as cut.
    const QByteArray bytes =
        (name + QStringLiteral(";Anna;1990;w;") + club + QStringLiteral(";Hauptlauf\r\n") +
         QStringLiteral("Kurz;Eva;1991;w;SV") + QString(90, QLatin1Char(' ')) + QStringLiteral(";Hauptlauf\r\n"))
            .toUtf8();
    writePlain(folder.file(QStringLiteral("lang.csv")), bytes);
    RegistrationRun run;
    run.vaRef = 3;
    run.book = true;
    LineLog log;
    const RegistrationReadResult result = ReadCSVDatei(folder.file(QStringLiteral("lang.csv")), kColumns, run, log);
    EXPECT_EQ(result.stored, 2);
    EXPECT_FALSE(result.bookingFailed());
    // The log names a record by its values as stored, hence the cut name and club. One line covers
    // both cut fields, and the record of Kurz has none.
    const QString record = cutName + QStringLiteral(", Anna, 1990 ,w ,") + cutClub;
    EXPECT_EQ(log.lines.filter(QStringLiteral("abgeschnitten")),
              QStringList{QStringLiteral("-I- ") + record +
                          QStringLiteral(" - Das Feld \"Name\" wurde nach 80 Zeichen abgeschnitten. Das Feld "
                                         "\"Verein\" wurde nach 80 Zeichen abgeschnitten.")});
    EXPECT_TRUE(log.lines.contains(QStringLiteral("-I- ") + record + QStringLiteral(" - Anmeldung erfasst!")));
    // Numbers follow the order of the names, so Kurz gets 101 although that record is second in
    // the file.
    EXPECT_EQ(entriesOf(file.db(), 10),
              (QStringList{QStringLiteral("101|Kurz|Eva|20|30"),
                           QStringLiteral("102|") + cutName + QStringLiteral("|Anna|20|30")}));
    // LIKE finds the new club whatever its length, so a club stored with a different cut would
    // show in the comparison.
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT VE_Name FROM Verein WHERE VE_Name LIKE 'Laufgemeinschaft%'")),
              cutClub);
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

// A spreadsheet's "CSV UTF-8" export starts with a byte-order mark; it is no
// part of the first name read, in either form of file.
TEST_F(RegistrationFiles, AByteOrderMarkAtTheStartIsDropped)
{
    // If these three bytes stayed, the surname would begin with an invisible character and would
    // no longer equal the same name typed by hand.
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        const char *name;
        QByteArray bytes;
        bool csv;
        QStringList stored;
    };
    const Case cases[] = {
        {"CSV",
         bom + "M\xC3\xBCller;J\xC3\xBCrgen;1980;m;SV;10 km\r\nRoth;Ute;1985;w;TV;\r\n",
         true,
         {"1|Müller|Jürgen|1980|m|SV||0|10 km|", "1|Roth|Ute|1985|w|TV||0||"}},
        {"fixed width",
         bom + fileOf({fixedWidthLine(kAnna)}),
         false,
         {"1|Muster|Anna|1990|w|LG Nordheide|P-4711|815|10 km|anna@example.de"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        const Reading r = read(c.bytes, c.csv);
        EXPECT_EQ(waiting(file.db()), c.stored);
        EXPECT_EQ(r.result.stored, c.stored.size());
    }
}

// The same person twice in a file, once with white space at the ends of the
// names and the club: one registration waits, and the booking makes it one
// participant in one club.
TEST_F(RegistrationFiles, WhiteSpaceAtTheEndsOfANameOrClubIsNoSecondRegistration)
{
    addCitylauf(file.db());
    // The no-break space as UTF-8 bytes for the CSV text and, below, as a character for
    // fixedWidthLine(), which takes strings. Removing plain blanks alone would leave it in place.
    const QByteArray nbsp = "\xC2\xA0";
    const QString nbspText = QStringLiteral("\u00A0");
    struct Case {
        const char *name;
        bool csv;
        QByteArray bytes;
    };
    // The two lines of a case differ in nothing but white space at the ends of fields. Kept in a
    // single field, it would make the second line pass as another person, and two registrations
    // would be stored.
    const Case cases[] = {
        {"CSV: blanks and no-break spaces", true,
         "Neumann;Jan;1990;m;LG Portal;\r\n Neumann ;Jan" + nbsp + ";1990;m;" + nbsp + "LG Portal ;\r\n"},
        {"fixed width: no-break spaces after the first name and before the club", false,
         fileOf({fixedWidthLine({"Neumann", "Jan", "1990", "m", "LG Portal", "", "", "", ""}),
                 fixedWidthLine({"Neumann", "Jan" + nbspText, "1990", "m", nbspText + "LG Portal", "", "", "", ""})})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        const Reading r = read(c.bytes, c.csv, kColumns, 3);
        EXPECT_EQ(r.result.stored, 1);
        // The refused second record is logged without its white space, which shows that the fields
        // are trimmed before the comparison with the store.
        EXPECT_EQ(r.lines.last(),
                  QStringLiteral("-E- Neumann, Jan, 1990 ,m ,LG Portal - Fehler bzw. Anmeldung schon da!"));
        // Asked without the blanks the store pads its fields with; any other white space shows.
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT '[' || TRIM(AM_Name) || '|' || TRIM(AM_Vorname) || '|' || "
                                                 "TRIM(AM_Verein) || ']' FROM Anmeldung")),
                  QStringList{QStringLiteral("[Neumann|Jan|LG Portal]")});
        // The reader was not told to book, so the pass is run here and its count is read directly.
        LineLog log;
        EXPECT_EQ(BookAnmeldungen(3, csvStartNumber, log).booked, 1);
        // The brackets make white space at the outer ends visible, and LIKE with % on both sides
        // finds the surname even if something still clings to it.
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT '[' || TN_Vorname || '|' || TN_Zuname || '|' || VE_Name || "
                                                 "']' FROM Teilnehmer INNER JOIN Verein ON Verein.VE_REF = "
                                                 "Teilnehmer.VE_REF WHERE TN_Vorname LIKE '%Neumann%'")),
                  QStringList{QStringLiteral("[Neumann|Jan|LG Portal]")});
        EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
    }
}

TEST_F(RegistrationFiles, NoFileReadsNothingAndNoEventStoresNothing)
{
    // opened tells two kinds of empty result apart. Without a readable file, which includes a path
    // that is a folder, it is false; with event 0 it is true and the line itself is refused.
    const Reading missing = readPath(folder.file(QStringLiteral("fehlt.txt")), false);
    EXPECT_FALSE(missing.result.opened);
    EXPECT_TRUE(missing.lines.isEmpty());
    const Reading folderItself = readPath(folder.path(), true);
    EXPECT_FALSE(folderItself.result.opened);

    // Event 0 takes no registration. The line gets the same wording as a duplicate although the
    // table is empty.
    const Reading noEvent = read(fileOf({fixedWidthLine(kAnna)}), false, kColumns, 0);
    EXPECT_TRUE(noEvent.result.opened);
    EXPECT_EQ(noEvent.result.stored, 0);
    EXPECT_EQ(noEvent.lines,
              QStringList{QStringLiteral("-E- Muster, Anna, 1990 ,w ,LG Nordheide - Fehler bzw. Anmeldung schon da!")});
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
}

// Two exports pasted together, a file saved twice with its mark, a mark
// inside a field: the mark is no part of a name, so every registration is
// booked and leaves the store, and a second pass finds nothing left to book.
TEST_F(RegistrationFiles, AByteOrderMarkAnywhereIsNoPartOfANameAndTheBookingEmptiesTheStore)
{
    addCitylauf(file.db());
    const QByteArray mark = "\xEF\xBB\xBF";
    // These lines carry no line end, so the cases can put marks and ends around them as they need.
    const QByteArray roth =
        files::toWindows1252(fixedWidthLine({"Roth", "Ute", "1985", "w", "TV Nord", "", "", "", ""}));
    const QByteArray meier =
        files::toWindows1252(fixedWidthLine({"Meier", "Anna", "1989", "w", "LG Nordheide", "", "", "", ""}));
    QByteArray meierMarkedInside = meier;
    // 40 is the width of the surname's column. In Windows-1252 a character is one byte, so the
    // byte position is the column position as well.
    meierMarkedInside.insert(40, mark); // before the first name's column
    struct Case {
        const char *name;
        bool csv;
        QByteArray bytes;
        QStringList participants;
    };
    // Marks stand at the start of a file, doubled, at the start of a later line and inside fields.
    // The one written as %EF%BB%BF becomes a mark when the escapes are decoded, so removing marks
    // from the raw bytes alone would miss it.
    const Case cases[] = {
        {"CSV: a second export after an empty line",
         true,
         "Roth;Ute;1985;w;TV Nord;10 km\r\n\r\n" + mark + "Meier;Anna;1989;w;LG Nordheide;10 km\r\n",
         {"Meier|Anna|LG Nordheide", "Roth|Ute|TV Nord"}},
        {"CSV: two marks at the start",
         true,
         mark + mark + "Meier;Anna;1989;w;LG Nordheide;10 km\r\n",
         {"Meier|Anna|LG Nordheide"}},
        {"CSV: marks inside fields, one escaped",
         true,
         "Meier;" + mark + "Anna;1989;w;LG %EF%BB%BFNordheide;10 km\r\n",
         {"Meier|Anna|LG Nordheide"}},
        {"fixed width: a second file after an empty line",
         false,
         roth + "\r\n\r\n" + mark + meier + "\r\n",
         {"Meier|Anna|LG Nordheide", "Roth|Ute|TV Nord"}},
        {"fixed width: two marks at the start", false, mark + mark + meier + "\r\n", {"Meier|Anna|LG Nordheide"}},
        {"fixed width: a mark inside a field", false, meierMarkedInside + "\r\n", {"Meier|Anna|LG Nordheide"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        const QString path = folder.file(c.csv ? QStringLiteral("marks.csv") : QStringLiteral("marks.txt"));
        writePlain(path, c.bytes);
        RegistrationRun run;
        run.vaRef = 3;
        run.book = true;
        LineLog log;
        // Called directly because the fixture's read() does not book. The variable hides that
        // method for the rest of the loop body.
        const RegistrationReadResult read =
            c.csv ? ReadCSVDatei(path, kColumns, run, log) : ReadAnmeldedatei(path, run, log);
        EXPECT_EQ(read.stored, c.participants.size());
        EXPECT_FALSE(read.bookingFailed());
        // The joins run from the entry to the participant and on to the club, so a row appears
        // when the three belong together. The expected lists are sorted by surname like the
        // result.
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Zuname, VE_Name FROM Wertung INNER JOIN "
                                                 "Teilnehmer ON Teilnehmer.TN_REF = Wertung.TN_REF INNER JOIN Verein "
                                                 "ON Verein.VE_REF = Teilnehmer.VE_REF WHERE LA_REF = 10 ORDER BY 1")),
                  c.participants);
        EXPECT_EQ(namesWithByteOrderMark(file.db()), QStringList());
        EXPECT_EQ(waiting(file.db()), QStringList());

        // A line in this second log would mean that a registration had been kept and tried again.
        // With nothing to book the pass writes no line at all.
        LineLog again;
        EXPECT_FALSE(BookAnmeldungen(3, csvStartNumber, again).takenBack);
        EXPECT_EQ(again.lines, QStringList());
        // 9 entries are in Wertung before the file is read. The sum shows that neither pass
        // entered a person twice.
        EXPECT_EQ(count(file.db(), "Wertung"), 9 + c.participants.size());
    }
}

// A heading line, first or after a second file pasted behind the first, is
// no registration: it is passed over with one line, the count counts people
// only and the booking leaves nothing waiting. A year that is no number still
// stores 1900 for a person.
TEST_F(RegistrationFiles, AHeadingLineIsNoRegistration)
{
    addCitylauf(file.db());
    const QByteArray mark = "\xEF\xBB\xBF";
    // Three people here and two in more make the five that a case has to store; they are kept
    // apart so that a second heading can stand between them.
    const QByteArray people = "Roth;Ute;1985;w;TV Nord;Hauptlauf\r\nMeier;Anna;1989;w;LG Nordheide;Hauptlauf\r\n"
                              "Lange;Mia;1991;w;SV Portal;Hauptlauf\r\n";
    const QByteArray more = "Kurz;Eva;1990;w;TV Nord;Hauptlauf\r\nAlt;Ida;unbekannt;w;TV Nord;Hauptlauf\r\n";
    const QByteArray heading = "Name;Vorname;Jahrgang;Geschlecht;Verein;Lauf\r\n";
    const auto fixed = [](const QString &line) { return files::toWindows1252(line) + "\r\n"; };
    // The same five people in fixed columns. The year's column is four wide, so unbekannt arrives
    // as unbe.
    const QByteArray fixedPeople =
        fixed(fixedWidthLine({"Roth", "Ute", "1985", "w", "TV Nord", "", "", "Hauptlauf", ""})) +
        fixed(fixedWidthLine({"Meier", "Anna", "1989", "w", "LG Nordheide", "", "", "Hauptlauf", ""})) +
        fixed(fixedWidthLine({"Lange", "Mia", "1991", "w", "SV Portal", "", "", "Hauptlauf", ""})) +
        fixed(fixedWidthLine({"Kurz", "Eva", "1990", "w", "TV Nord", "", "", "Hauptlauf", ""})) +
        fixed(fixedWidthLine({"Alt", "Ida", "unbe", "w", "TV Nord", "", "", "Hauptlauf", ""}));
    struct Case {
        const char *name;
        bool csv;
        QByteArray bytes;
        QStringList headings;
    };
    const Case cases[] = {
        {"CSV: the captions first", true, heading + people + more, {"-I- Zeile 1: Überschrift übergangen!"}},
        {"CSV: another file's heading after a mark",
         true,
         heading + people + mark + heading + more,
         {"-I- Zeile 1: Überschrift übergangen!", "-I- Zeile 5: Überschrift übergangen!"}},
        {"CSV: other words for year and sex",
         true,
         "Nachname;Vorname;JG;Sex;Verein;Strecke\r\n" + people + more,
         {"-I- Zeile 1: Überschrift übergangen!"}},
        {"CSV: an export with a column of birth dates",
         true,
         "Name;Vorname;Geb. am;Geschlecht;Verein;Lauf\r\nRoth;Ute;12.03.1985;w;TV Nord;Hauptlauf\r\n"
         "Meier;Anna;1989-07-01;w;LG Nordheide;Hauptlauf\r\nLange;Mia;1/2/1991;w;SV Portal;Hauptlauf\r\n"
         "Kurz;Eva;31. 12. 1990;w;TV Nord;Hauptlauf\r\nAlt;Ida;unbekannt;w;TV Nord;Hauptlauf\r\n",
         {"-I- Zeile 1: Überschrift übergangen!"}},
        {"fixed width: the captions cut at their columns",
         false,
         fixed(QStringLiteral("Name").leftJustified(40) + QStringLiteral("Vorname").leftJustified(40) +
               QStringLiteral("JahrG") + QStringLiteral("Verein").leftJustified(40)) +
             fixedPeople,
         {"-I- Zeile 1: Überschrift übergangen!"}},
        {"fixed width: only the names' captions",
         false,
         fixed(QStringLiteral("Name").leftJustified(40) + QStringLiteral("Vorname")) + fixedPeople,
         {"-I- Zeile 1: Überschrift übergangen!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        const QString path = folder.file(c.csv ? QStringLiteral("kopf.csv") : QStringLiteral("kopf.txt"));
        writePlain(path, c.bytes);
        RegistrationRun run;
        run.vaRef = 3;
        run.book = true;
        LineLog log;
        const RegistrationReadResult read =
            c.csv ? ReadCSVDatei(path, kColumns, run, log) : ReadAnmeldedatei(path, run, log);
        EXPECT_EQ(read.stored, 5);
        // The closing message is optional, so its presence is asserted before the next lines look
        // into it. The start of the box is compared because more text may follow the count.
        ASSERT_TRUE(registrationReadClosing(read).has_value());
        EXPECT_TRUE(registrationReadClosing(read)->box.startsWith(QStringLiteral("5 Anmeldungen eingelesen!")))
            << registrationReadClosing(read)->box.toStdString();
        EXPECT_EQ(log.lines.filter(QStringLiteral("Überschrift")), c.headings);
        // The caption Vorname would turn up in the log if a heading had been handled like a
        // person.
        EXPECT_EQ(log.lines.filter(QStringLiteral("Vorname")), QStringList());
        EXPECT_EQ(log.lines.filter(QStringLiteral("Anmeldung erfasst")).size(), 5);
        EXPECT_EQ(waiting(file.db()), QStringList());
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Jahrgang FROM Wertung INNER JOIN Teilnehmer "
                                                 "ON Teilnehmer.TN_REF = Wertung.TN_REF WHERE LA_REF = 10 ORDER BY 1")),
                  (QStringList{"Alt|1900", "Kurz|1990", "Lange|1991", "Meier|1989", "Roth|1985"}));
    }
}

// A person's own fields make a heading, two of them captions, values never:
// headings of common exports, first and between people, are passed over and
// counted apart; people named like a caption, in a race called "Lauf" or a
// club called "Verein", are stored, and so are people whose year is a word or
// whose sex is no sex (a year that is no number as 1900), who wait when no
// race takes them. Both file forms; a fixed-width line holds each value cut
// at its column's width.
TEST_F(RegistrationFiles, OnlyThePersonsCaptionsMakeAHeadingAndEveryPersonIsStored)
{
    addCitylauf(file.db());
    // The race now bears the name of a caption, so people entered for it have such a word in their
    // line, and it must not count towards a heading.
    file->execute(QStringLiteral("UPDATE Lauf SET LA_Name = 'Lauf' WHERE LA_REF = 10"));
    struct Line {
        const char *csv; // name;first name;year;sex;club;race
        int csvYear;     // 0: a heading
        // The fixed-width form cuts the year to four characters, which can turn a bad year into a
        // good one: 1985a gives 1900 in CSV but 1985 here.
        int fixedYear;
        // Whether a race takes the person. Those who wait have the letters d, x, j or k for their
        // sex, and no race of this event fits these.
        bool booked;
    };
    const Line lines[] = {
        {"Familienname;Vorname;Jahrgang;m/w;Verein;Lauf", 0, 0, false},
        {"Meier;Kim;k.A.;d;SV Süd;Lauf", 1900, 1900, false},
        {"Roth;Ute;1985;w;TV Nord;Lauf", 1985, 1985, true},
        {"Teilnehmer;Vor-Name;Geb.-Jahr;Geschl.;Verein/Team;Distanz", 0, 0, false},
        {"Jahr;Verena;1980;w;LG Nord;Lauf", 1980, 1980, true},
        {"Schulz;Alex;unbekannt;x;SV Süd;Lauf", 1900, 1900, false},
        {"Läufer/in;Rufname;Jahrg.;Geschl.;Mannschaft;Strecke", 0, 0, false},
        {"Ort;Olaf;1975;m;LG Süd;Lauf", 1975, 1975, true},
        {"Roth;Rolf;U12;Junge;SV Süd;Lauf", 1900, 1900, false},
        {"Athlete;Given Name;YOB;Gender;Team;Race", 0, 0, false},
        {"Name;Nina;1990;w;Verein;Lauf", 1990, 1990, true},
        {"Alt;Ida;unbekannt;w;TV Nord;Lauf", 1900, 1900, true},
        {"Süd;Sam;1985a;k;SV Süd;Lauf", 1900, 1985, false},
        {"Weber;Toni;19xx;divers;SV Süd;Lauf", 1900, 1900, false},
    };
    for (const bool csv : {true, false}) {
        SCOPED_TRACE(csv ? "CSV" : "fixed width");
        dao::Transaction scope(file.db());
        QByteArray bytes;
        QStringList headings, booked, waitingPeople;
        for (int i = 0; i < int(std::size(lines)); ++i) {
            const QStringList f = QString::fromUtf8(lines[i].csv).split(QLatin1Char(';'));
            // The fixed-width line gets year and sex cut to four characters and one, so Jahrgang
            // becomes Jahr and m/w becomes m. The heading has to be recognised from these remains.
            bytes += csv ? QByteArray(lines[i].csv) + "\r\n"
                         : fileOf({fixedWidthLine({f[0], f[1], f[2].left(4), f[3].left(1), f[4], "", "", f[5], ""})});
            // A heading adds an expected log line and no person; the log counts lines from 1,
            // hence i + 1.
            if (lines[i].csvYear == 0) {
                headings << QStringLiteral("-I- Zeile %1: Überschrift übergangen!").arg(i + 1);
                continue;
            }
            // Built in the column order of the two queries below: surname, first name, year, sex
            // as one small letter, club.
            const QString person = f[0] + QLatin1Char('|') + f[1] + QLatin1Char('|') +
                                   QString::number(csv ? lines[i].csvYear : lines[i].fixedYear) + QLatin1Char('|') +
                                   f[3].left(1).toLower() + QLatin1Char('|') + f[4];
            (lines[i].booked ? booked : waitingPeople) << person;
        }
        const QString path = folder.file(csv ? QStringLiteral("kopf.csv") : QStringLiteral("kopf.txt"));
        writePlain(path, bytes);
        RegistrationRun run;
        run.vaRef = 3;
        run.book = true;
        LineLog log;
        const RegistrationReadResult read =
            csv ? ReadCSVDatei(path, kColumns, run, log) : ReadAnmeldedatei(path, run, log);

        EXPECT_EQ(log.lines.filter(QStringLiteral("Überschrift")), headings);
        EXPECT_EQ(read.stored, 10);
        EXPECT_EQ(read.headings, 4);
        ASSERT_TRUE(registrationReadClosing(read).has_value());
        // After the two counts the text goes on with the result of the booking, so its start is
        // compared.
        EXPECT_TRUE(registrationReadClosing(read)->box.startsWith(
            QStringLiteral("10 Anmeldungen eingelesen!\r4 Überschriftzeilen übergangen.\r\r")))
            << registrationReadClosing(read)->box.toStdString();
        // The women and the man are booked; the others wait, each named, and the counts say so.
        booked.sort();
        // The women are entered in race 10 and the man in race 11, so both are asked for. This
        // result is sorted by surname, which is why booked was sorted; the people who wait stay in
        // the order of the file, which is that of AM_REF.
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_Name "
                                                 "FROM Wertung JOIN Teilnehmer USING (TN_REF) JOIN Verein ON "
                                                 "Verein.VE_REF = Teilnehmer.VE_REF WHERE LA_REF IN (10, 11) "
                                                 "ORDER BY 1")),
                  booked);
        EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TRIM(AM_Name), TRIM(AM_Vorname), AM_Jahrgang, "
                                                 "TRIM(AM_Geschlecht), TRIM(AM_Verein) FROM Anmeldung ORDER BY AM_REF")),
                  waitingPeople);
        EXPECT_TRUE(log.lines.contains(QStringLiteral("-E- Für Teilnehmer Kim, Meier kein Lauf gefunden!")));
        // Five and five add up to the ten stored, and those who wait turn the prefix into -E-.
        EXPECT_EQ(log.lines.last(), QStringLiteral("-E- Anmeldungen: 5 eingebucht, 5 nicht eingebucht."));
    }
}

// The closing box counts the headings passed over, one in the singular; a
// heading of four columns is told by the columns the boxes read.
TEST_F(RegistrationFiles, TheClosingBoxCountsTheHeadingsPassedOver)
{
    // Column 0 serves as both surname and first name, for files with the whole name in one field.
    // Year, sex and club follow in columns 1 to 3, and there is no race column.
    const CsvColumns wholeNames{0, 0, 1, 2, 3, 0};
    // Nothing is booked in this test, so the box ends after the counts and can be compared as a
    // whole. The word for the heading takes the singular with 1, while the one for registrations
    // keeps its plural, as the text below shows.
    const QString passedOver = QStringLiteral("0 Anmeldungen eingelesen!\r1 Überschriftzeile übergangen.");
    const QString onePerson = QStringLiteral("1 Anmeldungen eingelesen!");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool csv;
        CsvColumns columns;
        QString box;
    };
    // The people are the counter-check: Jahr in the club Verein and the race Lauf has three
    // caption words in her line, yet she counts as a registration, since her first name, year and
    // sex are values. In the fixed-width heading Geb. and G are what fits into the columns for
    // year and sex.
    const Case cases[] = {
        {"the window's captions", "Name;Vorname;Jahrgang;Geschlecht;Verein;Lauf", true, kColumns, passedOver},
        {"captions no list held", "Teilnehmer;Vor-Name;Geb.-Jahr;Geschl.;Verein/Team;Distanz", true, kColumns,
         passedOver},
        {"a runner's column, year and sex", "L\xC3\xA4ufer;Jahrg.;Geschl.;Mannschaft", true, wholeNames, passedOver},
        {"English", "Athlete;YOB;Gender;Team", true, wholeNames, passedOver},
        {"fixed width: Teilnehmer and Geb.",
         fileOf({fixedWidthLine({"Teilnehmer", "Vor-Name", "Geb.", "G", "Verein/Team", "", "", "Distanz", ""})}),
         false, kColumns, passedOver},
        {"a person", "Alt;Udo;1950;m;SV;", true, kColumns, onePerson},
        {"a person called Ort in the race Lauf", "Ort;Olaf;1975;m;LG Nord;Lauf", true, kColumns, onePerson},
        {"fixed width: Jahr in the club Verein and the race Lauf",
         fileOf({fixedWidthLine({"Jahr", "Verena", "1980", "w", "Verein", "", "", "Lauf", ""})}), false, kColumns,
         onePerson},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db());
        // The fixed-width bytes come from fileOf() with their line end, so one is added for CSV
        // alone.
        const Reading r = read(c.bytes + (c.csv ? "\r\n" : ""), c.csv, c.columns);
        ASSERT_TRUE(registrationReadClosing(r.result).has_value());
        EXPECT_EQ(registrationReadClosing(r.result)->box, c.box);
    }
}

// A fault of the database file ends the run once: nothing of the file stays.
TEST_F(RegistrationFiles, AFaultOfTheDatabaseTakesTheWholeFileBack)
{
    // The name is stored padded with blanks, so without TRIM the condition would not match. The
    // trigger strikes on the second line, when the first has already been stored within the run.
    file->execute(QStringLiteral("CREATE TEMP TRIGGER broken BEFORE INSERT ON Anmeldung "
                                 "WHEN TRIM(NEW.AM_Name) = 'Kaputt' BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    const QByteArray bytes = "Alt;Udo;1950;m;SV;\r\nKaputt;Ina;1980;w;SV;\r\n";
    writePlain(folder.file(QStringLiteral("a.csv")), bytes);
    RegistrationRun run;
    run.vaRef = 1;
    LineLog log;
    // The reader lets the database error out to its caller, and errorOf() makes a number other
    // than 0 of it. A refused value costs just its own line; this error costs the file.
    EXPECT_NE(errorOf([&] { ReadCSVDatei(folder.file(QStringLiteral("a.csv")), kColumns, run, log); }), 0);
    // Alt was stored before the error and must be gone too, and the exception must not leave a
    // transaction open on its way out.
    EXPECT_EQ(count(file.db(), "Anmeldung"), 0);
    EXPECT_EQ(file->transactionDepth(), 0);
}

// The texts of the boxes turn into column numbers without a file or a database, so this test needs
// no fixture.
TEST(CsvColumnBoxes, WholeNumbersFromZeroAndTheRaceMayStayEmpty)
{
    struct Case {
        // In the order surname, first name, year, sex, club, race, the same as in CsvColumns.
        std::array<QString, 6> boxes;
        const char *refused; // the caption named, or nullptr
    };
    // Blanks around a number are accepted. The race may be left empty, while an empty name box is
    // refused. 3,5 is no whole number, -2 is below zero and 99999999999 is beyond 32 bits, so
    // these are refused as well, with the caption of their box.
    const Case cases[] = {
        {{"0", "1", "2", "3", "4", "5"}, nullptr},
        {{" 3", "1 ", "0", "2", "10", ""}, nullptr},
        {{"0", "1", "2", "3", "4", "0"}, nullptr},
        {{"", "1", "2", "3", "4", "5"}, "\"Name\""},
        {{"0", "x", "2", "3", "4", "5"}, "\"Vorname\""},
        {{"0", "1", "-2", "3", "4", "5"}, "\"Jahrgang\""},
        {{"0", "1", "2", "3,5", "4", "5"}, "\"Geschlecht\""},
        {{"0", "1", "2", "3", "99999999999", "5"}, "\"Verein\""},
        {{"0", "1", "2", "3", "4", "Lauf"}, "\"Lauf\""},
    };
    for (const Case &c : cases) {
        QString message;
        const std::optional<CsvColumns> columns = csvColumns(c.boxes, message);
        EXPECT_EQ(columns.has_value(), c.refused == nullptr) << c.boxes[0].toStdString();
        // The message matters when a refusal is expected, and then it has to name the box at
        // fault.
        if (c.refused) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.refused))) << message.toStdString();
        }
    }
    QString message;
    // The loop checks whether boxes are accepted; here the resulting numbers are compared. " 3"
    // becomes 3, and the empty race box becomes 0, the value for no race column. The assertion
    // guards the access through read.
    const std::optional<CsvColumns> read = csvColumns({" 3", "1 ", "0", "2", "10", ""}, message);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, 3);
    EXPECT_EQ(read->club, 10);
    EXPECT_EQ(read->race, 0);
}

} // namespace

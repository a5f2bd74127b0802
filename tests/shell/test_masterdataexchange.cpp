/*
 * Exercises the export of participants and clubs into compressed exchange files and their import
 * into a database. A test usually builds a database or race fixture, calls exportMasterData or
 * importMasterData, and compares the log lines, the counter values, the stored rows and the
 * dialogs shown. Neither call is given a database, so the fixture has to exist before the call and
 * its scope decides where the data goes. Uncompressed, a file is a run of fixed records of 1186
 * bytes each; streamOf unpacks an export to check it byte by byte, and writeExchangeFile packs
 * hand-made streams, sound or damaged, for the import.
 */
#include "platform/base/compression.h"
#include "platform/widgets/DataGrid.h"
#include "shell/frmDatabaseImport.h"
#include "shell/masterdataexchange.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "support/testhelpers.h"
#include "support/testzip.h"
#include "support/windowtesting.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The import looks for exactly these names in the chosen folder, so a hand-made file has to be
// written under one of them to be found.
const QString kParticipantsFile = QStringLiteral("Teilnehmer.exp");
const QString kClubsFile = QStringLiteral("Vereine.exp");

// A text field as the stream holds it.
QByteArray field(const char *text, int width)
{
    // The text is taken as raw bytes, so a letter outside ASCII must be given in the file's
    // one-byte encoding, such as \xFC for ü. The width counts bytes: field("m", 3) gives "m" and
    // two blanks. A text longer than the width is not cut here.
    QByteArray bytes(text);
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// Gives the four bytes with the lowest first, whatever the byte order of the machine: 2101 is
// 0x0835 and becomes 35 08 00 00.
QByteArray integer(qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

// The uncompressed stream of an exchange file.
QByteArray streamOf(const TempFolder &folder, const QString &name)
{
    // The unpacked copy stays in the folder beside the exchange file, so a test that lists the
    // folder's files should not call this helper on it.
    const QString stream = folder.file(name + QStringLiteral(".stream"));
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // QByteArray does not allow. After a failure the test goes on with whatever can be read.
    EXPECT_EQ(files::decompressFile(folder.file(name), stream), 0);
    return readAll(stream);
}

// Writes an exchange file holding the stream as it is.
void writeExchangeFile(const TempFolder &folder, const QString &name, const QByteArray &stream)
{
    // The plain copy is removed again at the end, so the exchange file alone remains and a test
    // can check that the import leaves nothing else in the folder.
    const QString plain = folder.file(QStringLiteral("plain.tmp"));
    writePlain(plain, stream);
    // A failure here leaves only this helper; the calling test runs on, though it is marked as
    // failed.
    ASSERT_EQ(files::compressFile(plain, folder.file(name)), 0);
    QFile::remove(plain);
}

// Cuts by byte offset and keeps the padding, so callers compare against a padded field or trim the
// result. Latin-1 maps each byte to one character, which keeps offsets and lengths equal.
QString textAt(const QByteArray &stream, int offset, int width)
{
    return QString::fromLatin1(stream.mid(offset, width));
}

// Reads the first field of the first row as a number. The statement is usually a COUNT, but any
// query whose first column is a number works, such as one for a single VE_Nummer.
int countOf(dao::Database &db, const char *sql)
{
    return db.openRecordset(QString::fromUtf8(sql)).field(0).toInt();
}

// Stands in where a test has no interest in the progress values.
void ignoreCounter(int) {}

// The lines an import writes into its log.
QStringList importLines(ExchangeKind kind, const QString &folder,
                        const std::function<void(int)> &counter = ignoreCounter)
{
    // Each call starts with an empty log, so the result holds the lines of this one import. The
    // return value of importMasterData is dropped here; the test for a missing file calls the
    // function directly to check it.
    LineLog log;
    importMasterData(kind, folder, counter, log);
    return log.lines;
}

// Builds the summary that ends an import's log. The chained arg() calls each fill the lowest place
// marker still open, so their order has to follow the text: mark, file, outcome, then read, booked
// and refused.
QString closingLine(const char *mark, const char *file, const char *how, int read, int booked, int refused)
{
    return QStringLiteral("%1 %2 %3! Datensätze: %4 gelesen, %5 gebucht, %6 abgewiesen.")
        .arg(QString::fromUtf8(mark), QString::fromUtf8(file), QString::fromUtf8(how))
        .arg(read)
        .arg(booked)
        .arg(refused);
}

// The summary for the seven participants of the race fixture. It is the same for a first and a
// repeated import, because records already present count as booked.
const QString kAllBooked7 = closingLine("-I-", "Import der Datei Teilnehmer.exp", "erfolgreich", 7, 7, 0);

// A record the import accepts, from which tests derive damaged ones by changing a single field.
// The surname goes into TN_Vorname and the first name into TN_Zuname; the queries and expectations
// below rely on that assignment.
StammdatenSatz person(const char *surname, const char *club = "LG Nordheide")
{
    StammdatenSatz r;
    r.TN_Vorname = QString::fromUtf8(surname);
    r.TN_Zuname = QStringLiteral("Jan");
    r.TN_Geschlecht = QStringLiteral("m");
    r.TN_Jahrgang = 1990;
    r.VE_Name = QString::fromUtf8(club);
    return r;
}

// Association and town are fixed, and the byte comparison of the record layout expects exactly
// these two values. The key is the VE_REF that addParticipant takes as its club.
void addClub(dao::Database &db, int key, int number, const char *name)
{
    db.execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände, VE_Ort) "
                              "VALUES (?,?,?,'/NLV','Buchholz')"),
               {key, number, QString::fromUtf8(name)});
}

// Sex, street and start pass are variants so that a test can store a null by passing QVariant().
// The postal code is fixed to 21244, which the layout test expects in the record.
void addParticipant(dao::Database &db, int key, const char *surname, const char *firstName, QVariant sex, int year,
                    QVariant street, QVariant startPass, int club)
{
    db.execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, TN_Zuname, TN_Geschlecht, TN_Jahrgang, "
                              "TN_Straße, TN_Plz, TN_StartpassNr, VE_REF) VALUES (?,?,?,?,?,?,'21244',?,?)"),
               {key, QString::fromUtf8(surname), QString::fromUtf8(firstName), sex, year, street, startPass, club});
}

} // namespace

// Pins the binary layout that export and import share: the order, offset and width of the fields,
// the padding with blanks and the byte order of the numbers. Changing any of these would make
// existing exchange files unreadable.
TEST(StammdatenSatz, TwoParticipantStreamFollowsTheRecordLayout)
{
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    addClub(file.db(), 7, 2101, "LG Nordheide");
    addParticipant(file.db(), 1, "Albers", "Jan", QStringLiteral("m"), 1975, QVariant(), QStringLiteral("4711"), 7);
    addParticipant(file.db(), 2, "Brandt", "Eva", QVariant(), 1988, QStringLiteral("Weg 1"), QStringLiteral("4711/B"),
                   7);
    TempFolder out;

    EXPECT_EQ(exportMasterData(ExchangeKind::Teilnehmer, out.path(), ignoreCounter),
              QStringList{QStringLiteral("-I- Export der Teilnehmer erfolgreich!")});
    const QByteArray stream = streamOf(out, kParticipantsFile);
    ASSERT_EQ(stream.size(), 2 * 1186);
    // The query imposes no order: find Albers' record.
    const int albers = textAt(stream, 8, 6) == QLatin1String("Albers") ? 0 : 1186;
    // The other of the two positions: with Albers at 0 Brandt is at 1186, and with Albers at 1186
    // Brandt is at 0.
    const int brandt = 1186 - albers;

    // The fields in stream order. Surname starts at 8, first name at 88, sex at 168, year at 169,
    // street at 173, start pass at 368, the third integer at 648, club number at 652 and club name
    // at 656. The year is written as raw bytes: 1975 is 0x07B7, stored as B7 07 00 00. Null
    // columns such as the street appear as blanks.
    const QByteArray expected = integer(0) + integer(0) + field("Albers", 80) + field("Jan", 80) + field("m", 1) +
                                QByteArray("\xB7\x07\x00\x00", 4) + field("", 80) + field("21244", 10) + field("", 80) +
                                field("", 25) + field("4711", 25) + field("", 255) + integer(0) + integer(2101) +
                                field("LG Nordheide", 80) + field("/NLV", 30) + field("", 80) + field("", 80) +
                                field("", 10) + field("Buchholz", 80) + field("", 25) + field("", 25) + field("", 40) +
                                field("", 80);
    // Checks the expectation itself first, so that a wrong width in the list above shows up as a
    // size and not as a shifted comparison.
    ASSERT_EQ(expected.size(), 1186);
    EXPECT_EQ(stream.mid(albers, 1186), expected);

    // The second record: its surname after the first record, a null sex as one
    // blank, "4711/B" as the number it begins with.
    EXPECT_EQ(textAt(stream, brandt + 8, 80), QString::fromLatin1(field("Brandt", 80)));
    EXPECT_EQ(textAt(stream, brandt + 168, 1), QStringLiteral(" "));
    EXPECT_EQ(textAt(stream, brandt + 173, 80), QString::fromLatin1(field("Weg 1", 80)));
    EXPECT_EQ(textAt(stream, brandt + 368, 25), QString::fromLatin1(field("4711", 25)));
    EXPECT_EQ(qFromLittleEndian<qint32>(stream.constData() + brandt + 169), 1988);
}

// The start pass is free text in the database but a number in the file: leading digits are kept,
// and what follows them is dropped. A text that does not start with a number gives "0", as do a
// blank and a null, so "DE 4711" loses its digits.
TEST(StammdatenSatz, StartPassIsWrittenAsItsLeadingNumber)
{
    struct Case {
        const char *surname;
        QVariant startPass;
        const char *written;
    };
    // The surnames serve as search keys in the stream and are compared as Latin-1, so they stay
    // within ASCII; hence "Fuenf".
    const Case cases[] = {{"Eins", QStringLiteral("12345"), "12345"},
                          {"Zwei", QStringLiteral("4711/B"), "4711"},
                          {"Drei", QStringLiteral("DE 4711"), "0"},
                          {"Vier", QStringLiteral(" "), "0"},
                          {"Fuenf", QVariant(), "0"}};
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    addClub(file.db(), 7, 2101, "LG Nordheide");
    int key = 1;
    for (const Case &c : cases)
        addParticipant(file.db(), key++, c.surname, "X", QStringLiteral("m"), 1990, QVariant(), c.startPass, 7);
    TempFolder out;
    exportMasterData(ExchangeKind::Teilnehmer, out.path(), ignoreCounter);
    const QByteArray stream = streamOf(out, kParticipantsFile);
    ASSERT_EQ(stream.size(), 5 * 1186);
    for (const Case &c : cases) {
        // The export keeps no fixed order, so the record is searched by surname. The flag makes
        // the test fail if a record is absent; without it the comparison inside the loop would
        // simply never run.
        bool seen = false;
        for (int at = 0; at < stream.size(); at += 1186) {
            if (textAt(stream, at + 8, 80).trimmed() == QLatin1String(c.surname)) {
                seen = true;
                EXPECT_EQ(textAt(stream, at + 368, 25), QString::fromLatin1(field(c.written, 25))) << c.surname;
            }
        }
        EXPECT_TRUE(seen) << c.surname;
    }
}

// Works on the record alone, without database or file, and takes it to bytes and back.
TEST(StammdatenSatz, TextsAreCutToTheirFieldAndReadBackTrimmed)
{
    StammdatenSatz r;
    // Ten characters more than the field holds. The 80 blanks expected at offset 88 show that the
    // surplus is dropped and does not run into the next field.
    r.TN_Vorname = QString(90, u'x');
    r.TN_StartpassNr = QStringLiteral("4711");
    r.VE_Name = QStringLiteral("TV Südstadt");
    const QByteArray bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), StammdatenSatz::Size);
    EXPECT_EQ(bytes.mid(8, 80), QByteArray(80, 'x'));
    EXPECT_EQ(bytes.mid(88, 80), QByteArray(80, ' '));
    // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
    // the d of "dstadt" would become part of it. The name is 11 bytes long here, since ü takes one
    // byte.
    EXPECT_EQ(bytes.mid(656, 11), QByteArray("TV S\xFC"
                                             "dstadt"));

    const StammdatenSatz back = StammdatenSatz::fromBytes(bytes.constData());
    EXPECT_EQ(back.TN_Vorname, QString(80, u'x'));
    EXPECT_EQ(back.TN_StartpassNr, QStringLiteral("4711"));
    EXPECT_EQ(back.VE_Name, QStringLiteral("TV Südstadt"));
    // A field of blanks reads back as an empty text. QString compares null and empty as equal, so
    // this does not tell the two apart.
    EXPECT_EQ(back.TN_Zuname, QString());
}

// A club file uses the same record as a participant file. The participant's part holds fixed
// fillers, "-" for texts and 0 for numbers, and the data starts with the club's own fields.
TEST(StammdatenExport, ClubFileListsEveryClubByNameBehindThePlaceholder)
{
    ScriptedUiGuard ui;
    RaceDayFixture race;
    TempFolder out;
    std::vector<int> counts;
    EXPECT_EQ(exportMasterData(ExchangeKind::Vereine, out.path(), [&](int left) { counts.push_back(left); }),
              QStringList{QStringLiteral("-I- Export der Vereine erfolgreich!")});
    // Down to 1 while written, then the records the file holds.
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 3}));
    const QByteArray stream = streamOf(out, kClubsFile);
    ASSERT_EQ(stream.size(), 3 * 1186);
    // The order does not depend on case: by byte value "ohne Verein" would come after "TV
    // Südstadt", because small letters follow the capitals.
    const char *names[] = {"LG Nordheide", "ohne Verein",
                           "TV S\xFC"
                           "dstadt"};
    for (int i = 0; i < 3; ++i) {
        const int at = i * 1186;
        EXPECT_EQ(stream.mid(at + 656, 80), field(names[i], 80)) << i;
        EXPECT_EQ(stream.mid(at + 8, 80), field("-", 80));
        EXPECT_EQ(stream.mid(at + 168, 1), QByteArray("-"));
        EXPECT_EQ(stream.mid(at + 169, 4), integer(0));
        EXPECT_EQ(stream.mid(at + 368, 25), field("0", 25));
        EXPECT_EQ(stream.mid(at + 393, 255), field("-", 255));
    }
}

// Covers the ways an export can end without a new file: the user declines, the compression fails,
// or the folder is not there. An existing file has to survive the first two unchanged.
TEST(StammdatenExport, AnExistingFileIsReplacedOnlyByAWholeNewOne)
{
    ScriptedUiGuard ui;
    RaceDayFixture race;
    TempFolder out;
    const QByteArray old("old exchange file");
    writePlain(out.file(kParticipantsFile), old);

    // No: nothing written, nothing logged.
    ui->answerMessage(ui::No, QStringLiteral("Es gibt schon ein Export File für die Teilnehmer!"));
    EXPECT_TRUE(exportMasterData(ExchangeKind::Teilnehmer, out.path(), ignoreCounter).isEmpty());
    EXPECT_EQ(readAll(out.file(kParticipantsFile)), old);

    // Yes, but the compression fails: the old file stays, the stream goes.
    ui->answerMessage(ui::Yes, QStringLiteral("Soll das File überschrieben werden?"));
    QString stream;
    // The last argument takes the place of the compression and receives the path of the finished
    // stream. All seven records are in it by then, 7 * 1186 = 8302 bytes, so the failure comes
    // after the whole stream is written and before the old file is replaced.
    const QStringList log =
        exportMasterData(ExchangeKind::Teilnehmer, out.path(), ignoreCounter, [&](const QString &s, const QString &) {
            stream = s;
            EXPECT_EQ(QFileInfo(s).size(), 7 * 1186);
            return qint32(files::CompressionFailed);
        });
    EXPECT_EQ(readAll(out.file(kParticipantsFile)), old);
    EXPECT_FALSE(QFileInfo::exists(stream));
    // Stops the test before the lines are indexed. A failed compression logs two lines, the cause
    // and then the failed export.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("-E- Fehler bei der Dateikomprimierung!"));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("-E- Fehler beim Export der Teilnehmer !!! Fehler: ")))
        << log[1].toStdString();

    // A folder that does not exist: the log says so, nothing is made.
    const QString missing = out.file(QStringLiteral("fehlt"));
    const QStringList refused = exportMasterData(ExchangeKind::Vereine, missing, ignoreCounter);
    EXPECT_TRUE(refused.last().startsWith(QStringLiteral("-E- Fehler beim Export der Verein !!! Fehler: ")));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Having nothing to export counts as success, yet no empty exchange file appears. An import from
// the same folder then has no file to read.
TEST(StammdatenExport, WithoutParticipantsNoFileIsWritten)
{
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    TempFolder out;
    EXPECT_EQ(exportMasterData(ExchangeKind::Teilnehmer, out.path(), ignoreCounter),
              QStringList{QStringLiteral("-I- Export der Teilnehmer erfolgreich!")});
    EXPECT_FALSE(QFileInfo::exists(out.file(kParticipantsFile)));
}

// The exchange file holds one byte a character of Windows-1252. A record with
// a letter it lacks is left out and named with the letters and their fields
// (written with "?" it would load as another name, and beside the right one
// into the same file); a record of German names goes as ever. The closing line
// counts and says no success, the count ends on the records written, and
// every name loaded into another file arrives as stored, none twice.
TEST(StammdatenExport, ARecordWithLettersTheFileLacksIsNamedAndLeftOut)
{
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    addClub(file.db(), 7, 2101, "LG Nordheide");
    addClub(file.db(), 8, 2102, "NK Đakovo");
    addClub(file.db(), 9, 2103, "AZS Łódź");
    addClub(file.db(), 10, 2104, "TV Nord");
    // The name of this club fits the file but its street, set below, does not. A participant is
    // refused for any text of the record, including those that come from the club.
    file.db().execute(QStringLiteral("UPDATE Verein SET VE_Straße = 'ulica Łąkowa 3' WHERE VE_REF = 10"));
    // A record lists each missing letter once, in the order of its fields. For Dąbrowski, Łukasz
    // of AZS Łódź that gives ą, Ł, ź: the Ł of the club name is already listed, and the ó exists
    // in Windows-1252. Likewise the Ž of Žukauskas fits, so only the ū of the first name is named.
    const struct {
        const char *surname;
        const char *firstName;
        int club;
        const char *line; // nullptr: exported
    } people[] = {
        {"Müller", "Jürgen", 7, nullptr},
        {"Strauß", "Änne", 7, nullptr},
        {"Jurković", "Ivan", 7,
         "Teilnehmer Jurković, Ivan, Verein LG Nordheide: nicht exportiert, die Exportdatei kann \"ć\" nicht "
         "aufnehmen (Name)."},
        {"Dąbrowski", "Łukasz", 9,
         "Teilnehmer Dąbrowski, Łukasz, Verein AZS Łódź: nicht exportiert, die Exportdatei kann \"ą\", \"Ł\", "
         "\"ź\" nicht aufnehmen (Name, Vorname, Vereinsname)."},
        {"Işık", "Ayşe", 7,
         "Teilnehmer Işık, Ayşe, Verein LG Nordheide: nicht exportiert, die Exportdatei kann \"ş\", \"ı\" nicht "
         "aufnehmen (Name, Vorname)."},
        {"Žukauskas", "Rūta", 7,
         "Teilnehmer Žukauskas, Rūta, Verein LG Nordheide: nicht exportiert, die Exportdatei kann \"ū\" nicht "
         "aufnehmen (Vorname)."},
        {"Kovač", "Ana", 8,
         "Teilnehmer Kovač, Ana, Verein NK Đakovo: nicht exportiert, die Exportdatei kann \"č\", \"Đ\" nicht "
         "aufnehmen (Name, Vereinsname)."},
        {"Albers", "Jan", 10,
         "Teilnehmer Albers, Jan, Verein TV Nord: nicht exportiert, die Exportdatei kann \"Ł\", \"ą\" nicht "
         "aufnehmen (Verein Straße)."},
    };
    // Keys follow the order of the table, so TN_REF 2 is Strauß. The update further down gives
    // that record a character the file lacks and adds its line, which leaves Müller as the one
    // record exported out of eight.
    int key = 1;
    QStringList expected;
    for (const auto &p : people) {
        addParticipant(file.db(), key++, p.surname, p.firstName, QStringLiteral("m"), 1990, QVariant(), QVariant(),
                       p.club);
        if (p.line)
            expected << QStringLiteral("-E- Datensatz #, ") + QString::fromUtf8(p.line);
    }
    // A character beyond the plane is named as one.
    file.db().execute(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = 'läuft 🏃 mit' WHERE TN_REF = 2"));
    expected << QStringLiteral("-E- Datensatz #, Teilnehmer Strauß, Änne, Verein LG Nordheide: nicht exportiert, die "
                               "Exportdatei kann \"🏃\" nicht aufnehmen (Zusatzinfo).");
    expected << QStringLiteral("-E- Export der Teilnehmer unvollständig! Datensätze: 8 gelesen, 1 exportiert, 7 "
                               "nicht exportiert.");
    TempFolder exchange;
    std::vector<int> counts;
    QStringList lines =
        exportMasterData(ExchangeKind::Teilnehmer, exchange.path(), [&](int left) { counts.push_back(left); });
    // The query keeps no order: each line without its record's number.
    static const QRegularExpression number(QStringLiteral("^-E- Datensatz \\d+, "));
    for (QString &line : lines)
        line.replace(number, QStringLiteral("-E- Datensatz #, "));
    // The summary has to stay last, so it is left out of the sorting in both lists and still
    // compared in its place.
    std::sort(lines.begin(), lines.end() - 1);
    std::sort(expected.begin(), expected.end() - 1);
    EXPECT_EQ(lines.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // Counts down over all eight records, refused ones included, and then reports the one record
    // the file holds.
    EXPECT_EQ(counts, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 1}));
    const QByteArray stream = streamOf(exchange, kParticipantsFile);
    ASSERT_EQ(stream.size(), 1186);
    EXPECT_EQ(stream.mid(8, 80), field("M\xFCller", 80));

    // Into another file: Müller as stored, nothing garbled.
    {
        // Lives in its own block so that it is gone before the next import, which is meant to
        // reach the first database again.
        TestDatabase target(TestDatabase::Schema::Upgraded);
        EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path()),
                  QStringList{closingLine("-I-", "Import der Datei Teilnehmer.exp", "erfolgreich", 1, 1, 0)});
        const dao::Recordset names =
            target->openRecordset(QStringLiteral("SELECT TN_Vorname, TN_Zuname FROM Teilnehmer"));
        ASSERT_EQ(names.recordCount(), 1);
        EXPECT_EQ(names.field(0).toString(), QStringLiteral("Müller"));
        EXPECT_EQ(names.field(1).toString(), QStringLiteral("Jürgen"));
        // In LIKE only % and _ are wildcards, so this finds a literal question mark, the trace a
        // replaced letter would leave in a club name.
        EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein WHERE VE_Name LIKE '%?%'"), 0);
    }
    // Into the same file: nothing new.
    EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path()),
              QStringList{closingLine("-I-", "Import der Datei Teilnehmer.exp", "erfolgreich", 1, 1, 0)});
    // All eight participants are still there and Müller was recognised as present, although the
    // summary counts that record as booked.
    EXPECT_EQ(countOf(file.db(), "SELECT COUNT(*) FROM Teilnehmer"), 8);
    EXPECT_TRUE(ui->shown().empty());
}

// The club file the same: each club it cannot hold named once, the others
// written; the closing line counts the clubs.
TEST(StammdatenExport, AClubWithLettersTheFileLacksIsNamedAndLeftOut)
{
    ScriptedUiGuard ui;
    TestDatabase file(TestDatabase::Schema::Upgraded);
    addClub(file.db(), 7, 2101, "LG Nordheide");
    addClub(file.db(), 8, 2102, "NK Đakovo");
    addClub(file.db(), 9, 2103, "Fenerbahçe SK");
    addClub(file.db(), 10, 2104, "Beşiktaş JK");
    // Counted and not written as a number, because the upgraded schema may bring clubs of its own;
    // the expectations below are relative to it. Only two of the four added clubs are refused,
    // since the ç of Fenerbahçe exists in Windows-1252.
    const int clubs = countOf(file.db(), "SELECT COUNT(*) FROM Verein");
    TempFolder exchange;
    // A value the counter would not report, so a callback that never runs is noticed.
    int last = -1;
    const QStringList lines = exportMasterData(ExchangeKind::Vereine, exchange.path(), [&](int n) { last = n; });
    ASSERT_EQ(lines.size(), 3);
    // By name: "Beşiktaş JK" before "NK Đakovo".
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-E- Datensatz ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(", Verein Beşiktaş JK: nicht exportiert, die Exportdatei kann "
                                                 "\"ş\" nicht aufnehmen (Vereinsname).")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(", Verein NK Đakovo: nicht exportiert, die Exportdatei kann \"Đ\" "
                                                 "nicht aufnehmen (Vereinsname).")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("-E- Export der Vereine unvollständig! Datensätze: %1 gelesen, %2 exportiert, "
                                       "2 nicht exportiert.")
                            .arg(clubs)
                            .arg(clubs - 2));
    EXPECT_EQ(last, clubs - 2);
    EXPECT_EQ(streamOf(exchange, kClubsFile).size(), (clubs - 2) * 1186);
}

// Takes participants from one database to another and imports them twice. Participants and clubs
// are looked up before they are inserted, so the second run changes nothing and still reports the
// same summary.
TEST(StammdatenImport, ExportedParticipantsArriveOnceInAnotherDatabase)
{
    ScriptedUiGuard ui;
    TempFolder exchange;
    {
        // The source is closed at the end of this block, before the target is opened, so the
        // import cannot find the rows it is supposed to create.
        RaceDayFixture race;
        exportMasterData(ExchangeKind::Teilnehmer, exchange.path(), ignoreCounter);
    }
    TestDatabase target(TestDatabase::Schema::Upgraded);
    const int clubsBefore = countOf(target.db(), "SELECT COUNT(*) FROM Verein");

    std::vector<int> counts;
    EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path(), [&](int read) { counts.push_back(read); }),
              QStringList{kAllBooked7});
    // An import counts upwards: 0 at the start, then the number of records read after each one.
    // The export counts downwards instead.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 7);

    // Each participant under the club of its name, texts stored without the
    // padding of the record, the start pass as the number it was.
    const dao::Recordset carstens = target->openRecordset(
        QStringLiteral("SELECT Teilnehmer.*, Verein.VE_Name, Verein.VE_Nummer FROM Teilnehmer INNER JOIN Verein "
                       "ON Teilnehmer.VE_REF = Verein.VE_REF WHERE TN_Vorname = 'Carstens'"));
    ASSERT_EQ(carstens.recordCount(), 1);
    EXPECT_EQ(carstens.field(QStringLiteral("TN_Zuname")).toString(), QStringLiteral("Ole"));
    EXPECT_EQ(carstens.field(QStringLiteral("TN_Jahrgang")).toInt(), 1992);
    EXPECT_EQ(carstens.field(QStringLiteral("TN_Geschlecht")).toString(), QStringLiteral("m"));
    EXPECT_EQ(carstens.field(QStringLiteral("TN_StartpassNr")).toString(), QStringLiteral("1003"));
    EXPECT_EQ(carstens.field(QStringLiteral("VE_Name")).toString(), QStringLiteral("TV Südstadt"));
    EXPECT_EQ(carstens.field(QStringLiteral("VE_Nummer")).toInt(), 3205);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer t INNER JOIN Verein v ON t.VE_REF = v.VE_REF "
                                   "WHERE v.VE_Name = 'LG Nordheide'"),
              3);
    const int clubsAfter = countOf(target.db(), "SELECT COUNT(*) FROM Verein");

    // The second import finds everything: found records count as booked.
    EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path()), QStringList{kAllBooked7});
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 7);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein"), clubsAfter);
    // An upper bound, not an exact number: the fixture has three clubs, and one the target already
    // knows by name is found and not added.
    EXPECT_LE(clubsAfter - clubsBefore, 3);
    EXPECT_TRUE(ui->shown().empty());
}

// Records of a club file create no participants, in spite of the fillers in their participant
// fields. A club that exists is left as it is, and its number is not replaced by the one in the
// file.
TEST(StammdatenImport, AClubFileAddsClubsOnlyAndKeepsExistingOnes)
{
    ScriptedUiGuard ui;
    TempFolder exchange;
    {
        RaceDayFixture race;
        exportMasterData(ExchangeKind::Vereine, exchange.path(), ignoreCounter);
    }
    TestDatabase target(TestDatabase::Schema::Upgraded);
    // Differs from the exported "LG Nordheide" in case and number, so it shows both how clubs are
    // matched and which data wins. It still counts among the three booked records.
    addClub(target.db(), 40, 999, "lg nordheide");
    EXPECT_EQ(importLines(ExchangeKind::Vereine, exchange.path()),
              QStringList{closingLine("-I-", "Import der Datei Vereine.exp", "erfolgreich", 3, 3, 0)});
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 0);
    // Found by name without regard to case: the club keeps its own number.
    EXPECT_EQ(countOf(target.db(), "SELECT VE_Nummer FROM Verein WHERE VE_REF = 40"), 999);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein WHERE VE_Name = 'TV Südstadt'"), 1);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein WHERE lower(VE_Name) = 'lg nordheide'"), 1);
}

// Three kinds of unusable file in turn, each overwriting the one before: bytes that are no
// container, a container cut short, and a sound container with foreign content. Each gives a
// single line and leaves the database untouched.
TEST(StammdatenImport, AFileThatIsNoneOrIsDamagedIsRefusedWhole)
{
    const QByteArray record = person("Albers").toBytes();
    QByteArray foreign = record;
    // Offset 648 holds the integer between the participant's and the club's fields, which the
    // export writes as 0. Another value there marks the record as foreign.
    qToLittleEndian<qint32>(77, foreign.data() + 648);

    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    TempFolder exchange;
    const int clubs = countOf(target.db(), "SELECT COUNT(*) FROM Verein");
    const QString noneRead = QStringLiteral(" Datensätze: 0 gelesen, 0 gebucht, 0 abgewiesen.");

    // No container of ours at all.
    writePlain(exchange.file(kParticipantsFile), record);
    QStringList lines = importLines(ExchangeKind::Teilnehmer, exchange.path());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-E- Fehler beim Import der Datei Teilnehmer.exp !!! Fehler: Die "
                                                   "Datei ist keine Stammdaten-Datei oder beschädigt.")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(noneRead)) << lines[0].toStdString();

    // Our container, cut short.
    writeExchangeFile(exchange, kParticipantsFile, record + record);
    QByteArray cut = readAll(exchange.file(kParticipantsFile));
    // Takes away the last third, and with it the directory a ZIP archive keeps at its end.
    cut.chop(cut.size() / 3);
    writePlain(exchange.file(kParticipantsFile), cut);
    lines = importLines(ExchangeKind::Teilnehmer, exchange.path());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-E- Fehler beim Import der Datei Teilnehmer.exp !!! Fehler: ")));

    // Records that are not ours.
    writeExchangeFile(exchange, kParticipantsFile, record + foreign);
    lines = importLines(ExchangeKind::Teilnehmer, exchange.path());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("keine Stammdaten-Datensätze"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(noneRead)) << lines[0].toStdString();

    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 0);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein"), clubs);
    // No temporary file of the import may stay behind in the exchange folder, even after a
    // refusal.
    EXPECT_EQ(QDir(exchange.path()).entryList(QDir::Files), QStringList{kParticipantsFile});
}

// The size an archive states for its entry is only a claim. An entry claiming far more than it
// holds has to end as a damaged file, with nothing booked.
TEST(StammdatenImport, AnEntryClaimingGigabytesIsNamedDamagedAndBooksNothing)
{
    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    TempFolder exchange;
    const int clubs = countOf(target.db(), "SELECT COUNT(*) FROM Verein");
    // Our files carry their mark as the archive comment, after the 22 bytes of the end record.
    QByteArray ours;
    ASSERT_EQ(files::compressBytes("x", ours), 0);
    // The comment is the last part of a ZIP archive, so everything behind the fixed 22 bytes of
    // the end record is the mark. The search runs from the back because that record stands at the
    // end.
    const QByteArray mark = ours.mid(ours.lastIndexOf("PK\x05\x06") + 22);
    const QByteArray record = person("Albers").toBytes();

    struct Case {
        quint64 claim;
        int booked;
    };
    // The true size first: the hand-made container is one the import takes.
    const Case cases[] = {{quint64(record.size()), 1}, {quint64(64) << 30, 0}, {quint64(2) << 40, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.claim);
        writePlain(exchange.file(kParticipantsFile), zipClaimingSize(QStringLiteral("content"), record, c.claim, mark));
        const QStringList lines = importLines(ExchangeKind::Teilnehmer, exchange.path());
        ASSERT_EQ(lines.size(), 1);
        if (c.booked == 0) {
            EXPECT_EQ(lines[0], QStringLiteral("-E- Fehler beim Import der Datei Teilnehmer.exp !!! Fehler: Die Datei "
                                               "ist keine Stammdaten-Datei oder beschädigt. Die komprimierte Datei "
                                               "ist beschädigt. Datensätze: 0 gelesen, 0 gebucht, 0 abgewiesen."));
        }
        EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), c.booked);
        // Brings the database back to its starting state for the next claim. The participants go
        // first because they refer to the club.
        target.db().execute(QStringLiteral("DELETE FROM Teilnehmer"));
        target.db().execute(QStringLiteral("DELETE FROM Verein WHERE VE_Name = 'LG Nordheide'"));
    }
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein"), clubs);
}

// Unlike a damaged container, an incomplete last record does not void the file: the whole records
// before it stay booked, though the summary is marked as an error. Here 2 * 1186 + 100 = 2472
// bytes give two records and a rest of 100.
TEST(StammdatenImport, ATrailingFragmentIsReportedAndNotBooked)
{
    StammdatenSatz first = person("Albers");
    first.TN_StartpassNr = QStringLiteral("4711");
    StammdatenSatz second = first;
    second.TN_Vorname = QStringLiteral("Brandt");

    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    TempFolder exchange;
    writeExchangeFile(exchange, kParticipantsFile, first.toBytes() + second.toBytes() + QByteArray(100, 'x'));
    int lastCount = -1;
    EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path(), [&](int read) { lastCount = read; }),
              QStringList{QStringLiteral("-E- Fehler beim Import der Datei Teilnehmer.exp !!! Fehler: Unvollständiger "
                                         "Datensatz am Ende der Datei (100 Bytes) wurde nicht übernommen. "
                                         "Datensätze: 2 gelesen, 2 gebucht, 0 abgewiesen.")});
    EXPECT_EQ(lastCount, 2);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 2);
    // The start pass without the padding of its field, empty texts in their stored form.
    const dao::Recordset albers =
        target->openRecordset(QStringLiteral("SELECT * FROM Teilnehmer WHERE TN_Vorname = 'Albers'"));
    EXPECT_EQ(albers.field(QStringLiteral("TN_StartpassNr")).toString(), QStringLiteral("4711"));
    EXPECT_EQ(albers.field(QStringLiteral("TN_Straße")).toString(), QStringLiteral(" "));

    // An empty stream reads nothing and succeeds.
    writeExchangeFile(exchange, kParticipantsFile, QByteArray());
    // The counter has to be called with 0 even though there is no record; otherwise lastCount
    // would keep the 2 of the import before.
    EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path(), [&](int read) { lastCount = read; }),
              QStringList{closingLine("-I-", "Import der Datei Teilnehmer.exp", "erfolgreich", 0, 0, 0)});
    EXPECT_EQ(lastCount, 0);
}

// A missing file is the one case here that is told in a dialog and not in the log. The import
// returns false before it reports any progress.
TEST(StammdatenImport, AMissingFileIsNamedAndNothingHappens)
{
    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    TempFolder exchange;
    // The file of the other kind lies in the folder, so this also shows that the import does not
    // fall back on it.
    writeExchangeFile(exchange, kClubsFile, QByteArray());
    ui->answerMessage(ui::Ok, QStringLiteral("Kein File Teilnehmer.exp gefunden!"));
    int counted = 0;
    LineLog log;
    EXPECT_FALSE(importMasterData(
        ExchangeKind::Teilnehmer, exchange.path(), [&](int) { ++counted; }, log));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(counted, 0);
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Stammdaten importieren"));
    // The style combines several settings in one number; the mask keeps the bits in which
    // ui::Critical is compared and ignores the rest.
    EXPECT_EQ(ui->shown()[0].style & 0xF0, int(ui::Critical));
}

// An empty folder name joined with a file name gives a relative path, which would lead into the
// working folder. Both directions have to ask for a folder instead, and a name of blanks counts as
// empty.
TEST(StammdatenExchange, WithoutAFolderNothingIsWrittenOrReadInTheWorkingFolder)
{
    ScriptedUiGuard ui;
    RaceDayFixture race;
    TempFolder working;
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process. It is set to a temporary one for this test
    // and put back at the end, before that folder is cleaned up.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QByteArray lying("an exchange file of another day");
    // A bait: an import that resolved the empty name to the working folder would find this file
    // and not ask for a folder.
    writePlain(working.file(kClubsFile), lying);
    const int clubs = countOf(race.db(), "SELECT COUNT(*) FROM Verein");
    for (const QString &folder : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(folder.size());
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte ein Verzeichnis auswählen!"));
        EXPECT_TRUE(exportMasterData(ExchangeKind::Teilnehmer, folder, ignoreCounter).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(working.file(kParticipantsFile)));
        EXPECT_EQ(ui->shown().back().title, QStringLiteral("Stammdaten exportieren"));

        ui->answerMessage(ui::Ok, QStringLiteral("Bitte ein Verzeichnis auswählen!"));
        EXPECT_TRUE(importLines(ExchangeKind::Vereine, folder).isEmpty());
        EXPECT_EQ(ui->shown().back().title, QStringLiteral("Stammdaten importieren"));
        // Checked in each round, so an answer left over from the first folder cannot hide a
        // missing dialog for the second.
        EXPECT_TRUE(ui->allAnswersUsed());
    }
    EXPECT_EQ(readAll(working.file(kClubsFile)), lying);
    EXPECT_EQ(countOf(race.db(), "SELECT COUNT(*) FROM Verein"), clubs);
    QDir::setCurrent(before);
}

// Each kind of damaged record between two sound ones: one line naming the
// record and its field, nothing of it stored (its own club neither), the sound
// records booked, and a closing line that counts them without "erfolgreich".
TEST(StammdatenImport, EachRefusedRecordIsOneLogLineAndBooksNothingOfItself)
{
    struct Case {
        const char *name;
        // Changes one field of an otherwise sound record, so the refusal can come from that field
        // alone.
        std::function<void(StammdatenSatz &)> damage;
        const char *line;
    };
    // Part of every expected line: the position of the record in the file, counted from 1, then
    // participant and club. Only the reason after it differs between the cases.
    const char *const named = "-E- Datensatz 2, Teilnehmer Brandt, Jan, Verein SV Fehler: ";
    // The file holds numbers in 32 bits, so it can carry values the import has to refuse:
    // 2147483647 is the largest of them, and 70000 lies above the 32767 allowed for a club number.
    // QChar(0) puts a real NUL character into the text and does not end it.
    const Case cases[] = {
        {"BirthYearBeyondItsColumn", [](StammdatenSatz &r) { r.TN_Jahrgang = 2147483647; },
         "Der Jahrgang 2147483647 ist kein mögliches Geburtsjahr (1900 bis 2026)."},
        {"NegativeBirthYear", [](StammdatenSatz &r) { r.TN_Jahrgang = -1; },
         "Der Jahrgang -1 ist kein mögliches Geburtsjahr (1900 bis 2026)."},
        {"NulAsSex", [](StammdatenSatz &r) { r.TN_Geschlecht = QString(QChar(0)); },
         "Das Feld \"Geschlecht\" enthält ein Steuerzeichen."},
        {"NulInsideAText",
         [](StammdatenSatz &r) { r.TN_Ort = QStringLiteral("Buch") + QChar(0) + QStringLiteral("holz"); },
         "Das Feld \"Ort\" enthält ein Steuerzeichen."},
        {"ClubNumberBeyondItsColumn", [](StammdatenSatz &r) { r.VE_Nummer = 70000; },
         "Der Wert 70000 im Feld \"Vereinsnummer\" liegt außerhalb des zulässigen Bereichs (-32768 bis 32767)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StammdatenSatz bad = person("Brandt", "SV Fehler");
        c.damage(bad);
        ScriptedUiGuard ui;
        TestDatabase target(TestDatabase::Schema::Upgraded);
        TempFolder exchange;
        writeExchangeFile(exchange, kParticipantsFile,
                          person("Albers").toBytes() + bad.toBytes() + person("Carstens").toBytes());

        EXPECT_EQ(importLines(ExchangeKind::Teilnehmer, exchange.path()),
                  (QStringList{
                      QString::fromUtf8(named) + QString::fromUtf8(c.line),
                      closingLine("-E-", "Import der Datei Teilnehmer.exp", "mit abgewiesenen Datensätzen", 3, 2, 1)}));
        EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 2);
        EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname = 'Brandt'"), 0);
        // This club occurs only in the damaged record, so a row here would mean that part of a
        // refused record was stored.
        EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein WHERE VE_Name = 'SV Fehler'"), 0);
        EXPECT_TRUE(ui->shown().empty());
    }
}

// All complaints about a record are gathered in one line, and a record with two blank fields
// counts as one refusal. Where a name is missing, the line says "(ohne Namen)" in its place.
TEST(StammdatenImport, BlankNamesAreRefusedWithTheRecordNamedAsFarAsItCan)
{
    StammdatenSatz nameless = person("");
    nameless.TN_Zuname.clear();
    StammdatenSatz clubless = person("Brandt", "");
    StammdatenSatz blankClub;
    // A record for a club alone may stand in a participant file. Its line then names no
    // participant, only the club.
    blankClub.setClubOnly();

    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    const int clubs = countOf(target.db(), "SELECT COUNT(*) FROM Verein");
    TempFolder exchange;
    writeExchangeFile(exchange, kParticipantsFile, nameless.toBytes() + clubless.toBytes() + blankClub.toBytes());

    EXPECT_EQ(
        importLines(ExchangeKind::Teilnehmer, exchange.path()),
        (QStringList{QStringLiteral("-E- Datensatz 1, Teilnehmer (ohne Namen), Verein LG Nordheide: Das Feld "
                                    "\"Name\" ist leer. Das Feld \"Vorname\" ist leer."),
                     QStringLiteral("-E- Datensatz 2, Teilnehmer Brandt, Jan, Verein (ohne Namen): Das Feld "
                                    "\"Vereinsname\" ist leer."),
                     QStringLiteral("-E- Datensatz 3, Verein (ohne Namen): Das Feld \"Vereinsname\" ist leer."),
                     closingLine("-E-", "Import der Datei Teilnehmer.exp", "mit abgewiesenen Datensätzen", 3, 0, 3)}));
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 0);
    // The first record has a sound club, LG Nordheide, and even that one is not added, because its
    // record is refused.
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein"), clubs);
}

// A record the database refuses after its club was booked: the line names it,
// its club goes back with it, and the next record is booked.
TEST(StammdatenImport, ARecordTheDatabaseRefusesTakesItsClubBack)
{
    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    // RAISE(IGNORE) skips the insert without an SQL error, so the import has to notice that no row
    // was added. The trigger is temporary and does not outlive the connection.
    target->execute(QStringLiteral("CREATE TEMP TRIGGER refuse_albers BEFORE INSERT ON Teilnehmer "
                                   "WHEN NEW.TN_Vorname = 'Albers' BEGIN SELECT RAISE(IGNORE); END"));
    TempFolder exchange;
    // Each record brings a club of its own, so it shows separately which club was taken back and
    // which was kept.
    writeExchangeFile(exchange, kParticipantsFile,
                      person("Albers", "SV Neu").toBytes() + person("Brandt", "SV Alt").toBytes());

    EXPECT_EQ(
        importLines(ExchangeKind::Teilnehmer, exchange.path()),
        (QStringList{QStringLiteral("-E- Datensatz 1, Teilnehmer Albers, Jan, Verein SV Neu: Kann Teilnehmer: "
                                    "Albers,Jan nicht einfügen!"),
                     closingLine("-E-", "Import der Datei Teilnehmer.exp", "mit abgewiesenen Datensätzen", 2, 1, 1)}));
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein WHERE VE_Name = 'SV Neu'"), 0);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer t INNER JOIN Verein v ON t.VE_REF = v.VE_REF "
                                   "WHERE t.TN_Vorname = 'Brandt' AND v.VE_Name = 'SV Alt'"),
              1);
    EXPECT_TRUE(ui->shown().empty());
}

// A failure that is no fault of the record ends the import once: one line,
// nothing booked, not one line per record.
TEST(StammdatenImport, AFailureOfTheDatabaseEndsTheImportAndBooksNothing)
{
    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    // RAISE(ABORT) makes the insert fail with an SQL error, unlike RAISE(IGNORE), which skips it
    // silently. An SQL error ends the whole import, while a silent skip refuses only the one
    // record.
    target->execute(QStringLiteral("CREATE TEMP TRIGGER broken BEFORE INSERT ON Teilnehmer "
                                   "WHEN NEW.TN_Vorname = 'Carstens' BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    TempFolder exchange;
    writeExchangeFile(exchange, kParticipantsFile,
                      person("Albers").toBytes() + person("Carstens").toBytes() + person("Dahl").toBytes());

    const QStringList lines = importLines(ExchangeKind::Teilnehmer, exchange.path());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-E- Fehler beim Import der Datei Teilnehmer.exp !!! Fehler: ")))
        << lines[0].toStdString();
    // Albers and Carstens were read, Dahl was not reached. Nothing counts as booked, because the
    // booking of Albers is rolled back, and nothing as refused, because the fault does not lie in
    // a record.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Datensätze: 2 gelesen, 0 gebucht, 0 abgewiesen.")))
        << lines[0].toStdString();
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 0);
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Verein WHERE VE_Name = 'LG Nordheide'"), 0);
    // The import must not leave a transaction open after the failure, or later changes would end
    // up inside it.
    EXPECT_EQ(target->transactionDepth(), 0);
    EXPECT_TRUE(ui->shown().empty());
}

// A thousand damaged records: a thousand lines, not one dialog (an unscripted
// dialog would fail the test).
TEST(StammdatenImport, AThousandRefusedRecordsOpenNoDialog)
{
    QByteArray stream;
    for (int i = 0; i < 1000; ++i) {
        StammdatenSatz r = person("Brandt");
        r.TN_Geschlecht = QString(QChar(0));
        stream += r.toBytes();
    }
    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    TempFolder exchange;
    writeExchangeFile(exchange, kParticipantsFile, stream);

    const QStringList lines = importLines(ExchangeKind::Teilnehmer, exchange.path());
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_EQ(lines[999], QStringLiteral("-E- Datensatz 1000, Teilnehmer Brandt, Jan, Verein LG Nordheide: Das Feld "
                                         "\"Geschlecht\" enthält ein Steuerzeichen."));
    EXPECT_EQ(lines.last(),
              closingLine("-E-", "Import der Datei Teilnehmer.exp", "mit abgewiesenen Datensätzen", 1000, 0, 1000));
    EXPECT_EQ(countOf(target.db(), "SELECT COUNT(*) FROM Teilnehmer"), 0);
    EXPECT_TRUE(ui->shown().empty());
}

// The window's log takes the refusals as red rows below the lines of earlier
// imports, and no dialog opens.
TEST(StammdatenImport, TheWindowLogsRefusalsInRedWithoutADialog)
{
    StammdatenSatz bad = person("Brandt");
    bad.TN_Jahrgang = -1;
    ScriptedUiGuard ui;
    TestDatabase target(TestDatabase::Schema::Upgraded);
    TempFolder exchange;
    writeExchangeFile(exchange, kParticipantsFile, person("Albers").toBytes() + bad.toBytes());

    // No kind of data is chosen here, so the test relies on the window starting out with the
    // participants.
    auto *window = new frmDatabaseImport;
    control<QLineEdit>(window, QStringLiteral("Dir1"))->setText(exchange.path());
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    press(window, QStringLiteral("cmdImport"));
    // The second run appends to the log. Albers is then found and counts as booked again, so both
    // runs give the same two lines.
    press(window, QStringLiteral("cmdImport"));

    ASSERT_EQ(log->rowCount(), 4);
    // Rows 0 and 2 are the refusals of the two runs, rows 1 and 3 their summaries.
    for (int row : {0, 2})
        EXPECT_TRUE(log->cellText(row, 0).startsWith(QStringLiteral("-E- Datensatz 2, Teilnehmer Brandt, Jan")));
    EXPECT_EQ(log->cellText(3, 0),
              closingLine("-E-", "Import der Datei Teilnehmer.exp", "mit abgewiesenen Datensätzen", 2, 1, 1));
    // The summaries are red as well, because a run with a refusal ends in a line marked "-E-".
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(log->rowStyle(row), QStringLiteral("Red")) << row;
    // The counter shows the records read in the last run, the refused one included, and does not
    // add up over both runs.
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtCounter"))->text(), QStringLiteral("2"));
    EXPECT_TRUE(ui->shown().empty());
    delete window;
}

#include "csvtesting.h"
#include "export/csvlistfile.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "support/LockedPath.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

const QString kOverwrite = QStringLiteral("Es gibt schon ein CSV File!");
const QString kNotWritten = QStringLiteral("konnte nicht geschrieben werden");
const QString kUtf8Said = QStringLiteral("wurde in UTF-8 (mit Byte-Order-Mark) geschrieben");

class CsvFile : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("liste.csv")); }

    // A new file written whole with the given lines.
    QByteArray written(const std::vector<QStringList> &lines)
    {
        QFile::remove(path());
        CsvListFile file;
        EXPECT_TRUE(file.CSV_OpenFile(path()));
        for (const QStringList &line : lines)
            file.CSV_WriteLine(line);
        file.CSV_CloseFile();
        return readAll(path());
    }

    TempFolder folder;
    ScriptedUiGuard ui;
};

// Values a club or name may hold: the separator, quotes, line breaks, the euro
// sign (one byte in Windows-1252), a question mark.
const QStringList kAwkwardCells{QStringLiteral("LG Nordheide"),  QStringLiteral("Müller; Söhne"),
                                QStringLiteral("Der \"Blitz\""), QStringLiteral("zwei\r\nZeilen"),
                                QStringLiteral("nur\nLF"),       QStringLiteral("5 €"),
                                QStringLiteral("Wer?"),          QStringLiteral("a | b"),
                                QStringLiteral("Tab\there"),     QString()};

} // namespace

// Each separator exactly as stored; a cell is quoted only when it holds the
// separator, a quote or a line break, and a standard reader gets every cell
// back. Every cell fits Windows-1252: the file is written in it, nothing said.
TEST_F(CsvFile, SeparatorsAndQuotingByteForByte)
{
    const struct {
        const char *separator; // nullptr: no key, ";"
        QByteArray bytes;
    } cases[] = {
        {nullptr, "LG Nordheide;\"M\xFCller; S\xF6hne\";\"Der \"\"Blitz\"\"\";\"zwei\r\nZeilen\";\"nur\nLF\";5 \x80;"
                  "Wer?;a | b;Tab\there;\r\n"},
        {"",
         "LG NordheideM\xFCller; S\xF6hne\"Der \"\"Blitz\"\"\"\"zwei\r\nZeilen\"\"nur\nLF\"5 \x80Wer?a | bTab\there"
         "\r\n"},
        {" | ",
         "LG Nordheide | M\xFCller; S\xF6hne | \"Der \"\"Blitz\"\"\" | \"zwei\r\nZeilen\" | \"nur\nLF\" | 5 \x80 | "
         "Wer? | \"a | b\" | Tab\there | \r\n"},
        {"\t", "LG Nordheide\tM\xFCller; S\xF6hne\t\"Der \"\"Blitz\"\"\"\t\"zwei\r\nZeilen\"\t\"nur\nLF\"\t5 \x80\t"
               "Wer?\ta | b\t\"Tab\there\"\t\r\n"},
        {",", "LG Nordheide,M\xFCller; S\xF6hne,\"Der \"\"Blitz\"\"\",\"zwei\r\nZeilen\",\"nur\nLF\",5 \x80,Wer?,"
              "a | b,Tab\there,\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.separator ? c.separator : "(none)");
        settings::DeleteSetting(appTitle(), kCsvListsSection, kFieldSeparatorKeyName);
        if (c.separator)
            storeCsv(kFieldSeparatorKeyName, QString::fromUtf8(c.separator));
        const QByteArray bytes = written({kAwkwardCells});
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_TRUE(ui->shown().empty());
        const QString separator = c.separator ? QString::fromUtf8(c.separator) : QStringLiteral(";");
        if (separator.isEmpty())
            continue;
        QStringList expected = kAwkwardCells;
        expected[6] = QStringLiteral("Wer?"); // what the code page can hold
        EXPECT_EQ(csvRecords(bytes, separator), std::vector<QStringList>{expected});
    }
}

// " | " stands between the cells: a cell holding it is quoted, one holding a
// lone "|" is not.
TEST_F(CsvFile, ASeparatorOfSeveralCharactersIsFoundWhole)
{
    storeCsv(kFieldSeparatorKeyName, QStringLiteral(" | "));
    const QByteArray bytes = written({{QStringLiteral("a|b"), QStringLiteral("c | d"), QStringLiteral(" |")}});
    EXPECT_EQ(bytes, QByteArray("a|b | \"c | d\" |  |\r\n"));
    EXPECT_EQ(csvRecords(bytes, QStringLiteral(" | ")),
              (std::vector<QStringList>{{QStringLiteral("a|b"), QStringLiteral("c | d"), QStringLiteral(" |")}}));
}

// The heading flag as the settings dialog stores it, and the words; anything
// else is off. Read at every open.
TEST_F(CsvFile, TheHeadingFlagIsReadAtEachOpen)
{
    const struct {
        const char *stored; // nullptr: no key
        bool on;
    } cases[] = {{nullptr, false}, {"-1", true},   {"0", false},  {"True", true},
                 {"False", false}, {"true", true}, {"ja", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        settings::DeleteSetting(appTitle(), kCsvListsSection, kHeadingKeyName);
        if (c.stored)
            storeCsv(kHeadingKeyName, QString::fromUtf8(c.stored));
        QFile::remove(path());
        CsvListFile file;
        ASSERT_TRUE(file.CSV_OpenFile(path()));
        EXPECT_EQ(file.heading(), c.on);
    }
}

// No: the old file stays byte for byte and nothing more is said. Yes: the new
// file holds only the new lines. The question names the file's date in the
// fixed form.
TEST_F(CsvFile, AnExistingFileIsReplacedOnlyOnYes)
{
    writePlain(path(), "alt\r\n");
    ui->answerMessage(ui::No, kOverwrite);
    CsvListFile declined;
    EXPECT_FALSE(declined.CSV_OpenFile(path()));
    EXPECT_FALSE(declined.isOpen());
    EXPECT_EQ(readAll(path()), QByteArray("alt\r\n"));
    ASSERT_EQ(ui->shown().size(), 1u);
    const QString date = QFileInfo(path()).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    EXPECT_EQ(ui->shown()[0].text,
              QStringLiteral("Es gibt schon ein CSV File!\rSoll das File überschrieben werden?\r\rErstellungsdatum: ") +
                  date);

    ui->answerMessage(ui::Yes, kOverwrite);
    CsvListFile file;
    ASSERT_TRUE(file.CSV_OpenFile(path()));
    file.CSV_WriteLine({QStringLiteral("neu")});
    EXPECT_EQ(readAll(path()), QByteArray("alt\r\n")); // nothing before the close
    file.CSV_CloseFile();
    EXPECT_EQ(readAll(path()), QByteArray("neu\r\n"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A folder that takes no file: its German reason, false, no file; a target
// that turns read-only before the close: the close throws the reason, the old
// file stays and no temporary file is left.
TEST_F(CsvFile, FailuresKeepTheOldFileAndSayWhy)
{
    {
        const LockedPath lock(folder.path());
        if (!lock.locked())
            GTEST_SKIP() << "the folder cannot be locked here";
        ui->answerMessage(ui::Ok, kNotWritten);
        CsvListFile file;
        EXPECT_FALSE(file.CSV_OpenFile(path()));
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(ui->allAnswersUsed());
    }

    writePlain(path(), "alt");
    ui->answerMessage(ui::Yes, kOverwrite);
    CsvListFile file;
    ASSERT_TRUE(file.CSV_OpenFile(path()));
    file.CSV_WriteLine({QStringLiteral("neu")});
    {
        const LockedPath lock(path());
        if (!lock.locked())
            GTEST_SKIP() << "the file cannot be locked here";
        try {
            file.CSV_CloseFile();
            ADD_FAILURE() << "the close did not fail";
        } catch (const AppError &error) {
            EXPECT_TRUE(error.description.contains(kNotWritten)) << error.description.toStdString();
        }
    }
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.csv")});
}

// A long list goes to the file in pieces and arrives whole.
TEST_F(CsvFile, ManyLinesArriveWhole)
{
    std::vector<QStringList> lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back({QString::number(i), QStringLiteral("Name, Vorname")});
    const std::vector<QStringList> read = csvRecords(written(lines), QStringLiteral(";"));
    ASSERT_EQ(read.size(), lines.size());
    EXPECT_EQ(read.back(), lines.back());
}

// A letter Windows-1252 lacks anywhere, in a cell or in the separator, turns
// the whole file, the lines before it too, into UTF-8 behind a byte-order
// mark: each cell reads back as it was written, and the close says the code
// once. Nothing is taken for a separator of "?".
TEST_F(CsvFile, ALetterWindows1252LacksTurnsTheWholeFileIntoUtf8AndIsSaid)
{
    const std::vector<QStringList> lines{
        {QStringLiteral("Müller, Jürgen"), QStringLiteral("TSV Süderbrarup"), QStringLiteral("5 €")},
        {QStringLiteral("Jurković, Ivan"), QStringLiteral("NK Đakovo"), QStringLiteral("Wer?")},
        {QStringLiteral("Işık, Ayşe"), QStringLiteral("Kocaeli Büyükşehir; Spor"), QStringLiteral("Ωmega 😀")},
        {QStringLiteral("Dąbrowski, Łukasz"), QStringLiteral("AZS Łódź"), QString()},
        {QStringLiteral("Žukauskas, Rūta"), QStringLiteral("Kauno „Žalgiris“"), QStringLiteral("zwei\r\nZeilen")},
    };
    const struct {
        const char *separator;
        QByteArray bytes; // empty: read back only
    } cases[] = {
        {";", "\xEF\xBB\xBF"
              "M\xC3\xBCller, J\xC3\xBCrgen;TSV S\xC3\xBC"
              "derbrarup;5 \xE2\x82\xAC\r\n"
              "Jurkovi\xC4\x87, Ivan;NK \xC4\x90"
              "akovo;Wer?\r\n"
              "I\xC5\x9F\xC4\xB1k, Ay\xC5\x9F"
              "e;\"Kocaeli B\xC3\xBCy\xC3\xBCk\xC5\x9F"
              "ehir; Spor\";\xCE\xA9mega \xF0\x9F\x98\x80\r\n"
              "D\xC4\x85"
              "browski, \xC5\x81ukasz;AZS \xC5\x81\xC3\xB3"
              "d\xC5\xBA;\r\n"
              "\xC5\xBDukauskas, R\xC5\xAB"
              "ta;Kauno \xE2\x80\x9E\xC5\xBD"
              "algiris\xE2\x80\x9C;\"zwei\r\nZeilen\"\r\n"},
        {"?", {}},
        {" | ", {}},
        {"\t", {}},
    };
    const auto saidOnce = [&](std::size_t before) {
        ASSERT_EQ(ui->shown().size(), before + 1);
        EXPECT_EQ(ui->shown().back().text, files::utf8FileNote(path()));
        EXPECT_EQ(ui->shown().back().style, ui::Information);
        EXPECT_TRUE(ui->allAnswersUsed());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.separator);
        const std::size_t before = ui->shown().size();
        ui->answerMessage(ui::Ok, kUtf8Said);
        const QString separator = QString::fromUtf8(c.separator);
        storeCsv(kFieldSeparatorKeyName, separator);
        const QByteArray bytes = written(lines);
        EXPECT_TRUE(bytes.startsWith(files::kUtf8Mark));
        if (!c.bytes.isEmpty())
            EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(csvRecords(bytes, separator), lines);
        saidOnce(before);
    }

    // A separator the code page lacks turns a file of German names.
    std::size_t before = ui->shown().size();
    ui->answerMessage(ui::Ok, kUtf8Said);
    storeCsv(kFieldSeparatorKeyName, QStringLiteral(" → "));
    EXPECT_EQ(written({{QStringLiteral("Müller"), QStringLiteral("Süd")}}),
              QByteArray("\xEF\xBB\xBFM\xC3\xBCller \xE2\x86\x92 S\xC3\xBC"
                         "d\r\n"));
    saidOnce(before);

    // The turn after many lines of Windows-1252 takes them along.
    before = ui->shown().size();
    ui->answerMessage(ui::Ok, kUtf8Said);
    storeCsv(kFieldSeparatorKeyName, QStringLiteral(";"));
    std::vector<QStringList> many(20000, {QStringLiteral("Müller"), QStringLiteral("TV Südstadt")});
    many.push_back({QStringLiteral("Jurković"), QStringLiteral("NK Đakovo")});
    const QByteArray bytes = written(many);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFM\xC3\xBCller;TV S\xC3\xBC"));
    EXPECT_EQ(csvRecords(bytes, QStringLiteral(";")), many);
    saidOnce(before);
}

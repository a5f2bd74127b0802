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
// sign (one byte in Windows-1252) and characters the code page lacks.
const QStringList kAwkwardCells{QStringLiteral("LG Nordheide"),  QStringLiteral("Müller; Söhne"),
                                QStringLiteral("Der \"Blitz\""), QStringLiteral("zwei\r\nZeilen"),
                                QStringLiteral("nur\nLF"),       QStringLiteral("5 €"),
                                QStringLiteral("Ωmega 😀"),       QStringLiteral("a | b"),
                                QStringLiteral("Tab\there"),     QString()};

} // namespace

// Each separator exactly as stored; a cell is quoted only when it holds the
// separator, a quote or a line break, and a standard reader gets every cell back.
TEST_F(CsvFile, SeparatorsAndQuotingByteForByte)
{
    const struct {
        const char *separator; // nullptr: no key, ";"
        QByteArray bytes;
    } cases[] = {
        {nullptr, "LG Nordheide;\"M\xFCller; S\xF6hne\";\"Der \"\"Blitz\"\"\";\"zwei\r\nZeilen\";\"nur\nLF\";5 \x80;"
                  "?mega ?;a | b;Tab\there;\r\n"},
        {"",
         "LG NordheideM\xFCller; S\xF6hne\"Der \"\"Blitz\"\"\"\"zwei\r\nZeilen\"\"nur\nLF\"5 \x80?mega ?a | bTab\there"
         "\r\n"},
        {" | ",
         "LG Nordheide | M\xFCller; S\xF6hne | \"Der \"\"Blitz\"\"\" | \"zwei\r\nZeilen\" | \"nur\nLF\" | 5 \x80 | "
         "?mega ? | \"a | b\" | Tab\there | \r\n"},
        {"\t", "LG Nordheide\tM\xFCller; S\xF6hne\t\"Der \"\"Blitz\"\"\"\t\"zwei\r\nZeilen\"\t\"nur\nLF\"\t5 \x80\t"
               "?mega ?\ta | b\t\"Tab\there\"\t\r\n"},
        {",", "LG Nordheide,M\xFCller; S\xF6hne,\"Der \"\"Blitz\"\"\",\"zwei\r\nZeilen\",\"nur\nLF\",5 \x80,?mega ?,"
              "a | b,Tab\there,\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.separator ? c.separator : "(none)");
        settings::DeleteSetting(appTitle(), kCsvListsSection, kFieldSeparatorKeyName);
        if (c.separator)
            storeCsv(kFieldSeparatorKeyName, QString::fromUtf8(c.separator));
        const QByteArray bytes = written({kAwkwardCells});
        EXPECT_EQ(bytes, c.bytes);
        const QString separator = c.separator ? QString::fromUtf8(c.separator) : QStringLiteral(";");
        if (separator.isEmpty())
            continue;
        QStringList expected = kAwkwardCells;
        expected[6] = QStringLiteral("?mega ?"); // what the code page can hold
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

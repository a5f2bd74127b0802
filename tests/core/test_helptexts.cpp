/*
 * Checks loading the help file into a table of numbered topics and looking topics up by number or
 * text. Each test writes its own Hilfe.txt into a temporary program folder, calls HLP_LoadHilfe
 * and then reads the table or asks HLP_GetHilfeText. The table and the program folder outlast a
 * single test, so the fixture resets both. The last test loads the real file from the resources
 * folder instead.
 */
#include "core/helptexts.h"
#include "core/programfolder.h"
#include "platform/base/AppError.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class HelpTexts : public ::testing::Test {
protected:
    // Must come before HLP_LoadHilfe, which looks for Hilfe.txt in the program folder.
    void SetUp() override { setProgramFolder(folder.path()); }
    void TearDown() override
    {
        setProgramFolder(QString());
        loadHelpFile(QString()); // leaves the table empty for the next test
    }
    void writeHelp(const QByteArray &bytes)
    {
        // WriteOnly truncates, so a second call replaces the file. The file is closed when f goes
        // out of scope, so its bytes are on disk before a test loads it. A failed ASSERT here
        // leaves only this helper, not the test.
        QFile f(folder.file(QStringLiteral("Hilfe.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList topics() const
    {
        // Number and text are joined as "2=Dritte Zeile\r\n", so one list comparison covers count,
        // order, numbers and texts.
        QStringList out;
        for (const HelpTopic &t : helpTopics())
            out << QStringLiteral("%1=%2").arg(t.number).arg(t.text);
        return out;
    }
    TempFolder folder;
};

} // namespace

TEST_F(HelpTexts, SixLineFileGivesTwoTrimmedTopics)
{
    // The line with the semicolon is a comment and disappears. Blanks around a line are cut, and
    // each line ends in CR LF again, the last one too.
    writeHelp("; Hilfetexte\r\n#1\r\nErste Zeile\r\n   Zweite Zeile  \r\n#2\r\nDritte Zeile\r\n");
    ScriptedUiGuard ui;
    HLP_LoadHilfe();
    EXPECT_EQ(topics(),
              (QStringList{QStringLiteral("1=Erste Zeile\r\nZweite Zeile\r\n"), QStringLiteral("2=Dritte Zeile\r\n")}));
    EXPECT_EQ(HLP_GetHilfeText(2), QStringLiteral("Dritte Zeile\r\n")); // the last topic is found
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(HelpTexts, MarkerRulesOfTheFileFormat)
{
    struct Case {
        const char *name;
        QByteArray file;
        QStringList topics;
    };
    // Byte values such as \xFC are the file's Windows-1252 characters, while the expected texts
    // are Unicode. The literal is split after "Einger\xFC" because the c that follows would
    // otherwise be read as a further hex digit.
    const Case cases[] = {
        {"lines before the first marker belong to the first topic",
         "Vorab\n#5\nText\n",
         {QStringLiteral("5=Vorab\r\nText\r\n")}},
        {"a repeated marker continues its topic",
         "#3\na\n#3\nb\n#4\nc\n",
         {QStringLiteral("3=a\r\nb\r\n"), QStringLiteral("4=c\r\n")}},
        {"#0 closes a topic, its lines join the next",
         "#3\na\n#0\nlose\n#4\nc\n",
         {QStringLiteral("3=a\r\n"), QStringLiteral("4=lose\r\nc\r\n")}},
        {"a number coming back is a second record",
         "#3\na\n#4\nb\n#3\nc\n",
         {QStringLiteral("3=a\r\n"), QStringLiteral("4=b\r\n"), QStringLiteral("3=c\r\n")}},
        {"empty lines are text, tabs are kept",
         "#7\n\tEinger\xFC"
         "ckt\n\nEnde",
         {QStringLiteral("7=\tEingerückt\r\n\r\nEnde\r\n")}},
        {"lone CR line ends", "#8\rZeile\rZwei\r", {QStringLiteral("8=Zeile\r\nZwei\r\n")}},
        {"Windows-1252 text",
         "#9\n\xC4nderungen f\xFCr L\xE4ufe \x80\n",
         {QStringLiteral("9=Änderungen für Läufe €\r\n")}},
        {"a marker without number is skipped", "#2\na\n#xy\nb\n", {QStringLiteral("2=a\r\nb\r\n")}},
        {"only comments", "; nichts\n; mehr\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeHelp(c.file);
        // Each load must replace the topics of the case before; the last case, with comments only,
        // has to end with an empty table.
        HLP_LoadHilfe();
        EXPECT_EQ(topics(), c.topics);
    }
}

TEST_F(HelpTexts, LookUpByNumberOrText)
{
    // 40010 comes back after another topic and so makes a second record, which a look-up by number
    // does not reach.
    writeHelp("#40010\nVeranstaltungen\n#40020\nL\xE4ufe\n#40010\nzweiter Satz\n");
    HLP_LoadHilfe();
    EXPECT_EQ(HLP_GetHilfeText(40010), QStringLiteral("Veranstaltungen\r\n")); // the first record wins
    EXPECT_EQ(HLP_GetHilfeText(QStringLiteral("40020")), QStringLiteral("Läufe\r\n"));
    EXPECT_EQ(HLP_GetHilfeText(12345), QStringLiteral("Keine Hilfe vorhanden!"));
    EXPECT_EQ(HLP_GetHilfeText(0), QStringLiteral("Keine Hilfe vorhanden!"));
    EXPECT_EQ(HLP_GetHilfeText(QStringLiteral("0")), QStringLiteral("Keine Hilfe vorhanden!"));
    // Text that is no number is an error, unlike a number without a topic, which gives the
    // standard sentence.
    EXPECT_THROW(HLP_GetHilfeText(QStringLiteral("abc")), AppError);
    EXPECT_THROW(HLP_GetHilfeText(QString()), AppError);
}

TEST_F(HelpTexts, MissingFileIsSaidOnceAndEveryLookUpFails)
{
    ScriptedUiGuard ui;
    // No file was written, so the load reports it; the answer has to be scripted before the load
    // runs.
    ui->answerMessage(ui::Ok, QStringLiteral("Hilfe.txt nicht gefunden!"));
    HLP_LoadHilfe();
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].style, ui::Information);
    EXPECT_THROW(HLP_GetHilfeText(1), AppError);
    // With a loaded file 0 gives the standard sentence; after a failed load even this look-up
    // throws.
    EXPECT_THROW(HLP_GetHilfeText(0), AppError);
}

TEST_F(HelpTexts, EmptyFileLoadsNothingSilently)
{
    // A topic is loaded first, so the empty table below shows that the empty file cleared it.
    writeHelp("#1\nalt\n");
    HLP_LoadHilfe();
    writeHelp(QByteArray());
    ScriptedUiGuard ui;
    HLP_LoadHilfe();
    EXPECT_TRUE(helpTopics().empty());
    EXPECT_TRUE(ui->shown().empty());
}

TEST_F(HelpTexts, ShippedHelpFileHasTopicsForTheWindows)
{
    // The resources folder: named by the environment, else found above the test program.
    QString resources = qEnvironmentVariable("MERIX_RESOURCE_DIR");
    // Climbs from the test program's folder towards the root until a parent holds
    // resources/Hilfe.txt. A folder from the environment skips the loop, and a failing cdUp ends
    // it with the path still empty, which the assertion below reports.
    for (QDir dir(QCoreApplication::applicationDirPath()); resources.isEmpty();) {
        if (dir.exists(QStringLiteral("resources/Hilfe.txt")))
            resources = dir.filePath(QStringLiteral("resources"));
        else if (!dir.cdUp())
            break;
    }
    ASSERT_FALSE(resources.isEmpty()) << "resources folder not found";
    // Replaces the temporary folder set by the fixture, which holds no help file in this test.
    setProgramFolder(resources);
    HLP_LoadHilfe();
    // Every window the menu opens, the error dialog, and the database chooser (1).
    for (int topic : {1,     10030, 10040, 20030, 20040, 20050, 30011, 30012, 30015, 30020,  40010, 40020, 40030,
                      40040, 40050, 40060, 40070, 40090, 40100, 40110, 40120, 40130, 50010,  50020, 50030, 50040,
                      50070, 70010, 70020, 80010, 80020, 80030, 80040, 80050, 80060, 100010, 99001}) {
        SCOPED_TRACE(topic);
        const QString text = HLP_GetHilfeText(topic);
        EXPECT_NE(text, QStringLiteral("Keine Hilfe vorhanden!"));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    }
}

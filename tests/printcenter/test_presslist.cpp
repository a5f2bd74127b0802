#include "platform/base/userfolders.h"
#include "printcenter/presslist.h"
#include "printcentertesting.h"

#include "platform/base/codec1252.h"
#include "support/LockedPath.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Presseliste gefunden!");
const QString kNotWritten = QStringLiteral("Presseliste konnte nicht erstellt werden!");
const QString kOverwrite = QStringLiteral("Es gibt schon ein Datei mit diesem Namen!!!");

// The press page's filter: an association and the reference club number.
ListFilter pressFilter(const QString &association, const QString &refClubNumber = QString())
{
    ListFilter filter;
    filter.association = association;
    filter.refClubNumber = refClubNumber;
    return filter;
}

// The file's lines without their CR LF, read as Windows-1252.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = files::fromWindows1252(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The race-day file (race 1 "10 km" of event 1: class M30 with Fuchs 1 s,
// Albers 40:00, Carstens 41:40; class W30 with Brandt 45:00) and a folder for
// the files.
class PressListTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("Presse.txt")) const { return folder.file(name); }

    // The finish list of race 1 for all classes, without filter.
    bool finishList(qint32 count, const QString &association = QStringLiteral("-"))
    {
        return PL_SavePresseliste(1, QStringLiteral("-"), pressFilter(association, QStringLiteral("2101")), path(),
                                  count);
    }
    bool finishListTo(const QString &file)
    {
        return PL_SavePresseliste(1, QStringLiteral("-"), pressFilter(QStringLiteral("-")), file, 10);
    }
    // The places written, in line order.
    QStringList placesIn(const QString &file)
    {
        QStringList places;
        const QStringList lines = linesOf(readAll(file));
        for (qsizetype i = 2; i < lines.size(); ++i)
            places << lines[i].left(5).trimmed();
        return places;
    }
    QStringList namesIn(const QString &file)
    {
        QStringList names;
        const QStringList lines = linesOf(readAll(file));
        for (qsizetype i = 2; i < lines.size(); ++i)
            names << lines[i].mid(6, 30).trimmed();
        return names;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    TempFolder folder;
};

} // namespace

TEST_F(PressListTest, ListByAgeClassIsWrittenByteForByte)
{
    ASSERT_TRUE(PL_SavePresseGesamteinlauf(1, pressFilter(QStringLiteral("-"), QStringLiteral("2101")), path(), 2));
    const QByteArray expected =
        "Stadtlauf - 21244/Buchholz\r\n"
        "M\xE4nner 30 - 10 km Walking\r\n"
        "Platz Name                           Verein                              Zeit        \r\n"
        "    0 Max, Fuchs                     LG Nordheide                        00:00:01    \r\n"
        "    1 Jan, Albers                    LG Nordheide                        00:40:00    \r\n"
        "Frauen 30 - 10 km Lauf\r\n"
        "Platz Name                           Verein                              Zeit        \r\n"
        "    1 Eva, Brandt                    LG Nordheide                        00:45:00    \r\n";
    EXPECT_EQ(readAll(path()), expected);
    EXPECT_TRUE(ui->messages().empty());

    // No count: the title and each class's headings, no participant.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(PL_SavePresseGesamteinlauf(1, pressFilter(QStringLiteral("-"), QStringLiteral("2101")), path(), 0));
    EXPECT_EQ(linesOf(readAll(path())).size(), 1 + 2 + 2);

    // Rows that all fail the filter leave the title alone.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(PL_SavePresseGesamteinlauf(1, pressFilter(QStringLiteral("XYZ"), QStringLiteral("2101")), path(), 10));
    EXPECT_EQ(readAll(path()), QByteArray("Stadtlauf - 21244/Buchholz\r\n"));
}

TEST_F(PressListTest, FinishListShowsStoredPlacesWithoutAssociationAndCountedOnesWithOne)
{
    ASSERT_TRUE(finishList(10));
    const QStringList lines = linesOf(readAll(path()));
    ASSERT_EQ(lines.size(), 2 + 4);
    EXPECT_EQ(lines[0], QStringLiteral("Stadtlauf 12.05.2024"));
    EXPECT_EQ(lines[1], QStringLiteral("Platz Name                           Verein                              "
                                       "Zeit        "));
    // Time order over both classes, each with its stored place.
    EXPECT_EQ(namesIn(path()), (QStringList{QStringLiteral("Max, Fuchs"), QStringLiteral("Jan, Albers"),
                                            QStringLiteral("Ole, Carstens"), QStringLiteral("Eva, Brandt")}));
    EXPECT_EQ(placesIn(path()),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));

    // With an association the places are counted among its finishers per class.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(finishList(10, QStringLiteral("NLV")));
    EXPECT_EQ(namesIn(path()), (QStringList{QStringLiteral("Max, Fuchs"), QStringLiteral("Jan, Albers"),
                                            QStringLiteral("Eva, Brandt")}));
    EXPECT_EQ(placesIn(path()), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));

    // No count: an empty file.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(finishList(0));
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(readAll(path()).size(), 0);

    // The women's classes only.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(PL_SavePresseliste(1, QStringLiteral("w"), pressFilter(QStringLiteral("-")), path(), 10));
    EXPECT_EQ(namesIn(path()), QStringList{QStringLiteral("Eva, Brandt")});
}

TEST_F(PressListTest, ARowOutsideTheRankingCountsTowardsTheFirstN)
{
    file->execute(QStringLiteral("UPDATE Altersklasse SET KL_SortIndex = 150 WHERE KL_REF = 2"));
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 2450000 WHERE WT_REF = 4"));
    ASSERT_TRUE(finishList(3));
    // Fuchs, Albers, (Brandt left out), Carstens beyond the three.
    EXPECT_EQ(namesIn(path()), (QStringList{QStringLiteral("Max, Fuchs"), QStringLiteral("Jan, Albers")}));
}

TEST_F(PressListTest, NamesAndClubsAreCutToTheirColumns)
{
    file->execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name) VALUES (9, 4000, ?)"),
                  {QStringLiteral("Leichtathletik-Gemeinschaft Nordheide 1")});
    file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang,"
                                 " TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (20, ?, 9, ?, 1990, 'w', ' ',"
                                 " ' ')"),
                  {QStringLiteral("Meyer-Hohenstein"), QStringLiteral("Anna-Katharina")});
    file.addEntry({.wt = 20,
                   .la = 1,
                   .kl = 2,
                   .di = 3,
                   .tn = 20,
                   .startNr = 120,
                   .platz = 1,
                   .grossMs = 2000000,
                   .netMs = 2000000});
    ASSERT_TRUE(PL_SavePresseliste(1, QStringLiteral("w"), pressFilter(QStringLiteral("-")), path(), 1));
    const QStringList lines = linesOf(readAll(path()));
    ASSERT_EQ(lines.size(), 3);
    // "Anna-Katharina, Meyer-Hohenstein" is 32 characters, the club 39.
    EXPECT_EQ(lines[2], QStringLiteral("    1 Anna-Katharina, Meyer-Hohenste Leichtathletik-Gemeinschaft Nordhei "
                                       "00:33:20    "));
    EXPECT_EQ(lines[2].size(), 85);
}

TEST_F(PressListTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    writePlain(path(), "alte Liste\r\n");
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ui->answerMessage(ui::No, QStringLiteral("Erstellungsdatum: 02.01.2020 03:04:05"));
    EXPECT_FALSE(finishList(10));
    EXPECT_EQ(readAll(path()), QByteArray("alte Liste\r\n"));
    EXPECT_EQ(QFileInfo(path()).lastModified(), old);
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_TRUE(ui->shown().front().text.startsWith(kOverwrite + QStringLiteral("\rSoll das File überschrieben")));
    EXPECT_EQ(ui->shown().front().style, ui::YesNo | ui::Critical);

    ui->answerMessage(ui::Yes, kOverwrite);
    EXPECT_TRUE(finishList(10));
    EXPECT_TRUE(readAll(path()).startsWith("Stadtlauf 12.05.2024\r\n"));
}

TEST_F(PressListTest, AFileThatCannotBeWrittenKeepsItsOldBytes)
{
    // A missing folder.
    ui->answerMessage(ui::Ok, kNotWritten);
    EXPECT_FALSE(finishListTo(folder.file(QStringLiteral("fehlt/x.txt"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("fehlt"))));

    // A file that may not be written, in a folder that may: it stays as it was.
    {
        const QString readOnly = folder.file(QStringLiteral("schreibgeschützt.txt"));
        writePlain(readOnly, "alt");
        const LockedPath lock(readOnly);
        if (lock.locked()) {
            ui->answerMessage(ui::Yes, kOverwrite);
            ui->answerMessage(ui::Ok, kNotWritten);
            EXPECT_FALSE(finishListTo(readOnly));
            EXPECT_EQ(readAll(readOnly), QByteArray("alt"));
        }
    }

    // A folder that cannot be written: the old file stays as it was.
    const QString locked = folder.file(QStringLiteral("gesperrt"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString target = locked + QStringLiteral("/Presse.txt");
    writePlain(target, "alt");
    const LockedPath lock(locked);
    if (!lock.locked())
        GTEST_SKIP() << "this system lets the test write into any folder";
    ui->answerMessage(ui::Yes, kOverwrite);
    ui->answerMessage(ui::Ok, kNotWritten);
    EXPECT_FALSE(PL_SavePresseGesamteinlauf(1, pressFilter(QStringLiteral("-")), target, 10));
    EXPECT_EQ(readAll(target), QByteArray("alt"));
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Presse.txt")});
}

TEST_F(PressListTest, NoDataTouchesNoFile)
{
    writePlain(path(), "alt");
    // A race without finishers of that sex, and race 0 without a current event.
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(PL_SavePresseliste(2, QStringLiteral("w"), pressFilter(QStringLiteral("-")), path(), 10));
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(PL_SavePresseGesamteinlauf(0, pressFilter(QStringLiteral("-")), path(), 10));
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
}

TEST_F(PressListTest, FrontEndNamesTheFileAfterTheRaceOrAsksForAName)
{
    PressListPage page;
    page.option = 1;
    page.race = 2;
    page.count = QStringLiteral("10");
    page.filter.association = QStringLiteral(" - ");
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Dateinamen für\rdie Presseliste angeben!"));
    EXPECT_FALSE(SavePresseliste(page));
    EXPECT_EQ(page.fileName, QString());

    // Without a name the race's, as a file may carry it, in the documents
    // folder; race 2 has no women, so nothing is written.
    page.raceText = QStringLiteral(" 5/10 km ");
    page.option = 2;
    ui->answerMessage(ui::Ok, kNoData);
    EXPECT_FALSE(SavePresseliste(page));
    EXPECT_EQ(page.fileName, QDir::toNativeSeparators(documentsFile(QStringLiteral("5_10 km.txt"))));

    // N of 0 writes a file without lines; the association loses its blanks.
    page.fileName = path();
    page.option = 0;
    page.count = QStringLiteral("0");
    EXPECT_TRUE(SavePresseliste(page));
    EXPECT_EQ(readAll(path()).size(), 0);
}

// A count that is no number is refused like any number box: a message, no
// file, an existing file untouched; a number with a word behind it counts.
TEST_F(PressListTest, ACountThatIsNoNumberIsRefusedAndWritesNothing)
{
    writePlain(path(), "alte Liste\r\n");
    struct Case {
        const char *count;
        bool refused;
    } cases[] = {{"abc", true}, {"", true}, {" ", true}, {"x10", true}, {"2 Läufer", false}, {"2.5", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        PressListPage page;
        page.option = 0;
        page.race = 1;
        page.fileName = path();
        page.count = QString::fromUtf8(c.count);
        page.filter.association = QStringLiteral("-");
        if (c.refused) {
            ui->answerMessage(ui::Ok, QStringLiteral("Bitte geben Sie eine Zahl ein"));
            EXPECT_FALSE(SavePresseliste(page));
            EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
            EXPECT_EQ(readAll(path()), QByteArray("alte Liste\r\n"));
        } else {
            ui->answerMessage(ui::Yes, kOverwrite);
            EXPECT_TRUE(SavePresseliste(page));
            EXPECT_EQ(linesOf(readAll(path())).size(), 2 + 2) << "the title, the heading and two runners";
            writePlain(path(), "alte Liste\r\n");
        }
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// Choosing an option changes only a proposed name; a name the user typed stays.
TEST(PressListFileName, AnOptionReplacesOnlyAProposedName)
{
    const QString men = QStringLiteral("Presseliste (männlich).txt");
    struct Case {
        const char *current;
        const char *expected; // empty: the documents folder's proposal
    } cases[] = {
        {"", ""},
        {"/daten/presse/Presseliste (Altersklasse).txt", "/daten/presse/Presseliste (männlich).txt"},
        {"D:\\Zeitung\\presseliste (gesamt).txt", "D:\\Zeitung\\Presseliste (männlich).txt"},
        {"/daten/presse/Kreisblatt.txt", "/daten/presse/Kreisblatt.txt"},
        {"/daten/presse/", "/daten/presse/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        const QString expected = *c.expected ? QString::fromUtf8(c.expected) : pressListFileName(1);
        EXPECT_EQ(pressListFileFor(QString::fromUtf8(c.current), 1), expected);
    }
    EXPECT_TRUE(pressListFileName(1).endsWith(men));
}

TEST(PressListCount, ArrowsStepTheCountAndNeverGoBelowOne)
{
    struct Case {
        const char *text;
        const char *up;
        const char *down;
    };
    const Case cases[] = {{"1", "2", "1"},     {"0", "1", "1"},          {"abc", "1", "1"},
                          {"99", "100", "98"}, {"10 Läufer", "11", "9"}, {"2.5", "3.5", "2"}};
    for (const Case &c : cases) {
        EXPECT_EQ(pressListCountUp(QString::fromUtf8(c.text)), QString::fromLatin1(c.up)) << c.text;
        EXPECT_EQ(pressListCountDown(QString::fromUtf8(c.text)), QString::fromLatin1(c.down)) << c.text;
    }
}

TEST_F(PrintWindowTest, PressListPageSetsNameAndCountAndSavesFromItsButton)
{
    TempFolder folder;
    open();
    showPage(4);
    auto *name = control<QLineEdit>(window, QStringLiteral("edtFilename"));
    EXPECT_EQ(name->text(), pressListFileName(3));
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("Presseliste (Altersklasse).txt")));
    control<QRadioButton>(window, QStringLiteral("ssoPresseliste_1"))->click();
    EXPECT_EQ(name->text(), QDir::toNativeSeparators(documentsFile(QStringLiteral("Presseliste (männlich).txt"))));
    // A path the user typed is kept; a proposal in a folder of the user's
    // keeps the folder.
    name->setText(QStringLiteral("/irgendwo/anders.txt"));
    control<QRadioButton>(window, QStringLiteral("ssoPresseliste_2"))->click();
    EXPECT_EQ(name->text(), QStringLiteral("/irgendwo/anders.txt"));
    name->setText(folder.file(QStringLiteral("Presseliste (gesamt).txt")));
    control<QRadioButton>(window, QStringLiteral("ssoPresseliste_3"))->click();
    EXPECT_EQ(name->text(), folder.file(QStringLiteral("Presseliste (Altersklasse).txt")));
    // The men's finish list for the file written below.
    control<QRadioButton>(window, QStringLiteral("ssoPresseliste_1"))->click();

    auto *count = control<QLineEdit>(window, QStringLiteral("edtPresseAnzTn"));
    EXPECT_EQ(count->text(), QStringLiteral("10"));
    // "&Speichern" with a count that is no number: refused, the box to correct.
    count->setText(QStringLiteral("abc"));
    ui->answerMessage(ui::Ok, QStringLiteral("ist keine Zahl!"));
    press(window, QStringLiteral("cmdDrucken_8"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(QFileInfo::exists(name->text()));
    EXPECT_EQ(count->selectedText(), QStringLiteral("abc"));
    press(window, QStringLiteral("UpDown1_Down"));
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    press(window, QStringLiteral("UpDown1_Up"));
    EXPECT_EQ(count->text(), QStringLiteral("2"));

    // The browse button is preset with the real path; a cancel keeps the box.
    name->setText(folder.file(QStringLiteral("a:b&c.txt")));
    ui->answerFile(QString());
    press(window, QStringLiteral("cmdSelSavePath_1"));
    EXPECT_EQ(name->text(), folder.file(QStringLiteral("a:b&c.txt")));
    EXPECT_EQ(ui->shown().back().text, folder.file(QStringLiteral("a_b_c.txt")));
    EXPECT_EQ(ui->shown().back().style, 0); // the writer asks before it replaces
    ui->answerFile(folder.file(QStringLiteral("Zeitung.txt")));
    press(window, QStringLiteral("cmdSelSavePath_1"));
    EXPECT_EQ(name->text(), folder.file(QStringLiteral("Zeitung.txt")));

    press(window, QStringLiteral("cmdDrucken_8"));
    const QStringList lines = linesOf(readAll(folder.file(QStringLiteral("Zeitung.txt"))));
    ASSERT_EQ(lines.size(), 2 + 2);
    EXPECT_EQ(lines[2].mid(6, 30).trimmed(), QStringLiteral("Max, Fuchs"));
    EXPECT_EQ(lines[3].mid(6, 30).trimmed(), QStringLiteral("Jan, Albers"));
    EXPECT_TRUE(window->vsPrinter().isHidden());
    ASSERT_EQ(ui->messages().size(), 1u) << "nothing but the refused count was reported";
    EXPECT_TRUE(ui->messages().front().contains(QStringLiteral("ist keine Zahl!")));
}

// A time booked without its ranking (the live link with no results screen
// open): the output ranks what its event owes before it reads the stored
// places, and no other event; a ranking that fails ends the output with its
// error and writes nothing.
TEST_F(PrintWindowTest, AnOutputRanksTheOwedPlacesBeforeItReadsThem)
{
    TempFolder folder;
    open();
    showPage(4);
    control<QRadioButton>(window, QStringLiteral("ssoPresseliste_1"))->click();
    auto *name = control<QLineEdit>(window, QStringLiteral("edtFilename"));
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 2300000 WHERE WT_REF = 2"));
    // A booking into the other event, which this output does not read.
    file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 2000000 WHERE WT_REF = 9"));
    const QString owed = QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen WHERE VA_REF = ?1");

    file->execute(QStringLiteral("CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                 "BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    name->setText(folder.file(QStringLiteral("Abgebrochen.txt")));
    ui->answerError(QStringLiteral("w"), QStringLiteral("DoPrintOutput"));
    press(window, QStringLiteral("cmdDrucken_8"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(QFileInfo::exists(name->text()));
    EXPECT_EQ(value(file.db(), owed, {1}).toInt(), 1);
    file->execute(QStringLiteral("DROP TRIGGER refuse_place"));

    name->setText(folder.file(QStringLiteral("Zeitung.txt")));
    press(window, QStringLiteral("cmdDrucken_8"));
    const QStringList lines = linesOf(readAll(name->text()));
    ASSERT_EQ(lines.size(), 2 + 3);
    QStringList placed;
    for (qsizetype i = 2; i < lines.size(); ++i)
        placed << lines[i].left(5).trimmed() + QLatin1Char(' ') + lines[i].mid(6, 30).trimmed();
    EXPECT_EQ(placed, (QStringList{"0 Max, Fuchs", "1 Ole, Carstens", "2 Jan, Albers"}));
    EXPECT_EQ(value(file.db(), owed, {1}).toInt(), 0);
    EXPECT_EQ(value(file.db(), owed, {2}).toInt(), 1);
}

/*
 * Checks the fixed-column text files for age classes, disciplines and associations in both
 * directions: saving from the tables, and parsing or importing back. The fixture points the
 * program folder to a temporary folder, where the save and load functions then find their files,
 * and queues the closing message before each call that shows one. Expected contents are spelled
 * out as bytes, because encoding, column widths and line ends are part of the format. The parsing
 * and birth year tests work on values in memory and need no database or folder.
 */
#include "core/programfolder.h"
#include "eventdata/vordefdateien.h"
#include "platform/base/codec1252.h"
#include "platform/widgets/DataCombo.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Written as Windows-1252 bytes, where \xfc is one byte. The association file is expected to begin
// with this same header.
const QByteArray kHeaderClasses = "; -------------------------------------------------------------\r\n"
                                  "; Vordefinitions-Datei f\xfcr den Dialog Verwalten Altersklassen\r\n"
                                  "; In dieser Datei bitte keine TAB-Stops verwenden!\r\n"
                                  "; -------------------------------------------------------------\r\n";
const QByteArray kHeaderDisciplines = "; -------------------------------------------------------------\r\n"
                                      "; Vordefinitions-Datei f\xfcr den Dialog Verwalten Diszipline\r\n"
                                      "; In dieser Datei bitte keine TAB-Stops verwenden!\r\n"
                                      "; -------------------------------------------------------------\r\n";

// Fills up with blanks and also cuts at the width. It counts bytes, which equals characters in
// Windows-1252 but not in UTF-8.
QByteArray padded(const QByteArray &text, int width)
{
    return text.leftJustified(width, ' ', true);
}

// The race day file with a program folder of its own.
class PredefinitionFiles : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(program.path()); }
    // The program folder is a global setting and the temporary folder vanishes with the fixture,
    // so the path is taken back.
    void TearDown() override { setProgramFolder(QString()); }
    QString path(const char *name) { return program.filePath(QString::fromLatin1(name)); }
    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    QTemporaryDir program; // not a TempFolder: the settings stay the fixture's
};

} // namespace

TEST_F(PredefinitionFiles, TheThreeFilesHaveTheirHeaderFixedColumnsWindows1252AndCrLf)
{
    file->execute(QStringLiteral("UPDATE Disziplin SET DI_Besch = 'Läufer 10 km' WHERE DI_REF = 5"));
    // The first description has exactly 40 characters and fits. The second row is too long twice:
    // "WLV-Baden" loses its ninth character, and the description loses " e.V." behind its
    // fortieth.
    file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES "
                                 "('NLV', 'Niedersächsischer Leichtathletik-Verband'), "
                                 "('WLV-Baden', 'Württembergischer Leichtathletik-Verband e.V.')"));
    const QString success = QStringLiteral("Daten erfolgreich in Datei: ");

    ui->answerMessage(ui::Ok, success + path("Klassenliste.txt") + QStringLiteral("\rgespeichert!"));
    KL_SaveVordefDatei(1);
    // By race, then sex, then code; description cut at 25 characters.
    const QByteArray classes = kHeaderClasses + padded("M30", 10) + padded("M\xe4nner 30", 25) + "m\r\n" +
                               padded("W30", 10) + padded("Frauen 30", 25) + "w\r\n" + padded("MHK", 10) +
                               padded("M\xe4nner Hauptklasse", 25) + "m\r\n";
    EXPECT_EQ(readAll(path("Klassenliste.txt")), classes);

    ui->answerMessage(ui::Ok, success + path("Diszipline.txt"));
    // Each discipline line has 8 characters of code and 80 of description, with the blanks at the
    // end kept.
    DI_SaveVordefDatei(2);
    EXPECT_EQ(readAll(path("Diszipline.txt")),
              kHeaderDisciplines + padded("10", 8) + padded("L\xe4ufer 10 km", 80) + "\r\n");

    ui->answerMessage(ui::Ok, success + path("Landesverbaende.txt"));
    LVA_SaveVordefDatei();
    // Codes cut at 8, descriptions at 40 characters.
    EXPECT_EQ(readAll(path("Landesverbaende.txt")), kHeaderClasses +
                                                        "NLV     Nieders\xe4"
                                                        "chsischer Leichtathletik-Verband\r\n" +
                                                        "WLV-Bade" + "W\xfcrttembergischer Leichtathletik-Verband\r\n");
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A description Windows-1252 lacks letters of: the whole file in UTF-8 behind
// a byte-order mark, its columns counted in characters, the code said in the
// closing box; read back, every field is as stored.
TEST_F(PredefinitionFiles, ANameWindows1252LacksTurnsTheFileUtf8AndReadsBackAsStored)
{
    file->execute(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Mężczyźni 30' WHERE KL_REF = 1"));
    file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES "
                                 "('NLV', 'Niedersächsischer Leichtathletik-Verband'), "
                                 "('HAS', 'Hrvatski atletski savez Đakovo-Čakovec')"));
    const QString note = QStringLiteral("\r\rDie Datei \"%1\" wurde in UTF-8 (mit Byte-Order-Mark) geschrieben");

    ui->answerMessage(ui::Ok, QStringLiteral("gespeichert!") + note.arg(path("Klassenliste.txt")));
    KL_SaveVordefDatei(1);
    const QByteArray classes = readAll(path("Klassenliste.txt"));
    EXPECT_TRUE(classes.startsWith("\xEF\xBB\xBF; ----"));
    // Three letters here take two bytes each, so the 25 characters of the column are 28 bytes and
    // padded() needs 25 + 3. The literal is split because a hex escape takes in every hex digit
    // that follows, and "czy" begins with one.
    EXPECT_TRUE(classes.contains(padded("M30", 10) +
                                 padded("M\xC4\x99\xC5\xBC"
                                        "czy\xC5\xBAni 30",
                                        25 + 3) +
                                 "m\r\n"));
    const auto classRows = readVordefFile(VordefKind::Klassen);
    ASSERT_TRUE(classRows.has_value());
    ASSERT_EQ(classRows->size(), 3u);
    // Only code, description and sex are compared: the saved lines end after the sex and carry no
    // ages.
    EXPECT_EQ((*classRows)[0].mid(0, 3),
              (QStringList{QStringLiteral("M30"), QStringLiteral("Mężczyźni 30"), QStringLiteral("m")}));
    EXPECT_EQ((*classRows)[2].mid(0, 2), (QStringList{QStringLiteral("MHK"), QStringLiteral("Männer Hauptklasse")}));

    // The encoding is chosen for each file by its own contents; here the Croatian name brings
    // about UTF-8.
    ui->answerMessage(ui::Ok, note.arg(path("Landesverbaende.txt")));
    LVA_SaveVordefDatei();
    ASSERT_TRUE(readAll(path("Landesverbaende.txt")).startsWith(files::kUtf8Mark));
    // Empties the table, so that the rows counted below can only have come from the file.
    file->execute(QStringLiteral("DELETE FROM Landesverband"));
    EXPECT_EQ(LVA_LoadVordefDatei(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Landesverband WHERE LVA_Kz = 'HAS' AND "
                                   "LVA_Beschreibung = 'Hrvatski atletski savez Đakovo-Čakovec'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Landesverband WHERE LVA_Kz = 'NLV' AND "
                                   "LVA_Beschreibung = 'Niedersächsischer Leichtathletik-Verband'")),
              1);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(PredefinitionFiles, NoRowsOrNoFolderKeepTheOldFile)
{
    // Ages and the comment line make this text unlike anything the save writes, so even a rewrite
    // with the same classes would be noticed.
    writePlain(path("Klassenliste.txt"), "; von Hand\r\nM35      Maenner 35                 m     35  39\r\n");
    ui->answerMessage(ui::Ok, QStringLiteral("bleibt unverändert"));
    // There are no classes for 99: the message says the file stays as it is, and its bytes must be
    // the same.
    KL_SaveVordefDatei(99);
    EXPECT_EQ(readAll(path("Klassenliste.txt")),
              QByteArray("; von Hand\r\nM35      Maenner 35                 m     35  39\r\n"));

    // This folder does not exist. The save has to report that and must not create it.
    setProgramFolder(program.filePath(QStringLiteral("fehlt")));
    ui->answerMessage(ui::Ok, QStringLiteral("Kann Vordef. Datei nicht öffnen!"));
    KL_SaveVordefDatei(1);
    EXPECT_FALSE(QDir(program.filePath(QStringLiteral("fehlt"))).exists());
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST(PredefinitionLines, ReadingTrimsSkipsCommentsAndCutsFromTheTrimmedLine)
{
    // Code in columns 1-9, description 10-34, sex 36, ages 40-42 and 45-47.
    const auto classLine = [](const char *code, const char *description, const char *sex, const char *from,
                              const char *to) {
        // The widths include the gaps: 9 + 26 puts the sex in column 36, 4 more the first age in
        // column 40, and 5 more the second in column 45.
        return padded(code, 9) + padded(description, 26) + padded(sex, 4) + padded(from, 5) + padded(to, 3);
    };
    // Line ends are mixed on purpose of coverage: CR LF, a single LF and a single CR each end a
    // line. Blank lines and comments, even an indented one, give no row, so four rows remain.
    const QByteArray bytes = "; Kommentar\r\n"
                             "\r\n"
                             "   \r\n"
                             "  ;einger\xfc"
                             "ckter Kommentar\r\n" +
                             classLine("M35", "Maenner 35", "M", "35", "39") + " Rest\r\n" + "   " +
                             classLine("W40", "Frauen 40", "W", "40", "44") + "\n" + "MHK      Hauptklasse\r" +
                             "         ohne Kurzzeichen         w\r\n";
    const std::vector<QStringList> rows = parseVordefLines(VordefKind::Klassen, bytes);
    ASSERT_EQ(rows.size(), 4u);
    // Capital M becomes m, and " Rest" behind column 47 is ignored.
    EXPECT_EQ(rows[0], (QStringList{"M35", "Maenner 35", "m", "35", "39"}));
    EXPECT_EQ(rows[1], (QStringList{"W40", "Frauen 40", "w", "40", "44"}));
    // A line that stops early still gives five fields, the missing ones empty, so callers can rely
    // on the count.
    EXPECT_EQ(rows[2], (QStringList{"MHK", "Hauptklasse", "", "", ""}));
    // The leading blanks go first, so the description moves into the code's columns.
    EXPECT_EQ(rows[3].value(0), QStringLiteral("ohne Kurz"));

    // Here the code takes 8 columns. A tab is neither trimmed nor widened: it counts as one
    // character and stays in the code.
    const std::vector<QStringList> disciplines =
        parseVordefLines(VordefKind::Diszipline, "10      10 km Lauf\r\nHM\r\n\tTab     mit Tab\r\n");
    ASSERT_EQ(disciplines.size(), 3u);
    EXPECT_EQ(disciplines[0], (QStringList{"10", "10 km Lauf"}));
    EXPECT_EQ(disciplines[1], (QStringList{"HM", ""}));
    EXPECT_EQ(disciplines[2], (QStringList{"\tTab", "mit Tab"}));

    // A written line reads back as it was written, the description cut to 24 characters.
    const QString line = vordefLine(VordefKind::Klassen, QStringLiteral("M30"),
                                    QStringLiteral("Männer dreißig bis vierunddreißig"), QStringLiteral("m"));
    // 10 for the code, 25 for the description and 1 for the sex. The reader takes the description
    // from columns 10 to 34 while the line holds it in 11 to 35, so its 25th character is not read
    // back; the sex in column 36 fits both.
    EXPECT_EQ(line.size(), 36);
    const std::vector<QStringList> back = parseVordefLines(VordefKind::Klassen, files::toWindows1252(line));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (QStringList{"M30", "Männer dreißig bis vieru", "m", "", ""}));
}

TEST(PredefinitionLines, AgesGiveABirthYearRangeThatIsNeverReversed)
{
    struct Case {
        const char *from, *to;
        int firstYear, lastYear;
    };
    // Birth year is the year minus the age: 2024 - 39 = 1985 and 2024 - 35 = 1989, whichever age
    // comes first. An empty age counts as 0, so "18" alone gives 2006 to 2024, and "7a" counts as
    // 7.
    const Case cases[] = {{"35", "39", 1985, 1989},
                          {"39", "35", 1985, 1989},
                          {"", "", 2024, 2024},
                          {"18", "", 2006, 2024},
                          {"7a", "9", 2015, 2017}};
    for (const Case &c : cases) {
        const BirthYears years = birthYearsOfAges(QString::fromLatin1(c.from), QString::fromLatin1(c.to), 2024);
        EXPECT_EQ(years.from, c.firstYear) << c.from << "-" << c.to;
        EXPECT_EQ(years.to, c.lastYear) << c.from << "-" << c.to;
    }
}

TEST_F(PredefinitionFiles, CombosAndAssociationsFromTheFiles)
{
    widgets::DataCombo classes;
    classes.setColumns({"Kurzzeichen", "Beschreibung", "M/W", "Von", "Bis"});
    // A missing file is reported, and the combo is left empty and disabled.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine vordefinierte Altersklassen-Datei gefunden!"));
    EXPECT_FALSE(LoadVordefKlassen(classes));
    EXPECT_EQ(classes.rows(), 0);
    EXPECT_FALSE(classes.isEnabled());

    // A file with nothing but comments is no failure: the combo is empty too, but it stays enabled
    // and no message is expected.
    writePlain(path("Diszipline.txt"), "; nur Kommentare\r\n\r\n");
    widgets::DataCombo disciplines;
    disciplines.setColumns({"Kurzzeichen", "Beschreibung"});
    EXPECT_TRUE(LoadVordefDiszipline(disciplines));
    EXPECT_EQ(disciplines.rows(), 0);
    EXPECT_TRUE(disciplines.isEnabled());

    ui->answerMessage(ui::Ok, QStringLiteral("Keine vordefinierte Landesverbände-Datei gefunden!"));
    // Without a file the import reports it and returns 0, the number of rows added.
    EXPECT_EQ(LVA_LoadVordefDatei(), 0);
    writePlain(path("Landesverbaende.txt"), "; Verb\xe4nde\r\nNLV     Nieders\xe4"
                                            "chsischer LV\r\nBLV\r\n");
    EXPECT_EQ(LVA_LoadVordefDatei(), 2);
    EXPECT_EQ(LVA_LoadVordefDatei(), 2); // no test for those already there
    // Two rows, because the file was imported twice and each import inserted its lines again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Landesverband WHERE LVA_Kz = 'NLV' AND "
                                   "LVA_Beschreibung = 'Niedersächsischer LV'")),
              2);
    // A code alone is kept, its description stored as an empty text is.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Landesverband WHERE LVA_Kz = 'BLV' AND "
                                   "LVA_Beschreibung = ' '")),
              2);
    EXPECT_TRUE(ui->allAnswersUsed());
}

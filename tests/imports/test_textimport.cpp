/*
 * Checks the import of participants and clubs from text files with fixed columns, from the bytes
 * of the file to the rows in the database. Most tests write a file, put the column bounds into the
 * window's boxes, queue the dialog answers and press a button; then they compare messages, counter
 * and stored rows. The chosen tab decides whether the import button reads participants or clubs.
 * Preview, line cutting, decoding and message texts are also tested without a window. Answers have
 * to be queued before the press, and a test that ends with allAnswersUsed() proves that the
 * expected dialogs really appeared.
 */
#include "db/workingdatabase.h"
#include "imports/frmImportFile.h"
#include "imports/textimport.h"
#include "platform/base/codec1252.h"
#include "platform/base/errors.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The columns of the participant files below: surname 1-20, first name 21-40,
// year 41-44, sex 46, club 48-77, start pass 79-90.
QString participant(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                    const QString &club = QString(), const QString &pass = QString())
{
    // Year and sex are padded one place beyond their columns, which leaves 45 and 47 blank.
    // leftJustified pads but does not cut, so a text longer than its field pushes everything
    // behind it to the right.
    return surname.leftJustified(20) + firstName.leftJustified(20) + year.leftJustified(5) + sex.leftJustified(2) +
           club.leftJustified(31) + pass;
}

// Club files: name 1-30, number 31-36, contact 37-56, street 57-76, postcode
// 77-81, town 83-100, phone 101-115.
QString club(const QString &name, const QString &number = QString(), const QString &town = QString())
{
    // Contact, street, postcode and phone are the same in every line; tests vary name, number and
    // town only. The postcode takes six places, five digits and the blank column 82.
    return name.leftJustified(30) + number.leftJustified(6) + QStringLiteral("Eva Meier").leftJustified(20) +
           QStringLiteral("Hauptstr. 1").leftJustified(20) + QStringLiteral("21244").leftJustified(6) +
           town.leftJustified(18) + QStringLiteral("04181-123");
}

// The window is made last and deleted in TearDown, while the database and the scripted dialogs
// still exist. The file box names a path where nothing lies yet, so a test that writes no file
// meets the messages for a missing one.
class TextImportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new frmImportFile;
        window->show();
        setBox(QStringLiteral("edtFilename"), file);
    }
    void TearDown() override { delete window.data(); }

    void setBox(const QString &name, const QString &text) { control<QLineEdit>(window, name)->setText(text); }
    // The numbers of the two boxes are passed separately because they follow no common step: 0
    // goes with 4, 10 with 9, 29 with 28.
    void setBounds(int from, int to, const QString &fromText, const QString &toText)
    {
        setBox(QStringLiteral("edtImpVal_%1").arg(from), fromText);
        setBox(QStringLiteral("edtImpVal_%1").arg(to), toText);
    }
    // Sets the bounds that fit participant(). The start pass gets its bounds too, but the import
    // takes it over only when its check box is set. The full name's boxes 15 and 12 are left as
    // they are, so a test that fills them has to empty them itself.
    void participantBounds(const QString &century = QStringLiteral("19"), const QString &defaultSex = QString())
    {
        setBounds(0, 4, QStringLiteral("1"), QStringLiteral("20"));
        setBounds(1, 5, QStringLiteral("21"), QStringLiteral("40"));
        setBounds(2, 6, QStringLiteral("41"), QStringLiteral("44"));
        setBounds(3, 7, QStringLiteral("46"), QStringLiteral("46"));
        setBounds(10, 9, QStringLiteral("48"), QStringLiteral("77"));
        setBounds(29, 28, QStringLiteral("79"), QStringLiteral("90"));
        setBox(QStringLiteral("edtImpVal_8"), century);
        setBox(QStringLiteral("edtImpVal_11"), defaultSex);
    }
    void clubBounds()
    {
        // Switching the tab is part of the setup: without it the import button would run the
        // participant import with these files.
        control<QTabWidget>(window, QStringLiteral("sstImport"))->setCurrentIndex(1);
        // The two tables and the check boxes run in step: row 1 pairs boxes 17 and 16 with columns
        // 31 to 36 and with check box 1, the club's number. A new row has to go into both tables
        // at the same place.
        const int rows[][2] = {{14, 13}, {17, 16}, {19, 18}, {21, 20}, {22, 23}, {25, 24}, {26, 27}};
        const int columns[][2] = {{1, 30}, {31, 36}, {37, 56}, {57, 76}, {77, 81}, {83, 100}, {101, 115}};
        for (int r = 0; r < 7; ++r) {
            setBounds(rows[r][0], rows[r][1], QString::number(columns[r][0]), QString::number(columns[r][1]));
            control<QCheckBox>(window, QStringLiteral("sscOptVerein_%1").arg(r))->setChecked(true);
        }
    }
    void writeLines(const QStringList &lines)
    {
        // One byte per umlaut, so byte columns and character columns agree in these files; the
        // last line is terminated as well.
        writePlain(file, files::toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    QString counter() { return control<QLineEdit>(window, QStringLiteral("edtCounter"))->text(); }
    QStringList participants(const QString &surname)
    {
        // TN_Vorname holds the surname and TN_Zuname the first name, which is why the surname is
        // searched in TN_Vorname. Each row comes back as one text with bars between the fields,
        // such as "Albers|Jan|1990|m|...". A participant without a club row would not be listed
        // because of the join.
        return rows(race.db(),
                    QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_Name, TN_StartpassNr, "
                                   "TN_Zusatzinfo FROM Teilnehmer JOIN Verein USING (VE_REF) WHERE TN_Vorname = ? "
                                   "ORDER BY TN_REF"),
                    {surname});
    }

    ScriptedUiGuard ui;
    RaceDayFixture race;
    TempFolder folder;
    QString file = folder.file(QStringLiteral("import.txt"));
    QPointer<frmImportFile> window;
};

// --- the preview -------------------------------------------------------------

TEST(TextImportPreview, RulerIsThreeLinesOfOneHundredColumns)
{
    // The upper line carries the tens, each digit standing over the 0 of the line below: 1 in
    // column 10, 2 in column 20, and 0 for column 100. All three lines end with a line break, so
    // file text can follow directly.
    EXPECT_EQ(previewRuler(),
              QStringLiteral("         1         2         3         4         5         6         7         8    "
                             "     9         0\r\n") +
                  QStringLiteral("1234567890").repeated(10) + QStringLiteral("\r\n") + QString(100, QLatin1Char('-')) +
                  QStringLiteral("\r\n"));
}

// A from marker stands in the column before its field, a to marker in the column behind it. For
// 11-20 and 21-30 that gives columns 10 and 21 for the first and 20 for the second, so each field
// hides a character of its neighbour; the marker in column 31 falls behind the thirty characters
// and is dropped. No line is made longer for a marker.
TEST(TextImportPreview, MarkersReplaceCharactersAndKeepColumns)
{
    struct Case {
        const char *name;
        QString line;
        QStringList from, to;
        QString shown;
    };
    const QString thirty = QStringLiteral("abcdefghijABCDEFGHIJklmnopqrst");
    const Case cases[] = {
        {"from column 1 puts nothing before",
         QStringLiteral("Albers    Jan"),
         {QStringLiteral("1")},
         {QStringLiteral("6")},
         QStringLiteral("Albers|   Jan")},
        {"adjacent fields in 20 and 21",
         thirty,
         {QStringLiteral("11"), QStringLiteral("21")},
         {QStringLiteral("20"), QStringLiteral("30")},
         QStringLiteral("abcdefghi|ABCDEFGHI||lmnopqrst")},
        {"to beyond the line's end",
         QStringLiteral("abc"),
         {QStringLiteral("2")},
         {QStringLiteral("10")},
         QStringLiteral("|bc")},
        {"to at the line's end", QStringLiteral("abc"), {}, {QStringLiteral("3")}, QStringLiteral("abc")},
        {"a bound 05 or 5.0 marks nothing",
         QStringLiteral("abcdefgh"),
         {QStringLiteral("05")},
         {QStringLiteral("5.0")},
         QStringLiteral("abcdefgh")},
        {"tabs show as blanks, also the last", QStringLiteral("a\tb\t"), {}, {}, QStringLiteral("a b ")},
        {"trimmed bound texts mark", QStringLiteral("abcdef"), {QStringLiteral(" 3 ")}, {}, QStringLiteral("a|cdef")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markedPreviewLine(c.line, previewMarks(c.from, c.to)), c.shown);
    }
}

TEST_F(TextImportWindow, PreviewShowsThirtyLinesAndCountsThemOnBothTabs)
{
    QStringList lines;
    // 45 numbered lines with an empty one behind each. If empty lines took part in the limit,
    // thirty lines would hold only fifteen numbers.
    for (int i = 1; i <= 45; ++i) {
        lines << QStringLiteral("   Zeile %1   ").arg(i);
        lines << QString();
    }
    writeLines(lines);
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        control<QTabWidget>(window, QStringLiteral("sstImport"))->setCurrentIndex(tab);
        press(window, QStringLiteral("cmdVorschau"));
        const QStringList shown =
            control<QPlainTextEdit>(window, QStringLiteral("edtVorschau"))->toPlainText().split(QLatin1Char('\n'));
        // Three ruler lines and thirty file lines; the first file line therefore has index 3.
        ASSERT_GE(shown.size(), 33);
        EXPECT_EQ(shown.mid(3, 30).filter(QStringLiteral("Zeile")).size(), 30);
        EXPECT_EQ(shown.at(3).trimmed(), QStringLiteral("Zeile 1")); // leading blanks removed
        EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("Zeile 31")));
        EXPECT_EQ(counter(), QStringLiteral("30"));
        EXPECT_TRUE(control<QWidget>(window, QStringLiteral("ssfSpaltenvorschau"))->isVisible());
        // The preview takes the place of the tabs, so it has to be closed before the next round
        // can switch the tab and press the button again.
        press(window, QStringLiteral("cmdClosePreview"));
        EXPECT_TRUE(control<QWidget>(window, QStringLiteral("sstImport"))->isVisible());
    }
}

TEST_F(TextImportWindow, PreviewMarksOnlyTheFieldsOfItsTabAndShowsLongLinesWhole)
{
    // Longer than the ruler's 100 columns, so a cut at the ruler's width would show.
    const QString longLine = QStringLiteral("x").repeated(150);
    writeLines({participant(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                            QStringLiteral("M"), QStringLiteral("LG Nordheide"), QStringLiteral("S-1")),
                longLine});
    participantBounds();
    press(window, QStringLiteral("cmdVorschau"));
    const QStringList shown =
        control<QPlainTextEdit>(window, QStringLiteral("edtVorschau"))->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(shown.size(), 5);
    // Markers before 21, 41, 46, 48 and after 20, 40, 44, 46, 77 (not the start
    // pass) hide the characters they stand on.
    EXPECT_EQ(shown.at(3).left(47), QStringLiteral("Albers             ||an                ||990|M|"));
    // Index 77 is column 78, the one behind the club's last column 77.
    EXPECT_EQ(shown.at(3).mid(77, 1), QStringLiteral("|"));
    EXPECT_EQ(shown.at(3).mid(78), QStringLiteral("S-1"));
    // Shown whole: the markers of the participant fields, nothing cut.
    EXPECT_EQ(shown.at(4).size(), 150);
    // From column 79 on the line is unchanged. A marker for the start pass, which ends in 90,
    // would stand in column 91 and show up here.
    EXPECT_EQ(shown.at(4).mid(78), longLine.mid(78));
}

TEST_F(TextImportWindow, FileChoiceOpeningAndMissingFiles)
{
    ui->answerFile(QString()); // cancelled: the box stays
    press(window, QStringLiteral("cmdSelBitmap_0"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtFilename"))->text(), file);

    ui->answerMessage(ui::Ok, QStringLiteral("Keine Datei gefunden!"));
    setBox(QStringLiteral("edtImpVal_14"), QStringLiteral("1"));
    press(window, QStringLiteral("cmdVorschau"));
    // The text box gives its lines back with a plain newline, so the ruler's line breaks are
    // converted before comparing. Nothing but the ruler is shown for a missing file.
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("edtVorschau"))->toPlainText(),
              previewRuler().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(counter(), QStringLiteral("0"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Datei gefunden!"));
    press(window, QStringLiteral("cmdImport"));
    // The three clubs of the race day, so the refused import stored nothing.
    EXPECT_EQ(count(race.db(), "Verein"), 3);

    writeLines({QStringLiteral("Albers")});
    press(window, QStringLiteral("cmdOpenText"));
    ASSERT_EQ(ui->openedByShell.size(), 1u);
    EXPECT_EQ(ui->openedByShell.front(), file);
    setBox(QStringLiteral("edtFilename"), folder.file(QStringLiteral("fehlt.txt")));
    ui->answerMessage(ui::Ok, QStringLiteral("Datei konnte nicht angezeigt werden!"));
    press(window, QStringLiteral("cmdOpenText"));

    // With no file name the three buttons are disabled, so none of them can reach a message about
    // a missing file.
    setBox(QStringLiteral("edtFilename"), QString());
    for (const char *name : {"cmdVorschau", "cmdImport", "cmdOpenText"})
        EXPECT_FALSE(control<QWidget>(window, QString::fromLatin1(name))->isEnabled()) << name;
}

// --- participants --------------------------------------------------------------

TEST_F(TextImportWindow, BirthYearsAndSexesAreReadAsTheBoxesSay)
{
    struct Case {
        const char *name;
        QString century, defaultSex, year, sex;
        QString stored; // "year|sex", empty for an error line
    };
    // The century is put in front of exactly two digits: "19" and "85" give 1985, while "985"
    // stays 985. A birth date gives its year, and the same rule then applies to it. M and W of the
    // file are stored in lower case, but the default box is compared as typed, so a "w" there
    // counts as no default and the line is asked about.
    const Case cases[] = {
        {"century before two digits", QStringLiteral("19"), QString(), QStringLiteral("85"), QStringLiteral("m"),
         QStringLiteral("1985|m")},
        {"four digits unchanged", QStringLiteral("19"), QString(), QStringLiteral("2004"), QStringLiteral("W"),
         QStringLiteral("2004|w")},
        {"three digits unchanged", QStringLiteral("19"), QString(), QStringLiteral("985"), QStringLiteral("w"),
         QStringLiteral("985|w")},
        {"two digits, no century", QString(), QString(), QStringLiteral("85"), QStringLiteral("M"),
         QStringLiteral("85|m")},
        {"F takes the default W", QStringLiteral("19"), QStringLiteral("W"), QStringLiteral("1990"),
         QStringLiteral("F"), QStringLiteral("1990|w")},
        {"empty sex takes the default M", QStringLiteral("19"), QStringLiteral("M"), QStringLiteral("1990"), QString(),
         QStringLiteral("1990|m")},
        {"a default w in lower case asks", QStringLiteral("19"), QStringLiteral("w"), QStringLiteral("1990"),
         QStringLiteral("F"), QString()},
        {"a year outside 16 bits asks", QStringLiteral("19"), QString(), QStringLiteral("70000"), QStringLiteral("M"),
         QString()},
        {"a year that is no whole number asks", QStringLiteral("19"), QString(), QStringLiteral("19.5"),
         QStringLiteral("M"), QString()},
        {"no year asks", QStringLiteral("19"), QString(), QString(), QStringLiteral("M"), QString()},
        // Files with a "Geb. am" column: the birth date's year.
        {"a birth date", QStringLiteral("19"), QString(), QStringLiteral("01.02.1980"), QStringLiteral("M"),
         QStringLiteral("1980|m")},
        {"a birth date in the stored form", QString(), QString(), QStringLiteral("1980-02-01"), QStringLiteral("W"),
         QStringLiteral("1980|w")},
        {"a birth date with slashes", QStringLiteral("19"), QString(), QStringLiteral("1/2/1980"), QStringLiteral("W"),
         QStringLiteral("1980|w")},
        {"a birth date of two digits takes the century", QStringLiteral("19"), QString(), QStringLiteral("1. 2. 85"),
         QStringLiteral("M"), QStringLiteral("1985|m")},
        {"a date without its year asks", QStringLiteral("19"), QString(), QStringLiteral("01.02."), QStringLiteral("M"),
         QString()},
        {"digits that are no date ask", QStringLiteral("19"), QString(), QStringLiteral("1.2.3.1980"),
         QStringLiteral("M"), QString()},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has its own surname, since the rows of earlier cases stay in the database for
        // the whole test.
        const QString surname = QStringLiteral("Fall%1").arg(++n);
        // A wider year column, so that 70000 and a birth date fit.
        writeLines(
            {surname.leftJustified(20) + QStringLiteral("Kim").leftJustified(20) + c.year.leftJustified(12) + c.sex});
        participantBounds(c.century, c.defaultSex);
        // These have to come after participantBounds(), which sets the narrower columns. The year
        // now covers 12 places, 41 to 52, and the sex moves to 53, as the line above is built.
        setBounds(2, 6, QStringLiteral("41"), QStringLiteral("52"));
        setBounds(3, 7, QStringLiteral("53"), QStringLiteral("53"));
        if (c.stored.isEmpty())
            ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: \r") + surname);
        else
            ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer eingelesen!"));
        // A faulty line is answered with Yes, which goes on with the file. As nothing is left to
        // store then, no closing box follows, and only the question is queued.
        press(window, QStringLiteral("cmdImport"));
        const QStringList stored = participants(surname);
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty());
        } else {
            ASSERT_EQ(stored.size(), 1);
            // Parts 2 and 3, counted from 0, are the year and the sex of the row.
            EXPECT_EQ(stored.front().section(QLatin1Char('|'), 2, 3), c.stored);
        }
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(TextImportWindow, FullNameSplitsAtTheFirstCommaAfterItsFromColumn)
{
    // The full name starts in column 5, behind "1,2,", so the commas in columns 2 and 4 do not
    // count. The split falls on the comma after "Albers-Ott", the blanks around both parts go, and
    // the last comma stays in the first name.
    writeLines({QStringLiteral("1,2,Albers-Ott , Jan Erik,").leftJustified(40) + QStringLiteral("1990 M")});
    setBounds(15, 12, QStringLiteral("5"), QStringLiteral("40"));
    setBounds(2, 6, QStringLiteral("41"), QStringLiteral("44"));
    setBounds(3, 7, QStringLiteral("46"), QStringLiteral("46"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(participants(QStringLiteral("Albers-Ott")),
              QStringList{QStringLiteral("Albers-Ott|Jan Erik,|1990|m|ohne Verein|0|-")});

    // The only commas stand before column 5, so there is no place to split and the line is asked
    // about.
    writeLines({QStringLiteral("1,2,Albers Jan").leftJustified(40) + QStringLiteral("1990 M")});
    ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: "));
    press(window, QStringLiteral("cmdImport"));
    // The seven participants of the race day and the one stored above; the second file added none.
    EXPECT_EQ(count(race.db(), "Teilnehmer"), 8);
}

// The 3 counts lines taken over, not new rows: Neumann twice, the second time finding the row of
// the first, and the line with "-" as its surname, which stores its club but no participant.
// Comment and blank lines do not count. Olsen has no first name and is asked about; the No ends
// the run there, but what was read before stays and is reported.
TEST_F(TextImportWindow, ParticipantLinesInsertUpdateAndCountAsTheFileSays)
{
    writeLines(
        {QStringLiteral("; Kommentar, nicht gefragt und nicht gezählt"),
         participant(QStringLiteral("Neumann"), QStringLiteral("Ida"), QStringLiteral("84"), QStringLiteral("W"),
                     QStringLiteral("SC Neustadt")),
         QStringLiteral("      "),
         participant(QStringLiteral("Neumann"), QStringLiteral("Ida"), QStringLiteral("84"), QStringLiteral("W"),
                     QStringLiteral("SC Neustadt")),
         participant(QStringLiteral("-"), QStringLiteral("Dummy"), QStringLiteral("84"), QStringLiteral("M"),
                     QStringLiteral("TSV Nurklub")),
         participant(QStringLiteral("Olsen"), QString(), QStringLiteral("84"), QStringLiteral("M")),
         participant(QStringLiteral("Petersen"), QStringLiteral("Uwe"), QStringLiteral("84"), QStringLiteral("M"))});
    participantBounds();
    ui->answerMessage(ui::No, QStringLiteral("Fehler in Zeile: \rOlsen"));
    ui->answerMessage(ui::Ok, QStringLiteral("3 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));

    EXPECT_EQ(participants(QStringLiteral("Neumann")),
              QStringList{QStringLiteral("Neumann|Ida|1984|w|SC Neustadt|0|-")});
    // A club that comes from a participant line is known by its name alone; its other fields get
    // fillers such as "/" and "-".
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT VE_Landesverbände || VE_Ort FROM Verein WHERE VE_Name = ?"),
                    {QStringLiteral("TSV Nurklub")}),
              QStringLiteral("/-"));
    EXPECT_TRUE(participants(QStringLiteral("-")).isEmpty());
    EXPECT_TRUE(participants(QStringLiteral("Petersen")).isEmpty()); // after the No
    EXPECT_EQ(counter(), QStringLiteral("3"));
}

TEST_F(TextImportWindow, ReImportUpdatesWithoutUndoingData)
{
    // Values the file does not bring: the import has to leave them in place. The file does hold a
    // start pass, P-1, but its check box is not set in the first run.
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = 'S-77', TN_Zusatzinfo = 'Kader', TN_Ort = "
                                 "'Buchholz' WHERE TN_REF = 1"));
    const QString albers = participant(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                                       QStringLiteral("M"), QStringLiteral("LG Nordheide"), QStringLiteral("P-1"));
    // The club is part of what makes a participant the same one. This line agrees in name, year
    // and sex, yet becomes a second row.
    const QString sameInAnotherClub =
        participant(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"), QStringLiteral("M"),
                    QStringLiteral("TV Südstadt"));
    writeLines({albers, sameInAnotherClub});
    participantBounds();
    ui->answerMessage(ui::Ok, QStringLiteral("2 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(participants(QStringLiteral("Albers")),
              (QStringList{QStringLiteral("Albers|Jan|1990|m|LG Nordheide|S-77|Kader"),
                           QStringLiteral("Albers|Jan|1990|m|TV Südstadt|0|-")}));
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT TN_Ort FROM Teilnehmer WHERE TN_REF = 1")),
              QStringLiteral("Buchholz"));

    // Again, with the start pass imported: nothing new, the pass rewritten.
    control<QCheckBox>(window, QStringLiteral("sscOptTeilnehmer_6"))->setChecked(true);
    // Both lines find their row now, so the total stays at 8. Albers of LG Nordheide gets P-1
    // instead of S-77, while the line without a pass leaves the 0 of the other row.
    ui->answerMessage(ui::Ok, QStringLiteral("2 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(count(race.db(), "Teilnehmer"), 8);
    EXPECT_EQ(participants(QStringLiteral("Albers")),
              (QStringList{QStringLiteral("Albers|Jan|1990|m|LG Nordheide|P-1|Kader"),
                           QStringLiteral("Albers|Jan|1990|m|TV Südstadt|0|-")}));
}

TEST_F(TextImportWindow, AFailedParticipantLeavesNoHalfLineAndStoredLinesStay)
{
    writeLines({participant(QStringLiteral("Erster"), QStringLiteral("Ole"), QStringLiteral("1990"),
                            QStringLiteral("M"), QStringLiteral("Klub Eins")),
                participant(QStringLiteral("Zweiter"), QStringLiteral("Ole"), QStringLiteral("1990"),
                            QStringLiteral("M"), QStringLiteral("Klub Zwei")),
                participant(QStringLiteral("Dritter"), QStringLiteral("Ole"), QStringLiteral("1990"),
                            QStringLiteral("M"), QStringLiteral("Klub Drei"))});
    participantBounds();
    // The trigger refuses just the second participant, after its club has been inserted. This puts
    // the error in the middle of a line, where a club without its participant could be left
    // behind.
    race->execute(QStringLiteral("CREATE TEMP TRIGGER refuse_second BEFORE INSERT ON Teilnehmer "
                                 "WHEN NEW.TN_Vorname = 'Zweiter' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // "&beenden" in the error dialog ends the program at once: the line before stays.
    ui->answerError(QStringLiteral("e"), QStringLiteral("ImportTeilnehmer"));
    // Called directly and not by a button press, because Qt does not support exceptions that pass
    // through its event handling.
    EXPECT_THROW(window->ImportTeilnehmer(), ui::ProgramEnded);
    EXPECT_EQ(participants(QStringLiteral("Erster")).size(), 1);
    EXPECT_EQ(count(race.db(), "Teilnehmer"), 8);
    // The club of the refused line was taken back with it, while the line before was already
    // committed. A depth of 0 below means no transaction stayed open when the exception left the
    // import.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name = 'Klub Zwei'")), 0);
    EXPECT_EQ(race->transactionDepth(), 0);

    // A participant stored as nothing ends the run, its club going with it;
    // the closing box says so although nothing was stored.
    race->execute(QStringLiteral("DROP TRIGGER refuse_second"));
    race->execute(QStringLiteral("DELETE FROM Teilnehmer WHERE TN_Vorname = 'Erster'"));
    // Unlike the trigger, this raises no error: the insert simply leaves no row, and the import
    // has to notice that itself.
    ignoreWrites(race.db(), "Teilnehmer", "INSERT");
    // The queued text is only the beginning of the box; the whole text is compared below.
    ui->answerMessage(ui::Ok, QStringLiteral("0 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("0 Teilnehmer eingelesen!\r\rNicht eingelesen:\rZeile 1: Kann "
                                                      "Teilnehmer: Erster,Ole nicht einfügen!"));
    // The one club is "Klub Eins", stored by the first run. The second run ended at its first
    // line, so "Klub Zwei" and "Klub Drei" were never reached.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name LIKE 'Klub %'")), 1);
    EXPECT_EQ(counter(), QStringLiteral("0"));
}

// A file that may not be written ends the run at its first line with one error
// dialog, not one for every line.
TEST_F(TextImportWindow, AReadOnlyFileEndsTheRunWithOneMessage)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << participant(QStringLiteral("Name%1").arg(i), QStringLiteral("Ida"), QStringLiteral("1990"),
                             QStringLiteral("W"), QStringLiteral("Klub %1").arg(i % 3));
    writeLines(lines);
    participantBounds();
    const int clubs = count(race.db(), "Verein");
    const int participants = count(race.db(), "Teilnehmer");
    // SQLite refuses every write on this connection while reads still work, so the import can look
    // up its clubs and fails at the first write.
    race->execute(QStringLiteral("PRAGMA query_only = 1"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("ImportTeilnehmer"));
    press(window, QStringLiteral("cmdImport"));
    race->execute(QStringLiteral("PRAGMA query_only = 0"));
    // Two hundred lines would each fail in the same way; one message shows that the run does not
    // go on to the next line after such an error.
    EXPECT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors().front().number, err::DatabaseReadOnly);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(count(race.db(), "Verein"), clubs);
    EXPECT_EQ(count(race.db(), "Teilnehmer"), participants);
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_EQ(race->transactionDepth(), 0);
}

// A column box beyond 32 bits is no column: the box is named and nothing is read.
TEST_F(TextImportWindow, AColumnBeyondThirtyTwoBitsIsRefusedByName)
{
    writeLines(
        {participant(QStringLiteral("Neumann"), QStringLiteral("Ida"), QStringLiteral("1984"), QStringLiteral("W"))});
    struct Case {
        int box;
        const char *text;
        const char *message;
    };
    // 4294967297 is 2^32 + 1 and would become column 1 if it were cut to 32 bits, a plausible
    // bound that would read the wrong text unnoticed. The negative number lies below the smallest
    // 32-bit value. The message names the caption of the field and which of its two bounds is
    // meant.
    const Case cases[] = {
        {0, "99999999999", "Die Spalte (von) bei \"Name:\" ist zu groß: 99999999999"},
        {5, "4294967297", "Die Spalte (bis) bei \"Vorname:\" ist zu groß: 4294967297"},
        {12, "-3000000000", "Die Spalte (bis) bei \"Gesamtname:\" ist zu groß: -3000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Puts the boxes 0 and 5 of the earlier cases right again, but not box 12, which it does
        // not set. That case therefore has to stay the last one.
        participantBounds();
        setBox(QStringLiteral("edtImpVal_%1").arg(c.box), QString::fromLatin1(c.text));
        ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        press(window, QStringLiteral("cmdImport"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_TRUE(ui->errors().empty());
        EXPECT_TRUE(participants(QStringLiteral("Neumann")).isEmpty());
    }
    control<QTabWidget>(window, QStringLiteral("sstImport"))->setCurrentIndex(1);
    // Box 12 still holds its bad value here. The club import does not mind it, since it looks at
    // the columns of its own tab only.
    clubBounds();
    setBox(QStringLiteral("edtImpVal_16"), QStringLiteral("99999999999"));
    ui->answerMessage(ui::Ok, QStringLiteral("Die Spalte (bis) bei \"Nummer:\" ist zu groß: 99999999999"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A text longer than its field is cut at the field's width; the count names
// the line and the field.
TEST_F(TextImportWindow, ALongNameIsCutAndTheCountSaysWhere)
{
    // Five times 19 characters cut to 88. The comma then stands in column 89 and "Ida" in 90 to
    // 92, which is where the full name's bounds end; the year follows in 94.
    const QString name = QStringLiteral("Mustermann-Schulze-").repeated(5).left(88);
    writeLines({QStringLiteral("; Kommentar"), name + QStringLiteral(",Ida 1984 W")});
    setBounds(15, 12, QStringLiteral("1"), QStringLiteral("92"));
    setBounds(2, 6, QStringLiteral("94"), QStringLiteral("97"));
    setBounds(3, 7, QStringLiteral("99"), QStringLiteral("99"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer eingelesen!\r\rGekürzt:\rZeile 2: Das Feld \"Name\" "
                                             "wurde nach 80 Zeichen abgeschnitten."));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(participants(name.left(80)), QStringList{name.left(80) + QStringLiteral("|Ida|1984|w|ohne Verein|0|-")});
}

// The bytes decide, as for every outside file: UTF-8 where they are UTF-8,
// Windows-1252 where they are not, a byte-order mark before them or not; the
// mark is dropped wherever it stands.
TEST(TextImportFile, TheBytesDecideTheCodeAndNoMarkIsKept)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.txt"));
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    // \xC3\xBC is the UTF-8 form of ü and \xFC its Windows-1252 byte, which is no valid UTF-8
    // before an l. A file with the mark alone gives an empty list, not a failed read. In a new
    // case, a letter from A to F directly behind such an escape would be taken as part of it.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBFM\xC3\xBCller  1990\r\nRoth\r\n", {"Müller  1990", "Roth"}},
        {"Windows-1252", "M\xFCller  1990\r\nRoth\r\n", {"Müller  1990", "Roth"}},
        {"only the mark", "\xEF\xBB\xBF", {}},
        {"mark over Windows-1252", "\xEF\xBB\xBFM\xFCller  1990\r\nRoth\r\n", {"Müller  1990", "Roth"}},
        {"UTF-8 without its mark", "M\xC3\xBCller  1990\r\n", {"Müller  1990"}},
        {"a second file pasted after it", "M\xFCller\r\n\xEF\xBB\xBFRoth\r\n", {"Müller", "Roth"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writePlain(path, c.bytes);
        // Comparing with an optional separates a file without lines from one that could not be
        // read, which would have no value.
        EXPECT_EQ(readTextLines(path), std::optional<QStringList>(c.lines));
    }
}

// A file that a program marked as UTF-8 but wrote in Windows-1252 keeps its
// umlauts, and its club is the one already stored, not a second beside it.
TEST_F(TextImportWindow, AMarkOverWindows1252TextReadsItsUmlautsAndFindsTheClub)
{
    writePlain(file,
               "\xEF\xBB\xBF" + files::toWindows1252(participant(QStringLiteral("Müller"), QStringLiteral("Jürgen"),
                                                                 QStringLiteral("1980"), QStringLiteral("M"),
                                                                 QStringLiteral("TV Südstadt")) +
                                                     QStringLiteral("\r\n")));
    participantBounds();
    ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));

    EXPECT_EQ(participants(QStringLiteral("Müller")),
              QStringList{QStringLiteral("Müller|Jürgen|1980|m|TV Südstadt|0|-")});
    // The % stands for the umlaut, so a second club with a wrongly read ü would be counted too and
    // make this 2.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name LIKE 'TV S%dstadt'")).toInt(),
              1);
}

// A heading as the file's first line is neither stored nor asked about, and
// the count counts the records; later on, such a line is asked about as any
// line with faults (columns that miss their fields would make every line one).
TEST_F(TextImportWindow, AHeadingFirstIsNeitherStoredNorAskedAbout)
{
    const QString heading = participant(QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Jahr"),
                                        QStringLiteral("G"), QStringLiteral("Verein"));
    // The comment before the heading does not use up its place: the first line that is neither
    // blank nor a comment is the one that may be a heading. The same text at the end is then an
    // ordinary line with faults.
    writeLines({QStringLiteral("; Meldeliste"), heading,
                participant(QStringLiteral("Albers"), QStringLiteral("Jan"), QStringLiteral("1990"),
                            QStringLiteral("M"), QStringLiteral("SC Neustadt")),
                participant(QStringLiteral("Brandt"), QStringLiteral("Ida"), QStringLiteral("1985"),
                            QStringLiteral("W"), QStringLiteral("SC Neustadt")),
                heading});
    participantBounds();
    ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: \rName"));
    ui->answerMessage(ui::Ok, QStringLiteral("2 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(counter(), QStringLiteral("2"));
    // Seven of the race day and the two read here.
    EXPECT_EQ(count(race.db(), "Teilnehmer"), 9);
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name = 'Verein'")).toInt(), 0);

    writeLines({club(QStringLiteral("Vereinsname"), QString(), QStringLiteral("Ort")),
                club(QStringLiteral("SC Altstadt"), QString(), QStringLiteral("Altstadt"))});
    clubBounds();
    control<QCheckBox>(window, QStringLiteral("sscOptVerein_1"))->setChecked(false); // no number column
    ui->answerMessage(ui::Ok, QStringLiteral("1 Vereine eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_TRUE(ui->allAnswersUsed());
    // "SC Neustadt" comes from the participant file of the first half, "SC Altstadt" from the club
    // file. "Vereinsname" is missing, so the heading was passed over here as well.
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT VE_Name FROM Verein WHERE VE_REF > 3 ORDER BY VE_REF")),
              (QStringList{"SC Neustadt", "SC Altstadt"}));
}

// The first line is a heading by the captions of a participant's own fields
// only: one of common exports is passed over unasked and the closing box says
// so, a person whose year is a word is asked about as any line with faults,
// and a person named like a caption, in a club called "Verein", is stored. A
// full name's column is its caption whole. A club file's name column alone may
// be its caption; address captions make one too.
TEST_F(TextImportWindow, TheFirstLineIsAHeadingByItsCaptionsOnly)
{
    const QString addressCaptions = QStringLiteral("Bezeichnung").leftJustified(30) +
                                    QStringLiteral("Nr").leftJustified(6) +
                                    QStringLiteral("Ansprechpartner").leftJustified(20) +
                                    QStringLiteral("Strasse").leftJustified(20) + QStringLiteral("PLZ").leftJustified(6) +
                                    QStringLiteral("Ort").leftJustified(18) + QStringLiteral("Telefon");
    // passedOver and question exclude each other in the cases below: a heading is skipped without
    // a question, and a line that is asked about is not called a heading. fullName stands last
    // with a default, so most cases can leave it out.
    struct Case {
        const char *name;
        bool clubs;
        QString first;
        bool passedOver;
        const char *question; // the first line asked about, or nullptr
        QStringList stored;   // surnames or clubs the run adds
        bool fullName = false; // the names in one column 1-40, "surname, first name"
    };
    // The captions of name, first name and year decide. "Jahr" as a surname with 1988 as its year
    // is a person, and so is "Name" in the club "Verein", since the first name and year hold real
    // data. "Jahrgang" appears as "Jahr" because the year has four columns.
    const Case cases[] = {
        {"Familienname, Jahrgang cut to its columns", false,
         participant(QStringLiteral("Familienname"), QStringLiteral("Vorname"), QStringLiteral("Jahr"),
                     QStringLiteral("m"), QStringLiteral("Verein")),
         true, nullptr, {"Albers", "Brandt"}},
        {"Zuname and Jg.", false,
         participant(QStringLiteral("Zuname"), QStringLiteral("Vorname"), QStringLiteral("Jg."), QStringLiteral("M"),
                     QStringLiteral("Verein"), QStringLiteral("Startpass")),
         true, nullptr, {"Albers", "Brandt"}},
        {"Teilnehmer, Vor-Name and Geb., no list held them", false,
         participant(QStringLiteral("Teilnehmer"), QStringLiteral("Vor-Name"), QStringLiteral("Geb."),
                     QStringLiteral("G"), QStringLiteral("Verein/Team")),
         true, nullptr, {"Albers", "Brandt"}},
        {"Läufer/in, Rufname and Jhg.", false,
         participant(QStringLiteral("Läufer/in"), QStringLiteral("Rufname"), QStringLiteral("Jhg."),
                     QStringLiteral("-"), QStringLiteral("Mannschaft")),
         true, nullptr, {"Albers", "Brandt"}},
        {"a full name's caption", false,
         participant(QStringLiteral("Teilnehmer"), QString(), QStringLiteral("YOB"), QStringLiteral("-"),
                     QStringLiteral("Team")),
         true, nullptr, {"Albers", "Brandt"}, true},
        {"a person whose year is not known", false,
         participant(QStringLiteral("Meier"), QStringLiteral("Kim"), QStringLiteral("k.A."), QStringLiteral("d"),
                     QStringLiteral("SV Süd")),
         false, "Fehler in Zeile: \rMeier", {"Albers", "Brandt"}},
        {"a person named like a caption", false,
         participant(QStringLiteral("Jahr"), QStringLiteral("Lena"), QStringLiteral("1988"), QStringLiteral("W"),
                     QStringLiteral("TV Nord")),
         false, nullptr, {"Jahr", "Albers", "Brandt"}},
        {"Ort in the club Verein", false,
         participant(QStringLiteral("Ort"), QStringLiteral("Olaf"), QStringLiteral("1975"), QStringLiteral("M"),
                     QStringLiteral("Verein")),
         false, nullptr, {"Ort", "Albers", "Brandt"}},
        {"Name in the club Verein", false,
         participant(QStringLiteral("Name"), QStringLiteral("Nina"), QStringLiteral("1990"), QStringLiteral("W"),
                     QStringLiteral("Verein")),
         false, nullptr, {"Name", "Albers", "Brandt"}},
        {"a club file of one column", true, QStringLiteral("Verein"), true, nullptr, {"SC Altstadt"}},
        {"a club file's address captions", true, addressCaptions, true, nullptr, {"SC Altstadt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The race day has participants up to 7 and clubs up to 3, so higher numbers are what this
        // case added.
        const QString surnames = QStringLiteral("SELECT TN_Vorname FROM Teilnehmer WHERE TN_REF > 7 ORDER BY TN_REF");
        const QString clubs = QStringLiteral("SELECT VE_Name FROM Verein WHERE VE_REF > 3 ORDER BY VE_REF");
        if (c.clubs) {
            writeLines({c.first, club(QStringLiteral("SC Altstadt"), QStringLiteral("12"), QStringLiteral("Altstadt"))});
            clubBounds();
            // The one-column file: only the name's column is read.
            for (int r = 1; r < 7 && c.first == QLatin1String("Verein"); ++r)
                control<QCheckBox>(window, QStringLiteral("sscOptVerein_%1").arg(r))->setChecked(false);
        } else {
            // The comma goes behind the surname within its 20 places, so columns 1 to 40 read as
            // "Albers," followed by blanks and "Jan". The other columns stay where they are.
            const QString comma = c.fullName ? QStringLiteral(",") : QString();
            writeLines({c.first,
                        participant(QStringLiteral("Albers") + comma, QStringLiteral("Jan"), QStringLiteral("1990"),
                                    QStringLiteral("M"), QStringLiteral("SC Neustadt")),
                        participant(QStringLiteral("Brandt") + comma, QStringLiteral("Ida"), QStringLiteral("1985"),
                                    QStringLiteral("W"), QStringLiteral("SC Neustadt"))});
            // Set in every round, so a participant case also works behind a club case, which
            // leaves the other tab open.
            control<QTabWidget>(window, QStringLiteral("sstImport"))->setCurrentIndex(0);
            participantBounds();
            if (c.fullName) {
                // The separate name columns are emptied, so the names can come from the full
                // name's column alone. The next round fills them again through
                // participantBounds().
                setBounds(0, 4, QString(), QString());
                setBounds(1, 5, QString(), QString());
            }
            const bool whole = c.fullName;
            // Empties the full name's boxes again after the case that used them;
            // participantBounds() does not touch them.
            setBounds(15, 12, whole ? QStringLiteral("1") : QString(), whole ? QStringLiteral("40") : QString());
        }
        if (c.question)
            ui->answerMessage(ui::Yes, QString::fromUtf8(c.question));
        // Accepts any text, because the message depends on the case and is compared in full below.
        ui->answerMessage(ui::Ok);
        press(window, QStringLiteral("cmdImport"));
        EXPECT_TRUE(ui->allAnswersUsed());
        ASSERT_FALSE(ui->messages().empty());
        EXPECT_EQ(ui->messages().back(),
                  QStringLiteral("%1 %2 eingelesen!")
                          .arg(c.stored.size())
                          .arg(c.clubs ? QStringLiteral("Vereine") : QStringLiteral("Teilnehmer")) +
                      (c.passedOver ? QStringLiteral("\r1 Überschriftzeile übergangen.") : QString()));
        EXPECT_EQ(rows(race.db(), c.clubs ? clubs : surnames), c.stored);
        EXPECT_EQ(counter(), QString::number(c.stored.size()));
        // A heading's club caption is no club.
        if (c.passedOver) {
            // Checked for headings only, since some of the people above really belong to a club
            // called "Verein", which has to be stored.
            EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name LIKE 'Verein%'"))
                          .toInt(),
                      0);
        }
        // Each case starts from the race day's people and clubs; no transaction
        // holds them apart, since no box may show inside one.
        race->execute(QStringLiteral("DELETE FROM Teilnehmer WHERE TN_REF > 7"));
        // The clubs go after the participants, whose VE_REF points to them.
        race->execute(QStringLiteral("DELETE FROM Verein WHERE VE_REF > 3"));
    }
}

// The message when a fault of the file ended a run counts what stays, one in
// the singular.
TEST(TextImportMessages, TheBreakOffCountsWhatStaysOneInTheSingular)
{
    // things refers to one of the two shared descriptions and supplies the noun. The number
    // changes the verb as well: "es wurde nur 1 Verein", "es wurden nur 2 Vereine", and for 0 a
    // sentence without a noun. "Teilnehmer" is alike in both forms, so only the verb differs
    // there.
    const struct {
        int stored;
        const ImportedThings &things;
        const char *text;
    } cases[] = {
        {0, kImportedClubs, "Einlesen abgebrochen, es wurde nichts eingelesen."},
        {1, kImportedClubs, "Einlesen abgebrochen, es wurde nur 1 Verein eingelesen."},
        {2, kImportedClubs, "Einlesen abgebrochen, es wurden nur 2 Vereine eingelesen."},
        {1, kImportedParticipants, "Einlesen abgebrochen, es wurde nur 1 Teilnehmer eingelesen."},
        {20, kImportedParticipants, "Einlesen abgebrochen, es wurden nur 20 Teilnehmer eingelesen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(abandonedImportText(c.stored, c.things), QString::fromUtf8(c.text));
    }
}

// A commit that fails (the disk fills up while the file is read) takes its
// lines back: the counter goes back to the lines committed before it and the
// error dialog says how many of them stay. The participants commit before the
// question about line 21; the clubs never commit.
TEST_F(TextImportWindow, AFailedCommitCountsOnlyTheLinesStored)
{
    struct Case {
        const char *name;
        bool clubs;
        const char *message;
        int stored;
    };
    // The participants have to come first: their bounds do not switch the tab, and clubBounds()
    // leaves the club tab open. Of the participants, 20 lines are committed before the question
    // and stay; the clubs share one transaction up to the end, so a failure leaves none.
    const Case cases[] = {
        {"participants after a question", false, "Einlesen abgebrochen, es wurden nur 20 Teilnehmer eingelesen.", 20},
        {"clubs", true, "Einlesen abgebrochen, es wurde nichts eingelesen.", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (int i = 0; i < 120; ++i) {
            if (c.clubs)
                lines << club(QStringLiteral("Klub Nummer %1").arg(i), QString::number(i + 10), QStringLiteral("Ort"));
            else
                lines << participant(QStringLiteral("Name%1").arg(i), QStringLiteral("Ida"),
                                     i == 20 ? QString() : QStringLiteral("1990"), QStringLiteral("W"),
                                     QStringLiteral("Klub %1").arg(i));
        }
        writeLines(lines);
        if (c.clubs)
            clubBounds();
        else
            participantBounds();
        const QString table = c.clubs ? QStringLiteral("Verein") : QStringLiteral("Teilnehmer");
        // Counted in the fixture's database before it is copied; the copy on the small disk is
        // compared with this number.
        const int before = count(race.db(), table.toUtf8().constData());
        const int result = onAFullDisk(gDatenbankPfad, 512 * 1024, [&](const QString &copy) {
            auto onDisk = dao::Database::open(copy, QString::fromLatin1(dao::kPassword));
            // The import works on the database this global points to, so from here on the window
            // writes into the copy.
            gDatenbank = onDisk.get();
            // The disk fills up when 60 lines were counted.
            QObject::connect(control<QLineEdit>(window, QStringLiteral("edtCounter")), &QLineEdit::textChanged,
                             [&](const QString &text) {
                                 // The counter box is the only sign from outside of how far a run
                                 // has come. Its change at 60 fills the disk while the transaction
                                 // is still open, so the lines after the last commit are lost.
                                 if (text == QLatin1String("60"))
                                     fillUp(QFileInfo(copy).absolutePath() + QStringLiteral("/Fueller"));
                             });
            if (!c.clubs)
                ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: \rName20"));
            ui->answerError(QStringLiteral("w"), c.clubs ? QStringLiteral("ImportVereine")
                                                         : QStringLiteral("ImportTeilnehmer"));
            press(window, QStringLiteral("cmdImport"));
            // The numbers 1 to 5 tell which check failed: the error itself, its text, the counter,
            // the stored rows, or an unused answer or open transaction. 0 means that all held.
            if (ui->errors().size() != 1 || ui->errors().front().number != err::DiskFull)
                return 1;
            if (ui->errors().front().message != QString::fromUtf8(c.message))
                return 2;
            if (counter() != QString::number(c.stored))
                return 3;
            if (count(*onDisk, table.toUtf8().constData()) != before + c.stored)
                return 4;
            if (!ui->allAnswersUsed() || onDisk->transactionDepth() != 0)
                return 5;
            return 0;
        });
        // Where no such disk can be made the test counts as skipped, not as passed.
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(result, 0);
    }
}

// --- clubs -----------------------------------------------------------------------

TEST_F(TextImportWindow, ClubLinesStoreTheirFieldsAndLeaveExistingClubsAlone)
{
    // The second line finds "LG Nordheide" although it is written in small letters. It counts as
    // read but changes nothing, which makes 2 with the first line. 70000 is too large for the
    // number and "12a" is none, so both are asked about.
    writeLines({club(QStringLiteral("SC Neustadt"), QStringLiteral("4711"), QStringLiteral("Neustadt")),
                club(QStringLiteral("lg nordheide"), QStringLiteral("9"), QStringLiteral("Anderswo")),
                club(QStringLiteral("SV Zahl"), QStringLiteral("70000")),
                club(QStringLiteral("SV Text"), QStringLiteral("12a"))});
    clubBounds();
    control<QCheckBox>(window, QStringLiteral("sscOptVerein_4"))->setChecked(false); // postcode left out
    ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: \rSV Zahl"));
    ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: \rSV Text"));
    ui->answerMessage(ui::Ok, QStringLiteral("2 Vereine eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    // A field whose check box is off gets a filler and not the file's text: the postcode is "-"
    // although the line holds one.
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT VE_Nummer, VE_Name, VE_Landesverbände, VE_Ansprechpartner, "
                                             "VE_Straße, VE_Plz, VE_Ort, VE_Tel, VE_Fax FROM Verein WHERE VE_REF > 3")),
              QStringList{QStringLiteral("4711|SC Neustadt|/|Eva Meier|Hauptstr. 1|-|Neustadt|04181-123|-")});
    // The number is still 2101 and not the 9 of the file, and the name keeps its capitals.
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT VE_Nummer, VE_Name FROM Verein WHERE VE_REF = 2")),
              QStringList{QStringLiteral("2101|LG Nordheide")});
}

TEST_F(TextImportWindow, AClubThatCannotBeStoredEndsTheClubRun)
{
    writeLines(
        {club(QStringLiteral("LG Nordheide")), club(QStringLiteral("SC Neu")), club(QStringLiteral("SC Neuer"))});
    clubBounds();
    ignoreWrites(race.db(), "Verein", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("1 Vereine eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(
        ui->shown().back().text,
        QStringLiteral("1 Vereine eingelesen!\r\rNicht eingelesen:\rZeile 2: Kann Verein: SC Neu nicht einfügen!"));
    // The icon changes from a plain notice to a warning as soon as the box has lines to report
    // that were not read.
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Exclamation);
    EXPECT_EQ(count(race.db(), "Verein"), 3);
    EXPECT_EQ(counter(), QStringLiteral("1"));
}

TEST_F(TextImportWindow, ParticipantRunSkipsLinesWhoseClubCannotBeStored)
{
    // Here the run goes on after the failure, unlike a club run or a participant that cannot be
    // stored: the second line needs no new club and is read. The first participant is left out as
    // well, so nobody is stored without the club of the file.
    writeLines({participant(QStringLiteral("Neu"), QStringLiteral("Ida"), QStringLiteral("1990"), QStringLiteral("W"),
                            QStringLiteral("SC Neu")),
                participant(QStringLiteral("Alt"), QStringLiteral("Ida"), QStringLiteral("1990"), QStringLiteral("W"),
                            QStringLiteral("LG Nordheide"))});
    participantBounds();
    ignoreWrites(race.db(), "Verein", "INSERT");
    ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer eingelesen!"));
    press(window, QStringLiteral("cmdImport"));
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("1 Teilnehmer eingelesen!\r\rNicht eingelesen:\rZeile 1: Kann "
                                                      "Verein: SC Neu nicht einfügen!"));
    EXPECT_EQ(participants(QStringLiteral("Alt")).size(), 1);
    EXPECT_TRUE(participants(QStringLiteral("Neu")).isEmpty());
}

// --- bad input -------------------------------------------------------------------

TEST(TextImportFields, CutFieldHandlesEveryBound)
{
    const QString line = QStringLiteral("abcdefghij");
    struct Case {
        const char *from, *to, *value;
    };
    // Bounds count from 1 and include both ends, so 3 to 3 is one character. A to beyond the line
    // reads up to its end, even when it exceeds 32 bits. A from of 0 or less, crossed bounds, and
    // a missing or unreadable bound give an empty text and not a guess at what was meant. Blanks
    // around a bound are ignored.
    const Case cases[] = {{"1", "3", "abc"},
                          {"3", "3", "c"},
                          {"8", "20", "hij"},
                          {"11", "20", ""},
                          {"0", "3", ""},
                          {"-2", "3", ""},
                          {"4", "3", ""},
                          {"", "3", ""},
                          {"2x", "3", ""},
                          {"2", "", ""},
                          {" 2 ", " 4 ", "bcd"},
                          {"99999999999", "1", ""},
                          {"1", "99999999999", "abcdefghij"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        EXPECT_EQ(cutField(line, {QString::fromLatin1(c.from), QString::fromLatin1(c.to)}),
                  QString::fromLatin1(c.value));
    }
    // Columns 3 to 8 hold "cd" with two blanks on each side; the value comes back without them.
    EXPECT_EQ(cutField(QStringLiteral("ab  cd  ef"), {QStringLiteral("3"), QStringLiteral("8")}), QStringLiteral("cd"));
}

TEST_F(TextImportWindow, FuzzedLinesAreStoredWholeAskedAboutOrSkipped)
{
    // Good lines with bytes of every value (tabs and control characters
    // among them) thrown in, some of 10,000 characters; read once with the
    // file's columns and once with bounds of 0, negative, crossed or beyond
    // the line.
    QRandomGenerator random(53);
    // The generator above has a fixed seed, so each run builds the same bytes and a failure can be
    // repeated.
    QByteArray bytes;
    for (int i = 0; i < 80; ++i) {
        QByteArray line = files::toWindows1252(participant(QStringLiteral("Name%1").arg(i),
                                                           QStringLiteral("Vor%1").arg(i), QStringLiteral("1990"),
                                                           QStringLiteral("M"), QStringLiteral("Klub %1").arg(i % 7)));
        if (i % 9 == 0)
            line += QByteArray(10000, 'x');
        // Replaces up to two bytes of the line. A replaced byte may be a line break, so the file
        // can have more lines than the 80 built here; this is why the lines are read back below
        // and not remembered.
        for (int k = random.bounded(3); k > 0; --k)
            line[random.bounded(int(line.size()))] = char(random.bounded(256));
        bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    writePlain(file, bytes);

    // A line from participant() without a pass is 78 characters long, so the 10,000 characters
    // added to some lines begin in column 79 and fall into the start pass.
    ParticipantColumns sensible;
    sensible.surname = {QStringLiteral("1"), QStringLiteral("20")};
    sensible.firstName = {QStringLiteral("21"), QStringLiteral("40")};
    sensible.year = {QStringLiteral("41"), QStringLiteral("44")};
    sensible.sex = {QStringLiteral("46"), QStringLiteral("46")};
    sensible.club = {QStringLiteral("48"), QStringLiteral("77")};
    sensible.startPass = {QStringLiteral("79"), QStringLiteral("12000")};
    sensible.importStartPass = true;
    ParticipantColumns odd = sensible;
    const QString bounds[] = {QStringLiteral("0"), QStringLiteral("-3"),    QStringLiteral("50"),
                              QStringLiteral("9"), QStringLiteral("12000"), QStringLiteral("x")};
    // Each bound is drawn on its own, so pairs such as 50 to 9 or x to 0 come about. The 6 has to
    // match the number of texts in the list above.
    for (ColumnBounds *b :
         {&odd.surname, &odd.firstName, &odd.fullName, &odd.year, &odd.sex, &odd.club, &odd.startPass})
        *b = {bounds[random.bounded(6)], bounds[random.bounded(6)]};

    const QStringList lines = readTextLines(file).value();
    for (const ParticipantColumns *round : {&sensible, &odd}) {
        const ParticipantColumns &columns = *round;
        // What the line check says decides the questions; each is answered Yes.
        int asked = 0;
        std::vector<TeilnehmerVereinSatz> good;
        bool first = true;
        for (const QString &raw : lines) {
            const QString line = trimBlanks(raw);
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            // The expectation comes from the import's own line check. The test therefore does not
            // judge what is a fault, but whether the run asks about just those lines and stores
            // the others unchanged.
            const LineCheck check = participantLine(line, columns);
            // The order of the two conditions matters. The flag is cleared at the first record
            // whatever it is, so a line further down that looks like a heading is not skipped. The
            // other way round, it would stay set until such a line came.
            if (std::exchange(first, false) && check.heading)
                continue;
            if (check.faults.isEmpty())
                good.push_back(check.record);
            else
                ++asked;
        }
        // One Yes for each faulty line, all queued before the run, which then goes on to the end
        // of the file.
        for (int i = 0; i < asked; ++i)
            ui->answerMessage(ui::Yes, QStringLiteral("Fehler in Zeile: "));
        // The columns are passed in directly, so the boxes of the window play no part. Both rounds
        // read the same file into the same database.
        const std::optional<int> stored = window->importParticipantFile(file, columns);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, int(good.size()));
        for (const TeilnehmerVereinSatz &r : good) {
            // A "-" as the surname stands for a line that brings only a club, so there is no
            // participant to look for.
            if (r.surname == QLatin1String("-"))
                continue;
            // Exactly one row: none would mean a lost or altered line, two would mean that a
            // repeated line was inserted again and not found.
            EXPECT_EQ(value(race.db(),
                            QStringLiteral("SELECT COUNT(*) FROM Teilnehmer JOIN Verein USING (VE_REF) WHERE "
                                           "TN_Vorname = ? AND TN_Zuname = ? AND TN_Jahrgang = ? AND TN_StartpassNr "
                                           "= ? AND VE_Name = ?"),
                            {r.surname, r.firstName, r.birthYear, r.startPass, r.clubName})
                          .toInt(),
                      1)
                << r.surname.toStdString();
        }
        // Makes sure that the random bytes gave enough lines of both kinds; with no good lines,
        // the loop above would check nothing. The odd columns may well turn every line down, so no
        // number is expected of them.
        if (round == &sensible) {
            EXPECT_GT(good.size(), 40u);
            EXPECT_GT(asked, 5);
        }
    }
    // Nothing stored holds a control character.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_Vorname GLOB '*[' || "
                                              "char(1) || '-' || char(31) || ']*' OR TN_Zuname GLOB '*[' || char(9) "
                                              "|| ']*'")),
              0);
    // After all the questions and faulty lines no transaction is left open.
    EXPECT_EQ(race->transactionDepth(), 0);
}

} // namespace

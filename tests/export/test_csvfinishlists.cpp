#include "core/lastuser.h"
#include "core/printsettings.h"
#include "csvtesting.h"
#include "export/csvfinishlists.h"
#include "lists/listfilter.h"
#include "platform/base/settings.h"
#include "printcenter/listfiles.h"
#include "support/LockedPath.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <optional>

namespace {

const QString kNoRows = QStringLiteral("Keine Daten für die CSV-Liste gefunden!");
const QString kNoOverallRows = QStringLiteral("Keine Daten für die Gesamteinlaufliste gefunden!");
const QString kOverwrite = QStringLiteral("Es gibt schon ein CSV File!");

using Writer = bool (*)(const ListFileRequest &);

// The race day (current event 1 "Stadtlauf": race 1 with M30 and W30, race 2
// with MHK), a scripted user and a folder for the files.
class CsvFinishLists : public ::testing::Test {
protected:
    CsvFinishLists() { storeCsv(kHeadingKeyName, QStringLiteral("-1")); }

    QString path() const { return folder.file(QStringLiteral("einlauf.csv")); }

    ListFileRequest request(qint32 race, const QString &sex = QStringLiteral("-"),
                            const ListFilter &filter = ListFilter())
    {
        ListFileRequest r;
        r.path = path();
        r.race = race;
        r.sex = sex;
        r.filter = filter;
        return r;
    }

    // Writes a fresh file (the one before removed) and reads its records.
    std::vector<QStringList> records(Writer write, const ListFileRequest &r)
    {
        QFile::remove(r.path);
        EXPECT_TRUE(write(r));
        EXPECT_FALSE(ui->progressOpen);
        return csvRecordsOf(r.path);
    }

    void run(const QString &sql) { file->execute(sql, QVariantList()); }
    void setTime(int wt, qint64 grossMs)
    {
        file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = ?, WT_Zeit = ? WHERE WT_REF = ?"),
                      {double(grossMs), RaceDayFixture::timeText(grossMs), wt});
    }
    // Finishers of W30 (race 1) after Brandt's 45 minutes.
    void addW30(std::initializer_list<qint64> times)
    {
        int wt = 10;
        for (qint64 ms : times) {
            file.addEntry({.wt = wt,
                           .la = 1,
                           .kl = 2,
                           .di = 3,
                           .tn = 4,
                           .startNr = 100 + wt,
                           .platz = 0,
                           .grossMs = ms,
                           .netMs = ms});
            ++wt;
        }
    }

    TempFolder folder; // first: it sets the settings store the race day writes to
    ScriptedUiGuard ui;
    RaceDayFixture file;
};

// One column of the records that are no heading lines.
QStringList column(const std::vector<QStringList> &records, int index, const QString &heading)
{
    QStringList values;
    for (const QStringList &r : records)
        if (r.value(0) != heading)
            values << r.value(index);
    return values;
}

// The records of one class of the list by age class: the place and the time.
std::vector<QStringList> classRows(const std::vector<QStringList> &records, const QString &title)
{
    std::vector<QStringList> rows;
    for (const QStringList &r : records)
        if (r.value(0) == title)
            rows.push_back({r.value(1), r.value(5)});
    return rows;
}

const QString kClassHeading = QStringLiteral("AK lang/Diziplin");
const QString kOverallHeading = QStringLiteral("Platz");

} // namespace

// --- Overall finish list --------------------------------------------------

// Every race of the event: the five headings and one column per class code by
// race and sort index; the class place in the row's own column followed by a
// blank, one blank in the others, the last column empty unless it is the row's.
TEST_F(CsvFinishLists, TheOverallListByteForByte)
{
    ASSERT_TRUE(CSV_GenEinlaufliste(request(0)));
    EXPECT_EQ(readAll(path()), csvBytes({
                                   "Platz;Name, Vorname;JG;Verein;Zeit;W30;M30;MHK",
                                   "1;Fuchs, Max;1986;LG Nordheide;00:00:01; ;0 ;",
                                   "2;Ehlers, Tom;1995;ohne Verein;00:25:00; ; ;1",
                                   "3;Carstens, Ole;1992;TV Südstadt;00:26:40; ; ;2",
                                   "4;Albers, Jan;1990;LG Nordheide;00:40:00; ;1 ;",
                                   "5;Carstens, Ole;1992;TV Südstadt;00:41:40; ;2 ;",
                                   "6;Brandt, Eva;1988;LG Nordheide;00:45:00;1 ; ;",
                               }));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{6});
    EXPECT_TRUE(ui->shown().empty());

    // Heading off: the runners alone.
    storeCsv(kHeadingKeyName, QStringLiteral("0"));
    const std::vector<QStringList> off = records(CSV_GenEinlaufliste, request(0));
    ASSERT_EQ(off.size(), 6u);
    EXPECT_EQ(off.front().value(1), QStringLiteral("Fuchs, Max"));

    // "," as separator: the name heading is quoted, every line has the heading's cells.
    storeCsv(kHeadingKeyName, QStringLiteral("-1"));
    storeCsv(kFieldSeparatorKeyName, QStringLiteral(","));
    QFile::remove(path());
    ASSERT_TRUE(CSV_GenEinlaufliste(request(0)));
    EXPECT_TRUE(readAll(path()).startsWith("Platz,\"Name, Vorname\",JG,"));
    const std::vector<QStringList> comma = csvRecordsOf(path(), QStringLiteral(","));
    ASSERT_EQ(comma.size(), 7u);
    for (const QStringList &r : comma)
        EXPECT_EQ(r.size(), 8) << r.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(comma[6], QStringList({"6", "Brandt, Eva", "1988", "LG Nordheide", "00:45:00", "1 ", " ", ""}));
}

// A class outside the ranking heads its column, but its runners are left out
// and their running numbers stay unused; no line shows a place under it.
TEST_F(CsvFinishLists, ClassesOutsideTheRankingUseUpTheirNumbers)
{
    run(QStringLiteral("UPDATE Altersklasse SET KL_SortIndex = 101 WHERE KL_REF = 2"));
    setTime(4, 1200000);
    const std::vector<QStringList> rows = records(CSV_GenEinlaufliste, request(1));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({"Platz", "Name, Vorname", "JG", "Verein", "Zeit", "M30", "W30"}));
    EXPECT_EQ(column(rows, 0, kOverallHeading), QStringList({"1", "3", "4"}));
    EXPECT_EQ(column(rows, 5, kOverallHeading), QStringList({"0 ", "1 ", "2 "}));
    EXPECT_EQ(column(rows, 6, kOverallHeading), QStringList({"", "", ""}));
}

// The women's list: the women's class codes only, the place in the last
// column without a blank.
TEST_F(CsvFinishLists, TheWomensListHasTheWomensColumnsOnly)
{
    EXPECT_EQ(records(CSV_GenEinlaufliste, request(0, QStringLiteral("w"))),
              (std::vector<QStringList>{{"Platz", "Name, Vorname", "JG", "Verein", "Zeit", "W30"},
                                        {"1", "Brandt, Eva", "1988", "LG Nordheide", "00:45:00", "1"}}));
}

// --- Finish list by age class ---------------------------------------------

// Race 1: a group per class with the discipline of its first row in column 1,
// the heading before each group, places counted per class.
TEST_F(CsvFinishLists, TheClassListByteForByte)
{
    ASSERT_TRUE(CSV_Gesamteinlauf(request(1)));
    EXPECT_EQ(readAll(path()), csvBytes({
                                   "AK lang/Diziplin;Platz;Name;Jahrgang;Verein;Zeit",
                                   "Männer 30 - 10 km Walking;1;Fuchs, Max;1986;LG Nordheide;00:00:01",
                                   "Männer 30 - 10 km Walking;2;Albers, Jan;1990;LG Nordheide;00:40:00",
                                   "Männer 30 - 10 km Walking;3;Carstens, Ole;1992;TV Südstadt;00:41:40",
                                   "AK lang/Diziplin;Platz;Name;Jahrgang;Verein;Zeit",
                                   "Frauen 30 - 10 km Lauf;1;Brandt, Eva;1988;LG Nordheide;00:45:00",
                               }));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{4});

    storeCsv(kHeadingKeyName, QStringLiteral("0"));
    const std::vector<QStringList> off = records(CSV_Gesamteinlauf, request(1));
    EXPECT_EQ(off.size(), 4u);
    EXPECT_EQ(column(off, 0, QString()).count(kClassHeading), 0);
}

// Places on the reduced time: ties share, the next takes its position. The
// ranking counts whole seconds while the list shows hundredths, so different
// time texts can share a place.
TEST_F(CsvFinishLists, PlacesAreCountedOnTheReducedTime)
{
    saveAppSetting(kLastUserSection, kResolutionKeyName, QStringLiteral("Sek"));
    addW30({2799600, 2800400, 2800499, 2900000});
    EXPECT_EQ(classRows(records(CSV_Gesamteinlauf, request(1)), QStringLiteral("Frauen 30 - 10 km Lauf")),
              (std::vector<QStringList>{
                  {"1", "00:45:00"}, {"2", "00:46:39"}, {"2", "00:46:40"}, {"2", "00:46:40"}, {"5", "00:48:20"}}));

    run(QStringLiteral("DELETE FROM Wertung WHERE WT_REF >= 10"));
    saveAppSetting(kListPrintSection, kResolutionKeyName, QStringLiteral("HundSek"));
    addW30({3722610, 3723410, 3723870});
    EXPECT_EQ(classRows(records(CSV_Gesamteinlauf, request(1)), QStringLiteral("Frauen 30 - 10 km Lauf")),
              (std::vector<QStringList>{
                  {"1", "00:45:00,00"}, {"2", "01:02:02,61"}, {"2", "01:02:03,41"}, {"4", "01:02:03,87"}}));
}

// With an association the places are counted among its members alone, in the
// class list and in the overall list.
TEST_F(CsvFinishLists, AnAssociationCountsItsOwnMembers)
{
    file.addEntry(
        {.wt = 10, .la = 1, .kl = 1, .di = 1, .tn = 2, .startNr = 110, .platz = 4, .grossMs = 2600000, .netMs = 0});
    const ListFilter nlv{
        .association = QStringLiteral("NLV"), .specialCode = QString(), .refClubNumber = QStringLiteral("2101")};
    EXPECT_EQ(
        classRows(records(CSV_Gesamteinlauf, request(1, QString(), nlv)), QStringLiteral("Männer 30 - 10 km Walking")),
        (std::vector<QStringList>{{"1", "00:00:01"}, {"2", "00:40:00"}, {"3", "00:43:20"}}));
    const std::vector<QStringList> overall = records(CSV_GenEinlaufliste, request(1, QStringLiteral("-"), nlv));
    // Columns W30, M30; Carstens (another association) is left out.
    EXPECT_EQ(column(overall, 1, kOverallHeading),
              QStringList({"Fuchs, Max", "Albers, Jan", "Brandt, Eva", "Brandt, Eva"}));
    EXPECT_EQ(column(overall, 6, kOverallHeading), QStringList({"1", "2", "3", ""}));
    // Without a filter the stored places show.
    EXPECT_EQ(column(records(CSV_GenEinlaufliste, request(1)), 6, kOverallHeading),
              QStringList({"0", "1", "2", "4", ""}));
}

// "AnzZZ" 2: the first two split times in the order they were stored, an
// empty text for each one the entry lacks.
TEST_F(CsvFinishLists, SplitTimesFollowTheTimeInTheSameCell)
{
    saveAppSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("2"));
    const QStringList expected{"00:00:01 (, )", "00:40:00 (00:13:10, 00:13:30)", "00:41:40 (00:20:50, )"};
    EXPECT_EQ(column(records(CSV_Gesamteinlauf, request(1)), 5, kClassHeading).mid(0, 3), expected);
    EXPECT_EQ(column(records(CSV_GenEinlaufliste, request(1)), 4, kOverallHeading).mid(0, 3), expected);
}

// No finisher, or no current event for race 0: said, and an existing file
// is neither asked about nor touched.
TEST_F(CsvFinishLists, NoDataIsSaidAndTheOldFileStays)
{
    writePlain(path(), "alt");
    saveAppSetting(kLastUserSection, kCurrentEventKeyName, QStringLiteral("0"));
    ui->answerMessage(ui::Ok, kNoRows);
    EXPECT_FALSE(CSV_Gesamteinlauf(request(0)));
    ui->answerMessage(ui::Ok, kNoOverallRows);
    EXPECT_FALSE(CSV_GenEinlaufliste(request(0)));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
}

// Overwrite declined: false, no further word. The file turns read-only while
// the list is written: one error with the reason, the old file stays, and the
// front-end starts no viewer.
TEST_F(CsvFinishLists, ADeclinedOrFailedFileKeepsTheOldOne)
{
    writePlain(path(), "alt");
    ui->answerMessage(ui::No, kOverwrite);
    EXPECT_FALSE(CSV_Gesamteinlauf(request(1)));
    EXPECT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(readAll(path()), QByteArray("alt"));

    storeCsv(kShowFileKeyName, QStringLiteral("-1"));
    storeCsv(kViewerKeyName, QStringLiteral("betrachter"));
    setListFileWriter(ListFileFormat::Csv, ListFileKind::Gesamteinlauf, CSV_Gesamteinlauf);
    std::optional<LockedPath> lock;
    ui->whileProgressStarts = [&](int) { lock.emplace(path()); };
    ui->answerFile(path());
    ui->answerMessage(ui::Yes, kOverwrite);
    ui->answerError();
    saveListFile(ListFileFormat::Csv, true, QStringLiteral("10 km"), ListFileKind::Gesamteinlauf, request(1));
    setListFileWriter(ListFileFormat::Csv, ListFileKind::Gesamteinlauf, nullptr);
    ASSERT_TRUE(lock);
    if (!lock->locked())
        GTEST_SKIP() << "the file cannot be locked here";
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_TRUE(ui->errors()[0].description.contains(QStringLiteral("konnte nicht geschrieben werden")));
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
    EXPECT_TRUE(ui->startedPrograms.empty());
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(ui->progressOpen);
}

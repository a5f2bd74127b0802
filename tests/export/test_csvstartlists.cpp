#include "core/lastuser.h"
#include "csvtesting.h"
#include "export/csvstartlists.h"
#include "lists/listfilter.h"
#include "platform/base/settings.h"
#include "printcenter/listfiles.h"
#include "support/LockedPath.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <optional>

namespace {

const QString kNoData = QStringLiteral("Keine Daten für die Startliste gefunden!");
const QString kOverwrite = QStringLiteral("Es gibt schon ein CSV File!");

using Writer = bool (*)(const ListFileRequest &);

struct StartListWriter {
    const char *name;
    Writer write;
};
const StartListWriter kWriters[] = {
    {"CSV_GenStartlisteAK", CSV_GenStartlisteAK},
    {"CSV_GenStartlisteVE", CSV_GenStartlisteVE},
    {"CSV_GenStartlisteSTN", CSV_GenStartlisteSTN},
    {"CSV_GenStartlisteTN", CSV_GenStartlisteTN},
};

// The race day (current event 1 "Stadtlauf"; race 1 with five entries, race 2
// with three), the heading flag on, a scripted user and a folder for the files.
class CsvStartLists : public ::testing::Test {
protected:
    CsvStartLists() { storeCsv(kHeadingKeyName, QStringLiteral("-1")); }

    QString path() const { return folder.file(QStringLiteral("start.csv")); }

    ListFileRequest request(qint32 race, const ListFilter &filter = ListFilter())
    {
        ListFileRequest r;
        r.path = path();
        r.race = race;
        r.filter = filter;
        return r;
    }

    // Writes a fresh file (the one before removed) and reads its bytes.
    QByteArray written(Writer write, qint32 race, const ListFilter &filter = ListFilter())
    {
        QFile::remove(path());
        EXPECT_TRUE(write(request(race, filter)));
        EXPECT_FALSE(ui->progressOpen);
        return readAll(path());
    }

    void run(const QString &sql) { file->execute(sql, {}); }

    TempFolder folder; // first: it sets the settings store the race day writes to
    ScriptedUiGuard ui;
    RaceDayFixture file;
};

} // namespace

// Each list of race 1 whole: the heading before every group, the group's text
// in the first cell, the info cells, and the surname stored with a trailing
// blank written as stored by the class and club lists, trimmed by the others.
TEST_F(CsvStartLists, TheFourListsByteForByte)
{
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Albers ' WHERE TN_REF = 1"));
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Zusatzinfo = ' Info ' WHERE TN_REF = 2"));
    const struct {
        Writer write;
        QByteArray bytes;
    } cases[] = {
        {CSV_GenStartlisteAK, csvBytes({
                                  "AK lang/Diziplin;StNr.;Name, Vorname;JG;Verein;Info",
                                  "Frauen 30/10 km Lauf;104;Brandt, Eva;1988;LG Nordheide;Titelverteidiger",
                                  "Frauen 30/10 km Lauf;105;Dahl, Lena;1991;TV Südstadt; ",
                                  "AK lang/Diziplin;StNr.;Name, Vorname;JG;Verein;Info",
                                  "Männer 30/10 km Lauf;101;Albers , Jan;1990;LG Nordheide; ",
                                  "Männer 30/10 km Lauf;102;Carstens, Ole;1992;TV Südstadt; ",
                                  "Männer 30/10 km Lauf;103;Fuchs, Max;1986;LG Nordheide; ",
                              })},
        {CSV_GenStartlisteVE, csvBytes({
                                  "Verein;StNr.;Name, Vorname;JG;AK;Disziplin;Info",
                                  "LG Nordheide;101;Albers , Jan;1990;Männer 30;10 km Lauf; ",
                                  "LG Nordheide;103;Fuchs, Max;1986;Männer 30;10 km Walking; ",
                                  "LG Nordheide;104;Brandt, Eva;1988;Frauen 30;10 km Lauf;Titelverteidiger",
                                  "Verein;StNr.;Name, Vorname;JG;AK;Disziplin;Info",
                                  "TV Südstadt;102;Carstens, Ole;1992;Männer 30;10 km Lauf; ",
                                  "TV Südstadt;105;Dahl, Lena;1991;Frauen 30;10 km Lauf; ",
                              })},
        {CSV_GenStartlisteSTN, csvBytes({
                                   "Lauf;StNr.;Name, Vorname;JG;Verein;AK;Info",
                                   "10 km;101;Albers, Jan;1990;LG Nordheide;M30; ",
                                   "10 km;102;Carstens, Ole;1992;TV Südstadt;M30; ",
                                   "10 km;103;Fuchs, Max;1986;LG Nordheide;M30; ",
                                   "10 km;104;Brandt, Eva;1988;LG Nordheide;W30;Info Titelverteidiger",
                                   "10 km;105;Dahl, Lena;1991;TV Südstadt;W30; ",
                               })},
        {CSV_GenStartlisteTN, csvBytes({
                                  "Lauf;StNr.;Name, Vorname;JG;Verein;AK;Info",
                                  "10 km;101;Albers, Jan;1990;LG Nordheide;M30; ",
                                  "10 km;104;Brandt, Eva;1988;LG Nordheide;W30;Info Titelverteidiger",
                                  "10 km;102;Carstens, Ole;1992;TV Südstadt;M30; ",
                                  "10 km;105;Dahl, Lena;1991;TV Südstadt;W30; ",
                                  "10 km;103;Fuchs, Max;1986;LG Nordheide;M30; ",
                              })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        EXPECT_EQ(written(c.write, 1), c.bytes);
    }
    // Every row read is a step.
    EXPECT_EQ(ui->progressStarts, std::vector<int>(4, 5));
    EXPECT_TRUE(ui->shown().empty());
}

// Race 0: every race of the event, a heading before each; heading off: rows alone.
TEST_F(CsvStartLists, RaceZeroHasAGroupPerRace)
{
    const QStringList lines = files::fromWindows1252(written(CSV_GenStartlisteSTN, 0)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.count(QStringLiteral("Lauf;StNr.;Name, Vorname;JG;Verein;AK;Info")), 2);
    EXPECT_EQ(lines.indexOf(QStringLiteral("Lauf;StNr.;Name, Vorname;JG;Verein;AK;Info"), 1), 6);
    EXPECT_TRUE(lines.value(7).startsWith(QStringLiteral("5 km;201;")));

    storeCsv(kHeadingKeyName, QStringLiteral("0"));
    const std::vector<QStringList> off = csvRecords(written(CSV_GenStartlisteSTN, 0), QStringLiteral(";"));
    EXPECT_EQ(off.size(), 8u);
    EXPECT_EQ(off.front().value(0), QStringLiteral("10 km"));
}

// No entry in the race: the message, no question, the old file byte for byte.
// Every entry filtered out: an empty file, not even a heading.
TEST_F(CsvStartLists, NoEntriesOrNoneLeftByTheFilter)
{
    run(QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                       "VALUES (4, 'Leer', 1, 0, 300, 399)"));
    const ListFilter noneLeft{.specialCode = QStringLiteral("XX"), .refClubNumber = QStringLiteral("2101")};
    for (const StartListWriter &w : kWriters) {
        SCOPED_TRACE(w.name);
        writePlain(path(), "alt\r\n");
        ui->answerMessage(ui::Ok, kNoData);
        EXPECT_FALSE(w.write(request(4)));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(readAll(path()), QByteArray("alt\r\n"));

        EXPECT_EQ(written(w.write, 1, noneLeft), QByteArray());
        EXPECT_TRUE(QFile::exists(path()));
    }
    EXPECT_EQ(ui->shown().size(), 4u);
}

// A club holding the separator or quotes is one quoted cell; a standard reader
// gets every cell back, with ";", " | " and tab. No separator: the cells run on.
TEST_F(CsvStartLists, AwkwardValuesReadBackCellForCell)
{
    run(QStringLiteral("UPDATE Verein SET VE_Name = 'TV \"Süd\"; Stadt | Nord' WHERE VE_REF = 3"));
    for (const char *separator : {";", " | ", "\t"}) {
        SCOPED_TRACE(separator);
        storeCsv(kFieldSeparatorKeyName, QString::fromUtf8(separator));
        const std::vector<QStringList> records =
            csvRecords(written(CSV_GenStartlisteSTN, 1), QString::fromUtf8(separator));
        ASSERT_EQ(records.size(), 6u);
        for (const QStringList &r : records)
            EXPECT_EQ(r.size(), 7);
        EXPECT_EQ(records[2], QStringList({"10 km", "102", "Carstens, Ole", "1992",
                                           QStringLiteral("TV \"Süd\"; Stadt | Nord"), "M30", " "}));
    }
    storeCsv(kFieldSeparatorKeyName, QString());
    const QByteArray bytes = written(CSV_GenStartlisteSTN, 1);
    EXPECT_TRUE(
        bytes.startsWith("LaufStNr.Name, VornameJGVereinAKInfo\r\n10 km101Albers, Jan1990LG NordheideM30 \r\n"));
    EXPECT_TRUE(bytes.contains("\"TV \"\"S\xFC"
                               "d\"\"; Stadt | Nord\"M30 \r\n"));
}

// Overwrite declined: nothing written, nothing more said. The file turns
// read-only while the list is written: one error under the writer's name with
// the reason, and the old file stays.
TEST_F(CsvStartLists, ADeclinedOrFailedFileKeepsTheOldOne)
{
    writePlain(path(), "alt");
    ui->answerMessage(ui::No, kOverwrite);
    EXPECT_FALSE(CSV_GenStartlisteAK(request(1)));
    EXPECT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(readAll(path()), QByteArray("alt"));

    std::optional<LockedPath> lock;
    ui->whileProgressStarts = [&](int) { lock.emplace(path()); };
    ui->answerMessage(ui::Yes, kOverwrite);
    ui->answerError(QStringLiteral("w"), QStringLiteral("CSV_GenStartlisteVE"));
    EXPECT_FALSE(CSV_GenStartlisteVE(request(1)));
    ASSERT_TRUE(lock);
    if (!lock->locked())
        GTEST_SKIP() << "the file cannot be locked here";
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_TRUE(ui->errors()[0].description.contains(QStringLiteral("konnte nicht geschrieben werden")));
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

#include "core/lastuser.h"
#include "core/listheaderdefaults.h"
#include "export/htmlfinishlists.h"
#include "export/htmlstartlists.h"
#include "htmltesting.h"
#include "lists/listfilter.h"
#include "platform/base/settings.h"
#include "printcenter/listfiles.h"
#include "support/LockedPath.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <optional>

namespace {

const QString kNoRows = QStringLiteral("Keine Daten für die HTML-Liste gefunden!");
const QString kNotMade = QStringLiteral("HTML-Liste konnte nicht erstellt werden!");
const QString kNoOverallRows = QStringLiteral("Keine Daten für die Gesamteinlaufliste gefunden!");
const QString kOverwrite = QStringLiteral("Es gibt schon ein HTML File!");

using Writer = bool (*)(const ListFileRequest &);

// The race day (current event 1 "Stadtlauf"), a scripted user and a folder
// for the pages.
class HtmlFinishLists : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("einlauf.html")); }

    ListFileRequest request(qint32 race, const QString &sex = QString(), const ListFilter &filter = ListFilter())
    {
        ListFileRequest r;
        r.path = path();
        r.race = race;
        r.sex = sex;
        r.filter = filter;
        r.settings.Headertext = QStringLiteral("Kopf");
        r.settings.Footertext = QStringLiteral("Fuß");
        return r;
    }

    // Writes a fresh page (the one before removed) and reads its lines.
    QStringList lines(Writer write, const ListFileRequest &r)
    {
        QFile::remove(r.path);
        EXPECT_TRUE(write(r));
        EXPECT_FALSE(ui->progressOpen);
        return pageLinesOf(r.path);
    }

    std::vector<PageTable> byClass(qint32 race, const ListFilter &filter = ListFilter())
    {
        return tablesOf(lines(HTML_Gesamteinlauf, request(race, QString(), filter)));
    }

    // The rows of the overall list's one table.
    std::vector<QStringList> overall(qint32 race, const QString &sex = QStringLiteral("-"),
                                     const ListFilter &filter = ListFilter())
    {
        const std::vector<PageTable> tables = tablesOf(lines(HTML_GenEinlaufliste, request(race, sex, filter)));
        EXPECT_EQ(tables.size(), 1u);
        return tables.empty() ? std::vector<QStringList>() : tables.front().rows;
    }

    void run(const QString &sql) { file->execute(sql, QVariantList()); }
    void setTime(int wt, qint64 grossMs)
    {
        file->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = ?, WT_Zeit = ? WHERE WT_REF = ?"),
                      {double(grossMs), RaceDayFixture::timeText(grossMs), wt});
    }

    TempFolder folder; // first: it sets the settings store the race day writes to
    ScriptedUiGuard ui;
    RaceDayFixture file;
};

QString padded(const QString &text, int width)
{
    return text + QString(width - text.size(), QLatin1Char(' '));
}

// One column of a table's rows, table after table.
QStringList column(const std::vector<PageTable> &tables, int index)
{
    QStringList values;
    for (const PageTable &t : tables)
        for (const QStringList &row : t.rows)
            values << row.value(index).trimmed();
    return values;
}

QStringList column(const std::vector<QStringList> &rows, int index)
{
    return column(std::vector<PageTable>{{QString(), rows}}, index);
}

// The class cells of an overall row: those after the time.
QStringList classCells(const QStringList &row)
{
    return row.mid(5);
}

} // namespace

// --- Finish list by age class ---------------------------------------------

TEST_F(HtmlFinishLists, TheClassListOfOneRowIsTheWholePageByteForByte)
{
    const ListFilter onlyFw{.specialCode = QStringLiteral("FW"), .refClubNumber = QStringLiteral("2101")};
    ASSERT_TRUE(HTML_Gesamteinlauf(request(1, QString(), onlyFw)));
    const QStringList expected =
        plainHeadLines(QStringLiteral("Merix - Einlaufliste")) +
        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Stadtlauf - 21244/Buchholz"), QStringLiteral("Kopf"),
                   QStringLiteral("Default Verein")) +
        plainTableLines(QStringLiteral("Männer 30 - 10 km Lauf"),
                        {QStringLiteral("Platz"), padded(QStringLiteral("Name"), 30), QStringLiteral("Jahrgang"),
                         padded(QStringLiteral("Verein"), 35), padded(QStringLiteral("Zeit"), 12)}) +
        rowLines({QStringLiteral("1    "), padded(QStringLiteral("Albers, Jan"), 30), QStringLiteral("1990"),
                  padded(QStringLiteral("LG Nordheide"), 35), padded(QStringLiteral("00:40:00"), 12)}) +
        tableEndLines() +
        frameLines("<A Name=\"Ende\"></A>", QStringLiteral("Gesamteinlauf"), QStringLiteral("Fuß"),
                   QStringLiteral("01.05.2026")) +
        linesOf({"</BODY>", "</HTML>"});
    EXPECT_EQ(readAll(path()), files::toWindows1252(expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{1});
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_TRUE(ui->shown().empty());
}

// Places counted per class on the reduced time ("Sek"): ties share, the next
// takes its position, and a new class starts at 1 whatever the class before
// ended with.
TEST_F(HtmlFinishLists, ClassPlacesAreCountedOnTheReducedTime)
{
    saveAppSetting(kLastUserSection, kResolutionKeyName, QStringLiteral("Sek"));
    setTime(3, 1000);
    setTime(1, 15000);
    setTime(2, 20000);
    setTime(4, 20000); // W30's first equals M30's last
    for (const auto &[wt, tn, startNr, ms] : {std::tuple{10, 5, 110, 25400}, {11, 6, 111, 25499}, {12, 7, 112, 25600}})
        file.addEntry({.wt = wt,
                       .la = 1,
                       .kl = 2,
                       .di = 3,
                       .tn = tn,
                       .startNr = startNr,
                       .platz = 0,
                       .grossMs = ms,
                       .netMs = ms});
    const std::vector<PageTable> tables = byClass(1);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].caption, QStringLiteral("Männer 30 - 10 km Walking")); // the discipline of its first row
    EXPECT_EQ(column(tables, 0), QStringList({"1", "2", "3", "1", "2", "2", "4"}));
    EXPECT_EQ(column(tables, 4),
              QStringList({"00:00:01", "00:00:15", "00:00:20", "00:00:20", "00:00:25", "00:00:25", "00:00:25"}));
}

// Net basis: only entries with a net time, ranked and shown by it.
TEST_F(HtmlFinishLists, NetBasisListsNetTimesOnly)
{
    saveAppSetting(kLastUserSection, kScoringBasisKeyName, QStringLiteral("2"));
    const std::vector<PageTable> tables = byClass(0);
    // Race 1: M30 by net time (103, 102, 101), W30 (104); race 2: only 202 and
    // 203 have net times.
    EXPECT_EQ(column(tables, 1), QStringList({"Fuchs, Max", "Carstens, Ole", "Albers, Jan", "Brandt, Eva",
                                              "Albers, Jan", "Carstens, Ole"}));
    EXPECT_EQ(column(tables, 4), QStringList({"00:00:01", "00:39:40", "00:39:55", "00:44:50", "00:24:10", "00:26:30"}));
    EXPECT_EQ(column(tables, 0), QStringList({"1", "2", "3", "1", "1", "2"}));
}

// A new table where the description changes; the places restart with the class.
TEST_F(HtmlFinishLists, ClassesOfOneDescriptionShareATable)
{
    run(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Männer 30' WHERE KL_REF = 2"));
    const std::vector<PageTable> tables = byClass(1);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(column(tables, 0), QStringList({"1", "2", "3", "1"}));
}

// Cells are cut to their widths before they are escaped: an "&" at the edge
// stays a whole entity, umlauts stay whole.
TEST_F(HtmlFinishLists, LongNamesAndClubsAreCutToTheirCells)
{
    run(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = ' Müller-Lüdenscheidt ', TN_Zuname = 'Maximilian Ödön' "
                       "WHERE TN_REF = 1"));
    // 34 characters, then "&" as the 35th.
    run(QStringLiteral("UPDATE Verein SET VE_Name = 'Laufgemeinschaft Nordheide Süd 99 & Umgebung' WHERE VE_REF = 2"));
    const QStringList row = byClass(1)[0].rows[1];
    EXPECT_EQ(row.value(1), QStringLiteral("Müller-Lüdenscheidt, Maximilia"));
    EXPECT_EQ(row.value(3), QStringLiteral("Laufgemeinschaft Nordheide Süd 99 &amp;"));
}

// Split times after the time cell filled to twelve characters, an empty text
// for each one the entry lacks.
TEST_F(HtmlFinishLists, SplitTimesFollowTheTimeCell)
{
    saveAppSetting(kLastUserSection, kSplitCountKeyName, QStringLiteral("2"));
    const std::vector<PageTable> tables = byClass(1);
    QStringList times;
    for (const QStringList &row : tables[0].rows)
        times << row.value(4);
    EXPECT_EQ(times,
              QStringList({"00:00:01     (, )", "00:40:00     (00:13:10, 00:13:30)", "00:41:40     (00:20:50, )"}));
}

// Race 0 is the current event's races; without a current event there is no list.
TEST_F(HtmlFinishLists, RaceZeroListsTheCurrentEventOnly)
{
    const std::vector<PageTable> tables = byClass(0);
    EXPECT_FALSE(column(tables, 1).contains(QStringLiteral("Gerdes, Paul")));
    EXPECT_EQ(column(tables, 1).size(), 6);

    saveAppSetting(kLastUserSection, kCurrentEventKeyName, QStringLiteral("0"));
    QFile::remove(path());
    ui->answerMessage(ui::Ok, kNoRows);
    EXPECT_FALSE(HTML_Gesamteinlauf(request(0)));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// The list files of race 3 (event 2) while event 1 is current: the header and
// footer cells carry event 2's own texts, none of those the list-print
// settings hold for the current event; without a row of its own the event
// carries what it would when made current: no header, the default footer.
TEST_F(HtmlFinishLists, AListFileOfAnotherEventCarriesThatEventsTexts)
{
    const struct {
        const char *name;
        Writer write;
        QString sex;
    } writers[] = {
        {"result list by class", HTML_Gesamteinlauf, QString()},
        {"overall result list", HTML_GenEinlaufliste, QStringLiteral("-")},
        {"start list by class", HTML_GenStartlisteAK, QString()},
        {"start list by club", HTML_GenStartlisteVE, QString()},
        {"start list by number", HTML_GenStartlisteSTN, QString()},
        {"start list by name", HTML_GenStartlisteTN, QString()},
    };
    const struct {
        const char *name;
        bool eventHasRow;
        QString header, footer;
    } cases[] = {
        {"with its row", true, QStringLiteral("Herbstlauf Kopfzeile"), QStringLiteral("Herbstlauf Fusszeile")},
        {"without a row", false, QString(), defaultListFooterText()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.eventHasRow)
            file->execute(QStringLiteral("INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintFooterText)"
                                         " VALUES (2, 'Herbstlauf Kopfzeile', 'Herbstlauf Fusszeile')"),
                          {});
        else
            run(QStringLiteral("DELETE FROM VAZusatz"));
        for (const auto &w : writers) {
            SCOPED_TRACE(w.name);
            ListFileRequest r = request(3, w.sex);
            r.settings.Headertext = QStringLiteral("Stadtlauf Kopfzeile");
            r.settings.Footertext = QStringLiteral("Stadtlauf Fusszeile");
            const QString page = lines(w.write, r).join(QLatin1Char('\n'));
            EXPECT_TRUE(page.contains(QStringLiteral("Herbstlauf - 70173/Stuttgart")));
            EXPECT_EQ(page.count(QStringLiteral("<H3>") + c.header + QStringLiteral("</H3>")), 1);
            EXPECT_EQ(page.count(c.footer), 1);
            EXPECT_FALSE(page.contains(QStringLiteral("Stadtlauf")));
        }
    }
}

// A kept file, a folder that takes no file: said, and nothing is written.
TEST_F(HtmlFinishLists, TheClassListWhenTheFileIsRefused)
{
    writePlain(path(), "alt");
    ui->answerMessage(ui::No, kOverwrite);
    ui->answerMessage(ui::Ok, kNotMade);
    EXPECT_FALSE(HTML_Gesamteinlauf(request(1)));
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_TRUE(ui->allAnswersUsed());

    QFile::remove(path());
    const LockedPath lock(folder.path());
    if (!lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    ui->answerMessage(ui::Ok, QStringLiteral("konnte nicht geschrieben werden"));
    ui->answerMessage(ui::Ok, kNotMade);
    EXPECT_FALSE(HTML_Gesamteinlauf(request(1)));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// --- Overall finish list --------------------------------------------------

TEST_F(HtmlFinishLists, TheOverallListHasAColumnPerClassCode)
{
    run(QStringLiteral("UPDATE Altersklasse SET KL_SortIndex = 3 WHERE KL_REF = 2")); // M30 before W30
    ASSERT_TRUE(HTML_GenEinlaufliste(request(1, QStringLiteral("-"))));
    const QStringList page = pageLinesOf(path());
    const QStringList expectedStart =
        plainHeadLines(QStringLiteral("Merix - Einlaufliste")) +
        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Stadtlauf - 21244/Buchholz"), QStringLiteral("Kopf"),
                   QStringLiteral("Default Verein")) +
        plainTableLines(QStringLiteral("10 km"),
                        {QStringLiteral(" "), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                         QStringLiteral("Verein"), QStringLiteral("Zeit"), QStringLiteral("M30"),
                         QStringLiteral("W30")}) +
        rowLines({"1", "Fuchs, Max", "1986", "LG Nordheide", "00:00:01", "0 ", "-"}) +
        rowLines({"2", "Albers, Jan", "1990", "LG Nordheide", "00:40:00", "1 ", "-"}) +
        rowLines({"3", "Carstens, Ole", "1992", QStringLiteral("TV Südstadt"), "00:41:40", "2 ", "-"}) +
        rowLines({"4", "Brandt, Eva", "1988", "LG Nordheide", "00:45:00", "-", "1"}) + tableEndLines() +
        frameLines("<A Name=\"Ende\"></A>", QStringLiteral("Gesamteinlauf"), QStringLiteral("Fuß"),
                   QStringLiteral("01.05.2026 10:00:00")) +
        linesOf({"</BODY>", "</HTML>"});
    EXPECT_EQ(page, expectedStart);
    EXPECT_EQ(ui->progressStarts, std::vector<int>{4});
}

// A class outside the ranking (sort index above 100) still heads its column
// but its rows are left out, their running numbers unused.
TEST_F(HtmlFinishLists, ClassesOutsideTheRankingUseUpTheirNumbers)
{
    run(QStringLiteral("UPDATE Altersklasse SET KL_SortIndex = 101 WHERE KL_REF = 2"));
    setTime(4, 2450000);
    const std::vector<QStringList> rows = overall(1);
    EXPECT_EQ(column(rows, 0), QStringList({"1", "2", "4"}));
    EXPECT_TRUE(lines(HTML_GenEinlaufliste, request(1, QStringLiteral("-")))
                    .contains(QStringLiteral("<TH bgcolor=#FFC0C0><I>W30</I></TH>")));
}

// Association "-" shows the stored places, also with a special-ranking code
// that leaves gaps; an association counts the places afresh.
TEST_F(HtmlFinishLists, StoredOrCountedPlacesByTheFilter)
{
    run(QStringLiteral("UPDATE Wertung SET WT_Platz = 7 WHERE WT_REF = 2"));
    const std::vector<QStringList> stored = overall(1);
    EXPECT_EQ(column(stored, 1), QStringList({"Fuchs, Max", "Albers, Jan", "Carstens, Ole", "Brandt, Eva"}));
    // Columns W30, M30 (sort index order).
    EXPECT_EQ(classCells(stored[2]), QStringList({"-", "7"}));

    const std::vector<QStringList> counted = overall(1, QStringLiteral("-"),
                                                     ListFilter{.association = QStringLiteral("NLV"),
                                                                .specialCode = QString(),
                                                                .refClubNumber = QStringLiteral("2101")});
    EXPECT_EQ(column(counted, 1), QStringList({"Fuchs, Max", "Albers, Jan", "Brandt, Eva"}));
    EXPECT_EQ(classCells(counted[0]), QStringList({"-", "1"}));
    EXPECT_EQ(classCells(counted[1]), QStringList({"-", "2"}));
    EXPECT_EQ(classCells(counted[2]), QStringList({"1 ", "-"}));
}

// "m": the men's classes of every race of the event, with the men's footer;
// never an entry of another event.
TEST_F(HtmlFinishLists, TheMensListOfAllRaces)
{
    const QStringList page = lines(HTML_GenEinlaufliste, request(0, QStringLiteral("m")));
    const std::vector<PageTable> tables = tablesOf(page);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(column(tables, 1),
              QStringList({"Fuchs, Max", "Ehlers, Tom", "Carstens, Ole", "Albers, Jan", "Carstens, Ole"}));
    EXPECT_EQ(classCells(tables[0].rows[1]), QStringList({"-", "1"}));
    EXPECT_TRUE(page.contains(QStringLiteral("<TH bgcolor=#FFC0C0><I>MHK</I></TH>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<TH bgcolor=#FFC0C0><I>W30</I></TH>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<TD ALIGN=left width=\"33%\"><H3>Gesamteinlauf männlich</H3></TD>")));

    saveAppSetting(kLastUserSection, kCurrentEventKeyName, QStringLiteral("0"));
    ui->answerMessage(ui::Ok, kNoOverallRows);
    EXPECT_FALSE(HTML_GenEinlaufliste(request(0, QStringLiteral("-"))));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// Equal reduced times keep the query's order (race, class), every time.
TEST_F(HtmlFinishLists, EqualTimesKeepTheQueryOrder)
{
    for (int wt : {1, 4, 6})
        setTime(wt, 2400000);
    const std::vector<QStringList> rows = overall(0);
    EXPECT_EQ(column(rows, 1), QStringList({"Fuchs, Max", "Carstens, Ole", "Albers, Jan", "Brandt, Eva", "Ehlers, Tom",
                                            "Carstens, Ole"}));
    EXPECT_EQ(column(rows, 0), QStringList({"1", "2", "3", "4", "5", "6"}));
}

// A page put in place fails (the file became unwritable while the list was
// written): one error with the reason, the old file stays.
TEST_F(HtmlFinishLists, AFailedWriteIsReportedOnceAndKeepsTheOldFile)
{
    writePlain(path(), "alt");
    std::optional<LockedPath> lock;
    ui->whileProgressStarts = [&](int) { lock.emplace(path()); };
    ui->answerMessage(ui::Yes, kOverwrite);
    ui->answerError();
    EXPECT_FALSE(HTML_GenEinlaufliste(request(1, QStringLiteral("-"))));
    if (!lock->locked())
        GTEST_SKIP() << "the file cannot be locked here";
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("Fehler beim generieren einer HTML-Liste"));
    EXPECT_TRUE(ui->errors()[0].description.contains(QStringLiteral("konnte nicht geschrieben werden")));
    EXPECT_EQ(readAll(path()), QByteArray("alt"));
}

// More rows than a 16-bit count holds.
TEST_F(HtmlFinishLists, FortyThousandRows)
{
    run(QStringLiteral(
        "INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, "
        "WT_Sekunden, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_SonderKz, "
        "WT_MillSekNetto, WT_SekundenNetto, WT_ZeitNetto) "
        "SELECT 1000 + i, 3, 1, 2, 0, 2, (i - 1) % 1000 + 1, '01:00:00', 3600 + i, 3600000 + i * 1000, 0, 0, 0, ' ', "
        "0, 0, '00:00:00' FROM "
        "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "SELECT i FROM n)"));
    const std::vector<QStringList> rows = overall(1);
    ASSERT_EQ(rows.size(), 40004u);
    EXPECT_EQ(rows.back().value(0), QStringLiteral("40004"));
    EXPECT_EQ(classCells(rows.back()), QStringList({"1000 ", "-"}));
    EXPECT_EQ(ui->progressStarts, std::vector<int>{40004});
}

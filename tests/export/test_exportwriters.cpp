/*
 * Drives the print window through its list buttons and checks the HTML and CSV files that come
 * out, so the option buttons, the race choice, the registered writers and the file dialog are
 * tested as one chain. The fixture registers the writers, and each test then opens the window,
 * picks a race and goes through a table of options. A pass checks an option, queues a file name,
 * presses the button and reads the written file back. The writer registry outlives a test, so the
 * fixture empties it again.
 */
#include "csvtesting.h"
#include "export/exportwriters.h"
#include "htmltesting.h"
#include "printcenter/listfiles.h"
#include "printcenter/printcentertesting.h"

#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The print window as the program starts it: with the export writers installed.
class ExportWritersInPrintWindow : public PrintWindowTest {
protected:
    // The base fixture is built first, and the writers are in place before a test body calls
    // open().
    ExportWritersInPrintWindow() { installExportWriters(); }
    ~ExportWritersInPrintWindow() override
    {
        // Passing nullptr clears a slot: 2 formats times 6 list kinds here, then the team and
        // relay slots of each format. A kind left out would stay registered for later tests in the
        // same process.
        for (ListFileFormat format : {ListFileFormat::Html, ListFileFormat::Csv})
            for (ListFileKind kind :
                 {ListFileKind::StartlisteAK, ListFileKind::StartlisteSTN, ListFileKind::StartlisteTN,
                  ListFileKind::StartlisteVE, ListFileKind::Gesamteinlauf, ListFileKind::Einlaufliste})
                setListFileWriter(format, kind, nullptr);
        for (ListFileFormat format : {ListFileFormat::Html, ListFileFormat::Csv}) {
            setTeamFileWriter(format, nullptr);
            setRelayFileWriter(format, nullptr);
        }
    }

    QTemporaryDir out;
};

// Sums over the tables because a grouped list spreads its rows across several; no tables give 0.
std::size_t rowCount(const std::vector<PageTable> &tables)
{
    std::size_t rows = 0;
    for (const PageTable &t : tables)
        rows += t.rows.size();
    return rows;
}

} // namespace

TEST_F(ExportWritersInPrintWindow, EachStartListOptionWritesItsPageFromTheHtmlButton)
{
    open();
    showPage(1);
    pickText(QStringLiteral("cboLauf_200"), QStringLiteral("10 km"));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_6")));
    // The first caption shows the grouping: class with discipline, club, or just the race for the
    // two ungrouped lists.
    const struct {
        const char *option;
        const char *listName;
        const char *firstCaption;
    } options[] = {
        {"ssoNachAltersklasse", "Startliste nach Altersklassen", "Frauen 30 / 10 km Lauf"},
        {"ssoNachStartnummer", "Startliste nach Startnummer", "10 km"},
        {"ssoNachNamen", "Startliste nach Teilnehmern", "10 km"},
        {"ssoNachVerein", "Startliste nach Vereinen", "LG Nordheide"},
    };
    // One window serves every pass, so a later pass also shows that a changed option takes effect
    // at the next press.
    for (const auto &o : options) {
        SCOPED_TRACE(o.option);
        control<QRadioButton>(window, QString::fromUtf8(o.option))->setChecked(true);
        // A name per option keeps the passes apart; an existing page would bring up an overwrite
        // question that has no scripted answer.
        const QString path = out.filePath(QString::fromUtf8(o.option) + QStringLiteral(".html"));
        // Queued before the press, since the answer must be waiting when the button's handler asks
        // for a file.
        ui->answerFile(path);
        press(window, QStringLiteral("cmdDrucken_6"));
        const QStringList lines = pageLinesOf(path);
        EXPECT_TRUE(lines.contains(QStringLiteral("<TITLE>Merix - ") + QString::fromUtf8(o.listName) +
                                   QStringLiteral("</TITLE>")));
        const std::vector<PageTable> tables = tablesOf(lines);
        // Stops the test here, as front() on an empty vector is undefined.
        ASSERT_FALSE(tables.empty());
        EXPECT_EQ(tables.front().caption, QString::fromUtf8(o.firstCaption));
        EXPECT_EQ(rowCount(tables), 5u); // the five entries of the race
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ExportWritersInPrintWindow, EachResultListOptionWritesItsPageFromTheHtmlButton)
{
    open();
    showPage(1);
    pickText(QStringLiteral("cboLauf_201"), QStringLiteral("10 km"));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_5")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_7")));
    // The first two options share footer and row count, so only the caption tells them apart. The
    // men's 3 rows and the women's 1 add up to the full 4.
    const struct {
        const char *option;
        const char *footer;
        const char *firstCaption;
        std::size_t rows;
    } options[] = {
        {"ssoAltersklassen", "Gesamteinlauf", "Männer 30 - 10 km Walking", 4},
        {"ssoEinlaufliste_0", "Gesamteinlauf", "10 km", 4},
        {"ssoEinlaufliste_1", "Gesamteinlauf männlich", "10 km", 3},
        {"ssoEinlaufliste_2", "Gesamteinlauf weiblich", "10 km", 1},
    };
    for (const auto &o : options) {
        SCOPED_TRACE(o.option);
        control<QRadioButton>(window, QString::fromUtf8(o.option))->setChecked(true);
        const QString path = out.filePath(QString::fromUtf8(o.option) + QStringLiteral(".html"));
        ui->answerFile(path);
        press(window, QStringLiteral("cmdDrucken_5"));
        const QStringList lines = pageLinesOf(path);
        EXPECT_TRUE(lines.contains(QStringLiteral("<TITLE>Merix - Einlaufliste</TITLE>")));
        // The whole line is compared, closing tags included, so "Gesamteinlauf" does not match a
        // page that ends in "Gesamteinlauf männlich".
        EXPECT_TRUE(lines.contains(QStringLiteral("<TD ALIGN=left width=\"33%\"><H3>") + QString::fromUtf8(o.footer) +
                                   QStringLiteral("</H3></TD>")));
        const std::vector<PageTable> tables = tablesOf(lines);
        ASSERT_FALSE(tables.empty());
        EXPECT_EQ(tables.front().caption, QString::fromUtf8(o.firstCaption));
        EXPECT_EQ(rowCount(tables), o.rows);
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

// The CSV buttons of both list pages write the chosen list; the team and relay
// files have their CSV writer.
TEST_F(ExportWritersInPrintWindow, EachListOptionWritesItsFileFromTheCsvButtons)
{
    open();
    showPage(1);
    // Both races are picked up front because the loop uses both pages' buttons: cmdDrucken_9 with
    // the start list options, cmdDrucken_10 with the result list ones.
    pickText(QStringLiteral("cboLauf_200"), QStringLiteral("10 km"));
    pickText(QStringLiteral("cboLauf_201"), QStringLiteral("10 km"));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_9")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_10")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_11")));
    EXPECT_NE(relayFileWriter(ListFileFormat::Csv), nullptr);
    // Expected counts match the HTML lists, one record per row. The start list's class cell has no
    // spaces around the slash, unlike the HTML caption, and the overall result lists begin with
    // "1" instead of a caption.
    const struct {
        const char *button;
        const char *option;
        const char *firstCell;
        std::size_t lines;
    } options[] = {
        {"cmdDrucken_9", "ssoNachAltersklasse", "Frauen 30/10 km Lauf", 5},
        {"cmdDrucken_9", "ssoNachStartnummer", "10 km", 5},
        {"cmdDrucken_9", "ssoNachNamen", "10 km", 5},
        {"cmdDrucken_9", "ssoNachVerein", "LG Nordheide", 5},
        {"cmdDrucken_10", "ssoAltersklassen", "Männer 30 - 10 km Walking", 4},
        {"cmdDrucken_10", "ssoEinlaufliste_0", "1", 4},
        {"cmdDrucken_10", "ssoEinlaufliste_1", "1", 3},
        {"cmdDrucken_10", "ssoEinlaufliste_2", "1", 1},
    };
    for (const auto &o : options) {
        SCOPED_TRACE(o.option);
        control<QRadioButton>(window, QString::fromUtf8(o.option))->setChecked(true);
        const QString path = out.filePath(QString::fromUtf8(o.option) + QStringLiteral(".csv"));
        ui->answerFile(path);
        press(window, QString::fromUtf8(o.button));
        const std::vector<QStringList> records = csvRecordsOf(path);
        // An assertion, because front() below needs a record; the smallest expected count is 1.
        ASSERT_EQ(records.size(), o.lines);
        EXPECT_EQ(records.front().value(0), QString::fromUtf8(o.firstCell));
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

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
    ExportWritersInPrintWindow() { installExportWriters(); }
    ~ExportWritersInPrintWindow() override
    {
        for (ListFileFormat format : {ListFileFormat::Html, ListFileFormat::Csv})
            for (ListFileKind kind :
                 {ListFileKind::StartlisteAK, ListFileKind::StartlisteSTN, ListFileKind::StartlisteTN,
                  ListFileKind::StartlisteVE, ListFileKind::Gesamteinlauf, ListFileKind::Einlaufliste})
                setListFileWriter(format, kind, nullptr);
        setTeamFileWriter(ListFileFormat::Html, nullptr);
        setRelayFileWriter(ListFileFormat::Html, nullptr);
    }

    QTemporaryDir out;
};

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
    for (const auto &o : options) {
        SCOPED_TRACE(o.option);
        control<QRadioButton>(window, QString::fromUtf8(o.option))->setChecked(true);
        const QString path = out.filePath(QString::fromUtf8(o.option) + QStringLiteral(".html"));
        ui->answerFile(path);
        press(window, QStringLiteral("cmdDrucken_6"));
        const QStringList lines = pageLinesOf(path);
        EXPECT_TRUE(lines.contains(QStringLiteral("<TITLE>Merix - ") + QString::fromUtf8(o.listName) +
                                   QStringLiteral("</TITLE>")));
        const std::vector<PageTable> tables = tablesOf(lines);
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
        EXPECT_TRUE(lines.contains(QStringLiteral("<TD ALIGN=left width=\"33%\"><H3>") + QString::fromUtf8(o.footer) +
                                   QStringLiteral("</H3></TD>")));
        const std::vector<PageTable> tables = tablesOf(lines);
        ASSERT_FALSE(tables.empty());
        EXPECT_EQ(tables.front().caption, QString::fromUtf8(o.firstCaption));
        EXPECT_EQ(rowCount(tables), o.rows);
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

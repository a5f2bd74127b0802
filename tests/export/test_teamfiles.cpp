#include "core/listfilesettings.h"
#include "export/csvrankings.h"
#include "export/htmlrankings.h"
#include "printcenter/listfiles.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "teams/teamscoring.h"
#include "teams/teamtesting.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The team file buttons of the print window with the program's writers, a
// viewer set for both formats and an old file of each in the folder.
class TeamFileFault : public TeamTest {
protected:
    TeamFileFault()
    {
        for (const QString &section : {kHtmlListsSection, kCsvListsSection}) {
            saveAppSetting(section, kShowFileKeyName, QStringLiteral("-1"));
            saveAppSetting(section, kViewerKeyName, QStringLiteral("/usr/bin/betrachter"));
        }
        setTeamFileWriter(ListFileFormat::Html, &html);
        setTeamFileWriter(ListFileFormat::Csv, &csv);
    }
    ~TeamFileFault() override
    {
        setTeamFileWriter(ListFileFormat::Html, nullptr);
        setTeamFileWriter(ListFileFormat::Csv, nullptr);
    }

    HtmlRankingFile html;
    CsvRankingFile csv;
    QTemporaryDir folder;
};

} // namespace

// GIVEN two team definitions, the second scored by a mode whose members the
// file cannot read, WHEN a team file is written over an old one, THEN the
// error dialog says so, the old file stays byte for byte, nothing else is
// left in its folder and no viewer opens a file cut after the first ranking.
TEST_F(TeamFileFault, AReadFaultInALaterDefinitionKeepsTheOldFileAndOpensNoViewer)
{
    definition(1, "/20/21/", 1, 2, "Männer", 1);
    definition(2, "/20/21/", 2, 2, "Mixed", 2);
    race->deleteQueryDef(QString::fromLatin1(teamMemberQuery(2)));
    const QByteArray old = "alte Wertung\r\n";
    const struct {
        const char *name;
        ListFileFormat format;
        const char *file;
        const char *kind;
    } formats[] = {
        {"HTML", ListFileFormat::Html, "Mannschaft.html", "HTML"},
        {"CSV", ListFileFormat::Csv, "Mannschaft.CSV", "CSV"},
    };
    for (const auto &f : formats) {
        SCOPED_TRACE(f.name);
        const QString path = folder.filePath(QString::fromLatin1(f.file));
        writePlain(path, old);
        ui->answerFile(path);
        ui->answerMessage(ui::Yes, QStringLiteral("Es gibt schon ein %1 File!").arg(QLatin1String(f.kind)));
        ui->answerError(QStringLiteral("w"), QStringLiteral("PL_Mannschaftswertung"));
        RankingPageValues page;
        bool done = true;
        saveTeamFile(f.format, QStringLiteral("Mannschaft"), doc, state, page, 0, ListFilter(), done);
        EXPECT_FALSE(done);
        EXPECT_EQ(readAll(path), old);
        EXPECT_TRUE(ui->startedPrograms.empty());
        EXPECT_TRUE(ui->allAnswersUsed());
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"Mannschaft.CSV", "Mannschaft.html"}));
}

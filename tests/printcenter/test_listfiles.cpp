/*
 * Tests how the print window writes its lists to HTML and CSV files, with stub writers in the
 * place of real ones. A test picks a race or mode on a page, queues the answer of the file dialog,
 * presses a button and then checks the records: the name the dialog proposed, the request the
 * writer got and the viewer program that was started. The writers are registered outside the
 * fixture, so it installs its stubs before the window opens and takes the registrations back at
 * the end. Settings kept per format decide whether a viewer follows a written file.
 */
#include "platform/base/userfolders.h"
#include "printcenter/listfiles.h"
#include "printcentertesting.h"

#include "core/lastuser.h"
#include "platform/base/settings.h"
#include "support/TempFolder.h"
#include "teams/rankingoutput.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QRadioButton>

namespace {

// Constructor and destructor both run over this table, so a kind listed here is installed and
// removed alike.
const ListFileKind kAllKinds[] = {ListFileKind::StartlisteAK, ListFileKind::StartlisteSTN, ListFileKind::StartlisteTN,
                                  ListFileKind::StartlisteVE, ListFileKind::Gesamteinlauf, ListFileKind::Einlaufliste};

// The print window with stub list writers of both formats that record what
// they were given and answer as told.
class ListFileTest : public PrintWindowTest {
protected:
    // Each lambda copies its format and kind, so one body serves all 2 x 6 = 12 registrations and
    // a recorded call still tells which of them it came through. It also holds this, which ties
    // the registrations to the fixture's life.
    ListFileTest()
    {
        for (ListFileFormat format : {ListFileFormat::Html, ListFileFormat::Csv})
            for (ListFileKind kind : kAllKinds)
                setListFileWriter(format, kind, [this, format, kind](const ListFileRequest &request) {
                    calls.push_back({format, kind, request});
                    return writes;
                });
    }
    // Without this the lambdas would outlive the fixture they point to, and a later test could
    // call into a destroyed object.
    ~ListFileTest() override
    {
        for (ListFileFormat format : {ListFileFormat::Html, ListFileFormat::Csv})
            for (ListFileKind kind : kAllKinds)
                setListFileWriter(format, kind, nullptr);
        // A test body registers its team or relay writer as a pointer to a local object. The slots
        // are cleared after each test, whether it used them or not, so that the next one starts
        // with them empty.
        setTeamFileWriter(ListFileFormat::Html, nullptr);
        setTeamFileWriter(ListFileFormat::Csv, nullptr);
        setRelayFileWriter(ListFileFormat::Html, nullptr);
    }

    static QString documents(const QString &name) { return documentsFile(name); }
    // The section is the format's, "HTML Listen" or "CSV Listen", and "-1" is the value the tests
    // use for switched on. The program is stored as given, blanks included, so the trimming is
    // left to the window.
    void viewer(const QString &section, const QString &show, const QString &program)
    {
        saveAppSetting(section, QStringLiteral("Anzeigen"), show);
        saveAppSetting(section, QStringLiteral("Anzeigeprog"), program);
    }

    struct Call {
        ListFileFormat format;
        ListFileKind kind;
        ListFileRequest request;
    };
    // Not cleared between presses, so the sizes checked in a test are running totals.
    std::vector<Call> calls;
    // The answer of every list stub; false plays a list that was not written, after which no
    // viewer may start.
    bool writes = true;
    TempFolder folder;
};

} // namespace

TEST_F(ListFileTest, ResultListProposalWriterAndViewer)
{
    viewer(QStringLiteral("HTML Listen"), QStringLiteral("-1"), QStringLiteral("  firefox "));
    open();
    showPage(1);
    pickText(QStringLiteral("cboLauf_201"), QStringLiteral("10 km"));
    // Blanks in the folder and no suffix on the file: the path has to reach the writer unchanged
    // and the viewer as one single argument.
    const QString path = folder.file(QStringLiteral("mit Blanks/Liste ohne Endung"));
    // Queued before the press, because the dialog takes its answer while the click is being
    // handled.
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_5"));
    ASSERT_EQ(ui->shown().back().kind, QStringLiteral("save"));
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("HTML Datei speichern unter ..."));
    EXPECT_EQ(ui->shown().back().text, documents(QStringLiteral("10 km - Einlaufliste (Altersklassen)")));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, ListFileKind::Gesamteinlauf);
    EXPECT_EQ(calls[0].request.path, path);
    EXPECT_EQ(calls[0].request.race, 1);
    ASSERT_EQ(ui->startedPrograms.size(), 1u);
    // The stored "  firefox " has lost its blanks.
    EXPECT_EQ(ui->startedPrograms[0].first, QStringLiteral("firefox"));
    EXPECT_EQ(ui->startedPrograms[0].second, QStringList{path});
    EXPECT_TRUE(window->vsPrinter().isHidden());

    // The women's overall list as CSV: its suffix and sex; not written, no viewer.
    viewer(QStringLiteral("CSV Listen"), QStringLiteral("-1"), QStringLiteral("calc"));
    // This choice turns the list from Gesamteinlauf into Einlaufliste with sex "w", and the end of
    // the proposed name from "(Altersklassen)" into "(weiblich)".
    control<QRadioButton>(window, QStringLiteral("ssoEinlaufliste_2"))->setChecked(true);
    writes = false;
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_10"));
    EXPECT_EQ(ui->shown().back().text, documents(QStringLiteral("10 km - Einlaufliste (weiblich)")));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].format, ListFileFormat::Csv);
    EXPECT_EQ(calls[1].kind, ListFileKind::Einlaufliste);
    EXPECT_EQ(calls[1].request.sex, QStringLiteral("w"));
    // Still the one start of firefox from the first press, although a CSV viewer is set.
    EXPECT_EQ(ui->startedPrograms.size(), 1u);

    // Cancelled: nothing written, nothing started, no message.
    ui->answerFile(QString());
    press(window, QStringLiteral("cmdDrucken_10"));
    // An empty answer plays Cancel and ends the press before the writer is asked, so the total
    // stays at 2.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ListFileTest, NamesAreCleanedAndTheViewerNeedsItsSettings)
{
    // Renamed before the window opens, so that the combo box offers the new name.
    run(QStringLiteral("UPDATE Lauf SET LA_Name = 'A/B$C%D&E:F' WHERE LA_REF = 1"));
    open();
    showPage(1);
    pickText(QStringLiteral("cboLauf_200"), QStringLiteral("A/B$C%D&E:F"));
    control<QRadioButton>(window, QStringLiteral("ssoNachNamen"))->setChecked(true);
    const QString path = folder.file(QStringLiteral("start.html"));
    // "Anzeigen" missing: written, never shown.
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_6"));
    // Each of / $ % & and : becomes one underscore, while the blanks and brackets of the list's
    // own suffix stay.
    EXPECT_EQ(ui->shown().back().text, documents(QStringLiteral("A_B_C_D_E_F - Startliste (Namen)")));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, ListFileKind::StartlisteTN);
    EXPECT_TRUE(ui->startedPrograms.empty());
    // On, but the program blank.
    viewer(QStringLiteral("HTML Listen"), QStringLiteral("-1"), QStringLiteral("   "));
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_6"));
    // Two files are written by now and still no program has started: a name of nothing but blanks
    // counts as none, even with the display switched on.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(ui->startedPrograms.empty());
}

TEST_F(ListFileTest, ButtonsWithoutAWriterAreDisabled)
{
    // Both kinds have to go, because cmdDrucken_10 writes one or the other depending on the chosen
    // finish list.
    setListFileWriter(ListFileFormat::Csv, ListFileKind::Gesamteinlauf, nullptr);
    setListFileWriter(ListFileFormat::Csv, ListFileKind::Einlaufliste, nullptr);
    open();
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_5")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_9")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdDrucken_10")));
    // The HTML team file's button; the fixture registers no team writer, so it is disabled without
    // further steps.
    EXPECT_FALSE(enabled(QStringLiteral("cmdDrucken_7")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdDrucken_11")));
}

namespace {

// A team and relay file writer that records the rankings it was handed.
class StubRankingWriter final : public TeamFileWriter, public RelayFileWriter {
public:
    // The path is recorded even when the answer is false, so opened counts attempts, not files.
    bool open(const QString &path) override
    {
        opened.push_back(path);
        return opens;
    }
    void writeFooter(const QString &) override {}
    bool close() override { return true; }
    void discard() override {}
    // Adds one title per call, so the size of titles is the number of calls.
    void writeTeams(const MannschaftsErgebnisse &, qint32, qint32, qint32, const QString &title,
                    const ListendruckEinstellungen &) override
    {
        titles << title;
    }
    void writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &) override
    {
        // Sums the relays over the calls, so the total counts relays and not calls.
        relaysWritten += qsizetype(relays.size());
    }
    bool opens = true;
    QStringList opened;
    QStringList titles;
    qsizetype relaysWritten = 0;
};

} // namespace

TEST_F(ListFileTest, TeamFileOfAllTeamsAndTheViewerOnlyAfterATeamWasWritten)
{
    // One team in event 1, so the file of all teams must lead to exactly one writeTeams call.
    run(QStringLiteral("INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus,"
                       " MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, 1, '/1/', 'Team M30', 0, 2, 1)"));
    viewer(QStringLiteral("HTML Listen"), QStringLiteral("-1"), QStringLiteral("firefox"));
    StubRankingWriter writer;
    setTeamFileWriter(ListFileFormat::Html, &writer);
    open();
    saveCurrentEvent(1);
    showPage(2);
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_7")));
    const QString path = folder.file(QStringLiteral("teams.html"));
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_7"));
    // Unlike the proposals of the race lists above, this one carries its suffix.
    EXPECT_EQ(ui->shown().back().text, documents(QStringLiteral("Alle Mannschaften.html")));
    EXPECT_EQ(writer.opened, QStringList{path});
    EXPECT_EQ(writer.titles.size(), 1);
    ASSERT_EQ(ui->startedPrograms.size(), 1u);
    EXPECT_EQ(ui->startedPrograms[0].second, QStringList{path});

    // The file not opened (overwrite declined): nothing written, no viewer.
    writer.opens = false;
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_7"));
    // Both totals stay at 1 from the first press, since no team is handed to a writer that did not
    // open its file.
    EXPECT_EQ(writer.titles.size(), 1);
    EXPECT_EQ(ui->startedPrograms.size(), 1u);
}

TEST_F(ListFileTest, RelayFileModesNeedAnInstalledWriterAndEndWithoutPreview)
{
    open();
    saveCurrentEvent(1);
    showPage(5);
    pickText(QStringLiteral("cboLauf_600"), QStringLiteral("5 km"));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_13"))); // relay start list
    pickText(QStringLiteral("cboStaffelSelListe"), QStringLiteral("CSV-Liste drucken"), QStringLiteral("Name"));
    // No relay writer is registered yet, so the file modes disable the button, while the printed
    // start and result lists need none.
    EXPECT_FALSE(enabled(QStringLiteral("cmdDrucken_13")));
    pickText(QStringLiteral("cboStaffelSelListe"), QStringLiteral("Ergebinsliste drucken"), QStringLiteral("Name"));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_13")));

    // A writer installed while another window is in front counts once the print window is back.
    pickText(QStringLiteral("cboStaffelSelListe"), QStringLiteral("HTML-Liste drucken"), QStringLiteral("Name"));
    EXPECT_FALSE(enabled(QStringLiteral("cmdDrucken_13")));
    StubRankingWriter writer;
    setRelayFileWriter(ListFileFormat::Html, &writer);
    // The new child comes to the front, so activating the print window afterwards is a real
    // change, and that is when the new writer has to be noticed.
    auto *other = new MdiChild;
    PRJ_ShowDialogWindow(40010, other);
    // The area activates its QMdiSubWindow frames, and the print window's frame is its parent
    // widget.
    host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    EXPECT_TRUE(enabled(QStringLiteral("cmdDrucken_13")));

    const QString path = folder.file(QStringLiteral("staffel.html"));
    ui->answerFile(path);
    press(window, QStringLiteral("cmdDrucken_13"));
    EXPECT_EQ(writer.opened, QStringList{path});
    EXPECT_EQ(writer.relaysWritten, 1); // "Nordlichter"
    EXPECT_TRUE(window->vsPrinter().isHidden());
    // No page was laid out, yet the run must not report that it found nothing to print; the loop
    // checks every message shown.
    EXPECT_EQ(window->vsPrinter().PageCount(), 0);
    for (const auto &message : ui->shown())
        EXPECT_NE(message.text, QStringLiteral("Nichts zum ausgeben gefunden!"));
}

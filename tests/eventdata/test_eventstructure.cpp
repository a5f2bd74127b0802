#include "core/programfolder.h"
#include "db/workingdatabase.h"
#include "eventdata/eventstructure.h"
#include "eventdata/frmPrefsKL.h"
#include "eventdata/frmVEuebersicht.h"
#include "gui/windowhardcopy.h"
#include "platform/base/errors.h"
#include "platform/widgets/Outline.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <tuple>

namespace {

// The race day file with a third, empty event "Stadtlauf 2025" (key 3): the
// usual target of a copy.
class EventStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                     "VALUES (3, 'Stadtlauf 2025', 2, 1, '21244/Buchholz')"));
    }
    // On the working database: the fixture's file, or a copy a test works on.
    int count(const QString &sql, const QVariantList &values = {})
    {
        return workingDatabase().openRecordset(sql, values).field(0).toInt();
    }
    // Races, classes and disciplines of an event.
    std::tuple<int, int, int> structureOf(int vaRef)
    {
        return {count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE VA_REF = ?"), {vaRef}),
                count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse JOIN Lauf USING (LA_REF) WHERE VA_REF = ?"),
                      {vaRef}),
                count(QStringLiteral("SELECT COUNT(*) FROM Disziplin JOIN Altersklasse USING (KL_REF) "
                                     "JOIN Lauf USING (LA_REF) WHERE VA_REF = ?"),
                      {vaRef})};
    }
    std::vector<QString> copy(int from, int to)
    {
        std::vector<QString> lines;
        result = copyEventStructure(from, to, [&](const QString &line) { lines.push_back(line); });
        outcome = result.outcome;
        return lines;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    StructureCopy result;
    CopyOutcome outcome = CopyOutcome::Copied;
};

using Structure = std::tuple<int, int, int>;

} // namespace

TEST_F(EventStructure, ACopyIntoAnEmptyEventAndASecondOneThatAddsNothing)
{
    std::vector<QString> log = copy(1, 3);
    EXPECT_EQ(outcome, CopyOutcome::Copied);
    EXPECT_EQ(structureOf(3), Structure(2, 3, 4));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(std::find(log.begin(), log.end(), QStringLiteral("10 km, Männer 30, 10 km Walking angelegt.")),
              log.end());
    dao::Recordset race =
        file->openRecordset(QStringLiteral("SELECT * FROM Lauf WHERE VA_REF = 3 AND LA_Name = '5 km'"));
    EXPECT_EQ(race.field(QStringLiteral("LA_NKG_von")).toInt(), 200);
    EXPECT_NE(race.field(QStringLiteral("LA_AutoStartNr")).toInt(), 0);
    dao::Recordset m30 = file->openRecordset(QStringLiteral(
        "SELECT Altersklasse.* FROM Altersklasse JOIN Lauf USING (LA_REF) WHERE VA_REF = 3 AND KL_Kz = 'M30'"));
    ASSERT_FALSE(m30.eof());
    EXPECT_EQ(m30.field(QStringLiteral("KL_JGvon")).toInt(), 1985);
    EXPECT_EQ(m30.field(QStringLiteral("KL_SortIndex")).toInt(), 2);
    EXPECT_EQ(m30.field(QStringLiteral("KL_SonderKz")).toString(), QStringLiteral("FW"));
    EXPECT_DOUBLE_EQ(m30.field(QStringLiteral("KL_Startgeld")).toDouble(), 10.0);

    log = copy(1, 3);
    EXPECT_EQ(outcome, CopyOutcome::Copied);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(structureOf(3), Structure(2, 3, 4));
    // The source is untouched; entries are not copied.
    EXPECT_EQ(structureOf(1), Structure(2, 3, 4));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wertung JOIN Lauf USING (LA_REF) WHERE VA_REF = 3")), 0);
}

TEST_F(EventStructure, ARaceOfTheSameNameKeepsItsRangeAndTakesTheClasses)
{
    // Event 2 has "10 km" without automatic numbers and M30 with a fee of 12.
    copy(1, 2);
    EXPECT_EQ(outcome, CopyOutcome::Copied);
    dao::Recordset race = file->openRecordset(QStringLiteral("SELECT * FROM Lauf WHERE LA_REF = 3"));
    EXPECT_EQ(race.field(QStringLiteral("LA_AutoStartNr")).toInt(), 0);
    EXPECT_EQ(race.field(QStringLiteral("LA_NKG_von")).toInt(), 100);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE VA_REF = 2 AND LA_Name = '10 km'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE LA_REF = 3")), 2);
    // The class of the same description and code takes the source's values.
    EXPECT_DOUBLE_EQ(file->openRecordset(QStringLiteral("SELECT KL_Startgeld FROM Altersklasse WHERE KL_REF = 4"))
                         .field(0)
                         .toDouble(),
                     10.0);
    // M30 and its "10 km Lauf" are found, the rest is added.
    EXPECT_EQ(structureOf(2), Structure(2, 3, 4));
}

TEST_F(EventStructure, ClassesWithoutDisciplinesGiveNoData)
{
    file->execute(QStringLiteral("INSERT INTO Lauf (LA_REF, VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (9, 3, 'Bambini', 0, 0, 0)"));
    file->execute(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_SortIndex, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (9, 1, 'U8', 'Kinder', 'm', "
                                 "2018, 2019, 0)"));
    EXPECT_TRUE(copy(3, 2).empty());
    EXPECT_EQ(outcome, CopyOutcome::NoData);
    EXPECT_EQ(structureOf(2), Structure(1, 1, 1));
}

TEST_F(EventStructure, ADatabaseErrorUndoesTheWholeCopyARoutinesOwnRefusalOnlyItsRow)
{
    file->execute(QStringLiteral("CREATE TRIGGER stop_mhk BEFORE INSERT ON Altersklasse WHEN NEW.KL_Kz = 'MHK' "
                                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsKL - cmdKopieren"));
    const std::vector<QString> log = copy(1, 3);
    EXPECT_EQ(outcome, CopyOutcome::Failed);
    EXPECT_EQ(structureOf(3), Structure(0, 0, 0));
    // The rows logged as made before the error are said to be undone.
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(log[log.size() - 2].startsWith(QStringLiteral("-E- 5 km, Männer Hauptklasse, 5 km Lauf: ")))
        << log[log.size() - 2].toStdString();
    const auto made = std::count_if(log.begin(), log.end(),
                                    [](const QString &line) { return line.endsWith(QStringLiteral(" angelegt.")); });
    ASSERT_GT(made, 0);
    EXPECT_EQ(
        log.back(),
        QStringLiteral("-E- Kopieren abgebrochen! Nichts angelegt: die %1 Zeilen oben sind zurückgenommen.").arg(made));
    file->execute(QStringLiteral("DROP TRIGGER stop_mhk"));

    // DB_CheckDisziplin reports its own refusal of the row (a duplicate); that
    // row stays undone and is named in the log, the rest is copied and counted.
    file->execute(QStringLiteral("CREATE UNIQUE INDEX one_walking ON Disziplin (DI_Besch) "
                                 "WHERE DI_Besch = '10 km Walking'"));
    const size_t shownBefore = ui->shown().size();
    const std::vector<QString> refused = copy(1, 3);
    EXPECT_EQ(ui->shown().size(), shownBefore) << "a refused row shows no box of its own";
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(std::count_if(refused.begin(), refused.end(),
                            [](const QString &line) { return line.endsWith(QStringLiteral(" angelegt.")); }),
              3);
    EXPECT_NE(std::find_if(refused.begin(), refused.end(),
                           [](const QString &line) {
                               return line.startsWith(QStringLiteral("-E- 10 km, Männer 30, 10 km Walking: "));
                           }),
              refused.end());
    EXPECT_EQ(outcome, CopyOutcome::Copied);
    EXPECT_EQ(result.read, 4);
    EXPECT_EQ(result.copied, 3);
    EXPECT_EQ(result.refused(), 1);
    ASSERT_EQ(result.refusedLines.size(), 1);
    EXPECT_TRUE(result.refusedLines.front().startsWith(QStringLiteral("-E- 10 km, Männer 30, 10 km Walking: ")));
    EXPECT_EQ(structureOf(3), Structure(2, 3, 3));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A fault of the file itself, which every later row would meet again, ends
// the copy at its first row: one message, one log line, nothing copied.
TEST_F(EventStructure, AFaultOfTheFileEndsTheCopyWithOneMessageAndNothingCopied)
{
    const auto copyOnFaultyFile = [&](int number) {
        ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsKL - cmdKopieren"));
        const size_t shownBefore = ui->shown().size();
        const size_t errorsBefore = ui->errors().size();
        const std::vector<QString> log = copy(1, 3);
        if (outcome != CopyOutcome::Failed)
            return 1;
        if (ui->shown().size() - shownBefore != 1 || ui->errors().size() - errorsBefore != 1 ||
            ui->errors().back().number != number)
            return 2;
        if (log.size() != 1 || !log.front().startsWith(QStringLiteral("-E- ")))
            return 3;
        return structureOf(3) == Structure(0, 0, 0) && ui->allAnswersUsed() ? 0 : 4;
    };

    file->execute(QStringLiteral("PRAGMA query_only = 1"));
    EXPECT_EQ(copyOnFaultyFile(err::DatabaseReadOnly), 0) << "read-only file";
    file->execute(QStringLiteral("PRAGMA query_only = 0"));

    const int result = onAFullDisk(gDatenbankPfad, 0, [&](const QString &copy) {
        auto onDisk = dao::Database::open(copy, QString::fromLatin1(dao::kPassword));
        gDatenbank = onDisk.get();
        return copyOnFaultyFile(err::DiskFull);
    });
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(result, 0) << "full disk";
}

TEST_F(EventStructure, BirthYearsMoveTogetherOrNotAtAll)
{
    const auto years = [&](int klRef) {
        dao::Recordset rs = file->openRecordset(
            QStringLiteral("SELECT KL_JGvon, KL_JGbis FROM Altersklasse WHERE KL_REF = ?"), {klRef});
        return std::make_pair(rs.field(0).toInt(), rs.field(1).toInt());
    };
    shiftBirthYears(1, -1);
    EXPECT_EQ(years(1), std::make_pair(1984, 1993));
    EXPECT_EQ(years(3), std::make_pair(1985, 2004));
    EXPECT_EQ(years(4), std::make_pair(1985, 1994)); // another event
    shiftBirthYears(1, 1);
    EXPECT_EQ(years(1), std::make_pair(1985, 1994));
    shiftBirthYears(0, 1);
    EXPECT_EQ(years(1), std::make_pair(1985, 1994));

    file->execute(QStringLiteral("CREATE TRIGGER stop_mhk BEFORE UPDATE ON Altersklasse WHEN NEW.KL_Kz = 'MHK' "
                                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    EXPECT_NE(errorOf([] { shiftBirthYears(1, 1); }), 0);
    EXPECT_EQ(years(1), std::make_pair(1985, 1994));
    EXPECT_EQ(years(2), std::make_pair(1985, 1994));
}

TEST_F(EventStructure, TheTreeLinesOfOneEventAndOfAll)
{
    file->execute(QStringLiteral("UPDATE Altersklasse SET KL_JGvon = 1994, KL_JGbis = 1985 WHERE KL_REF = 2"));
    const std::vector<StructureLine> lines = eventStructureLines(1);
    const std::vector<std::pair<const char *, int>> expected = {
        {"Stadtlauf 21244/Buchholz", 1},
        {"10 km", 2},
        {"Frauen 30 von: 1994 bis: 1985", 3},
        {"10 km Lauf", 4},
        {"Männer 30 von: 1985 bis: 1994", 3},
        {"10 km Lauf", 4},
        {"10 km Walking", 4},
        {"5 km", 2},
        {"Männer Hauptklasse von: 1986 bis: 2005", 3},
        {"5 km Lauf", 4},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(lines[i].level, expected[i].second) << i;
    }
    // All events one after the other; the one without races as one line.
    const std::vector<StructureLine> all = eventStructureLines(0);
    ASSERT_EQ(all.size(), lines.size() + 4 + 1);
    EXPECT_EQ(all.back().text, QStringLiteral("Stadtlauf 2025 21244/Buchholz"));
    EXPECT_EQ(all.back().level, 1);
    EXPECT_TRUE(eventStructureLines(99).empty());
}

TEST(OutlineControl, ALineBelongsToTheNearestLineAboveWithALowerLevel)
{
    widgets::Outline outline;
    outline.addItem(QStringLiteral("A"), 1);
    outline.addItem(QStringLiteral("A.1"), 2);
    outline.addItem(QStringLiteral("A.1.1.1"), 4); // a skipped level hangs under A.1
    outline.addItem(QStringLiteral("A.2"), 2);
    outline.addItem(QStringLiteral("B"), 1);
    ASSERT_EQ(outline.listCount(), 5);
    EXPECT_EQ(outline.list(2), QStringLiteral("A.1.1.1"));
    EXPECT_EQ(outline.indent(2), 4);
    QAbstractItemModel *model = outline.view()->model();
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex a = model->index(0, 0);
    ASSERT_EQ(model->rowCount(a), 2);
    EXPECT_EQ(model->index(0, 0, model->index(0, 0, a)).data().toString(), QStringLiteral("A.1.1.1"));
    outline.setExpanded(0, true);
    EXPECT_TRUE(outline.isExpanded(0));
    outline.clear();
    EXPECT_EQ(outline.listCount(), 0);
    EXPECT_EQ(model->rowCount(), 0);
}

namespace {

class StructureWindows : public EventStructure {
protected:
    void SetUp() override
    {
        EventStructure::SetUp();
        setProgramFolder(program.path());
        writePlain(program.filePath(QStringLiteral("Klassenliste.txt")), "; leer\r\n");
        writePlain(program.filePath(QStringLiteral("Diszipline.txt")), "; leer\r\n");
    }
    void TearDown() override { setProgramFolder(QString()); }

    QTemporaryDir program; // not a TempFolder: the settings stay the fixture's
    WindowHost host;
};

} // namespace

TEST_F(StructureWindows, TheCopyPanelCopiesLogsAndStaysOpen)
{
    auto *w = new frmPrefsKL;
    PRJ_ShowDialogWindow(40030, w);
    auto *panel = control<QFrame>(w, QStringLiteral("sspKopieren"));
    EXPECT_FALSE(panel->isVisible());
    press(w, QStringLiteral("cmdCopy"));
    EXPECT_TRUE(panel->isVisible());

    // Nothing chosen yet: the error dialog, nothing copied.
    ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsKL - cmdKopieren"));
    press(w, QStringLiteral("cmdKopieren"));
    EXPECT_EQ(structureOf(3), Structure(0, 0, 0));

    auto *from = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_2"));
    auto *to = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_3"));
    ASSERT_EQ(from->rows(), 3);
    pick(from, 0);
    pick(to, 2);
    EXPECT_EQ(boxText(w, 9), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 10), QStringLiteral("3"));
    ui->answerMessage(ui::Ok, QStringLiteral("Daten kopiert!"));
    press(w, QStringLiteral("cmdKopieren"));
    EXPECT_EQ(structureOf(3), Structure(2, 3, 4));
    auto *output = control<widgets::DataGrid>(w, QStringLiteral("dbgOutput"));
    ASSERT_EQ(output->rowCount(), 4);
    EXPECT_TRUE(output->cellText(0, 0).endsWith(QStringLiteral(" angelegt.")));
    EXPECT_EQ(output->rowStyle(0).isEmpty() ? output->cellStyle(0, 0) : output->rowStyle(0), QStringLiteral("Green"));
    EXPECT_TRUE(panel->isVisible());

    // The year buttons act on the event shown.
    press(w, QStringLiteral("cmdMinus"));
    auto *grid = control<widgets::DataGrid>(w, QStringLiteral("dbgKL"));
    EXPECT_EQ(count(QStringLiteral("SELECT KL_JGvon FROM Altersklasse WHERE KL_REF = 3")), 1985);
    EXPECT_EQ(count(QStringLiteral("SELECT KL_JGvon FROM Altersklasse WHERE KL_REF = 4")), 1985);
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->cellText(r, klcol::KlRef) == QStringLiteral("3")) {
            EXPECT_EQ(grid->cellText(r, klcol::JgVon), QStringLiteral("1985"));
        }
    }
    press(w, QStringLiteral("cmdPlus"));
    EXPECT_EQ(count(QStringLiteral("SELECT KL_JGvon FROM Altersklasse WHERE KL_REF = 3")), 1986);

    press(w, QStringLiteral("cmdAbbrechen"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(ui->allAnswersUsed());
}

// The target event deleted after it was chosen (in another window, while the
// copy panel stays open): every row is refused. Each refused row is one red
// line of the log with its reason and no box of its own (the common error
// dialog's "&beenden" would end the program); one closing box counts them and
// names the first of them.
TEST_F(StructureWindows, ACopyIntoADeletedEventLogsEachRefusedRowAndShowsOneBox)
{
    // Event 4: two races of three classes of four disciplines, 24 rows.
    file->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                 "VALUES (4, 'Herbstlauf', 2, 1, '21244/Buchholz')"));
    for (int race = 0; race < 2; ++race) {
        const int laRef = 20 + race;
        file->execute(QStringLiteral("INSERT INTO Lauf (LA_REF, VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, "
                                     "LA_NKG_bis) VALUES (?, 4, ?, 0, 0, 0)"),
                      {laRef, QStringLiteral("Lauf %1").arg(race + 1)});
        for (int ageClass = 0; ageClass < 3; ++ageClass) {
            const int klRef = 30 + 3 * race + ageClass;
            file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, LA_REF, KL_SortIndex, KL_Kz, "
                                         "KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                         "VALUES (?, ?, ?, ?, ?, 'w', 1980, 1989, 0)"),
                          {klRef, laRef, ageClass, QStringLiteral("K%1").arg(ageClass),
                           QStringLiteral("Klasse %1").arg(ageClass + 1)});
            for (int discipline = 0; discipline < 4; ++discipline)
                file->execute(
                    QStringLiteral("INSERT INTO Disziplin (KL_REF, DI_Kz, DI_Besch) VALUES (?, ?, ?)"),
                    {klRef, QStringLiteral("D%1").arg(discipline), QStringLiteral("Strecke %1").arg(discipline + 1)});
        }
    }
    auto *w = new frmPrefsKL;
    PRJ_ShowDialogWindow(40030, w);
    press(w, QStringLiteral("cmdCopy"));
    const auto pickEvent = [](widgets::DataCombo *combo, const QString &key) {
        for (int row = 0; row < combo->rows(); ++row)
            if (combo->cellAt(row, QStringLiteral("REF")) == key)
                return pick(combo, row);
        FAIL() << "no event " << key.toStdString();
    };
    pickEvent(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_2")), QStringLiteral("4"));
    pickEvent(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_3")), QStringLiteral("3"));
    file->execute(QStringLiteral("DELETE FROM Veranstaltung WHERE VA_REF = 3"));
    ui->answerMessage(ui::Ok, QStringLiteral("Kopieren mit abgewiesenen Datensätzen!"));
    const size_t shownBefore = ui->shown().size();
    press(w, QStringLiteral("cmdKopieren"));

    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_TRUE(ui->errors().empty());
    ASSERT_EQ(ui->shown().size() - shownBefore, 1u) << "one box for the whole copy";
    const QString box = ui->shown().back().text;
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
    EXPECT_TRUE(box.startsWith(QStringLiteral("Kopieren mit abgewiesenen Datensätzen!\r\rDatensätze: 24 gelesen, "
                                              "0 kopiert, 24 abgewiesen.\r\r")))
        << box.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE VA_REF = 3")), 0);
    // One red line per refused row, naming the row and why.
    auto *output = control<widgets::DataGrid>(w, QStringLiteral("dbgOutput"));
    ASSERT_EQ(output->rowCount(), 24);
    for (int row = 0; row < 24; ++row) {
        const QString line = output->cellText(row, 0);
        EXPECT_TRUE(line.startsWith(QStringLiteral("-E- Lauf "))) << line.toStdString();
        EXPECT_GT(line.indexOf(QStringLiteral(", Strecke ")), 0) << line.toStdString();
        EXPECT_GT(line.indexOf(QStringLiteral(": ")), line.indexOf(QStringLiteral(", Strecke "))) << line.toStdString();
        EXPECT_EQ(output->rowStyle(row).isEmpty() ? output->cellStyle(row, 0) : output->rowStyle(row),
                  QStringLiteral("Red"));
    }
    // The box names the first ten as the log does, and counts the rest.
    EXPECT_TRUE(box.contains(output->cellText(0, 0).mid(4))) << box.toStdString();
    EXPECT_TRUE(box.contains(output->cellText(9, 0).mid(4))) << box.toStdString();
    EXPECT_FALSE(box.contains(output->cellText(10, 0).mid(4))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("\r… und 14 weitere."))) << box.toStdString();
}

TEST_F(StructureWindows, TheOverviewShowsTheTreeAndKeepsItsChoice)
{
    auto *w = new frmVEuebersicht;
    PRJ_ShowDialogWindow(50020, w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veranstaltungsübersicht"));
    auto *combo = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"));
    auto *tree = control<widgets::Outline>(w, QStringLiteral("Outline1"));
    EXPECT_EQ(combo->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    ASSERT_EQ(tree->listCount(), 10);
    EXPECT_EQ(tree->list(2), QStringLiteral("Frauen 30 von: 1985 bis: 1994"));
    EXPECT_EQ(tree->indent(9), 4);
    // Events by name only in the list; "Alle Veranstaltungen" first.
    ASSERT_EQ(combo->rows(), 4);
    EXPECT_EQ(combo->cellAt(1, QStringLiteral("Beschreibung")), QStringLiteral("Stadtlauf"));
    // The menu holds the print of the window's image and "&Ende".
    QList<QAction *> tools = control<QMenuBar>(w, QStringLiteral("mnuBar"))->actions().first()->menu()->actions();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools.first()->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(tools.last()->text(), QStringLiteral("&Ende"));

    pick(combo, 3);
    EXPECT_EQ(tree->listCount(), 1);
    EXPECT_EQ(tree->list(0), QStringLiteral("Stadtlauf 2025 21244/Buchholz"));
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(50020, w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("3"));
    EXPECT_EQ(tree->listCount(), 1);

    pick(combo, 0);
    EXPECT_EQ(combo->text(), QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(tree->listCount(), 10 + 4 + 1);
    delete w->parentWidget();

    // A current event that is gone: "-???-", an empty tree, no message.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("99"));
    auto *gone = new frmVEuebersicht;
    PRJ_ShowDialogWindow(50020, gone);
    EXPECT_EQ(control<widgets::DataCombo>(gone, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("-?\?\?-"));
    EXPECT_EQ(control<widgets::Outline>(gone, QStringLiteral("Outline1"))->listCount(), 0);
}

TEST_F(StructureWindows, TheOverviewsPrintToolPrintsItsOwnImageFittedToThePage)
{
    struct Call {
        QWidget *window;
        short clientAreaOnly;
        double scale;
        int orientation, leftMm, topMm;
        bool endDocument;
    };
    std::vector<Call> calls;
    setWindowHardcopy([&](QWidget *window, short client, double scale, int orientation, int left, int top, bool end) {
        calls.push_back({window, client, scale, orientation, left, top, end});
    });
    auto *w = new frmVEuebersicht;
    PRJ_ShowDialogWindow(50020, w);
    w->toolBar()->click(frmStammdaten::ToolPrint);
    setWindowHardcopy({});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].window, w);
    EXPECT_EQ(calls[0].clientAreaOnly, 0);
    EXPECT_EQ(calls[0].scale, 0.0);
    EXPECT_EQ(calls[0].orientation, 1);
    EXPECT_EQ(calls[0].leftMm, 10);
    EXPECT_EQ(calls[0].topMm, 10);
    EXPECT_TRUE(calls[0].endDocument);
    // Without a hardcopy installed the tool does nothing.
    w->toolBar()->click(frmStammdaten::ToolPrint);
    EXPECT_EQ(calls.size(), 1u);
}

/*
 * Exercises the window in which the age classes of an event are edited together with their
 * disciplines, and the helpers for sort index and fee text. Tests select a grid row or empty the
 * panel, change boxes and combos, save or delete, and then compare panel, grid and database. The
 * panel's boxes are addressed by index; 0, 8 and 13 hold the keys of race, class and discipline,
 * which decide where a save goes. Scripted answers are queued before the step that raises a box,
 * and tests concerned with birth years fix the clock before they open the window.
 */
#include "core/programfolder.h"
#include "eventdata/ageclasses.h"
#include "eventdata/frmPrefsKL.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QHeaderView>
#include <QTemporaryDir>

namespace {

// The race day file (current event 1 "Stadtlauf": race 1 "10 km" with M30
// (disciplines "10 km Lauf", "10 km Walking") and W30 ("10 km Lauf"), race 2
// "5 km" with MHK ("5 km Lauf")) and the age-class window.
class AgeClassWindow : public ::testing::Test {
protected:
    // Both files must exist before the window opens, or it reports them as missing. The class file
    // has fixed columns: code at 1, description at 10, sex at 36, ages at 40 and 45. It is
    // Latin-1, hence the byte \xe4 for "ä"; the hex escape ends there because "n" is no hex digit.
    // The line starting with ";" is not offered as a class.
    void SetUp() override
    {
        setProgramFolder(program.path());
        writePlain(program.filePath(QStringLiteral("Klassenliste.txt")),
                   "; Klassen\r\n"
                   "M35      M\xe4nner 35                 m   35   39\r\n"
                   "W20      Frauen 20                  w   20   29\r\n");
        writePlain(program.filePath(QStringLiteral("Diszipline.txt")), "; Diszipline\r\nHM      Halbmarathon\r\n");
    }
    // Resets the global folder before the temporary directory is removed along with the fixture.
    void TearDown() override { setProgramFolder(QString()); }
    // Points grid at the window just opened. column() and rowOf() read through it, so a test that
    // opens several windows addresses the latest one.
    frmPrefsKL *open()
    {
        auto *w = new frmPrefsKL;
        PRJ_ShowDialogWindow(40030, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgKL"));
        return w;
    }
    widgets::DataCombo *combo(QWidget *w, const QString &name) { return control<widgets::DataCombo>(w, name); }
    QString lineText(QWidget *w, const QString &name) { return control<QLineEdit>(w, name)->text(); }
    // Collects the cells of one column from top to bottom as displayed, which makes it usable for
    // checking both filtering and sorting.
    QStringList column(const QString &caption)
    {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << grid->cellText(r, caption);
        return cells;
    }
    // The short name alone is not enough, because a class takes one row per discipline: M30
    // appears once with "10 km Lauf" and once with "10 km Walking". Returns -1 if the pair is not
    // listed.
    int rowOf(const QString &kz, const QString &discipline)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, klcol::Kz) == kz && grid->cellText(r, klcol::DiBesch) == discipline)
                return r;
        return -1;
    }

    int count(const QString &sql) { return file->openRecordset(sql).field(0).toInt(); }
    // Sets the text without key events. QLineEdit does not emit editingFinished for this and does
    // not run its validator, but it still cuts the text at the maximum length. Tests that need one
    // or the other behaviour arrange it themselves.
    void typeBox(QWidget *w, int index, const QString &text)
    {
        auto *box = control<QLineEdit>(w, QStringLiteral("edtDisplay_%1").arg(index));
        box->setText(text);
    }

    // Destruction runs from the bottom up, so the window host is gone before the folder, the
    // database file and the scripted answers.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    QTemporaryDir program; // not a TempFolder: the settings stay the fixture's
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(AgeClassWindow, OneRowPerClassAndDisciplineNarrowedByTheRaceFilter)
{
    // Stored before opening because the fee column's caption includes the currency.
    storeSetting(QStringLiteral("Urkundendruck"), QStringLiteral("Währung"), QStringLiteral("EUR"));
    frmPrefsKL *w = open();
    EXPECT_EQ(combo(w, QStringLiteral("cboVeranstaltung_0"))->text(), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(combo(w, QStringLiteral("cboLauf_0"))->text(), QStringLiteral("Alle Läufe anzeigen"));
    ASSERT_EQ(grid->columnCount(), 15);
    EXPECT_EQ(grid->column(0).caption(), QStringLiteral("KL-REF"));
    EXPECT_EQ(grid->column(klcol::Fee).caption(), QStringLiteral("Startgeld (EUR)"));
    // The three key columns are hidden from the user but keep their text, which is how tests and
    // window identify a row.
    for (int c : {klcol::KlRef, klcol::LaRef, klcol::DiRef})
        EXPECT_FALSE(grid->column(c).isVisible()) << c;
    // Three classes give four rows, since M30 has two disciplines.
    ASSERT_EQ(grid->rowCount(), 4);
    QStringList kz = column(QStringLiteral("AK kurz"));
    // The initial order of the rows is not what is checked here, so the names are sorted before
    // the comparison.
    kz.sort();
    EXPECT_EQ(kz, (QStringList{"M30", "M30", "MHK", "W30"}));
    const int walking = rowOf(QStringLiteral("M30"), QStringLiteral("10 km Walking"));
    ASSERT_GE(walking, 0);
    EXPECT_EQ(grid->cellText(walking, klcol::LaName), QStringLiteral("10 km"));
    EXPECT_EQ(grid->cellText(walking, klcol::Fee), QStringLiteral("10,00 "));
    EXPECT_EQ(grid->cellText(walking, klcol::SonderKz), QStringLiteral("FW"));
    EXPECT_EQ(grid->cellText(rowOf(QStringLiteral("MHK"), QStringLiteral("5 km Lauf")), klcol::Fee),
              QStringLiteral("8,50 "));

    // The filter lists the event's races after "Alle Läufe anzeigen".
    widgets::DataCombo *filter = combo(w, QStringLiteral("cboLauf_0"));
    // Two races and the entry for all of them. Row 2 is therefore the race with key 2, which
    // appears in box 11.
    ASSERT_EQ(filter->rows(), 3);
    pick(filter, 2);
    EXPECT_EQ(boxText(w, 11), QStringLiteral("2"));
    EXPECT_EQ(filter->text(), QStringLiteral("5 km"));
    EXPECT_EQ(column(QStringLiteral("AK kurz")), QStringList{QStringLiteral("MHK")});
    pick(filter, 0);
    EXPECT_EQ(filter->text(), QStringLiteral("Alle Läufe anzeigen"));
    EXPECT_EQ(grid->rowCount(), 4);

    // "AK kurz" sorts ascending; the other columns travel with their rows.
    const int kzColumn = grid->columnIndex(QStringLiteral("AK kurz"));
    QHeaderView *head = grid->view()->horizontalHeader();
    // Sorting is started by a real click on the header: five pixels into the section, halfway
    // down. The position is taken from the view, so hidden columns and widths are already
    // accounted for.
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                      QPoint(head->sectionViewportPosition(kzColumn) + 5, head->height() / 2));
    EXPECT_EQ(column(QStringLiteral("AK kurz")), (QStringList{"M30", "M30", "MHK", "W30"}));
    // "FW" belongs to M30. It has to be in the first two rows after sorting, next to the two M30
    // cells; a sort that moved one column alone would separate them.
    EXPECT_EQ(column(QStringLiteral("SoWe")), (QStringList{"FW", "FW", "", ""}));
}

TEST_F(AgeClassWindow, ARowInThePanelAndInsertEmptiesIt)
{
    frmPrefsKL *w = open();
    const int row = rowOf(QStringLiteral("W30"), QStringLiteral("10 km Lauf"));
    ASSERT_GE(row, 0);
    clickRow(grid, row);
    // Box 0 is the key of the race and box 8 the key of the class, which both differ from the row
    // number. Box 12 is the sort index and box 13 the discipline's key.
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 8), QStringLiteral("2"));
    EXPECT_EQ(combo(w, QStringLiteral("cboLauf_1"))->text(), QStringLiteral("10 km"));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("W30"));
    EXPECT_EQ(boxText(w, 4), QStringLiteral("w"));
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("weiblich"));
    EXPECT_EQ(boxText(w, 5), QStringLiteral("1985"));
    EXPECT_EQ(boxText(w, 6), QStringLiteral("1994"));
    EXPECT_EQ(boxText(w, 7), QStringLiteral("10,00 "));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 13), QStringLiteral("3"));
    EXPECT_EQ(lineText(w, QStringLiteral("edtDI_Besch")), QStringLiteral("10 km Lauf"));

    press(w, QStringLiteral("SSCommand1_0"));
    // The keys of class (8) and discipline (13) must be emptied with the rest, since they would
    // turn the next save into an update of W30. Box 0 is missing from this list on purpose and is
    // checked below.
    for (int index : {8, 1, 2, 4, 5, 6, 7, 12, 13, 14, 15})
        EXPECT_EQ(boxText(w, index), QString()) << index;
    EXPECT_EQ(lineText(w, QStringLiteral("edtDI_Kz")), QString());
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("Geschlecht angeben!"));
    // The race stays for the new class.
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    EXPECT_EQ(combo(w, QStringLiteral("cboLauf_1"))->text(), QStringLiteral("10 km"));

    // Picking the sex stores the letter in box 4, while the combo shows the word.
    pick(combo(w, QStringLiteral("cboGeschlecht")), 0);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("m"));
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("männlich"));
}

TEST_F(AgeClassWindow, ChoosingTheRaceProposesTheNextSortIndex)
{
    frmPrefsKL *w = open();
    widgets::DataCombo *race = combo(w, QStringLiteral("cboLauf_1"));
    ASSERT_EQ(race->rows(), 2);
    // The proposal is one above the highest index in the race: 2 for M30, so 3.
    pick(race, 0); // "10 km": M30 sort 2, W30 sort 1
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("3"));

    // The rule: none gives 1, all 0 gives 2, the highest 7 gives 8.
    file->execute(QStringLiteral("INSERT INTO Lauf (VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (1, 'Bambini', 0, 0, 0)"));
    // The new race gets its key from the database, so it is read back by name for use in the
    // inserts below.
    const qint32 bambini =
        file->openRecordset(QStringLiteral("SELECT LA_REF FROM Lauf WHERE LA_Name = 'Bambini'")).field(0).toInt();
    // Queried before any class exists in the race, which is the case that gives 1.
    EXPECT_EQ(GetNextAKSortIdx(bambini), 1);
    // The short name doubles as the description. Each call needs another short name, because the
    // same class twice in one race is refused by the unique index.
    auto addClass = [&](const QString &kz, int sort) {
        file->execute(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_SortIndex, KL_Kz, KL_Beschreibung, "
                                     "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                     "VALUES (?, ?, ?, ?, 'm', 2015, 2020, 0)"),
                      {bambini, sort, kz, kz});
    };
    addClass(QStringLiteral("MK"), 0);
    addClass(QStringLiteral("WK"), 0);
    // Two classes with index 0 give 2 and not 1, so the result is not simply the highest index
    // plus one.
    EXPECT_EQ(GetNextAKSortIdx(bambini), 2);
    addClass(QStringLiteral("MJ"), 7);
    EXPECT_EQ(GetNextAKSortIdx(bambini), 8);
}

TEST_F(AgeClassWindow, TwoDigitBirthYearsOnBothSidesOfThisYear)
{
    // The meaning of a two-digit year depends on the current one, so the clock is fixed at 2026
    // and the expectations below hold in any year.
    ui->clock = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    frmPrefsKL *w = open();
    struct Case {
        const char *typed, *shown;
    };
    // Up to the current year's two digits the century is 2000, above them 1900: "26" gives 2026,
    // "27" gives 1927, with blanks around it ignored. "07" has two digits and becomes 2007, while
    // "7", a full year and letters stay as typed.
    const Case cases[] = {{"26", "2026"}, {" 27 ", "1927"}, {"07", "2007"}, {"7", "7"}, {"2007", "2007"}, {"ab", "ab"}};
    // The boxes for the first and the last birth year follow the same rule.
    for (int index : {5, 6}) {
        auto *box = control<QLineEdit>(w, QStringLiteral("edtDisplay_%1").arg(index));
        for (const Case &c : cases) {
            box->setText(QString::fromLatin1(c.typed));
            // Setting the text from code does not emit this signal, and the expansion hangs on it.
            emit box->editingFinished();
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << index << " " << c.typed;
        }
    }
}

TEST_F(AgeClassWindow, ActivationReturnsToTheCurrentEvent)
{
    // Race 3 belongs to the second event, so this name shows up once that event is picked.
    file->execute(QStringLiteral("UPDATE Lauf SET LA_Name = '10 km; Jedermann' WHERE LA_REF = 3"));
    frmPrefsKL *w = open();
    widgets::DataCombo *events = combo(w, QStringLiteral("cboVeranstaltung_0"));
    ASSERT_EQ(events->rows(), 2);
    // Unlike the race filter, this list has no entry for all events. It holds the two events, so
    // row 1 is the second.
    pick(events, 1);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(events->text(), QStringLiteral("Herbstlauf"));
    ASSERT_EQ(grid->rowCount(), 1);
    // A race name holding ";" stays in its cell.
    EXPECT_EQ(grid->cellText(0, klcol::LaName), QStringLiteral("10 km; Jedermann"));
    EXPECT_EQ(grid->cellText(0, klcol::Fee), QStringLiteral("12,00 "));

    // Showing another window first makes the next call an activation. It gives up the event picked
    // by hand and goes back to the stored one.
    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(40030, w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(grid->rowCount(), 4);
}

TEST_F(AgeClassWindow, NoCurrentEventShowsNothingAndAnUnknownOneAsks)
{
    // 0 means no current event. The window opens without a message and with an empty grid, in
    // contrast to a stored key that no event has.
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *w = new frmPrefsKL;
    PRJ_ShowDialogWindow(40030, w);
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgKL"))->rowCount(), 0);
    delete w->parentWidget();

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("99"));
    // The two lines of the message are separated by a carriage return, which has to be part of the
    // expected text.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> "
                                             "Veranstaltungen -> Default Veranst."));
    auto *unknown = new frmPrefsKL;
    PRJ_ShowDialogWindow(40030, unknown);
    EXPECT_EQ(control<widgets::DataCombo>(unknown, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("-?\?\?-"));
    EXPECT_EQ(control<widgets::DataGrid>(unknown, QStringLiteral("dbgKL"))->rowCount(), 0);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AgeClassWindow, AClassSavedWithOnlyItsShortNameAndTheSameAgainRefused)
{
    frmPrefsKL *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    pick(combo(w, QStringLiteral("cboLauf_1")), 1); // "5 km": MHK has sort index 1
    // MHK holds index 1 in that race, so the next is 2.
    EXPECT_EQ(boxText(w, 12), QStringLiteral("2"));
    // The short name is the one field typed. The checks below show what the save puts into the
    // fields left empty: "-" for texts, 0 for years and fee, a blank for the special code.
    typeBox(w, 1, QStringLiteral("U12"));
    press(w, QStringLiteral("SSCommand1_1"));

    dao::Recordset kl = file->openRecordset(QStringLiteral("SELECT * FROM Altersklasse WHERE KL_Kz = 'U12'"));
    ASSERT_FALSE(kl.eof());
    const int klRef = kl.field(QStringLiteral("KL_REF")).toInt();
    EXPECT_EQ(kl.field(QStringLiteral("LA_REF")).toInt(), 2);
    EXPECT_EQ(kl.field(QStringLiteral("KL_Beschreibung")).toString(), QStringLiteral("-"));
    EXPECT_EQ(kl.field(QStringLiteral("KL_Geschlecht")).toString(), QStringLiteral("-"));
    EXPECT_EQ(kl.field(QStringLiteral("KL_JGvon")).toInt(), 0);
    EXPECT_EQ(kl.field(QStringLiteral("KL_Startgeld")).toDouble(), 0.0);
    EXPECT_EQ(kl.field(QStringLiteral("KL_SortIndex")).toInt(), 2);
    EXPECT_EQ(kl.field(QStringLiteral("KL_SonderKz")).toString(), QStringLiteral(" "));
    // A class is stored together with a discipline even if none was typed, with "-" in both of its
    // texts. The grid shows the two as one row.
    dao::Recordset di = file->openRecordset(QStringLiteral("SELECT * FROM Disziplin WHERE KL_REF = ?"), {klRef});
    ASSERT_FALSE(di.eof());
    EXPECT_EQ(di.field(QStringLiteral("DI_Kz")).toString(), QStringLiteral("-"));
    EXPECT_EQ(di.field(QStringLiteral("DI_Besch")).toString(), QStringLiteral("-"));
    // The grid holds the new row, the panel its keys.
    EXPECT_EQ(grid->rowCount(), 5);
    // After saving, the panel carries the new keys, so that another press of save would update
    // this class and not insert a second one.
    EXPECT_EQ(boxText(w, 8), QString::number(klRef));
    EXPECT_EQ(boxText(w, 13), di.field(QStringLiteral("DI_REF")).toString());
    EXPECT_EQ(grid->currentCell(klcol::KlRef), QString::number(klRef));
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("Geschlecht angeben!"));

    // The same class again: the unique index refuses it; nothing new, the panel stays.
    press(w, QStringLiteral("SSCommand1_0"));
    // The race chosen before is kept by the insert button, so this is the same short name in the
    // same race. With no race the window would refuse it earlier, by a message of its own.
    typeBox(w, 1, QStringLiteral("U12"));
    typeBox(w, 7, QStringLiteral("3,50"));
    // A database error comes up in the error dialog and not in a message box, and it has its own
    // queue of answers.
    ui->answerError();
    press(w, QStringLiteral("SSCommand1_1"));
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors().back().procedure, QStringLiteral("SaveAltersklasse"));
    EXPECT_EQ(ui->errors().back().number, 3022);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_Kz = 'U12'")), 1);
    EXPECT_EQ(grid->rowCount(), 5);
    // Box 8 reads "0" after the refusal: no class was stored for the panel. The fee remains as the
    // number it was read as, so "3,50" shows as "3.5".
    EXPECT_EQ(boxText(w, 8), QStringLiteral("0"));
    EXPECT_EQ(boxText(w, 7), QStringLiteral("3.5"));
}

// A class saved into a race the filter hides is stored all the same: the
// panel then holds what the file holds, and leaving it asks nothing.
TEST_F(AgeClassWindow, AClassSavedOutsideTheRaceFilterLeavesNothingToAskAbout)
{
    frmPrefsKL *w = open();
    // Row 1 of the filter is the first race, as row 0 shows all of them. The panel's combo has no
    // such entry, so its row 1 below is the second race.
    pick(combo(w, QStringLiteral("cboLauf_0")), 1);
    const QString filtered = combo(w, QStringLiteral("cboLauf_0"))->text();
    press(w, QStringLiteral("SSCommand1_0"));
    pick(combo(w, QStringLiteral("cboLauf_1")), 1);
    // Guards the setup: if both combos named the same race, the new class would be visible and the
    // test would prove nothing.
    ASSERT_NE(combo(w, QStringLiteral("cboLauf_1"))->text(), filtered);
    typeBox(w, 1, QStringLiteral("U12"));
    ASSERT_TRUE(w->hasTypedInput());
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_Kz = 'U12'")), 1);
    // The class is in the database but has no row in the filtered grid. The panel thus cannot be
    // refilled by selecting a row, and must still come out as saved.
    EXPECT_FALSE(column(QStringLiteral("AK kurz")).contains(QStringLiteral("U12")));
    EXPECT_FALSE(w->hasTypedInput());
}

TEST_F(AgeClassWindow, BadInputIsRefusedWithTheErrorDialogAndNothingStored)
{
    frmPrefsKL *w = open();
    // box is the index of the box that gets the bad text. refusal decides which of the two answer
    // queues is used and whether a race is chosen.
    struct Case {
        const char *name;
        int box;
        const char *text;
        // The window's own refusal; none: the database's, in the error dialog.
        const char *refusal = nullptr;
    };
    // No race chosen, which the window says itself; a short name over 5
    // characters and a year beyond 16 bits as a paste would put them past the
    // boxes' limits.
    const Case cases[] = {
        {"no race", 1, "U14", "Bitte einen Lauf auswählen!"}, {"long short name", 1, "U14abc"}, {"year", 5, "40000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        press(w, QStringLiteral("SSCommand1_0"));
        typeBox(w, 1, QStringLiteral("U14"));
        // The race is left out only for the case that tests its absence. The others need one, or
        // the window would stop them before the database sees the value.
        if (!c.refusal)
            pick(combo(w, QStringLiteral("cboLauf_1")), 0);
        auto *box = control<QLineEdit>(w, QStringLiteral("edtDisplay_%1").arg(c.box));
        // Without these two changes the box would cut "U14abc" at its limit, or hold a validator
        // against the year, and the value would not arrive as a paste might leave it.
        box->setMaxLength(32767);
        box->setValidator(nullptr);
        box->setText(QString::fromLatin1(c.text));
        if (c.refusal)
            ui->answerMessage(ui::Ok, QString::fromUtf8(c.refusal));
        else
            ui->answerError();
        press(w, QStringLiteral("SSCommand1_1"));
        // Both tables are counted because a save writes to both. Four classes and five disciplines
        // are what the file started with, so no half of a refused save remains.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse")), 4);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin")), 5);
        EXPECT_TRUE(ui->allAnswersUsed());
    }
    // Two of the three cases reach the database; the missing race is caught by the window's own
    // message.
    EXPECT_EQ(ui->errors().size(), 2u);

    // A fee with a decimal comma is stored as it reads; a fee that is no number as 0.
    const std::pair<const char *, double> fees[] = {{"12,50", 12.5}, {"12.50", 12.5}, {"zwölf", 0.0}};
    // Numbers the short names F1, F2 and F3, so that the classes do not collide in the same race
    // and each can be read back on its own.
    int n = 0;
    for (const auto &[typed, stored] : fees) {
        press(w, QStringLiteral("SSCommand1_0"));
        pick(combo(w, QStringLiteral("cboLauf_1")), 0);
        const QString kz = QStringLiteral("F%1").arg(++n);
        typeBox(w, 1, kz);
        typeBox(w, 7, QString::fromUtf8(typed));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(file->openRecordset(QStringLiteral("SELECT KL_Startgeld FROM Altersklasse WHERE KL_Kz = ?"), {kz})
                      .field(0)
                      .toDouble(),
                  stored)
            << typed;
    }
}

TEST_F(AgeClassWindow, AnEditedClassKeepsItsKeysAndMovesWithItsRace)
{
    frmPrefsKL *w = open();
    clickRow(grid, rowOf(QStringLiteral("W30"), QStringLiteral("10 km Lauf")));
    typeBox(w, 2, QStringLiteral("Frauen ab 30"));
    // Row 1 is the race with key 2. The class is to be moved there, not copied.
    pick(combo(w, QStringLiteral("cboLauf_1")), 1);
    control<QLineEdit>(w, QStringLiteral("edtDI_Besch"))->setText(QStringLiteral("5 km Lauf"));
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset kl = file->openRecordset(QStringLiteral("SELECT * FROM Altersklasse WHERE KL_REF = 2"));
    EXPECT_EQ(kl.field(QStringLiteral("KL_Beschreibung")).toString(), QStringLiteral("Frauen ab 30"));
    EXPECT_EQ(kl.field(QStringLiteral("LA_REF")).toInt(), 2);
    // The discipline keeps key 3 and its link to class 2 while its name changes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 3 AND KL_REF = 2 AND "
                                   "DI_Besch = '5 km Lauf'")),
              1);
    // Still four classes, so the save updated the row with key 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse")), 4);
    EXPECT_EQ(boxText(w, 8), QStringLiteral("2"));
    EXPECT_EQ(boxText(w, 13), QStringLiteral("3"));
    EXPECT_EQ(grid->currentCell(klcol::Besch), QStringLiteral("Frauen ab 30"));
}

// GIVEN the panel holding M30 (1985-1994) WHEN a write the panel did not
// make changes the class (the year shift, the copy panel, another window)
// THEN the panel shows what the file holds, and a save of only a new fee
// writes the fee onto the class as the file holds it, also when the fee was
// typed before that write.
TEST_F(AgeClassWindow, ASaveAfterAWriteOfAnotherKindWritesOnlyWhatWasTypedOntoTheFile)
{
    // The other event's M30 of its "10 km", for the copy into this event.
    file->execute(QStringLiteral("UPDATE Altersklasse SET KL_JGvon = 1980, KL_JGbis = 1989 WHERE KL_REF = 4"));
    // write is the change made behind the panel's back; from and to are the birth years class 1
    // must have afterwards, in the file and, where the window was told, in the panel.
    struct Case {
        const char *name;
        std::function<void(frmPrefsKL *)> write;
        int from, to;
    };
    // Starting from 1985-1994, "plus" adds a year to both ends and "minus" takes one off. The copy
    // brings the 1980-1989 of the second event's M30 onto the class of the same short name in the
    // race of the same name. The last two write years of their own directly into the database.
    const Case cases[] = {
        {"plus", [](frmPrefsKL *w) { press(w, QStringLiteral("cmdPlus")); }, 1986, 1995},
        {"minus", [](frmPrefsKL *w) { press(w, QStringLiteral("cmdMinus")); }, 1984, 1993},
        {"copy",
         [this](frmPrefsKL *w) {
             press(w, QStringLiteral("cmdCopy"));
             // Combo 2 is the event copied from and combo 3 the one copied into, so this copies
             // from the second event to the first.
             pick(combo(w, QStringLiteral("cboVeranstaltung_2")), 1);
             pick(combo(w, QStringLiteral("cboVeranstaltung_3")), 0);
             ui->answerMessage(ui::Ok, QStringLiteral("Daten kopiert!"));
             press(w, QStringLiteral("cmdKopieren"));
         },
         1980, 1989},
        {"another window",
         [this](frmPrefsKL *w) {
             file->execute(QStringLiteral("UPDATE Altersklasse SET KL_JGvon = 1990, KL_JGbis = 1999 WHERE KL_REF = 1"));
             // Activating the window makes it read the file again. Without this the panel would go
             // on showing 1985.
             host.activateAgain(w);
         },
         1990, 1999},
        // Not even told: the save itself reads the class again.
        {"unannounced",
         [this](frmPrefsKL *) {
             file->execute(QStringLiteral("UPDATE Altersklasse SET KL_JGvon = 1991, KL_JGbis = 1998 WHERE KL_REF = 1"));
         },
         1991, 1998},
    };
    for (const Case &c : cases) {
        for (const bool typedFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (typedFirst ? ", fee typed before" : ", fee typed after"));
            // The cases share one database, so the years and the fee are put back for each pass.
            // Class 4 lies in race 3 and is left alone, because its 1980-1989 are the source for
            // the copy. Class 3 has years of its own and is restored separately.
            file->execute(QStringLiteral("UPDATE Altersklasse SET KL_JGvon = 1985, KL_JGbis = 1994, KL_Startgeld = 10 "
                                         "WHERE LA_REF IN (1, 2) AND KL_REF <> 3"));
            file->execute(QStringLiteral("UPDATE Altersklasse SET KL_JGvon = 1986, KL_JGbis = 2005 WHERE KL_REF = 3"));
            frmPrefsKL *w = open();
            // The row with "10 km Walking" is chosen so that the save also has to keep the right
            // one of the two disciplines of M30.
            clickRow(grid, rowOf(QStringLiteral("M30"), QStringLiteral("10 km Walking")));
            ASSERT_EQ(boxText(w, 5), QStringLiteral("1985"));
            if (typedFirst)
                typeBox(w, 7, QStringLiteral("15"));
            c.write(w);
            // The unannounced write leaves the panel with the old years until the save, so there
            // is nothing to compare yet. The name is converted to a string because comparing the
            // pointers would not compare the text.
            if (std::string(c.name) != "unannounced") {
                EXPECT_EQ(boxText(w, 5), QString::number(c.from));
                EXPECT_EQ(boxText(w, 6), QString::number(c.to));
                // What was typed stays, still to be stored.
                EXPECT_EQ(w->hasTypedInput(), typedFirst);
            }
            if (!typedFirst)
                typeBox(w, 7, QStringLiteral("15"));
            // The fee is the one field the user changed. A save that wrote the whole panel would
            // bring back 1985-1994 in the unannounced case.
            press(w, QStringLiteral("SSCommand1_1"));
            dao::Recordset kl = file->openRecordset(QStringLiteral("SELECT * FROM Altersklasse WHERE KL_REF = 1"));
            EXPECT_EQ(kl.field(QStringLiteral("KL_JGvon")).toInt(), c.from);
            EXPECT_EQ(kl.field(QStringLiteral("KL_JGbis")).toInt(), c.to);
            EXPECT_EQ(kl.field(QStringLiteral("KL_Startgeld")).toDouble(), 15.0);
            // Saving the class must not disturb its discipline: key, class and name are checked
            // together.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 2 AND KL_REF = 1 AND "
                                           "DI_Besch = '10 km Walking'")),
                      1);
            EXPECT_FALSE(w->hasTypedInput());
            EXPECT_TRUE(ui->allAnswersUsed());
            delete w->parentWidget();
        }
    }
}

// Typing into a field another write changed stays what the user typed.
TEST_F(AgeClassWindow, TypedYearsStayOverTheShift)
{
    frmPrefsKL *w = open();
    clickRow(grid, rowOf(QStringLiteral("W30"), QStringLiteral("10 km Lauf")));
    // Only the last year is typed. The shift moves the file from 1985-1994 to 1986-1995; the
    // untouched box follows to 1986, the typed one keeps 1999, and the save stores 1986-1999.
    typeBox(w, 6, QStringLiteral("1999"));
    press(w, QStringLiteral("cmdPlus"));
    EXPECT_EQ(boxText(w, 5), QStringLiteral("1986"));
    EXPECT_EQ(boxText(w, 6), QStringLiteral("1999"));
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset kl = file->openRecordset(QStringLiteral("SELECT * FROM Altersklasse WHERE KL_REF = 2"));
    EXPECT_EQ(kl.field(QStringLiteral("KL_JGvon")).toInt(), 1986);
    EXPECT_EQ(kl.field(QStringLiteral("KL_JGbis")).toInt(), 1999);
}

TEST_F(AgeClassWindow, DeletingGoesDisciplineFirstAndKeepsWhatIsStillReferred)
{
    // Class 10 has no entries, so nothing but its own disciplines can hold it in the file.
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                 "VALUES (10, 5, 2, 'U16', 'Jugend', 'w', 2010, 2011, 0)"));
    file->execute(QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES "
                                 "(10, '1', 10, 'Meile'), (11, '2', 10, '2 Meilen')"));
    frmPrefsKL *w = open();
    // Four rows at the start and one for each of the two added disciplines.
    ASSERT_EQ(grid->rowCount(), 6);
    // Selects the row by class and discipline, since the button deletes the discipline of that row
    // and not the whole class at once. The confirmation is queued before the press that raises it.
    auto remove = [&](const char *kz, const char *discipline) {
        clickRow(grid, rowOf(QString::fromLatin1(kz), QString::fromLatin1(discipline)));
        ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
        press(w, QStringLiteral("SSCommand1_2"));
    };
    // One of two disciplines: only that one goes.
    remove("U16", "Meile");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE KL_REF = 10")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_REF = 10")), 1);
    // The last one: the class goes with it.
    remove("U16", "2 Meilen");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_REF = 10")), 0);
    // A discipline with entries stays, and so does its class.
    remove("MHK", "5 km Lauf");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Disziplin WHERE DI_REF = 4")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_REF = 3")), 1);
    // Six rows less the two of U16. The attempt on MHK removed none.
    EXPECT_EQ(grid->rowCount(), 4);

    // With nothing selected the window asks for a row and does not get to the confirmation.
    grid->clearSelection();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AgeClassWindow, PredefinedChoicesFillThePanelAndTheFileIsWrittenBack)
{
    // Ages in the class file are turned into birth years by the current year, so the clock has to
    // be fixed before the window is used.
    ui->clock = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    frmPrefsKL *w = open();
    widgets::DataCombo *classes = combo(w, QStringLiteral("cboKlassenliste"));
    ASSERT_EQ(classes->rows(), 2);
    // The race comes first because the sort index is proposed when it is chosen; the 3 checked
    // below must survive picking the predefined class.
    pick(combo(w, QStringLiteral("cboLauf_1")), 0);
    pick(classes, 0);
    EXPECT_EQ(boxText(w, 1), QStringLiteral("M35"));
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Männer 35"));
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("männlich"));
    // The higher age gives the earlier year: 2024 - 39 = 1985 and 2024 - 35 = 1989.
    EXPECT_EQ(boxText(w, 5), QStringLiteral("1985"));
    EXPECT_EQ(boxText(w, 6), QStringLiteral("1989"));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("3"));
    pick(combo(w, QStringLiteral("cboDisziplin")), 0);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtDI_Kz"))->text(), QStringLiteral("HM"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtDI_Besch"))->text(), QStringLiteral("Halbmarathon"));

    // The export kind "Vordef. Datei" writes the class file of the window's event.
    writePlain(program.filePath(QStringLiteral("Template.html")), "<html>{TABLE}</html>");
    w->ShowExportPanel();
    press(w, QStringLiteral("sspExpKind_2"));
    // The export asks before it writes and reports afterwards, so two answers are queued in that
    // order.
    ui->answerMessage(ui::Yes, QStringLiteral("Soll ich weitermachen?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Daten erfolgreich in Datei: "));
    press(w, QStringLiteral("cmdExpSpeichern"));
    const QByteArray written = readAll(program.filePath(QStringLiteral("Klassenliste.txt")));
    EXPECT_TRUE(written.contains("MHK       M\xe4nner Hauptklasse       m\r\n"));
    // M35 stood in the file from SetUp but is no class of the event. Its absence shows that the
    // file was replaced and not appended to.
    EXPECT_FALSE(written.contains("M35"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AgeClassWindow, MissingPredefinitionFilesLeaveTheirCombosEmptyAndDisabled)
{
    // SetUp has written both files, so they are removed again before the window opens.
    QFile::remove(program.filePath(QStringLiteral("Klassenliste.txt")));
    QFile::remove(program.filePath(QStringLiteral("Diszipline.txt")));
    // Each missing file raises two boxes, one that it was not found and one that the list could
    // not be loaded. The class file is dealt with before the discipline file.
    ui->answerMessage(ui::Ok, QStringLiteral("Keine vordefinierte Altersklassen-Datei gefunden!"));
    ui->answerMessage(ui::Ok, QStringLiteral("Klassenliste konnte nicht geladen werden!"));
    ui->answerMessage(ui::Ok, QStringLiteral("Keine vordefinierte Disziplin-Datei gefunden!"));
    ui->answerMessage(ui::Ok, QStringLiteral("Disziplinliste konnte nicht geladen werden!"));
    frmPrefsKL *w = open();
    for (const char *name : {"cboKlassenliste", "cboDisziplin"}) {
        EXPECT_EQ(combo(w, QString::fromLatin1(name))->rows(), 0);
        EXPECT_FALSE(combo(w, QString::fromLatin1(name))->isEnabled());
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(AgeClassWindow, AClassFileWithAnAgeOutsideZeroTo150IsNotLoaded)
{
    ui->clock = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    // One age range. The two years are given only for the range that loads, as there is no class
    // to pick otherwise.
    struct Case {
        const char *from, *to;
        bool loaded;
        const char *firstYear = nullptr, *lastYear = nullptr;
    };
    // Ages stand in columns 40-42 and 45-47. "9e9" is read as nine billion, which
    // became -2147483648 as a 32-bit age and overflowed the birth year.
    const Case cases[] = {{"9e9", "39", false},
                          {"35", "9e9", false},
                          {"-1", "39", false},
                          {"35", "151", false},
                          {"0", "150", true, "1874", "2024"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        // The paddings add up to the fixed columns: 9 + 26 + 4 = 39, so the first age starts at
        // 40, and its own five characters put the second at 45.
        writePlain(program.filePath(QStringLiteral("Klassenliste.txt")),
                   QByteArray("; Klassen\r\nW20      Frauen 20                  w   20   29\r\n") +
                       QByteArray("MHK").leftJustified(9) + QByteArray("Hauptklasse").leftJustified(26) +
                       QByteArray("m").leftJustified(4) + QByteArray(c.from).leftJustified(5) + c.to + "\r\n");
        if (!c.loaded)
            ui->answerMessage(ui::Ok, QStringLiteral("Klassenliste konnte nicht geladen werden!"));
        frmPrefsKL *w = open();
        widgets::DataCombo *classes = combo(w, QStringLiteral("cboKlassenliste"));
        // One bad line rejects the whole file. W20 before it is valid, yet the combo ends up with
        // 0 rows and not 1.
        EXPECT_EQ(classes->rows(), c.loaded ? 2 : 0);
        EXPECT_EQ(classes->isEnabled(), c.loaded);
        if (c.loaded) {
            // Row 1 is the class built from the case; row 0 is W20.
            pick(classes, 1);
            EXPECT_EQ(boxText(w, 5), QString::fromLatin1(c.firstYear));
            EXPECT_EQ(boxText(w, 6), QString::fromLatin1(c.lastYear));
        }
        EXPECT_TRUE(ui->allAnswersUsed());
        delete w;
    }
}

namespace {

// The classes of the race day's first event as the file holds them, with
// their disciplines: what no save after a change of event may touch.
QStringList classesOfFirstEvent(dao::Database &db)
{
    // The left join keeps a class that has no discipline, so that losing its last one shows up as
    // a changed row and not as a missing class. Ordering by both keys makes two snapshots
    // comparable line by line.
    return rows(db, QStringLiteral("SELECT k.*, d.DI_REF, d.DI_Kz, d.DI_Besch FROM Altersklasse k JOIN Lauf l ON "
                                   "l.LA_REF = k.LA_REF LEFT JOIN Disziplin d ON d.KL_REF = k.KL_REF WHERE "
                                   "l.VA_REF = 1 ORDER BY k.KL_REF, d.DI_REF"));
}

} // namespace

// GIVEN the panel holding W30 of the first event (and the copy panel open),
// WHEN the window shows the second event, by its event box or by an
// activation after it became the current one, THEN the panel holds no class
// and no race and the copy panel is closed; a fee typed and saved, and a new
// class inserted and saved, are refused until a race of the event shown is
// chosen, and then go into that race: nothing is written into the first
// event.
TEST_F(AgeClassWindow, AnotherEventEmptiesThePanelAndNoSaveReachesTheClassShownBefore)
{
    for (const bool byActivation : {false, true}) {
        SCOPED_TRACE(byActivation ? "activation" : "event box");
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        frmPrefsKL *w = open();
        // Taken before anything is touched, and in each pass, so both comparisons below refer to
        // the same starting state.
        const QStringList before = classesOfFirstEvent(file.db());
        clickRow(grid, rowOf(QStringLiteral("W30"), QStringLiteral("10 km Lauf")));
        ASSERT_EQ(boxText(w, 8), QStringLiteral("2"));
        // The copy panel is opened as well, because it was filled for the event shown now and must
        // not stay open over another one.
        press(w, QStringLiteral("cmdCopy"));
        ASSERT_TRUE(control<QWidget>(w, QStringLiteral("sspKopieren"))->isVisible());

        if (byActivation) {
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
            host.activateAgain(w);
        } else {
            // The row is looked up by the event's key, so the order of the list does not matter.
            widgets::DataCombo *events = combo(w, QStringLiteral("cboVeranstaltung_0"));
            pick(events, rowOfKey(events, QStringLiteral("2")));
        }
        ASSERT_EQ(boxText(w, 3), QStringLiteral("2"));
        ASSERT_EQ(grid->rowCount(), 1);
        // Race (0), class (8) and discipline (13) come first: a key left behind in one of them
        // would direct the next save into the first event.
        for (int index : {0, 8, 13, 1, 2, 5, 6, 7})
            EXPECT_EQ(boxText(w, index), QString()) << index;
        EXPECT_EQ(lineText(w, QStringLiteral("edtDI_Besch")), QString());
        EXPECT_EQ(combo(w, QStringLiteral("cboLauf_1"))->text(), QString());
        EXPECT_FALSE(control<QWidget>(w, QStringLiteral("sspKopieren"))->isVisible());
        EXPECT_FALSE(w->hasTypedInput());

        // A fee typed with no class in the panel. The save must not fall back on W30, which was
        // shown before the change.
        typeBox(w, 7, QStringLiteral("10,50"));
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
        press(w, QStringLiteral("SSCommand1_1"));
        // The second attempt goes through the insert button, which keeps the panel's race. That
        // race has to be empty by now, or the new class would land in the first event.
        press(w, QStringLiteral("SSCommand1_0"));
        typeBox(w, 1, QStringLiteral("U12"));
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(classesOfFirstEvent(file.db()), before);

        // The races offered are the event's own: the class goes there.
        ASSERT_EQ(combo(w, QStringLiteral("cboLauf_1"))->rows(), 1);
        // The refused save left "U12" in the panel, so choosing the race is enough to store it.
        pick(combo(w, QStringLiteral("cboLauf_1")), 0);
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_Kz = 'U12' AND LA_REF = 3")), 1);
        EXPECT_EQ(classesOfFirstEvent(file.db()), before);
        // Removes the class again, discipline first because it refers to the class. The next pass
        // expects one row for the second event and stores the same short name in the same race.
        file->execute(QStringLiteral("DELETE FROM Disziplin WHERE KL_REF IN (SELECT KL_REF FROM Altersklasse WHERE "
                                     "KL_Kz = 'U12')"));
        file->execute(QStringLiteral("DELETE FROM Altersklasse WHERE KL_Kz = 'U12'"));
        delete w->parentWidget();
    }
}

// GIVEN a new class typed, WHEN it is saved without a race, or with the key
// of a race of another event in the panel's race box, THEN the window says
// to choose a race and stores nothing; with a race of the event shown it is
// stored there.
TEST_F(AgeClassWindow, AClassIsFiledUnderARaceOfTheEventShownOnly)
{
    frmPrefsKL *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    typeBox(w, 1, QStringLiteral("U12"));
    // No key, the key of a race of the other event, and a key no race has. They are typed straight
    // into box 0, since the combo offers the races of the event shown and could not produce them.
    for (const char *race : {"", "3", "99"}) {
        SCOPED_TRACE(race);
        typeBox(w, 0, QString::fromLatin1(race));
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Lauf auswählen!"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_Kz = 'U12'")), 0);
        // The typing survives the refusal, so the user can choose a race and save again.
        EXPECT_EQ(boxText(w, 1), QStringLiteral("U12"));
    }
    // Picking a race replaces the "99" left in box 0 by the last round.
    pick(combo(w, QStringLiteral("cboLauf_1")), 1);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Altersklasse WHERE KL_Kz = 'U12' AND LA_REF = 2")), 1);
}

// A file without events: the opening says what is missing and where it is
// made, as the other windows say it, in one box.
TEST_F(AgeClassWindow, AFileWithoutEventsSaysWhatIsMissingAndWhereInOneBox)
{
    // Rows go before the rows they refer to: the split times, then entries, disciplines, classes,
    // races and finally events. The reverse order would be refused by the references.
    file->execute(QStringLiteral("DELETE FROM Zwischenzeit"));
    for (const char *table : {"Wertung", "Disziplin", "Altersklasse", "Lauf", "Veranstaltung"})
        file->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst einen Veranstaltung anlegen!\rMenü: Grundeinstellungen -> "
                                             "Veranstaltungen -> Default Veranst."));
    // The number of boxes is compared with the state before opening, so that the test sees a
    // second message even if the queued one was answered as expected.
    const size_t before = ui->messages().size();
    open();
    EXPECT_EQ(ui->messages().size(), before + 1);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST(AgeClassValues, FeeTextHasTwoDecimalsACommaAndATrailingBlank)
{
    // An integer part of 0 is left out, so 0 reads ",00 " and 0.5 reads ",50 ". Further decimals
    // are rounded away (1234.004), thousands are not grouped, and a null value gives an empty text
    // without the trailing blank.
    const std::pair<QVariant, const char *> cases[] = {{12.5, "12,50 "},       {0, ",00 "},   {8.5, "8,50 "},
                                                       {1234.004, "1234,00 "}, {0.5, ",50 "}, {QVariant(), ""}};
    for (const auto &[fee, text] : cases)
        EXPECT_EQ(feeText(fee), QString::fromLatin1(text)) << fee.toString().toStdString();
}

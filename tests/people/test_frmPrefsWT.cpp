#include "people/frmPrefsWT.h"
#include "platform/widgets/RowSet.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <functional>

namespace {

// The race day file (entries 1 … 9) and the entry-record editor.
class EntryEditor : public ::testing::Test {
protected:
    frmPrefsWT *open()
    {
        auto *w = new frmPrefsWT;
        PRJ_ShowDialogWindow(40090, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgWT"));
        return w;
    }
    widgets::DataCombo *combo(QWidget *w, const char *name)
    {
        return control<widgets::DataCombo>(w, QString::fromLatin1(name));
    }
    QString frameTitle(QWidget *w) { return control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(); }
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << grid->cellText(r, c);
        return cells;
    }
    // The user picks a participant in the picker by the first letters of the surname.
    void pickParticipant(QWidget *w, const QString &typed)
    {
        press(w, QStringLiteral("cmdSelTN"));
        auto *search = control<QLineEdit>(w, QStringLiteral("edtVorname"));
        search->clear();
        QTest::keyClicks(search, typed);
        QTest::keyClick(search, Qt::Key_Return);
        auto *found = control<widgets::DataGrid>(w, QStringLiteral("dbgTN"));
        ASSERT_GT(found->rowCount(), 0);
        clickRow(found, 0);
        press(w, QStringLiteral("cmdTNok"));
    }
    int rowOfText(widgets::DataCombo *c, const QString &text)
    {
        for (int r = 0; r < c->rows(); ++r)
            if (c->cellAt(r, QStringLiteral("Beschreibung")) == text)
                return r;
        return -1;
    }
    // The row the list shows with that text, told apart as it is.
    int rowListed(widgets::DataCombo *c, const QString &text) { return int(listedTexts(c).indexOf(text)); }
    // Race, class and discipline keys as the boxes hold them.
    QString keys(QWidget *w) { return boxText(w, 4) + "|" + boxText(w, 10) + "|" + boxText(w, 5); }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(EntryEditor, OpensOnTheFirstRowWithItsKeysAsNamesAndTheListsUnnarrowed)
{
    frmPrefsWT *w = open();
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Teilnehmer: 9"));
    EXPECT_EQ(frameTitle(w), QStringLiteral("Anzeige"));
    EXPECT_TRUE(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->isEnabled());
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Albers, Jan"));
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(combo(w, "cboVeranstaltung")->text(), QStringLiteral("Stadtlauf 21244/Buchholz"));
    // One of two "10 km" and one of three "10 km Lauf": shown as the lists show them.
    EXPECT_EQ(combo(w, "cboLauf")->text(), QStringLiteral("10 km (Stadtlauf)"));
    EXPECT_EQ(combo(w, "cboAltersklasse")->text(), QStringLiteral("Männer 30"));
    EXPECT_EQ(combo(w, "cboDisziplin")->text(), QStringLiteral("10 km Lauf (Männer 30, 10 km (Stadtlauf))"));
    EXPECT_TRUE(control<QCheckBox>(w, QStringLiteral("chkBezahlt"))->isChecked());
    EXPECT_FALSE(control<QCheckBox>(w, QStringLiteral("chkTitelverteidiger"))->isChecked());
    EXPECT_EQ(combo(w, "cboVeranstaltung")->rows(), 2);
    EXPECT_EQ(combo(w, "cboLauf")->rows(), 3);
    EXPECT_EQ(combo(w, "cboDisziplin")->rows(), 5);
    // The classes are those of the row's race.
    EXPECT_EQ(combo(w, "cboAltersklasse")->rows(), 2);
    ASSERT_EQ(grid->columnCount(), 12);
    EXPECT_TRUE(grid->column(7).isCheckBox());
    EXPECT_EQ(grid->column(11).caption(), QStringLiteral("Zeit (sek.)"));
}

TEST_F(EntryEditor, StartNumberAndTimeTextAreStoredAsTypedWhenTheRowIsLeft)
{
    frmPrefsWT *w = open();
    typeInto(w, 7, QStringLiteral("150"));
    typeInto(w, 8, QStringLiteral("0:41:7"));
    clickRow(grid, 1);
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT WT_StartNr, WT_Zeit, WT_Sekunden FROM Wertung WHERE WT_REF = 1")),
              QStringList{QStringLiteral("150|0:41:7|2400")});
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Carstens, Ole"));
}

TEST_F(EntryEditor, ARefusedWriteKeepsTheRowCurrentWithWhatWasTyped)
{
    frmPrefsWT *w = open();
    // The place is a required field: an emptied box is refused by the database,
    // not by the box.
    typeInto(w, 7, QStringLiteral("150"));
    typeInto(w, 9, QString());
    // Leaving the row tells it in the window's own words, as "Speichern" does.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    clickRow(grid, 1);
    ASSERT_FALSE(ui->shown().empty());
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Information) << ui->shown().back().text.toStdString();
    EXPECT_EQ(grid->currentRow(), 0);
    for (int marked : grid->selectedRows())
        EXPECT_EQ(marked, 0);
    EXPECT_EQ(w->entries()->position(), 0);
    EXPECT_EQ(boxText(w, 7), QStringLiteral("150"));
    EXPECT_EQ(boxText(w, 9), QString());
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT WT_StartNr, WT_Platz FROM Wertung WHERE WT_REF = 1")),
              QStringList{QStringLiteral("101|1")});

    // "Speichern" names the missing value in the window's own words.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(boxText(w, 7), QStringLiteral("150"));
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(EntryEditor, NewEntryWithKeysChosenByNameIsStoredWithoutMilliseconds)
{
    frmPrefsWT *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    // The refused row stays open to completion.
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));

    typeInto(w, 9, QStringLiteral("3"));
    pickParticipant(w, QStringLiteral("dah"));
    EXPECT_EQ(boxText(w, 2), QStringLiteral("4"));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Dahl, Lena"));
    EXPECT_FALSE(control<QWidget>(w, QStringLiteral("sspTN"))->isVisible());

    pick(combo(w, "cboVeranstaltung"), rowOfText(combo(w, "cboVeranstaltung"), "Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    ASSERT_EQ(combo(w, "cboLauf")->rows(), 1);
    pick(combo(w, "cboLauf"), 0);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("3"));
    pick(combo(w, "cboDisziplin"), rowOfText(combo(w, "cboDisziplin"), "5 km Lauf"));
    // The class key still holds its default 0, which names no class: the
    // window says a value is missing, and the row stays open to it.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Information);
    EXPECT_EQ(count(file.db(), "Wertung"), 9);
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));

    ASSERT_EQ(combo(w, "cboAltersklasse")->rows(), 1);
    pick(combo(w, "cboAltersklasse"), 0);
    EXPECT_EQ(boxText(w, 10), QStringLiteral("4"));
    ASSERT_EQ(combo(w, "cboDisziplin")->rows(), 1);
    pick(combo(w, "cboDisziplin"), 0);
    typeInto(w, 7, QStringLiteral("105"));
    typeInto(w, 8, QStringLiteral("00:45:00"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT LA_REF, KL_REF, DI_REF, WT_Platz, WT_StartNr, WT_Zeit, "
                                             "WT_Sekunden, WT_MillSek FROM Wertung WHERE TN_REF = 4 AND LA_REF = 3")),
              QStringList{QStringLiteral("3|4|5|3|105|00:45:00|0|0")});
}

TEST_F(EntryEditor, ARaceOfAnotherEventShowsThatEventAndNarrowsTheListsWhileClassAndDisciplineStay)
{
    frmPrefsWT *w = open();
    pick(combo(w, "cboLauf"), 2); // "10 km" of the second event
    EXPECT_EQ(boxText(w, 4), QStringLiteral("3"));
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(combo(w, "cboVeranstaltung")->text(), QStringLiteral("Herbstlauf 70173/Stuttgart"));
    EXPECT_EQ(combo(w, "cboLauf")->rows(), 1);
    EXPECT_EQ(combo(w, "cboAltersklasse")->rows(), 1);
    EXPECT_EQ(boxText(w, 10), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 5), QStringLiteral("1"));

    // An event empties the race, which the save then misses.
    pick(combo(w, "cboVeranstaltung"), rowOfText(combo(w, "cboVeranstaltung"), "Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(boxText(w, 4), QString());
    EXPECT_EQ(combo(w, "cboLauf")->text(), QString());
    EXPECT_EQ(combo(w, "cboLauf")->rows(), 2);
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT LA_REF FROM Wertung WHERE WT_REF = 1")).toInt(), 1);
}

// The class list holds the classes of the race of the entry shown: it follows
// the row shown and the race chosen, and is empty without a race. A class name
// of another race typed for an entry names none of its list and gives way.
TEST_F(EntryEditor, TheClassListFollowsTheEntrysRace)
{
    file->execute(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'Schüler' WHERE KL_REF = 3"));
    frmPrefsWT *w = open();
    auto *classes = combo(w, "cboAltersklasse");
    const QStringList tenK{QStringLiteral("Frauen 30"), QStringLiteral("Männer 30")};
    EXPECT_EQ(listedTexts(classes), tenK);
    clickRow(grid, 5); // entry 6, 5 km
    EXPECT_EQ(listedTexts(classes), QStringList{QStringLiteral("Schüler")});
    clickRow(grid, 0);
    EXPECT_EQ(listedTexts(classes), tenK);

    typeOver(classes, QStringLiteral("schüler"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(boxText(w, 10), QStringLiteral("1"));
    EXPECT_EQ(classes->text(), QStringLiteral("Männer 30"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT KL_REF FROM Wertung WHERE WT_REF = 1")).toInt(), 1);

    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(listedTexts(classes), QStringList());
    pick(combo(w, "cboLauf"), 2); // "10 km" of the second event
    EXPECT_EQ(listedTexts(classes), QStringList{QStringLiteral("Männer 30")});
    pick(combo(w, "cboVeranstaltung"), rowOfText(combo(w, "cboVeranstaltung"), "Stadtlauf 21244/Buchholz"));
    EXPECT_EQ(listedTexts(classes), QStringList());
}

// Rows of one name in a list show what tells them apart: races by their
// events, classes of one race by their codes; a row whose name is its own
// shows it alone. Typed, the longer text names its row.
TEST_F(EntryEditor, RowsOfOneNameShowWhatTellsThemApart)
{
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (5, 3, 1, 'M30S', "
                                 "'Männer 30', 'm', 1985, 1994, 10)"));
    frmPrefsWT *w = open();
    EXPECT_EQ(listedTexts(combo(w, "cboLauf")),
              (QStringList{QStringLiteral("10 km (Stadtlauf)"), QStringLiteral("5 km"),
                           QStringLiteral("10 km (Herbstlauf)")}));
    auto *classes = combo(w, "cboAltersklasse");
    EXPECT_EQ(listedTexts(classes), (QStringList{QStringLiteral("Frauen 30"), QStringLiteral("Männer 30 (M30)"),
                                                 QStringLiteral("Männer 30 (M30S)")}));
    typeOver(classes, QStringLiteral("männer 30 (m30s)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(boxText(w, 10), QStringLiteral("5"));
}

// Every write of an entry refuses a class of another race, saying so, and
// stores nothing: "Speichern", leaving the row, a refresh. An entry the file
// holds so already shows as stored; a class of its race chosen, it is stored.
TEST_F(EntryEditor, NoWriteStoresAClassOfAnotherRace)
{
    const QString refusal = QStringLiteral("Die Altersklasse \"Männer Hauptklasse\" gehört zum Lauf \"5 km\", die "
                                           "Wertung aber zum Lauf \"10 km\"!\rBitte eine Altersklasse des Laufs "
                                           "\"10 km\" wählen.");
    const QString stored = QStringLiteral("SELECT LA_REF, KL_REF, WT_StartNr FROM Wertung WHERE WT_REF = 1");
    file->execute(QStringLiteral("UPDATE Wertung SET KL_REF = 3 WHERE WT_REF = 1"));
    frmPrefsWT *w = open();
    EXPECT_EQ(combo(w, "cboAltersklasse")->text(), QStringLiteral("Männer Hauptklasse"));

    typeInto(w, 7, QStringLiteral("150"));
    ui->answerMessage(ui::Ok, refusal);
    press(w, QStringLiteral("SSCommand1_1"));
    ASSERT_FALSE(ui->shown().empty());
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Exclamation);
    ui->answerMessage(ui::Ok, refusal);
    clickRow(grid, 1);
    EXPECT_EQ(w->entries()->position(), 0);
    ui->answerMessage(ui::No, refusal + QStringLiteral("\r\rÄnderungen verwerfen?"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(rows(file.db(), stored), QStringList{QStringLiteral("1|3|101")});
    EXPECT_EQ(boxText(w, 7), QStringLiteral("150"));

    pick(combo(w, "cboAltersklasse"), rowOfText(combo(w, "cboAltersklasse"), QStringLiteral("Männer 30")));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(rows(file.db(), stored), QStringList{QStringLiteral("1|1|150")});

    // A new row as well: its class chosen in one race, then the race changed.
    press(w, QStringLiteral("SSCommand1_0"));
    typeInto(w, 9, QStringLiteral("0"));
    pickParticipant(w, QStringLiteral("dah"));
    auto *races = combo(w, "cboLauf");
    pick(races, rowOfKey(races, QStringLiteral("2")));
    pick(combo(w, "cboAltersklasse"), 0);
    pick(combo(w, "cboDisziplin"), 0);
    pick(races, rowOfKey(races, QStringLiteral("1")));
    EXPECT_EQ(boxText(w, 4) + "|" + boxText(w, 10) + "|" + boxText(w, 5), QStringLiteral("1|3|4"));
    typeInto(w, 7, QStringLiteral("160"));
    typeInto(w, 8, QStringLiteral("00:45:00"));
    ui->answerMessage(ui::Ok, refusal);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(file.db(), "Wertung"), 9);
    EXPECT_TRUE(ui->allAnswersUsed());
}

// A class chosen brings its discipline, as on the results screen: the first
// of the class, or none for a class without one; with a race chosen first as
// well. The discipline list is then the class's.
TEST_F(EntryEditor, AClassChosenBringsItsDiscipline)
{
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (5, 3, 1, 'MJ', "
                                 "'Männliche Jugend', 'm', 2006, 2010, 5)"));
    const QString stored = QStringLiteral("SELECT LA_REF, KL_REF, DI_REF FROM Wertung WHERE WT_REF = 1");
    frmPrefsWT *w = open();
    auto *classes = combo(w, "cboAltersklasse");
    auto *disciplines = combo(w, "cboDisziplin");

    pick(classes, rowOfText(classes, QStringLiteral("Frauen 30")));
    EXPECT_EQ(keys(w), QStringLiteral("1|2|3"));
    EXPECT_EQ(disciplines->text(), QStringLiteral("10 km Lauf"));
    EXPECT_EQ(listedTexts(disciplines), QStringList{QStringLiteral("10 km Lauf")});
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {}), QStringLiteral("1|2|3"));

    pick(combo(w, "cboLauf"), rowOfText(combo(w, "cboLauf"), QStringLiteral("5 km")));
    pick(classes, 0);
    EXPECT_EQ(keys(w), QStringLiteral("2|3|4"));
    EXPECT_EQ(disciplines->text(), QStringLiteral("5 km Lauf"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {}), QStringLiteral("2|3|4"));

    // A class without a discipline leaves the entry without one, which the database refuses.
    pick(combo(w, "cboLauf"), rowListed(combo(w, "cboLauf"), QStringLiteral("10 km (Stadtlauf)")));
    pick(classes, rowOfText(classes, QStringLiteral("Männliche Jugend")));
    EXPECT_EQ(keys(w), QStringLiteral("1|5|"));
    EXPECT_EQ(disciplines->text(), QString());
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {}), QStringLiteral("2|3|4"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// After opening the discipline list holds every discipline, those of one name
// told apart by class and race. One of another class picked is refused by every
// write of the row, saying so, and nothing is stored; the typing stays. One of
// the class is stored.
TEST_F(EntryEditor, NoWriteStoresADisciplineOfAnotherClass)
{
    const QString refusal = QStringLiteral(
        "Die Disziplin \"10 km Lauf\" gehört zur Altersklasse \"Männer 30\" des Laufs \"10 km (Herbstlauf)\", die "
        "Wertung aber zur Altersklasse \"Männer 30\" des Laufs \"10 km (Stadtlauf)\"!\rBitte eine Disziplin der "
        "Altersklasse \"Männer 30\" des Laufs \"10 km (Stadtlauf)\" wählen.");
    const QString all = QStringLiteral("SELECT * FROM Wertung ORDER BY WT_REF");
    const QStringList before = rows(file.db(), all);
    const struct {
        const char *way;
        std::function<void(frmPrefsWT *)> write;
        QString message;
        ui::Answer answer; // No keeps the typing where the refusal asks
        int icon;
    } ways[] = {
        {"Speichern", [](frmPrefsWT *w) { press(w, QStringLiteral("SSCommand1_1")); }, refusal, ui::Ok,
         ui::Exclamation},
        {"leaving the row", [this](frmPrefsWT *) { clickRow(grid, 1); }, refusal, ui::Ok, ui::Exclamation},
        {"Auffrischen", [](frmPrefsWT *w) { press(w, QStringLiteral("cmdRefresh")); },
         refusal + QStringLiteral("\r\rÄnderungen verwerfen?"), ui::No, ui::Question},
        {"Einfügen", [](frmPrefsWT *w) { press(w, QStringLiteral("SSCommand1_0")); }, refusal, ui::Ok, ui::Exclamation},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        frmPrefsWT *w = open();
        auto *disciplines = combo(w, "cboDisziplin");
        EXPECT_EQ(
            listedTexts(disciplines),
            (QStringList{QStringLiteral("10 km Lauf (Männer 30, 10 km (Stadtlauf))"), QStringLiteral("10 km Walking"),
                         QStringLiteral("10 km Lauf (Frauen 30, 10 km (Stadtlauf))"), QStringLiteral("5 km Lauf"),
                         QStringLiteral("10 km Lauf (Männer 30, 10 km (Herbstlauf))")}));
        pick(disciplines, rowListed(disciplines, QStringLiteral("10 km Lauf (Männer 30, 10 km (Herbstlauf))")));
        EXPECT_EQ(keys(w), QStringLiteral("1|1|5"));
        EXPECT_EQ(disciplines->text(), QStringLiteral("10 km Lauf (Männer 30, 10 km (Herbstlauf))"));
        ui->answerMessage(way.answer, way.message);
        way.write(w);
        ASSERT_FALSE(ui->shown().empty());
        EXPECT_EQ(ui::iconOf(ui->shown().back().style), way.icon);
        EXPECT_EQ(rows(file.db(), all), before);
        EXPECT_EQ(w->entries()->position(), 0);
        EXPECT_EQ(keys(w), QStringLiteral("1|1|5"));
        EXPECT_EQ(grid->rowCount(), 9);

        pick(disciplines, rowListed(disciplines, QStringLiteral("10 km Walking")));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(row(file.db(), QStringLiteral("SELECT DI_REF FROM Wertung WHERE WT_REF = 1"), {}),
                  QStringLiteral("2"));
        EXPECT_TRUE(ui->allAnswersUsed());
        file->execute(QStringLiteral("UPDATE Wertung SET DI_REF = 1 WHERE WT_REF = 1"));
        w->close();
    }
}

// An entry the file holds with a discipline of another class shows as stored,
// without a word; a change of it is refused until the class chosen brings its
// own discipline.
TEST_F(EntryEditor, AStoredDisciplineOfAnotherClassShowsAndHoldsBackTheSave)
{
    file->execute(QStringLiteral("UPDATE Wertung SET DI_REF = 4 WHERE WT_REF = 1"));
    const QString stored = QStringLiteral("SELECT KL_REF, DI_REF, WT_StartNr FROM Wertung WHERE WT_REF = 1");
    frmPrefsWT *w = open();
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_EQ(combo(w, "cboDisziplin")->text(), QStringLiteral("5 km Lauf"));
    EXPECT_EQ(keys(w), QStringLiteral("1|1|4"));

    typeInto(w, 7, QStringLiteral("150"));
    ui->answerMessage(ui::Ok,
                      QStringLiteral("Die Disziplin \"5 km Lauf\" gehört zur Altersklasse \"Männer Hauptklasse\" des "
                                     "Laufs \"5 km\", die Wertung aber zur Altersklasse \"Männer 30\" des Laufs "
                                     "\"10 km\"!\rBitte eine Disziplin der Altersklasse \"Männer 30\" des Laufs "
                                     "\"10 km\" wählen."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {}), QStringLiteral("1|4|101"));

    auto *classes = combo(w, "cboAltersklasse");
    pick(classes, rowOfText(classes, QStringLiteral("Männer 30")));
    EXPECT_EQ(keys(w), QStringLiteral("1|1|1"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(row(file.db(), stored, {}), QStringLiteral("1|1|150"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

// GIVEN an entry whose event, class or discipline shares its name with another
// row of the list, WHEN the entry is shown, THEN its box shows what the list
// shows for that row, and a discipline of another class than the listed ones
// shows its class and race, its race told from the listed ones by its event:
// never a text that names another row or none alone.
TEST_F(EntryEditor, EachKeyShowsItsRowAsTheListTellsItApart)
{
    const auto nothing = [] {};
    // Another row of another class, then the entry again: the discipline list is its class's.
    const auto backToTheEntry = [this] {
        clickRow(grid, 3);
        clickRow(grid, 0);
    };
    const struct {
        const char *what;
        std::function<void(dao::Database &)> before;
        std::function<void()> then;
        const char *box;
        const char *shown;
    } cases[] = {
        {"an event of one name and place with another",
         [](dao::Database &db) {
             db.execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                                       "VALUES (3, 'Stadtlauf', 2, 1, '21244/Buchholz', ?)"),
                        {QDateTime(QDate(2023, 5, 14), QTime())});
         },
         nothing, "cboVeranstaltung", "Stadtlauf 21244/Buchholz (12.05.2024)"},
        {"a class of one name with another of its race",
         [](dao::Database &db) {
             db.execute(
                 QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (5, 3, 1, 'M30S', "
                                "'Männer 30', 'm', 1985, 1994, 10)"));
             db.execute(QStringLiteral("UPDATE Wertung SET KL_REF = 5 WHERE WT_REF = 1"));
         },
         nothing, "cboAltersklasse", "Männer 30 (M30S)"},
        {"a discipline of another event's class",
         [](dao::Database &db) {
             db.execute(QStringLiteral("UPDATE Wertung SET KL_REF = 1, DI_REF = 5 WHERE WT_REF = 1"));
         },
         backToTheEntry, "cboDisziplin", "10 km Lauf (Männer 30, 10 km (Herbstlauf))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.before(file.db());
        frmPrefsWT *w = open();
        c.then();
        EXPECT_EQ(combo(w, c.box)->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(ui->shown().empty());
        w->close();
    }
}

TEST_F(EntryEditor, AKeyNamingNoRowShowsQuestionMarks)
{
    file->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    file->execute(QStringLiteral("UPDATE Wertung SET LA_REF = 99, TN_REF = 98 WHERE WT_REF = 1"));
    file->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    frmPrefsWT *w = open();
    EXPECT_EQ(combo(w, "cboLauf")->text(), QStringLiteral("-?\?\?-"));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("-?\?\?-"));
    EXPECT_EQ(boxText(w, 4), QStringLiteral("99"));
}

TEST_F(EntryEditor, DeleteRemovesTheEntryWithItsSplitTimes)
{
    frmPrefsWT *w = open();
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    press(w, QStringLiteral("SSCommand1_2"));

    clickRow(grid, 0);
    ui->answerMessage(ui::No, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(file.db(), "Wertung"), 9);

    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(count(file.db(), "Wertung"), 8);
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Zwischenzeit WHERE WT_REF = 1")).toInt(), 0);
    EXPECT_EQ(count(file.db(), "Zwischenzeit"), 2);
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(boxText(w, 0), QStringLiteral("2"));
}

TEST_F(EntryEditor, HeadingSortsByStartNumberAndRefreshBringsBackTheQueryOrder)
{
    frmPrefsWT *w = open();
    QHeaderView *head = grid->view()->horizontalHeader();
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                      QPoint(head->sectionViewportPosition(6) + head->sectionSize(6) / 2, head->height() / 2));
    EXPECT_EQ(column(6), (QStringList{"101", "101", "102", "103", "104", "105", "201", "202", "203"}));
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Teilnehmer: 9"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

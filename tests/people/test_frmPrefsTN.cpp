/*
 * Runs the participants window against a race day database and answers its messages from a script.
 * Tests open the window, search or mark rows in the grid, fill the boxes, press buttons, and then
 * compare grid, boxes and database tables. SSCommand1_0 starts a new row and SSCommand1_4 an edit,
 * SSCommand1_1 saves, SSCommand1_2 deletes and SSCommand1_3 opens the merge panel. Answers have to
 * be queued before the action that raises the message, in the order the messages come. Much of the
 * checking concerns refused saves, where the typed values must survive and the database must stay
 * as it was.
 */
#include "people/frmPrefsTN.h"
#include "people/participants.h"
#include "platform/widgets/RowSet.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

// The race day file (participants 1 Albers … 7 Gerdes) and the participants window.
class ParticipantsWindow : public ::testing::Test {
protected:
    // Sets grid, which the row helpers below read; none of them may be called before it.
    frmPrefsTN *open()
    {
        auto *w = new frmPrefsTN;
        PRJ_ShowDialogWindow(40070, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgTN"));
        return w;
    }
    void addPerson(int key, const QString &surname, int club = 2)
    {
        // The surname goes into TN_Vorname and the first name into TN_Zuname. The window uses the
        // columns in the same way, so queries on these tables must keep to that order. The person
        // gets no entries and no chip.
        file->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                                     "TN_Geschlecht) VALUES (?, ?, ?, 'Vorname', 1980, 'm')"),
                      {key, surname, club});
    }
    // Compares the whole surname in column 2 and returns the first hit, or -1 when the list does
    // not show it. Look the row up again after a save, search or deletion, since positions can
    // shift.
    int rowOf(const QString &surname) const
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, 2) == surname)
                return r;
        return -1;
    }
    QStringList surnames() const
    {
        QStringList names;
        for (int r = 0; r < grid->rowCount(); ++r)
            names << grid->cellText(r, 2);
        return names;
    }
    // Setting the text alone does not filter the list; the search runs on the button.
    void searchFor(QWidget *w, const QString &text)
    {
        control<QLineEdit>(w, QStringLiteral("edtSearch"))->setText(text);
        press(w, QStringLiteral("cmdSuchen"));
    }
    QString frameTitle(QWidget *w) { return control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->title(); }
    // Counts the rows in Wertung that point at this participant. They block a deletion and are
    // what a merge moves.
    int entriesOf(int tn)
    {
        return value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE TN_REF = ?"), {tn}).toInt();
    }
    bool exists(int tn)
    {
        return value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Teilnehmer WHERE TN_REF = ?"), {tn}).toInt() == 1;
    }
    int chipsOf(int tn)
    {
        return value(file.db(), QStringLiteral("SELECT COUNT(*) FROM Chip WHERE TN_REF = ?"), {tn}).toInt();
    }
    // A plain click on the first row starts a new selection and Ctrl clicks add the others. The
    // row clicked last becomes the current one, so the order of the list matters to tests that act
    // on the current row.
    void mark(const QList<int> &rows)
    {
        grid->clearSelection();
        bool first = true;
        for (int r : rows) {
            clickRow(grid, r, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }

    // The order matters at the end of a test: host and its windows are destroyed first, while file
    // and ui are still there for them.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(ParticipantsWindow, OpensOnAllParticipantsBySurnameWithTheFrameInDisplayMode)
{
    frmPrefsTN *w = open();
    EXPECT_EQ(surnames(), (QStringList{"Albers", "Brandt", "Carstens", "Dahl", "Ehlers", "Fuchs", "Gerdes"}));
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Teilnehmer: 7"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtSearch"))->text(), QStringLiteral("*"));
    EXPECT_EQ(frameTitle(w), QStringLiteral("Anzeigemodus"));
    // In display mode the whole frame is disabled, so the boxes can be typed into only after a new
    // row or an edit has been started.
    EXPECT_FALSE(control<QGroupBox>(w, QStringLiteral("ssfDisplay"))->isEnabled());
    ASSERT_EQ(grid->columnCount(), 14);
    EXPECT_EQ(grid->column(11).caption(), QStringLiteral("KL-REF"));
    // The column is hidden but still counted, so column numbers used with cellText() include it.
    EXPECT_FALSE(grid->column(11).isVisible());
    EXPECT_EQ(grid->column(6).caption(), QStringLiteral("Verein"));
    // The first participant in the boxes, sex and club by name.
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Albers"));
    // The boxes hold the sex code and the club key; the combos translate them into readable names.
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("männlich"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVerein"))->text(), QStringLiteral("LG Nordheide"));
}

TEST_F(ParticipantsWindow, SearchTakesStarAndQuestionMarkAsWildcardsAndEveryOtherCharacterAsItself)
{
    // Ten persons are added to the seven in the file, which gives the 17 rows expected once the
    // search is lifted. Several come in pairs that differ only where a character could be mistaken
    // for a wildcard, such as "A#1" and "A11".
    addPerson(20, QStringLiteral("Müller"));
    addPerson(21, QStringLiteral("mühlbauer"));
    addPerson(22, QStringLiteral("Mueller"));
    addPerson(23, QStringLiteral("Baumüller"));
    addPerson(24, QStringLiteral("100%_Lauf"));
    addPerson(25, QStringLiteral("1000 Lauf"));
    addPerson(26, QStringLiteral("A#1"));
    addPerson(27, QStringLiteral("A11"));
    addPerson(28, QStringLiteral("[x]"));
    addPerson(29, QStringLiteral("x"));
    frmPrefsTN *w = open();
    struct Case {
        const char *typed;
        QStringList found;
    };
    // The pattern is tied to the start of the surname and open at its end, ignoring case also for
    // umlauts. "Mü" therefore finds "Müller" but not "Baumüller", while "*er" finds "er" at any
    // place, as in "Albers". "M?ller" misses "Mueller", because the question mark stands for
    // exactly one character. "100%" must not find "1000 Lauf", and "A#" must not find "A11".
    const Case cases[] = {
        {"Mü", {"mühlbauer", "Müller"}},
        {"MÜ", {"mühlbauer", "Müller"}},
        {"*er", {"Albers", "Baumüller", "Ehlers", "Gerdes", "Mueller", "Müller", "mühlbauer"}},
        {"M?ller", {"Müller"}},
        {"100%", {"100%_Lauf"}},
        {"100%_", {"100%_Lauf"}},
        {"A#", {"A#1"}},
        {"[x", {"[x]"}},
        {"Zander", {}},
    };
    for (const Case &c : cases) {
        searchFor(w, QString::fromUtf8(c.typed));
        QStringList found = surnames();
        QStringList expected = c.found;
        // Both lists are sorted the same way, so the comparison covers which names were found and
        // not how the database orders umlauts and case.
        found.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(found, expected) << c.typed;
        EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Teilnehmer: %1").arg(c.found.size())) << c.typed;
    }
    // An empty search is replaced by a star and lists everyone.
    searchFor(w, QString());
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtSearch"))->text(), QStringLiteral("*"));
    EXPECT_EQ(grid->rowCount(), 17);

    // Narrows the list first, so that the refresh has a search to undo.
    searchFor(w, QStringLiteral("Mü"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtSearch"))->text(), QStringLiteral("*"));
    EXPECT_EQ(grid->rowCount(), 17);
}

TEST_F(ParticipantsWindow, HeadingSortsAllParticipantsWhateverTheSearchAndKeepsTheCaption)
{
    frmPrefsTN *w = open();
    searchFor(w, QStringLiteral("B"));
    ASSERT_EQ(grid->rowCount(), 1);
    QHeaderView *head = grid->view()->horizontalHeader();
    // Aims at the middle of the heading of column 4, the birth year, in viewport coordinates, well
    // away from the section borders where a press would start resizing.
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                      QPoint(head->sectionViewportPosition(4) + head->sectionSize(4) / 2, head->height() / 2));
    QStringList years;
    for (int r = 0; r < grid->rowCount(); ++r)
        years << grid->cellText(r, 4);
    // The sort brings back all seven participants although the search had left one; the caption
    // below still gives the count of that search.
    EXPECT_EQ(years, (QStringList{"1986", "1988", "1989", "1990", "1991", "1992", "1995"}));
    EXPECT_EQ(grid->caption(), QStringLiteral("Erfasste Teilnehmer: 1"));
}

TEST_F(ParticipantsWindow, TwoDigitBirthYearsTakeTheCenturyFromTheCurrentYear)
{
    // The century depends on the current date, so the clock is fixed at 2026 to keep the expected
    // years stable.
    ui->clock = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    frmPrefsTN *w = open();
    struct Case {
        const char *typed;
        int stored;
    };
    // Two digits up to the current year's 26 belong to this century, higher ones to the last: "26"
    // gives 2026 and "27" gives 1927. Four digits are stored as typed.
    for (const Case &c : {Case{"85", 1985}, Case{"05", 2005}, Case{"26", 2026}, Case{"27", 1927}, Case{"1979", 1979}}) {
        press(w, QStringLiteral("SSCommand1_4"));
        typeInto(w, 3, QString::fromLatin1(c.typed));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_Jahrgang FROM Teilnehmer WHERE TN_REF = 1")).toInt(),
                  c.stored)
            << c.typed;
    }
}

TEST_F(ParticipantsWindow, NewParticipantWithoutSurnameStaysPendingUntilCompletedAndSaved)
{
    frmPrefsTN *w = open();
    // Leaves a search in place that the new surname "Zander" does not match, to show later that
    // saving lifts it.
    searchFor(w, QStringLiteral("Br"));
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_TRUE(boxText(w, 1).isEmpty());
    typeInto(w, 2, QStringLiteral("Anna"));
    typeInto(w, 3, QStringLiteral("1999"));
    pick(control<widgets::DataCombo>(w, QStringLiteral("cboGeschlecht")), 1);
    auto *clubs = control<widgets::DataCombo>(w, QStringLiteral("cboVerein"));
    // The club is looked up by name, so the test does not depend on the order of the combo's rows.
    int southern = -1;
    for (int r = 0; r < clubs->rows(); ++r)
        if (clubs->cellAt(r, QStringLiteral("Vereinsname")) == QStringLiteral("TV Südstadt"))
            southern = r;
    ASSERT_GE(southern, 0);
    pick(clubs, southern);
    // Picking in a combo writes the key or code into a box of its own: box 12 takes the club's
    // key, box 10 the sex code.
    EXPECT_EQ(boxText(w, 12), QStringLiteral("3"));
    EXPECT_EQ(boxText(w, 10), QStringLiteral("w"));

    // Box 1, the surname, is still empty, and this alone makes the save fail.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    // The refused row stays open to completion.
    EXPECT_EQ(frameTitle(w), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_EQ(count(file.db(), "Teilnehmer"), 7);
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Anna"));

    typeInto(w, 1, QStringLiteral("Zander"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_TRUE(ui->allAnswersUsed());
    // TN_Vorname holds the surname, hence "Zander" before "Anna" in the result.
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_REF FROM "
                                             "Teilnehmer WHERE TN_Vorname = 'Zander'")),
              QStringList{QStringLiteral("Zander|Anna|1999|w|3")});
    // The new row shows its club's name, also when the search did not find it.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtSearch"))->text(), QStringLiteral("*"));
    // Finding the row at all proves that the list was read again without the search for "Br".
    const int row = rowOf(QStringLiteral("Zander"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->cellText(row, 6), QStringLiteral("TV Südstadt"));
    EXPECT_EQ(grid->currentRow(), row);
}

TEST_F(ParticipantsWindow, BoxesTakeOnlyWhatTheFieldHoldsAndARefusalKeepsTheTyping)
{
    frmPrefsTN *w = open();
    struct Case {
        int box;
        QString typed;
        QString kept;
    };
    // Box 1 stops at 80 characters. Box 3 takes digits only and at most four: "19x7" loses the
    // letter and becomes "197", "70000" loses its last digit.
    const Case cases[] = {{1, QString(81, QLatin1Char('x')), QString(80, QLatin1Char('x'))},
                          {3, QStringLiteral("19x7"), QStringLiteral("197")},
                          {3, QStringLiteral("70000"), QStringLiteral("7000")}};
    press(w, QStringLiteral("SSCommand1_4"));
    for (const Case &c : cases) {
        typeInto(w, c.box, c.typed);
        EXPECT_EQ(boxText(w, c.box), c.kept) << c.typed.toStdString();
    }
    // Dropped on the way to another row; back on the first one.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, rowOf(QStringLiteral("Brandt")));
    clickRow(grid, rowOf(QStringLiteral("Albers")));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Albers"));

    // A value that did not come by typing is still refused by the file, with the typing kept.
    press(w, QStringLiteral("SSCommand1_4"));
    // The limits apply to typed keys, so setText() can put in the five digits that typing could
    // not.
    control<QLineEdit>(w, QStringLiteral("edtDisplay_3"))->setText(QStringLiteral("70000"));
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_1"));
    // The answer above names no text, so the message is checked through its icon. The list must
    // not be empty before back() is used.
    ASSERT_FALSE(ui->shown().empty());
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Critical);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("70000"));
    EXPECT_EQ(rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Jahrgang FROM Teilnehmer WHERE TN_REF = 1")),
              QStringList{QStringLiteral("Albers|1990")});
    // Reading the list again tries the row once more and drops it when the user says so.
    ui->answerMessage(ui::Yes, QStringLiteral("Änderungen verwerfen?"));
    press(w, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1990"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ParticipantsWindow, WithoutClubTakesTheClubFoundByItsName)
{
    // "ohne Verein" under another key than 1.
    file->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'Altverein' WHERE VE_REF = 1"));
    file->execute(QStringLiteral("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name) VALUES (9, 0, 'ohne Verein')"));
    frmPrefsTN *w = open();
    press(w, QStringLiteral("SSCommand1_4"));
    press(w, QStringLiteral("cmdOhneVerein"));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("9"));
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVerein"))->text(), QStringLiteral("ohne Verein"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(value(file.db(), QStringLiteral("SELECT VE_REF FROM Teilnehmer WHERE TN_REF = 1")).toInt(), 9);
    // After the save the grid shows the new club's name and the current row is still the edited
    // participant.
    EXPECT_EQ(grid->cellText(grid->currentRow(), 6), QStringLiteral("ohne Verein"));
    EXPECT_EQ(grid->cellText(grid->currentRow(), 2), QStringLiteral("Albers"));
}

TEST_F(ParticipantsWindow, DeleteRefusesAParticipantWithEntriesAndTakesOneWithoutAlongWithItsChip)
{
    addPerson(20, QStringLiteral("Zander"));
    // The new participant has a chip but no entries, so the chip alone must not stop the deletion.
    file->execute(QStringLiteral("INSERT INTO Chip (CH_REF, TN_REF, CH_ChipNummer) VALUES (9, 20, 'Z9')"));
    frmPrefsTN *w = open();

    mark({rowOf(QStringLiteral("Albers"))});
    // The question comes before the refusal: the window asks, tries the deletion after Yes and
    // then reports the failure.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    ui->answerMessage(ui::Ok);
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Critical);
    EXPECT_TRUE(exists(1));
    // A refused deletion has to leave the chip as well, not just the participant.
    EXPECT_EQ(chipsOf(1), 1);

    // Three marked rows: only the current one goes.
    const int zander = rowOf(QStringLiteral("Zander"));
    // Zander is clicked last and so becomes the current row, the only one of the three that may
    // go.
    mark({rowOf(QStringLiteral("Brandt")), rowOf(QStringLiteral("Dahl")), zander});
    ASSERT_EQ(grid->currentRow(), zander);
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen ???"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_FALSE(exists(20));
    EXPECT_EQ(chipsOf(20), 0);
    // Seven participants from the file plus Zander, less the one deleted. Brandt and Dahl are
    // therefore still there.
    EXPECT_EQ(count(file.db(), "Teilnehmer"), 7);
    EXPECT_EQ(rowOf(QStringLiteral("Zander")), -1);
    EXPECT_GE(grid->currentRow(), 0);

    grid->clearSelection();
    // Without a marked row the window asks nothing and goes straight to this hint.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte einen Datensatz markieren!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ParticipantsWindow, MergeMovesEveryEntryOfTheRemovedParticipantAndDeletesItWithItsChip)
{
    // Carstens (3) gets a third entry; it has the chip "A103".
    file.addEntry({.wt = 10, .la = 3, .kl = 4, .di = 5, .tn = 3, .startNr = 110, .platz = 0, .grossMs = 0, .netMs = 0});
    frmPrefsTN *w = open();
    mark({rowOf(QStringLiteral("Albers")), rowOf(QStringLiteral("Carstens"))});
    press(w, QStringLiteral("SSCommand1_3"));
    auto *panel = control<QWidget>(w, QStringLiteral("sspVerschmelzen"));
    ASSERT_TRUE(panel->isVisible());
    // The first slot holds the participant who stays, the second the one who goes. The key boxes
    // are filled but hidden, so the test can read them although the user does not see them.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtTN_Ref_1"))->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtTN_Name_2"))->text(), QStringLiteral("Carstens"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtTN_Verein_2"))->toolTip(), QStringLiteral("TV Südstadt"));
    EXPECT_FALSE(control<QLineEdit>(w, QStringLiteral("edtTN_Ref_2"))->isVisible());

    ui->answerMessage(ui::Yes, QStringLiteral("Teilnehmer: \tCarstens, Ole \r\rwird mit dem\r\rTeilnehmer: \tAlbers, "
                                              "Jan\r\rverschmolzen!\r\rDer Teilnehmer Carstens, Ole wird gelöscht!"));
    // The number counts the moved entries, not persons: all three belong to Carstens.
    ui->answerMessage(ui::Ok, QStringLiteral("3 Teilnehmer umgebucht!"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer gelöscht!"));
    press(w, QStringLiteral("cmdVerschmelzen"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(exists(3));
    EXPECT_EQ(chipsOf(3), 0);
    // Albers had two entries and takes over three. His chip count stays at one, since the chip of
    // the removed participant is deleted and not handed on.
    EXPECT_EQ(entriesOf(1), 5);
    EXPECT_EQ(chipsOf(1), 1);
    EXPECT_EQ(rowOf(QStringLiteral("Carstens")), -1);
    EXPECT_EQ(grid->cellText(grid->currentRow(), 2), QStringLiteral("Albers"));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Albers"));
}

TEST_F(ParticipantsWindow, SwapDecidesWhichParticipantGoesAndNoDeclinesEverything)
{
    frmPrefsTN *w = open();
    mark({rowOf(QStringLiteral("Albers")), rowOf(QStringLiteral("Ehlers"))});
    press(w, QStringLiteral("SSCommand1_3"));
    // Exchanges the two slots, so Ehlers now stays and Albers, key 1, is the one to be removed.
    press(w, QStringLiteral("cmdUmtauschen"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtTN_Name_1"))->toolTip(), QStringLiteral("Ehlers"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("edtTN_Ref_2"))->text(), QStringLiteral("1"));

    // Only the end of the longer merge message is given here; it is the part that names who will
    // be deleted.
    ui->answerMessage(ui::No, QStringLiteral("Der Teilnehmer Albers, Jan wird gelöscht!"));
    press(w, QStringLiteral("cmdVerschmelzen"));
    EXPECT_TRUE(exists(1));
    EXPECT_TRUE(exists(5));
    EXPECT_EQ(grid->cellText(grid->currentRow(), 2), QStringLiteral("Ehlers"));

    // The rows are marked again and the swap is repeated, because the declined merge left just
    // Ehlers as the current row to go on from.
    mark({rowOf(QStringLiteral("Albers")), rowOf(QStringLiteral("Ehlers"))});
    press(w, QStringLiteral("SSCommand1_3"));
    press(w, QStringLiteral("cmdUmtauschen"));
    ui->answerMessage(ui::Yes, QStringLiteral("Der Teilnehmer Albers, Jan wird gelöscht!"));
    ui->answerMessage(ui::Ok, QStringLiteral("2 Teilnehmer umgebucht!"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Teilnehmer gelöscht!"));
    press(w, QStringLiteral("cmdVerschmelzen"));
    EXPECT_FALSE(exists(1));
    // The one entry Ehlers had plus the two moved from Albers.
    EXPECT_EQ(entriesOf(5), 3);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ParticipantsWindow, MergeNeedsExactlyTwoMarkedRows)
{
    frmPrefsTN *w = open();
    // One row too few and one too many; in both cases the merge panel must stay closed.
    for (const QList<int> &marked : {QList<int>{0}, QList<int>{0, 1, 2}}) {
        mark(marked);
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte zwei Teilnehmer auswählen!"));
        press(w, QStringLiteral("SSCommand1_3"));
        EXPECT_FALSE(control<QWidget>(w, QStringLiteral("sspVerschmelzen"))->isVisible());
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(ParticipantsWindow, AMergeWhoseDeleteFailsChangesNothing)
{
    frmPrefsTN *w = open();
    // Makes every deletion from Teilnehmer fail. ABORT undoes only the failing statement, so
    // entries moved earlier in the merge return to Carstens only if the merge rolls back its whole
    // transaction. As a TEMP trigger it belongs to the connection and is not written to the file.
    file->execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON Teilnehmer BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    mark({rowOf(QStringLiteral("Albers")), rowOf(QStringLiteral("Carstens"))});
    press(w, QStringLiteral("SSCommand1_3"));
    ui->answerMessage(ui::Yes, QStringLiteral("verschmolzen!"));
    ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsTN - MergeTeilnehmer"));
    press(w, QStringLiteral("cmdVerschmelzen"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_TRUE(exists(1));
    EXPECT_TRUE(exists(3));
    EXPECT_EQ(entriesOf(1), 2);
    // Both counts are the ones from before the merge: the entries that had been moved are back,
    // and the chip was not lost.
    EXPECT_EQ(entriesOf(3), 2);
    EXPECT_EQ(chipsOf(3), 1);
    EXPECT_EQ(grid->rowCount(), 7);
}

TEST_F(ParticipantsWindow, ARowRefusedOnSaveStaysAsTypedWhenAnotherRowIsClicked)
{
    frmPrefsTN *w = open();
    press(w, QStringLiteral("SSCommand1_0"));
    // Only the first name is filled in, so each attempt to save this row is refused.
    typeInto(w, 2, QStringLiteral("Anna"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));

    // Yes tries the save again: the window's own message, no engine text, the row kept.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    clickRow(grid, rowOf(QStringLiteral("Ehlers")));
    // An information icon shows that the window's own check stopped the save before the database
    // could report an error.
    EXPECT_EQ(ui::iconOf(ui->shown().back().style), ui::Information);
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Anna"));
    EXPECT_LE(grid->selectedCount(), 1);
    EXPECT_EQ(count(file.db(), "Teilnehmer"), 7);

    // A press kept by Abbrechen drags no other row in with the button held.
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    // Presses without releasing, so that the following move arrives as a drag with the left button
    // still down.
    pressRow(grid, rowOf(QStringLiteral("Ehlers")));
    // For a move event no button has changed, hence NoButton, while LeftButton in the next
    // argument says which one is held. Without it the view would see a plain hover and not a drag.
    QMouseEvent drag(QEvent::MouseMove, rowPoint(grid, rowOf(QStringLiteral("Fuchs"))),
                     grid->view()->viewport()->mapToGlobal(rowPoint(grid, rowOf(QStringLiteral("Fuchs")))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->view()->viewport(), &drag);
    QTest::mouseRelease(grid->view()->viewport(), Qt::LeftButton, {}, rowPoint(grid, rowOf(QStringLiteral("Fuchs"))));
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Anna"));
    EXPECT_LE(grid->selectedCount(), 1);

    // A move no click announced (the program's, a drag) asks as well, and a
    // refusal keeps the row set's row the only one marked.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    const int before = grid->currentRow();
    // Changes the current index directly, without mouse events, so the question has to come from
    // the change of row itself.
    grid->view()->setCurrentIndex(grid->view()->model()->index(rowOf(QStringLiteral("Gerdes")), 1));
    EXPECT_EQ(grid->currentRow(), before);
    EXPECT_LE(grid->selectedCount(), 1);
    EXPECT_EQ(boxText(w, 2), QStringLiteral("Anna"));

    // No drops the new row; the clicked one is shown.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    clickRow(grid, rowOf(QStringLiteral("Ehlers")));
    EXPECT_EQ(boxText(w, 1), QStringLiteral("Ehlers"));
    // The row is looked up again, because dropping the new row may have shifted the positions.
    EXPECT_EQ(grid->selectedRows(), QList<int>{rowOf(QStringLiteral("Ehlers"))});
    EXPECT_EQ(count(file.db(), "Teilnehmer"), 7);
    EXPECT_TRUE(ui->allAnswersUsed());
}

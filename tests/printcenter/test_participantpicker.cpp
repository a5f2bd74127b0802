/*
 * Drives the panel in which the user picks one participant for a printout, from opening it through
 * searching to taking a row or cancelling. The fixture adds finishers with awkward names to the
 * race-day data and then opens the window on page 0. Typing in the search box narrows the grid,
 * and a taken row comes back through two boxes of the page, one with the participant's key and one
 * with the name. The tests read those boxes, so they cover the panel together with the page that
 * called it.
 */
#include "printcentertesting.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// The grid's rows as "Surname, First name".
QStringList names(const widgets::DataGrid *grid)
{
    // Keeps the grid's own order, so a comparison with a fixed list checks the sorting as well as
    // the filter.
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->cellText(r, QStringLiteral("Name")) + QStringLiteral(", ") +
                    grid->cellText(r, QStringLiteral("Vorname"));
    return rows;
}

class PickerTest : public PrintWindowTest {
protected:
    // A finisher of the W30 class of race 1 (a time unless seconds is 0).
    void addFinisher(int key, const QString &surname, const QString &firstName, int seconds = 2900)
    {
        // TN_Vorname holds the surname and TN_Zuname the first name, which is why the values are
        // bound as key, surname, first name. The grid shows them the right way round under "Name"
        // and "Vorname".
        run(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, "
                           "TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (?, ?, 2, ?, 1990, 'w', ' ', ' ')"),
            {key, surname, firstName});
        // One key serves as entry, participant and start number, so a test can expect "31" for the
        // person added with 31. The default 2900 s becomes 2900000 ms, and 0 stays 0, which counts
        // as no time.
        file.addEntry({.wt = key,
                       .la = 1,
                       .kl = 2,
                       .di = 3,
                       .tn = key,
                       .startNr = key,
                       .platz = 0,
                       .grossMs = qint64(seconds) * 1000,
                       .netMs = qint64(seconds) * 1000});
    }

    void type(const QString &text)
    {
        // The old text is removed first, so each call replaces the search instead of adding to it.
        QLineEdit *search = window->picker()->edtVorname();
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Delete);
        // Key by key with the character as its text: QTest's own typing knows ASCII only.
        for (QChar c : text) {
            // QLineEdit inserts the text the event carries, so the key code can stay unknown even
            // for "ü". sendEvent handles the event before it returns, which lets it live on the
            // stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(search, &press);
        }
    }

    void SetUp() override
    {
        // Each name tests one rule of the search: "mühle" ignoring case, "Mueller" that ue is not
        // ü, "Amüller" that the text must stand at the beginning, and "M*ller" and "M[x" that
        // pattern characters mean themselves.
        addFinisher(30, QStringLiteral("Müller"), QStringLiteral("Bernd"));
        addFinisher(31, QStringLiteral("Müller"), QStringLiteral("Anna"));
        addFinisher(32, QStringLiteral("mühle"), QStringLiteral("Carl"));
        addFinisher(33, QStringLiteral("Mueller"), QStringLiteral("Dora"));
        addFinisher(34, QStringLiteral("Amüller"), QStringLiteral("Emil"));
        addFinisher(35, QStringLiteral("Müller"), QStringLiteral("Zoe"), 0); // no time
        addFinisher(36, QStringLiteral("M*ller"), QStringLiteral("Stern"));
        addFinisher(37, QStringLiteral("M[x"), QStringLiteral("Klammer"));
        // Opened last, because the grid is filled at load. Eight finishers were added and the one
        // without a time is left out, which gives the 7 in the row counts.
        open();
        showPage(0);
    }
};

} // namespace

TEST_F(PickerTest, OpensOverThePagesWithTheFinishersOfTheChoice)
{
    ParticipantPicker *picker = window->picker();
    // At load the grid holds every entry with a time of the current event.
    EXPECT_EQ(picker->dbgTN()->rowCount(), 6 + 7);
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("5 km"));
    press(window, QStringLiteral("cmdSelTN_100"));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->pos(), control<QWidget>(window, QStringLiteral("sstDrucken"))->pos());
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one.
    EXPECT_EQ(window->window()->focusWidget(), picker->edtVorname());
    // Race 2: entries 6 and 8 have a time, 7 has none.
    QStringList race2 = names(picker->dbgTN());
    // Sorted here, so only the set of names is checked and not the grid's order.
    race2.sort();
    EXPECT_EQ(race2, (QStringList{QStringLiteral("Carstens, Ole"), QStringLiteral("Ehlers, Tom")}));
    EXPECT_FALSE(picker->dbgTN()->column(0).isVisible());
    EXPECT_EQ(picker->dbgTN()->column(3).caption(), QStringLiteral("JG"));

    press(window, QStringLiteral("cmdTNCancel"));
    EXPECT_FALSE(picker->isVisible());
    // Empty means that nothing was chosen yet, unlike "0", which stands for all participants.
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QString());

    // The class "Alle Altersklassen (sortiert)" finds no entry.
    pickText(QStringLiteral("cboLauf_100"), QStringLiteral("10 km"));
    pickText(QStringLiteral("cboAltersklasse_100"), QStringLiteral("Alle Altersklassen (sortiert)"));
    press(window, QStringLiteral("cmdSelTN_100"));
    EXPECT_EQ(picker->dbgTN()->rowCount(), 0);
}

TEST_F(PickerTest, TypingFindsSurnamesBeginningWithTheTextAndWildcardsAreLiteral)
{
    ParticipantPicker *picker = window->picker();
    press(window, QStringLiteral("cmdSelTN_100"));
    type(QStringLiteral("Mü"));
    // "mühle" comes before "Müller" because case is ignored and h precedes l; Anna comes before
    // Bernd although she was added after him.
    EXPECT_EQ(names(picker->dbgTN()), (QStringList{QStringLiteral("mühle, Carl"), QStringLiteral("Müller, Anna"),
                                                   QStringLiteral("Müller, Bernd")}));
    // As a pattern this would find every surname with an M in front; taken literally it leaves
    // one.
    type(QStringLiteral("M*"));
    EXPECT_EQ(names(picker->dbgTN()), QStringList{QStringLiteral("M*ller, Stern")});
    type(QStringLiteral("M["));
    EXPECT_EQ(names(picker->dbgTN()), QStringList{QStringLiteral("M[x, Klammer")});
    type(QStringLiteral("   "));
    // Blanks alone do not filter, so all 13 rows are back.
    EXPECT_EQ(picker->dbgTN()->rowCount(), 6 + 7);
    EXPECT_EQ(names(picker->dbgTN()).front(), QStringLiteral("Albers, Jan"));

    // Reopened: the old text stays, the grid is unfiltered.
    type(QStringLiteral("Mü"));
    press(window, QStringLiteral("cmdTNCancel"));
    press(window, QStringLiteral("cmdSelTN_100"));
    EXPECT_EQ(picker->edtVorname()->text(), QStringLiteral("Mü"));
    EXPECT_EQ(picker->dbgTN()->rowCount(), 6 + 7);
}

TEST_F(PickerTest, TakingShowsSurnameCommaFirstNameAndAllParticipantsGivesZero)
{
    ParticipantPicker *picker = window->picker();
    press(window, QStringLiteral("cmdSelTN_100"));
    type(QStringLiteral("Mü"));
    // Rows count from 0: row 0 is "mühle, Carl", row 1 "Müller, Anna" with key 31.
    clickRow(picker->dbgTN(), 1);
    press(window, QStringLiteral("cmdTNok"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QStringLiteral("31"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTeilnehmer_100"))->text(), QStringLiteral("Müller, Anna"));
    EXPECT_EQ(window->window()->focusWidget(), control<QWidget>(window, QStringLiteral("cmdDrucken_2")));

    // Enter in the grid takes the current row.
    press(window, QStringLiteral("cmdSelTN_100"));
    type(QStringLiteral("Ca"));
    // The grid lists entries, not people: Ole Carstens has a time in both races and so fills rows
    // 0 and 1, each leading to participant 3.
    clickRow(picker->dbgTN(), 1);
    QTest::keyClick(picker->dbgTN()->view(), Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QStringLiteral("3"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTeilnehmer_100"))->text(), QStringLiteral("Carstens, Ole"));

    press(window, QStringLiteral("cmdAllTN_100"));
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QStringLiteral("0"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTeilnehmer_100"))->text(),
              QStringLiteral("Alle Teilnehmer drucken"));

    // Nothing to take in an empty grid: the panel stays.
    press(window, QStringLiteral("cmdSelTN_100"));
    type(QStringLiteral("Xyz"));
    press(window, QStringLiteral("cmdTNok"));
    // With no row to take, the panel stays open and the earlier choice "0" is kept.
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QStringLiteral("0"));
}

TEST_F(PickerTest, EscCancelsThePickerAndTheWindowStaysOpen)
{
    ParticipantPicker *picker = window->picker();
    press(window, QStringLiteral("cmdSelTN_100"));
    type(QStringLiteral("Mü"));
    QTest::keyClick(picker->edtVorname(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    // The key must end at the panel; the print window's own subwindow is still there.
    EXPECT_EQ(host.area.subWindowList().size(), 1);
    EXPECT_EQ(box(QStringLiteral("edtTN_Index_100")), QString());

    press(window, QStringLiteral("cmdSelTN_100"));
    // The same again from the grid, as the key then arrives at another widget than the search box.
    picker->dbgTN()->view()->setFocus();
    QTest::keyClick(picker->dbgTN()->view(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(host.area.subWindowList().size(), 1);
}

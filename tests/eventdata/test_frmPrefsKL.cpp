#include "eventdata/ageclasses.h"
#include "eventdata/frmPrefsKL.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QHeaderView>

namespace {

// The race day file (current event 1 "Stadtlauf": race 1 "10 km" with M30
// (disciplines "10 km Lauf", "10 km Walking") and W30 ("10 km Lauf"), race 2
// "5 km" with MHK ("5 km Lauf")) and the age-class window.
class AgeClassWindow : public ::testing::Test {
protected:
    frmPrefsKL *open()
    {
        auto *w = new frmPrefsKL;
        PRJ_ShowDialogWindow(40030, w);
        grid = control<widgets::DataGrid>(w, QStringLiteral("dbgKL"));
        return w;
    }
    widgets::DataCombo *combo(QWidget *w, const QString &name) { return control<widgets::DataCombo>(w, name); }
    QString lineText(QWidget *w, const QString &name) { return control<QLineEdit>(w, name)->text(); }
    QStringList column(const QString &caption)
    {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << grid->cellText(r, caption);
        return cells;
    }
    int rowOf(const QString &kz, const QString &discipline)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, klcol::Kz) == kz && grid->cellText(r, klcol::DiBesch) == discipline)
                return r;
        return -1;
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(AgeClassWindow, OneRowPerClassAndDisciplineNarrowedByTheRaceFilter)
{
    storeSetting(QStringLiteral("Urkundendruck"), QStringLiteral("Währung"), QStringLiteral("EUR"));
    frmPrefsKL *w = open();
    EXPECT_EQ(combo(w, QStringLiteral("cboVeranstaltung_0"))->text(), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(combo(w, QStringLiteral("cboLauf_0"))->text(), QStringLiteral("Alle Läufe anzeigen"));
    ASSERT_EQ(grid->columnCount(), 15);
    EXPECT_EQ(grid->column(0).caption(), QStringLiteral("KL-REF"));
    EXPECT_EQ(grid->column(klcol::Fee).caption(), QStringLiteral("Startgeld (EUR)"));
    for (int c : {klcol::KlRef, klcol::LaRef, klcol::DiRef})
        EXPECT_FALSE(grid->column(c).isVisible()) << c;
    ASSERT_EQ(grid->rowCount(), 4);
    QStringList kz = column(QStringLiteral("AK kurz"));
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
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                      QPoint(head->sectionViewportPosition(kzColumn) + 5, head->height() / 2));
    EXPECT_EQ(column(QStringLiteral("AK kurz")), (QStringList{"M30", "M30", "MHK", "W30"}));
    EXPECT_EQ(column(QStringLiteral("SoWe")), (QStringList{"FW", "FW", "", ""}));
}

TEST_F(AgeClassWindow, ARowInThePanelAndInsertEmptiesIt)
{
    frmPrefsKL *w = open();
    const int row = rowOf(QStringLiteral("W30"), QStringLiteral("10 km Lauf"));
    ASSERT_GE(row, 0);
    clickRow(grid, row);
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
    for (int index : {8, 1, 2, 4, 5, 6, 7, 12, 13, 14, 15})
        EXPECT_EQ(boxText(w, index), QString()) << index;
    EXPECT_EQ(lineText(w, QStringLiteral("edtDI_Kz")), QString());
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("Geschlecht angeben!"));
    // The race stays for the new class.
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    EXPECT_EQ(combo(w, QStringLiteral("cboLauf_1"))->text(), QStringLiteral("10 km"));

    pick(combo(w, QStringLiteral("cboGeschlecht")), 0);
    EXPECT_EQ(boxText(w, 4), QStringLiteral("m"));
    EXPECT_EQ(combo(w, QStringLiteral("cboGeschlecht"))->text(), QStringLiteral("männlich"));
}

TEST_F(AgeClassWindow, ChoosingTheRaceProposesTheNextSortIndex)
{
    frmPrefsKL *w = open();
    widgets::DataCombo *race = combo(w, QStringLiteral("cboLauf_1"));
    ASSERT_EQ(race->rows(), 2);
    pick(race, 0); // "10 km": M30 sort 2, W30 sort 1
    EXPECT_EQ(boxText(w, 0), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, 12), QStringLiteral("3"));

    // The rule: none gives 1, all 0 gives 2, the highest 7 gives 8.
    file->execute(QStringLiteral("INSERT INTO Lauf (VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (1, 'Bambini', 0, 0, 0)"));
    const qint32 bambini =
        file->openRecordset(QStringLiteral("SELECT LA_REF FROM Lauf WHERE LA_Name = 'Bambini'")).field(0).toInt();
    EXPECT_EQ(GetNextAKSortIdx(bambini), 1);
    auto addClass = [&](const QString &kz, int sort) {
        file->execute(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_SortIndex, KL_Kz, KL_Beschreibung, "
                                     "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                     "VALUES (?, ?, ?, ?, 'm', 2015, 2020, 0)"),
                      {bambini, sort, kz, kz});
    };
    addClass(QStringLiteral("MK"), 0);
    addClass(QStringLiteral("WK"), 0);
    EXPECT_EQ(GetNextAKSortIdx(bambini), 2);
    addClass(QStringLiteral("MJ"), 7);
    EXPECT_EQ(GetNextAKSortIdx(bambini), 8);
}

TEST_F(AgeClassWindow, TwoDigitBirthYearsOnBothSidesOfThisYear)
{
    ui->clock = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    frmPrefsKL *w = open();
    struct Case {
        const char *typed, *shown;
    };
    const Case cases[] = {{"26", "2026"}, {" 27 ", "1927"}, {"07", "2007"}, {"7", "7"}, {"2007", "2007"}, {"ab", "ab"}};
    for (int index : {5, 6}) {
        auto *box = control<QLineEdit>(w, QStringLiteral("edtDisplay_%1").arg(index));
        for (const Case &c : cases) {
            box->setText(QString::fromLatin1(c.typed));
            emit box->editingFinished();
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << index << " " << c.typed;
        }
    }
}

TEST_F(AgeClassWindow, ActivationReturnsToTheCurrentEvent)
{
    file->execute(QStringLiteral("UPDATE Lauf SET LA_Name = '10 km; Jedermann' WHERE LA_REF = 3"));
    frmPrefsKL *w = open();
    widgets::DataCombo *events = combo(w, QStringLiteral("cboVeranstaltung_0"));
    ASSERT_EQ(events->rows(), 2);
    pick(events, 1);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(events->text(), QStringLiteral("Herbstlauf"));
    ASSERT_EQ(grid->rowCount(), 1);
    // A race name holding ";" stays in its cell.
    EXPECT_EQ(grid->cellText(0, klcol::LaName), QStringLiteral("10 km; Jedermann"));
    EXPECT_EQ(grid->cellText(0, klcol::Fee), QStringLiteral("12,00 "));

    PRJ_ShowDialogWindow(40010, new QWidget);
    PRJ_ShowDialogWindow(40030, w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(grid->rowCount(), 4);
}

TEST(AgeClassWindowEvent, NoCurrentEventShowsNothingAndAnUnknownOneAsks)
{
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("0"));
    auto *w = new frmPrefsKL;
    PRJ_ShowDialogWindow(40030, w);
    EXPECT_EQ(control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("Alle Veranstaltungen"));
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgKL"))->rowCount(), 0);
    delete w->parentWidget();

    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("99"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> "
                                             "Veranstaltung auswählen"));
    auto *unknown = new frmPrefsKL;
    PRJ_ShowDialogWindow(40030, unknown);
    EXPECT_EQ(control<widgets::DataCombo>(unknown, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("-?\?\?-"));
    EXPECT_EQ(control<widgets::DataGrid>(unknown, QStringLiteral("dbgKL"))->rowCount(), 0);
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST(AgeClassValues, FeeTextHasTwoDecimalsACommaAndATrailingBlank)
{
    const std::pair<QVariant, const char *> cases[] = {{12.5, "12,50 "},       {0, ",00 "},   {8.5, "8,50 "},
                                                       {1234.004, "1234,00 "}, {0.5, ",50 "}, {QVariant(), ""}};
    for (const auto &[fee, text] : cases)
        EXPECT_EQ(feeText(fee), QString::fromLatin1(text)) << fee.toString().toStdString();
}

/*
 * Drives the association picker as a user would, with clicks on grid rows and presses of its OK
 * and Cancel buttons. The fixture fills a test database with three associations and shows a window
 * with a text box. The tests then check what the box holds, whether the picker is still open and
 * which rows its grid has read.
 */
#include "gui/AssociationPicker.h"
#include "platform/widgets/DataGrid.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/windowtesting.h"

#include <QLineEdit>

namespace {

// A window with a box and its picker over a file of a few associations.
class AssociationPickerTest : public ::testing::Test {
protected:
    AssociationPickerTest()
    {
        for (const char *code : {"A1", "B2", "C3"})
            addAssociation(QString::fromLatin1(code));
        window.resize(700, 500);
        target = new QLineEdit(&window);
        // A text no pick can produce here, so a box left alone is told from one written anew.
        target->setText(QStringLiteral("/OLD"));
        picker = new AssociationPicker(&window);
        window.show();
        grid = picker->grid();
    }
    void addAssociation(const QString &code)
    {
        file->execute(QStringLiteral("INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES (?, ?)"),
                      {code, QStringLiteral("Verband ") + code});
    }
    // The row is looked up by its code, so the tests do not depend on the grid's sort order; -1
    // means no such row.
    int rowOf(const QString &code) const
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, QStringLiteral("LVA_Kz")) == code)
                return r;
        return -1;
    }
    // Opens the picker, marks the codes in that order and takes them over.
    void choose(const QStringList &codes)
    {
        picker->open(target);
        bool first = true;
        for (const QString &code : codes) {
            // A plain click starts a new selection and Ctrl adds to it; without Ctrl only the last
            // code would stay marked.
            clickRow(grid, rowOf(code), first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
        press(picker, QStringLiteral("cmdLandsOK"));
    }

    ScriptedUiGuard ui;
    TestDatabase file;
    QWidget window;
    QLineEdit *target = nullptr;
    AssociationPicker *picker = nullptr;
    widgets::DataGrid *grid = nullptr;
};

} // namespace

TEST_F(AssociationPickerTest, CodesGoIntoTheBoxInTheOrderOfMarking)
{
    struct Case {
        QStringList marked;
        QString text;
    };
    // The cases share one box: the last, with nothing marked, must empty it of "/C3/A1".
    const Case cases[] = {{{"A1", "B2"}, "/A1/B2"}, {{"C3", "A1"}, "/C3/A1"}, {{}, ""}};
    for (const Case &c : cases) {
        choose(c.marked);
        EXPECT_EQ(target->text(), c.text) << c.text.toStdString();
        EXPECT_FALSE(picker->isVisible());
    }
}

TEST_F(AssociationPickerTest, CancelKeepsTheBoxAndEachOpeningReadsTheAssociationsAgain)
{
    picker->open(target);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(grid->rowCount(), 3);
    clickRow(grid, 0);
    press(picker, QStringLiteral("cmdLandsCancel"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(target->text(), QStringLiteral("/OLD"));

    // Added while the picker is closed, so only a fresh read at opening can show four rows; the
    // row marked before Cancel must be unmarked again.
    addAssociation(QStringLiteral("D4"));
    picker->open(target);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_TRUE(grid->selectedRows().isEmpty());
}

TEST_F(AssociationPickerTest, CodesLongerThanAClubHoldsAreRefusedAndThePickerStays)
{
    for (const char *code : {"NORDWEST01", "SUEDOST002", "ZZZZZZ7"})
        addAssociation(QString::fromLatin1(code));
    // With a slash before each code this makes 11 + 11 + 8 = 30 characters, exactly the limit;
    // "/A1" raises it to 33.
    const QStringList thirty{QStringLiteral("NORDWEST01"), QStringLiteral("SUEDOST002"), QStringLiteral("ZZZZZZ7")};
    ui->answerMessage(ui::Ok, QStringLiteral("höchstens 30 Zeichen"));
    choose(thirty + QStringList{QStringLiteral("A1")});
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(target->text(), QStringLiteral("/OLD"));

    // The refused picker is still open, so it is closed before the codes that just fit are chosen.
    press(picker, QStringLiteral("cmdLandsCancel"));
    choose(thirty);
    EXPECT_EQ(target->text(), QStringLiteral("/NORDWEST01/SUEDOST002/ZZZZZZ7"));
    EXPECT_FALSE(picker->isVisible());
}

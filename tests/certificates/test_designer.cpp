/*
 * Drives the certificate settings window as a user does, by picking, typing and pressing buttons,
 * and then checks the boxes, the preview page and the rows in the database. The fixture writes its
 * layouts into the race day file before open() creates the window, and the helpers work on the
 * window open() made last. Messages and the file, colour and font dialogs are answered from a
 * script, so an answer has to be queued before the action that brings the dialog up, in the order
 * the dialogs come. A derived fixture adds a layout with a picture for the tests of the preview.
 */
#include "certificates/designer/designerpreview.h"
#include "certificates/designer/frmPrefsUKD.h"
#include "core/commandids.h"
#include "platform/vsp/VSPrinter.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/pagereads.h"
#include "support/refusedtyping.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"
#include "testlayout.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

using vsptest::itemsOf;
using vsptest::textItems;

namespace {

// The race day file with two layouts of its own beside "Default Urkunde":
// 20 without lines, 21 with the lines 1, 2 and 7 (placed at X 1000).
class Designer : public ::testing::Test {
protected:
    // The rows have to be in the tables before open(), so that the window finds them when it fills
    // its lists.
    Designer()
    {
        file->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) "
                                     "VALUES (20, 'Leer', ' ', 2)"));
        TestLayout layout(file.db(), 21);
        layout.line(QStringLiteral("Text"), QStringLiteral("Urkunde"));
        layout.line(QStringLiteral("TN Name"), QStringLiteral("TN Name"));
        layout.line(QStringLiteral("Text"), QStringLiteral("siebte"));
        // The third line becomes number 7, which leaves a gap: the next free number is then 8, and
        // neither the count plus one nor the first unused number would give that.
        file->execute(QStringLiteral("UPDATE Urkundezeilen SET UKZ_Zeile = 7 WHERE UK_REF = 21 AND UKZ_Zeile = 3"));
    }

    // Has to run before any helper that uses w. A further call replaces w without closing the
    // earlier window, so a test that opens several has to deal with the old one itself.
    frmPrefsUKD *open()
    {
        w = new frmPrefsUKD;
        PRJ_ShowDialogWindow(cmd::CertificateSettings, w);
        return w;
    }
    QLineEdit *box(const QString &name) { return control<QLineEdit>(w, name); }
    widgets::DataCombo *combo(const QString &name) { return control<widgets::DataCombo>(w, name); }
    void showTab(int index) { control<QTabWidget>(w, QStringLiteral("SSTab1"))->setCurrentIndex(index); }
    // Takes the first row whose cell in the given column has exactly this text. Without such a row
    // the test is marked as failed but runs on with the old choice.
    void pickText(const QString &comboName, const QString &column, const QString &text)
    {
        widgets::DataCombo *c = combo(comboName);
        for (int r = 0; r < c->rows(); ++r) {
            if (c->cellAt(r, column) == text) {
                pick(c, r);
                return;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString() << " in " << comboName.toStdString();
    }
    void chooseLayout(const QString &name) { pickText(QStringLiteral("cboUrkunde"), QStringLiteral("Name"), name); }
    void chooseLine(int number)
    {
        pickText(QStringLiteral("cboSelZeile"), QStringLiteral("Zeile"), QString::number(number));
    }
    // The user's typing into a box: the old text selected and replaced.
    void type(const QString &name, const QString &text)
    {
        // Goes through key events and not setText(), so the window reacts to each key as it would
        // to a user, including the check of number boxes.
        QLineEdit *b = box(name);
        b->selectAll();
        // keyClicks() with an empty text sends no key at all, so the selected text is removed with
        // the Delete key.
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        else
            QTest::keyClicks(b, text);
    }
    // Selects by the key in a column, so the test does not depend on how the grid is sorted. The
    // row is made current by a call, without a mouse event.
    void clickGridRow(const QString &grid, const QString &keyColumn, const QString &key)
    {
        auto *g = control<widgets::DataGrid>(w, grid);
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->cellText(r, keyColumn) == key) {
                g->setCurrentRow(r);
                return;
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString() << " in " << grid.toStdString();
    }
    // Reads the first column of the first row from the database, which shows what was really
    // saved, whatever the boxes display.
    QVariant stored(const QString &sql) { return file->openRecordset(sql).field(0); }
    // Fetched anew at each call, as the preview is drawn again after many of the inputs.
    const vsp::Page &page() { return w->preview()->page(1); }
    QStringList pageTexts()
    {
        QStringList texts;
        for (const vsp::TextItem &t : textItems(page()))
            texts << t.text;
        return texts;
    }

    // Members are destroyed in reverse order, so the scripted answers and the database outlive the
    // window host declared below them.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    TempFolder folder;
    WindowHost host;
    // Not owned by the fixture and not reset when the window is destroyed; tests that close the
    // window watch it with a QPointer.
    frmPrefsUKD *w = nullptr;
};

TEST_F(Designer, NewLineTakesTheNextNumberOfTheChosenLayoutAndNeedsALayout)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    // No layout has been chosen yet, so the insert button must answer with this message instead of
    // starting a line.
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst eine Urkunde auswählen!"));
    press(w, QStringLiteral("SSCommand1_0"));

    // A name typed over the layout shown and the button clicked: the line goes
    // into the layout the box shows then, the one typed or, when the text
    // names none, the one shown before.
    const struct {
        // " leer" names "Leer" despite the blank and the small letter; that layout has no lines,
        // so the new one gets number 1. "Test 21x" matches nothing, so "Test 21" stays, and its
        // highest number 7 leads to 8.
        const char *typed;
        const char *layout;
        int ukRef;
        const char *expected;
    } cases[] = {{" leer", "Leer", 20, "1"}, {"Test 21x", "Test 21", 21, "8"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        // Each round starts from "Test 21", which makes it the layout "shown before" for a text
        // that names none.
        chooseLayout(QStringLiteral("Test 21"));
        widgets::DataCombo *layouts = combo(QStringLiteral("cboUrkunde"));
        typeOver(layouts, QString::fromLatin1(c.typed));
        // The typed name has been confirmed neither by Return nor by a pick; it is the click on
        // the button that has to settle it.
        QTest::mouseClick(control<QAbstractButton>(w, QStringLiteral("SSCommand1_0")), Qt::LeftButton);
        EXPECT_EQ(layouts->text(), QString::fromLatin1(c.layout));
        EXPECT_EQ(box(QStringLiteral("edtUKZeile"))->text(), QString::fromLatin1(c.expected));
        pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("TN Name"));
        // Picking a field puts its name into the text box as the line's first text.
        EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("TN Name"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(stored(QStringLiteral("SELECT UKZ_DBField FROM Urkundezeilen WHERE UK_REF = %1 AND UKZ_Zeile = %2")
                             .arg(c.ukRef)
                             .arg(QString::fromLatin1(c.expected)))
                      .toString(),
                  QStringLiteral("TN Name"));
        // The saved line stays in the mask.
        EXPECT_EQ(box(QStringLiteral("edtUKZeile"))->text(), QString::fromLatin1(c.expected));
    }
    // Layout 21's other lines are untouched.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen WHERE UK_REF = 21")).toInt(), 4);
}

TEST_F(Designer, SavingFillsBlanksOfLinesAndLayouts)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Leer"));

    // A text line with empty font, size and text.
    press(w, QStringLiteral("SSCommand1_0"));
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("Text"));
    // Typed after the item is picked, because a pick can write a text of its own into this box.
    type(QStringLiteral("edtText"), QStringLiteral("   "));
    type(QStringLiteral("edtFontname"), QString());
    type(QStringLiteral("edtGroesse"), QString());
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset line = file->openRecordset(
        QStringLiteral("SELECT UKZ_Fontname, UKZ_Fontsize, UKZ_DefaultText FROM Urkundezeilen WHERE UK_REF = 20"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.field(0).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(line.field(1).toInt(), 12);
    // A blank text stays blank.
    EXPECT_EQ(line.field(2).toString(), QStringLiteral(" "));

    // A picture line takes Arial 8 whatever the boxes held; its path stays.
    press(w, QStringLiteral("SSCommand1_0"));
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("Bitmap Datei"));
    type(QStringLiteral("edtText"), QStringLiteral("C:\\bilder\\logo.bmp"));
    type(QStringLiteral("edtFontname"), QStringLiteral("Courier"));
    type(QStringLiteral("edtGroesse"), QStringLiteral("30"));
    press(w, QStringLiteral("SSCommand1_1"));
    // The first line of this test took number 1 in the empty layout, so the picture line is number
    // 2.
    line = file->openRecordset(QStringLiteral("SELECT UKZ_Fontname, UKZ_Fontsize, UKZ_DefaultText FROM Urkundezeilen "
                                              "WHERE UK_REF = 20 AND UKZ_Zeile = 2"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.field(0).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(line.field(1).toInt(), 8);
    EXPECT_EQ(line.field(2).toString(), QStringLiteral("C:\\bilder\\logo.bmp"));

    // A layout with a name only.
    showTab(frmPrefsUKD::TabUrkunden);
    // The same buttons serve whichever tab is in front: here they insert and save a layout, before
    // they inserted and saved a line.
    press(w, QStringLiteral("SSCommand1_0"));
    type(QStringLiteral("edtUrkunde"), QStringLiteral("Neu"));
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset layout = file->openRecordset(
        QStringLiteral("SELECT UK_Beschreibung, UK_Hintergrund, UK_Orientation FROM Urkunde WHERE UK_Name = 'Neu'"));
    ASSERT_FALSE(layout.eof());
    EXPECT_EQ(layout.field(0).toString(), QStringLiteral(" "));
    EXPECT_EQ(layout.field(1).toString(), QStringLiteral(" "));
    // Orientation 2 is portrait, the value a layout gets when none was chosen; the radio button
    // has to show the same.
    EXPECT_EQ(layout.field(2).toInt(), 2);
    EXPECT_TRUE(control<QRadioButton>(w, QStringLiteral("ssoHochformat"))->isChecked());
    // The saved layout is offered on the tab "Zeilen".
    widgets::DataCombo *layouts = combo(QStringLiteral("cboUrkunde"));
    // Searched by name, as the place of the new entry in the list does not matter.
    bool listed = false;
    for (int r = 0; r < layouts->rows(); ++r)
        listed = listed || layouts->cellAt(r, QStringLiteral("Name")) == QStringLiteral("Neu");
    EXPECT_TRUE(listed);

    // Without a name the layout is refused and kept as typed.
    press(w, QStringLiteral("SSCommand1_0"));
    type(QStringLiteral("edtUKBeschreibung"), QStringLiteral("ohne Namen"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(box(QStringLiteral("edtUKBeschreibung"))->text(), QStringLiteral("ohne Namen"));
}

// GIVEN line 7 of a layout with "150" typed into "Y-Position", WHEN line 1
// is chosen, picked or typed, THEN "Geänderte Daten speichern?" comes while
// line 7 is in the mask: "Ja" stores it, "Nein" drops it, and either shows
// line 1, whose blank text a save keeps blank; "Abbrechen" stays on line 7
// as typed.
TEST_F(Designer, AnotherLineIsAskedAboutBeforeItReplacesAChangedLine)
{
    file->execute(QStringLiteral("UPDATE Urkundezeilen SET UKZ_DefaultText = ' ' WHERE UK_REF = 21 AND UKZ_Zeile = 1"));
    // A lambda, so that the value is read from the database again at each check.
    const auto storedY = [&] {
        return stored(QStringLiteral("SELECT UKZ_YPos FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 7")).toInt();
    };
    const struct {
        const char *what;
        ui::Answer answer;
        bool typed;
        int storedY;
        const char *shownLine;
        const char *shownY;
    } cases[] = {
        {"picked, Ja", ui::Yes, false, 150, "1", "1400"},
        {"typed, Nein", ui::No, true, 2200, "1", "1400"},
        {"picked, Abbrechen", ui::Cancel, false, 2200, "7", "150"},
        {"typed, Abbrechen", ui::Cancel, true, 2200, "7", "150"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The "Ja" case has stored 150, so the row is put back before each case.
        file->execute(QStringLiteral("UPDATE Urkundezeilen SET UKZ_YPos = 2200 WHERE UK_REF = 21 AND UKZ_Zeile = 7"));
        // The window of the case before may still hold unsaved typing. Deleting a widget sends no
        // close event, so the question about it does not come up here and use an answer.
        if (w)
            delete w->frame();
        open();
        showTab(frmPrefsUKD::TabZeilen);
        chooseLayout(QStringLiteral("Test 21"));
        chooseLine(7);
        type(QStringLiteral("edtYPos"), QStringLiteral("150"));
        QString asked;
        // Notes what the mask and the line list show at the moment the question is up, which
        // cannot be seen any more once it is answered.
        ui->whileMessageShows = [&](const QString &) {
            asked = box(QStringLiteral("edtUKZeile"))->text() + QLatin1Char('|') +
                    combo(QStringLiteral("cboSelZeile"))->text();
        };
        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        if (c.typed) {
            widgets::DataCombo *lines = combo(QStringLiteral("cboSelZeile"));
            typeOver(lines, QStringLiteral("1"));
            // Typing may have opened the drop-down list; Return has to go to the list then, and to
            // the box otherwise.
            QWidget *keys = lines->view()->isVisible() ? static_cast<QWidget *>(lines->view()) : lines;
            QTest::keyClick(keys, Qt::Key_Return);
        } else {
            chooseLine(1);
        }
        // The hook refers to "asked", which ends with this round of the loop, so it must not stay
        // installed.
        ui->whileMessageShows = nullptr;
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(asked, QStringLiteral("7|7"));
        EXPECT_EQ(storedY(), c.storedY);
        EXPECT_EQ(box(QStringLiteral("edtUKZeile"))->text(), QString::fromLatin1(c.shownLine));
        EXPECT_EQ(combo(QStringLiteral("cboSelZeile"))->text(), QString::fromLatin1(c.shownLine));
        EXPECT_EQ(box(QStringLiteral("edtYPos"))->text(), QString::fromLatin1(c.shownY));
        if (c.answer != ui::Cancel) {
            press(w, QStringLiteral("SSCommand1_1"));
            EXPECT_EQ(
                stored(QStringLiteral("SELECT UKZ_DefaultText FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 1"))
                    .toString(),
                QStringLiteral(" "));
            EXPECT_EQ(storedY(), c.storedY);
        }
    }
}

// GIVEN a changed line, WHEN another layout is picked, THEN the line is asked
// about while its layout is still the chosen one: "Ja" stores it there.
TEST_F(Designer, AnotherLayoutIsAskedAboutBeforeItReplacesAChangedLine)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Test 21"));
    chooseLine(7);
    type(QStringLiteral("edtText"), QStringLiteral("anders"));
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    chooseLayout(QStringLiteral("Leer"));
    // The pick had already changed the list, so a cancel has to put the earlier layout back as
    // well as keep the typing.
    EXPECT_EQ(combo(QStringLiteral("cboUrkunde"))->text(), QStringLiteral("Test 21"));
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("anders"));
    // The change is still unsaved after the cancel, so the same pick asks a second time.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    chooseLayout(QStringLiteral("Leer"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(combo(QStringLiteral("cboUrkunde"))->text(), QStringLiteral("Leer"));
    EXPECT_EQ(stored(QStringLiteral("SELECT UKZ_DefaultText FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 7"))
                  .toString(),
              QStringLiteral("anders"));
    // Had the new layout been taken over before the save, the line would have landed in layout 20.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen WHERE UK_REF = 20")).toInt(), 0);
}

TEST_F(Designer, ARefusedNewLineStaysTypedUntilItIsStoredOrRefusedAgain)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Leer"));
    press(w, QStringLiteral("SSCommand1_0"));
    type(QStringLiteral("edtText"), QStringLiteral("Hallo"));
    type(QStringLiteral("edtYPos"), QStringLiteral("100"));
    // No item chosen: the line is refused, twice, and stays as typed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ui->answerMessage(ui::Ok, QStringLiteral("Bitte alle Felder mit korrekten Werten befüllen!"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_TRUE(ui->allAnswersUsed());
        // A refused save does not use up the number: the line is still number 1 at the second
        // attempt.
        EXPECT_EQ(box(QStringLiteral("edtUKZeile"))->text(), QStringLiteral("1"));
        EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("Hallo"));
        EXPECT_EQ(box(QStringLiteral("edtYPos"))->text(), QStringLiteral("100"));
        // Changes another box after each refusal, so the line that is finally stored also has to
        // contain what was typed in between.
        type(QStringLiteral("edtGroesse"), QStringLiteral("20"));
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen WHERE UK_REF = 20")).toInt(), 0);
    // With its item the same line is stored as typed.
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("Text"));
    // Typed once more, since picking the item may have replaced the text.
    type(QStringLiteral("edtText"), QStringLiteral("Hallo"));
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset line = file->openRecordset(QStringLiteral(
        "SELECT UKZ_Zeile, UKZ_DefaultText, UKZ_YPos, UKZ_Fontsize FROM Urkundezeilen WHERE UK_REF = 20"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.field(0).toInt(), 1);
    EXPECT_EQ(line.field(1).toString(), QStringLiteral("Hallo"));
    EXPECT_EQ(line.field(2).toInt(), 100);
    // The 20 was typed after a refusal, in another box than the earlier entries.
    EXPECT_EQ(line.field(3).toInt(), 20);
}

TEST_F(Designer, BlockShiftRedrawsAndBackgroundPathIsLimited)
{
    open();
    chooseLayout(QStringLiteral("Test 21"));
    // The shift boxes belong to the layout selected in the grid, the preview to the one chosen in
    // the list; both have to be layout 21 for the drawing to follow the buttons.
    clickGridRow(QStringLiteral("dbgUrkunde"), QStringLiteral("REF"), QStringLiteral("21"));
    // One press moves the block by 50, so three give 150, and the text placed at 1000 is drawn at
    // 1150. Up counts as negative.
    for (int i = 0; i < 3; ++i)
        press(w, QStringLiteral("cmdBlockRight"));
    EXPECT_EQ(box(QStringLiteral("edtBlockverschiebungX"))->text(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(vsptest::findText(page(), QStringLiteral("Urkunde")).x, 1150);
    press(w, QStringLiteral("cmdBlockUp"));
    EXPECT_EQ(box(QStringLiteral("edtBlockverschiebungY"))->text(), QStringLiteral("-50"));
    EXPECT_DOUBLE_EQ(vsptest::findText(page(), QStringLiteral("Urkunde")).y, 1400 - 50);

    const QString base = folder.path() + QLatin1Char('/');
    // The filler brings the path to an exact length: with a folder path of 30 characters, 47
    // letters and the 4 of ".bmp" make 81.
    const QString path81 = base + QString(81 - base.size() - 4, QLatin1Char('a')) + QStringLiteral(".bmp");
    const QString path80 = base + QString(80 - base.size() - 4, QLatin1Char('b')) + QStringLiteral(".bmp");
    // Fails here when the temporary folder's own path is too long to leave room for the filler.
    ASSERT_EQ(path81.size(), 81);
    // The box needs some content first, as the refused path has to empty it and not merely leave
    // it alone.
    type(QStringLiteral("edtBackground"), QStringLiteral("vorher"));
    ui->answerFile(path81).answerMessage(ui::Ok, QStringLiteral("Pfad der Datei ist zu lange! max. 80 Zeichen"));
    press(w, QStringLiteral("cmdSelectName_5"));
    EXPECT_EQ(box(QStringLiteral("edtBackground"))->text(), QString());
    // 80 characters are still accepted; the limit is inclusive.
    ui->answerFile(path80);
    press(w, QStringLiteral("cmdSelectName_5"));
    EXPECT_EQ(box(QStringLiteral("edtBackground"))->text(), path80);
    // A cancelled dialog leaves the box; the dialog started at the box's path.
    ui->answerFile(QString());
    press(w, QStringLiteral("cmdSelectName_5"));
    EXPECT_EQ(box(QStringLiteral("edtBackground"))->text(), path80);

    showTab(frmPrefsUKD::TabUrkunden);
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset layout = file->openRecordset(QStringLiteral(
        "SELECT UK_BlockVerschiebungX, UK_BlockVerschiebungY, UK_Hintergrund FROM Urkunde WHERE UK_REF = 21"));
    EXPECT_EQ(layout.field(0).toInt(), 150);
    EXPECT_EQ(layout.field(1).toInt(), -50);
    EXPECT_EQ(layout.field(2).toString(), path80);
}

TEST_F(Designer, PlaceholderAndPositionBoxes)
{
    open();
    showTab(frmPrefsUKD::TabFelder);
    press(w, QStringLiteral("SSCommand1_0"));
    pickText(QStringLiteral("cboInhalt2"), QStringLiteral("Feldname"), QStringLiteral("TN Name"));
    // The field goes in as a placeholder between two § signs, with a blank before it.
    EXPECT_EQ(box(QStringLiteral("edtUserField"))->text(), QStringLiteral(" §TN Name§"));

    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Test 21"));
    chooseLine(1);
    ui->answerMessage(ui::Ok, QStringLiteral("Nur numerische Werte"));
    type(QStringLiteral("edtXPos"), QStringLiteral("a"));
    // The refused letter leaves "0" in the box, not the letter and not an empty text.
    EXPECT_EQ(box(QStringLiteral("edtXPos"))->text(), QStringLiteral("0"));
    // Emptied without a message; " 12 " is a number.
    type(QStringLiteral("edtXPos"), QString());
    type(QStringLiteral("edtXPos"), QStringLiteral(" 12 "));

    type(QStringLiteral("edtYPos"), QString());
    // An empty box counts as 0, so one step up gives 50.
    press(control<QWidget>(w, QStringLiteral("UpDownYPos")), QStringLiteral("up"));
    EXPECT_EQ(box(QStringLiteral("edtYPos"))->text(), QStringLiteral("50"));
    type(QStringLiteral("edtYPos"), QStringLiteral("30"));
    // Steps are added to the typed value without rounding it or stopping at zero: 30 - 50 = -20.
    press(control<QWidget>(w, QStringLiteral("UpDownYPos")), QStringLiteral("down"));
    EXPECT_EQ(box(QStringLiteral("edtYPos"))->text(), QStringLiteral("-20"));

    // A picture line hides the text properties and shows the file button.
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("Bitmap Datei"));
    // isHidden() tells whether the widget itself was hidden; isVisible() would also depend on its
    // parents and on the tab in front.
    EXPECT_TRUE(control<QWidget>(w, QStringLiteral("ssfTextProps"))->isHidden());
    EXPECT_FALSE(control<QWidget>(w, QStringLiteral("cmdSelectName_0"))->isHidden());
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblText_0"))->text(), QStringLiteral("Pfad:"));
    // Going back to a text field has to undo the change to the mask, so the text properties must
    // be shown again.
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("TN Ort"));
    EXPECT_FALSE(control<QWidget>(w, QStringLiteral("ssfTextProps"))->isHidden());
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblInfo2_0"))->text(), QStringLiteral("X-Position 0=Zentriert"));
}

// Lines of layout 30 with a block shift of 200 across: a centred "%" text, a
// picture placed at 500/600 and a "nichts" line.
class DesignerPreview : public Designer {
protected:
    DesignerPreview()
    {
        // The base class constructor has run by now, so the folder and the database are ready to
        // be filled.
        picturePath = folder.file(QStringLiteral("logo.png"));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(picturePath));
        // Orientation 1 is landscape. Only the horizontal shift is set, so a text that moves
        // wrongly is noticed in its x.
        file->execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation, "
                                     "UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (30, 'Vorschau', ' ', 1, "
                                     "200, 0)"));
        const char *insert = "INSERT INTO Urkundezeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, "
                             "UKZ_Fontbold, UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) "
                             "VALUES (30, ?1, ?2, 'Arial', 0, 20, 0, ?3, ?4, ?5)";
        file->execute(QString::fromLatin1(insert),
                      {1, QStringLiteral("VA Veranstaltungsdatum"), 0, 2000, QStringLiteral("am %")});
        file->execute(QString::fromLatin1(insert), {2, QStringLiteral("Bitmap Datei"), 500, 600, picturePath});
        file->execute(QString::fromLatin1(insert),
                      {3, QStringLiteral("nichts"), 3000, 5000, QStringLiteral("nur im Entwurf")});
    }
    // Kept for the tests, which work out the picture's expected size from the same file.
    QString picturePath;
};

TEST_F(DesignerPreview, DrawsTheStoredTextsTheShiftAndPicturesAtTheirOwnPlace)
{
    open();
    chooseLayout(QStringLiteral("Vorschau"));
    clickGridRow(QStringLiteral("dbgUrkunde"), QStringLiteral("REF"), QStringLiteral("30"));
    press(w, QStringLiteral("cmdRefresh"));

    EXPECT_EQ(page().orientation, 1);
    // The preview shows the template as stored, with its % not replaced by a value.
    const vsp::TextItem centred = vsptest::findText(page(), QStringLiteral("am %"));
    // The text's middle lies on the paper's middle and then moves by the block shift of 200, as it
    // does in print.
    EXPECT_NEAR(centred.x, page().width / 2 - centred.width / 2 + 200, 0.5);
    // A "nichts" line is left out when a certificate is printed, but the designer shows it,
    // shifted from 3000 to 3200.
    EXPECT_DOUBLE_EQ(vsptest::findText(page(), QStringLiteral("nur im Entwurf")).x, 3200);
    const auto pictures = itemsOf<vsp::PictureItem>(page());
    ASSERT_EQ(pictures.size(), 1u);
    // In the preview the picture stays at 500 / 600; the block shift of 200 moves the texts only.
    EXPECT_DOUBLE_EQ(pictures[0].x, 500);
    EXPECT_DOUBLE_EQ(pictures[0].y, 600);
    const QSizeF natural = vsp::naturalSizeTwips(QImage(picturePath));
    EXPECT_DOUBLE_EQ(pictures[0].width, natural.width());
    EXPECT_DOUBLE_EQ(pictures[0].height, natural.height());
}

TEST_F(DesignerPreview, LiveDrawingShowsTheUnsavedTextTheFullDrawingTheStoredOne)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Vorschau"));
    chooseLine(3);
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("nur im Entwurf"));
    type(QStringLiteral("edtText"), QStringLiteral("geaendert"));
    QStringList texts = pageTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("geaendert")));
    EXPECT_FALSE(texts.contains(QStringLiteral("nur im Entwurf")));
    EXPECT_TRUE(texts.contains(QStringLiteral("am %")));
    // The page already shows the new text, but drawing it must not count as saving it.
    EXPECT_TRUE(w->dataChanged());

    // The full drawing reads the stored lines only, so the unsaved text disappears from the page.
    press(w, QStringLiteral("cmdRefresh"));
    texts = pageTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("nur im Entwurf")));
    EXPECT_FALSE(texts.contains(QStringLiteral("geaendert")));

    // The live drawing keeps the zoom the user set.
    w->preview()->setZoom(60);
    // This typing redraws the page too, which is the moment a zoom of 60 could be lost.
    type(QStringLiteral("edtText"), QStringLiteral("nochmal"));
    EXPECT_EQ(w->preview()->Zoom(), 60);

    // A new line is the line in the mask: every stored line stays on the page,
    // the edited one as leaving it stored it.
    press(w, QStringLiteral("SSCommand1_0"));
    texts = pageTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("am %")));
    EXPECT_TRUE(texts.contains(QStringLiteral("nochmal")));

    // A picture file that is no picture is left out; the texts are drawn.
    const QString broken = folder.file(QStringLiteral("kaputt.bmp"));
    writePlain(broken, "kein Bild");
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("Bitmap Datei"));
    type(QStringLiteral("edtText"), broken);
    EXPECT_TRUE(pageTexts().contains(QStringLiteral("am %")));
    EXPECT_EQ(itemsOf<vsp::PictureItem>(page()).size(), 1u);
}

TEST_F(Designer, ColourAndFontComeFromTheDialogsAndACancelKeepsThem)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Test 21"));
    chooseLine(1);
    ui->answerColor(QColor(255, 0, 0));
    press(w, QStringLiteral("cmdSelectColor_0"));
    // The colour number has red in its lowest byte, so pure red is 255.
    EXPECT_EQ(box(QStringLiteral("edtColor"))->text(), QStringLiteral("255"));
    // The page shows the colour at once, before anything is saved.
    EXPECT_EQ(vsptest::findText(page(), QStringLiteral("Urkunde")).color, QColor(255, 0, 0).rgb());
    // std::nullopt stands for a dialog left with cancel, which must not overwrite the value chosen
    // before.
    ui->answerColor(std::nullopt);
    press(w, QStringLiteral("cmdSelectColor_0"));
    EXPECT_EQ(box(QStringLiteral("edtColor"))->text(), QStringLiteral("255"));

    ui::FontChoice font;
    font.name = QStringLiteral("Courier");
    font.size = 14;
    ui->answerFont(font);
    press(w, QStringLiteral("cmdSelectFont_0"));
    ui->answerFont(std::nullopt);
    press(w, QStringLiteral("cmdSelectFont_0"));
    EXPECT_EQ(box(QStringLiteral("edtFontname"))->text(), QStringLiteral("Courier"));
    EXPECT_EQ(box(QStringLiteral("edtGroesse"))->text(), QStringLiteral("14"));

    // The cancelled second dialogs lie between choice and save, so the row also shows that they
    // changed nothing that gets stored.
    press(w, QStringLiteral("SSCommand1_1"));
    dao::Recordset line = file->openRecordset(QStringLiteral(
        "SELECT UKZ_Farbe, UKZ_Fontname, UKZ_Fontsize FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 1"));
    EXPECT_EQ(line.field(0).toInt(), 255);
    EXPECT_EQ(line.field(1).toString(), QStringLiteral("Courier"));
    EXPECT_EQ(line.field(2).toInt(), 14);
}

TEST_F(DesignerPreview, TheChosenLayoutsBackgroundCoversThePageAndAMissingOneIsReported)
{
    const QString background = folder.file(QStringLiteral("hintergrund.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(background));
    file->execute(QStringLiteral("UPDATE Urkunde SET UK_Hintergrund = ? WHERE UK_REF = 30"), {background});
    // Layout 21 points to a file that was not created, for the second half of the test.
    file->execute(QStringLiteral("UPDATE Urkunde SET UK_Hintergrund = ? WHERE UK_REF = 21"),
                  {folder.file(QStringLiteral("fehlt.png"))});
    open();
    chooseLayout(QStringLiteral("Vorschau"));
    const auto pictures = itemsOf<vsp::PictureItem>(page());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_DOUBLE_EQ(pictures[0].x, 0);
    EXPECT_DOUBLE_EQ(pictures[0].y, 0);
    EXPECT_DOUBLE_EQ(pictures[0].width, page().width);
    EXPECT_DOUBLE_EQ(pictures[0].height, page().height);

    ui->answerMessage(ui::Ok, QStringLiteral("Eingestelltes Hintergrundbild nicht gefunden!"));
    chooseLayout(QStringLiteral("Test 21"));
    // Layout 21 has no picture line, so an empty list means that the missing background was left
    // out and that nothing of "Vorschau" remained.
    EXPECT_TRUE(itemsOf<vsp::PictureItem>(page()).empty());
}

TEST_F(Designer, ReturningToTheWindowKeepsTheChosenLine)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Test 21"));
    chooseLine(7);
    ASSERT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("siebte"));

    auto *other = new MdiChild;
    // The area takes ownership of the sub-window, so it is not deleted here.
    QMdiSubWindow *otherSub = host.area.addSubWindow(other);
    other->show();
    // The other window has to be active first; otherwise the next call would change nothing and
    // the window under test would get no new activation.
    host.area.setActiveSubWindow(otherSub);
    host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->frame()));

    EXPECT_EQ(box(QStringLiteral("edtUKZeile"))->text(), QStringLiteral("7"));
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("siebte"));
    // Saving changes that line and no other layout's.
    type(QStringLiteral("edtText"), QStringLiteral("dritte"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT UKZ_DefaultText FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 7"))
                  .toString(),
              QStringLiteral("dritte"));
    // Counts over all layouts, so a text written to a line of another layout would be noticed.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen WHERE UKZ_DefaultText = 'dritte'")).toInt(), 1);
}

// A line another window deleted while it was edited here is not stored back
// silently: the save says the row is gone, and the mask keeps the typing.
TEST_F(Designer, ALineDeletedMeanwhileIsSaidAndTheTypingKept)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Test 21"));
    chooseLine(7);
    type(QStringLiteral("edtText"), QStringLiteral("neu"));
    // Removed directly in the database, so the window still believes it is editing an existing
    // row.
    file->execute(QStringLiteral("DELETE FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 7"));
    // Part of the message is enough for the script; the whole text also carries the error number,
    // checked below.
    ui->answerMessage(ui::Ok, QStringLiteral("inzwischen gelöscht"));
    press(w, QStringLiteral("SSCommand1_1"));
    ASSERT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Critical);
    EXPECT_TRUE(ui->shown().back().text.endsWith(QStringLiteral("3167")));
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("neu"));
    // The save must not bring the deleted row back by inserting it.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 7")).toInt(),
              0);
}

TEST_F(Designer, ClosingStoresAnEditedUserFieldAndADuplicateNameIsReported)
{
    file->execute(QStringLiteral("INSERT INTO Urkundefeld (UKF_REF, UKF_Name, UKF_Text) VALUES (1, 'Gruss', 'Hallo')"));
    open();
    showTab(frmPrefsUKD::TabFelder);
    press(w, QStringLiteral("SSCommand1_0"));
    type(QStringLiteral("edtUserFieldName"), QStringLiteral("Gruss"));
    type(QStringLiteral("edtUserField"), QStringLiteral("doppelt"));
    // The name is already taken by row 1, so the save fails with 3022 and the new field stays in
    // the mask, where the name can be corrected.
    ui->answerMessage(ui::Ok, QStringLiteral("3022"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(box(QStringLiteral("edtUserFieldName"))->text(), QStringLiteral("Gruss"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundefeld")).toInt(), 1);
    type(QStringLiteral("edtUserFieldName"), QStringLiteral("Gruss2"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundefeld")).toInt(), 2);

    clickGridRow(QStringLiteral("dbgUKF"), QStringLiteral("REF"), QStringLiteral("1"));
    type(QStringLiteral("edtUserField"), QStringLiteral("Hallo §TN Vorname§"));
    // The changed field is on a tab that is no longer in front when the window closes; it still
    // has to be asked about.
    showTab(frmPrefsUKD::TabZeilen);
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    QPointer<frmPrefsUKD> closed = w;
    press(w, QStringLiteral("cmdBeenden"));
    EXPECT_EQ(stored(QStringLiteral("SELECT UKF_Text FROM Urkundefeld WHERE UKF_REF = 1")).toString(),
              QStringLiteral("Hallo §TN Vorname§"));
    // A closed window is deleted by a deferred delete event, which waits for an event loop; the
    // test runs none, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // Closing also stores the window's position in the settings.
    EXPECT_FALSE(storedSetting(QStringLiteral("Urkundendruck"), QStringLiteral("Form Top")).isEmpty());
}

// A user field saved (or deleted) on its tab is offered (or no longer) for the
// lines at once; the line in the mask keeps its content and stays unchanged.
TEST_F(Designer, ASavedUserFieldIsOfferedForTheLinesAtOnce)
{
    // Gives the column "Art" of the named field, or a marker text when it is not in the list, so
    // that a missing field cannot be mistaken for one with an empty "Art".
    auto offered = [&](const QString &name) {
        widgets::DataCombo *fields = combo(QStringLiteral("cboInhalt"));
        for (int r = 0; r < fields->rows(); ++r)
            if (fields->cellAt(r, QStringLiteral("Feldname")) == name)
                return fields->cellAt(r, QStringLiteral("Art"));
        return QStringLiteral("<not offered>");
    };
    // Another user field stays when the new one is deleted.
    file->execute(
        QStringLiteral("INSERT INTO Urkundefeld (UKF_REF, UKF_Name, UKF_Text) VALUES (1, 'Anrede', 'Hallo')"));
    open();
    chooseLayout(QStringLiteral("Test 21"));
    chooseLine(2);
    EXPECT_EQ(combo(QStringLiteral("cboInhalt"))->text(), QStringLiteral("TN Name"));
    EXPECT_EQ(offered(QStringLiteral("Gruss")), QStringLiteral("<not offered>"));

    showTab(frmPrefsUKD::TabFelder);
    press(w, QStringLiteral("SSCommand1_0"));
    type(QStringLiteral("edtUserFieldName"), QStringLiteral("Gruss"));
    type(QStringLiteral("edtUserField"), QStringLiteral("Hallo §TN Vorname§"));
    press(w, QStringLiteral("SSCommand1_1"));
    showTab(frmPrefsUKD::TabZeilen);
    // "F" is the kind under which a user's own field is listed.
    EXPECT_EQ(offered(QStringLiteral("Gruss")), QStringLiteral("F"));
    // The list was filled anew to take in "Gruss"; the choice of the line in the mask has to
    // survive that.
    EXPECT_EQ(combo(QStringLiteral("cboInhalt"))->text(), QStringLiteral("TN Name"));

    showTab(frmPrefsUKD::TabFelder);
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen?"));
    // The field just saved is still the current row of its tab, so the delete button removes
    // "Gruss" and leaves "Anrede".
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(offered(QStringLiteral("Gruss")), QStringLiteral("<not offered>"));

    // Nothing of the line was touched: closing asks nothing.
    QPointer<frmPrefsUKD> closed = w;
    // No answer is queued for this close: refilling the list must not have marked the line as
    // changed.
    press(w, QStringLiteral("cmdBeenden"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(
        stored(QStringLiteral("SELECT UKZ_DBField FROM Urkundezeilen WHERE UK_REF = 21 AND UKZ_Zeile = 2")).toString(),
        QStringLiteral("TN Name"));
}

TEST_F(Designer, ARowRefusedOnClosingKeepsTheWindowWithTheRowAsTyped)
{
    file->execute(QStringLiteral("INSERT INTO Urkundefeld (UKF_REF, UKF_Name, UKF_Text) VALUES (1, 'Gruss', 'Hallo')"));
    open();
    showTab(frmPrefsUKD::TabFelder);
    press(w, QStringLiteral("SSCommand1_0"));
    type(QStringLiteral("edtUserFieldName"), QStringLiteral("Gruss"));
    type(QStringLiteral("edtUserField"), QStringLiteral("doppelt"));
    // Two dialogs follow each other: "Ja" starts the save, which fails on the duplicate name and
    // reports 3022. The close then has to be given up.
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerMessage(ui::Ok, QStringLiteral("3022"));
    QPointer<frmPrefsUKD> kept = w;
    press(w, QStringLiteral("cmdBeenden"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletes have been delivered, so a window that is still there was really kept
    // and is not just waiting to be deleted.
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(box(QStringLiteral("edtUserField"))->text(), QStringLiteral("doppelt"));

    // Told, the user may still leave it unsaved.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    press(w, QStringLiteral("cmdBeenden"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    // Only the row the test inserted is left; neither the failed save nor the "Nein" added one.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkundefeld")).toInt(), 1);
}

TEST_F(Designer, ALayoutWithLinesIsNotDeletedAndAnEmptyTableHasNoRow)
{
    open();
    clickGridRow(QStringLiteral("dbgUrkunde"), QStringLiteral("REF"), QStringLiteral("21"));
    // The question is confirmed, but layout 21 still has lines, so the delete itself fails with
    // error 3200 and the row stays.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen?")).answerError(QStringLiteral("w"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkunde WHERE UK_REF = 21")).toInt(), 1);
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].number, 3200);

    // No answer: nothing deleted.
    clickGridRow(QStringLiteral("dbgUrkunde"), QStringLiteral("REF"), QStringLiteral("20"));
    ui->answerMessage(ui::No, QStringLiteral("Datensatz wirklich löschen?"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Urkunde WHERE UK_REF = 20")).toInt(), 1);

    showTab(frmPrefsUKD::TabFelder);
    // The question comes before the check for a row: even with no user field stored it has to be
    // answered first, and only then does the second message appear.
    ui->answerMessage(ui::Yes, QStringLiteral("Datensatz wirklich löschen?"))
        .answerMessage(ui::Ok, QStringLiteral("Kein Datensatz ausgewählt!"));
    press(w, QStringLiteral("SSCommand1_2"));
}

} // namespace

// Typing without a line is not dropped by the ways on from there either: a
// field picked from the list is typing too, another layout asks first, and
// "&Einfügen" takes the typing into the new line.
TEST_F(Designer, LineTypingWithoutALineIsAskedAboutOrTakenIntoTheNewLine)
{
    open();
    showTab(frmPrefsUKD::TabZeilen);
    chooseLayout(QStringLiteral("Leer"));
    // Any field will do; its name is remembered below to compare it with the stored line.
    pick(combo(QStringLiteral("cboInhalt")), 1);
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst eine Zeile auswählen oder einfügen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_TRUE(ui->allAnswersUsed());
    const QString field = combo(QStringLiteral("cboInhalt"))->text();

    type(QStringLiteral("edtText"), QStringLiteral("Sieger"));
    // There is no line to save, yet leaving the layout asks all the same. A cancel keeps both the
    // layout and the typing.
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    chooseLayout(QStringLiteral("Test 21"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(combo(QStringLiteral("cboUrkunde"))->text(), QStringLiteral("Leer"));
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("Sieger"));

    // Starting a line normally shows a new one; here the mask already holds typing that belongs to
    // no line, and the new line takes it over without a question.
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("Sieger"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT UKZ_DefaultText FROM Urkundezeilen WHERE UK_REF = 20")).toString(),
              QStringLiteral("Sieger"));
    // The field picked before the line existed is stored too, not only the text typed later.
    EXPECT_EQ(stored(QStringLiteral("SELECT UKZ_DBField FROM Urkundezeilen WHERE UK_REF = 20")).toString(), field);
}

// Typing into the line mask while it holds no line (no layout chosen, or one
// without a chosen line) has no row to go to: "&Speichern" and the close's
// "Ja" say why, the window stays open with the typing; "Nein" lets it go. A
// colour or a font chosen is typing as a typed box is.
TEST_F(Designer, LineTypingWithoutALineIsRefusedAndKept)
{
    const QString noLayout = QStringLiteral("Bitte zuerst eine Urkunde auswählen!");
    const QString noLine = QStringLiteral("Bitte zuerst eine Zeile auswählen oder einfügen!");
    // Returns the action instead of running it, as the window is opened only later in the loop.
    // The captured pointer stays valid because the names are string literals.
    const auto typeInto = [this](const char *name) {
        return [this, name] {
            box(QString::fromLatin1(name))->setFocus();
            // "77" is valid as a text and as a position; a letter would bring up the message about
            // numeric values in the position box.
            type(QString::fromLatin1(name), QStringLiteral("77"));
        };
    };
    const auto chooseColour = [this] {
        ui->answerColor(QColor(0, 0, 255));
        press(w, QStringLiteral("cmdSelectColor_0"));
    };
    const auto chooseFont = [this] {
        ui::FontChoice font;
        font.name = QStringLiteral("Courier New");
        font.size = 20;
        ui->answerFont(font);
        press(w, QStringLiteral("cmdSelectFont_0"));
    };
    const struct {
        const char *what;
        const char *layout; // nullptr: none chosen
        // std::function, because the lambdas in this table have different types.
        std::function<void()> typing;
        const char *boxName; // the box that shows it
        // A reference to one of the two texts above, which live longer than the table.
        const QString &reason;
    } cases[] = {
        {"no layout, the text", nullptr, typeInto("edtText"), "edtText", noLayout},
        {"a layout without lines, the text", "Leer", typeInto("edtText"), "edtText", noLine},
        {"a layout without lines, the position", "Leer", typeInto("edtXPos"), "edtXPos", noLine},
        {"no layout, a colour", nullptr, chooseColour, "edtColor", noLayout},
        {"a layout without lines, a colour", "Leer", chooseColour, "edtColor", noLine},
        {"a layout without lines, a font", "Leer", chooseFont, "edtFontname", noLine},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        showTab(frmPrefsUKD::TabZeilen);
        // Without a layout name the window stays as opened, with none chosen, and the reason
        // expected is the missing layout and not the missing line.
        if (c.layout)
            chooseLayout(QString::fromUtf8(c.layout));
        c.typing();
        // The count covers the lines of all layouts, so a row stored under any of them would be
        // noticed.
        expectTypingRefusedAndKept(*ui, w, box(QString::fromLatin1(c.boxName)), c.reason, [&] {
            return stored(QStringLiteral("SELECT COUNT(*) FROM Urkundezeilen")).toInt();
        });
        // The pointer is not to be used after the check of this case; the next round's open() sets
        // it again.
        w = nullptr;
    }
}

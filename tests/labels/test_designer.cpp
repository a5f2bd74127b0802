#include "labels/frmPrefsLabel.h"

#include "core/commandids.h"
#include "core/lastuser.h"
#include "labels/labeldesign.h"
#include "labeltesting.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "support/ScriptedUi.h"
#include "support/pagereads.h"
#include "support/refusedtyping.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <set>

using vsptest::textItems;

namespace {

// The race day with two layouts: 7 "Adressen" (2 x 3, lines 1, 2 and 5) and
// 8 "Leer" without lines.
class Designer : public ::testing::Test {
protected:
    Designer()
    {
        TestLabel(file.db(), 7, QStringLiteral("Adressen"), 2, 3, 5000, 2000)
            .line(1, QStringLiteral("TN Name"), QStringLiteral("Name"), 100, 200)
            .line(2, QStringLiteral("VE Ort"), QStringLiteral("Ort"), 300, 400)
            .line(5, QStringLiteral("nichts"), QStringLiteral("fünf"), 500, 600);
        TestLabel(file.db(), 8, QStringLiteral("Leer"), 1, 1, 0, 0);
    }

    frmPrefsLabel *open()
    {
        w = new frmPrefsLabel;
        PRJ_ShowDialogWindow(cmd::LabelSettings, w);
        return w;
    }
    QLineEdit *box(const QString &name) { return control<QLineEdit>(w, name); }
    widgets::DataCombo *combo(const QString &name) { return control<widgets::DataCombo>(w, name); }
    void showTab(int index) { control<QTabWidget>(w, QStringLiteral("SSTab1"))->setCurrentIndex(index); }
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
    void chooseLayout(const QString &name) { pickText(QStringLiteral("cboEtiketten"), QStringLiteral("Name"), name); }
    void chooseLine(int number)
    {
        pickText(QStringLiteral("cboSelZeile"), QStringLiteral("Zeile"), QString::number(number));
    }
    void clickLayout(const QString &name)
    {
        auto *g = control<widgets::DataGrid>(w, QStringLiteral("dbgLabel"));
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cellText(r, 1) == name) {
                clickRow(g, r);
                return;
            }
        ADD_FAILURE() << "no layout " << name.toStdString();
    }
    void arrow(const QString &upDown, const char *direction)
    {
        control<QToolButton>(control<QWidget>(w, upDown), QString::fromLatin1(direction))->click();
    }
    QVariant stored(const QString &sql) { return file->openRecordset(sql).field(0); }
    int count(const QString &sql) { return stored(QStringLiteral("SELECT COUNT(*) FROM ") + sql).toInt(); }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    frmPrefsLabel *w = nullptr;
};

} // namespace

TEST_F(Designer, SavingALayoutInsertsThenUpdatesByKeyAndRefusesAnotherLayoutsName)
{
    open();
    showTab(frmPrefsLabel::TabEtiketten);
    press(w, QStringLiteral("SSCommand1_0"));
    box(QStringLiteral("edtLB_Name"))->setText(QStringLiteral("Neu; mit Semikolon"));
    // The sheet boxes are tab "Blöcke"'s: a new layout starts without sheet values.
    box(QStringLiteral("edtAnzHorizontal"))->setText(QStringLiteral("3"));
    press(w, QStringLiteral("SSCommand1_1"));
    const int key = stored(QStringLiteral("SELECT LB_REF FROM Label WHERE LB_Name = 'Neu; mit Semikolon'")).toInt();
    ASSERT_GT(key, 0);
    // The key read back: the next save updates the same row.
    EXPECT_EQ(box(QStringLiteral("edtLB_Ref_0"))->text(), QString::number(key));
    control<QPlainTextEdit>(w, QStringLiteral("edtLB_Besch"))->setPlainText(QStringLiteral("geändert"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("Label")), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_Besch FROM Label WHERE LB_REF = %1").arg(key)).toString(),
              QStringLiteral("geändert"));
    // Rows go into list and chooser as cells: the ";" stays inside the name.
    auto *grid = control<widgets::DataGrid>(w, QStringLiteral("dbgLabel"));
    EXPECT_EQ(grid->currentCell(1), QStringLiteral("Neu; mit Semikolon"));
    EXPECT_EQ(grid->currentCell(7), QStringLiteral("0"));

    // A loaded layout saved again keeps its lines; under a new name it is a second layout without lines.
    clickLayout(QStringLiteral("Adressen"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7")), 3);
    box(QStringLiteral("edtLB_Name"))->setText(QStringLiteral("Adressen 2"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("Label")), 4);
    EXPECT_EQ(count(QStringLiteral("Label WHERE LB_Name = 'Adressen'")), 1);
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7")), 3);
    EXPECT_EQ(count(QStringLiteral("Labelzeilen")), 3);

    // Another layout's name, on a loaded layout and on a new one: said, nothing stored.
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh);
        if (fresh)
            press(w, QStringLiteral("SSCommand1_0"));
        else
            clickLayout(QStringLiteral("Leer"));
        box(QStringLiteral("edtLB_Name"))->setText(QStringLiteral("Adressen"));
        ui->answerMessage(ui::Ok, QStringLiteral("Es gibt bereits ein Etikett mit diesem Namen!"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(count(QStringLiteral("Label")), 4);
        EXPECT_EQ(count(QStringLiteral("Label WHERE LB_Name = 'Leer'")), 1);
    }

    // A text longer than its field is named and stores nothing.
    press(w, QStringLiteral("SSCommand1_0"));
    box(QStringLiteral("edtLB_Name"))->setText(QStringLiteral("lang"));
    LabelSatz tooLong;
    tooLong.LB_Name = QStringLiteral("x");
    tooLong.LB_Besch = QString(51, QLatin1Char('b'));
    ui->answerMessage(ui::Ok, QStringLiteral("Beschreibung"));
    EXPECT_EQ(SaveLabel(tooLong), LayoutSave::Refused);
    EXPECT_EQ(count(QStringLiteral("Label")), 4);
}

TEST_F(Designer, ADescriptionOfSeveralLinesIsStoredAndReadBackWhole)
{
    open();
    showTab(frmPrefsLabel::TabEtiketten);
    auto *description = control<QPlainTextEdit>(w, QStringLiteral("edtLB_Besch"));
    clickLayout(QStringLiteral("Leer"));
    const QString twoLines = QStringLiteral("Zielkarten Einlauf\nBogen 3 x 8, grün");
    description->setPlainText(QStringLiteral("  ") + twoLines + QStringLiteral("\n\n"));
    press(w, QStringLiteral("SSCommand1_1"));
    // Outer blanks go as for every text; the break inside stays.
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_Besch FROM Label WHERE LB_REF = 8")).toString(), twoLines);

    // Read back whole into list, chooser and box, in a window opened afresh.
    w->close();
    open();
    showTab(frmPrefsLabel::TabEtiketten);
    description = control<QPlainTextEdit>(w, QStringLiteral("edtLB_Besch"));
    clickLayout(QStringLiteral("Adressen"));
    EXPECT_EQ(description->toPlainText(), QString());
    clickLayout(QStringLiteral("Leer"));
    EXPECT_EQ(description->toPlainText(), twoLines);
    pickText(QStringLiteral("cboEtiketten"), QStringLiteral("Beschreibung"), twoLines);
    EXPECT_EQ(readAllLabels().back().LB_Besch, twoLines);

    // Typing past the field's 50 characters is taken back and said; what was there stays.
    QTextCursor end = description->textCursor();
    end.movePosition(QTextCursor::End);
    description->setTextCursor(end);
    const QString full = twoLines + QString(50 - twoLines.size(), QLatin1Char('.'));
    QTest::keyClicks(description, full.mid(twoLines.size()));
    EXPECT_EQ(description->toPlainText(), full);
    ui->answerMessage(ui::Ok, QStringLiteral("\"Beschreibung\" fasst höchstens 50 Zeichen"));
    QTest::keyClick(description, Qt::Key_Return);
    EXPECT_EQ(description->toPlainText(), full);
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_Besch FROM Label WHERE LB_REF = 8")).toString(), full);
}

TEST_F(Designer, InsertAsksBeforeItEmptiesTypedInput)
{
    open();
    showTab(frmPrefsLabel::TabEtiketten);
    press(w, QStringLiteral("SSCommand1_0"));
    QLineEdit *name = box(QStringLiteral("edtLB_Name"));
    QTest::keyClicks(name, QStringLiteral("Zielkarten"));

    // Abbrechen keeps the typing, Ja stores it before the editor is emptied.
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(name->text(), QStringLiteral("Zielkarten"));
    ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(count(QStringLiteral("Label WHERE LB_Name = 'Zielkarten'")), 1);
    EXPECT_EQ(name->text(), QString());

    // Nothing typed since: emptied without a question.
    const std::size_t asked = ui->messages().size();
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(ui->messages().size(), asked);
}

TEST_F(Designer, CountsAndOrientationAreStoredAsNumbers)
{
    open();
    chooseLayout(QStringLiteral("Leer"));
    struct Case {
        const char *typed;
        int stored;
    };
    const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"1,5", 1}, {"abc", 0}, {"", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        showTab(frmPrefsLabel::TabBloecke);
        box(QStringLiteral("edtAnzVertikal"))->setText(QString::fromUtf8(c.typed));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(stored(QStringLiteral("SELECT LB_AnzVertikal FROM Label WHERE LB_REF = 8")).toInt(), c.stored);
        showTab(frmPrefsLabel::TabEtiketten);
        clickLayout(QStringLiteral("Leer"));
        control<QRadioButton>(w, QStringLiteral("ssoQuerformat"))->click();
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(stored(QStringLiteral("SELECT LB_Orient FROM Label WHERE LB_REF = 8")).toInt(), 0);
        EXPECT_EQ(stored(QStringLiteral("SELECT LB_AnzVertikal FROM Label WHERE LB_REF = 8")).toInt(), c.stored);
    }
}

// GIVEN "Adressen" (2 x 3 cells at 5000/2000) chosen on tab "Blöcke" and
// "Leer" (1 x 1) clicked on tab "Etiketten", in either order, WHEN either tab
// is saved or redrawn, THEN tab "Blöcke" shows and stores Adressen's sheet
// values and tab "Etiketten" stores Leer's: neither layout takes the other's.
TEST_F(Designer, EachTabShowsAndStoresItsOwnLayoutsSheetValues)
{
    enum Order { BlocksFirst, LayoutsFirst };
    struct Step {
        int tab;
        const char *button;
    };
    const Step saveLayouts{frmPrefsLabel::TabEtiketten, "SSCommand1_1"};
    const Step saveBlocks{frmPrefsLabel::TabBloecke, "SSCommand1_1"};
    const Step redrawLayouts{frmPrefsLabel::TabEtiketten, "cmdRefresh"};
    const Step redrawBlocks{frmPrefsLabel::TabBloecke, "cmdRefresh"};
    const struct {
        const char *what;
        const char *layoutTab; // clicked on tab "Etiketten"
        Order order;
        const char *across; // typed on tab "Blöcke" for Adressen, or none
        std::vector<Step> steps;
        const char *stored7, *stored8;
    } cases[] = {
        {"Etiketten saved", "Leer", BlocksFirst, nullptr, {saveLayouts}, "5000/2000/2/3", "0/0/1/1"},
        {"Blöcke saved", "Leer", BlocksFirst, nullptr, {saveBlocks}, "5000/2000/2/3", "0/0/1/1"},
        {"redrawn on Etiketten", "Leer", BlocksFirst, nullptr, {redrawLayouts}, "5000/2000/2/3", "0/0/1/1"},
        {"the other order, Etiketten saved", "Leer", LayoutsFirst, nullptr, {saveLayouts}, "5000/2000/2/3", "0/0/1/1"},
        {"the other order, redrawn on Blöcke",
         "Leer",
         LayoutsFirst,
         nullptr,
         {redrawBlocks},
         "5000/2000/2/3",
         "0/0/1/1"},
        {"a count typed, both saved", "Leer", BlocksFirst, "4", {saveLayouts, saveBlocks}, "5000/2000/4/3", "0/0/1/1"},
        // One layout on both tabs: its fields saved after its sheet keep the sheet as stored.
        {"one layout, the sheet saved first",
         "Adressen",
         BlocksFirst,
         "4",
         {saveBlocks, saveLayouts},
         "5000/2000/4/3",
         "0/0/1/1"},
    };
    const auto sheetOf = [&](int key) {
        return stored(QStringLiteral("SELECT LB_VerschRechts || '/' || LB_VerschUnten || '/' || LB_AnzHorizontal"
                                     " || '/' || LB_AnzVertikal FROM Label WHERE LB_REF = %1")
                          .arg(key))
            .toString();
    };
    const auto shownSheet = [&] {
        QStringList values;
        for (const char *name : {"edtBlockRechts", "edtBlockUnten", "edtAnzHorizontal", "edtAnzVertikal"})
            values << box(QString::fromLatin1(name))->text();
        return values.join(QLatin1Char('/'));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        file->execute(QStringLiteral("UPDATE Label SET LB_AnzHorizontal = 2 WHERE LB_REF = 7"));
        if (w)
            delete w->frame();
        open();
        for (const Order step : {c.order, c.order == BlocksFirst ? LayoutsFirst : BlocksFirst}) {
            if (step == BlocksFirst) {
                showTab(frmPrefsLabel::TabBloecke);
                chooseLayout(QStringLiteral("Adressen"));
                if (c.across) {
                    QLineEdit *across = box(QStringLiteral("edtAnzHorizontal"));
                    across->selectAll();
                    QTest::keyClicks(across, QString::fromLatin1(c.across));
                }
            } else {
                showTab(frmPrefsLabel::TabEtiketten);
                clickLayout(QString::fromUtf8(c.layoutTab));
            }
        }
        EXPECT_EQ(shownSheet(), QStringLiteral("5000/2000/%1/3").arg(c.across ? c.across : "2"));
        for (const Step &s : c.steps) {
            showTab(s.tab);
            press(w, QString::fromLatin1(s.button));
        }
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(sheetOf(7), QString::fromLatin1(c.stored7));
        EXPECT_EQ(sheetOf(8), QString::fromLatin1(c.stored8));
        EXPECT_EQ(shownSheet(), QString::fromLatin1(c.stored7));
    }
}

TEST_F(Designer, DeletingALayoutTakesItsLinesInOneTransactionAndTheRedrawStoresNothing)
{
    open();
    showTab(frmPrefsLabel::TabEtiketten);
    clickLayout(QStringLiteral("Adressen"));
    ui->answerMessage(ui::Ok, QStringLiteral("3 Labelzeile wurde gelöscht!"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Label wurde gelöscht!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("Label")), 1);
    EXPECT_EQ(count(QStringLiteral("Labelzeilen")), 0);
    // The fields are emptied; no blank layout took its place.
    EXPECT_EQ(box(QStringLiteral("edtLB_Name"))->text(), QString());
    EXPECT_EQ(control<widgets::DataGrid>(w, QStringLiteral("dbgLabel"))->rowCount(), 1);

    // A layout without lines: the line message first, then the layout goes all the same.
    clickLayout(QStringLiteral("Leer"));
    ui->answerMessage(ui::Ok, QStringLiteral("Zeilen konnten nicht gelöscht werden!"));
    ui->answerMessage(ui::Ok, QStringLiteral("1 Label wurde gelöscht!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("Label")), 0);
}

TEST_F(Designer, ALayoutDeleteThatFailsKeepsItsLines)
{
    file->execute(
        QStringLiteral("CREATE TRIGGER keepLabel BEFORE DELETE ON Label BEGIN SELECT RAISE(ABORT, 'nein'); END"));
    ui->answerError();
    EXPECT_FALSE(DeleteLabel(7));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7")), 3);
    EXPECT_EQ(count(QStringLiteral("Label")), 2);
}

TEST_F(Designer, LinesTakeTheNextNumberAndASavedNumberIsRewritten)
{
    EXPECT_EQ(GetNextLabelzeile(7), 6);
    EXPECT_EQ(GetNextLabelzeile(8), 1);

    open();
    chooseLayout(QStringLiteral("Adressen"));
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(box(QStringLiteral("edtLBZ_Zeile"))->text(), QStringLiteral("6"));
    pickText(QStringLiteral("cboInhalt"), QStringLiteral("Feldname"), QStringLiteral("TN Vorname"));
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("TN Vorname"));
    box(QStringLiteral("edtAnzHorizontal"))->setText(QStringLiteral("4"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7")), 4);
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_AnzHorizontal FROM Label WHERE LB_REF = 7")).toInt(), 4);

    // A known number rewrites its line; no second row.
    chooseLine(2);
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("Ort"));
    box(QStringLiteral("edtText"))->setText(QStringLiteral("Wohnort: %"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7")), 4);
    EXPECT_EQ(
        stored(QStringLiteral("SELECT LBZ_DefaultText FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 2")).toString(),
        QStringLiteral("Wohnort: %"));

    // An empty number stores no line, but the sheet values all the same.
    press(w, QStringLiteral("SSCommand1_0"));
    box(QStringLiteral("edtLBZ_Zeile"))->clear();
    box(QStringLiteral("edtAnzVertikal"))->setText(QStringLiteral("9"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7")), 4);
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_AnzVertikal FROM Label WHERE LB_REF = 7")).toInt(), 9);

    // A new line without field, text or font: blanks and size 0, which labels print as the unknown field.
    press(w, QStringLiteral("SSCommand1_0"));
    press(w, QStringLiteral("SSCommand1_1"));
    const dao::Recordset bare =
        file->openRecordset(QStringLiteral("SELECT LBZ_DBField, LBZ_DefaultText, LBZ_Fontname, LBZ_Fontsize, LBZ_XPos"
                                           " FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 7"));
    ASSERT_FALSE(bare.eof());
    EXPECT_EQ(bare.field(0).toString(), QStringLiteral(" "));
    EXPECT_EQ(bare.field(1).toString(), QStringLiteral(" "));
    EXPECT_EQ(bare.field(2).toString(), QStringLiteral(" "));
    EXPECT_EQ(bare.field(3).toInt(), 0);

    // Deleting line 3 that does not exist, then line 2.
    ui->answerMessage(ui::Ok, QStringLiteral("Zeile wurde nicht gelöscht!"));
    press(w, QStringLiteral("SSCommand1_2"));
    chooseLine(2);
    ui->answerMessage(ui::Ok, QStringLiteral("Labelzeile 2 wurde gelöscht!"));
    press(w, QStringLiteral("SSCommand1_2"));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 2")), 0);
    EXPECT_EQ(box(QStringLiteral("edtLBZ_Zeile"))->text(), QString());
    for (int r = 0; r < combo(QStringLiteral("cboSelZeile"))->rows(); ++r)
        EXPECT_NE(combo(QStringLiteral("cboSelZeile"))->cellAt(r, QStringLiteral("Zeile")), QStringLiteral("2"));
}

TEST_F(Designer, ASaveOfWhatTheFileHoldsWritesNothingAndEveryChangeIsWritten)
{
    auto writes = [&] { return stored(QStringLiteral("SELECT total_changes()")).toLongLong(); };
    LabelzeileSatz line;
    ASSERT_TRUE(GetLabelzeile(1, 7, line));
    const LabelSheet sheet{5000, 2000, 2, 3};
    // As stored, and with blanks around its texts, which are stored trimmed.
    const qint64 before = writes();
    EXPECT_TRUE(SaveLabelzeile(7, line, sheet));
    LabelzeileSatz padded = line;
    padded.LBZ_DefaultText = QStringLiteral(" Name ");
    padded.LBZ_Fontname = QStringLiteral("Arial ");
    EXPECT_TRUE(SaveLabelzeile(7, padded, sheet));
    LabelzeileSatz noLine = line;
    noLine.LBZ_Zeile = 0;
    EXPECT_TRUE(SaveLabelzeile(7, noLine, sheet));
    EXPECT_EQ(writes(), before);

    struct Case {
        const char *what;
        std::function<void(LabelzeileSatz &, LabelSheet &)> change;
        const char *check;
    };
    const Case cases[] = {
        {"Y", [](LabelzeileSatz &l, LabelSheet &) { l.LBZ_YPos += 50; },
         "SELECT LBZ_YPos FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 1"},
        {"bold", [](LabelzeileSatz &l, LabelSheet &) { l.LBZ_Fontbold = true; },
         "SELECT LBZ_Fontbold FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 1"},
        {"colour", [](LabelzeileSatz &l, LabelSheet &) { l.LBZ_Farbe = 255; },
         "SELECT LBZ_Farbe FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 1"},
        {"field", [](LabelzeileSatz &l, LabelSheet &) { l.LBZ_DBField = QStringLiteral("VE Ort"); },
         "SELECT LBZ_DBField FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 1"},
        {"cells across", [](LabelzeileSatz &, LabelSheet &s) { s.across = 3; },
         "SELECT LB_AnzHorizontal FROM Label WHERE LB_REF = 7"},
        {"a new line", [](LabelzeileSatz &l, LabelSheet &) { l.LBZ_Zeile = 9; },
         "SELECT COUNT(*) FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LabelzeileSatz changed = line;
        LabelSheet changedSheet = sheet;
        c.change(changed, changedSheet);
        const QVariant was = stored(QString::fromLatin1(c.check));
        const qint64 counted = writes();
        EXPECT_TRUE(SaveLabelzeile(7, changed, changedSheet));
        EXPECT_GT(writes(), counted);
        EXPECT_NE(stored(QString::fromLatin1(c.check)), was);
        // Put back for the next case.
        ASSERT_TRUE(SaveLabelzeile(7, line, sheet));
    }
}

// Sheet values that reach no layout, or that the file refuses, are no save:
// false and said, whatever the line did.
TEST_F(Designer, SheetValuesThatAreNotStoredAreSaid)
{
    struct Case {
        const char *name;
        const char *setup; // SQL run first
        qint32 layoutKey;
        const char *reason;
    };
    const Case cases[] = {
        {"a layout deleted meanwhile", "DELETE FROM Label WHERE LB_REF = 8", 8,
         "Das Etikett wurde inzwischen gelöscht."},
        {"no layout chosen", nullptr, 0, "Bitte zuerst ein Etikett auswählen!"},
        {"the file refuses the values",
         "CREATE TEMP TRIGGER refuseSheet BEFORE UPDATE ON Label BEGIN SELECT RAISE(ABORT, 'nein'); END", 7, ""},
    };
    LabelzeileSatz noLine;
    const LabelSheet sheet{1234, 567, 4, 9};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup)
            file->execute(QString::fromLatin1(c.setup));
        ui->answerMessage(ui::Ok, QStringLiteral("Die Blockwerte konnten nicht gespeichert werden!\n") +
                                      QString::fromUtf8(c.reason));
        EXPECT_FALSE(SaveLabelzeile(c.layoutKey, noLine, sheet));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(count(QStringLiteral("Label WHERE LB_AnzHorizontal = 4")), 0);
    }
}

// The scene in the window: a sheet value typed while another window deletes
// the layout. The save says so, keeps the typing, and closing still asks.
TEST_F(Designer, SheetValuesOfALayoutDeletedMeanwhileStayTypedAndClosingAsks)
{
    open();
    chooseLayout(QStringLiteral("Leer"));
    QLineEdit *across = box(QStringLiteral("edtAnzHorizontal"));
    across->selectAll();
    QTest::keyClicks(across, QStringLiteral("4"));
    file->execute(QStringLiteral("DELETE FROM Label WHERE LB_REF = 8"));
    ui->answerMessage(ui::Ok, QStringLiteral("Das Etikett wurde inzwischen gelöscht."));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(across->text(), QStringLiteral("4"));

    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    w->close();
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(across->text(), QStringLiteral("4"));
}

TEST_F(Designer, TheCatalogueOffersSplitRowsByTheSplitCount)
{
    auto names = [](int splitCount) {
        QStringList texts;
        for (const CatalogueRow &row : labelCatalogue(splitCount))
            texts << row.text;
        return texts;
    };
    const QStringList none = names(0);
    EXPECT_EQ(none.first(), QStringLiteral(" "));
    EXPECT_EQ(none.indexOf(QStringLiteral("Text")), none.indexOf(QStringLiteral("Beschreibung Mannschaft")) + 1);
    EXPECT_FALSE(none.contains(QStringLiteral("*** Zwischenzeiten ***")));
    EXPECT_TRUE(none.contains(QStringLiteral("WT Zeit3 (netto)")));
    const QStringList three = names(3);
    const qsizetype heading = three.indexOf(QStringLiteral("*** Zwischenzeiten ***"));
    ASSERT_GT(heading, 0);
    EXPECT_EQ(three.mid(heading + 1),
              (QStringList{"Zwischenzeit (1)", "Zwischenzeit (2)", "Zwischenzeit (3)", "Text"}));
    for (const CatalogueRow &row : labelCatalogue(3)) {
        if (row.text == QLatin1String("Platz Mannschaft")) {
            EXPECT_EQ(row.kind, QStringLiteral("M"));
        }
    }

    // The setting as the window reads it: a word counts 0, a huge number 99.
    for (const auto &[setting, expected] :
         {std::pair{"3", 3}, std::pair{"abc", 0}, std::pair{"5000", 99}, std::pair{"99999999999", 99}}) {
        settings::SaveSetting(appTitle(), kLastUserSection, kSplitCountKeyName, QString::fromLatin1(setting));
        EXPECT_EQ(labelSplitCount(), expected) << setting;
    }
}

// GIVEN line 5 of a layout with "150" typed into its Y position, WHEN
// another line or layout is picked, THEN "Geänderte Daten speichern?" comes
// while line 5 is in the editor: "Ja" stores it, "Nein" drops it, and either
// shows the pick; "Abbrechen" stays on line 5 as typed.
TEST_F(Designer, AnotherLineOrLayoutIsAskedAboutBeforeItReplacesAChangedLine)
{
    const auto storedY = [&] {
        return stored(QStringLiteral("SELECT LBZ_YPos FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 5")).toInt();
    };
    const struct {
        const char *what;
        ui::Answer answer;
        bool layout; // another layout picked instead of line 1
        int storedY;
        const char *shownLine;
        const char *shownY;
    } cases[] = {
        {"line, Ja", ui::Yes, false, 150, "1", "200"},
        {"line, Nein", ui::No, false, 600, "1", "200"},
        {"line, Abbrechen", ui::Cancel, false, 600, "5", "150"},
        {"layout, Ja", ui::Yes, true, 150, "", "0"},
        {"layout, Abbrechen", ui::Cancel, true, 600, "5", "150"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        file->execute(QStringLiteral("UPDATE Labelzeilen SET LBZ_YPos = 600 WHERE LB_REF = 7 AND LBZ_Zeile = 5"));
        if (w)
            delete w->frame();
        open();
        chooseLayout(QStringLiteral("Adressen"));
        chooseLine(5);
        ASSERT_EQ(box(QStringLiteral("edtYPos"))->text(), QStringLiteral("600"));
        box(QStringLiteral("edtYPos"))->selectAll();
        QTest::keyClicks(box(QStringLiteral("edtYPos")), QStringLiteral("150"));
        QString asked;
        ui->whileMessageShows = [&](const QString &) {
            asked = box(QStringLiteral("edtLBZ_Zeile"))->text() + QLatin1Char('|') +
                    combo(QStringLiteral("cboEtiketten"))->text() + QLatin1Char('|') +
                    combo(QStringLiteral("cboSelZeile"))->text();
        };
        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        if (c.layout)
            chooseLayout(QStringLiteral("Leer"));
        else
            chooseLine(1);
        ui->whileMessageShows = nullptr;
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(asked, QStringLiteral("5|Adressen|5"));
        EXPECT_EQ(storedY(), c.storedY);
        EXPECT_EQ(box(QStringLiteral("edtLBZ_Zeile"))->text(), QString::fromLatin1(c.shownLine));
        EXPECT_EQ(box(QStringLiteral("edtYPos"))->text(), QString::fromLatin1(c.shownY));
        EXPECT_EQ(combo(QStringLiteral("cboEtiketten"))->text(),
                  c.layout && c.answer != ui::Cancel ? QStringLiteral("Leer") : QStringLiteral("Adressen"));
    }
}

// GIVEN layout "Adressen" shown on tab "Etiketten" and a background picture
// typed for it, WHEN the user clicks layout "Leer" in the list or moves to it
// with an arrow key, THEN "Geänderte Daten speichern?" comes while "Adressen"
// is still shown and current: "Ja" stores the picture into it, "Nein" drops
// it, and either shows "Leer"; "Abbrechen" stays on "Adressen" as typed, and
// closing asks again.
TEST_F(Designer, AnotherLayoutInTheListIsAskedAboutBeforeItReplacesTheTypedOne)
{
    const struct {
        const char *what;
        bool key; // the arrow key instead of a click
        ui::Answer answer;
        const char *stored7;
        const char *shownName;
        const char *shownPicture;
    } cases[] = {
        {"click, Ja", false, ui::Yes, "bild.bmp", "Leer", ""},
        {"click, Nein", false, ui::No, "", "Leer", ""},
        {"click, Abbrechen", false, ui::Cancel, "", "Adressen", "bild.bmp"},
        {"Down, Ja", true, ui::Yes, "bild.bmp", "Leer", ""},
        {"Down, Nein", true, ui::No, "", "Leer", ""},
        {"Down, Abbrechen", true, ui::Cancel, "", "Adressen", "bild.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        file->execute(QStringLiteral("UPDATE Label SET LB_Hintergrund = ' ' WHERE LB_REF = 7"));
        if (w)
            delete w->frame();
        open();
        showTab(frmPrefsLabel::TabEtiketten);
        auto *list = control<widgets::DataGrid>(w, QStringLiteral("dbgLabel"));
        clickLayout(QStringLiteral("Adressen"));
        ASSERT_EQ(box(QStringLiteral("edtLB_Ref_0"))->text(), QStringLiteral("7"));
        QLineEdit *picture = box(QStringLiteral("edtLB_Hintergrund"));
        picture->selectAll();
        QTest::keyClicks(picture, QStringLiteral("bild.bmp"));
        QString asked;
        ui->whileMessageShows = [&](const QString &) {
            asked = picture->text() + QLatin1Char('|') + box(QStringLiteral("edtLB_Ref_0"))->text() + QLatin1Char('|') +
                    list->currentCell(1);
        };
        ui->answerMessage(c.answer, QStringLiteral("Geänderte Daten speichern?"));
        if (c.key) {
            list->view()->setFocus();
            QTest::keyClick(list->view(), Qt::Key_Down);
        } else {
            clickLayout(QStringLiteral("Leer"));
        }
        ui->whileMessageShows = nullptr;
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(asked, QStringLiteral("bild.bmp|7|Adressen"));
        EXPECT_EQ(stored(QStringLiteral("SELECT LB_Hintergrund FROM Label WHERE LB_REF = 7")).toString().trimmed(),
                  QString::fromLatin1(c.stored7));
        EXPECT_EQ(count(QStringLiteral("Label")), 2);
        EXPECT_EQ(box(QStringLiteral("edtLB_Name"))->text(), QString::fromLatin1(c.shownName));
        EXPECT_EQ(picture->text().trimmed(), QString::fromLatin1(c.shownPicture));
        EXPECT_EQ(list->currentCell(1), QString::fromLatin1(c.shownName));
        if (c.answer == ui::Cancel) {
            ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
            EXPECT_FALSE(w->frame()->close());
            EXPECT_TRUE(ui->allAnswersUsed());
        }
    }
}

// GIVEN a background picture typed on tab "Etiketten", a line position on tab
// "Blöcke", or both, and either tab in front, WHEN the window is closed in any
// way, THEN "Geänderte Daten speichern?" comes, also for the typing of the tab
// not shown; "Abbrechen" keeps the window and the typing, "Ja" stores it.
TEST_F(Designer, EveryCloseAsksAboutTheTypingOfBothTabs)
{
    // Keys go to the box of the tab in front.
    const struct {
        const char *name;
        std::function<void(frmPrefsLabel *, QLineEdit *)> close;
    } ways[] = {
        {"\"&Beenden\"", [](frmPrefsLabel *d, QLineEdit *) { press(d, QStringLiteral("cmdBeenden")); }},
        {"\"&Ende\"", [](frmPrefsLabel *d, QLineEdit *) { d->ActiveBar1_ToolClick(cmd::ChildClose); }},
        {"Esc", [](frmPrefsLabel *, QLineEdit *focus) { QTest::keyClick(focus, Qt::Key_Escape); }},
        {"the frame's close box", [](frmPrefsLabel *d, QLineEdit *) { d->frame()->close(); }},
        {"Ctrl+F4",
         [](frmPrefsLabel *d, QLineEdit *focus) {
             // A shortcut of the frame: its main window is the active one.
             QApplication::setActiveWindow(d->window());
             QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
         }},
    };
    const struct {
        const char *what;
        bool picture, position; // typed on tab "Etiketten", on tab "Blöcke"
        int shown;
    } typings[] = {
        {"both tabs", true, true, frmPrefsLabel::TabEtiketten},
        {"tab Blöcke only, Etiketten in front", false, true, frmPrefsLabel::TabEtiketten},
        {"tab Etiketten only, Blöcke in front", true, false, frmPrefsLabel::TabBloecke},
    };
    const auto storedPicture = [&] {
        return stored(QStringLiteral("SELECT LB_Hintergrund FROM Label WHERE LB_REF = 7")).toString().trimmed();
    };
    const auto storedX = [&] {
        return stored(QStringLiteral("SELECT LBZ_XPos FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 1")).toInt();
    };
    for (const auto &typing : typings) {
        SCOPED_TRACE(typing.what);
        for (const auto &way : ways) {
            SCOPED_TRACE(way.name);
            file->execute(QStringLiteral("UPDATE Label SET LB_Hintergrund = ' ' WHERE LB_REF = 7"));
            file->execute(QStringLiteral("UPDATE Labelzeilen SET LBZ_XPos = 100 WHERE LB_REF = 7 AND LBZ_Zeile = 1"));
            QPointer<frmPrefsLabel> designer = open();
            host.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->frame()));
            showTab(frmPrefsLabel::TabEtiketten);
            clickLayout(QStringLiteral("Adressen"));
            QLineEdit *picture = box(QStringLiteral("edtLB_Hintergrund"));
            if (typing.picture) {
                picture->setFocus();
                picture->selectAll();
                QTest::keyClicks(picture, QStringLiteral("bild.bmp"));
            }
            showTab(frmPrefsLabel::TabBloecke);
            chooseLayout(QStringLiteral("Adressen"));
            chooseLine(1);
            QLineEdit *x = box(QStringLiteral("edtXPos"));
            if (typing.position) {
                x->selectAll();
                QTest::keyClicks(x, QStringLiteral("250"));
            }
            showTab(typing.shown);
            QLineEdit *focus = typing.shown == frmPrefsLabel::TabEtiketten ? picture : x;
            focus->setFocus();
            const QString typedPicture = typing.picture ? QStringLiteral("bild.bmp") : QString();
            const int typedX = typing.position ? 250 : 100;

            ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
            way.close(designer, focus);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(designer.isNull());
            EXPECT_TRUE(ui->allAnswersUsed());
            EXPECT_EQ(picture->text().trimmed(), typedPicture);
            EXPECT_EQ(x->text(), QString::number(typedX));

            ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
            way.close(designer, focus);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(designer.isNull());
            EXPECT_TRUE(ui->allAnswersUsed());
            EXPECT_EQ(storedPicture(), typedPicture);
            EXPECT_EQ(storedX(), typedX);
            if (designer)
                delete designer->frame();
            w = nullptr;
        }
    }
}

TEST_F(Designer, ArrowsStepByFiftyAndLoadingALineUnticksAutomaticPreview)
{
    open();
    chooseLayout(QStringLiteral("Adressen"));
    struct Case {
        const char *upDown;
        const char *box;
        const char *before;
        const char *direction;
        const char *after;
    };
    const Case cases[] = {
        {"UpDownXPos", "edtXPos", "100", "up", "150"},
        {"UpDownYPos", "edtYPos", "0", "down", "-50"},
        {"UpDownXPos", "edtXPos", "Wort", "up", "50"},
        {"UpDownYPos", "edtYPos", "Wort", "down", "-50"},
        {"UpDownBlockRechts", "edtBlockRechts", "0", "down", "-50"},
        {"UpDownBlockUnten", "edtBlockUnten", "2000", "up", "2050"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        box(QString::fromLatin1(c.box))->setText(QString::fromLatin1(c.before));
        arrow(QString::fromLatin1(c.upDown), c.direction);
        EXPECT_EQ(box(QString::fromLatin1(c.box))->text(), QString::fromLatin1(c.after));
    }

    auto *autoPreview = control<QCheckBox>(w, QStringLiteral("sscAutovorschau"));
    autoPreview->setChecked(true);
    const int before = count(QStringLiteral("Labelzeilen"));
    // The arrows changed the editor's positions, which the line replaces.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    chooseLine(1);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(autoPreview->isChecked());
    EXPECT_EQ(box(QStringLiteral("edtText"))->text(), QStringLiteral("Name"));
    EXPECT_EQ(box(QStringLiteral("edtXPos"))->text(), QStringLiteral("100"));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen")), before);

    // Ticked again, a typed change is saved and drawn at once.
    autoPreview->setChecked(true);
    box(QStringLiteral("edtText"))->setText(QStringLiteral("Nachname"));
    EXPECT_EQ(
        stored(QStringLiteral("SELECT LBZ_DefaultText FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 1")).toString(),
        QStringLiteral("Nachname"));
    EXPECT_TRUE(w->preview()->pageTexts(1).contains(QStringLiteral("Nachname")));
}

TEST_F(Designer, ThePreviewDrawsEveryLineInEveryCell)
{
    open();
    chooseLayout(QStringLiteral("Adressen"));
    const vsp::Page &page = w->preview()->page(1);
    // Layout 7 is portrait: 2 x 3 cells at 5000 / 2000, "nichts" drawn too, "%" kept.
    EXPECT_LT(page.width, page.height);
    struct Line {
        const char *text;
        int x, y;
    };
    const Line lines[] = {{"Name", 100, 200}, {"Ort", 300, 400}, {"fünf", 500, 600}};
    for (const Line &line : lines) {
        std::set<std::pair<long, long>> at;
        for (const vsp::TextItem &t : textItems(page))
            if (t.text == QString::fromUtf8(line.text))
                at.insert({std::lround(t.x - line.x), std::lround(t.y - line.y)});
        EXPECT_EQ(
            at, (std::set<std::pair<long, long>>{{0, 0}, {5000, 0}, {0, 2000}, {5000, 2000}, {0, 4000}, {5000, 4000}}))
            << line.text;
    }

    // Counts that are no number: an empty sheet, never an endless walk.
    for (const char *typed : {"0", "", "abc"}) {
        box(QStringLiteral("edtAnzHorizontal"))->setText(QString::fromLatin1(typed));
        press(w, QStringLiteral("cmdRefresh"));
        EXPECT_TRUE(w->preview()->pageTexts(1).isEmpty()) << typed;
    }

    // A layout without lines keeps the drawing it had.
    box(QStringLiteral("edtAnzHorizontal"))->setText(QStringLiteral("1"));
    press(w, QStringLiteral("cmdRefresh"));
    const QStringList shown = w->preview()->pageTexts(1);
    chooseLayout(QStringLiteral("Leer"));
    EXPECT_EQ(w->preview()->pageTexts(1), shown);
}

TEST_F(Designer, CancelledDialogsChangeNothingAndARefusedLineIsSaid)
{
    open();
    chooseLayout(QStringLiteral("Adressen"));
    chooseLine(1);
    ui->answerColor(std::nullopt);
    ui->answerFont(std::nullopt);
    ui->answerFile(QString());
    press(w, QStringLiteral("cmdSelectColor"));
    press(w, QStringLiteral("cmdSelectFont"));
    showTab(frmPrefsLabel::TabEtiketten);
    clickLayout(QStringLiteral("Adressen"));
    box(QStringLiteral("edtLB_Hintergrund"))->setText(QStringLiteral("C:/Bilder/alt.bmp"));
    press(w, QStringLiteral("cmdSelectName"));
    EXPECT_EQ(box(QStringLiteral("edtLB_Hintergrund"))->text(), QStringLiteral("C:/Bilder/alt.bmp"));
    EXPECT_EQ(box(QStringLiteral("edtFontname"))->text(), QStringLiteral("Arial"));
    EXPECT_EQ(box(QStringLiteral("edtGroesse"))->text(), QStringLiteral("10"));

    // A chosen colour and font reach the line's boxes.
    showTab(frmPrefsLabel::TabBloecke);
    ui->answerColor(QColor(255, 0, 0));
    press(w, QStringLiteral("cmdSelectColor"));
    ui::FontChoice font;
    font.name = QStringLiteral("Times New Roman");
    font.size = 14;
    font.bold = true;
    ui->answerFont(font);
    press(w, QStringLiteral("cmdSelectFont"));
    press(w, QStringLiteral("SSCommand1_1"));
    const dao::Recordset line =
        file->openRecordset(QStringLiteral("SELECT LBZ_Farbe, LBZ_Fontname, LBZ_Fontsize, LBZ_Fontbold FROM Labelzeilen"
                                           " WHERE LB_REF = 7 AND LBZ_Zeile = 1"));
    EXPECT_EQ(line.field(0).toInt(), 255);
    EXPECT_EQ(line.field(1).toString(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(line.field(2).toInt(), 14);
    EXPECT_NE(line.field(3).toInt(), 0);

    // A line for a layout that is gone is refused and said, not dropped silently.
    LabelzeileSatz orphan;
    orphan.LBZ_Zeile = 1;
    ui->answerMessage(ui::Ok, QStringLiteral("Labelzeile 1 konnte nicht gespeichert werden!"));
    EXPECT_FALSE(SaveLabelzeile(999, orphan, {}));
    EXPECT_EQ(count(QStringLiteral("Labelzeilen WHERE LB_REF = 999")), 0);
}

// A field name typed into "Feld der Datenbank" stays when its list is then
// opened, by a click on its arrow or by Alt+Down, and Enter is pressed: the
// list's blank first row does not replace it. Typing opens the list as in the
// program's other boxes, and the name is stored with the line. The name is
// one labels print though the list does not offer it.
TEST_F(Designer, AFieldNameTypedIntoTheFieldBoxStaysWhenItsListIsOpenedAndEnterPressed)
{
    enum class Opening { Typing, Click, AltDown };
    const struct {
        const char *what;
        Opening opening;
    } cases[] = {
        {"the list opened by a click on its arrow", Opening::Click},
        {"the list opened by Alt+Down", Opening::AltDown},
        {"the list opened by the typing", Opening::Typing},
    };
    open();
    QApplication::setActiveWindow(w->window());
    chooseLayout(QStringLiteral("Adressen"));
    widgets::DataCombo *fields = combo(QStringLiteral("cboInhalt"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new line: the box is empty, its list on the blank first row.
        press(w, QStringLiteral("SSCommand1_0"));
        fields->setFocus();
        fields->lineEdit()->selectAll();
        QTest::keyClicks(fields->lineEdit(), QStringLiteral("TN Gesamtname"));
        EXPECT_TRUE(fields->view()->isVisible());
        // Shut by Esc, the list leaves the typed name in the box.
        if (c.opening != Opening::Typing && fields->view()->isVisible())
            QTest::keyClick(fields->view(), Qt::Key_Escape);
        EXPECT_EQ(fields->text(), QStringLiteral("TN Gesamtname"));
        if (c.opening == Opening::Click)
            QTest::mouseClick(fields, Qt::LeftButton, {}, QPoint(fields->width() - 6, fields->height() / 2));
        else if (c.opening == Opening::AltDown)
            QTest::keyClick(fields, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(fields->view()->isVisible());
        QTest::keyClick(fields->view(), Qt::Key_Return);
        EXPECT_FALSE(fields->view()->isVisible());
        EXPECT_EQ(fields->text(), QStringLiteral("TN Gesamtname"));
        press(w, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(stored(QStringLiteral("SELECT LBZ_DBField FROM Labelzeilen WHERE LB_REF = 7"
                                        " ORDER BY LBZ_Zeile DESC LIMIT 1"))
                      .toString(),
                  QStringLiteral("TN Gesamtname"));
    }
}

// Typing on tab "Blöcke" that has nowhere to go (no layout chosen, or a
// layout but no line in the editor) is not dropped: "&Speichern" and the
// close's "Ja" say why, the window stays open and the typing stays.
TEST_F(Designer, TypingWithoutALayoutOrLineIsRefusedAndKept)
{
    const struct {
        const char *what;
        const char *layout; // nullptr: none chosen
        const char *boxName;
        const char *reason;
    } cases[] = {
        {"no layout, the text", nullptr, "edtText", "Bitte zuerst ein Etikett auswählen!"},
        {"no layout, a count", nullptr, "edtAnzHorizontal", "Bitte zuerst ein Etikett auswählen!"},
        {"a layout but no line, the text", "Adressen", "edtText", "Bitte zuerst eine Zeile"},
        {"a layout but no line, the position", "Adressen", "edtXPos", "Bitte zuerst eine Zeile"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        if (c.layout)
            chooseLayout(QString::fromUtf8(c.layout));
        QLineEdit *typedBox = box(QString::fromLatin1(c.boxName));
        typedBox->setFocus();
        typedBox->selectAll();
        QTest::keyClicks(typedBox, QStringLiteral("77"));
        expectTypingRefusedAndKept(*ui, w, typedBox, QString::fromUtf8(c.reason),
                                   [&] { return count(QStringLiteral("Labelzeilen")); });
        w = nullptr;
    }
}

// The rule both designers share for typing into the line editor while it
// holds no line: a save refuses it before it stores anything, the sheet
// values typed with it included, and "&Einfügen" takes it (texts, bold,
// colour) into the new line without a question, which a save then stores.
// Without a layout, "&Einfügen" makes no line and the typing stays.
TEST_F(Designer, LineTypingWithoutALineIsRefusedBeforeAnythingIsStoredAndTakenIntoTheNewLine)
{
    open();
    QLineEdit *text = box(QStringLiteral("edtText"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Sieger"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst ein Etikett auswählen!"));
    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(text->text(), QStringLiteral("Sieger"));
    EXPECT_EQ(box(QStringLiteral("edtLBZ_Zeile"))->text(), QString());

    // Another layout asks first; Nein drops the typing.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    chooseLayout(QStringLiteral("Adressen"));
    EXPECT_EQ(text->text(), QString());
    QTest::keyClicks(text, QStringLiteral("Sieger"));
    QLineEdit *across = box(QStringLiteral("edtAnzHorizontal"));
    across->selectAll();
    QTest::keyClicks(across, QStringLiteral("4"));
    ui->answerColor(QColor(255, 0, 0));
    press(w, QStringLiteral("cmdSelectColor"));
    control<QCheckBox>(w, QStringLiteral("ssFontbold"))->click();
    const int lines = count(QStringLiteral("Labelzeilen"));
    ui->answerMessage(ui::Ok, QStringLiteral("Bitte zuerst eine Zeile auswählen oder einfügen!"));
    press(w, QStringLiteral("SSCommand1_1"));
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(count(QStringLiteral("Labelzeilen")), lines);
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_AnzHorizontal FROM Label WHERE LB_REF = 7")).toInt(), 2);

    press(w, QStringLiteral("SSCommand1_0"));
    EXPECT_EQ(box(QStringLiteral("edtLBZ_Zeile"))->text(), QStringLiteral("6"));
    EXPECT_EQ(text->text(), QStringLiteral("Sieger"));
    EXPECT_EQ(across->text(), QStringLiteral("4"));
    EXPECT_TRUE(control<QCheckBox>(w, QStringLiteral("ssFontbold"))->isChecked());
    // Still typing: a close asks about it.
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    EXPECT_FALSE(w->frame()->close());
    EXPECT_TRUE(ui->allAnswersUsed());

    press(w, QStringLiteral("SSCommand1_1"));
    const dao::Recordset line = file->openRecordset(QStringLiteral(
        "SELECT LBZ_DefaultText, LBZ_Farbe, LBZ_Fontbold FROM Labelzeilen WHERE LB_REF = 7 AND LBZ_Zeile = 6"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.field(0).toString(), QStringLiteral("Sieger"));
    EXPECT_EQ(line.field(1).toInt(), 255);
    EXPECT_NE(line.field(2).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT LB_AnzHorizontal FROM Label WHERE LB_REF = 7")).toInt(), 4);
}

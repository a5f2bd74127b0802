/*
 * Exercises the grid look settings end to end: values in the settings section go into the tab's
 * fields, from there into its preview grid, and on saving back into the section, where
 * PU_SetGridLayout picks them up for other grids. Font and colour dialogs are answered from a
 * script, so each answer is queued before the click that opens the dialog. Some tests drive a bare
 * GridLookTab through the fixture, others the whole preferences dialog, because saving and error
 * reporting are reached through the dialog.
 */
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/units.h"
#include "shell/GridLookTab.h"
#include "shell/frmPrefsGrundeinst.h"
#include "shell/settingsfields.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

const QString kGrid = QStringLiteral("Grid");

QString stored(const QString &key)
{
    return storedSetting(kGrid, key);
}

void store(const QString &key, const QString &value)
{
    storeSetting(kGrid, key, value);
}

ui::FontChoice font(const QString &name, double size, bool bold, bool italic)
{
    ui::FontChoice f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// Tests that work on the bare tab must call load() before using text(), type() or font3D(), since
// tab is null until then. Tests that build the whole dialog reach its own tab through
// gridLookTab() and may leave this one empty.
class GridLook : public ::testing::Test {
protected:
    // Builds a new tab each time, so a second call drops unsaved field contents and reads the
    // section again. Values written with store() must therefore be in place before the call.
    void load()
    {
        tab = std::make_unique<GridLookTab>();
        tab->InitSheetAnzeige();
    }
    // The lookup is by object name and the result is dereferenced unchecked, so a renamed edit box
    // crashes the test instead of failing an expectation.
    QString text(const QString &name) const { return tab->findChild<QLineEdit *>(name)->text(); }
    void type(const QString &name, const QString &value) { tab->findChild<QLineEdit *>(name)->setText(value); }
    widgets::DataCombo *font3D() const { return tab->findChild<widgets::DataCombo *>(QStringLiteral("cboFont3D")); }

    TempFolder folder;
    ScriptedUiGuard ui;
    // Declared last and so destroyed first: the tab goes away while the folder and the scripted
    // dialogs still exist.
    std::unique_ptr<GridLookTab> tab;
};

TEST_F(GridLook, EmptySectionShowsTheDefaultsAndThePreviewTakesTheSharedLook)
{
    load();
    // Row 0 is the font of the cells and row 1 that of the headings; both have the same defaults.
    // The style box starts empty, which differs from the "Standart" it shows after a font dialog.
    for (int row : {0, 1}) {
        EXPECT_EQ(text(QStringLiteral("edtFontName_%1").arg(row)), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(text(QStringLiteral("edtFontSize_%1").arg(row)), QStringLiteral("8"));
        EXPECT_EQ(text(QStringLiteral("edtFontBold_%1").arg(row)), QString());
    }
    // Colour fields are addressed by index: 10 is the even rows, 11 the odd rows, 12 the grid
    // background and 4 the selected row. Red sits in the lowest byte, so 0xC0C0FF is red 255,
    // green 192, blue 192, and 255 is pure red.
    EXPECT_EQ(tab->colorField(10)->number(), 0xFFFFFF);
    EXPECT_EQ(tab->colorField(11)->number(), 0xC0C0FF);
    EXPECT_EQ(tab->colorField(12)->number(), -2147483633LL);
    EXPECT_EQ(tab->colorField(4)->number(), 255);
    EXPECT_EQ(font3D()->text(), QStringLiteral("Bitte Modus auswählen!"));
    EXPECT_EQ(font3D()->rows(), 5);
    EXPECT_EQ(font3D()->cellAt(4, QStringLiteral("Art")), QStringLiteral("ssFont3DInsetHeavy"));

    // The reference grid gets its look from the shared function with the section still empty, so
    // these comparisons hold the tab's defaults and the shared defaults together. Changing a
    // default in only one of the two places fails here.
    widgets::DataGrid reference;
    PU_SetGridLayout(reference);
    widgets::DataGrid &preview = *tab->preview();
    EXPECT_EQ(preview.objectName(), QStringLiteral("dbgAnzeige"));
    EXPECT_EQ(preview.cellFont(), reference.cellFont());
    EXPECT_EQ(preview.headFont(), reference.headFont());
    EXPECT_EQ(preview.headFont3D(), reference.headFont3D());
    EXPECT_EQ(preview.backColorEven(), reference.backColorEven());
    EXPECT_EQ(preview.backColorOdd(), reference.backColorOdd());
    EXPECT_EQ(preview.backColor(), reference.backColor());
    EXPECT_EQ(preview.styleSet(QStringLiteral("SelectedRow")).backColor, QColor(255, 0, 0));
    EXPECT_EQ(preview.caption(), QStringLiteral("Überschrift"));
    EXPECT_EQ(preview.column(0).caption(), QStringLiteral("Spaltenüberschrift"));
    // Asserted rather than expected, because the cell reads below need those rows to exist.
    ASSERT_EQ(preview.rowCount(), 4);
    EXPECT_EQ(preview.cellText(0, 0), QStringLiteral("Das wird ist die 1. Zeile"));
    EXPECT_EQ(preview.cellText(3, 0), QStringLiteral("Das wird ist die 4. Zeile"));
}

TEST_F(GridLook, ChosenLookIsWhatEveryGridShowsAfterSaving)
{
    // QPointer does not own the dialog, so the test deletes it itself at the end.
    QPointer<frmPrefsGrundeinst> dialog = new frmPrefsGrundeinst;
    GridLookTab *look = dialog->gridLookTab();
    ui->answerFont(font(QStringLiteral("Liberation Serif"), 11.5, true, false));
    look->cmdSelectFont_Click(0);
    ui->answerFont(font(QStringLiteral("Liberation Mono"), 9, false, true));
    look->cmdSelectFont_Click(1);
    const std::pair<int, QColor> colours[] = {
        {10, QColor(1, 2, 3)}, {11, QColor(40, 50, 60)}, {12, QColor(200, 200, 200)}, {4, QColor(0, 0, 255)}};
    // One answer is queued per click, so each index receives its own colour.
    for (const auto &[index, colour] : colours) {
        ui->answerColor(colour);
        look->cmdSelectColor2_Click(index);
    }
    auto *combo = look->findChild<widgets::DataCombo *>(QStringLiteral("cboFont3D"));
    // Emitting the signal stands in for a user picking the entry at index 2; that index is what
    // gets stored as the effect.
    emit combo->activated(2);
    // Tool 20002 is the save command; the section is checked only after it has run.
    dialog->ActiveBar1_ToolClick(20002);

    EXPECT_EQ(stored(QStringLiteral("FontName")), QStringLiteral("Liberation Serif"));
    // The size is written with a decimal comma, and the grid further down must read it back as
    // 11.5, so writing and reading have to agree on the format.
    EXPECT_EQ(stored(QStringLiteral("FontSize")), QStringLiteral("11,5"));
    EXPECT_EQ(stored(QStringLiteral("FontBold")), QStringLiteral("Fett"));
    // Despite its name the key holds the whole style, so an italic heading font that is not bold
    // is stored as "Kursiv".
    EXPECT_EQ(stored(QStringLiteral("HeadFontBold")), QStringLiteral("Kursiv"));
    // Red counts once, green times 256 and blue times 65536: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(stored(QStringLiteral("BackColorEven")), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(stored(QStringLiteral("HeadFont3D")), QStringLiteral("2"));

    // A fresh grid that never met the dialog, so its look can only come from the saved settings.
    widgets::DataGrid grid;
    PU_SetGridLayout(grid);
    EXPECT_EQ(grid.cellFont().family(), QStringLiteral("Liberation Serif"));
    EXPECT_DOUBLE_EQ(grid.cellFont().pointSizeF(), 11.5);
    EXPECT_TRUE(grid.cellFont().bold());
    EXPECT_FALSE(grid.cellFont().italic());
    EXPECT_EQ(grid.headFont().family(), QStringLiteral("Liberation Mono"));
    EXPECT_DOUBLE_EQ(grid.headFont().pointSizeF(), 9);
    EXPECT_TRUE(grid.headFont().italic());
    EXPECT_FALSE(grid.headFont().bold());
    EXPECT_EQ(grid.headFont3D(), 2);
    EXPECT_EQ(grid.backColorEven(), QColor(1, 2, 3));
    EXPECT_EQ(grid.backColorOdd(), QColor(40, 50, 60));
    EXPECT_EQ(grid.backColor(), QColor(200, 200, 200));
    EXPECT_EQ(grid.styleSet(QStringLiteral("SelectedRow")).backColor, QColor(0, 0, 255));

    // The preview showed the same look before anything was saved.
    EXPECT_EQ(look->preview()->cellFont(), grid.cellFont());
    EXPECT_EQ(look->preview()->headFont(), grid.headFont());
    EXPECT_EQ(look->preview()->backColorOdd(), grid.backColorOdd());
    delete dialog.data();
}

TEST_F(GridLook, FontDialogIsPresetFromTheRowAndACancelChangesNothing)
{
    store(QStringLiteral("HeadFontName"), QStringLiteral("Liberation Sans"));
    // "8.0" and the lower-case "fett" are spellings the tab does not produce itself. After a
    // cancel they must still stand as stored, which shows that the fields were not rewritten from
    // a parsed value.
    store(QStringLiteral("HeadFontSize"), QStringLiteral("8.0"));
    store(QStringLiteral("HeadFontBold"), QStringLiteral("fett"));
    load();
    const QFont before = tab->preview()->headFont();
    // An empty optional plays the user cancelling the dialog.
    ui->answerFont(std::nullopt);
    tab->cmdSelectFont_Click(1);
    EXPECT_EQ(ui->shown().back().kind, QStringLiteral("font"));
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(text(QStringLiteral("edtFontSize_1")), QStringLiteral("8.0"));
    EXPECT_EQ(text(QStringLiteral("edtFontBold_1")), QStringLiteral("fett"));
    EXPECT_EQ(tab->preview()->headFont(), before);

    // A style never chosen shows as "Standart" after a cancel, not as an empty box.
    store(QStringLiteral("HeadFontBold"), QString());
    load();
    ui->answerFont(std::nullopt);
    tab->cmdSelectFont_Click(1);
    EXPECT_EQ(text(QStringLiteral("edtFontBold_1")), QStringLiteral("Standart"));
    EXPECT_EQ(text(QStringLiteral("edtFontName_1")), QStringLiteral("Liberation Sans"));

    // A choice reaches the preview at once; the style text becomes a style name.
    ui->answerFont(font(QStringLiteral("Liberation Sans"), 8, false, false));
    tab->cmdSelectFont_Click(1);
    // An accepted choice does rewrite the size, so "8.0" becomes "8".
    EXPECT_EQ(text(QStringLiteral("edtFontSize_1")), QStringLiteral("8"));
    EXPECT_EQ(text(QStringLiteral("edtFontBold_1")), QStringLiteral("Standart"));
    ui->answerFont(font(QStringLiteral("Liberation Serif"), 14, true, true));
    tab->cmdSelectFont_Click(0);
    EXPECT_EQ(tab->preview()->cellFont().family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(tab->preview()->cellFont().bold() && tab->preview()->cellFont().italic());
    EXPECT_EQ(text(QStringLiteral("edtFontBold_0")), QStringLiteral("Kursiv/Fett"));
    EXPECT_EQ(tab->preview()->headFont().family(), QStringLiteral("Liberation Sans")) << "headings untouched";
}

TEST_F(GridLook, ASizeThatIsNoNumberIsReportedAndTheDialogStillOpens)
{
    load();
    type(QStringLiteral("edtFontSize_0"), QStringLiteral("klein"));
    // Both answers are queued up front because a single click first reports the unreadable size
    // and then opens the font dialog. The 10 in the size box afterwards proves that the second
    // step was reached.
    ui->answerMessage(ui::Ok, QStringLiteral("Fehler in Funktion InitFontReq Error: "));
    ui->answerFont(font(QStringLiteral("MS Sans Serif"), 10, false, false));
    tab->cmdSelectFont_Click(0);
    EXPECT_EQ(text(QStringLiteral("edtFontSize_0")), QStringLiteral("10"));
}

TEST_F(GridLook, ColourButtonsChangeThePreviewAtOnceExceptForTheMarkedRow)
{
    load();
    const QColor odd = tab->preview()->backColorOdd();
    const QColor selected = tab->preview()->styleSet(QStringLiteral("SelectedRow")).backColor;

    ui->answerColor(QColor(10, 20, 30));
    tab->cmdSelectColor2_Click(10);
    EXPECT_EQ(tab->preview()->backColorEven(), QColor(10, 20, 30));
    EXPECT_EQ(tab->colorField(10)->number(), 10 + 20 * 256 + 30 * 65536);

    ui->answerColor(QColor(0, 255, 0));
    tab->cmdSelectColor2_Click(4);
    // The field takes the new colour, but the preview keeps the old one for the selected row; a
    // grid laid out after saving does show it.
    EXPECT_EQ(tab->colorField(4)->number(), 0x00FF00);
    EXPECT_EQ(tab->preview()->styleSet(QStringLiteral("SelectedRow")).backColor, selected);

    ui->answerColor(std::nullopt);
    tab->cmdSelectColor2_Click(11);
    EXPECT_EQ(tab->colorField(11)->number(), 0xC0C0FF);
    EXPECT_EQ(tab->preview()->backColorOdd(), odd);
}

TEST_F(GridLook, TheEffectComboStartsUnchosenAndWithoutAChoiceTheStoredEffectStays)
{
    store(QStringLiteral("HeadFont3D"), QStringLiteral("1"));
    QPointer<frmPrefsGrundeinst> dialog = new frmPrefsGrundeinst;
    auto *combo = dialog->findChild<widgets::DataCombo *>(QStringLiteral("cboFont3D"));
    EXPECT_EQ(combo->text(), QStringLiteral("Bitte Modus auswählen!"));
    // The combo shows its prompt even though effect 1 is stored, so the preview is the only place
    // here where the stored effect is visible.
    EXPECT_EQ(dialog->gridLookTab()->preview()->headFont3D(), 1);
    emit combo->activated(4);
    EXPECT_EQ(dialog->gridLookTab()->preview()->headFont3D(), 4);
    delete dialog.data();
    EXPECT_EQ(stored(QStringLiteral("HeadFont3D")), QStringLiteral("1")) << "closing does not save";

    dialog = new frmPrefsGrundeinst;
    // Saving with the combo untouched must keep the stored 1 rather than write an empty or default
    // effect.
    dialog->ActiveBar1_ToolClick(20002);
    EXPECT_EQ(stored(QStringLiteral("HeadFont3D")), QStringLiteral("1"));
    delete dialog.data();
}

TEST_F(GridLook, AStoredColourThatIsNoNumberStopsTheLoadStep)
{
    // The even colour is read before the odd one, so the load has already put 12345 into field 10
    // when "hellrot" makes it throw. Reordering the reads would break the check on that field.
    store(QStringLiteral("BackColorEven"), QStringLiteral("12345"));
    store(QStringLiteral("BackColorOdd"), QStringLiteral("hellrot"));
    tab = std::make_unique<GridLookTab>();
    EXPECT_THROW(tab->InitSheetAnzeige(), AppError);
    EXPECT_EQ(tab->colorField(10)->number(), 12345) << "what was read before stays";

    ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsGrundeinst - Form_Load"));
    // Inside the dialog the same failure does not escape the constructor; it is reported once,
    // with the failing step as its message.
    QPointer<frmPrefsGrundeinst> dialog = new frmPrefsGrundeinst;
    ASSERT_EQ(ui->errors().size(), 1u);
    EXPECT_EQ(ui->errors()[0].message, QStringLiteral("InitSheetAnzeige"));
    delete dialog.data();
}

} // namespace

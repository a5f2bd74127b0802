/*
 * Drives the list printing settings dialog, and the window list that opens it, the way a user
 * would, and checks what ends up in the settings store. A test plants keys, opens the dialog,
 * works controls found by object name and reads the keys back. Message boxes and the font and
 * colour dialogs are scripted, so their answers have to be queued before the call that raises
 * them. Tool 20001 cancels, 20002 saves and keeps the window open, 20003 saves and closes. The
 * last two tests do without the fixture and host both settings dialogs in an MDI area.
 */
#include "gui/listprint.h"
#include "gui/windowlist.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "shell/frmPrefsGrundeinst.h"
#include "shell/frmPrefsListendruck.h"
#include "shell/settingsdialogs.h"
#include "shell/settingsfields.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The section holds the dialog's own keys, its stored position, and the header and footer texts
// that a save here has to leave alone.
const QString kSection = QStringLiteral("Listendruck");

// The marker returned for a missing key is a text that no test stores, so a test can prove that a
// refused or cancelled save wrote nothing by comparing with it.
QString stored(const QString &key, const QString &absent = QStringLiteral("<absent>"))
{
    return storedSetting(kSection, key, absent);
}

// Goes straight to the store, past the dialog, so a test can plant texts the controls would not
// write themselves, such as "nein" for the grid or "9.5" for a size.
void store(const QString &key, const QString &value)
{
    storeSetting(kSection, key, value);
}

// Googletest calls TearDown before it destroys the members, so the window goes while the folder
// and the scripted dialogs still exist. The window is held by a QPointer because closing may
// delete it: the pointer then turns null instead of dangling.
class ListPrintingDialog : public ::testing::Test {
protected:
    // Overwrites the tracked pointer, and TearDown deletes just the window opened last. A test
    // that opens several in a loop therefore deletes each one before it opens the next.
    void open()
    {
        window = new frmPrefsListendruck;
        window->show();
    }
    // Deleting a null pointer does nothing, so a window that has already deleted itself needs no
    // special case.
    void TearDown() override { delete window.data(); }

    // ASSERT macros need a function returning void, so this uses EXPECT and falls back to an empty
    // text: the missing name is reported and the test runs on.
    QString text(const QString &name) const
    {
        auto *edit = window->findChild<QLineEdit *>(name);
        EXPECT_NE(edit, nullptr) << name.toStdString();
        return edit ? edit->text() : QString();
    }
    // A failed ASSERT leaves just this helper, not the calling test. The text is set in one go,
    // without single key presses.
    void type(const QString &name, const QString &value)
    {
        auto *edit = window->findChild<QLineEdit *>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setText(value);
    }
    QRadioButton *option(const QString &name) const { return window->findChild<QRadioButton *>(name); }
    // The fallback -1 matches none of the colours the tests expect, so a missing field fails the
    // comparison too.
    qint64 colour(const QString &name) const
    {
        auto *field = window->findChild<ColorField *>(name);
        EXPECT_NE(field, nullptr) << name.toStdString();
        return field ? field->number() : -1;
    }
    // The two buttons of a row are told apart by object name, "up" or "down", inside that row's
    // container. Row 104 has no such container, so this works for 100 to 103.
    void arrow(int row, const char *direction)
    {
        auto *arrows = window->findChild<QWidget *>(QStringLiteral("udFontSize_%1").arg(row));
        ASSERT_NE(arrows, nullptr);
        arrows->findChild<QToolButton *>(QString::fromLatin1(direction))->click();
    }

    TempFolder folder;
    ScriptedUiGuard ui;
    QPointer<frmPrefsListendruck> window;
};

// The texts are UTF-8, and keys such as "Auflösung" must be converted with fromUtf8. One test
// reuses the pair differently: there the first part is a stored text and the second the option
// button expected for it.
struct KeyValue {
    const char *key;
    const char *value;
};

// What a first save from an empty store writes, in the dialog's order.
const KeyValue kDefaults[] = {{"Footer Fontname", "Arial"},
                              {"Footer FontSize", "12"},
                              {"Footer FontArt", "Standart"},
                              {"Gruppen Fontname", "Arial"},
                              {"Gruppen FontSize", "10"},
                              {"Gruppen FontArt", "Standart"},
                              {"Gruppenueberschrift Fontname", "Arial"},
                              {"Gruppenueberschrift FontSize", "10"},
                              {"Gruppenueberschrift FontArt", "Standart"},
                              {"Listen Fontname Klein", "Arial"},
                              {"Listen FontSize Klein", "10"},
                              {"Listen FontArt Klein", "Standart"},
                              {"Listen Fontname Groß", "Arial"},
                              {"Listen FontSize Groß", "10"},
                              {"Listen FontArt Groß", "Standart"},
                              {"Color Gruppe", "0"},
                              {"Color Listenkopf", "0"},
                              {"Auflösung", "Sek"},
                              {"Gitter", "0"}};

// Checks three stages in a row: the boxes filled from built-in values, the keys after a save, and
// the settings as PRJ_GetListSettings reads them. The last stage catches a key name or number
// format on which the dialog and the printing side disagree.
TEST_F(ListPrintingDialog, FirstOpeningShowsDefaultsAndASaveWritesThem)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Listendruck Einstellungen"));
    for (int row : {100, 101, 102, 103, 104}) {
        EXPECT_EQ(text(QStringLiteral("edtFontname_%1").arg(row)), QStringLiteral("Arial"));
        EXPECT_EQ(text(QStringLiteral("edtArt_%1").arg(row)), QStringLiteral("Standart"));
    }
    EXPECT_EQ(text(QStringLiteral("edtGroesse_100")), QStringLiteral("12"));
    EXPECT_EQ(text(QStringLiteral("edtGroesse_103")), QStringLiteral("10"));
    EXPECT_EQ(colour(QStringLiteral("Shape1")), 0);
    EXPECT_EQ(colour(QStringLiteral("Shape2")), 0);
    EXPECT_TRUE(option(QStringLiteral("optGitterNein"))->isChecked());
    EXPECT_TRUE(option(QStringLiteral("optSekunden"))->isChecked());
    // Row 104 is hidden from the user, yet its boxes are filled and its three keys ("Listen ...
    // Groß") are written by the save below.
    EXPECT_FALSE(window->findChild<QLineEdit *>(QStringLiteral("edtFontname_104"))->isVisibleTo(window));

    window->ActiveBar1_ToolClick(20002);
    for (const KeyValue &kv : kDefaults)
        EXPECT_EQ(stored(QString::fromUtf8(kv.key)), QString::fromUtf8(kv.value)) << kv.key;
    EXPECT_FALSE(window.isNull()) << "saving by the menu leaves the window open";

    // The printers read what was written.
    ListendruckEinstellungen s;
    PRJ_GetListSettings(s);
    EXPECT_EQ(s.FooterFontname, QStringLiteral("Arial"));
    EXPECT_EQ(s.FooterFontSize, 12);
    EXPECT_EQ(s.GruppenueberschriftFontSize, 10);
    EXPECT_FALSE(s.Gitter);
}

// Saves without any edit, so a text that changes was altered by loading or writing alone. The one
// fractional size, "9,5", belongs to the column headings, the row that keeps fractions; on another
// row it would come back rounded.
TEST_F(ListPrintingDialog, EveryKeyRoundTripsUnchanged)
{
    const KeyValue values[] = {{"Footer Fontname", "Times New Roman"},
                               {"Footer FontSize", "14"},
                               {"Footer FontArt", "Fett"},
                               {"Gruppen Fontname", "Courier New"},
                               {"Gruppen FontSize", "11"},
                               {"Gruppen FontArt", "Kursiv"},
                               {"Gruppenueberschrift Fontname", "Liberation Sans"},
                               {"Gruppenueberschrift FontSize", "9,5"},
                               {"Gruppenueberschrift FontArt", "Kursiv/Fett"},
                               {"Listen Fontname Klein", "Verdana"},
                               {"Listen FontSize Klein", "8"},
                               {"Listen FontArt Klein", "Standart"},
                               {"Listen Fontname Groß", "Tahoma"},
                               {"Listen FontSize Groß", "16"},
                               {"Listen FontArt Groß", "Fett"},
                               {"Color Gruppe", "16711680"},
                               {"Color Listenkopf", "32768"},
                               {"Auflösung", "HundSek"},
                               {"Gitter", "-1"}};
    for (const KeyValue &kv : values)
        store(QString::fromUtf8(kv.key), QString::fromUtf8(kv.value));
    open();
    EXPECT_TRUE(option(QStringLiteral("optGitterJa"))->isChecked());
    EXPECT_TRUE(option(QStringLiteral("optHundertstel"))->isChecked());
    EXPECT_EQ(colour(QStringLiteral("Shape1")), 16711680);

    window->findChild<QPushButton *>(QStringLiteral("cmdBeenden"))->click();
    // The null test has to come first: closing may already have deleted the window, and a deleted
    // window counts as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    for (const KeyValue &kv : values)
        EXPECT_EQ(stored(QString::fromUtf8(kv.key)), QString::fromUtf8(kv.value)) << kv.key;
}

// Settings that do not reach the file are not taken as saved: "Beenden"
// says so and why, the dialog stays open with them, and the lists go on with
// what the file holds.
TEST_F(ListPrintingDialog, SettingsThatDidNotReachTheFileKeepTheDialogOpen)
{
    store(QStringLiteral("Gruppen Fontname"), QStringLiteral("Tahoma"));
    open();
    type(QStringLiteral("edtFontname_101"), QStringLiteral("Liberation Serif"));
    // The returned number tells which check failed: 1 for the message or its reason, 2 for a
    // window that closed, 3 for a stored value that changed, 0 when all three held.
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        ui->answerMessage(ui::Ok, QStringLiteral("Die Einstellungen wurden nicht gespeichert!"));
        window->findChild<QPushButton *>(QStringLiteral("cmdBeenden"))->click();
        // The order of the two conditions matters. A used answer shows that the message box did
        // appear, so back() is not asked of an empty list.
        if (!ui->allAnswersUsed() || !ui->shown().back().text.contains(way.reason))
            return 1;
        if (window.isNull() || !window->isVisible())
            return 2;
        return stored(QStringLiteral("Gruppen Fontname")) == QStringLiteral("Tahoma") ? 0 : 3;
    });
}

// Needs two windows in turn. The first is edited, saved and closed by 20003; the second is filled
// from the store alone, which proves that the edits survived the window.
TEST_F(ListPrintingDialog, EditedControlsAreStoredAndShownAgain)
{
    open();
    type(QStringLiteral("edtFontname_101"), QStringLiteral("Liberation Serif"));
    type(QStringLiteral("edtGroesse_101"), QStringLiteral("13"));
    type(QStringLiteral("edtArt_101"), QStringLiteral("Kursiv"));
    option(QStringLiteral("optGitterJa"))->setChecked(true);
    option(QStringLiteral("optZehntel"))->setChecked(true);
    // Colours are stored as red + 256 * green + 65536 * blue. Pure blue is thus 255 * 65536 =
    // 16711680, the text expected under "Color Listenkopf". Index 6 belongs to that colour and
    // Shape2, index 5 to "Color Gruppe" and Shape1.
    ui->answerColor(QColor(0, 0, 255));
    window->cmdSelect_Click(6);
    window->ActiveBar1_ToolClick(20003);
    EXPECT_EQ(stored(QStringLiteral("Color Listenkopf")), QStringLiteral("16711680"));

    open();
    EXPECT_EQ(text(QStringLiteral("edtFontname_101")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(text(QStringLiteral("edtGroesse_101")), QStringLiteral("13"));
    EXPECT_EQ(text(QStringLiteral("edtArt_101")), QStringLiteral("Kursiv"));
    EXPECT_TRUE(option(QStringLiteral("optGitterJa"))->isChecked());
    EXPECT_TRUE(option(QStringLiteral("optZehntel"))->isChecked());
    EXPECT_EQ(colour(QStringLiteral("Shape2")), 16711680);
}

// Halves are rounded to the even neighbour: 10,5 gives 10 and 12,5 gives 12, while 11,5 gives 12
// and 9.5 gives 10. Plain rounding up would fail on the first two. "9.5" also shows that a point
// is accepted as the decimal sign. Row 102 keeps its 10,5.
TEST_F(ListPrintingDialog, StoredSizesShowWholeExceptForTheColumnHeadings)
{
    struct Case {
        const char *key;
        int row;
        const char *storedSize;
        const char *shown;
    } cases[] = {{"Footer FontSize", 100, "10,5", "10"},
                 {"Gruppen FontSize", 101, "11,5", "12"},
                 {"Gruppenueberschrift FontSize", 102, "10,5", "10,5"},
                 {"Listen FontSize Klein", 103, "9.5", "10"},
                 {"Listen FontSize Groß", 104, "12,5", "12"}};
    for (const Case &c : cases)
        store(QString::fromUtf8(c.key), QString::fromLatin1(c.storedSize));
    open();
    for (const Case &c : cases)
        EXPECT_EQ(text(QStringLiteral("edtGroesse_%1").arg(c.row)), QString::fromLatin1(c.shown)) << c.key;
    // A save writes what the boxes show, so the footer's stored "10,5" becomes "10" without any
    // edit.
    window->ActiveBar1_ToolClick(20002);
    for (const Case &c : cases)
        EXPECT_EQ(stored(QString::fromUtf8(c.key)), QString::fromLatin1(c.shown)) << c.key;
}

// For the grid, "-1", "True" and "1" count as yes; "0", "nein" and a missing key count as no. The
// resolution is compared with exact case: "millsek" is not "MillSek" and falls back to seconds, as
// the unknown "Minuten" does.
TEST_F(ListPrintingDialog, GridLineAndResolutionChoicesFromStoredTexts)
{
    struct Case {
        const char *gitter; // nullptr: absent
        const char *expectedOption;
    } gridCases[] = {{"-1", "optGitterJa"},  {"True", "optGitterJa"},   {"1", "optGitterJa"},
                     {"0", "optGitterNein"}, {"nein", "optGitterNein"}, {nullptr, "optGitterNein"}};
    for (const Case &c : gridCases) {
        // Clears what the previous round stored; without this the last case would find "nein"
        // instead of a missing key.
        settings::DeleteSetting(appTitle(), kSection, QStringLiteral("Gitter"));
        if (c.gitter)
            store(QStringLiteral("Gitter"), QString::fromLatin1(c.gitter));
        open();
        EXPECT_TRUE(option(QString::fromLatin1(c.expectedOption))->isChecked()) << (c.gitter ? c.gitter : "absent");
        delete window.data();
    }
    const KeyValue resolutionCases[] = {{"MillSek", "optTausendstel"}, {"HundSek", "optHundertstel"},
                                        {"ZehnSek", "optZehntel"},     {"Sek", "optSekunden"},
                                        {"millsek", "optSekunden"},    {"Minuten", "optSekunden"}};
    for (const KeyValue &c : resolutionCases) {
        store(QStringLiteral("Auflösung"), QString::fromLatin1(c.key));
        open();
        EXPECT_TRUE(option(QString::fromLatin1(c.value))->isChecked()) << c.key;
        delete window.data();
    }
}

// The dialog must not write back texts it found when it opened. Both keys are changed while the
// window is open, and the save has to leave the newer values standing.
TEST_F(ListPrintingDialog, AHeaderChosenMeanwhileElsewhereIsNotUndone)
{
    store(QStringLiteral("Headertext"), QStringLiteral("Stadtlauf 2024"));
    store(QStringLiteral("Footertext"), QStringLiteral("Fuß alt"));
    open();
    // The events window makes another event current while this window is open.
    store(QStringLiteral("Headertext"), QStringLiteral("Herbstlauf 2024"));
    store(QStringLiteral("Footertext"), QStringLiteral("Fuß neu"));
    window->ActiveBar1_ToolClick(20003);
    EXPECT_EQ(stored(QStringLiteral("Headertext")), QStringLiteral("Herbstlauf 2024"));
    EXPECT_EQ(stored(QStringLiteral("Footertext")), QStringLiteral("Fuß neu"));
}

// Covers a cancelled choice, then one with both styles set, then one with neither. A cancel must
// leave name, size and style as they were, including the fraction in 10,5.
TEST_F(ListPrintingDialog, FontDialogTakesTheChoiceAndCancelChangesNothing)
{
    store(QStringLiteral("Gruppenueberschrift FontSize"), QStringLiteral("10,5"));
    store(QStringLiteral("Gruppenueberschrift FontArt"), QStringLiteral("Fett"));
    open();

    ui->answerFont(std::nullopt);
    window->cmdSelect_Click(102);
    EXPECT_EQ(ui->shown().back().text, QStringLiteral("Arial")) << "preset with the row's font";
    EXPECT_EQ(text(QStringLiteral("edtFontname_102")), QStringLiteral("Arial"));
    EXPECT_EQ(text(QStringLiteral("edtGroesse_102")), QStringLiteral("10,5"));
    EXPECT_EQ(text(QStringLiteral("edtArt_102")), QStringLiteral("Fett"));

    ui::FontChoice chosen;
    chosen.name = QStringLiteral("Liberation Mono");
    // The box gets the size with a decimal comma: 9.75 becomes "9,75", and 11 further down becomes
    // "11" without decimals. Row 100 takes the fraction here, because the rounding to whole sizes
    // belongs to loading from the store.
    chosen.size = 9.75;
    chosen.bold = true;
    chosen.italic = true;
    ui->answerFont(chosen);
    window->cmdSelect_Click(100);
    EXPECT_EQ(text(QStringLiteral("edtFontname_100")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(text(QStringLiteral("edtGroesse_100")), QStringLiteral("9,75"));
    EXPECT_EQ(text(QStringLiteral("edtArt_100")), QStringLiteral("Kursiv/Fett"));

    chosen.bold = false;
    chosen.italic = false;
    chosen.size = 11;
    ui->answerFont(chosen);
    window->cmdSelect_Click(103);
    EXPECT_EQ(text(QStringLiteral("edtGroesse_103")), QStringLiteral("11"));
    EXPECT_EQ(text(QStringLiteral("edtArt_103")), QStringLiteral("Standart"));
}

// The same bad text is treated in two ways. The font dialog reports it and leaves the box alone; a
// save refuses it outright.
TEST_F(ListPrintingDialog, ASizeThatIsNoNumberIsReportedAtTheFontDialogAndRefusedOnSave)
{
    open();
    type(QStringLiteral("edtGroesse_101"), QStringLiteral("zehn"));
    // Two answers are queued because the unreadable size is reported and the font dialog is still
    // shown.
    ui->answerMessage(ui::Ok, QStringLiteral("Fehler in Funktion InitFontReq Error: "));
    ui->answerFont(std::nullopt);
    window->cmdSelect_Click(101);
    EXPECT_EQ(text(QStringLiteral("edtGroesse_101")), QStringLiteral("zehn"));

    // Both saving tools must refuse. The footer name is valid and comes first in the writing
    // order, so its absence proves that the sizes are checked before the first key is written.
    for (int tool : {20002, 20003}) {
        ui->answerMessage(ui::Ok, QStringLiteral("keine Zahl"));
        window->ActiveBar1_ToolClick(tool);
        EXPECT_EQ(stored(QStringLiteral("Gruppen FontSize")), QStringLiteral("<absent>"));
        EXPECT_EQ(stored(QStringLiteral("Footer Fontname")), QStringLiteral("<absent>")) << "nothing is written";
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible()) << "a refused save keeps the window open";
    }
    // An emptied size box is refused like a word; it does not fall back to a default size.
    type(QStringLiteral("edtGroesse_101"), QString());
    ui->answerMessage(ui::Ok, QStringLiteral("keine Zahl"));
    window->ActiveBar1_ToolClick(20002);
    EXPECT_EQ(stored(QStringLiteral("Gruppen FontSize")), QStringLiteral("<absent>"));

    type(QStringLiteral("edtGroesse_101"), QStringLiteral("10"));
    window->ActiveBar1_ToolClick(20002);
    EXPECT_EQ(stored(QStringLiteral("Gruppen FontSize")), QStringLiteral("10"));
}

// Works on both sides of the colour conversion. The stored 255 is pure red and has to reach the
// colour dialog as such, and the chosen green comes back as 128 * 256 = 32768. Shape2 must not
// move when Shape1 is set.
TEST_F(ListPrintingDialog, ColourDialogTakesTheChoiceAndCancelKeepsTheColour)
{
    store(QStringLiteral("Color Gruppe"), QStringLiteral("255"));
    open();
    ui->answerColor(std::nullopt);
    window->cmdSelect_Click(5);
    EXPECT_EQ(ui->shown().back().text, QColor(255, 0, 0).name()) << "preset with the bar's colour";
    EXPECT_EQ(colour(QStringLiteral("Shape1")), 255);

    ui->answerColor(QColor(0, 128, 0));
    window->cmdSelect_Click(5);
    EXPECT_EQ(colour(QStringLiteral("Shape1")), 32768);
    EXPECT_EQ(colour(QStringLiteral("Shape2")), 0);
}

// A step adds or takes 1 and keeps a fraction: 12 becomes 13, 10 becomes 8 after two steps down,
// 10,5 becomes 11,5. A text that is no number stays as typed. The hidden row 104 has no arrows.
TEST_F(ListPrintingDialog, ArrowsStepTheSizeByOne)
{
    store(QStringLiteral("Gruppenueberschrift FontSize"), QStringLiteral("10,5"));
    open();
    arrow(100, "up");
    EXPECT_EQ(text(QStringLiteral("edtGroesse_100")), QStringLiteral("13"));
    arrow(101, "down");
    arrow(101, "down");
    EXPECT_EQ(text(QStringLiteral("edtGroesse_101")), QStringLiteral("8"));
    arrow(102, "up");
    EXPECT_EQ(text(QStringLiteral("edtGroesse_102")), QStringLiteral("11,5"));
    type(QStringLiteral("edtGroesse_103"), QStringLiteral("groß"));
    arrow(103, "up");
    EXPECT_EQ(text(QStringLiteral("edtGroesse_103")), QStringLiteral("groß"));
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("udFontSize_104")), nullptr);
}

TEST_F(ListPrintingDialog, CancelWritesNothingButThePosition)
{
    open();
    type(QStringLiteral("edtFontname_100"), QStringLiteral("Verdana"));
    window->move(150, 75);
    // The numbers below depend on the window really being at this place, so the test stops if the
    // move did not take effect. Positions are stored at 15 units a pixel: 150 * 15 = 2250 and 75 *
    // 15 = 1125.
    ASSERT_EQ(window->x(), 150);
    window->ActiveBar1_ToolClick(20001);
    EXPECT_EQ(stored(QStringLiteral("Footer Fontname")), QStringLiteral("<absent>"));
    EXPECT_EQ(stored(QStringLiteral("Form Left")), QStringLiteral("2250"));
    EXPECT_EQ(stored(QStringLiteral("Form Top")), QStringLiteral("1125"));
}

TEST_F(ListPrintingDialog, UnknownToolIsReported)
{
    open();
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    window->ActiveBar1_ToolClick(20004);
    EXPECT_EQ(stored(QStringLiteral("Footer Fontname")), QStringLiteral("<absent>"));
}

// Follows both dialogs from their entry in the window list to the close. The first of an entry's
// ids names the window's tool in the window band, which has to appear when the window is shown and
// vanish when it is closed.
TEST(SettingsWindows, OpenThroughTheWindowListAtTheirStoredPosition)
{
    TempFolder folder;
    ScriptedUiGuard ui;
    const auto entries = settingsWindows();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ids, (std::vector<int>{30011, 4}));
    EXPECT_EQ(entries[1].ids, (std::vector<int>{30020, 6}));

    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    menu::CommandBar bar;
    // The host is kept outside this test as pointers to two local objects, so it has to be reset
    // before they go out of scope.
    setWindowHost(&area, &bar);
    store(QStringLiteral("Form Left"), QStringLiteral("1500"));
    store(QStringLiteral("Form Top"), QStringLiteral("600"));

    struct Case {
        size_t entry;
        const char *className;
        const char *caption;
    } cases[] = {{0, "frmPrefsListendruck", "Listendruck Einstellungen"},
                 {1, "frmPrefsGrundeinst", "Grundeinstellungen"}};
    for (const Case &c : cases) {
        QPointer<QWidget> window = entries[c.entry].factory();
        ASSERT_TRUE(window);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
        PRJ_ShowDialogWindow(entries[c.entry].ids[0], window);
        auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        ASSERT_NE(sub, nullptr);
        // Fixed border, no maximise button.
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint) << c.className;
        EXPECT_TRUE(sub->windowFlags() & Qt::MSWindowsFixedSizeDialogHint) << c.className;
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint) << c.className;
        // A position was stored for the list printing dialog alone: 1500 / 15 = 100 and 600 / 15 =
        // 40. The other dialog has none to restore, so its place is not checked.
        if (c.entry == 0) {
            EXPECT_EQ(sub->pos(), QPoint(100, 40));
        }
        ASSERT_NE(bar.band(kWindowBand)->tool(entries[c.entry].ids[0]), nullptr);
        EXPECT_EQ(bar.band(kWindowBand)->tool(entries[c.entry].ids[0])->caption, QString::fromUtf8(c.caption));

        // Closing has to store the place of the frame in the workspace: 30 * 15 = 450 and 20 * 15
        // = 300, checked after the loop with one coordinate from each dialog.
        sub->move(30, 20);
        window->close();
        EXPECT_EQ(bar.band(kWindowBand)->tool(entries[c.entry].ids[0]), nullptr);
        delete window.data();
    }
    EXPECT_EQ(stored(QStringLiteral("Form Left")), QStringLiteral("450"));
    EXPECT_EQ(settings::GetSetting(appTitle(), QStringLiteral("Grundeinst"), QStringLiteral("Form Top")),
              QStringLiteral("300"));
    setWindowHost(nullptr, nullptr);
}

// Runs six ways of closing on both dialogs. Afterwards the dialog and the MDI frame around it must
// be gone, since a frame left behind would stay in the workspace as an empty window.
TEST(SettingsWindows, EveryWayOfClosingLeavesNoFrameInTheWorkspace)
{
    TempFolder folder;
    ScriptedUiGuard ui;
    RaceDayFixture file;
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    // A widget gets the keyboard focus only in an active window, and the Esc case below sets the
    // focus to an edit box.
    QApplication::setActiveWindow(&area);
    menu::CommandBar bar;
    setWindowHost(&area, &bar);

    // std::function lets plain lambdas and the ones made by tool(), which carry an id, stand in
    // one table.
    struct Way {
        const char *name;
        std::function<void(QWidget *)> close;
    };
    // The inner lambda copies the id, because it is called long after this outer call has
    // returned.
    const auto tool = [](int id) {
        return [id](QWidget *w) { w->findChild<menu::CommandBar *>(QStringLiteral("ActiveBar1"))->click(id); };
    };
    const Way ways[] = {
        {"\"&Beenden\"", [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdBeenden"))->click(); }},
        {"\"&Abbrechen\"", [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdAbbruch"))->click(); }},
        {"Esc",
         [](QWidget *w) {
             // Sends the key to an edit box and not to the dialog, so Esc has to work while the
             // user is typing in a field.
             QLineEdit *box = w->findChildren<QLineEdit *>().constFirst();
             box->setFocus();
             QTest::keyClick(box, Qt::Key_Escape);
         }},
        {"menu \"&Abbrechen\"", tool(20001)},
        {"menu \"&Ende\"", tool(20003)},
        {"the frame's close box", [](QWidget *w) { qobject_cast<QMdiSubWindow *>(w->parentWidget())->close(); }},
    };
    for (const WindowEntry &entry : settingsWindows()) {
        for (const Way &way : ways) {
            QPointer<QWidget> window = entry.factory();
            SCOPED_TRACE(std::string(window->metaObject()->className()) + " by " + way.name);
            PRJ_ShowDialogWindow(entry.ids[0], window);
            ASSERT_EQ(area.subWindowList().size(), 1);
            way.close(window);
            // Deletions requested with deleteLater wait for the event loop, which does not run
            // here. They are carried out by hand, or the checks below would still find the window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull());
            EXPECT_TRUE(area.subWindowList().isEmpty());
            // Removes a frame that failed the check, so that the next round starts empty and its
            // count of one stays meaningful. subWindowList returns a copy, so deleting during the
            // loop is harmless to the iteration.
            for (QMdiSubWindow *left : area.subWindowList())
                delete left;
        }
    }
    setWindowHost(nullptr, nullptr);
}

} // namespace

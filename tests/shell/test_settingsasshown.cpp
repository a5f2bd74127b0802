/*
 * Turns the settings into text, saves the basic and the list print settings windows, then turns
 * the settings into text again and compares. readings() builds the named readers and readAll()
 * runs them in order, so equal indexes in two runs belong to the same reader and a mismatch is
 * reported under its name. The windows and the readers meet only in the settings store, which is
 * why the store has to be replaced before the first reading is taken. The second test runs the
 * same readers with nothing saved and holds three of them against fixed texts.
 */
#include "core/lastuser.h"
#include "core/listfilesettings.h"
#include "core/printsettings.h"
#include "core/timetext.h"
#include "gui/gridlook.h"
#include "gui/listprint.h"
#include "online/layoutupload.h"
#include "platform/widgets/DataGrid.h"
#include "raceday/frmZeitSchnelleingabe.h"
#include "shell/frmPrefsGrundeinst.h"
#include "shell/frmPrefsListendruck.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A setting the user never saved is read everywhere as the settings windows
// show it: saving those windows untouched changes nothing any reader makes of
// the settings.

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Bold is the only style that reaches the text: a bold Arial of 9.5 points gives "Arial 9.5 fett",
// while a change to italic alone would go unnoticed. A font sized in pixels shows -1, as Qt has no
// point size for it.
QString fontText(const QFont &font)
{
    return font.family() + QLatin1Char(' ') + QString::number(font.pointSizeF()) +
           (font.bold() ? QStringLiteral(" fett") : QString());
}

// What one reader makes of the settings, in words a failure shows.
struct Reading {
    const char *name;
    // Runs once before and once after the save, so it has to fetch its settings anew on each call
    // and leave nothing behind that alters the next one.
    std::function<QString()> read;
};

class SettingsAsShown : public ::testing::Test {
protected:
    // The order matters: the fresh store test picks the entries at 0, 3 and 4 by position. A new
    // reader belongs at the end, or those indexes must move with it.
    std::vector<Reading> readings()
    {
        return {
            {"quick time entry: the milliseconds box",
             [this] {
                 auto *w = new frmZeitSchnelleingabe;
                 PRJ_ShowDialogWindow(80030, w);
                 const QLineEdit *box = control<QLineEdit>(w, QStringLiteral("edtMillSek"));
                 // The text is copied here, before the button closes the window that owns the box.
                 // The prefix makes a switch between read-only and editable count as a difference
                 // even when the digits stay the same.
                 const QString shown = box->isReadOnly() ? QStringLiteral("gesperrt ") + box->text()
                                                         : QStringLiteral("offen ") + box->text();
                 press(w, QStringLiteral("cmdBeenden"));
                 QCoreApplication::processEvents();
                 return shown;
             }},
            {"places: 1.5 s reduced for ties",
             [] { return QString::number(millSekToUnit(1500, rankingResolution())); }},
            {"lists: a time's text", [] { return timeText(QVariant(83456), listResolution()); }},
            {"current event", [] { return QString::number(currentEventKey()); }},
            {"certificate layouts upload: its event",
             [] {
                 // No event is a regular result here and becomes "keine", the text the fresh store
                 // test expects although the race day's database holds an event.
                 const std::optional<LayoutUploadEvent> event = layoutUploadEvent();
                 return event ? event->name : QStringLiteral("keine");
             }},
            {"HTML pages: text, page, heading and table colours",
             [] {
                 QStringList colours;
                 for (const QString &key :
                      {kTextColourKeyName, kPageColourKeyName, kTableHeadColourKeyName, kTableColourKeyName})
                     colours << QString::number(htmlColourSetting(key));
                 return colours.join(u' ');
             }},
            {"HTML pages: style sheet", [] { return yesNo(htmlStyleSheetSetting()); }},
            {"HTML and CSV files: shown afterwards, with",
             [] {
                 return yesNo(showListFileSetting(kHtmlListsSection)) + listFileViewerSetting(kHtmlListsSection) +
                        yesNo(showListFileSetting(kCsvListsSection)) + listFileViewerSetting(kCsvListsSection);
             }},
            {"CSV files: separator and heading",
             [] { return csvFieldSeparatorSetting() + yesNo(csvHeadingSetting()); }},
            {"fees: currency", [] { return currencySetting(); }},
            {"split times shown", [] { return QString::number(splitTimeCount()); }},
            {"scoring basis gross", [] { return yesNo(PRJ_IsBruttoWertung()); }},
            {"compaction at every start", [] { return yesNo(autoCompactSetting()); }},
            {"database files", [] { return databasePathSetting() + QLatin1Char('|') + seriesDatabasePath(); }},
            {"printed lists: fonts, colours and grid",
             [] {
                 ListendruckEinstellungen s;
                 PRJ_GetListSettings(s);
                 // The separator keeps an empty field in its place, so a value that moves from one
                 // field to its neighbour still changes the text.
                 return QStringList{s.FooterFontname,
                                    QString::number(s.FooterFontSize),
                                    s.FooterFontArt,
                                    s.GruppenFontname,
                                    QString::number(s.GruppenFontSize),
                                    s.GruppenFontArt,
                                    s.GruppenueberschriftFontname,
                                    QString::number(s.GruppenueberschriftFontSize),
                                    s.GruppenueberschriftFontArt,
                                    s.ListenFontnameKlein,
                                    QString::number(s.ListenFontSizeKlein),
                                    s.ListenFontArtKlein,
                                    s.ColorListenkopf,
                                    QString::number(s.ColorGruppe),
                                    yesNo(s.Gitter)}
                     .join(u'|');
             }},
            {"data grids: fonts and colours",
             [] {
                 // A new grid for each reading, so no look from an earlier call can remain in it;
                 // what the getters return afterwards is the result of this one layout call.
                 widgets::DataGrid grid;
                 PU_SetGridLayout(grid);
                 return QStringList{
                     fontText(grid.headFont()), fontText(grid.cellFont()),   QString::number(grid.headFont3D()),
                     grid.backColor().name(),   grid.backColorEven().name(), grid.backColorOdd().name(),
                     grid.foreColor().name()}
                     .join(u'|');
             }},
        };
    }

    static std::vector<QString> readAll(const std::vector<Reading> &readings)
    {
        std::vector<QString> values;
        for (const Reading &r : readings)
            values.push_back(r.read());
        return values;
    }

    // Both settings windows opened and saved without a change, as a user who
    // only looks does with "&Speichern".
    void saveBothWindowsUntouched()
    {
        // Clicking 20002 saves but leaves the window open, so the delete is what ends it. The
        // basic settings are saved and gone before the list settings window is built, so the two
        // are never open together.
        auto *basic = new frmPrefsGrundeinst;
        basic->show();
        basic->ActiveBar1_ToolClick(20002);
        delete basic;
        auto *lists = new frmPrefsListendruck;
        lists->show();
        lists->ActiveBar1_ToolClick(20002);
        delete lists;
    }

    // Members are built from top to bottom and destroyed in reverse, so this order is part of the
    // setup: the store has to follow the race day, and the host goes before the store and the
    // database.
    ScriptedUiGuard ui;
    RaceDayFixture race; // event 1 "Stadtlauf" exists
    TempFolder store;    // made after the race day: a store without any key
    WindowHost host;
};

TEST_F(SettingsAsShown, SavingTheSettingsWindowsUntouchedChangesNothingAReaderMakesOfThem)
{
    struct Case {
        const char *name;
        // The first text of a pair is the section and the second the value; the key is
        // kResolutionKeyName for each pair.
        std::vector<std::pair<QString, QString>> stored; // LastUser / Listendruck / HTML Listen keys
    };
    // In the second case "sek" differs from the "Sek" a save stores only in the case of its first
    // letter, so the save does replace the stored text while the readings must stay equal.
    const Case cases[] = {
        {"nothing stored", {}},
        // A text the resolution options do not know shows as whole seconds.
        {"resolutions of another program",
         {{kLastUserSection, QStringLiteral("Minuten")}, {kListPrintSection, QStringLiteral("sek")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty store, made before its values are stored. Without it the second
        // case would start with the keys that the windows saved in the first.
        TempFolder fresh;
        for (const auto &[section, value] : c.stored)
            storeSetting(section, kResolutionKeyName, value);
        const std::vector<Reading> shown = readings();
        const std::vector<QString> before = readAll(shown);

        saveBothWindowsUntouched();
        // Proves that both saves reached the store: the key was absent or held another text
        // before. Had the clicks written nothing, the comparison below would pass without testing
        // anything.
        ASSERT_EQ(storedSetting(kLastUserSection, kResolutionKeyName), QStringLiteral("Sek"));
        ASSERT_EQ(storedSetting(kListPrintSection, kResolutionKeyName), QStringLiteral("Sek"));

        const std::vector<QString> after = readAll(shown);
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(after.at(i).toStdString(), before.at(i).toStdString()) << shown.at(i).name;
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// What a newcomer meets: the quick entry takes whole seconds, as the basic
// settings show, and no event is current until one is chosen, whatever event
// the file holds.
TEST_F(SettingsAsShown, AFreshStoreRanksInWholeSecondsWithNoEventCurrent)
{
    auto *basic = new frmPrefsGrundeinst;
    basic->show();
    EXPECT_TRUE(control<QRadioButton>(basic, QStringLiteral("optSekunden"))->isChecked());
    EXPECT_EQ(control<QLineEdit>(basic, QStringLiteral("edtDisplay_3"))->text(), QStringLiteral("0"));
    EXPECT_EQ(control<widgets::DataCombo>(basic, QStringLiteral("cboVeranstaltung_0"))->text(),
              QStringLiteral("Alle Veranstaltungen"));
    // Deleted without the save click, so the readings below still describe a user who has never
    // saved these windows.
    delete basic;

    const std::vector<QString> values = readAll(readings());
    // Position 0 is the quick time entry, 3 the current event and 4 the event of the layout
    // upload. "gesperrt 000" means a read-only milliseconds box showing 000.
    EXPECT_EQ(values.at(0), QStringLiteral("gesperrt 000"));
    EXPECT_EQ(values.at(3), QStringLiteral("0"));
    EXPECT_EQ(values.at(4), QStringLiteral("keine"));
}

} // namespace

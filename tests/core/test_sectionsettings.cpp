/*
 * Checks the settings readers and writers against the literal section and key names of the
 * settings file. store() puts in what an earlier run would have left and stored() reads back what
 * a writer wrote, both past the routines under test, so a name changed in those routines makes a
 * test fail. Each test declares a TempFolder before it touches a setting. The start-up test also
 * sets the program folder, on which the default database path depends.
 */
#include "core/lastuser.h"
#include "core/listfilesettings.h"
#include "core/printsettings.h"
#include "core/programfolder.h"
#include "core/updatesettings.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

void store(const char *section, const char *key, const char *value)
{
    settings::SaveSetting(appTitle(), QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
}

// The default "-" is not among the values expected below, so an absent key cannot pass for a
// stored one, not even for an empty text.
QString stored(const char *section, const char *key)
{
    return settings::GetSetting(appTitle(), QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("-"));
}

} // namespace

// A settings file without these sections: the defaults every reader shares.
TEST(SectionSettings, AbsentKeysGiveTheirDefaults)
{
    TempFolder fresh;
    EXPECT_EQ(currencySetting(), QStringLiteral("€"));
    // An absent zoom is no value at all, so the caller can tell it from a stored number.
    EXPECT_FALSE(zoomSetting().has_value());
    EXPECT_EQ(listHeaderTextSetting(), QString());
    EXPECT_EQ(listFooterTextSetting(), QString());
    EXPECT_FALSE(listGridSetting());
    for (const QString &section : {kHtmlListsSection, kCsvListsSection}) {
        EXPECT_FALSE(showListFileSetting(section));
        EXPECT_EQ(listFileViewerSetting(section), QString());
    }
    // The colours the basic settings show: black text on coloured page, table and headings.
    EXPECT_EQ(htmlColourSetting(kPageColourKeyName), 12362580);
    EXPECT_EQ(htmlColourSetting(kTableColourKeyName), 11976544);
    EXPECT_EQ(htmlColourSetting(kTableHeadColourKeyName), 12632319);
    EXPECT_EQ(htmlColourSetting(kTextColourKeyName), 0);
    EXPECT_FALSE(htmlStyleSheetSetting());
    EXPECT_TRUE(htmlStandardLayoutSetting());
    EXPECT_EQ(csvFieldSeparatorSetting(), QStringLiteral(";"));
    EXPECT_FALSE(csvHeadingSetting());
    EXPECT_EQ(updateBaseAddressSetting(), QString());
}

// Settings files of earlier runs hold these section and key names: the readers
// find what the windows wrote there, and the writers write there.
TEST(SectionSettings, StoredValuesAreFoundUnderTheirNames)
{
    // The values come in several text forms: "-1" and "True" both have to be read as true and "0"
    // as false.
    TempFolder fresh;
    store("Urkundendruck", "Währung", "CHF");
    store("Urkundendruck", "Zoom Slider Value", "75");
    store("Listendruck", "Gitter", "-1");
    store("HTML Listen", "Anzeigen", "True");
    store("HTML Listen", "Anzeigeprog", " /usr/bin/firefox ");
    store("HTML Listen", "Text", "255");
    store("HTML Listen", "LayoutStyleSheet", "-1");
    store("HTML Listen", "LayoutStyleStandart", "0");
    // The blanks belong to the separator and must come back with it, as they do for the viewer
    // program above. The base address below is trimmed instead.
    store("CSV Listen", "FieldSep", " | ");
    store("CSV Listen", "Header", "-1");
    store("Update", "Basisadresse", " http://intern/merix/ ");

    EXPECT_EQ(currencySetting(), QStringLiteral("CHF"));
    EXPECT_EQ(zoomSetting(), 75);
    EXPECT_TRUE(listGridSetting());
    EXPECT_TRUE(showListFileSetting(kHtmlListsSection));
    // One reader serves both sections, so the value stored for the HTML lists must not show in the
    // CSV lists.
    EXPECT_FALSE(showListFileSetting(kCsvListsSection));
    EXPECT_EQ(listFileViewerSetting(kHtmlListsSection), QStringLiteral(" /usr/bin/firefox "));
    EXPECT_EQ(htmlColourSetting(kTextColourKeyName), 255);
    EXPECT_TRUE(htmlStyleSheetSetting());
    EXPECT_FALSE(htmlStandardLayoutSetting());
    EXPECT_EQ(csvFieldSeparatorSetting(), QStringLiteral(" | "));
    EXPECT_TRUE(csvHeadingSetting());
    EXPECT_EQ(updateBaseAddressSetting(), QStringLiteral("http://intern/merix/"));

    // Text that is no number counts like an absent key and must not turn into a zoom of 0.
    store("Urkundendruck", "Zoom Slider Value", "groß");
    EXPECT_FALSE(zoomSetting().has_value());

    // Several entries can be written in one call. They replace stored values, here "CHF" and the
    // grid's "-1".
    saveAppSettings({currencyEntry(QStringLiteral("€")), listGridEntry(false)});
    saveZoomSetting(120);
    saveListHeaderFooterSettings(QStringLiteral("Kopf"), QStringLiteral("Fuß"));
    EXPECT_EQ(stored("Urkundendruck", "Währung"), QStringLiteral("€"));
    EXPECT_EQ(stored("Urkundendruck", "Zoom Slider Value"), QStringLiteral("120"));
    EXPECT_EQ(stored("Listendruck", "Headertext"), QStringLiteral("Kopf"));
    EXPECT_EQ(stored("Listendruck", "Footertext"), QStringLiteral("Fuß"));
    // Compared through fromBool(), so the test does not fix how false is spelled; the reader on
    // the next line has to understand it.
    EXPECT_EQ(stored("Listendruck", "Gitter"), settings::fromBool(false));
    EXPECT_FALSE(listGridSetting());
    // The empty header has to replace the stored "Kopf" and must not be passed over as nothing to
    // write.
    saveAppSettings({listGridEntry(true), listHeaderTextEntry(QString()), listFooterTextEntry(QStringLiteral("Ende"))});
    EXPECT_TRUE(listGridSetting());
    EXPECT_EQ(listHeaderTextSetting(), QString());
    EXPECT_EQ(listFooterTextSetting(), QStringLiteral("Ende"));
}

// The keys of LastUser the start-up, the main window, the chooser and the basic
// settings read and write: the defaults of an absent key, and the names and
// forms older settings files hold.
TEST(SectionSettings, StartUpKeysOfLastUser)
{
    TempFolder fresh;
    // Has to come before databasePathSetting(), which puts Merix.mdb into this folder when no path
    // is stored. storedDatabasePath() has no such fallback and gives empty text.
    setProgramFolder(fresh.path());
    EXPECT_EQ(storedDatabasePath(), QString());
    EXPECT_EQ(databasePathSetting(), fresh.file(QStringLiteral("Merix.mdb")));
    EXPECT_FALSE(autoCompactSetting());
    EXPECT_EQ(startupWorkSetting(), StartupWork{});
    EXPECT_FALSE(cleanEndMark()); // absent: an unclean end
    EXPECT_TRUE(splashScreenSetting());

    store("LastUser", "Datenbank", "/daten/Lauf.mdb");
    store("LastUser", "AutoKomp", "-1");
    store("LastUser", "Unload", "1");
    store("LastUser", "Splashscreen", "False");
    EXPECT_EQ(storedDatabasePath(), QStringLiteral("/daten/Lauf.mdb"));
    EXPECT_EQ(databasePathSetting(), QStringLiteral("/daten/Lauf.mdb"));
    EXPECT_TRUE(autoCompactSetting());
    EXPECT_TRUE(cleanEndMark());
    EXPECT_FALSE(splashScreenSetting());
    // One request as older files hold it, and a copy kept beside a rewrite.
    const std::pair<const char *, StartupWork> works[] = {{" 2 ", {false, StartupAction::Repair}},
                                                          {"3", {true, StartupAction::None}},
                                                          {"4", {true, StartupAction::Compact}},
                                                          {"5", {true, StartupAction::Repair}},
                                                          {"7", {}},
                                                          {"x", {}}};
    // One number holds both parts of the work: 1 is compact, 2 is repair, 3 sets the first member
    // alone, and the sums 4 and 5 join it with compact or repair. A number beyond these such as 7,
    // or text such as "x", means no work at all. Blanks around the number are allowed.
    for (const auto &[text, work] : works) {
        store("LastUser", "DBStartupAction", text);
        EXPECT_EQ(startupWorkSetting(), work) << text;
    }
    saveStartupWork({false, StartupAction::Compact});
    saveCleanEndMark(false);
    saveQueriesInstalledMark(true);
    // Takes no argument: it stores the folder set at the start of this test.
    saveProgramFolderMark();
    // Four different numbers for left, top, width and height, so that two swapped keys would show
    // below.
    saveMainWindowPlace(150, 300, 12000, 9000);
    saveAppSettings({seriesDatabasePathEntry(QStringLiteral("/daten/Serie.mdb"))});
    saveDatabasePath(QStringLiteral("/daten/Neu.mdb"));
    EXPECT_EQ(stored("LastUser", "DBStartupAction"), QStringLiteral("1"));
    EXPECT_EQ(stored("LastUser", "Unload"), QStringLiteral("0"));
    // The mark is a plain "1", although the key's name speaks of a file time.
    EXPECT_EQ(stored("LastUser", "Abfragen Filetime"), QStringLiteral("1"));
    EXPECT_EQ(stored("LastUser", "AppPath"), fresh.path());
    EXPECT_EQ(stored("LastUser", "MDILastLeftPos"), QStringLiteral("150"));
    EXPECT_EQ(stored("LastUser", "MDILastTopPos"), QStringLiteral("300"));
    EXPECT_EQ(stored("LastUser", "MDILastWidth"), QStringLiteral("12000"));
    EXPECT_EQ(stored("LastUser", "MDILastHeight"), QStringLiteral("9000"));
    EXPECT_EQ(stored("LastUser", "Datenbank Serienwertung"), QStringLiteral("/daten/Serie.mdb"));
    EXPECT_EQ(stored("LastUser", "Datenbank"), QStringLiteral("/daten/Neu.mdb"));
    // The program folder outlives the test, so it is emptied again for the tests that follow. A
    // failed EXPECT above does not skip this line.
    setProgramFolder(QString());
}

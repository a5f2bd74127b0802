#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(Settings, SectionAndKeyCompareWithoutCase)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Auflösung", "HundSek");
    EXPECT_EQ(GetSetting(appTitle(), "LASTUSER", "auflösung", "Sek"), "HundSek");
    // A write under another spelling replaces the value, it does not add a key.
    SaveSetting(appTitle(), "lastuser", "AUFLÖSUNG", "Sek");
    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Auflösung"), "Sek");
    EXPECT_EQ(GetAllKeys(appTitle(), "LastUser"), QStringList{"Auflösung"});
}

TEST(Settings, MissingGivesDefaultAndDeleteRemoves)
{
    TempFolder tmp;
    EXPECT_EQ(GetSetting(appTitle(), "Grid", "Font", "Arial"), "Arial");
    SaveSetting(appTitle(), "frmPrefsVA", "Form Top", "120");
    SaveSetting(appTitle(), "frmPrefsVA", "ColWith0", "900");
    DeleteSetting(appTitle(), "FRMPREFSVA", "form top");
    EXPECT_EQ(GetSetting(appTitle(), "frmPrefsVA", "Form Top", "x"), "x");
    EXPECT_EQ(GetSetting(appTitle(), "frmPrefsVA", "ColWith0"), "900");
    DeleteSetting(appTitle(), "frmPrefsVA");
    EXPECT_TRUE(GetAllKeys(appTitle(), "frmPrefsVA").isEmpty());
}

TEST(Settings, ValuesStayTextAndSurviveReopen)
{
    TempFolder tmp;
    const QStringList values{"a, b", "-1", "", "C:\\Merix\\Merix.mdb", "x=y;z", "@Invalid()"};
    for (int i = 0; i < values.size(); ++i)
        SaveSetting(appTitle(), "Test", QString("K%1").arg(i), values[i]);
    setStoreFolder(storeFolder()); // drop the cache: read back from the file
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(GetSetting(appTitle(), "Test", QString("K%1").arg(i), "default"), values[i]) << i;
}

TEST(Settings, FlagsReadAsBooleans)
{
    const struct {
        const char *stored;
        bool expected;
    } cases[] = {{"-1", true}, {"0", false}, {"1", true}, {"True", true}, {"False", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(toBool(c.stored), c.expected) << c.stored;
    EXPECT_TRUE(toBool("kaputt", true));
    EXPECT_EQ(fromBool(true), "-1");
    EXPECT_EQ(fromBool(false), "0");
}

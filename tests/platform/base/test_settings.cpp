#include "platform/base/settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(Settings, SectionAndKeyCompareWithoutCase)
{
    TempFolder tmp;
    SaveSetting("Quarvel Merix", "LastUser", "Auflösung", "HundSek");
    EXPECT_EQ(GetSetting("Quarvel Merix", "LASTUSER", "auflösung", "Sek"), "HundSek");
    // A write under another spelling replaces the value, it does not add a key.
    SaveSetting("Quarvel Merix", "lastuser", "AUFLÖSUNG", "Sek");
    EXPECT_EQ(GetSetting("Quarvel Merix", "LastUser", "Auflösung"), "Sek");
    EXPECT_EQ(GetAllKeys("Quarvel Merix", "LastUser"), QStringList{"Auflösung"});
}

TEST(Settings, MissingGivesDefaultAndDeleteRemoves)
{
    TempFolder tmp;
    EXPECT_EQ(GetSetting("Quarvel Merix", "Grid", "Font", "Arial"), "Arial");
    SaveSetting("Quarvel Merix", "frmPrefsVA", "Form Top", "120");
    SaveSetting("Quarvel Merix", "frmPrefsVA", "ColWith0", "900");
    DeleteSetting("Quarvel Merix", "FRMPREFSVA", "form top");
    EXPECT_EQ(GetSetting("Quarvel Merix", "frmPrefsVA", "Form Top", "x"), "x");
    EXPECT_EQ(GetSetting("Quarvel Merix", "frmPrefsVA", "ColWith0"), "900");
    DeleteSetting("Quarvel Merix", "frmPrefsVA");
    EXPECT_TRUE(GetAllKeys("Quarvel Merix", "frmPrefsVA").isEmpty());
}

TEST(Settings, ValuesStayTextAndSurviveReopen)
{
    TempFolder tmp;
    const QStringList values{"a, b", "-1", "", "C:\\Merix\\Merix.mdb", "x=y;z", "@Invalid()"};
    for (int i = 0; i < values.size(); ++i)
        SaveSetting("Quarvel Merix", "Test", QString("K%1").arg(i), values[i]);
    setStoreFolder(storeFolder()); // drop the cache: read back from the file
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(GetSetting("Quarvel Merix", "Test", QString("K%1").arg(i), "default"), values[i]) << i;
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

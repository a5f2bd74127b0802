/*
 * Tests the fade on a plain widget, then the whole splash window: the texts and the stored program
 * path it has once constructed, and run(), which holds for 2500 milliseconds and leaves it hidden.
 * Hold times are read from the scripted UI.
 */
#include "core/programfolder.h"
#include "gui/frmSplash.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(Splash, FadeHoldsOnlyForAPositiveTimeAndEndsNearlyTransparent)
{
    struct Case {
        int hold;
        int slept;
    };
    for (const Case &c : {Case{2500, 2500}, Case{0, 0}, Case{-10, 0}}) {
        SCOPED_TRACE(c.hold);
        ScriptedUiGuard ui;
        QWidget window;
        window.show();
        FADE_FadeOut(&window, c.hold);
        EXPECT_EQ(ui->sleptMilliseconds, c.slept);
        // The fade ends at 5 of 255 opacity steps, about 0.0196. The tolerance of 0.002 is less
        // than one step (about 0.0039), so a neighbouring step fails.
        EXPECT_NEAR(window.windowOpacity(), 5 / 255.0, 0.002);
        EXPECT_TRUE(window.isVisible()); // the caller closes it
    }
}

TEST(Splash, ShowsNameVersionAndFileTimeThenCloses)
{
    TempFolder folder;
    setProgramFolder(folder.path());
    ScriptedUiGuard ui;
    frmSplash splash;
    EXPECT_EQ(splash.findChild<QLabel *>(QStringLiteral("lblProductName"))->text(), appTitle());
    EXPECT_EQ(splash.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 5.0.59"));
    const QString filetime = splash.findChild<QLabel *>(QStringLiteral("lblFiletime"))->text();
    EXPECT_TRUE(QDateTime::fromString(filetime, QStringLiteral("dd.MM.yyyy HH:mm:ss")).isValid())
        << filetime.toStdString();
    // Already stored by the constructor, before run().
    EXPECT_EQ(settings::GetSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("AppPath")), folder.path());

    splash.run();
    EXPECT_EQ(ui->sleptMilliseconds, 2500);
    EXPECT_FALSE(splash.isVisible());
    setProgramFolder(QString());
}

#pragma once

#include "core/programfolder.h"
#include "online/frmOnline.h"
#include "online/portal.h"
#include "online/portalpassword.h"
#include "online/resultsupload.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/net/http.h"
#include "support/FakePortal.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/netlimits.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

// What follows a tick of the live link from the event loop: the rest of a
// long log, the portal's answers.
inline void liveLinkSettled(frmOnline *window)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->liveLinkBusy(); }, 20000));
}
// A tick of the live link and what follows it.
inline void liveTick(frmOnline *window)
{
    window->timDirekt_Timer();
    liveLinkSettled(window);
}

// Test mode on or off for one test, as it was afterwards.
class TestModeGuard {
public:
    explicit TestModeGuard(bool on) : m_previous(testMode()) { setTestMode(on); }
    ~TestModeGuard() { setTestMode(m_previous); }

private:
    bool m_previous;
};

// The race day, the fake portal both base addresses point to, the password
// "geheim" set, and the online window open in a main window's area.
class OnlineWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storeSetting(kOnlineSection, kPasswordHashKeyName, portalPasswordHash(QStringLiteral("geheim")));
        window = openWindow();
    }
    frmOnline *openWindow()
    {
        auto *w = new frmOnline;
        host.area.addSubWindow(w);
        w->show();
        return w;
    }

    // One click on "Wertungen" answered as a user does: "Ja" or "Nein" to
    // sending everything again, the password, then the closing message (all
    // confirmed or not).
    void upload(ui::Answer sendAllAgain = ui::No)
    {
        ui->answerMessage(sendAllAgain, QStringLiteral("Sollen alle Wertungen neu übertragen werden?"));
        ui->answerPassword(QStringLiteral("geheim"));
        ui->answerMessage(ui::Ok, QStringLiteral("bestätigt"));
        press(window, QStringLiteral("cmdUpload"));
    }

    QStringList logLines() const
    {
        auto *grid = window->findChild<widgets::DataGrid *>(QStringLiteral("dbgOutput"));
        QStringList lines;
        for (int row = 0; row < grid->rowCount(); ++row)
            lines << grid->cellText(row, 0);
        return lines;
    }

    // The start numbers (field 23) of the records the portal received, in order.
    QStringList sentStartNumbers() const
    {
        QStringList numbers;
        for (const QStringList &fields : portal.records(kResultsEndpoint))
            numbers << fields.value(22);
        return numbers;
    }

    // The entries marked done, by WT_REF.
    QStringList marks() const
    {
        QStringList keys = settings::GetAllKeys(appTitle(), kUploadMarksSection);
        std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return keys;
    }

    ScriptedUiGuard ui;
    TestModeGuard normalMode{false};
    RaceDayFixture race;
    FakePortal portal; // after the race day: its settings go into the race day's store
    WindowHost host;
    QPointer<frmOnline> window;
};

#include "db/workingdatabase.h"
#include "gui/usermessages.h"
#include "platform/base/settings.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/faultyfiles.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

const QString kUnkept = QStringLiteral("Die Einstellungen können zur Zeit nicht gespeichert werden!");

// A store that cannot keep what is written: the user is told once, with the
// reason, after the writes; however often settings are written meanwhile.
// No box comes up inside a run that holds the file (it would run the event
// loop, where a timer's pass writes into the run), nor over a modal window
// (the start-up's splash would hide it).
TEST(UnkeptSettings, TheUserIsToldOnceAndNotWhileARunOrAModalWindowHolds)
{
    TestDatabase file;
    ScriptedUiGuard ui;
    const FolderFaultCase way = folderFaults().front();
    const int result = inUnwritableFolder(way.kind, [&](const QString &folder) {
        settings::setStoreFolder(folder);
        const std::pair<const char *, std::function<std::function<void()>()>> holders[] = {
            {"a run's transaction",
             [] {
                 gDatenbank->beginTrans();
                 return [] { gDatenbank->rollback(); };
             }},
            {"a modal window",
             [] {
                 auto *splash = new QWidget;
                 splash->setWindowModality(Qt::ApplicationModal);
                 splash->show();
                 return [splash] { delete splash; };
             }},
        };
        for (const auto &[name, hold] : holders) {
            installUserMessageBoxes();
            const std::function<void()> release = hold();
            saveAppSetting(QStringLiteral("frmOnline"), QStringLiteral("Zaehler"), QStringLiteral("0"));
            QCoreApplication::processEvents();
            release();
            if (!ui->shown().empty())
                return 1;
        }
        // Told anew from here on: nothing was said yet.
        installUserMessageBoxes();
        ui->answerMessage(ui::Ok, kUnkept);
        for (int i = 0; i < 2000; ++i)
            saveAppSetting(QStringLiteral("frmOnline"), QStringLiteral("Zaehler"), QString::number(i));
        if (!ui->shown().empty())
            return 2; // not from inside the write
        QCoreApplication::processEvents();
        saveAppSetting(QStringLiteral("LastUser"), QStringLiteral("AutoKomp"), QStringLiteral("0"));
        QCoreApplication::processEvents();
        if (ui->shown().size() != 1 || !ui->allAnswersUsed())
            return 3;
        return ui->shown().front().text.contains(way.reason) ? 0 : 4;
    });
    EXPECT_EQ(result, 0);
}

} // namespace

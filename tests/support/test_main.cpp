#include "gui/usermessages.h"
#include "platform/base/settings.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One QApplication for every test executable (widgets need it); settings go to a
// throw-away folder unless a test sets its own.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Tests that read the shipped program files find them in the source tree.
    if (qEnvironmentVariableIsEmpty("MERIX_RESOURCE_DIR"))
        qputenv("MERIX_RESOURCE_DIR", QByteArray(MERIX_RESOURCE_DIR_DEFAULT));
    // The user's data folder too: a proposal for a new file never lands in
    // the real one.
    QTemporaryDir settingsDir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(settingsDir.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    settings::setStoreFolder(settingsDir.path());
    // Without a test's own script every dialog is unexpected: it fails the test
    // instead of waiting for a user who never comes.
    ui::install(std::make_unique<ScriptedUi>());
    // Routines called as a window calls them report to the user, as in the program.
    installUserMessageBoxes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

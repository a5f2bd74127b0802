/*
 * Keeps two process-wide values, the program folder and the test mode, in function-local statics
 * that are built on first use and hold until set again.
 */
#include "core/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &folderSlot()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    // Setting an empty folder brings back the executable's folder, which needs the
    // QCoreApplication to exist.
    if (!folderSlot().isEmpty())
        return folderSlot();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    folderSlot() = folder;
}

QString programFile(const QString &name)
{
    return QDir(programFolder()).filePath(name);
}

namespace {
bool &testModeSlot()
{
    static bool on = false;
    return on;
}
} // namespace

bool testMode()
{
    return testModeSlot();
}

void setTestMode(bool on)
{
    testModeSlot() = on;
}

bool isTestModeCommandLine(const QStringList &arguments)
{
    return arguments.join(u' ') == QStringLiteral("QZVK");
}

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

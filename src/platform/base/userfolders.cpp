/*
 * Looks the folders up afresh on each call, falling back from data to documents to home.
 */
#include "platform/base/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The location can be named without existing on disk.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString documentsFile(const QString &name)
{
    return QDir(documentsFolder()).filePath(name);
}

QString dataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds when the folder already exists.
    if (!data.isEmpty() && QDir().mkpath(data))
        return data;
    return documentsFolder();
}

QString dataFile(const QString &name)
{
    // filePath returns an absolute name unchanged, without the folder.
    return QDir(dataFolder()).filePath(name);
}

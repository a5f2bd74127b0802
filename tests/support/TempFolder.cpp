/*
 * Points the settings store at a folder inside a temporary directory and puts the previous one
 * back afterwards.
 */
#include "TempFolder.h"

#include "platform/base/settings.h"

#include <QDir>

TempFolder::TempFolder()
{
    m_previousSettings = settings::storeFolder();
    QDir(m_dir.path()).mkpath(QStringLiteral("settings"));
    settings::setStoreFolder(m_dir.filePath(QStringLiteral("settings")));
}

TempFolder::~TempFolder()
{
    settings::setStoreFolder(m_previousSettings);
}

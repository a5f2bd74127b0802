#include "core/listfilesettings.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

bool showListFileSetting(const QString &section)
{
    return settings::toBool(appSetting(section, kShowFileKeyName, QStringLiteral("0")), false);
}

QString listFileViewerSetting(const QString &section)
{
    return appSetting(section, kViewerKeyName);
}

qint32 htmlColourSetting(const QString &key)
{
    constexpr qint32 white = 16777215;
    const qint32 fallback = key.compare(kTextColourKeyName, Qt::CaseInsensitive) == 0 ? 0 : white;
    bool ok = false;
    const qint64 stored = appSetting(kHtmlListsSection, key).trimmed().toLongLong(&ok);
    return ok && stored >= 0 && stored <= white ? qint32(stored) : fallback;
}

bool htmlStyleSheetSetting()
{
    return settings::toBool(appSetting(kHtmlListsSection, kStyleSheetKeyName, QStringLiteral("0")), false);
}

bool htmlStandardLayoutSetting()
{
    return settings::toBool(appSetting(kHtmlListsSection, kStandardLayoutKeyName, QStringLiteral("-1")), false);
}

QString csvFieldSeparatorSetting()
{
    return appSetting(kCsvListsSection, kFieldSeparatorKeyName, QStringLiteral(";"));
}

bool csvHeadingSetting()
{
    return settings::toBool(appSetting(kCsvListsSection, kHeadingKeyName, QStringLiteral("0")), false);
}

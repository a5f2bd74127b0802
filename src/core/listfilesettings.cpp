#include "core/listfilesettings.h"

#include "core/nz.h"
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
    return PRJ_NzLong(appSetting(kHtmlListsSection, key, QStringLiteral("16777215")));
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

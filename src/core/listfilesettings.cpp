/*
 * Supplies the HTML and CSV list options as typed values, each getter pairing one stored text with
 * the default that applies when the key is absent. Flags go through settings::toBool(), while a
 * colour is checked for range and falls back to htmlColourDefault(), so a bad text and a missing
 * key look alike to the caller.
 */
#include "core/listfilesettings.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

#include <utility>

bool showListFileSetting(const QString &section)
{
    return settings::toBool(appSetting(section, kShowFileKeyName, QStringLiteral("0")), false);
}

QString listFileViewerSetting(const QString &section)
{
    return appSetting(section, kViewerKeyName);
}

qint32 htmlColourDefault(const QString &key)
{
    // The pairs refer to the key constants without copying them. Red is the remainder by 256: 84
    // for the page, 255 for the table heading.
    const std::pair<const QString &, qint32> defaults[] = {{kTextColourKeyName, 0},
                                                           {kPageColourKeyName, 12362580},
                                                           {kTableHeadColourKeyName, 12632319},
                                                           {kTableColourKeyName, 11976544}};
    for (const auto &[name, colour] : defaults)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return colour;
    // A key that names no colour gets 0, the same as the text colour.
    return 0;
}

qint32 htmlColourSetting(const QString &key)
{
    constexpr qint32 white = 16777215;
    bool ok = false;
    const qint64 stored = appSetting(kHtmlListsSection, key).trimmed().toLongLong(&ok);
    // Both ends are valid: 0 and 16777215 are kept, -1 and 16777216 give the default.
    return ok && stored >= 0 && stored <= white ? qint32(stored) : htmlColourDefault(key);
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

#include "core/lastuser.h"

#include "core/nz.h"
#include "core/printsettings.h"
#include "core/programfolder.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

namespace {

QString lastUser(const QString &key, const QString &defaultValue = QString())
{
    return appSetting(kLastUserSection, key, defaultValue);
}

} // namespace

QString currentEventText(const QString &defaultValue)
{
    return lastUser(kCurrentEventKeyName, defaultValue);
}

qint32 currentEventKey()
{
    bool ok = false;
    const qint32 key = currentEventText().trimmed().toInt(&ok);
    return ok ? key : 0;
}

void saveCurrentEvent(qint32 eventKey)
{
    saveAppSetting(kLastUserSection, kCurrentEventKeyName, QString::number(eventKey));
}

QString scoringBasisSetting()
{
    return lastUser(kScoringBasisKeyName, QStringLiteral("1"));
}

QString rankingResolutionCode()
{
    return lastUser(kResolutionKeyName);
}

QString listResolutionCode()
{
    return appSetting(kListPrintSection, kResolutionKeyName, QString());
}

QString organiserSetting()
{
    return lastUser(kOrganiserKeyName);
}

int splitTimeCount()
{
    const qint32 count = PRJ_NzLong(lastUser(kSplitCountKeyName, QStringLiteral("0")));
    return count > 0 ? count : 0;
}

QString seriesDatabasePath()
{
    return lastUser(kSeriesDatabaseKeyName, programFile(QStringLiteral("Serienwertung.mdb")));
}

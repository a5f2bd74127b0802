/*
 * Turns the texts of one settings section into typed values and back. A getter asks lastUser() for
 * the stored text or its default and converts it here, so windows do not parse settings
 * themselves. Most writers build a settings::Entry first: a caller can save that entry together
 * with others, and the matching save function stores the same entry alone. The start-up work is
 * the one value with a code of its own, and startupWorkSetting() and startupWorkEntry() must stay
 * exact inverses of each other.
 */
#include "core/lastuser.h"

#include "core/currenteventwatch.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "core/programfolder.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/settingswatch.h"

namespace {

QString lastUser(const QString &key, const QString &defaultValue = QString())
{
    return appSetting(kLastUserSection, key, defaultValue);
}

void saveLastUser(const QString &key, const QString &value)
{
    saveAppSetting(kLastUserSection, key, value);
}

// An event key as stored; 0 when it is no number.
qint32 eventKeyOf(const QString &text)
{
    bool ok = false;
    // The whole text must be a number within 32 bits: " 12 " gives 12, but "12a" and "3000000000"
    // both give 0, which callers read as no current event.
    const qint32 key = text.trimmed().toInt(&ok);
    return ok ? key : 0;
}

// A stored resolution as the program works with it: the four codes match
// exactly, anything else (nothing stored included) is whole seconds.
QString resolutionCodeOf(const QString &stored)
{
    // The comparison is case-sensitive, so "hundsek" ends as "Sek" just as an empty text does.
    for (const QLatin1String code : {QLatin1String("MillSek"), QLatin1String("HundSek"), QLatin1String("ZehnSek")})
        if (stored == code)
            return stored;
    return QStringLiteral("Sek");
}

// The marks are written "1"/"0", not as the store's flags.
QString mark(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString currentEventText()
{
    return lastUser(kCurrentEventKeyName, QStringLiteral("0"));
}

qint32 currentEventKey()
{
    return eventKeyOf(currentEventText());
}

// The watch delivers the text stored before the change; the lambda passes it through eventKeyOf(),
// so the callback gets the old key by the same rule currentEventKey() applies to the new one.
CurrentEventWatch::CurrentEventWatch(std::function<void(qint32 before)> changed)
    : m_watch(std::make_unique<settings::KeyWatch>(
          appTitle(), kLastUserSection, kCurrentEventKeyName,
          [changed = std::move(changed)](const QString &before) { changed(eventKeyOf(before)); }))
{
}

// Defined here because destroying the unique_ptr needs the complete KeyWatch type, which
// settingswatch.h brings in.
CurrentEventWatch::~CurrentEventWatch() = default;

void saveCurrentEvent(qint32 eventKey)
{
    saveAppSettings({currentEventEntry(eventKey)});
}

settings::Entry currentEventEntry(qint32 eventKey)
{
    return {kLastUserSection, kCurrentEventKeyName, QString::number(eventKey)};
}

QString scoringBasisSetting()
{
    return lastUser(kScoringBasisKeyName, QStringLiteral("1"));
}

QString rankingResolutionCode()
{
    return resolutionCodeOf(lastUser(kResolutionKeyName));
}

QString listResolutionCode()
{
    // The same key name in another section: the precision of printed times is set apart from the
    // one that decides ties.
    return resolutionCodeOf(appSetting(kListPrintSection, kResolutionKeyName, QString()));
}

QString organiserSetting()
{
    return lastUser(kOrganiserKeyName);
}

int splitTimeCount()
{
    // The leading number counts: "3 x" gives 3, "2.5" gives 2 (half to even). The overflow is
    // thrown before the sign is looked at, so a huge negative number throws as well instead of
    // counting as 0.
    const qint32 count = PRJ_NzLong(lastUser(kSplitCountKeyName, QStringLiteral("0")));
    return count > 0 ? count : 0;
}

QString seriesDatabasePath()
{
    return lastUser(kSeriesDatabaseKeyName, programFile(QStringLiteral("Serienwertung.mdb")));
}

settings::Entry seriesDatabasePathEntry(const QString &path)
{
    return {kLastUserSection, kSeriesDatabaseKeyName, path};
}

QString storedDatabasePath()
{
    return lastUser(kDatabaseKeyName);
}

QString databasePathSetting()
{
    return lastUser(kDatabaseKeyName, programFile(QStringLiteral("Merix.mdb")));
}

settings::Entry databasePathEntry(const QString &path)
{
    return {kLastUserSection, kDatabaseKeyName, path};
}

void saveDatabasePath(const QString &path)
{
    saveAppSettings({databasePathEntry(path)});
}

void saveQueriesInstalledMark(bool installed)
{
    saveAppSettings({queriesInstalledMarkEntry(installed)});
}

settings::Entry queriesInstalledMarkEntry(bool installed)
{
    return {kLastUserSection, QStringLiteral("Abfragen Filetime"), mark(installed)};
}

bool autoCompactSetting()
{
    return settings::toBool(lastUser(kAutoCompactKeyName, QStringLiteral("0")));
}

StartupWork StartupWork::with(StartupAction request) const
{
    // Works on a copy, so the work asked for so far stays unchanged for the caller. A repair
    // replaces a compaction, a compaction never replaces a repair, and None changes nothing.
    // Repair, then Compact, then Copy ends as {copy, Repair}, stored as 5.
    StartupWork more = *this;
    if (request == StartupAction::Copy)
        more.copy = true;
    else if (request == StartupAction::Repair ||
             (request == StartupAction::Compact && rewrite != StartupAction::Repair))
        more.rewrite = request;
    return more;
}

StartupWork startupWorkSetting()
{
    // toInt() gives 0 for a text that is no number, which ends in the default branch as no work.
    const int code = lastUser(QStringLiteral("DBStartupAction"), QStringLiteral("0")).trimmed().toInt();
    switch (code) {
    case 1:
    case 2:
        // Codes 1 and 2 are the enum's own values for Compact and Repair, so the cast holds only
        // while those stay fixed.
        return {false, static_cast<StartupAction>(code)};
    case 3:
        return {true, StartupAction::None};
    case 4:
    case 5:
        // With a copy the rewrite is shifted by 3: 4 - 3 = 1 is Compact, 5 - 3 = 2 is Repair.
        return {true, static_cast<StartupAction>(code - 3)};
    default:
        return {};
    }
}

void saveStartupWork(const StartupWork &work)
{
    saveAppSettings({startupWorkEntry(work)});
}

settings::Entry startupWorkEntry(const StartupWork &work)
{
    const int rewrite = static_cast<int>(work.rewrite);
    // A copy alone needs its own code 3, since 0 + 3 and the shifted values share one row: copy
    // with Repair is 2 + 3 = 5. The rewrite must not be Copy itself: without the copy flag it
    // would read back as a plain copy, with it as 6, which is no work.
    const int code = work.copy ? (rewrite == 0 ? 3 : rewrite + 3) : rewrite;
    return {kLastUserSection, QStringLiteral("DBStartupAction"), QString::number(code)};
}

bool cleanEndMark()
{
    return settings::toBool(lastUser(QStringLiteral("Unload"), QStringLiteral("0")));
}

void saveCleanEndMark(bool endedCleanly)
{
    saveLastUser(QStringLiteral("Unload"), mark(endedCleanly));
}

bool splashScreenSetting()
{
    return settings::toBool(lastUser(QStringLiteral("Splashscreen"), QStringLiteral("True")), true);
}

void saveProgramFolderMark()
{
    saveLastUser(QStringLiteral("AppPath"), programFolder());
}

void saveMainWindowPlace(int left, int top, int width, int height)
{
    // The four values are separate writes in another order than the parameters, so match them by
    // key name when changing this.
    saveLastUser(QStringLiteral("MDILastTopPos"), QString::number(top));
    saveLastUser(QStringLiteral("MDILastLeftPos"), QString::number(left));
    saveLastUser(QStringLiteral("MDILastHeight"), QString::number(height));
    saveLastUser(QStringLiteral("MDILastWidth"), QString::number(width));
}

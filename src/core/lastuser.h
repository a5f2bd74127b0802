#pragma once

#include "platform/base/settingswrites.h"

#include <QString>

// The settings of section LastUser, each read in one place with its common
// default: the current event, the scoring basis, the resolutions, the organiser,
// the split-time count, the database paths and the marks of the start-up.
// Windows that edit these keys (the basic settings dialog) write them under the
// key names below, the database paths through their entries.

inline const QString kLastUserSection = QStringLiteral("LastUser");
inline const QString kCurrentEventKeyName = QStringLiteral("Default VA");
inline const QString kScoringBasisKeyName = QStringLiteral("Wertungsmodus");
inline const QString kResolutionKeyName = QStringLiteral("Auflösung"); // in LastUser and in Listendruck
inline const QString kOrganiserKeyName = QStringLiteral("Veranstalter");
inline const QString kSplitCountKeyName = QStringLiteral("AnzZZ");
inline const QString kSeriesDatabaseKeyName = QStringLiteral("Datenbank Serienwertung");
inline const QString kDatabaseKeyName = QStringLiteral("Datenbank");
inline const QString kAutoCompactKeyName = QStringLiteral("AutoKomp");

// "Default VA" as stored; absent gives "0", no current event, as every window
// that shows or uses it reads it.
QString currentEventText();
// The current event's key; 0 when none is set or the text is no number.
qint32 currentEventKey();
void saveCurrentEvent(qint32 eventKey);
settings::Entry currentEventEntry(qint32 eventKey);

// "Wertungsmodus": "1" ranks by gross time (the default), "2" by net time.
QString scoringBasisSetting();

// "Auflösung" of LastUser (deciding ties) and of Listendruck (time texts in
// lists) as the program works with it: one of "MillSek", "HundSek", "ZehnSek"
// and "Sek"; an absent key, or a text that is none of them exactly, is "Sek",
// as the settings windows show it and the ranking reduces times.
QString rankingResolutionCode();
QString listResolutionCode();

// "Veranstalter": the organiser's club name; "" when none is set.
QString organiserSetting();

// "AnzZZ": split times per entry that are shown, printed and exported, read as
// its leading number; no number or a negative one counts as 0. AppError Overflow
// beyond 32 bits.
int splitTimeCount();

// "Datenbank Serienwertung": the path of the companion series-ranking
// program's database; absent gives "Serienwertung.mdb" in the program folder.
QString seriesDatabasePath();
settings::Entry seriesDatabasePathEntry(const QString &path);

// "Datenbank": the working database's path as stored, "" when absent (the
// chooser proposes its own file then); databasePathSetting() gives "Merix.mdb"
// in the program folder for an absent key, as the start-up opens it.
QString storedDatabasePath();
QString databasePathSetting();
settings::Entry databasePathEntry(const QString &path);
void saveDatabasePath(const QString &path);

// "Abfragen Filetime": "1" once the stored-query catalogue was installed into
// the file, "0" when another file was chosen.
void saveQueriesInstalledMark(bool installed);
settings::Entry queriesInstalledMarkEntry(bool installed);

// "AutoKomp": compact the file at every start; absent is no.
bool autoCompactSetting();

// "DBStartupAction": the work on the file the next start does before opening
// it; absent or unknown is none. The start-up sets it back to none. Each
// request adds to the work asked for before: a dated copy and a rewrite of the
// file are kept together, the copy made first. One number holds it, as older
// settings files hold one request: 0 none, 1 compact, 2 repair, 3 copy, 4 copy
// and compact, 5 copy and repair.
enum class StartupAction { None = 0, Compact = 1, Repair = 2, Copy = 3 };
struct StartupWork {
    bool copy = false;
    // None, Compact or Repair; a repair compacts the file as well.
    StartupAction rewrite = StartupAction::None;

    // This work with one more request: a compaction asked for beside a repair
    // is done by the repair.
    StartupWork with(StartupAction request) const;
    bool operator==(const StartupWork &) const = default;
};
StartupWork startupWorkSetting();
void saveStartupWork(const StartupWork &work);
settings::Entry startupWorkEntry(const StartupWork &work);

// "Unload": "1" when the last run ended cleanly, "0" while a run goes on;
// absent counts as an unclean end.
bool cleanEndMark();
void saveCleanEndMark(bool endedCleanly);

// "Splashscreen": show the splash window at start; absent is yes.
bool splashScreenSetting();

// "AppPath": the program folder of the last run, kept for other programs.
void saveProgramFolderMark();

// "MDILastLeftPos", "MDILastTopPos", "MDILastWidth", "MDILastHeight": the main
// window's place in twips, kept for reference only; nothing reads it back.
void saveMainWindowPlace(int left, int top, int width, int height);

#pragma once

#include "core/logsink.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dao {
class Cursor;
class QueryDef;
} // namespace dao
struct TimeForms;

// Entries of participants in races: store, number, rank, reset, delete, and the
// split times of an entry.

// One entry as the relay import uses it. An empty record has every number 0
// and an empty WT_AttribExt; a filled one holds 255 characters, blank-padded.
struct WertungSatz {
    qint32 WT_REF = 0;
    qint32 DI_REF = 0;
    qint32 KL_REF = 0;
    qint32 LA_REF = 0;
    qint32 TN_REF = 0;
    qint32 WT_StartNr = 0;
    QString WT_AttribExt;
};

// Stores the participant's entry in the race: rewritten when it exists, else
// inserted; the entry's key comes back through wtRef either way. A time text of
// four or five characters is completed ("41:40" -> "00:41:40", also in the
// caller's variable); a text that is no time stores no time ("00:00:00", 0, 0),
// otherwise the stored time is derived from the milliseconds. Race, class and
// discipline that do not belong together (entryClassProblem) are refused before
// anything is written: the message to report, whose log line says the fact,
// and False. A write that stores or changes no row reports "-E- Kann Wertung …"
// to report and answers False; database errors pass to the caller. With
// KeepsStoredTimes an entry found keeps its gross and net times when the time
// text is no time: a list from elsewhere without a time must not wipe a time
// captured here.
enum class TimeTextWithoutTime { StoresNoTime, KeepsStoredTimes };
bool DB_CheckWertung(qint32 laRef, qint32 tnRef, qint32 klRef, qint32 diRef, qint32 place, QString &timeText,
                     qint32 startNr, qint32 paid, qint32 ms, const QString &relayAttribute, const QString &specialCode,
                     QString &netTimeText, qint32 netMs, qint32 &wtRef, LogSink &report = userMessages(),
                     TimeTextWithoutTime withoutTime = TimeTextWithoutTime::StoresNoTime);

// An entry's age class is one of its race's, and its discipline one of its
// class's: the message that refuses a class of another race, naming the class
// and both races, else the one that refuses a discipline of another class,
// naming the discipline and both classes (each with its race where the races
// differ); races of one name told apart as racesApart (db/namesapart.h) does.
// Empty when the keys belong together, and when a key is 0 or names no row
// (the checks of the keys themselves refuse those). Database failures pass to
// the caller.
QString entryClassProblem(qint32 laRef, qint32 klRef, qint32 diRef);
// The same as a refusal: throws AppError err::ValidationRule with that message.
void requireClassOfRace(qint32 laRef, qint32 klRef, qint32 diRef);

// The discipline an entry takes with its class, wherever a class is chosen for
// it: the class's first discipline (the lowest key); none for a class without
// one, or key 0.
struct ClassDiscipline {
    qint32 key = 0;
    QString name;
};
std::optional<ClassDiscipline> classDiscipline(qint32 klRef);

// Sets a statement's gross and net time parameters (iWT_Zeit, iWT_Sekunden,
// iWT_MillSek and their …Netto twins), as every writer of an entry's times names them.
void setStoredTimes(dao::QueryDef &def, const TimeForms &gross, const TimeForms &net);

// Mode 1 deletes the entry together with its split times, in one transaction;
// True when the entry was deleted. Other modes do nothing and answer False.
bool DB_DeleteWertung(qint32 mode, qint32 wtRef);
// Deletes every entry of the event's races with their split times, in one
// transaction; entries of other events stay. Returns the entries deleted; a
// failure throws and deletes nothing.
int deleteEventEntries(qint32 vaRef);
// Mode 1 deletes the entry's split times; True when at least one was deleted.
bool DB_DeleteZwischenzeiten(qint32 mode, qint32 wtRef);

// True when the start number is free in the race or used only by entries of
// this participant. Race 0 looks at every race of the current event.
bool DB_WT_CheckStartNr(qint32 laRef, qint32 startNr, qint32 tnRef);

// Finish position of the participant in the race (entries with a time at the
// ranking resolution, fastest first); 0 when it has none.
qint32 DB_WT_GetEinlPlatz(qint32 laRef, qint32 tnRef);

// Gives the participant this chip number (replacing one it has). A number held
// by another participant reports "Chipnummer konnte nicht geändert werden!".
void DB_SetChipnummer(qint32 tnRef, const QString &chipNumber, LogSink &report = userMessages());

// Split times of the entry: a list of AnzZZ + 1 texts (4 when AnzZZ is 0 or
// less), the first AnzZZ holding the split times in recorded order, the rest
// empty. As time texts at the list resolution, respectively as whole milliseconds.
void DB_ZZ_GetByWTRef(qint32 wtRef, QStringList &splitTimes);
bool DB_ZZ_GetByWTRefText(qint32 wtRef, QStringList &splitTimes);
// The split-time field of each entry of the event, read beside a selection of
// its entries in the order of their gross times (WT_MillSek ascending, Null
// first; every entry, or only those above 0 without allEntries): the entry's
// first `count` split times in recorded order as whole milliseconds (as
// DB_ZZ_GetByWTRefText fills its first slots), each followed by "," but in the
// last of the `count` slots ("61000,125000," for two of three); empty for an
// entry without split times and for every entry when count is 0 or less. Only
// the split times of the entries of one time are held at a time. Database
// errors pass to the caller.
class SplitTimesByGrossTime {
public:
    SplitTimesByGrossTime(qint32 vaRef, bool allEntries, int count);
    ~SplitTimesByGrossTime();
    SplitTimesByGrossTime(const SplitTimesByGrossTime &) = delete;
    SplitTimesByGrossTime &operator=(const SplitTimesByGrossTime &) = delete;

    // The field of the entry of this key and gross time. Entries are asked in
    // the order of their times; one of an earlier time than the last asked
    // reads as without split times.
    QString field(qint32 wtRef, const QVariant &grossTime);

private:
    struct Time {
        bool null = true;
        double ms = 0;
        bool operator==(const Time &other) const { return null == other.null && ms == other.ms; }
        bool operator<(const Time &other) const { return null != other.null ? null : ms < other.ms; }
    };
    static Time timeOf(const QVariant &ms);
    Time rowTime() const;

    // The split times of one entry of the time held, in recorded order.
    struct Held {
        qint32 entry;
        QString field;
    };

    int m_count;
    std::unique_ptr<dao::Cursor> m_rows;
    bool m_onRow = false;
    std::optional<Time> m_time; // of the entries held
    // The split times read for the time held, and the entries' fields made of
    // them, by key; both keep their room from one time to the next.
    std::vector<std::pair<qint32, QVariant>> m_read;
    std::vector<Held> m_held;
};
// The same per entry as time texts at the list resolution, as DB_ZZ_GetByWTRef
// gives them.
std::unordered_map<qint32, QStringList> eventSplitTimeTexts(qint32 vaRef, int count);

// The next automatic start number of the race within the current event: one
// above the highest number of its entries that lies in the range from..to, or
// from + 1 when none does. Numbers outside the range (set by hand, chip
// numbers) do not hold the numbering back, and 0 is no number: a range from 0
// begins at 1. Nothing when that number would lie above to (the range is used
// up) or the look-up fails; never 0.
std::optional<qint32> DB_GetNextStartNr(qint32 startNrFrom, qint32 startNrTo, qint32 laRef);
// The same within the given event instead of the current one.
std::optional<qint32> DB_GetNextStartNr(qint32 startNrFrom, qint32 startNrTo, qint32 laRef, qint32 vaRef);

// The entry of the event with that start number, respectively whose relay
// attribute matches the pattern ("*" any text); the empty record unless exactly
// one entry matches. Only WT_AttribExt is filled (and WT_StartNr by attribute).
WertungSatz DB_WT_ByStartNr(qint32 vaRef, qint32 startNr);
WertungSatz DB_WT_ByAttribExt(qint32 vaRef, const QString &pattern);

// Clears gross and net times and places of every entry of the race.
void DB_ResetLaufZeiten(qint32 laRef);

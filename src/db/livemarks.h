#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace dao {
class Database;
}

// The lines of the stopwatch log the live link has handled, kept in the file
// beside the times they booked: a line's mark is written in the transaction
// that books it, so the line changes the file once, whatever happens to the
// program or the online window afterwards. The table Direkteinbuchung holds
// one row per line: its key (start number, "/", stamp, as the line's own
// bytes read; older files also hold keys in the settings store's form, lower
// case with "/" and backslash as "_") and its gross and net time, which
// together name the line; the event it went into; whether the portal still owes its confirmation. A line
// is marked once in the file, whichever event is current later; its key
// counts once within its event. A new log's lines for the same numbers and
// stamps (an empty stamp, a stamp the stopwatch program writes every year)
// are other lines. No relation to the event: a mark outlives a deleted event,
// so its lines are not booked again into another. A mark also names the log
// its line came from, by the order the link followed it in, and the start
// number whose entries took its times: an older log read late never takes
// the place of a later one's time.
//
// The table DirektDateien holds the logs the link followed in this file: the
// one it follows now and every one it still has to read to its end, so an
// opening after a switch, a full settings disk or an end of the program
// finishes them in the file that booked from them.
//
// The table DirektWechsel holds each change of the current event the link
// heard while it ran, until the lines written before it are read: the event
// current until then and where each log the link still read stood, so the
// lines before go into that event whatever ends the program or the window
// before the next pass.

inline const QString kLiveMarksTable = QStringLiteral("Direkteinbuchung");
inline const QString kFollowedLogsTable = QStringLiteral("DirektDateien");
inline const QString kEventChangesTable = QStringLiteral("DirektWechsel");

// The form of the file's tables: no table of marks, an older form (marks
// without times, or without their log and start number, no table of the
// logs followed or of the event changes) or the one the link books with.
// Throws AppError.
enum class LiveMarksForm { Missing, Older, Current };
LiveMarksForm liveLineMarksForm(dao::Database &db);

// The schema upgrade, at every start: makes the tables when the file lacks
// them (an older file has no event change waiting: its program kept none),
// and remakes a table of marks that hold no times (a key stood for the whole
// file), keeping its marks: the link keeps their keys from every event, as
// before; new marks hold times. Marks of an older form name no log and no
// start number. Throws AppError, and keeps it for liveLineMarksFault.
void addLiveLineMarks(dao::Database &db);
// Why the last addLiveLineMarks of this run could not make or remake the
// file's table; empty when it could, or concerned another file. The link
// names it while it books nothing.
QString liveLineMarksFault(const dao::Database &db);

// What names a line of the log.
struct LiveLineId {
    QString key;
    qint64 grossMs = 0;
    qint64 netMs = 0;
};

struct LiveLineMark {
    qint64 ref = 0; // DE_REF: the order the marks were written in
    LiveLineId line;
    bool timesKnown = true; // false: a mark of a table that kept no times
    qint32 vaRef = 0;
    bool sendOwed = false;
    qint64 logOrder = 0;      // FollowedLog::order of its log; 0: not known
    qint32 bookedStartNr = 0; // whose entries took its times; 0: none did
};
// The marks written after the one with the key after (0: every mark), in
// their order. Throws AppError (also when the file has no table of marks).
std::vector<LiveLineMark> liveLineMarksAfter(dao::Database &db, qint64 after);
// Whether the file still holds the marks a reader took: count marks in all,
// the last of them last. False once the table was emptied ("Alle Tabellen
// löschen", whether its keys start again or count on) or is another file's.
// One read, whatever the number of marks. Throws AppError.
bool liveLineMarksHeld(dao::Database &db, qint64 count, const LiveLineMark &last);

// The mark of a line handled in event vaRef; call it inside the booking's
// transaction. sendOwed: the time is still to go to the portal; logOrder: of
// the log the line came from; bookedStartNr: the number whose entries take its
// times (0: none). False when the line has a mark already (nothing written).
bool markLiveLine(dao::Database &db, const LiveLineId &line, qint32 vaRef, bool sendOwed, qint64 logOrder = 0,
                  qint32 bookedStartNr = 0);
// No entry took the line's times after all.
void liveLineTookNoEntry(dao::Database &db, const LiveLineId &line);
// The portal confirmed the line's time.
void liveLineSent(dao::Database &db, const LiveLineId &line);

// A log the link followed, as the file keeps it.
struct FollowedLog {
    enum class State {
        Followed = 0,         // the log of the last pass: the stopwatch program named it
        ToFinish = 1,         // named before it, to be read to its last line
        ToFinishIfMarked = 2, // the same, taken over from an older program's setting: read
                              // only when the file holds a mark of one of its lines
        Finished = 3,
    };
    qint64 ref = 0; // DD_REF; 0 for a log not in the file yet
    QString path;
    qint64 order = 0; // a log followed later has a higher one; named again, it gets a new one
    State state = State::Followed;
    bool read = false; // the link read it once: gone, what it held after is lost
};
// Every log of the table, the earliest followed first. Throws AppError.
std::vector<FollowedLog> followedLogs(dao::Database &db);
// Writes the logs given (ref 0: a new row, else the row of that ref) in one
// transaction. Throws AppError, and then nothing is written.
void saveFollowedLogs(dao::Database &db, const std::vector<FollowedLog> &logs);

// Where a log stood at a change of the current event: its length, the
// digest of its bytes (ByteDigest) and its last line, which still tells the
// place after a line before it was corrected in place. A log that could
// not be read then is not measured: it is, when the link reads it again.
inline constexpr qint64 kEventChangeEnding = 256;
struct EventChangeLog {
    qint64 ref = 0; // DW_REF; 0 for a row not in the file yet
    QString path;
    qint64 length = -1; // -1: not measured
    quint64 digest = 0;
    QByteArray ending; // its last line before length, at most kEventChangeEnding bytes of it
    bool measured() const { return length >= 0; }
};
// A change of the current event: the lines each of its logs held then were
// written for event vaRef.
struct LiveEventChange {
    qint64 order = 0; // a later change has a higher one
    qint32 vaRef = 0;
    std::vector<EventChangeLog> logs;
};
// Every change of the file whose lines wait, the earliest first. Throws AppError.
std::vector<LiveEventChange> liveEventChanges(dao::Database &db);
// Writes a change after every other, with its logs, in one transaction; the
// change as written back (its order and rows). Throws AppError, and then
// nothing is written.
LiveEventChange saveLiveEventChange(dao::Database &db, const LiveEventChange &change);
// A log not measured at its change, measured now.
void measureEventChangeLog(dao::Database &db, const EventChangeLog &log);
// The logs of changes whose lines were read (or that were given up), gone
// in one transaction. Throws AppError.
void settleEventChangeLogs(dao::Database &db, const std::vector<qint64> &refs);

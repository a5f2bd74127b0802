#pragma once

#include "core/bytedigest.h"
#include "core/logsink.h"
#include "db/livemarks.h"
#include "online/portal.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFile;

// The live timing link: while a race runs, the times the companion stopwatch
// program writes to its log are booked into the current event's entries,
// passed on to the portal and re-ranked by an open results screen.

// Where the stopwatch program keeps the path of its log: its own settings
// store, beside this program's.
inline const QString kStopwatchTitle = QStringLiteral("Quarvel Stoppuhr");
inline const QString kStopwatchSection = QStringLiteral("frmStoppuhr");
inline const QString kStopwatchLogKey = QStringLiteral("LogDatei");
// The stopwatch program's setting, trimmed; "" when it has none. Read afresh
// from its file each time: that program writes a new path while this one runs.
QString stopwatchLogPath();

// One time of the log: "x;gross ms;net ms;start number;stamp".
struct LiveTime {
    QString startNrText; // as the log writes it: key and log line show it unchanged
    qint32 startNr = 0;
    qint64 grossMs = 0;
    qint64 netMs = 0;
    QString stamp; // free text of the stopwatch program, may be empty
    // Start number, "/", stamp as the line's bytes hold them, byte-order marks dropped.
    QByteArray keyBytes;
    // The done mark's key: keyBytes read as UTF-8 when they are UTF-8, else
    // as Windows-1252. It names the line by its own bytes, whatever code the
    // rest of the log is in and however its text is read for showing.
    QString key() const;
};

// What one line of the log is.
struct LiveLine {
    enum class Kind {
        Ignored,   // no ";", gross time or start number empty, start number below 1
        Time,      // a time to book
        Malformed, // a number that does not read, a time out of range
    };
    Kind kind = Kind::Ignored;
    LiveTime time;
    QString fault; // German, for Malformed
};
// One line of the log, without its end, read from its own bytes alone: its
// text as outside text is read (decodeOutsideText, the line on its own), its
// key as LiveTime::key reads it. The same bytes read the same whatever else
// the log holds.
LiveLine readLiveLine(QByteArrayView line);

// The portal's address of one time: the decoded link, then "/" and start
// number, gross ms, net ms, measuring point and the Base64 of the stamp (of the
// clock's "dd.MM.yyyy HH:mm:ss" when the stamp is empty), unsubstituted.
QString liveTimeAddress(const QString &link, const LiveTime &time, int measuringPoint);

// One text for a line's name (livemarks.h), as the link keeps it between passes.
QString liveLineName(const LiveLineId &line);

// The window's line on a time booked that did not reach the portal: it goes
// again at a later pass.
QString liveNotSentLine(const LiveTime &time);

// How the times of a pass go to the portal.
struct LiveSending {
    bool on = false; // "ein/aus"
    QString link;    // Base64 of the portal's address prefix
    int measuringPoint = 0;
};

// A time booked whose confirmation the portal owes, as a pass hands it on
// to be sent (LiveSender).
struct OwedTime {
    LiveTime time;
    LiveLineId id;       // its mark's name
    bool booked = false; // booked by that pass: a send that fails is said
};

// How far a pass has read the log it reads.
struct LiveProgress {
    QString path;
    qint64 line = 0;  // lines read
    qint64 lines = 0; // lines whose end the log holds
};

struct LivePassOutcome {
    bool ran = false; // false: a pass was already running
    int booked = 0;   // lines whose times an entry took
    int handled = 0;  // lines booked or refused in this pass
    // With sending on, the times of the lines read that the portal owes, in their order.
    std::vector<OwedTime> owed;
    // Stopped between two chunks of lines: the lines after wait for the next pass.
    bool more = false;
};

// The link of one online window: its passes, and what it knows of the marks
// in the file between them (livemarks.h).
class LiveLink {
public:
    // How many lines a transaction of a pass writes at most: few commits for
    // a long log, and a pass can stop between two of them.
    static constexpr int kChunkLines = 1000;

    struct Hooks {
        // Runs the re-rank of an open, visible results screen; called once
        // per chunk of lines in which an entry took times, after its commit.
        std::function<void()> reRank;
        // Between two chunks of lines, with none of them in an open
        // transaction: false stops the pass there (LivePassOutcome::more).
        std::function<bool(const LiveProgress &)> betweenChunks;
    };

    // One pass over the log at path: every line the file has no mark of is
    // booked into the entries of the current event with that start number
    // (gross time also as a split time the entry does not have yet), with its
    // mark naming the event, and logged. The lines go into the file in chunks,
    // each in one transaction with the marks of its lines, so whatever ends
    // the program books every line once; the pass may stop between two. The
    // pass sends nothing: with sending on, the times it booked and those
    // still owed come back in LivePassOutcome::owed, each line's mark saying
    // the portal owes it until a confirmation is written (LiveSender). The log is cut into lines (CR LF, LF or a lone
    // CR end one) before any is read, and each line reads from its own bytes (readLiveLine). A last line without its
    // line end is still being written and waits for the next pass. A line is named by its own bytes (LiveTime::key and
    // its times), so a line in another code appended, or a read that ends inside a letter, renames no other line. A
    // line's mark stands for good: neither another current event, nor a new opening of the window, nor a new start of
    // the program books it again. A line whose number and stamp were handled in the current event already is passed
    // over and marked. A new log's lines (other times) are booked, whatever
    // numbers and stamps an old one had. A time the portal did not confirm
    // stays owed in its mark and is handed on again by a later pass with
    // sending on (a pass with sending off leaves it owed), without booking
    // the line again. A line booked with sending off is never sent. The marks are read
    // once per pass (those written since the last read); what the link knows
    // between passes is what it read, and a table emptied since ("Alle
    // Tabellen löschen") or another file is read afresh. Marks an older
    // program wrote (keys in the settings store's form) keep their lines. A
    // missing file ends the pass quietly; a fault of the database, a file
    // without the table of marks (or with an older table the start could not
    // remake, named with its reason) and a current event that is none end it
    // (or, for the event, its booking) with one "-E-" line (until it
    // changes), the lines waiting for a later pass.
    //
    // When path is not the log of the last pass, the stopwatch program has
    // begun a new log: the old one is read to its last line first (what it
    // wrote there after the last pass), then the new one, and the window's
    // log names both. The logs are kept in the file (livemarks.h: the one
    // followed and each still to finish, written before a line of them is
    // booked), so a switch while no window was open, or with the settings
    // store full, is one too, and an old log waits across openings until it
    // is read to its end. An old log whose last line has no end yet waits
    // until it has, said once; one that cannot be read, or one the link read
    // that is not there (a drive away, the file opened on another computer),
    // is said once and waits until it can be read; a path that never was a
    // file the link read is given up without a word. A log
    // an older program followed (kept then in the settings store) is read
    // only when the file holds a mark of one of its lines. A line of an old
    // log does not take the place of a time that a log named after it booked
    // for the number in that event: it is marked and said. A log is read on
    // from where the last pass left it while every byte before that point is
    // as it was; its lines there need no other look. A log that differs
    // anywhere before it (a line corrected in place, the log written anew)
    // is read again from its start.
    LivePassOutcome pass(const QString &path, const LiveSending &sending, LogSink &log, const Hooks &hooks);
    bool isRunning() const { return m_running; }

    // The portal confirmed the line's time and its mark says so: the line is done.
    void confirmed(const LiveLineId &line);

    // The current event changed from before while the link runs: the lines
    // the logs hold now (each log the file still reads, and the one the
    // stopwatch program names, named) were written for it and go into it, as
    // a pass then would have booked them; the lines after go into the event
    // current then. Written into the file at once with where each log stands
    // (a log that cannot be read is measured when it is read again), so the
    // next pass or the next opening applies it, whatever ends the program or
    // the window meanwhile; done with once each of those logs was read past
    // it. A change the file cannot take now (a run holds it, a fault) waits
    // in memory for the next pass, its fault said in log.
    void currentEventChanged(qint32 before, const QString &named, LogSink &log);
    // Lines written before such a change wait for a pass.
    bool holdsEventChange() const { return !m_eventChanges.empty() || !m_unwritten.empty(); }
    // A change the file does not hold yet: it lives only as long as the link.
    bool holdsUnwrittenEventChange() const { return !m_unwritten.empty(); }
    // The changes the file could not take when they came, written now when
    // it is free. False when one still waits (said in log).
    bool writeEventChanges(LogSink &log);

private:
    // A position in a log and the bytes before it: where the reading of a log
    // goes on, or where a log stood at a change of the current event. A
    // digest of every byte before it tells the same log, grown, from one
    // that differs anywhere before it (a line corrected, written anew).
    struct ReadPoint {
        qint64 offset = 0;
        qint64 lines = 0;   // before it, for the reading: the next line's number is one more
        quint64 digest = 0; // of the bytes before it (ByteDigest)
    };
    // A change of the current event at a point of the log: the lines before it were written for event.
    struct EventAt {
        qint64 offset = 0;
        qint32 event = 0;
    };
    // What a pass reads of a log: its bytes from a point on (base), whole: how
    // many of them end their line, and the changes of the current event that
    // stand within them, the earliest first.
    struct LogRead {
        ReadPoint from;
        ByteDigest before; // of the bytes before base
        QByteArray bytes;
        qint64 base = 0;
        qsizetype whole = 0;
        std::vector<EventAt> changes;
        // The point after the first taken bytes, lines the lines before it.
        ReadPoint pointAfter(qsizetype taken, qint64 lines) const;
        // Whether the log stood at point, past base: the bytes before it as they are now.
        bool stoodAt(const ReadPoint &point) const;
        // Whether the bytes read end with ending at offset, past base; of an
        // ending that begins before base, the part read now.
        bool endsWith(qint64 offset, const QByteArray &ending) const;
        // The lines whose end is written.
        QByteArrayView wholeLines() const { return QByteArrayView(bytes).first(whole); }
    };
    // The one reading of a log, each pass from its start: on from point when
    // every byte before it is as it was, else the whole log (point set back
    // to its start), the marks keeping booked lines from being booked again.
    LogRead readLog(QFile &file, ReadPoint &point) const;
    // Where a log at path stands now: after its last byte; nullopt when it cannot be read.
    static std::optional<ReadPoint> endOf(const QString &path);
    // Where the log at path stands now, for a change of the current event;
    // false when it cannot be read.
    static bool standing(EventChangeLog &stood, const QString &path);
    // The file's changes, then those it does not hold yet.
    void readEventChanges(dao::Database &db);
    // The logs at path that changes could not measure when they came, measured now.
    void measureLate(dao::Database &db, const QString &path);
    // A change is done with once every log it names is read past it or given up.
    void settleEventChanges(dao::Database &db, const std::vector<FollowedLog> &logs);

    // One pass: its parts and what it knows while it runs.
    class Pass;

    // The file's logs, the one at path taken in as the one followed (the one
    // followed before kept to be finished); written before any is read.
    std::vector<FollowedLog> follow(dao::Database &db, const QString &path);
    // Whether the file holds a mark of one of the lines.
    bool holdsMarkedLine(QByteArrayView written) const;
    // The names the file may know a line by: its own, and while it holds
    // marks of an older program, theirs.
    std::vector<LiveLineId> namesOf(const LiveTime &time) const;
    static std::optional<LiveLineId> knownIn(const std::vector<LiveLineId> &names, const QSet<QString> &known);

    // The marks written since the last read, into what is known of them;
    // everything anew when the file no longer holds what was read.
    void readMarks(dao::Database &db);
    void takeMark(const LiveLineMark &mark);
    void forgetMarks();
    // name: the line's, as liveLineName makes it.
    void markDone(const QString &name);
    // The entries of the number in the event took times from the log of that order.
    void tookTimesFrom(qint32 vaRef, qint32 startNr, qint64 logOrder);
    // A fault that stops the pass, said once while it lasts.
    void fault(LogSink &log, const QString &text);

    bool m_running = false;
    QHash<QString, ReadPoint> m_readPoints;
    // The changes of the current event whose lines wait: those the file
    // held at the last pass and, after them, those it could not take yet.
    std::vector<LiveEventChange> m_eventChanges;
    std::vector<LiveEventChange> m_unwritten;
    // Why the last change could not be written, as said.
    QString m_unwrittenSaid;
    // What the window's log last said of an old log that waits.
    QHash<QString, QString> m_said;
    QSet<QByteArray> m_malformedReported;
    QString m_lastFault;
    // What the marks read from the file say; nothing else, so it follows the
    // file. Lines by their names: done, and booked with a time the portal
    // has not confirmed yet.
    QSet<QString> m_lines;
    QSet<QString> m_awaitingSend;
    // Event and key of every line handled: a key counts once in its event.
    QSet<QString> m_eventKeys;
    // Keys of marks an older table kept without times: each in every event.
    QSet<QString> m_keysWithoutTimes;
    // Some marks hold keys in the older form: lines are looked for under those too.
    bool m_olderKeys = false;
    // The log's own bytes of lines found done ("183500;182500;57;T1"): passed at a glance.
    QSet<QByteArray> m_doneLines;
    // The latest log (its order) whose line booked times of a number in an event.
    QHash<quint64, qint64> m_latestLogOf;
    // How many marks were read, and the last (its DE_REF 0 before the first).
    qint64 m_marksRead = 0;
    LiveLineMark m_lastMark;
};
